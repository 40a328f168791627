// A minimal blocking client of the client/server protocol for the test peer's tests, written apart from the
// project's codec: frames, zlib, the envelope (MD5 and AES-128-CTR through OpenSSL directly), the login
// exchange and the scrambled texts of the password holders, so that the tests check the peer's bytes against
// an independent reading of the protocol.
//
// Reads wait on the socket with poll and let a pump function run between polls (the peer may live on the
// same thread's event loop); every wait is bounded.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace essai {

using Octets = std::vector<std::uint8_t>;

std::uint32_t U32(const std::uint8_t* p);
void PoserU32(std::uint8_t* p, std::uint32_t v);
Octets Compresser(const Octets& d, int niveau);
bool Decompresser(const std::uint8_t* d, std::size_t n, Octets& sortie);

// The envelope: MD5 | T | L | AES-128-CTR (key MD5(key text), first counter block AES-ECB(0^16)).
Octets Envelopper(const std::string& cle, const Octets& clair);
bool Desenvelopper(const std::string& cle, const std::uint8_t* e, std::size_t n, Octets& clair);

// The holders' generator, seeded with a key text; the first n values of Suivant.
std::vector<std::uint16_t> SuiteGenerateur(const std::string& cle, int n);
// The first n characters kept, the rest XOR-scrambled under them as key text (its own inverse).
std::string Brouiller(const std::string& texte, std::size_t n);
// The plain text of a scrambled holder form (key in characters 1-4).
std::string DecoderForme(const std::string& forme);

// A short string field: length byte then characters.
std::string ChaineCourte(const std::uint8_t* p);

struct TOrdre;
// A clear frame of one order (address kind 2), and the order of a clear frame (False when unreadable).
Octets TrameClaire(std::uint32_t Code, std::uint32_t Connexion, const Octets& Donnees);
bool LireTrameClaire(const std::uint8_t* Trame, std::size_t Taille, TOrdre& Ordre);

struct TOrdre {
    std::uint32_t Code = 0;
    std::uint32_t Connexion = 0;
    std::uint8_t Genre = 0;
    int Mode = -1;  // frame mode byte
    Octets Donnees;
};

class TClientMinimal {
  public:
    // The default cap of the waits below: far above any honest delay, so that a slow machine is slow, not
    // wrong; a wait meant to see nothing passes its own delay.
    static constexpr int kAttenteMs = 60000;

    explicit TClientMinimal(std::function<void()> Pompe = {});
    ~TClientMinimal();

    bool Connecter(std::uint16_t Port);
    void Fermer();
    // Sends an order in the current mode (clear, or enciphered under the session key).
    void Envoyer(std::uint32_t Code, const Octets& Donnees);
    void EnvoyerBrut(const Octets& Octets);

    // The next order. False on time-out, on a closed socket or on a frame this client cannot read
    // (Erreur then says why).
    bool Lire(TOrdre& Ordre, int DelaiMs = kAttenteMs);
    // The raw bytes of the next frame, without reading it (header included).
    bool LireTrameBrute(Octets& Trame, int DelaiMs = kAttenteMs);
    // True when the peer closed the connection within the time.
    bool AttendreFermeture(int DelaiMs = kAttenteMs);

    // The login exchange: identification, authentication, switch to mode 2, login. Answers the login
    // answer's result byte, or -1 (Erreur says where it stopped); -2 identification refused, -3
    // authentication refused.
    int Connexion(const std::string& Code, const std::string& Identifiant, const std::string& Acces,
                  const std::string& MotDePasse, std::uint32_t ProfilServeur = 1, std::uint8_t Statut = 7);
    // Asks for a stream and reads it chunk by chunk; the compressed bytes and the number of chunks.
    bool LireStream(std::uint8_t Genre, Octets& Compresse, int& Morceaux);

    // The next authentication block carries a wrong byte at one of the 16 positions.
    bool FausserAuthentification = false;
    bool Crypte = false;
    std::string CleSession;
    std::uint32_t Numero = 0;
    std::string Erreur;

  private:
    bool Remplir(int DelaiMs);
    int fd_ = -1;
    std::function<void()> pompe_;
    Octets tampon_;
};

}  // namespace essai

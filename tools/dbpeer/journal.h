// The test peer's transcript: one JSON object per line, for each order each way and for each event of a
// connection (opening, closing with its reason, a frame dropped or refused).
//
//   {"sens":"recu"|"envoye","cnx":N,"code":"0x40001","nom":"CM_LOGIN","mode":M,"taille":N,"champs":{...}}
//   {"sens":"evenement","cnx":N,"evenement":"ouverture"|"fermeture"|"trame abandonnee"|...,"raison":"..."}
//
// "mode" is the frame mode the order travelled in (1 clear, 2 enciphered, 0 a clear frame marked 0, -1 not
// sent: the peer is silent); "taille" the order's data length; "champs" the decoded fields of the orders the
// peer knows (never a key text, an envelope's plaintext or a password). Lines are kept in memory and, when a
// file is given, appended to it and flushed line by line.
#pragma once

#include <QJsonObject>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QFile;

namespace dbpeer {

// The order's name ("CM_LOGIN"), or the code in hexadecimal when the protocol has no such order.
std::string NomCode(std::uint32_t Code);

// An order's name or a number (decimal, or hexadecimal with 0x); False when it is neither.
bool CodeDepuisTexte(const std::string& Texte, std::uint32_t& Code);

// The fields of an order's data worth reading in the transcript.
QJsonObject ChampsOrdre(std::uint32_t Code, const std::uint8_t* Donnees, std::uint32_t Taille);

class TJournal {
  public:
    TJournal();
    ~TJournal();
    // Appends to Chemin from now on; False when it cannot be opened.
    bool Ouvrir(const std::string& Chemin);

    void Ordre(const char* Sens, std::uint32_t Connexion, std::uint32_t Code, int Mode,
               const std::uint8_t* Donnees, std::uint32_t Taille);
    void Evenement(std::uint32_t Connexion, const std::string& Evenement, const std::string& Raison = {});

    const std::vector<std::string>& Lignes() const noexcept { return lignes_; }
    void Vider() { lignes_.clear(); }

  private:
    void Ecrire(const QJsonObject& o);
    std::vector<std::string> lignes_;
    std::unique_ptr<QFile> fichier_;
};

}  // namespace dbpeer

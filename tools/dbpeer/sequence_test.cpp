// The whole session of a minimal blocking client against the peer on the test's event loop, every record
// read with the client's own decoding.
#include <openssl/rand.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "essai_pair_test.h"

namespace essai {
namespace {

// Reads a length-prefixed text at pos: a four-byte count through U32, then that many bytes, and
// advances pos past both. For example, a count of 3 followed by "abc" answers "abc" and moves pos
// by 7.
std::string TexteCode(const Octets& d, std::size_t& pos) {
    const std::uint32_t n = U32(d.data() + pos);
    pos += 4;
    std::string t(reinterpret_cast<const char*>(d.data() + pos), n);
    pos += n;
    return t;
}

TEST(GenerateurIndependant, ReponsesConnues) {
    // The settled known answers of the holders' generator.
    const std::vector<std::uint16_t> attendu = {0x43CC, 0x1490, 0x4692, 0x374E,
                                                0xC3DE, 0x9CEE, 0x1D31, 0x26A4};
    // From an empty seed, the generator's first eight values must equal the fixed list above.
    EXPECT_EQ(SuiteGenerateur("", 8), attendu);
    // Only the characters after the first four are compared with the known bytes.
    const std::string brouille = Brouiller("4721ABCDEFGH", 4).substr(4);
    const Octets octets(brouille.begin(), brouille.end());
    EXPECT_EQ(octets, (Octets{0x92, 0xF7, 0x73, 0xA2, 0x49, 0x8E, 0xCF, 0x38}));
    // Scrambling twice with the same argument gives the input back, so one call serves both to
    // scramble and to unscramble.
    EXPECT_EQ(Brouiller(Brouiller("4721ABCDEFGH", 4), 4), "4721ABCDEFGH");
}

TEST_F(PairTest, SessionComplete) {
    // Random content registered as stream 0, so that the compressed bytes compared below can only
    // come from compressing this exact buffer.
    Octets base(9000);
    RAND_bytes(base.data(), static_cast<int>(base.size()));
    pair_->DefinirFlux(0, base);
    dbpeer::TReponseRequete reponse;
    reponse.Resultat = 5;
    reponse.Donnees = {'x', 'y', 'z'};
    reponse.Cadre = true;
    reponse.OrdresModif.push_back({1, 3, 0, 0, 0, 0x40, 0, 0, 0, 0xAA});
    pair_->DefinirReponseRequete(0x1234, reponse);

    TClientMinimal c(Pompe);
    ASSERT_TRUE(c.Connecter(pair_->PortTcp()));
    TOrdre o;
    // Opening: connection number, then the host record.
    ASSERT_TRUE(c.Lire(o)) << c.Erreur;
    // The first order is code 0x110002 in mode 1, with 8 bytes holding the U32 values 0 and 1, on
    // connection 1 with kind 2.
    EXPECT_EQ(o.Code, 0x110002u);
    EXPECT_EQ(o.Mode, 1);
    ASSERT_EQ(o.Donnees.size(), 8u);
    EXPECT_EQ(U32(o.Donnees.data()), 0u);
    EXPECT_EQ(U32(o.Donnees.data() + 4), 1u);
    EXPECT_EQ(o.Connexion, 1u);
    EXPECT_EQ(o.Genre, 2);
    // The client stores the connection number the peer just announced before reading further
    // orders.
    c.Numero = 1;
    ASSERT_TRUE(c.Lire(o));
    EXPECT_EQ(o.Code, 0x6u);
    ASSERT_EQ(o.Donnees.size(), 361u);
    EXPECT_EQ(ChaineCourte(o.Donnees.data()), "dbpeer");
    EXPECT_EQ(o.Donnees[82], 0);
    // The TCP port sits little-endian at bytes 83 and 84, just before the second short string at
    // 85. Four U32 values follow that string, 256 bytes on.
    EXPECT_EQ(o.Donnees[83] | o.Donnees[84] << 8, pair_->PortTcp());
    EXPECT_EQ(ChaineCourte(o.Donnees.data() + 85), "TORVENDALIQUE");
    EXPECT_EQ(U32(o.Donnees.data() + 85 + 256), 6u);
    EXPECT_EQ(U32(o.Donnees.data() + 85 + 260), 0u);
    EXPECT_EQ(U32(o.Donnees.data() + 85 + 264), 7u);
    EXPECT_EQ(U32(o.Donnees.data() + 85 + 268), 2u);
    EXPECT_EQ(U32(o.Donnees.data() + 357), 5u);

    // The client's host record, the version, the server profiles.
    Octets host(305, 0);
    host[0] = 4;
    c.Envoyer(0x6, host);
    c.Envoyer(0x3, {});
    ASSERT_TRUE(c.Lire(o));
    EXPECT_EQ(o.Code, 0x6u);
    EXPECT_EQ(o.Donnees.size(), 361u);
    c.Envoyer(0x100001, {});
    ASSERT_TRUE(c.Lire(o));
    EXPECT_EQ(o.Code, 0x100002u);
    // The 272-byte answer repeats the short string found at offset 85 of the host record, and the
    // values that followed it at +256 and +268.
    ASSERT_EQ(o.Donnees.size(), 272u);
    EXPECT_EQ(ChaineCourte(o.Donnees.data()), "TORVENDALIQUE");
    EXPECT_EQ(U32(o.Donnees.data() + 256), 6u);
    EXPECT_EQ(U32(o.Donnees.data() + 268), 2u);
    c.Envoyer(0xD0001, {});
    ASSERT_TRUE(c.Lire(o));
    EXPECT_EQ(o.Code, 0xD0002u);
    ASSERT_EQ(o.Donnees.size(), 664u);
    EXPECT_EQ(U32(o.Donnees.data()), 5u);
    EXPECT_EQ(ChaineCourte(o.Donnees.data() + 4), "Principal");
    EXPECT_EQ(ChaineCourte(o.Donnees.data() + 37), "49300");
    EXPECT_EQ(ChaineCourte(o.Donnees.data() + 68), "C:\\Bases\\ESSAI.SMP");
    EXPECT_EQ(ChaineCourte(o.Donnees.data() + 324), "POSTE1");
    // The port 49300 appears twice in the profile: as text at 37 and in binary, network order, at
    // 358. The family at 356 is little-endian.
    EXPECT_EQ(o.Donnees[356] | o.Donnees[357] << 8, 2);      // family, little-endian
    EXPECT_EQ(o.Donnees[358] << 8 | o.Donnees[359], 49300);  // port, network order
    EXPECT_EQ(Octets(o.Donnees.begin() + 360, o.Donnees.begin() + 364), (Octets{127, 0, 0, 1}));
    EXPECT_EQ(o.Donnees[372], 1);
    EXPECT_EQ(o.Donnees[373], 0);
    EXPECT_EQ(o.Donnees[374], 1);
    EXPECT_EQ(o.Donnees[656], 1);
    ASSERT_TRUE(c.Lire(o));
    // 0xD0003 follows the single profile record.
    EXPECT_EQ(o.Code, 0xD0003u);

    // Identification, authentication, login in mode 2; the keep-alive order is accepted.
    ASSERT_EQ(c.Connexion("KXF", "superviseur", "", "secret", 5, 7), 0) << c.Erreur;
    c.Envoyer(0, {});
    EXPECT_EQ(pair_->UtilisateurConnecte(1), "KXF");

    // User information: users, user profiles, assignments, end.
    c.Envoyer(0x10002, {});
    std::vector<std::string> codes;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(c.Lire(o)) << c.Erreur;
        ASSERT_EQ(o.Code, 0x10004u);
        EXPECT_EQ(o.Mode, 2);
        // Each user record opens with a four-byte number, skipped here. Four length-prefixed texts
        // follow. Name, code and identifier pass through DecoderForme, while the password is kept
        // coded so its 16-byte size can be checked.
        std::size_t pos = 4;
        const std::string nom = DecoderForme(TexteCode(o.Donnees, pos));
        const std::string code = DecoderForme(TexteCode(o.Donnees, pos));
        const std::string identifiant = DecoderForme(TexteCode(o.Donnees, pos));
        const std::string motDePasse = TexteCode(o.Donnees, pos);
        codes.push_back(code);
        if (i == 0) {
            EXPECT_EQ(U32(o.Donnees.data()), 1u);
            EXPECT_EQ(nom, "Superviseur");
            EXPECT_EQ(identifiant, "superviseur");
            EXPECT_EQ(motDePasse.size(), 16u);
            EXPECT_EQ(DecoderForme(motDePasse), "secret");
            EXPECT_EQ(o.Donnees[pos], 1);  // password modifiable
            ++pos;
            EXPECT_EQ(TexteCode(o.Donnees, pos), "T");
            EXPECT_EQ(o.Donnees[pos], 1);  // may administer
            // For the first user, the administer byte is the last byte of the record.
            EXPECT_EQ(pos + 1, o.Donnees.size());
        }
        if (i == 1) {
            EXPECT_EQ(nom, "Invit\xE9");  // CP1252
            EXPECT_EQ(motDePasse, "");
        }
    }
    EXPECT_EQ(codes, (std::vector<std::string>{"KXF", "HWK", "BLO"}));
    ASSERT_TRUE(c.Lire(o));
    ASSERT_EQ(o.Code, 0xE0004u);
    {
        std::size_t pos = 4;
        EXPECT_EQ(DecoderForme(TexteCode(o.Donnees, pos)), "Administration");
        // The profile name is followed by a 16-bit value and 256 right bytes, starting at right 0.
        // Then come the automatic-disconnection byte and a four-byte delay of 600, which end the
        // record at pos + 261.
        EXPECT_EQ(o.Donnees[pos] | o.Donnees[pos + 1] << 8, 0);
        pos += 2;
        EXPECT_EQ(o.Donnees[pos], 0);      // right 0 never carried
        EXPECT_EQ(o.Donnees[pos + 1], 1);  // right 1
        EXPECT_EQ(o.Donnees[pos + 255], 1);
        EXPECT_EQ(o.Donnees[pos + 256], 1);  // automatic disconnection
        EXPECT_EQ(U32(o.Donnees.data() + pos + 257), 600u);
        EXPECT_EQ(pos + 261, o.Donnees.size());
    }
    ASSERT_TRUE(c.Lire(o));
    ASSERT_EQ(o.Code, 0xF0002u);
    // The 20-byte assignment record read as U32 values at offsets 0 to 12; the last four bytes are
    // not checked.
    ASSERT_EQ(o.Donnees.size(), 20u);
    EXPECT_EQ(U32(o.Donnees.data()), 9u);
    EXPECT_EQ(U32(o.Donnees.data() + 4), 5u);
    EXPECT_EQ(U32(o.Donnees.data() + 8), 1u);
    EXPECT_EQ(U32(o.Donnees.data() + 12), 1u);
    ASSERT_TRUE(c.Lire(o));
    EXPECT_EQ(o.Code, 0x10005u);

    // A 9 KB stream in three chunks, compressed once at the default level.
    Octets compresse;
    int morceaux = 0;
    // The three chunks gathered together equal zlib's one-pass compression of the base at the
    // default level, and decompressing them gives the base back.
    ASSERT_TRUE(c.LireStream(0, compresse, morceaux)) << c.Erreur;
    EXPECT_EQ(morceaux, 3);
    EXPECT_EQ(compresse, Compresser(base, Z_DEFAULT_COMPRESSION));
    Octets relu;
    ASSERT_TRUE(Decompresser(compresse.data(), compresse.size(), relu));
    EXPECT_EQ(relu, base);

    // A request and its answer, framed, with a modification order before it.
    Octets requete(19, 0);
    // A 19-byte header holding the request number at offset 2, the value 7 at 11 and, at 15, 3:
    // the length of the "abc" appended after the header.
    PoserU32(requete.data() + 2, 0x1234);
    PoserU32(requete.data() + 11, 7);
    PoserU32(requete.data() + 15, 3);
    requete.insert(requete.end(), {'a', 'b', 'c'});
    c.Envoyer(0x70001, requete);
    std::vector<std::uint32_t> suite;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(c.Lire(o)) << c.Erreur;
        suite.push_back(o.Code);
        if (o.Code == 0x70002) {
            EXPECT_EQ(o.Donnees, (Octets{5, 'x', 'y', 'z'}));
        }
        if (o.Code == 0x90001) {
            EXPECT_EQ(o.Donnees, (Octets{1, 3, 0, 0, 0, 0x40, 0, 0, 0, 0xAA}));
        }
    }
    // The answer is framed by 0x70010 and 0x70011, and the modification order 0x90001 comes before
    // the 0x70002 answer.
    EXPECT_EQ(suite, (std::vector<std::uint32_t>{0x70010, 0x90001, 0x70002, 0x70011}));
    // Waits until the peer has logged a received order before searching its list for the request.
    ASSERT_TRUE(dbpeer::TPairBaseDonnees::AttendreQue([&] { return !pair_->Recus().empty(); }));
    const auto& recu = pair_->Recus();
    const auto it = std::find_if(recu.begin(), recu.end(), [](const auto& r) { return r.Code == 0x70001; });
    ASSERT_NE(it, recu.end());
    EXPECT_EQ(it->Requete, 0x1234u);
    EXPECT_EQ(it->Valeur, 7u);
    EXPECT_EQ(it->Donnees, (Octets{'a', 'b', 'c'}));

    // Logout: frames clear again both ways.
    c.Envoyer(0x40002, {});
    // After logout the client sends in clear, and the peer's answer to 0x100001 comes back in mode
    // 1 rather than the mode 2 used while logged in.
    c.Crypte = false;
    c.Envoyer(0x100001, {});
    ASSERT_TRUE(c.Lire(o)) << c.Erreur;
    EXPECT_EQ(o.Code, 0x100002u);
    EXPECT_EQ(o.Mode, 1);

    // The transcript shows every step.
    for (const char* etape :
         {"\"sens\":\"envoye\"", "CM_ENVOYER_IDENT_CONNEXION", "CM_ENVOYER_INFOS_VERSION",
          "CM_FIN_ENVOI_PROFILS_SRV", "CM_DEMANDER_IDENTIFICATION", "CM_REPONDRE_AUTHENTIFICATION",
          "\"evenement\":\"mode 2\"", "CM_FIN_ENVOI_INFOS_UTILISATEURS", "CM_STREAM_BIEN_RECU",
          "CM_FIN_REQUETE", "CM_LOGOUT"})
        EXPECT_TRUE(TranscriptionContient(etape)) << etape;
    // The login answer must appear in the transcript with mode 2.
    bool loginChiffre = false;
    for (const auto& l : pair_->Transcription())
        if (l.find("CM_REPONDRE_LOGIN") != std::string::npos && l.find("\"mode\":2") != std::string::npos)
            loginChiffre = true;
    EXPECT_TRUE(loginChiffre);
    // No transcript line may contain the password text.
    for (const auto& l : pair_->Transcription())
        EXPECT_EQ(l.find("secret"), std::string::npos) << l;

    // The client's disconnection order ends the connection.
    Octets deconnexion(16, 0);
    // A 16-byte disconnection order whose first byte is 1. The client waits for the socket to
    // close, and the peer must empty its connection list.
    deconnexion[0] = 1;
    c.Envoyer(0xA0001, deconnexion);
    EXPECT_TRUE(c.AttendreFermeture());
    EXPECT_TRUE(dbpeer::TPairBaseDonnees::AttendreQue([&] { return pair_->Connexions().empty(); }));
    const auto& recus = pair_->Recus();
    EXPECT_TRUE(std::any_of(recus.begin(), recus.end(),
                            [](const auto& r) { return r.Code == 0x6 && r.Donnees.size() == 305; }));
}

TEST_F(PairTest, IdentificationEtAuthentificationRefusees) {
    auto c = Client();
    // An unknown identifier answers -2.
    EXPECT_EQ(c->Connexion("ZZZ", "personne", "", "secret"), -2);
    // A wrong password: the identification answer cannot be deciphered, so nothing more is sent.
    EXPECT_EQ(c->Connexion("KXF", "superviseur", "", "faux"), -1);
    EXPECT_EQ(c->Erreur, "enveloppe d'identification");
    c->FausserAuthentification = true;
    // With a falsified authentication, Connexion answers -3.
    EXPECT_EQ(c->Connexion("KXF", "superviseur", "", "secret"), -3);
    // The connection stays open and unauthenticated; a right login then works.
    EXPECT_EQ(c->Connexion("KXF", "superviseur", "", "secret"), 0) << c->Erreur;
    // An empty password travels as the sentinel; the login answer is the scenario's.
    auto invite = Client();
    EXPECT_EQ(invite->Connexion("HWK", "invite", "", ""), 0) << invite->Erreur;
    auto bloque = Client();
    // The blocked user's login answers 1, the result set in the scenario.
    EXPECT_EQ(bloque->Connexion("BLO", "bloque", "", "x"), 1);
    // The command changes HWK's login answer, so the next guest login answers 3.
    EXPECT_EQ(pair_->Commande("login HWK 3 6"), "ok");
    auto refuse = Client();
    EXPECT_EQ(refuse->Connexion("HWK", "invite", "", ""), 3);
    EXPECT_EQ(pair_->Commande("etat").substr(0, 2), "ok");
}

// The web publishing server's login dialog identifies under the guest code, the typed user code in the
// identifier field and the password in upper case: the user of that code logs in with its own password.
TEST_F(PairTest, IdentificationSousLeCodeInviteParLeCodeUtilisateur) {
    // Each case logs in under the guest code HWK, with the case's identifier and password. Only
    // the upper-case password of KXF succeeds; lower case and a wrong one give -1, an unknown code
    // -2, and the ordinary guest 0.
    struct Cas {
        const char* Identifiant;
        const char* MotDePasse;
        int Resultat;
    };
    for (const Cas& c : {Cas{"KXF", "SECRET", 0}, Cas{"KXF", "secret", -1}, Cas{"KXF", "FAUX", -1},
                         Cas{"ZZZ", "SECRET", -2}, Cas{"invite", "", 0}}) {
        auto client = Client();
        EXPECT_EQ(client->Connexion("HWK", c.Identifiant, "", c.MotDePasse), c.Resultat)
            << c.Identifiant << "/" << c.MotDePasse << " " << client->Erreur;
    }
}

TEST_F(PairTest, ReconnexionRejoueLIdentificationSousLaCleDeSession) {
    auto c = ClientConnecte();
    const std::string ancienne = c->CleSession;
    // The command makes the peer send 0xA0002 on the open connection. Logging in again there
    // yields a new session key, and later exchanges are again in mode 2.
    ASSERT_EQ(pair_->Commande("reconnexion"), "ok");
    TOrdre o;
    ASSERT_TRUE(c->Lire(o)) << c->Erreur;
    EXPECT_EQ(o.Code, 0xA0002u);
    EXPECT_EQ(c->Connexion("KXF", "superviseur", "", "secret", 5), 0) << c->Erreur;
    EXPECT_NE(c->CleSession, ancienne);
    c->Envoyer(0x100001, {});
    ASSERT_TRUE(c->Lire(o)) << c->Erreur;
    EXPECT_EQ(o.Mode, 2);
    EXPECT_EQ(o.Code, 0x100002u);
}

TEST_F(PairTest, StreamsParGenre) {
    auto c = ClientConnecte();
    // Kind 1 without a file: the Int32 0 block.
    Octets compresse;
    int morceaux = 0;
    ASSERT_TRUE(c->LireStream(1, compresse, morceaux)) << c->Erreur;
    EXPECT_EQ(morceaux, 1);
    Octets relu;
    ASSERT_TRUE(Decompresser(compresse.data(), compresse.size(), relu));
    // Kind 1 with no file arrives as one chunk that decompresses to four zero bytes.
    EXPECT_EQ(relu, Octets(4, 0));
    // Kind 0 without a base file, and a kind refused by command: CM_STREAM_REFUSE.
    TOrdre o;
    c->Envoyer(0x50001, {0});
    ASSERT_TRUE(c->Lire(o));
    EXPECT_EQ(o.Code, 0x50003u);
    // Kind 0 with no base file is answered by 0x50003 with eight zero bytes.
    EXPECT_EQ(o.Donnees, (Octets{0, 0, 0, 0, 0, 0, 0, 0}));
    // After the refusal command, kind 1 also gets 0x50003, this time with first byte 1.
    EXPECT_EQ(pair_->Commande("refuser_stream 1 1"), "ok");
    c->Envoyer(0x50001, {1});
    ASSERT_TRUE(c->Lire(o));
    EXPECT_EQ(o.Code, 0x50003u);
    EXPECT_EQ(o.Donnees[0], 1);
}

}  // namespace
}  // namespace essai

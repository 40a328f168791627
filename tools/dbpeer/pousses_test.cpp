// What the peer pushes on command and what it answers to the user-base operations and network orders, read
// with the minimal client's own decoding.
#include <algorithm>
#include <cstring>
#include <functional>

#include "clientserver/codec/envoi_host.h"
#include "essai_pair_test.h"

namespace essai {
namespace {

// One pushed order: the command line, the expected code and data size, and a checker for the data.
struct CasPousse {
    const char* commande;
    std::uint32_t code;
    std::size_t taille;
    std::function<void(const Octets&)> verifier;
};

TEST_F(PairTest, PoussesSurCommande) {
    auto c = ClientConnecte();
    const std::vector<CasPousse> cas = {
        {"ordre_modif 1 7 4096 A1B2", 0x90001, 11,
         [](const Octets& d) {
             EXPECT_EQ(d[0], 1);
             EXPECT_EQ(U32(d.data() + 1), 7u);
             EXPECT_EQ(U32(d.data() + 5), 4096u);
             EXPECT_EQ(d[9], 0xA1);
             EXPECT_EQ(d[10], 0xB2);
         }},
        {"ordres_modifs 0:1:2 2:3:4:FF", 0x90002, 4 + 9 + 4 + 10,
         [](const Octets& d) {
             EXPECT_EQ(U32(d.data()), 9u);
             EXPECT_EQ(d[4], 0);
             EXPECT_EQ(U32(d.data() + 5), 1u);
             EXPECT_EQ(U32(d.data() + 9), 2u);
             EXPECT_EQ(U32(d.data() + 13), 10u);
             EXPECT_EQ(d[17], 2);
             EXPECT_EQ(d[26], 0xFF);
         }},
        {"ordre_modif_util 2 2 1", 0x90003, 9,
         [](const Octets& d) {
             EXPECT_EQ(d[0], 2);
             EXPECT_EQ(U32(d.data() + 1), 2u);
             EXPECT_EQ(U32(d.data() + 5), 1u);
         }},
        {"mode_exclusif 3 1 1 2 42 Poste de Jean", 0x60005, 212,
         [](const Octets& d) {
             EXPECT_EQ(d[0], 3);
             EXPECT_EQ(d[1], 1);
             EXPECT_EQ(d[2], 1);
             EXPECT_EQ(d[3], 2);
             EXPECT_EQ(U32(d.data() + 4), 42u);
             EXPECT_EQ(ChaineCourte(d.data() + 8), "Poste de Jean");
         }},
        {"verrou_exclusif 2 1", 0x60011, 2,
         [](const Octets& d) {
             EXPECT_EQ(d, (Octets{2, 1}));
         }},
        {"reponse_dem_exclusif 1", 0x60002, 1, [](const Octets& d) { EXPECT_EQ(d[0], 1); }},
        {"reponse_lib_exclusif 0", 0x60004, 1, [](const Octets& d) { EXPECT_EQ(d[0], 0); }},
        {"traitement_long 1", 0xC0003, 202, [](const Octets& d) { EXPECT_EQ(d[0], 1); }},
        {"traitement_long 0", 0xC0003, 202, [](const Octets& d) { EXPECT_EQ(d[0], 0); }},
        {"reponse_traitement_long 1", 0xC0002, 1, [](const Octets& d) { EXPECT_EQ(d[0], 1); }},
        {"message Bonjour à tous", 0x12, 296,
         [](const Octets& d) { EXPECT_EQ(ChaineCourte(d.data() + 32), "Bonjour \xE0 tous"); }},
        {"reconnexion", 0xA0002, 0, [](const Octets&) {}},
        {"morceau_non_sollicite 0 10", 0x50005, 4108,
         [](const Octets& d) {
             EXPECT_EQ(U32(d.data()), 0u);
             EXPECT_EQ(U32(d.data() + 4), 10u);
         }},
        {"brut CM_REPONSE_HTTP_VIDE -", 0x120002, 0, [](const Octets&) {}},
        {"demander_stream 1", 0x50001, 1, [](const Octets& d) { EXPECT_EQ(d[0], 1); }},
        // A host record with its own version; the peer's version answer keeps 6.0.7.2.
        {"host 6.0.8.2", 0x6, 361,
         [](const Octets& d) {
             TypeEnvoiHostServeur h;
             ASSERT_TRUE(LireEnvoiHostServeur(d.data(), d.size(), h));
             EXPECT_EQ(h.Version.Majeur, 6u);
             EXPECT_EQ(h.Version.Mineur, 0u);
             EXPECT_EQ(h.Version.Release, 8u);
             EXPECT_EQ(h.Version.Build, 2u);
         }},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(k.commande);
        ASSERT_EQ(pair_->Commande(k.commande), "ok");
        TOrdre o;
        ASSERT_TRUE(c->Lire(o)) << c->Erreur;
        EXPECT_EQ(o.Code, k.code);
        EXPECT_EQ(o.Mode, 2);
        ASSERT_EQ(o.Donnees.size(), k.taille);
        k.verifier(o.Donnees);
        // An exclusive-mode notice comes from the requester's connection.
        if (k.code == 0x60005) {
            EXPECT_EQ(o.Connexion, 42u);
        }
    }
    EXPECT_EQ(pair_->Etat().Version.Release, 7u);
    // Disconnection with a cause and its parameter (a ban's length in days), then the close.
    ASSERT_EQ(pair_->Commande("deconnexion 7 2.5 cnx=1"), "ok");
    TOrdre o;
    ASSERT_TRUE(c->Lire(o)) << c->Erreur;
    EXPECT_EQ(o.Code, 0xA0001u);
    ASSERT_EQ(o.Donnees.size(), 16u);
    EXPECT_EQ(o.Donnees[0], 7);
    double duree = 0;
    // memcpy reads the double without an unaligned access.
    std::memcpy(&duree, o.Donnees.data() + 8, sizeof duree);
    EXPECT_EQ(duree, 2.5);
    EXPECT_TRUE(c->AttendreFermeture());
    EXPECT_EQ(pair_->Commande("reconnexion"), "erreur aucune connexion");
}

TEST_F(PairTest, CommandesRefusees) {
    for (const char* ligne :
         {"", "inconnue", "ordre_modif 1", "ordre_modif 300 1 1", "ordre_modif 1 1 1 ABC", "decouper 0",
          "silence 2", "version 6.0", "taille_ordre CM_RIEN 3", "cnx=x etat", "deconnexion 7 deux",
          "host 6.0", "host_ident 2", "stream_recu 1", "demander_stream 300"})
        EXPECT_EQ(pair_->Commande(ligne).substr(0, 7), "erreur ") << ligne;
    const std::string aide = pair_->Commande("help");
    for (const char* mot : {"ordre_modif", "decouper", "pause_morceaux", "silence", "deconnexion",
                            "host_ident", "demander_stream", "stream_recu"})
        EXPECT_NE(aide.find(mot), std::string::npos) << mot;
}

TEST_F(PairTest, OperationsDeLaBaseDesUtilisateurs) {
    auto c = ClientConnecte();
    auto autre = ClientConnecte();
    TOrdre o;
    // Creation: the new record goes to every logged-in client, then the answer to the asker.
    c->Envoyer(0x10008, {3, 'A', 'B', 'C'});
    ASSERT_TRUE(c->Lire(o));
    EXPECT_EQ(o.Code, 0x10004u);
    EXPECT_EQ(U32(o.Donnees.data()), 4u);
    ASSERT_TRUE(c->Lire(o));
    EXPECT_EQ(o.Code, 0x90004u);
    EXPECT_EQ(o.Donnees, (Octets{1, 4, 0, 0, 0}));
    // The other logged-in client receives the same record, but no answer.
    ASSERT_TRUE(autre->Lire(o));
    EXPECT_EQ(o.Code, 0x10004u);
    // Deletion: a user-base order of kind 2 on table 2.
    c->Envoyer(0x10010, {4, 0, 0, 0});
    ASSERT_TRUE(c->Lire(o));
    EXPECT_EQ(o.Code, 0x90003u);
    // Kind 2 (deletion), table 2, number 4, in the 9-byte layout of "ordre_modif_util".
    EXPECT_EQ(o.Donnees, (Octets{2, 2, 0, 0, 0, 4, 0, 0, 0}));
    ASSERT_TRUE(c->Lire(o));
    EXPECT_EQ(o.Donnees, (Octets{1, 4, 0, 0, 0}));
    // A server profile created gets the next number.
    Octets profil(664, 0);
    profil[4] = 3;
    profil[5] = 'N';
    c->Envoyer(0xD0004, profil);
    ASSERT_TRUE(c->Lire(o));
    EXPECT_EQ(o.Code, 0xD0002u);
    EXPECT_EQ(U32(o.Donnees.data()), 6u);
    ASSERT_TRUE(c->Lire(o));
    EXPECT_EQ(o.Donnees, (Octets{1, 6, 0, 0, 0}));
    // Refused operations.
    ASSERT_EQ(pair_->Commande("reponse_util 0"), "ok");
    // With the result set to 0 the operation is refused: no record is pushed first, and the answer
    // carries number 0.
    c->Envoyer(0xF0006, {9, 0, 0, 0});
    ASSERT_TRUE(c->Lire(o));
    EXPECT_EQ(o.Code, 0x90004u);
    EXPECT_EQ(o.Donnees, (Octets{0, 0, 0, 0, 0}));
    // The base-closing signal.
    c->Envoyer(0x80001, {1});
    ASSERT_TRUE(c->Lire(o));
    EXPECT_EQ(o.Code, 0x90004u);
    // The base-closing signal is answered with result 1 even though "reponse_util 0" is still in
    // force.
    EXPECT_EQ(o.Donnees, (Octets{1, 0, 0, 0, 0}));
}

TEST_F(PairTest, OrdresReseau) {
    // The answer for the class is configured before the client connects.
    ASSERT_EQ(pair_->Commande("ordre_reseau TOrdreEssai 0102"), "ok");
    auto c = ClientConnecte();
    Octets ordre(140, 0);
    ordre[7] = 11;
    std::memcpy(ordre.data() + 8, "TOrdreEssai", 11);
    // The name's length byte sits at 7 and its characters at 8; the Int32 at 136 counts the 3
    // serial bytes appended after the 140-byte header.
    PoserU32(ordre.data() + 136, 3);
    ordre.insert(ordre.end(), {7, 8, 9});
    c->Envoyer(0x70003, ordre);
    TOrdre o;
    ASSERT_TRUE(c->Lire(o));
    EXPECT_EQ(o.Code, 0x70004u);
    ASSERT_EQ(o.Donnees.size(), 135u);
    EXPECT_EQ(ChaineCourte(o.Donnees.data()), "TOrdreEssai");
    // The answer holds the class name, the serial length 2 at 129, then the bytes 01 02 at 133,
    // giving 135 bytes.
    EXPECT_EQ(U32(o.Donnees.data() + 129), 2u);
    EXPECT_EQ(o.Donnees[133], 1);
    EXPECT_EQ(o.Donnees[134], 2);
    const auto& recus = pair_->Recus();
    const auto it = std::find_if(recus.begin(), recus.end(), [](const auto& r) { return r.Code == 0x70003; });
    ASSERT_NE(it, recus.end());
    EXPECT_EQ(it->Classe, "TOrdreEssai");
    // Only the serial is kept as the order's data, without its header.
    EXPECT_EQ(it->Donnees, (Octets{7, 8, 9}));
}

}  // namespace
}  // namespace essai

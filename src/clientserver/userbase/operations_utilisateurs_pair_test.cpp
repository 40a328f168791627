// The user-base operations against the database-server test peer: the bytes each one sends, the records
// the server pushes back applied to the user base, and the table positioned on a created row.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "clientserver/codec/cryptage_client_serveur.h"
#include "clientserver/transport/communication_tcp_client.h"
#include "clientserver/transport/essai_transport_test.h"
#include "clientserver/userbase/essai_base_utilisateurs_test.h"
#include "clientserver/userbase/operations_utilisateurs.h"
#include "dataengines/xi/xi.h"
#include "pair.h"
#include "platform/interface_utilisateur_enregistreuse.h"

namespace {

using essai_base::Octets;
using essai_transport::TournerJusqua;
namespace cu = champs_utilisateur;
namespace cp = champs_profil_utilisateur;
namespace cs = champs_profil_serveur;
namespace ca = champs_affectation;

// Each test starts a database-server test peer, connects a TCP client to it, logs in as the
// supervisor and downloads the user base and the server profiles into the fixture's base. Only
// then does it register the client as the connection the operations use. The handlers registered
// in SetUp apply every record the peer pushes to that base, so a test can check two things: the
// bytes the peer received for an order code (Recu), and the replica after the server's answer.
// TearDown resets the process-wide operation state before destroying the client, so the registered
// connection never outlives it.
class OperationsPairTest : public ::testing::Test {
  protected:
    void SetUp() override {
        essai_transport::Application();
        InitialiserCodage();
        // The connection, operation code and connected profile are process-wide, so state left by
        // an earlier test in the same process is cleared first.
        ReinitialiserOperationsUtilisateurs();
        pair = dbpeer::DemarrerPairEssai();
        client = std::make_unique<TCommunicationTcpClient>(nullptr, &horloge);
        client->AdresseServeur = "127.0.0.1";
        // The peer listens on a port of its own choosing; the client takes it as text.
        client->PortServeur = std::to_string(pair->PortTcp());
        client->GenreApplication = GP_ServeurHttp;
        // The records the server pushes go to the user base, as the session hands them over.
        for (std::uint32_t code : {CM_ENVOYER_UTILISATEUR, CM_ENVOYER_PROFIL_UTIL, CM_ENVOYER_PROFIL_SRV,
                                   CM_ENVOYER_AFFECTATION_UTIL})
            Gerer(code, [this, code](std::uint32_t t, const std::uint8_t* d) {
                // The order code is passed along so the base knows which table the pushed record
                // belongs to.
                base.AppliquerEnregistrement(code, d, t);
                return true;
            });
        Gerer(CM_ENVOYER_ORDRE_MODIF_UTIL, [this](std::uint32_t t, const std::uint8_t* d) {
            base.AppliquerOrdreModifUtilisateur(d, t);
            return true;
        });
        for (std::uint32_t fin : {CM_FIN_ENVOI_INFOS_UTILISATEURS, CM_FIN_ENVOI_PROFILS_SRV})
            Gerer(fin, [this](std::uint32_t, const std::uint8_t*) {
                // Ends the client's nested wait with success, so DemanderInfosUtilisateurs and
                // DemanderProfilsServeur below return once their download is complete.
                client->TerminerAttente(true);
                return true;
            });
        // The client empties the base's server-profile table through this hook rather than
        // touching the base itself.
        client->ViderProfilsServeur = [this] { base.ViderProfilsServeur(); };
        ASSERT_TRUE(client->Activer());
        // Activation connects asynchronously; the loop runs until the peer has given the
        // connection a number, and only then can the login start.
        ASSERT_TRUE(TournerJusqua([&] { return client->NumeroConnexion() != 0; }));
        ASSERT_TRUE(SeConnecter());
        // The user-info download is bracketed by the fill calls so the records it pushes fill the
        // base as one load.
        base.DebuterRemplissage();
        ASSERT_TRUE(client->DemanderInfosUtilisateurs());
        base.TerminerRemplissage();
        ASSERT_TRUE(client->DemanderProfilsServeur());
        // Registered last: before this, every operation returns False without sending, so the
        // tests start from the complete downloaded replica.
        DefinirCommunicationBaseUtilisateur(client.get());
    }
    void TearDown() override {
        ReinitialiserOperationsUtilisateurs();
        client.reset();
        pair.reset();
    }
    // Adapts a two-argument handler (data length, data) to the client's order registration, which
    // also passes the sender address, exchange info and a last value that the tests ignore.
    void Gerer(std::uint32_t Code, std::function<bool(std::uint32_t, const std::uint8_t*)> G) {
        client->EnregistrerOrdre(
            Code, "",
            [G = std::move(G)](const sockaddr_in&, const TypeInfosEchange&, std::uint32_t t,
                               const std::uint8_t* d, std::uint32_t) { return G(t, d); },
            kTailleMaxTrame, 0);
    }
    // The data of the last order of that code the peer received.
    Octets Recu(std::uint32_t Code) const {
        const dbpeer::TOrdreRecuPair* r = nullptr;
        // Keeps the last match, so after several orders of one code the latest is returned; no
        // match gives an empty result, which the refused-deletion checks rely on.
        for (const auto& o : pair->Recus())
            if (o.Code == Code) r = &o;
        return r != nullptr ? r->Donnees : Octets{};
    }
    // A three-step handshake: the identification answer's envelope is unwrapped with the key text
    // built from code, identifier and password, and authentication is requested. The
    // authentication answer's envelope yields the session key and the login is sent. A two-byte
    // login answer with second byte 0 means connected. The handlers capture locals by reference,
    // which holds only because TournerJusqua runs them all before this method returns.
    bool SeConnecter() {
        const std::string code = "KXF", identifiant = "superviseur", motDePasse = "secret";
        bool connecte = false;
        Gerer(CM_REPONDRE_IDENTIFICATION, [&, this](std::uint32_t, const std::uint8_t* d) {
            TClassCryptageClientServeur c;
            Octets s;
            c.Desenvelopper(TexteCleAuthentification(code, identifiant, "", motDePasse),
                            d + kPositionEnveloppeIdentification, 56, s);
            std::array<std::uint8_t, 16> octets{};
            // An unwrapped block of any other size is not copied, leaving the 16 bytes zero.
            if (s.size() == 16) std::copy(s.begin(), s.end(), octets.begin());
            const auto bloc = client->PlacerOctetsIdentification(octets);
            client->DemanderAuthentification(bloc.data(), code, identifiant, "", motDePasse);
            return true;
        });
        Gerer(CM_REPONDRE_AUTHENTIFICATION, [&, this](std::uint32_t, const std::uint8_t* d) {
            TClassCryptageClientServeur c;
            Octets cle;
            c.Desenvelopper(TexteCleAuthentification(code, identifiant, "", motDePasse),
                            d + kPositionEnveloppeAuthentification, 56, cle);
            // The same encrypted state is set for both directions.
            const TypeEtatCryptage etat{kModeCrypte, std::string(cle.begin(), cle.end())};
            client->EcrireEtatsCryptage(etat, etat);
            client->EnvoyerLogin(5, 0);
            return true;
        });
        Gerer(CM_REPONDRE_LOGIN, [&](std::uint32_t t, const std::uint8_t* d) {
            connecte = t == 2 && d[1] == 0;
            return true;
        });
        client->DemanderIdentification(code, identifiant);
        return TournerJusqua([&] { return connecte; });
    }
    // A deletion's payload: the row number as 4 little-endian bytes.
    static Octets Numero(std::int32_t n) {
        Octets o(4);
        octets_le::EcrireI32(o.data(), n);
        return o;
    }

    plateforme::TInterfaceUtilisateurEnregistreuse interface;
    THorlogeManuelle horloge;
    std::unique_ptr<dbpeer::TPairBaseDonnees> pair;
    std::unique_ptr<TCommunicationTcpClient> client;
    TBaseUtilisateurs base;
};

TEST_F(OperationsPairTest, UtilisateursEtProfilsUtilisateurs) {
    EXPECT_EQ(base.Nombre(TTableUtilisateurs::Utilisateurs), 3u);  // the login's download
    ASSERT_TRUE(CreerUtilisateur(base, "NEW"));
    // The creation carries the code as a length byte followed by its characters.
    EXPECT_EQ(Recu(CM_CREER_UTILISATEUR), (Octets{3, 'N', 'E', 'W'}));
    EXPECT_EQ(base.LireUtilisateur().Code, "NEW");  // positioned on the created row
    // Number 4 comes from the server's answer; the three downloaded users hold the others.
    EXPECT_EQ(base.LireUtilisateur().Numero, 4);

    TUtilisateur u = base.LireUtilisateur();
    u.Nom = "Nouveau";
    ASSERT_TRUE(ModifierUtilisateur(u));
    // Login texts are scrambled afresh each time: compare what they carry.
    const Octets envoye = Recu(CM_MODIFIER_UTILISATEUR);
    TUtilisateur lu;
    // The encrypted payload is decoded back into a user so its fields can be compared.
    ASSERT_TRUE(TBaseUtilisateurs::LireUtilisateurCrypte(envoye.data(),
                                                         static_cast<std::uint32_t>(envoye.size()), lu));
    EXPECT_EQ(std::tie(lu.Numero, lu.Nom, lu.Code, lu.Identifiant, lu.MotDePasseCode, lu.PeutAdministrer),
              std::tie(u.Numero, u.Nom, u.Code, u.Identifiant, u.MotDePasseCode, u.PeutAdministrer));
    ASSERT_TRUE(base.ChercherUtilisateurParCode("NEW"));
    // ModifierUtilisateur changes nothing locally, so the new name can only come from the record
    // the server pushed back.
    EXPECT_EQ(base.LireUtilisateur().Nom, "Nouveau");  // the record pushed back

    ASSERT_TRUE(SupprimerUtilisateur(base));
    // The deletion takes the current row, which the creation left on number 4.
    EXPECT_EQ(Recu(CM_SUPPRIMER_UTILISATEUR), Numero(4));
    EXPECT_FALSE(base.ChercherUtilisateurParCode("NEW"));

    ASSERT_TRUE(CreerProfilUtilisateur(base, "Lecteurs"));
    // A short string of capacity 32 is a length byte plus 32 character bytes, hence 33.
    Octets nom(33, 0);
    EcrireChaineCourte(nom.data(), "Lecteurs", 32);
    EXPECT_EQ(Recu(CM_CREER_PROFIL_UTIL), nom);
    EXPECT_EQ(LireChaineCourte(base.ProfilsUtilisateurs() + cp::Nom, 32), "Lecteurs");
    std::uint8_t ligne[kTailleProfilUtilisateur];
    std::memcpy(ligne, base.ProfilsUtilisateurs(), sizeof ligne);
    ligne[cp::Genre] = kGenreProfilConsultation;
    ASSERT_TRUE(ModifierProfilUtilisateur(ligne));
    const Octets profil = Recu(CM_MODIFIER_PROFIL_UTIL);
    std::uint8_t relu[kTailleProfilUtilisateur];
    ASSERT_TRUE(TBaseUtilisateurs::LireProfilUtilisateurCrypte(
        profil.data(), static_cast<std::uint32_t>(profil.size()), relu));
    EXPECT_TRUE(std::equal(relu, relu + kTailleProfilUtilisateur, ligne));
    ASSERT_TRUE(base.ChercherProfilUtilisateurParNom("Lecteurs"));
    EXPECT_EQ(base.ProfilsUtilisateurs()[cp::Genre], kGenreProfilConsultation);
    // The row number is the first four bytes of the row.
    const std::int32_t numero = octets_le::LireI32(base.ProfilsUtilisateurs());
    ASSERT_TRUE(SupprimerProfilUtilisateur(base));
    EXPECT_EQ(Recu(CM_SUPPRIMER_PROFIL_UTIL), Numero(numero));
    EXPECT_FALSE(base.ChercherProfilUtilisateurParNom("Lecteurs"));
}

// The creation sent alone and the deletions by number: the server's records come back and change the
// replica, the current user stays the one logged in.
TEST_F(OperationsPairTest, LesOperationsParNumeroGardentLaLigneCourante) {
    ASSERT_TRUE(base.ChercherUtilisateurParCode("KXF"));
    // Kept to show that the creation sent alone and the deletions by number leave the current user
    // where it was.
    const std::uint32_t courant = XiNumeroCourant(base.Utilisateurs());
    std::uint32_t numero = 0;
    ASSERT_TRUE(EnvoyerCreationUtilisateur("NEW", &numero));
    const std::uint8_t* cree = base.UtilisateurLuParCode("NEW");
    ASSERT_NE(cree, nullptr);
    EXPECT_EQ(static_cast<std::uint32_t>(octets_le::LireI32(cree + cu::Numero)), numero);
    EXPECT_EQ(XiNumeroCourant(base.Utilisateurs()), courant);

    // Number 999 has no row in the replica, so the call fails locally and the peer receives no
    // deletion at all.
    EXPECT_FALSE(SupprimerUtilisateur(base, 999));  // no such row: nothing sent
    EXPECT_TRUE(Recu(CM_SUPPRIMER_UTILISATEUR).empty());
    ASSERT_TRUE(SupprimerUtilisateur(base, static_cast<std::int32_t>(numero)));
    EXPECT_EQ(Recu(CM_SUPPRIMER_UTILISATEUR), Numero(static_cast<std::int32_t>(numero)));
    EXPECT_EQ(base.UtilisateurLuParCode("NEW"), nullptr);
    EXPECT_EQ(XiNumeroCourant(base.Utilisateurs()), courant);
    EXPECT_EQ(base.LireUtilisateur().Code, "KXF");
}

TEST_F(OperationsPairTest, ProfilsServeurEtAffectations) {
    std::uint8_t ligne[kTailleLigneProfilServeur];
    InitialiserProfilServeur(ligne);
    EcrireChaineCourte(ligne + cs::Nom, "Second", 32);
    // The port is one above the highest port in use among the downloaded profiles, hence 49301
    // below.
    EcrireChaineCourte(ligne + cs::Port, std::to_string(CalculerPortLibreProfilServeur(base, 49300)), 30);
    ASSERT_TRUE(CreerProfilServeur(base, ligne));
    // A creation sends the 664-byte row exactly as given.
    EXPECT_EQ(Recu(CM_CREER_PROFIL_SRV), Octets(ligne, ligne + sizeof ligne));
    const std::int32_t second = octets_le::LireI32(base.ProfilsServeur());
    EXPECT_EQ(LireChaineCourte(base.ProfilsServeur() + cs::Port, 30), "49301");

    std::uint8_t edite[kTailleLigneProfilServeur];
    std::memcpy(edite, base.ProfilsServeur(), sizeof edite);
    EcrireChaineCourte(edite + cs::Nom, "Renommé", 32);
    ASSERT_TRUE(ModifierProfilServeur(base, edite));
    EXPECT_EQ(Recu(CM_MODIFIER_PROFIL_SRV), Octets(edite, edite + sizeof edite));  // nothing to take back
    EXPECT_EQ(LireNomProfilServeur(base, second), "Renommé");

    // An assignment: created, then its user profile changed, then the same again (nothing sent).
    // The server accepts an administration profile for the guest; the base drops the record pushed back.
    EXPECT_TRUE(AffecterUtilisateurProfilServeur(base, 2, 1, second));
    // True because the server accepted the creation, even though the replica has no such
    // assignment.
    EXPECT_FALSE(base.ChercherAffectationUtilisateur(2, second));
    std::uint8_t profil[kTailleProfilUtilisateur];
    ASSERT_TRUE(CreerProfilUtilisateur(base, "Modif"));
    std::memcpy(profil, base.ProfilsUtilisateurs(), sizeof profil);
    const std::int32_t modif = octets_le::LireI32(profil);
    // User 1 has no assignment on the new profile, so this is a creation; its 20-byte row carries
    // the server profile, the user profile and the user.
    ASSERT_TRUE(AffecterUtilisateurProfilServeur(base, 1, 1, second));
    const Octets creation = Recu(CM_CREER_AFFECTATION_UTIL);
    ASSERT_EQ(creation.size(), 20u);
    EXPECT_EQ(octets_le::LireI32(creation.data() + ca::ProfilServeur), second);
    EXPECT_EQ(octets_le::LireI32(creation.data() + ca::ProfilUtilisateur), 1);
    EXPECT_EQ(octets_le::LireI32(creation.data() + ca::Utilisateur), 1);
    ASSERT_TRUE(base.ChercherAffectationUtilisateur(1, second));
    const std::int32_t affectation = octets_le::LireI32(base.Affectations());
    // A different user profile on an existing assignment sends a modification: the assignment's
    // own number first, then the new user profile.
    ASSERT_TRUE(AffecterUtilisateurProfilServeur(base, 1, modif, second));
    const Octets modification = Recu(CM_MODIFIER_AFFECTATION_UTIL);
    ASSERT_EQ(modification.size(), 20u);
    EXPECT_EQ(octets_le::LireI32(modification.data()), affectation);
    EXPECT_EQ(octets_le::LireI32(modification.data() + ca::ProfilUtilisateur), modif);
    const std::size_t recus = pair->Recus().size();
    // The assignment already has this user profile, so nothing is sent and the peer's count of
    // received orders stays the same.
    ASSERT_TRUE(AffecterUtilisateurProfilServeur(base, 1, modif, second));
    EXPECT_EQ(pair->Recus().size(), recus);
    // The assignment calls move no current row, and SupprimerAffectationUtilisateur deletes the
    // current row, so the table is positioned first.
    ASSERT_TRUE(base.ChercherAffectationUtilisateur(1, second));
    ASSERT_TRUE(SupprimerAffectationUtilisateur(base));
    EXPECT_EQ(Recu(CM_SUPPRIMER_AFFECTATION_UTIL), Numero(affectation));
    EXPECT_FALSE(base.ChercherAffectationUtilisateur(1, second));

    ASSERT_TRUE(base.PositionnerProfilServeur(second));
    ASSERT_TRUE(SupprimerProfilServeur(base));
    EXPECT_EQ(Recu(CM_SUPPRIMER_PROFIL_SRV), Numero(second));
    // An empty name: the row is gone once the server's deletion has been applied.
    EXPECT_EQ(LireNomProfilServeur(base, second), "");
}

TEST_F(OperationsPairTest, OperationRefusee) {
    // The peer is told to answer user operations with success byte 0: the order is still sent, but
    // the caller gets False and the replica is untouched.
    pair->Commande("reponse_util 0");
    EXPECT_FALSE(CreerUtilisateur(base, "NEW"));
    EXPECT_EQ(Recu(CM_CREER_UTILISATEUR), (Octets{3, 'N', 'E', 'W'}));
    EXPECT_FALSE(base.ChercherUtilisateurParCode("NEW"));
}

}  // namespace

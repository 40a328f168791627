// The users frame's model end to end: the client data module logged in on the database-server test peer
// (loopback), the real user-base operations, and a user created through the model coming back as a row
// from the peer's modification order.
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "app/admin/operations_admin.h"
#include "app/admin/utilisateurs/essai_utilisateurs_admin_test.h"
#include "app/admin/utilisateurs/modele_liste_utilisateurs.h"
#include "clientserver/codec/codage.h"
#include "clientserver/codec/protocole.h"
#include "clientserver/dataclient/fiche_net_client.h"
#include "clientserver/transport/minuteur.h"
#include "clientserver/userbase/operations_utilisateurs.h"
#include "pair.h"
#include "platform/attente_test.h"

namespace {

// Runs the event loop of the application the test program already has until Condition holds, or fails
// after 10 s.
bool TournerJusquaPairUtilisateurs(const std::function<bool()>& Condition) {
    const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(attente_essais::kPlafondMs);
    while (!Condition()) {
        if (std::chrono::steady_clock::now() > fin) {
            ADD_FAILURE() << "condition not reached in 10 s";
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

class ModeleListeUtilisateursPair : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(QCoreApplication::instance(), nullptr);
        InitialiserModuleSession();
        InitialiserCodage();
        Pair = dbpeer::DemarrerPairEssai();
        Fiche = std::make_unique<TFicheNetClient>(&Horloge);
        TKsClientDonnees& c = Fiche->ClientDonnees();
        c.SetPortTcpServeur(std::to_string(Pair->PortTcp()));
        c.SetPortUdpServeur(std::to_string(Pair->PortUdp()));
        c.OnVerifierVersionServeur = [](TKsClient&, const TypeVersion&) { return true; };
        c.SurCommunicationPrete = [this](TKsClientServeur&) { Pret = true; };
        auto login = c.SurReponseLogin;
        c.SurReponseLogin = [this, login](TKsClient& k, std::uint32_t n, std::int32_t u, TypeResultatReponseLogin r,
                                          TypeStatutConnection s) {
            login(k, n, u, r, s);
            ++Logins;
        };
        c.StatutDemande = DemandeModif;
        ASSERT_TRUE(c.Activer(2));
        ASSERT_TRUE(TournerJusquaPairUtilisateurs([&] { return Pret; }));
        c.Identifier(0, "KXF", "secret", "superviseur", "");
        ASSERT_TRUE(TournerJusquaPairUtilisateurs([&] { return Logins == 1; }));
    }
    void TearDown() override {
        Fiche.reset();
        Pair.reset();
    }
    // How many orders of that code the peer received.
    std::size_t Recus(std::uint32_t Code) const {
        std::size_t n = 0;
        for (const auto& o : Pair->Recus()) n += o.Code == Code ? 1 : 0;
        return n;
    }

    essai_utilisateurs::TMessagesEssai Messages;
    THorlogeManuelle Horloge;
    std::unique_ptr<dbpeer::TPairBaseDonnees> Pair;
    std::unique_ptr<TFicheNetClient> Fiche;
    bool Pret = false;
    int Logins = 0;
};

TEST_F(ModeleListeUtilisateursPair, ACreatedUserComesBackAsARowFromThePeersOrder) {
    TBaseUtilisateurs& base = Fiche->BaseUtilisateurs();
    TOperationsAdmin operations(base);
    TModeleListeUtilisateurs modele(base, operations, Fiche->CodeUtilisateurConnecte());
    ASSERT_TRUE(modele.SuperviseurConnecte());
    ASSERT_EQ(modele.Nombre(), 2);  // BLO and KXF: the guest is not listed

    ASSERT_TRUE(modele.ValiderCode(-1, "nou"));
    EXPECT_EQ(Recus(CM_CREER_UTILISATEUR), 1u);
    EXPECT_EQ(Recus(CM_MODIFIER_UTILISATEUR), 1u);
    const int i = modele.IndexDe(4);
    ASSERT_GE(i, 0) << "the row the peer pushed";
    EXPECT_EQ(modele.Ligne(i).Code, "NOU");
    EXPECT_FALSE(modele.Ligne(i).PeutAdministrer) << "the second order, after the modification";
    EXPECT_EQ(modele.Nombre(), 3);

    // A duplicate asks nothing of the server.
    EXPECT_FALSE(modele.ValiderCode(-1, "NOU"));
    EXPECT_EQ(Recus(CM_CREER_UTILISATEUR), 1u);
    ASSERT_EQ(essai_utilisateurs::MessagesEssai().size(), 1u);

    // Deleted: the peer's deletion order removes the row.
    essai_utilisateurs::ReponseQuestionEssai() = 6;
    ASSERT_TRUE(modele.Supprimer(i));
    EXPECT_EQ(modele.IndexDe(4), -1);
    EXPECT_EQ(modele.Nombre(), 2);
    EXPECT_FALSE(modele.Actualiser());
}

}  // namespace

// The headless client data module: the registrations it makes and clears, the order hooks it forwards.
#include "clientserver/userbase/module_client_donnees.h"

#include <gtest/gtest.h>

#include "clientserver/transport/communication_tcp_client.h"
#include "clientserver/userbase/essai_base_utilisateurs_test.h"
#include "clientserver/userbase/operations_utilisateurs.h"

namespace {

TEST(ModuleClientDonneesTest, EnregistrementsEtCrochets) {
    InitialiserCodage();
    TCommunicationTcpClient communication;
    // Set beforehand so the next check can show the constructor resetting the operation code;
    // "KXF" is what the reset leaves.
    DefinirCodeUtilisateurOperation("ZZZ");
    {
        TModuleClientDonnees module;
        EXPECT_EQ(CodeUtilisateurOperation(), "KXF");  // reset at creation
        module.DefinirProfilServeurConnecte(5);
        // The module's setter writes the shared state that the free ProfilServeurConnecte reads,
        // so both agree.
        EXPECT_EQ(ProfilServeurConnecte(), 5);
        EXPECT_EQ(module.ProfilServeurConnecte(), 5);
        module.DefinirCodeUtilisateurConnecte("ABCD");
        EXPECT_EQ(module.CodeUtilisateurConnecte(), "ABC");
        EXPECT_FALSE(module.BaseChargee());
        module.DefinirBaseChargee(true);
        EXPECT_TRUE(module.BaseChargee());

        std::vector<std::pair<TTableUtilisateurs, std::uint8_t>> avant, apres;
        module.AvantOrdreUtilisateur = [&](TTableUtilisateurs t, std::uint8_t g) {
            avant.emplace_back(t, g);
        };
        module.ApresOrdreUtilisateur = [&](TTableUtilisateurs t, std::uint8_t g) {
            apres.emplace_back(t, g);
        };
        essai_base::Recevoir(module.BaseUtilisateurs(), dbpeer::ScenarioEssai());
        std::uint8_t ordre[9] = {2, 4, 0, 0, 0, 9, 0, 0, 0};  // delete assignment 9
        // Applying one order must call each hook exactly once, with the assignments table and the
        // same kind in both.
        EXPECT_TRUE(module.BaseUtilisateurs().AppliquerOrdreModifUtilisateur(ordre, sizeof ordre));
        const std::vector<std::pair<TTableUtilisateurs, std::uint8_t>> attendu{
            {TTableUtilisateurs::Affectations, std::uint8_t{2}}};
        EXPECT_EQ(avant, attendu);
        EXPECT_EQ(apres, attendu);
    }
    // The module's destructor has reset the shared state: the profile is back to 0 and there is no
    // client.
    EXPECT_EQ(ProfilServeurConnecte(), 0);  // cleared at destruction
    EXPECT_EQ(ClientBaseUtilisateur(), nullptr);
}

}  // namespace

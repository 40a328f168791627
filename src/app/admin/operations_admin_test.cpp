// The real user-base operations of the frames without a connection: nothing is sent, every one answers False
// and the replica is unchanged.
#include "app/admin/operations_admin.h"

#include <gtest/gtest.h>

#include "clientserver/userbase/base_utilisateurs.h"
#include "clientserver/userbase/operations_utilisateurs.h"

TEST(OperationsAdmin, SansConnexionRienNEstEnvoye) {
    ReinitialiserOperationsUtilisateurs();
    TBaseUtilisateurs base;
    TOperationsAdmin ops(base);
    std::uint8_t ligne[664] = {};
    TUtilisateur u;
    EXPECT_FALSE(ops.CreerUtilisateur("ABC"));
    EXPECT_FALSE(ops.ModifierUtilisateur(u));
    EXPECT_FALSE(ops.CreerProfilUtilisateur("P"));
    EXPECT_FALSE(ops.ModifierProfilUtilisateur(ligne));
    EXPECT_FALSE(ops.CreerProfilServeur(ligne));
    EXPECT_FALSE(ops.ModifierProfilServeur(ligne));
    EXPECT_FALSE(ops.CreerAffectationUtilisateur(ligne));
    EXPECT_FALSE(ops.ModifierAffectationUtilisateur(ligne));
    EXPECT_FALSE(ops.AffecterUtilisateurProfilServeur(1, 2, 3));
    EXPECT_EQ(base.Nombre(TTableUtilisateurs::Utilisateurs), 0u);
    EXPECT_EQ(base.Nombre(TTableUtilisateurs::ProfilsServeur), 0u);
}

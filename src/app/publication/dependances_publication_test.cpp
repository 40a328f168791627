#include "app/publication/dependances_publication.h"

#include <gtest/gtest.h>

// The windowed check reaches the user base only through the client data module; without it, and without a
// window, a login stays refused.
TEST(ControleConnexionFenetre, RefuseSansModuleClientOuSansFenetre) {
    int appels = 0;
    DefinirControleConnexionFenetre([&](TBaseUtilisateurs&, int, std::int32_t, std::string& Code) {
        ++appels;
        Code = "ADM";
        return true;
    });
    TControleUtilisateursPublication sansClient([] { return static_cast<TFicheNetClientHttp*>(nullptr); });
    std::string code = "xx";
    EXPECT_FALSE(sansClient.ControlerConnexion(2, 5, code));
    EXPECT_TRUE(code.empty());
    EXPECT_EQ(appels, 0);
    DefinirControleConnexionFenetre(nullptr);
    EXPECT_FALSE(sansClient.ControlerConnexion(2, 5, code));
    EXPECT_EQ(appels, 0);
}

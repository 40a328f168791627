// The sample base read from its whole-base stream: the teachers' identification against their stored web
// passwords.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "timetable/base/echantillon_test.h"
#include "timetable/resources/ressource.h"
#include "webserver/compose/identification.h"
#include "webserver/crypto/empreinte_md5.h"
#include "webserver/spacesettings/table_publication.h"

namespace {

TEST(EchantillonIdentification, TeachersIdentifyWithTheirStoredWebPasswords) {
    InstallerTablePublication();
    TVelNetBase base;
    ASSERT_NO_FATAL_FAILURE(echantillon::Charger(base, "echantillon_identification"));

    // The teachers of the sample base identify with their web passwords; the blank teacher and the other
    // kinds never do.
    std::int32_t enseignants = 0, autres = 0;
    for (std::uint32_t n = 1; n <= XiNombreArticles(URessource::Table) + 8; ++n) {
        if (!XiLireNumero(URessource::Table, n)) continue;
        const TypeArticleRessource ligne = *URessource::Ligne();
        const std::string mdp = ligne.MotDePasse.Texte();
        XiLireNumero(URessource::Table, 1);
        const std::uint32_t courant = XiNumeroCourant(URessource::Table);
        const auto i = static_cast<std::int32_t>(n);
        if (ligne.Genre == GR_Enseignant && !mdp.empty()) {
            EXPECT_TRUE(VerifierMotDePasseRessource(i, CalculerMD5Minuscules(mdp))) << n;
            EXPECT_FALSE(VerifierMotDePasseRessource(i, CalculerMD5Minuscules(mdp + "x"))) << n;
            ++enseignants;
        } else {
            EXPECT_FALSE(VerifierMotDePasseRessource(i, CalculerMD5Minuscules(mdp))) << n;
            ++autres;
        }
        EXPECT_EQ(XiNumeroCourant(URessource::Table), courant);  // the current row is kept
    }
    EXPECT_GE(enseignants, 4);
    EXPECT_GT(autres, 0);

    DefinirNetBaseZero(nullptr);
    RoutinesTables() = {};
}

}  // namespace

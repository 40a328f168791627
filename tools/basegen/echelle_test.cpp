// The scaled base: the counts asked for, the sizes that follow, and the same bytes for the same seed.
#include "echelle.h"

#include <gtest/gtest.h>

#include "constructeur.h"
#include "sorties.h"

namespace basegen {
namespace {

// Passes the generated rows to ConstruireBase, so the tests check the built tables rather than the
// rows themselves.
TBaseExemple Echelle(const TParametresEchelle& parametres) {
    TOptionsConstruction options;
    // The literal is split after the \xA9 escape so that the following 'f', which is a hex digit,
    // is not read into that escape.
    options.nomSiteDefaut =
        "Site par d\xC3\xA9"
        "faut";
    options.lignesManifeste = false;
    return ConstruireBase(LignesEchelle(parametres), options);
}

TEST(Echelle, DefaultSizesAsAsked) {
    const TBaseExemple base = Echelle(TParametresEchelle{});
    EXPECT_EQ(base.tables[tCRS].articles.size(), 50000u);
    EXPECT_EQ(base.tables[tRLC].articles.size(), 150000u);
    EXPECT_EQ(base.tables[tELE].articles.size(), 20000u);
    std::size_t enseignants = 0;
    for (const Octets& r : base.tables[tRES].articles)
        enseignants += r[180] == 0 && r[81] != 0;  // named teachers
    EXPECT_EQ(enseignants, 2000u);
    EXPECT_EQ(base.tables[tAPP].articles.size(), 2000u);
    // Each expected size is the record size times one more than the row count, for example 102 ×
    // 50,001 for 50,000 courses.
    EXPECT_EQ(base.Contenu(tCRS).size(), 102u * 50001);
    EXPECT_EQ(base.Contenu(tRLC).size(), 16u * 150001);
    const std::string manifeste = Manifeste(base);
    EXPECT_NE(manifeste.find("\ntable 27 .CRS size=102 rows=50000\n"), std::string::npos);
    EXPECT_NE(manifeste.find("\ntable 28 .RLC size=16 rows=150000\n"), std::string::npos);
    EXPECT_NE(manifeste.find("\ntable 7 .ELE size=536 rows=20000\n"), std::string::npos);
    EXPECT_EQ(manifeste.find("\nrow "), std::string::npos);
    // Index 7 matches the table numbered 7, .ELE, in the manifest.
    EXPECT_EQ(base.compteurs[7], 20000);
}

TEST(Echelle, OneSeedOneStream) {
    TParametresEchelle petite;
    petite.cours = 2000;
    petite.enseignants = 100;
    petite.etudiants = 800;
    // 7001 relations over 2000 courses gives 3 each plus 1001 extra, so the uneven split is
    // exercised too.
    petite.relations = 7001;
    petite.graine = 7;
    const Octets premier = Flux(Echelle(petite));
    EXPECT_EQ(Flux(Echelle(petite)), premier);
    petite.graine = 8;
    EXPECT_NE(Flux(Echelle(petite)), premier);
    petite.graine = 7;
    const TBaseExemple base = Echelle(petite);
    EXPECT_EQ(base.tables[tRLC].articles.size(), 7001u);
}

TEST(Echelle, SizesOutOfBoundsAreRefused) {
    TParametresEchelle p;
    // One relation fewer than the number of courses would leave a course with no resource.
    p.relations = p.cours - 1;
    EXPECT_THROW(LignesEchelle(p), std::invalid_argument);
    p = TParametresEchelle{};
    p.enseignants = 0;
    EXPECT_THROW(LignesEchelle(p), std::invalid_argument);
}

}  // namespace
}  // namespace basegen

// .LCL and .LSL: the record (unknown resource refused), the label set or replaced locally, and the refusals
// (right missing, resource absent or of unknown kind) that push nothing.
#include "timetable/reference/libelles.h"

#include <gtest/gtest.h>

#include "clientserver/userbase/base_utilisateurs.h"
#include "timetable/base/pile_traitements.h"
#include "timetable/base/unite_table.h"
#include "timetable/global/autorisations.h"
#include "timetable/global/essai_autorisations_test.h"
#include "timetable/reference/champs_reference.h"
#include "timetable/reference/essai_reference_test.h"

namespace {

using namespace essai_reference;
namespace cl = champs_libelle;
using Res = TLigneBrute<18, 560>;

// Resource record r has the kind r - 1 (0 teacher ... 5 room); record 7 has none known.
int Genre(std::uint32_t Enregistrement) {
    return Enregistrement >= 1 && Enregistrement <= 6 ? static_cast<int>(Enregistrement) - 1 : -1;
}

class Libelles : public TEssaiReference {
  protected:
    void SetUp() override {
        // The resources as raw rows: the stand-in is installed again in place of the resources' own unit.
        InstallerUnite<Res>();
        TEssaiReference::SetUp();
        for (std::int32_t n = 1; n <= 7; ++n) {
            std::memset(Res::Table, 0, Res::TailleLigne);
            reference::EcrireI32(Res::Table, 0, 560 * n);
            ASSERT_TRUE(XiAjouter(Res::Table));
        }
        DefinirSourceGenreRessource(&Genre);
    }
    void TearDown() override {
        DefinirSourceGenreRessource(nullptr);
        RetablirContexteAutorisationsEssai();
        TEssaiReference::TearDown();
    }
    std::string Libelle(TypeTableXi T, std::uint32_t Ressource) {
        std::memset(T, 0, cl::TailleLigne);
        reference::EcrireI32(T, cl::Ressource, static_cast<std::int32_t>(Ressource));
        XiChercherParCle(T, cl::CleRessource);
        return XiStatut == 1 ? reference::LireChaine(T, cl::Libelle, cl::LongueurLibelle) : "<absent>";
    }
};

TEST_F(Libelles, RecordNeedsItsResource) {
    Octets net;
    Ajouter(net, 560 * 3);
    const Octets l = Chaine("Licence 1", 74);
    net.insert(net.end(), l.begin(), l.end());
    net.resize(80, 0);
    Octets ligne(cl::TailleLigne, 0);
    ASSERT_TRUE(UniteLibellesClasses::NetVersLigne(net.data(), ligne.data(), 0, GM_Creation));
    EXPECT_EQ(reference::LireI32(ligne.data(), cl::Ressource), 3);
    Octets retour(80, 0xEE);
    ASSERT_TRUE(UniteLibellesClasses::LigneVersNet(ligne.data(), retour.data(), 0, GM_Modification));
    EXPECT_EQ(retour, net);
    reference::EcrireI32(net.data(), 0, 560 * 9);
    EXPECT_FALSE(UniteLibellesSalles::NetVersLigne(net.data(), ligne.data(), 0, GM_Creation));
}

TEST_F(Libelles, SetThenReplacedLocally) {
    const std::string long_(80, 'x');
    ASSERT_TRUE(DefinirLibelleClasse(3, "Licence"));
    EXPECT_EQ(Libelle(UniteLibellesClasses::Table, 3), "Licence");
    ASSERT_TRUE(DefinirLibelleClasse(3, long_));
    EXPECT_EQ(Libelle(UniteLibellesClasses::Table, 3), std::string(73, 'x'));
    EXPECT_EQ(XiNombreArticles(UniteLibellesClasses::Table), 1u);
    ASSERT_TRUE(DefinirLibelleClasse(4, "Groupe A"));
    ASSERT_TRUE(DefinirLibelleSalle(6, "Premier \xE9tage"));
    EXPECT_EQ(Libelle(UniteLibellesSalles::Table, 6), "Premier \xE9tage");
    EXPECT_EQ(Signaux, 4);
}

TEST_F(Libelles, RefusalsPushNothing) {
    EXPECT_FALSE(DefinirLibelleClasse(7, "kind unknown"));
    EXPECT_FALSE(DefinirLibelleClasse(9, "absent"));
    EXPECT_FALSE(DefinirLibelleClasse(0, "none"));
    // A logged-in code the user base does not know: consultation rights only.
    TBaseUtilisateurs base;
    DefinirContexteAutorisations(&base, [] { return std::string("ZZZ"); });
    EXPECT_FALSE(DefinirLibelleClasse(3, "diploma"));
    EXPECT_FALSE(DefinirLibelleClasse(4, "part"));
    EXPECT_FALSE(DefinirLibelleSalle(5, "option"));
    EXPECT_FALSE(DefinirLibelleSalle(6, "room"));
    EXPECT_TRUE(DefinirLibelleSalle(1, "teacher"));  // no right needed
    EXPECT_EQ(Signaux, 1);
    EXPECT_EQ(NombreTraitements(), 0);
}

}  // namespace

// The courses' operations in request mode against the database-server test peer: the code, parameter and
// data each sends, how the answer positions the table or rebuilds the selection, and that the local rows
// stay as they were.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/serialization/codage_fixe.h"
#include "timetable/base/essai_chemin_test.h"
#include "timetable/base/essai_octets_test.h"
#include "timetable/base/unite_table.h"
#include "timetable/courses/operations_cours.h"
#include "timetable/courses/services_cours.h"
#include "timetable/courses/vel_cours.h"
#include "timetable/curricula/vel_typologie_cours.h"
#include "timetable/sites/sites.h"

namespace {

using essai_octets::Concatener;
using essai_octets::Entier;
using essai_octets::Octets;

// Returns the week set of weeks De to A inclusive; it is empty when De > A.
TypeDomaineHebdomadaire Semaines(int De, int A) {
    TypeDomaineHebdomadaire d;
    for (int s = De; s <= A; ++s)
        d.Inclure(s);
    return d;
}

// Returns the week set's raw bytes, as they appear in a request body.
Octets OctetsSemaines(const TypeDomaineHebdomadaire& d) {
    return Octets(d.Octets.begin(), d.Octets.end());
}

// Builds the sites, typologies and courses tables. It adds one site (number 40, identifier 7), one
// typology numbered 84 whose name bytes are 2, 'T', 'D', and simple courses 102 and 204.
class RequetesCours : public essai_chemin::TEssaiChemin {
  protected:
    void SetUp() override {
        TEssaiChemin::SetUp();
        if (HasFatalFailure()) return;
        ObtenirSites().CreerTables();
        TUniteTable<VelTypologieCours>::Creer();
        VelCours::Creer();
        TypeArticleSite* s = USite::Ligne();
        std::memset(static_cast<void*>(s), 0, sizeof *s);
        s->Numero = 40;
        s->Identifiant = 7;
        ASSERT_TRUE(XiAjouter(USite::Table));
        site = XiNumeroCourant(USite::Table);
        TypeArticleTypologie* t = LigneTypologie();
        std::memset(t, 0, sizeof *t);
        t->Numero = 84;
        t->Nom[0] = 2;
        t->Nom[1] = 'T';
        t->Nom[2] = 'D';
        ASSERT_TRUE(XiAjouter(VelTypologieCours::Table));
        typologie = XiNumeroCourant(VelTypologieCours::Table);
        a = Ajouter(102);
        b = Ajouter(204);
    }
    // Frees the tables in the reverse of their creation order.
    void TearDown() override {
        VelCours::Liberer();
        TUniteTable<VelTypologieCours>::Liberer();
        ObtenirSites().LibererTables();
        TEssaiChemin::TearDown();
    }
    // Clears the row buffer, then fills in a simple course in state 3 with potential weeks 1 to
    // 10. It returns the new record number.
    std::uint32_t Ajouter(std::int32_t Numero) {
        TypeArticleCours* l = LigneCours();
        std::memset(static_cast<void*>(l), 0, sizeof *l);
        l->Numero = Numero;
        l->Genre = GC_Simple;
        l->Etat = 3;
        l->DomainePotentiel = Semaines(1, 10);
        EXPECT_TRUE(XiAjouter(VelCours::Table));
        return XiNumeroCourant(VelCours::Table);
    }

    std::uint32_t site = 0, typologie = 0, a = 0, b = 0;
};

// The value sent is course number 102. The data is typology number 84, the weeks, and a zero byte.
// The answer 204 makes course b current.
TEST_F(RequetesCours, TypologySendsTwelveBytesAndPositionsOnTheAnswer) {
    Repondre(kModifierTypologieCours, 1, Entier(204));
    ASSERT_TRUE(XiLireNumero(VelCours::Table, a));
    EXPECT_TRUE(ModifierTypologieCours(typologie, Semaines(2, 4)));
    const auto r = Requetes();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]->Requete, kModifierTypologieCours);
    EXPECT_EQ(r[0]->Valeur, 102);
    EXPECT_EQ(r[0]->Donnees, Concatener({Entier(84), OctetsSemaines(Semaines(2, 4)), Octets{0}}));
    EXPECT_EQ(XiNumeroCourant(VelCours::Table), b);
    EXPECT_EQ(LigneCours()->Typologie, 0u);  // the change comes back as the server's order
}

// A zero answer gives false and leaves the site undefined. The site is sent by its identifier 7,
// not its number 40.
TEST_F(RequetesCours, SiteSendsTheSitesIdentifier) {
    Repondre(kModifierSiteCours, 0);
    ASSERT_TRUE(XiLireNumero(VelCours::Table, b));
    EXPECT_FALSE(ModifierSiteCours(site, Semaines(1, 1)));
    const auto r = Requetes();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]->Requete, kModifierSiteCours);
    EXPECT_EQ(r[0]->Valeur, 204);
    EXPECT_EQ(r[0]->Donnees, Concatener({Entier(7), OctetsSemaines(Semaines(1, 1)), Octets{0}}));
    EXPECT_EQ(LigneCours()->Site, TSites::SiteIndefini);
}

// The data is the site identifier, the weeks, a zero byte, the count 2, and then the course
// numbers 102 and 204. The answer reports one changed course, so nombre becomes 1.
TEST_F(RequetesCours, SiteSelectionSendsThePackedSelectionAndTakesTheCoursesChanged) {
    Repondre(kModifierSiteSelectionCours, 1, Concatener({Entier(1), Entier(1), Entier(204)}));
    TSelection s;
    s.Enregistrements = {a, b};
    s.Nombre = 2;
    std::int32_t nombre = 0;
    EXPECT_TRUE(ModifierSiteSelectionCours(s, nombre, site, Semaines(1, 52)));
    const auto r = Requetes();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]->Requete, kModifierSiteSelectionCours);
    EXPECT_EQ(r[0]->Valeur, 0);
    EXPECT_EQ(r[0]->Donnees, Concatener({Entier(7), OctetsSemaines(Semaines(1, 52)), Octets{0}, Entier(2),
                                         Entier(102), Entier(204)}));
    EXPECT_EQ(nombre, 1);
}

}  // namespace

// Splitting and compaction on small families, compared as whole-table snapshots (courses, course relations,
// kinship, course unavailabilities), the hold counter back to 0 after every case, and the typology change
// over part of a course's weeks end to end.
#include "timetable/courses/split/compactage_cours.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

#include "timetable/base/pile_traitements.h"
#include "timetable/courses/operations_cours.h"
#include "timetable/courses/relations/essai_relations_test.h"
#include "timetable/courses/relations/parcours_relations_cours.h"
#include "timetable/courses/services_cours.h"
#include "timetable/parameters/grille.h"
#include "timetable/unavailabilities/indisponibilites.h"

namespace {

using namespace essai_relations;

std::string Texte(const TypeDomaineHebdomadaire& d) {
    std::string s;
    for (std::int32_t w = 0; w < 56; ++w) {
        if (!d.Contient(w) || (w > 0 && d.Contient(w - 1))) continue;
        std::int32_t f = w;
        while (f + 1 < 56 && d.Contient(f + 1))
            ++f;
        if (!s.empty()) s += ",";
        s += std::to_string(w) + (f > w ? "-" + std::to_string(f) : "");
    }
    return "[" + s + "]";
}

// The courses, relations, kinship rows and course unavailabilities in record order, one line each.
std::string Instantane() {
    std::ostringstream o;
    const std::uint32_t c0 = XiNumeroCourant(VelCours::Table);
    for (bool ok = XiPremier(VelCours::Table, 0); ok && XiStatut > 0; ok = XiSuivant(VelCours::Table, 0)) {
        const TypeArticleCours& l = *LigneCours();
        o << "C" << XiNumeroCourant(VelCours::Table) << " g" << int(l.Genre) << " e" << int(l.Etat) << " d"
          << Texte(l.Domaine) << " p" << Texte(l.DomainePotentiel) << " n" << l.NombreSemainesVoulu << " pl"
          << l.Place << " m" << l.Matiere << " t" << l.Typologie << " o" << int(l.OptionsCours) << "\n";
    }
    XiLireNumero(VelCours::Table, c0);
    const std::uint32_t r0 = XiNumeroCourant(VelRelationCours::Table);
    for (bool ok = XiPremier(VelRelationCours::Table, 0); ok && XiStatut > 0;
         ok = XiSuivant(VelRelationCours::Table, 0)) {
        const TypeArticleRelationCours& l = *LigneRelationCours();
        o << "R c" << l.Cours << " r" << l.Ressource << " " << Texte(l.Domaine) << "\n";
    }
    XiLireNumero(VelRelationCours::Table, r0);
    for (bool ok = XiPremier(VelRelationParenteCours::Table, 0); ok && XiStatut > 0;
         ok = XiSuivant(VelRelationParenteCours::Table, 0))
        o << "P " << LigneParenteCours()->Parent << ">" << LigneParenteCours()->Enfant << "\n";
    for (bool ok = XiPremier(VelDisponibiliteCours::Table, 0); ok && XiStatut > 0;
         ok = XiSuivant(VelDisponibiliteCours::Table, 0))
        o << "I " << VelDisponibiliteCours::Ligne()->Proprietaire << "\n";
    return o.str();
}

class CompactageCours : public TBaseRelations {
  protected:
    void SetUp() override {
        TBaseRelations::SetUp();
        ServicesCompactage() = TServicesCompactage{};
        Prof = Ressource(GR_Enseignant);
    }
    void TearDown() override {
        EXPECT_EQ(NiveauSuspensionCompactage(), 0);
        ServicesCompactage() = TServicesCompactage{};
        TBaseRelations::TearDown();
    }

    // A course with its fields set by Modifier; placed states get place 5 unless set.
    std::uint32_t Cours2(TCoursEssai C, std::int32_t Voulu,
                         const std::function<void(TypeArticleCours&)>& Modifier = {}) {
        const std::uint32_t c = Cours(C);
        TypeArticleCours* l = LigneCours();
        l->NombreSemainesVoulu = Voulu;
        l->Place = EstEtatPlace(l->Etat) ? 5 : PlacesParSemaine();
        l->Matiere = 1;
        l->Duree = 2;
        if (Modifier) Modifier(*l);
        EXPECT_TRUE(XiModifier(VelCours::Table));
        return c;
    }
    void Indispo(std::uint32_t Proprietaire) {
        TypeArticleIndisponibilite* l = VelDisponibiliteCours::Ligne();
        *l = TypeArticleIndisponibilite{};
        l->Genre = 1;
        l->Proprietaire = Proprietaire;
        l->PremierePlace = 1;
        l->DernierePlace = 2;
        l->Semaines = Plage(1, 52);
        EXPECT_TRUE(XiAjouter(VelDisponibiliteCours::Table));
    }
    // A parent over the union of its children (two or three), every child with a relation to Prof.
    std::uint32_t Famille(std::initializer_list<std::uint32_t> Enfants) {
        TypeDomaineHebdomadaire d;
        std::int32_t n = 0;
        for (std::uint32_t e : Enfants) {
            XiLireNumero(VelCours::Table, e);
            d = d + LigneCours()->Domaine;
            n += LigneCours()->NombreSemainesVoulu;
        }
        const std::uint32_t p =
            Cours2({.Genre = GC_Parent, .Etat = 0, .Domaine = d, .DomainePotentiel = d}, n);
        Relation(Prof, p, d);
        for (std::uint32_t e : Enfants) {
            Parente(p, e);
            XiLireNumero(VelCours::Table, e);
            Relation(Prof, e, LigneCours()->Domaine);
        }
        return p;
    }
    std::uint32_t Enfant(std::uint8_t Etat, TypeDomaineHebdomadaire D, std::int32_t Place = 5) {
        return Cours2({.Genre = GC_Enfant, .Etat = Etat, .Domaine = D, .DomainePotentiel = D},
                      NombreSemainesDomaine(D), [&](TypeArticleCours& l) {
                          if (EstEtatPlace(Etat)) l.Place = Place;
                      });
    }
    TypeArticleCours Ligne(std::uint32_t c) {
        XiLireNumero(VelCours::Table, c);
        return *LigneCours();
    }

    std::uint32_t Prof = 0;
};

TEST_F(CompactageCours, SimpleCourseSplitOverPartOfItsWeeksBecomesAParentWithTwoChildren) {
    const std::uint32_t c =
        Cours2({.Etat = 1, .Domaine = Plage(1, 10), .DomainePotentiel = Plage(1, 10)}, 10);
    Relation(Prof, c, Plage(1, 10));
    Indispo(c);
    XiLireNumero(VelCours::Table, c);
    TResultatFractionnement r;
    ASSERT_TRUE(FractionnerCours(Plage(1, 4), 4, Plage(1, 52), r));
    EXPECT_EQ(XiNumeroCourant(VelCours::Table), r.Premier);
    const std::string p = std::to_string(r.Premier), s = std::to_string(r.Second);
    EXPECT_EQ(Instantane(),
              "C1 g0 e1 d[1-10] p[1-10] n10 pl5 m1 t0 o0\n"
              "C" +
                  s +
                  " g1 e1 d[5-10] p[5-10] n6 pl5 m1 t0 o0\n"
                  "C" +
                  p +
                  " g1 e1 d[1-4] p[1-4] n4 pl5 m1 t0 o0\n"
                  "R c1 r1 [1-10]\n"
                  "R c" +
                  s +
                  " r1 [5-10]\n"
                  "R c" +
                  p +
                  " r1 [1-4]\n"
                  "P 1>" +
                  s + "\nP 1>" + p +
                  "\n"
                  "I 1\nI " +
                  s + "\nI " + p + "\n");
}

TEST_F(CompactageCours, ImpossibleSplitChangesNothing) {
    const std::uint32_t c =
        Cours2({.Etat = 1, .Domaine = Plage(1, 10), .DomainePotentiel = Plage(1, 10)}, 10);
    Relation(Prof, c, Plage(1, 10));
    const std::string avant = Instantane();
    struct TCas {
        const char* Nom;
        TypeDomaineHebdomadaire W;
        std::int32_t n;
    } cas[] = {
        {"every wanted week", Plage(1, 10), 10},
        {"weeks outside the course", Plage(20, 30), 5},
        {"no weeks", TypeDomaineHebdomadaire{}, 3},
    };
    for (TCas& k : cas) {
        XiLireNumero(VelCours::Table, c);
        TResultatFractionnement r{7, 7};
        EXPECT_FALSE(FractionnerCours(k.W, k.n, Plage(1, 52), r)) << k.Nom;
        EXPECT_EQ(r.Premier, 0u) << k.Nom;
        EXPECT_EQ(Instantane(), avant) << k.Nom;
        EXPECT_EQ(NiveauSuspensionCompactage(), 0);
        EXPECT_EQ(NombreTraitements(), 0);
    }
}

TEST_F(CompactageCours, SimpleCourseAndHeldCompaction) {
    const std::uint32_t c =
        Cours2({.Etat = 1, .Domaine = Plage(1, 10), .DomainePotentiel = Plage(1, 10)}, 10);
    const std::uint32_t e1 = Enfant(0, Plage(1, 5)), e2 = Enfant(0, Plage(6, 10));
    const std::uint32_t p = Famille({e1, e2});
    const std::string avant = Instantane();
    XiLireNumero(VelCours::Table, c);
    EXPECT_FALSE(CompacterCours());
    {
        TGardeCompactage garde;
        XiLireNumero(VelCours::Table, p);
        EXPECT_TRUE(CompacterCours());
        EXPECT_EQ(NiveauSuspensionCompactage(), 1);
    }
    EXPECT_EQ(Instantane(), avant);
    ReprendreCompactage();  // already 0: stays 0
    EXPECT_EQ(NiveauSuspensionCompactage(), 0);
}

TEST_F(CompactageCours, IdenticalUnplacedChildrenJoinTheSecondDeletedWithItsRows) {
    const std::uint32_t e1 = Enfant(0, Plage(1, 5)), e2 = Enfant(0, Plage(6, 10));
    const std::uint32_t e3 = Enfant(1, Plage(11, 12), 3);
    const std::uint32_t p = Famille({e1, e2, e3});
    Indispo(e2);
    XiLireNumero(VelCours::Table, p);
    EXPECT_TRUE(CompacterCours());
    EXPECT_EQ(XiNumeroCourant(VelCours::Table), p);
    const std::string np = std::to_string(PlacesParSemaine());
    EXPECT_EQ(Instantane(), "C1 g1 e0 d[1-10] p[1-10] n10 pl" + np +
                                " m1 t0 o0\n"
                                "C3 g1 e1 d[11-12] p[11-12] n2 pl3 m1 t0 o0\n"
                                "C4 g0 e0 d[1-12] p[1-12] n12 pl" +
                                np +
                                " m1 t0 o0\n"
                                "R c4 r1 [1-12]\nR c1 r1 [1-10]\nR c3 r1 [11-12]\n"
                                "P 4>1\nP 4>3\n");
}

TEST_F(CompactageCours, OverlappingPlacedChildrenNeverJoin) {
    const std::uint32_t e1 = Enfant(1, Plage(1, 6)), e2 = Enfant(1, Plage(5, 10));
    const std::uint32_t p = Famille({e1, e2});
    XiLireNumero(VelCours::Table, e1);
    TypeDifferencesCours d = 0;
    EXPECT_FALSE(FusionnerCours(e1, e2, d));
    EXPECT_EQ(d, DC_Placement);
    XiLireNumero(VelCours::Table, e2);
    EXPECT_FALSE(CompacterCours());
    EXPECT_EQ(XiNumeroCourant(VelCours::Table), e2);
    EXPECT_EQ(Ligne(e1).NombreSemainesVoulu, 6);
    EXPECT_EQ(Ligne(e2).NombreSemainesVoulu, 6);
    EXPECT_EQ(Ligne(p).Genre, GC_Parent);
    EXPECT_EQ(Ligne(p).OptionsCours, 0);  // the placement bit is not kept
}

TEST_F(CompactageCours, ParentLeftWithOneChildBecomesSimple) {
    const std::uint32_t e1 = Enfant(1, Plage(1, 5), 7), e2 = Enfant(1, Plage(6, 10), 7);
    XiLireNumero(VelCours::Table, e1);
    LigneCours()->Matiere = 9;
    XiModifier(VelCours::Table);
    XiLireNumero(VelCours::Table, e2);
    LigneCours()->Matiere = 9;
    XiModifier(VelCours::Table);
    const std::uint32_t p = Famille({e1, e2});
    XiLireNumero(VelCours::Table, e2);
    EXPECT_TRUE(CompacterCours());
    EXPECT_EQ(XiNumeroCourant(VelCours::Table), p);
    EXPECT_EQ(Instantane(),
              "C3 g2 e1 d[1-10] p[1-10] n10 pl7 m9 t0 o0\n"
              "R c3 r1 [1-10]\n");
}

TEST_F(CompactageCours, ChildrenDifferencesAreRecordedInTheFamily) {
    const std::uint32_t e1 = Enfant(0, Plage(1, 5)), e2 = Enfant(0, Plage(6, 10));
    XiLireNumero(VelCours::Table, e2);
    LigneCours()->Duree = 3;
    XiModifier(VelCours::Table);
    const std::uint32_t p = Famille({e1, e2});
    EXPECT_EQ(ComparerCours(e1, e2, kMasqueCompactage), 6);
    EXPECT_EQ(ComparerCours(e1, e2, 0x0004), 0);
    XiLireNumero(VelCours::Table, e1);
    CalculerDifferencesEnfants();
    EXPECT_EQ(XiNumeroCourant(VelCours::Table), e1);
    for (std::uint32_t c : {e1, e2, p})
        EXPECT_EQ(Ligne(c).OptionsCours, 6);
}

TEST_F(CompactageCours, HoldReturnsToZeroWhenTheStateChangeThrows) {
    const std::uint32_t e1 = Enfant(0, Plage(1, 5)), e2 = Enfant(0, Plage(6, 10));
    const std::uint32_t e3 = Enfant(1, Plage(11, 12), 3);
    const std::uint32_t p = Famille({e1, e2, e3});
    ServicesCompactage().ChangerEtatCours = [](TypeEtatCours, const TypeDomaineHebdomadaire&,
                                               const TypeDomaineHebdomadaire&) {
        throw std::runtime_error("state change");
    };
    XiLireNumero(VelCours::Table, p);
    EXPECT_THROW(CompacterCours(), std::runtime_error);
    EXPECT_EQ(NiveauSuspensionCompactage(), 0);
    EXPECT_EQ(NombreTraitements(), 0);
}

TEST_F(CompactageCours, TypologyChangeOverPartOfTheWeeksSplitsThenTheFamilyCompactsAgain) {
    const std::uint32_t t = AjouterBrut(10, 77);
    const std::uint32_t c =
        Cours2({.Etat = 1, .Domaine = Plage(1, 10), .DomainePotentiel = Plage(1, 10)}, 10);
    Relation(Prof, c, Plage(1, 10));
    XiLireNumero(VelCours::Table, c);
    ASSERT_TRUE(ModifierTypologieCours(t, Plage(1, 4)));
    const std::uint32_t premier = XiNumeroCourant(VelCours::Table);
    ASSERT_NE(premier, c);
    EXPECT_EQ(Ligne(premier).Typologie, t);
    EXPECT_EQ(Ligne(premier).Domaine, Plage(1, 4));
    EXPECT_EQ(Ligne(c).Genre, GC_Parent);
    std::vector<std::uint32_t> enfants;
    EnfantsDuCours(c, enfants);
    ASSERT_EQ(enfants.size(), 2u);
    EXPECT_EQ(Ligne(c).OptionsCours, DC_Description);  // the children differ by their typology
    const std::uint32_t autre = enfants[0] == premier ? enfants[1] : enfants[0];
    XiLireNumero(VelCours::Table, autre);
    ASSERT_TRUE(ModifierTypologieCours(t, Plage(5, 10)));
    EXPECT_EQ(NiveauSuspensionCompactage(), 0);
    EXPECT_EQ(Instantane(), "C1 g2 e1 d[1-10] p[1-10] n10 pl5 m1 t" + std::to_string(t) +
                                " o0\n"
                                "R c1 r1 [1-10]\n");
}

}  // namespace

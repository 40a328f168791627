// Splitting and compaction on small families, compared as whole-table snapshots (courses, course relations,
// kinship, course unavailabilities), the hold counter back to 0 after every case, and the typology change
// over part of a course's weeks end to end.
#include "timetable/courses/split/compactage_cours.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>

#include "timetable/base/pile_traitements.h"
#include "timetable/courses/memos/memo_cours.h"
#include "timetable/courses/operations_cours.h"
#include "timetable/courses/relations/essai_relations_test.h"
#include "timetable/courses/relations/operations_relations_cours.h"
#include "timetable/courses/relations/parcours_relations_cours.h"
#include "timetable/courses/services_cours.h"
#include "timetable/parameters/grille.h"
#include "timetable/unavailabilities/indisponibilites.h"

namespace {

using namespace essai_relations;

// Writes a week set as its runs, for weeks 0 to 55 only; weeks 1, 2, 3 and 7 give "[1-3,7]", an
// empty set gives "[]".
std::string Texte(const TypeDomaineHebdomadaire& d) {
    std::string s;
    for (std::int32_t w = 0; w < 56; ++w) {
        // A week starts a run only when it is in the set and the week before it is not, so each
        // run is written once.
        if (!d.Contient(w) || (w > 0 && d.Contient(w - 1))) continue;
        std::int32_t f = w;
        // Pushes f to the last week of the run; a run of one week is written without a dash.
        while (f + 1 < 56 && d.Contient(f + 1))
            ++f;
        if (!s.empty()) s += ",";
        s += std::to_string(w) + (f > w ? "-" + std::to_string(f) : "");
    }
    return "[" + s + "]";
}

// The courses, relations, kinship rows and course unavailabilities in record order, one line each.
std::string Instantane() {
    // The course and relation tables are walked from their first record and the current record of
    // each is read back afterwards, so a snapshot taken between two calls does not change which
    // course or relation they act on.
    std::ostringstream o;
    const std::uint32_t c0 = XiNumeroCourant(VelCours::Table);
    // The walk stops at the first read that fails or leaves XiStatut at 0 or below.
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
    // The kinship and unavailability rows show only their parent>child pair and their owner; a
    // course's weeks and place are on its C line.
    for (bool ok = XiPremier(VelRelationParenteCours::Table, 0); ok && XiStatut > 0;
         ok = XiSuivant(VelRelationParenteCours::Table, 0))
        o << "P " << LigneParenteCours()->Parent << ">" << LigneParenteCours()->Enfant << "\n";
    for (bool ok = XiPremier(VelDisponibiliteCours::Table, 0); ok && XiStatut > 0;
         ok = XiSuivant(VelDisponibiliteCours::Table, 0))
        o << "I " << VelDisponibiliteCours::Ligne()->Proprietaire << "\n";
    return o.str();
}

// The base fixture's SetUp and TearDown run around each case, so every case starts from the tables
// it prepares.
class CompactageCours : public TBaseRelations {
  protected:
    void SetUp() override {
        TBaseRelations::SetUp();
        Prof = Ressource(GR_Enseignant);
    }
    void TearDown() override {
        // Every case, failed or thrown paths included, must leave the hold counter at 0, or
        // CompacterCours would do nothing in later code.
        EXPECT_EQ(NiveauSuspensionCompactage(), 0);
        TBaseRelations::TearDown();
    }

    // A course with its fields set by Modifier; placed states get place 5 unless set.
    std::uint32_t Cours2(TCoursEssai C, std::int32_t Voulu,
                         const std::function<void(TypeArticleCours&)>& Modifier = {}) {
        // Matiere 1 and Duree 2 are the same for every course, so two courses differ only by what
        // a case sets; Modifier runs before the record is written, so its changes are stored.
        const std::uint32_t c = Cours(C);
        TypeArticleCours* l = LigneCours();
        l->NombreSemainesVoulu = Voulu;
        // A course in a placed state gets place 5; any other gets PlacesParSemaine(), the value
        // the snapshots show for an unplaced course.
        l->Place = EstEtatPlace(l->Etat) ? 5 : PlacesParSemaine();
        l->Matiere = 1;
        l->Duree = 2;
        if (Modifier) Modifier(*l);
        EXPECT_TRUE(XiModifier(VelCours::Table));
        return c;
    }
    void Indispo(std::uint32_t Proprietaire) {
        // One unavailability of genre 1 over places 1 to 2 and weeks 1 to 52, owned by the given
        // course; the snapshot shows only the owner, so a case sees which courses carry one.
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
        // The parent's weeks are the union of the children's and it wants the sum of their wanted
        // weeks: children [1-5] and [6-10] wanting 5 each give a parent over [1-10] wanting 10.
        TypeDomaineHebdomadaire d;
        std::int32_t n = 0;
        for (std::uint32_t e : Enfants) {
            XiLireNumero(VelCours::Table, e);
            d = d + LigneCours()->Domaine;
            n += LigneCours()->NombreSemainesVoulu;
        }
        const std::uint32_t p =
            Cours2({.Genre = GC_Parent, .Etat = 0, .Domaine = d, .DomainePotentiel = d}, n);
        // The parent's relation to Prof covers all its weeks; each child's covers only its own.
        Relation(Prof, p, d);
        for (std::uint32_t e : Enfants) {
            Parente(p, e);
            // Cours2 and Relation move the current course, so each child is read again before its
            // weeks are taken.
            XiLireNumero(VelCours::Table, e);
            Relation(Prof, e, LigneCours()->Domaine);
        }
        return p;
    }
    // The child wants as many weeks as D holds; Place is applied only when Etat is a placed state,
    // otherwise Cours2's unplaced value stays.
    std::uint32_t Enfant(std::uint8_t Etat, TypeDomaineHebdomadaire D, std::int32_t Place = 5) {
        return Cours2({.Genre = GC_Enfant, .Etat = Etat, .Domaine = D, .DomainePotentiel = D},
                      NombreSemainesDomaine(D), [&](TypeArticleCours& l) {
                          if (EstEtatPlace(Etat)) l.Place = Place;
                      });
    }
    // Also leaves c as the current course, which later steps rely on.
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
    // The unavailability is given to the course before the split, so the snapshot shows whether
    // each child gets one too.
    Indispo(c);
    XiLireNumero(VelCours::Table, c);
    TResultatFractionnement r;
    // Weeks 1 to 4 of a course over 1 to 10 wanting 10: the split part wants 4, the rest keeps the
    // other 6.
    ASSERT_TRUE(FractionnerCours(Plage(1, 4), 4, Plage(1, 52), r));
    EXPECT_EQ(XiNumeroCourant(VelCours::Table), r.Premier);
    const std::string p = std::to_string(r.Premier), s = std::to_string(r.Second);
    // Course 1 stays over [1-10] as the g0 line, which is the genre a parent gets; the record for
    // the remaining [5-10] is listed before the one for [1-4], each with its own relation to Prof
    // and its own unavailability, and both under course 1.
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

// Each case starts from the same course as current and must leave the tables, the hold counter and
// the number of processing entries unchanged.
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
        // Premier is preset to 7 to see that a refused split sets it back to 0.
        TResultatFractionnement r{7, 7};
        EXPECT_FALSE(FractionnerCours(k.W, k.n, Plage(1, 52), r)) << k.Nom;
        EXPECT_EQ(r.Premier, 0u) << k.Nom;
        EXPECT_EQ(Instantane(), avant) << k.Nom;
        EXPECT_EQ(NiveauSuspensionCompactage(), 0);
        // A refused split also leaves no processing entry behind.
        EXPECT_EQ(NombreTraitements(), 0);
    }
}

// A simple course answers False; while the guard is alive the family's compaction answers True
// without touching any table, and the counter is 1 inside the scope.
TEST_F(CompactageCours, SimpleCourseAndHeldCompaction) {
    const std::uint32_t c =
        Cours2({.Etat = 1, .Domaine = Plage(1, 10), .DomainePotentiel = Plage(1, 10)}, 10);
    const std::uint32_t e1 = Enfant(0, Plage(1, 5)), e2 = Enfant(0, Plage(6, 10));
    const std::uint32_t p = Famille({e1, e2});
    const std::string avant = Instantane();
    XiLireNumero(VelCours::Table, c);
    // A simple course has no family to join, so the answer is False.
    EXPECT_FALSE(CompacterCours());
    {
        TGardeCompactage garde;
        XiLireNumero(VelCours::Table, p);
        // Held: True, with the two identical unplaced children still apart, as the snapshot after
        // the scope shows.
        EXPECT_TRUE(CompacterCours());
        EXPECT_EQ(NiveauSuspensionCompactage(), 1);
    }
    EXPECT_EQ(Instantane(), avant);
    ReprendreCompactage();  // already 0: stays 0
    EXPECT_EQ(NiveauSuspensionCompactage(), 0);
}

// e1 and e2 are unplaced with the same fields; e3 is placed at place 3 over weeks 11 to 12, so it
// differs from them and stays.
TEST_F(CompactageCours, IdenticalUnplacedChildrenJoinTheSecondDeletedWithItsRows) {
    const std::uint32_t e1 = Enfant(0, Plage(1, 5)), e2 = Enfant(0, Plage(6, 10));
    const std::uint32_t e3 = Enfant(1, Plage(11, 12), 3);
    const std::uint32_t p = Famille({e1, e2, e3});
    // The unavailability on e2 goes when e2 is deleted by the join.
    Indispo(e2);
    XiLireNumero(VelCours::Table, p);
    // The parent keeps two children after the join, so it stays a parent and remains current.
    EXPECT_TRUE(CompacterCours());
    EXPECT_EQ(XiNumeroCourant(VelCours::Table), p);
    const std::string np = std::to_string(PlacesParSemaine());
    // Course 2 and its relation, kinship row and unavailability are gone; course 1 now covers
    // [1-10] and wants 10, and the parent's rows are unchanged.
    EXPECT_EQ(Instantane(), "C1 g1 e0 d[1-10] p[1-10] n10 pl" + np +
                                " m1 t0 o0\n"
                                "C3 g1 e1 d[11-12] p[11-12] n2 pl3 m1 t0 o0\n"
                                "C4 g0 e0 d[1-12] p[1-12] n12 pl" +
                                np +
                                " m1 t0 o0\n"
                                "R c4 r1 [1-12]\nR c1 r1 [1-10]\nR c3 r1 [11-12]\n"
                                "P 4>1\nP 4>3\n");
}

// The join walks B's relations while it writes A's and deletes B's by record number: A's relation keeps its
// record and takes B's weeks, B's go with B, a relation of another course is left as it was.
TEST_F(CompactageCours, JoiningChildrenWritesTheRelationsByNumber) {
    const std::uint32_t e1 = Enfant(0, Plage(1, 5)), e2 = Enfant(0, Plage(6, 10));
    const std::uint32_t e3 = Enfant(1, Plage(11, 12), 3);
    const std::uint32_t p = Famille({e1, e2, e3});
    auto relations = [](std::uint32_t c) {
        std::vector<std::uint32_t> r;
        RelationsDuCours(c, r);
        return r;
    };
    const std::vector<std::uint32_t> r1 = relations(e1), r3 = relations(e3);
    ASSERT_EQ(r1.size(), 1u);
    ASSERT_EQ(r3.size(), 1u);
    // A raw copy of e3's relation, compared byte for byte after the join.
    const TypeArticleRelationCours avant3 = *VelRelationCours::Lecteur().Ligne(r3[0]);
    XiLireNumero(VelCours::Table, p);
    EXPECT_TRUE(CompacterCours());
    EXPECT_EQ(relations(e1), r1);
    EXPECT_EQ(VelRelationCours::Lecteur().Ligne(r1[0])->Domaine, Plage(1, 10));
    EXPECT_TRUE(relations(e2).empty());
    EXPECT_EQ(relations(e3), r3);
    // A relation of a course outside the join keeps every byte.
    EXPECT_EQ(0, std::memcmp(VelRelationCours::Lecteur().Ligne(r3[0]), &avant3, sizeof avant3));
}

// After a join the parent is rebuilt from its children by record number: the first child's memo is created
// on the parent, then a later child's smaller memo replaces its text; the current course stays the parent.
TEST_F(CompactageCours, TheRebuiltParentTakesTheSmallestMemoOfItsChildren) {
    // e1 and e2 share the memo text "mu" so the join is not blocked by the memo check; e3 carries
    // "beta".
    const std::uint32_t e1 = Enfant(0, Plage(1, 5)), e2 = Enfant(0, Plage(6, 10));
    const std::uint32_t e3 = Enfant(1, Plage(11, 12), 3);
    for (const auto& [c, texte] : {std::pair{e1, "mu"}, std::pair{e2, "mu"}, std::pair{e3, "beta"}}) {
        ASSERT_TRUE(XiLireNumero(VelCours::Table, c));
        ASSERT_TRUE(DefinirMemoCours(texte));
    }
    const std::uint32_t p = Famille({e1, e2, e3});
    XiLireNumero(VelCours::Table, p);
    EXPECT_TRUE(CompacterCours());
    EXPECT_EQ(XiNumeroCourant(VelCours::Table), p);
    const TypeArticleCours parent = Ligne(p);
    ASSERT_NE(parent.Memo, 0u);
    // The parent ends with the text "beta", not "mu".
    EXPECT_EQ(TexteDuMemo(parent.Memo), "beta");
    EXPECT_EQ(LigneCours()->Memo, parent.Memo);
    EXPECT_EQ(parent.Domaine, Plage(1, 12));
}

TEST_F(CompactageCours, OverlappingPlacedChildrenNeverJoin) {
    // Both children are placed and share weeks 5 and 6.
    const std::uint32_t e1 = Enfant(1, Plage(1, 6)), e2 = Enfant(1, Plage(5, 10));
    const std::uint32_t p = Famille({e1, e2});
    XiLireNumero(VelCours::Table, e1);
    TypeDifferencesCours d = 0;
    // The join is refused and the only difference reported is the placement bit.
    EXPECT_FALSE(FusionnerCours(e1, e2, d));
    EXPECT_EQ(d, DC_Placement);
    XiLireNumero(VelCours::Table, e2);
    // Compaction from a child runs over its parent's family; nothing joins, so the answer is False
    // and the child stays current.
    EXPECT_FALSE(CompacterCours());
    EXPECT_EQ(XiNumeroCourant(VelCours::Table), e2);
    EXPECT_EQ(Ligne(e1).NombreSemainesVoulu, 6);
    EXPECT_EQ(Ligne(e2).NombreSemainesVoulu, 6);
    EXPECT_EQ(Ligne(p).Genre, GC_Parent);
    EXPECT_EQ(Ligne(p).OptionsCours, 0);  // the placement bit is not kept
}

TEST_F(CompactageCours, ParentLeftWithOneChildBecomesSimple) {
    // Both children are placed at 7 and carry Matiere 9, so they differ in nothing but their
    // weeks.
    const std::uint32_t e1 = Enfant(1, Plage(1, 5), 7), e2 = Enfant(1, Plage(6, 10), 7);
    XiLireNumero(VelCours::Table, e1);
    LigneCours()->Matiere = 9;
    XiModifier(VelCours::Table);
    XiLireNumero(VelCours::Table, e2);
    LigneCours()->Matiere = 9;
    XiModifier(VelCours::Table);
    const std::uint32_t p = Famille({e1, e2});
    // Compaction started from a child, not from the parent.
    XiLireNumero(VelCours::Table, e2);
    EXPECT_TRUE(CompacterCours());
    EXPECT_EQ(XiNumeroCourant(VelCours::Table), p);
    // The children are joined and the family folds into the parent's record (course 3), which
    // becomes a simple course over [1-10] wanting 10 with place 7 and Matiere 9; no kinship rows
    // are left and one relation remains.
    EXPECT_EQ(Instantane(),
              "C3 g2 e1 d[1-10] p[1-10] n10 pl7 m9 t0 o0\n"
              "R c3 r1 [1-10]\n");
}

TEST_F(CompactageCours, ChildrenDifferencesAreRecordedInTheFamily) {
    // e2 gets Duree 3 against e1's 2, which by the header's bits gives 6.
    const std::uint32_t e1 = Enfant(0, Plage(1, 5)), e2 = Enfant(0, Plage(6, 10));
    XiLireNumero(VelCours::Table, e2);
    LigneCours()->Duree = 3;
    XiModifier(VelCours::Table);
    const std::uint32_t p = Famille({e1, e2});
    EXPECT_EQ(ComparerCours(e1, e2, kMasqueCompactage), 6);
    // The mask keeps only the Typologie check, so the Duree difference is not seen.
    EXPECT_EQ(ComparerCours(e1, e2, 0x0004), 0);
    XiLireNumero(VelCours::Table, e1);
    // Started from a child: the value 6 is written to both children and the parent, and e1 stays
    // current.
    CalculerDifferencesEnfants();
    EXPECT_EQ(XiNumeroCourant(VelCours::Table), e1);
    for (std::uint32_t c : {e1, e2, p})
        EXPECT_EQ(Ligne(c).OptionsCours, 6);
}

// The family's rows are written by record number while the differences are computed: a course outside the
// family stays current with its buffer as it was; a current course of the family stays current and shows the
// stored byte, so writing its buffer back afterwards keeps it.
TEST_F(CompactageCours, ChildrenDifferencesWrittenByNumberKeepTheCurrentCourse) {
    const std::uint32_t e1 = Enfant(0, Plage(1, 5)), e2 = Enfant(0, Plage(6, 10));
    XiLireNumero(VelCours::Table, e2);
    LigneCours()->Duree = 3;
    XiModifier(VelCours::Table);
    const std::uint32_t p = Famille({e1, e2});
    // A course outside the family, made current with an edit that is never written.
    const std::uint32_t autre =
        Cours2({.Etat = 0, .Domaine = Plage(1, 3), .DomainePotentiel = Plage(1, 3)}, 3);
    ASSERT_TRUE(XiLireNumero(VelCours::Table, autre));
    LigneCours()->Duree = 7;  // an edit not written back
    // Recomputing the family must neither move the current course nor overwrite its unwritten
    // buffer.
    RafraichirPlacementRelationsCours(p);
    EXPECT_EQ(XiNumeroCourant(VelCours::Table), autre);
    EXPECT_EQ(LigneCours()->Duree, 7);
    for (std::uint32_t c : {e1, e2, p})
        EXPECT_EQ(Ligne(c).OptionsCours, 6) << c;

    Ligne(e1);  // e1 current
    LigneCours()->Duree = 3;
    ASSERT_TRUE(XiModifier(VelCours::Table));  // now like e2: no difference left
    CalculerDifferencesEnfants();
    EXPECT_EQ(XiNumeroCourant(VelCours::Table), e1);
    EXPECT_EQ(LigneCours()->OptionsCours, 0);
    // The buffer of e1 already holds the stored byte 0, so writing it back with another field
    // changed keeps 0 in the table.
    LigneCours()->Place = 5;
    ASSERT_TRUE(XiModifier(VelCours::Table));
    for (std::uint32_t c : {e1, e2, p})
        EXPECT_EQ(Ligne(c).OptionsCours, 0) << c;
}

TEST_F(CompactageCours, HoldReturnsToZeroWhenTheStateChangeThrows) {
    const std::uint32_t e1 = Enfant(0, Plage(1, 5)), e2 = Enfant(0, Plage(6, 10));
    const std::uint32_t e3 = Enfant(1, Plage(11, 12), 3);
    const std::uint32_t p = Famille({e1, e2, e3});
    // Any call of this state change throws, so the throw passes out of CompacterCours.
    const auto echec = [](TypeEtatCours, const TypeDomaineHebdomadaire&, const TypeDomaineHebdomadaire&) {
        throw std::runtime_error("state change");
    };
    XiLireNumero(VelCours::Table, p);
    // The hold counter and the processing entries must both be back to 0 after the throw.
    EXPECT_THROW(CompacterCours(echec), std::runtime_error);
    EXPECT_EQ(NiveauSuspensionCompactage(), 0);
    EXPECT_EQ(NombreTraitements(), 0);
}

// A field changed over part of a simple course's weeks splits it; the same change over the other part makes
// the children identical again, and the family folds back into one simple course with the new value.
void ChangementPartielPuisCompactage(const std::function<bool(const TypeDomaineHebdomadaire&)>& Changer,
                                     std::uint32_t TypeArticleCours::*Champ, std::uint32_t Valeur,
                                     std::uint32_t Prof) {
    // The course current on entry is the simple course that the first change splits.
    const std::uint32_t c = XiNumeroCourant(VelCours::Table);
    // The first change makes the part over weeks 1 to 4 current, under a new record number.
    ASSERT_TRUE(Changer(Plage(1, 4)));
    const std::uint32_t premier = XiNumeroCourant(VelCours::Table);
    ASSERT_NE(premier, c);
    XiLireNumero(VelCours::Table, premier);
    EXPECT_EQ(LigneCours()->*Champ, Valeur);
    EXPECT_EQ(LigneCours()->Domaine, Plage(1, 4));
    XiLireNumero(VelCours::Table, c);
    EXPECT_EQ(LigneCours()->Genre, GC_Parent);
    // The two children now differ only by the changed field, so the family records the description
    // bit.
    EXPECT_EQ(LigneCours()->OptionsCours, DC_Description);  // the children differ by that field
    std::vector<std::uint32_t> enfants;
    EnfantsDuCours(c, enfants);
    ASSERT_EQ(enfants.size(), 2u);
    // The other child is whichever of the two is not the part over weeks 1 to 4.
    const std::uint32_t autre = enfants[0] == premier ? enfants[1] : enfants[0];
    XiLireNumero(VelCours::Table, autre);
    EXPECT_EQ(LigneCours()->Domaine, Plage(5, 10));
    // The same change over weeks 5 to 10 leaves both children identical, so the family compacts
    // again.
    ASSERT_TRUE(Changer(Plage(5, 10)));
    EXPECT_EQ(NiveauSuspensionCompactage(), 0);
    XiLireNumero(VelCours::Table, c);
    EXPECT_EQ(LigneCours()->*Champ, Valeur);
    // Only course 1 is left, as genre 2 over [1-10] with its one relation to Prof; the snapshot
    // reads the typology from course 1 so that the site case fits the same line.
    EXPECT_EQ(Instantane(), "C1 g2 e1 d[1-10] p[1-10] n10 pl5 m1 t" +
                                std::to_string(LigneCours()->Typologie) + " o0\nR c1 r" +
                                std::to_string(Prof) + " [1-10]\n");
}

TEST_F(CompactageCours, TypologyChangeOverPartOfTheWeeksSplitsThenTheFamilyCompactsAgain) {
    // t, the record number AjouterBrut answers, is the typology value set over part of the weeks.
    const std::uint32_t t = AjouterBrut(10, 77);
    const std::uint32_t c =
        Cours2({.Etat = 1, .Domaine = Plage(1, 10), .DomainePotentiel = Plage(1, 10)}, 10);
    Relation(Prof, c, Plage(1, 10));
    XiLireNumero(VelCours::Table, c);
    ChangementPartielPuisCompactage(
        [t](const TypeDomaineHebdomadaire& w) { return ModifierTypologieCours(t, w); },
        &TypeArticleCours::Typologie, t, Prof);
}

TEST_F(CompactageCours, SiteChangeOverPartOfTheWeeksSplitsThenTheFamilyCompactsAgain) {
    const std::uint32_t c =
        Cours2({.Etat = 1, .Domaine = Plage(1, 10), .DomainePotentiel = Plage(1, 10)}, 10);
    Relation(Prof, c, Plage(1, 10));
    XiLireNumero(VelCours::Table, c);
    // Site 6 set over part of the course's weeks, checked through the same steps as the typology.
    ChangementPartielPuisCompactage([](const TypeDomaineHebdomadaire& w) { return ModifierSiteCours(6, w); },
                                    &TypeArticleCours::Site, 6, Prof);
}

TEST_F(CompactageCours, DeletingAParentRelationRecomputesTheChildrenDifferences) {
    // A room resource, related to the parent and to e1 only.
    const std::uint32_t r2 = Ressource(GR_Salle, 1);
    auto enfant = [&](TypeDomaineHebdomadaire d) {
        return Cours2(
            {.Genre = GC_Enfant, .Etat = 0, .Domaine = d, .DomainePotentiel = d, .SemainesAuChoix = true},
            NombreSemainesDomaine(d));
    };
    // Weeks chosen: the children's relations compare by their week sets too.
    const std::uint32_t e1 = enfant(Plage(1, 5)), e2 = enfant(Plage(1, 5));
    const std::uint32_t p = Famille({e1, e2});
    // The relation's record number is kept so it can be read back and deleted later.
    const std::uint32_t relationParent = Relation(r2, p, Plage(1, 5));
    Relation(r2, e1, Plage(1, 5));
    XiLireNumero(VelCours::Table, p);
    // With chosen weeks the children's relations are compared, and e1 has one relation more than
    // e2.
    CalculerDifferencesEnfants();
    for (std::uint32_t c : {p, e1, e2})
        EXPECT_EQ(Ligne(c).OptionsCours, 6);  // e1 has one resource more
    ASSERT_TRUE(XiLireNumero(VelRelationCours::Table, relationParent));
    // Deleting the parent's relation to the room triggers the recomputation; afterwards the three
    // courses show no difference left.
    SupprimerRelationCours(true);
    for (std::uint32_t c : {p, e1, e2})
        EXPECT_EQ(Ligne(c).OptionsCours, 0);
}

TEST_F(CompactageCours, SplittingAChildAddsASiblingUnderTheSameParent) {
    // The first split makes c a parent with children over [1-4] and [5-10].
    const std::uint32_t c =
        Cours2({.Etat = 1, .Domaine = Plage(1, 10), .DomainePotentiel = Plage(1, 10)}, 10);
    XiLireNumero(VelCours::Table, c);
    TResultatFractionnement r;
    ASSERT_TRUE(FractionnerCours(Plage(1, 4), 4, Plage(1, 52), r));
    const std::uint32_t enfant = r.Premier;
    // Splitting the current child over weeks 1 to 2 adds a child to c instead of making the child
    // a parent.
    ASSERT_TRUE(FractionnerCours(Plage(1, 2), 2, Plage(1, 52), r));
    EXPECT_EQ(r.Premier, enfant);  // the child keeps the split-off weeks
    EXPECT_EQ(Ligne(enfant).Domaine, Plage(1, 2));
    EXPECT_EQ(Ligne(enfant).NombreSemainesVoulu, 2);
    EXPECT_EQ(Ligne(r.Second).Domaine, Plage(3, 4));
    EXPECT_EQ(Ligne(r.Second).NombreSemainesVoulu, 2);
    EXPECT_EQ(Ligne(r.Second).Genre, GC_Enfant);
    EXPECT_EQ(CoursParentDe(r.Second), c);
    std::vector<std::uint32_t> enfants;
    EnfantsDuCours(c, enfants);
    // Three children: [5-10] from the first split, [1-2] and [3-4].
    EXPECT_EQ(enfants.size(), 3u);
}

TEST_F(CompactageCours, ChosenWeeksChildrenGetTheWeeksNoPlacedChildHolds) {
    auto enfant = [&](std::uint8_t Etat, TypeDomaineHebdomadaire d, TypeDomaineHebdomadaire p) {
        return Cours2(
            {.Genre = GC_Enfant, .Etat = Etat, .Domaine = d, .DomainePotentiel = p, .SemainesAuChoix = true},
            2);
    };
    // e1 is placed and holds weeks 1 to 2.
    const std::uint32_t e1 = enfant(1, Plage(1, 2), Plage(1, 2));
    // e2 is unplaced with no weeks of its own yet, over a potential of 1 to 4.
    const std::uint32_t e2 = enfant(0, TypeDomaineHebdomadaire{}, Plage(1, 4));
    const std::uint32_t p = Famille({e1, e2});
    XiLireNumero(VelCours::Table, p);
    // The parent's potential is widened to 1 to 10 and marked as chosen weeks, with the buffer
    // written back.
    LigneCours()->DomainePotentiel = Plage(1, 10);
    LigneCours()->SemainesAuChoix = 1;
    XiModifier(VelCours::Table);
    XiLireNumero(VelCours::Table, e2);
    MettreAJourDomainesPotentielsEnfants();  // from a child: its parent's family
    EXPECT_EQ(XiNumeroCourant(VelCours::Table), e2);
    EXPECT_EQ(Ligne(e1).DomainePotentiel, Plage(1, 10));
    // The unplaced child gets the parent's potential without the weeks e1 holds, [3-10]; e1 itself
    // gets the whole [1-10].
    EXPECT_EQ(Ligne(e2).DomainePotentiel, Plage(3, 10));
}

}  // namespace

// Taking a child course out of its place: the calls that change nothing, a removal without a split and with
// one, the weeks left with SemainesAuChoix, the parent's state recomputed, and the compaction hold back to 0
// on every path.
#include "timetable/grids/changer_etat_cours.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "timetable/courses/operations_cours.h"
#include "timetable/courses/relations/essai_relations_test.h"
#include "timetable/courses/split/compactage_cours.h"
#include "timetable/grids/occupation.h"
#include "timetable/parameters/grille.h"

namespace {

using essai_relations::Plage;
using essai_relations::Semaines;

class ChangementEtatCours : public essai_relations::TBaseRelations {
  protected:
    void SetUp() override {
        TBaseRelations::SetUp();
        essai_relations::TCoursEssai p;
        p.Genre = GC_Parent;
        Parent = Cours(p);
    }
    void TearDown() override {
        EXPECT_EQ(NiveauSuspensionCompactage(), 0);
        TBaseRelations::TearDown();
    }

    // A child of the parent, placed at place 4 when Etat is a placed state; left current.
    std::uint32_t Enfant(std::uint8_t Etat, const TypeDomaineHebdomadaire& Domaine, bool AuChoix = false,
                         std::uint8_t Mode = 0) {
        essai_relations::TCoursEssai c;
        c.Genre = GC_Enfant;
        c.Etat = Etat;
        c.Domaine = Domaine;
        c.DomainePotentiel = Domaine;
        c.SemainesAuChoix = AuChoix;
        const std::uint32_t n = Cours(c);
        LigneCours()->Place = EstEtatPlace(Etat) ? 4 : PlacesParSemaine();
        LigneCours()->Duree = 2;
        LigneCours()->ModeCours = Mode;
        EXPECT_TRUE(XiModifier(VelCours::Table));
        Parente(Parent, n);
        EXPECT_TRUE(XiLireNumero(VelCours::Table, n));
        return n;
    }

    static TypeArticleCours Ligne(std::uint32_t N) {
        const std::uint32_t avant = XiNumeroCourant(VelCours::Table);
        EXPECT_TRUE(XiLireNumero(VelCours::Table, N));
        TypeArticleCours l;
        std::memcpy(static_cast<void*>(&l), LigneCours(), sizeof l);
        XiLireNumero(VelCours::Table, avant);
        return l;
    }

    static bool Egales(const TypeArticleCours& A, const TypeArticleCours& B) {
        return std::memcmp(&A, &B, sizeof A) == 0;
    }

    std::uint32_t Parent = 0;
    int Maintien = 0;
    int Fractionnements = 0;
    TypeDomaineHebdomadaire SemainesFractionnees, ReferenceFractionnee;
    std::int32_t NombreFractionne = 0;
    std::function<bool(const TypeDomaineHebdomadaire&)> Fractionner;

    // ChangerEtatCours with a split that records its call and runs Fractionner (none: it does not split).
    bool Changer(TypeEtatCours Etat, const TypeDomaineHebdomadaire& S,
                 const TypeDomaineHebdomadaire& Reference) {
        return ChangerEtatCours(
            Etat, S, Reference,
            [this](const TypeDomaineHebdomadaire& W, std::int32_t N, const TypeDomaineHebdomadaire& R) {
                ++Fractionnements;
                SemainesFractionnees = W;
                NombreFractionne = N;
                ReferenceFractionnee = R;
                Maintien = NiveauSuspensionCompactage();
                return Fractionner ? Fractionner(W) : false;
            });
    }
};

TEST_F(ChangementEtatCours, CallsThatChangeNothing) {
    // Not placed, already in the state asked for.
    const std::uint32_t nouveau = Enfant(EC_Nouveau, Plage(1, 4));
    const TypeArticleCours avant = Ligne(nouveau);
    EXPECT_FALSE(Changer(EC_Nouveau, Plage(1, 52), Plage(1, 52)));
    EXPECT_TRUE(Egales(Ligne(nouveau), avant));

    // Placed, asked with weeks it does not hold.
    const std::uint32_t place = Enfant(1, Plage(1, 4));
    const TypeArticleCours avantPlace = Ligne(place);
    EXPECT_FALSE(Changer(EC_Nouveau, Plage(10, 12), Plage(1, 52)));
    EXPECT_TRUE(Egales(Ligne(place), avantPlace));
    EXPECT_EQ(Fractionnements, 0);
    EXPECT_EQ(Maintien, 0);

    // No current course.
    XiLireNumero(VelCours::Table, 0);
    EXPECT_FALSE(Changer(EC_NonPlace, Plage(1, 52), Plage(1, 52)));
}

TEST_F(ChangementEtatCours, AStateChangeAloneKeepsTheWeeks) {
    const std::uint32_t n = Enfant(EC_NonPlace, Plage(3, 5));
    EXPECT_TRUE(Changer(EC_Nouveau, Plage(1, 52), Plage(1, 52)));
    const TypeArticleCours l = Ligne(n);
    EXPECT_EQ(l.Etat, EC_Nouveau);
    EXPECT_EQ(l.Domaine, Plage(3, 5));
    EXPECT_EQ(l.Place, PlacesParSemaine());
    EXPECT_EQ(Fractionnements, 0);
    EXPECT_EQ(Ligne(Parent).Etat, EC_Nouveau);
}

TEST_F(ChangementEtatCours, ARemovalThatCannotSplitTakesTheWholeCourseOut) {
    struct TCas {
        bool AuChoix;
        std::uint8_t Mode;
        TypeDomaineHebdomadaire Domaine;
        // Its potential weeks: recomputed from the parent's free weeks (all but the placed sibling's 5 to 8)
        // only with SemainesAuChoix and ModeCours other than 2.
        TypeDomaineHebdomadaire Potentiel;
    };
    const TypeDomaineHebdomadaire libres = Plage(1, 4) + Plage(9, 52);
    const TCas cas[] = {
        {false, 0, Plage(1, 4), Plage(1, 4)},
        {true, 0, TypeDomaineHebdomadaire{}, libres},
        {true, 2, TypeDomaineHebdomadaire{}, Plage(1, 4)},
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.AuChoix * 10 + c.Mode);
        Maintien = 0;
        const std::uint32_t autre = Enfant(2, Plage(5, 8));
        const std::uint32_t n = Enfant(1, Plage(1, 4), c.AuChoix, c.Mode);
        EXPECT_TRUE(Changer(EC_NonPlace, Plage(1, 52), Plage(1, 52)));
        EXPECT_EQ(XiNumeroCourant(VelCours::Table), n);
        EXPECT_EQ(SemainesFractionnees, Plage(1, 4));
        EXPECT_EQ(NombreFractionne, 4);
        EXPECT_EQ(ReferenceFractionnee, Plage(1, 52));
        EXPECT_EQ(Maintien, 1);
        const TypeArticleCours l = Ligne(n);
        EXPECT_EQ(l.Etat, EC_NonPlace);
        EXPECT_EQ(l.Place, PlacesParSemaine());
        EXPECT_EQ(l.Domaine, c.Domaine);
        EXPECT_EQ(l.DomainePotentiel, c.Potentiel);
        EXPECT_EQ(Ligne(autre).Place, 4);
        // The parent's state is recomputed from its children (state 0 ranks above state 2).
        EXPECT_EQ(Ligne(Parent).Etat, EC_NonPlace);
    }
}

TEST_F(ChangementEtatCours, ARemovalOverPartOfTheWeeksSplitsTheCourse) {
    const std::uint32_t n = Enfant(1, Plage(1, 6));
    std::uint32_t partie = 0;
    Fractionner = [&](const TypeDomaineHebdomadaire& S) {
        // The split: the course keeps the rest, a new child holds S and is left current.
        LigneCours()->Domaine = Plage(4, 6);
        EXPECT_TRUE(XiModifier(VelCours::Table));
        partie = Enfant(1, S);
        return true;
    };
    EXPECT_TRUE(Changer(EC_Nouveau, Plage(1, 3), Plage(1, 52)));
    ASSERT_NE(partie, 0u);
    EXPECT_EQ(XiNumeroCourant(VelCours::Table), partie);
    const TypeArticleCours p = Ligne(partie);
    EXPECT_EQ(p.Etat, EC_Nouveau);
    EXPECT_EQ(p.Place, PlacesParSemaine());
    EXPECT_EQ(p.Domaine, Plage(1, 3));
    const TypeArticleCours reste = Ligne(n);
    EXPECT_EQ(reste.Etat, 1);
    EXPECT_EQ(reste.Place, 4);
    EXPECT_EQ(reste.Domaine, Plage(4, 6));
}

TEST_F(ChangementEtatCours, TheHoldIsLoweredWhenTheSplitFails) {
    Enfant(1, Plage(1, 6));
    Fractionner = [](const TypeDomaineHebdomadaire&) -> bool { throw std::runtime_error("split"); };
    EXPECT_THROW(Changer(EC_Nouveau, Plage(1, 3), Plage(1, 52)), std::runtime_error);
    EXPECT_EQ(NiveauSuspensionCompactage(), 0);
    EXPECT_EQ(Maintien, 1);
}

// With the splitting unit's own split: the child keeps the removed weeks and leaves its place, a new sibling
// holds the rest in the old place.
TEST_F(ChangementEtatCours, TheRealSplitLeavesTheRestPlacedInASibling) {
    Enfant(1, Plage(1, 6));
    LigneCours()->NombreSemainesVoulu = 6;
    ASSERT_TRUE(XiModifier(VelCours::Table));
    const std::uint32_t avant = XiNombreArticles(VelCours::Table);

    EXPECT_TRUE(ChangerEtatCours(EC_Nouveau, Plage(1, 3), Plage(1, 52)));
    EXPECT_EQ(NiveauSuspensionCompactage(), 0);
    EXPECT_EQ(XiNombreArticles(VelCours::Table), avant + 1);
    const std::uint32_t courant = XiNumeroCourant(VelCours::Table);
    const TypeArticleCours retire = Ligne(courant);
    EXPECT_EQ(retire.Etat, EC_Nouveau);
    EXPECT_EQ(retire.Place, PlacesParSemaine());
    EXPECT_EQ(retire.Domaine, Plage(1, 3));
    bool resteTrouve = false;
    for (std::uint32_t r = 1; r <= avant + 8; ++r) {
        if (r == courant || r == Parent || !XiLireNumero(VelCours::Table, r)) continue;
        const TypeArticleCours l = *LigneCours();
        if (l.Genre != GC_Enfant || l.Domaine != Plage(4, 6)) continue;
        resteTrouve = true;
        EXPECT_EQ(l.Etat, 1);
        EXPECT_EQ(l.Place, 4);
    }
    EXPECT_TRUE(resteTrouve);
    // New (rank 5) above placed (rank 2).
    EXPECT_EQ(Ligne(Parent).Etat, EC_Nouveau);
}

// The compaction joining two identical placed children takes the second out of its place through the grids'
// state change before deleting it; the survivor holds both week sets and the hold is back to 0.
TEST_F(ChangementEtatCours, ACompactionTakesTheJoinedChildOutThroughIt) {
    const std::uint32_t prof = Ressource(GR_Enseignant);
    std::uint32_t enfants[2] = {};
    for (int i = 0; i < 2; ++i) {
        const TypeDomaineHebdomadaire d = Plage(1 + 3 * i, 3 + 3 * i);
        enfants[i] = Enfant(1, d);
        LigneCours()->NombreSemainesVoulu = 3;
        ASSERT_TRUE(XiModifier(VelCours::Table));
        Relation(prof, enfants[i], d);
    }
    ASSERT_TRUE(XiLireNumero(VelCours::Table, enfants[0]));
    EXPECT_TRUE(CompacterCours());
    EXPECT_EQ(NiveauSuspensionCompactage(), 0);
    EXPECT_FALSE(XiLireNumero(VelCours::Table, enfants[1]));
    // A parent left with one child folds back into a simple course holding both week sets in the place.
    const TypeArticleCours reste = Ligne(Parent);
    EXPECT_EQ(reste.Genre, GC_Simple);
    EXPECT_EQ(reste.Domaine, Plage(1, 6));
    EXPECT_EQ(reste.Place, 4);
    EXPECT_TRUE(EstEtatPlace(reste.Etat));
}

}  // namespace

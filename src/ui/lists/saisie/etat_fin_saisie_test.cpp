// The end-of-entry marks: each sequence of what happens to a field, the marks it leaves, whether the entry
// is validated and the kind kept; and the two validation routines.
#include "ui/lists/saisie/etat_fin_saisie.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// One scenario: the field's Requis and Vide flags, the events applied in order, then the marks,
// the validation and the kind expected afterwards.
struct CasEtatFin {
    const char* Nom;
    bool Requis;
    bool Vide;
    std::vector<std::function<void(TEtatFinSaisie&, bool Requis, bool Vide)>> Evenements;
    unsigned Marques;
    bool Validee;
    TypeToucheDeValidation Genre;
};

// Each event forwards the case's Requis and Vide to one TEtatFinSaisie method. Tab stands for any
// key a routine accepted, here with tvTabulationAvant. Retour stands for Enter that the routine
// refused.
const auto Echap = [](TEtatFinSaisie& e, bool, bool) { e.Echapper(); };
// The consumed flag that ToucheAcceptee returns is dropped; the cases check only the state it
// leaves.
const auto Tab = [](TEtatFinSaisie& e, bool r, bool v) { e.ToucheAcceptee(tvTabulationAvant, r, v); };
const auto Retour = [](TEtatFinSaisie& e, bool r, bool v) { e.RetourTape(r, v); };
const auto Focus = [](TEtatFinSaisie& e, bool r, bool v) { e.PerteFocus(r, v); };
// Fin and FinAnnulee are the end asked from outside, without and with cancelling.
const auto Fin = [](TEtatFinSaisie& e, bool, bool) { e.Terminer(false); };
const auto FinAnnulee = [](TEtatFinSaisie& e, bool, bool) { e.Terminer(true); };
const auto Exception = [](TEtatFinSaisie& e, bool, bool) { e.Erreur(); };

TEST(EtatFinSaisie, EachSequenceLeavesItsMarksAndKind) {
    // An end from outside with cancelling leaves mfsValidee set together with mfsAnnulee (1 | 2 =
    // 3), and Validee() is false because mfsAnnulee masks it. After Tab, a focus loss leaves 1 | 8
    // = 9 and not 25: once an entry has ended, a later event adds nothing. After Fin (25),
    // however, a focus loss on a required empty field leaves only mfsAnnulee (2).
    const CasEtatFin cas[] = {
        {"Escape cancels", false, false, {Echap}, mfsAnnulee, false, tvAucune},
        {"an accepted key ends with its kind",
         false,
         false,
         {Tab},
         mfsValidee | mfsToucheOuFocus,
         true,
         tvTabulationAvant},
        {"an accepted key on a required empty field leaves it open", true, true, {Tab}, 0, false, tvAucune},
        {"Enter refused by the routine validates without a kind",
         false,
         true,
         {Retour},
         mfsValidee,
         true,
         tvAucune},
        {"Enter on a required empty field leaves it open", true, true, {Retour}, 0, false, tvAucune},
        {"focus loss validates from outside",
         false,
         false,
         {Focus},
         mfsValidee | mfsToucheOuFocus | mfsExterieur,
         true,
         tvAucune},
        {"focus loss on a required empty field cancels", true, true, {Focus}, mfsAnnulee, false, tvAucune},
        {"focus loss after Escape changes nothing",
         false,
         false,
         {Echap, Focus},
         mfsAnnulee,
         false,
         tvAucune},
        {"focus loss after an accepted key keeps the kind",
         false,
         false,
         {Tab, Focus},
         mfsValidee | mfsToucheOuFocus,
         true,
         tvTabulationAvant},
        {"ended from outside, then focus loss on a required empty field, cancels",
         true,
         true,
         {Fin, Focus},
         mfsAnnulee,
         false,
         tvAucune},
        {"ended from outside",
         false,
         false,
         {Fin},
         mfsValidee | mfsToucheOuFocus | mfsExterieur,
         true,
         tvAucune},
        {"ended from outside with cancelling",
         false,
         false,
         {FinAnnulee},
         mfsValidee | mfsAnnulee,
         false,
         tvAucune},
        {"an exception ends the entry, not validated", false, false, {Exception}, mfsErreur, false, tvAucune},
        {"an exception after Enter: still not validated",
         false,
         false,
         {Retour, Exception},
         mfsValidee | mfsErreur,
         false,
         tvAucune},
    };
    // Each case starts from a fresh state, so the marks of one case never carry into the next.
    for (const CasEtatFin& c : cas) {
        // Failures inside the loop are tagged with the case's name.
        SCOPED_TRACE(c.Nom);
        TEtatFinSaisie etat;
        for (const auto& evenement : c.Evenements)
            evenement(etat, c.Requis, c.Vide);
        EXPECT_EQ(etat.Marques(), c.Marques);
        EXPECT_EQ(etat.Validee(), c.Validee);
        EXPECT_EQ(etat.Genre(), c.Genre);
        // EnCours must agree with "no mark set" in every case, those that leave the field open
        // included.
        EXPECT_EQ(etat.EnCours(), c.Marques == 0);
    }
}

// Conclure after Terminer(false) cancels only when both flags hold. {true, false} and {false,
// true} stay validated.
TEST(EtatFinSaisie, AfterTheLoopAnEntryEndedFromOutsideOnARequiredEmptyFieldIsCancelled) {
    struct {
        bool Requis, Vide;
        bool Validee;
    } const cas[] = {{true, true, false}, {true, false, true}, {false, true, true}};
    for (const auto& c : cas) {
        TEtatFinSaisie etat;
        etat.Terminer(false);
        etat.Conclure(c.Requis, c.Vide);
        EXPECT_EQ(etat.Validee(), c.Validee) << c.Requis << c.Vide;
    }
    // Ended by a key, the rule does not apply (a required empty field never gets there).
    TEtatFinSaisie etat;
    // The key ends the entry with Requis false. Conclure then gets required-and-empty, which
    // checks that marks set by a key, without mfsExterieur, are left as they are.
    etat.ToucheAcceptee(tvRetour, false, false);
    etat.Conclure(true, true);
    EXPECT_TRUE(etat.Validee());
    // Effacer clears both the marks and the kind.
    etat.Effacer();
    EXPECT_TRUE(etat.EnCours());
    EXPECT_EQ(etat.Genre(), tvAucune);
}

// Each routine is called once with the caret at both ends (true, true) and once at neither (false,
// false). The expected answers here do not depend on these two flags.
TEST(EtatFinSaisie, TheTwoRoutinesTakeEnterAndTab) {
    struct {
        int Touche;
        Qt::KeyboardModifiers Shift;
        // RetourSeul is the expected answer of ValidationParRetour; RetourEtTab is that of
        // ValidationParRetourEtTabulation.
        bool RetourSeul, RetourEtTab;
        TypeToucheDeValidation Genre;  // with the Enter-and-Tab routine
    } const cas[] = {
        {Qt::Key_Return, {}, true, true, tvRetour},
        {Qt::Key_Tab, {}, false, true, tvTabulationAvant},
        {Qt::Key_Tab, Qt::ShiftModifier, false, true, tvTabulationAvant},
        {Qt::Key_Down, {}, false, false, tvAucune},
        {Qt::Key_A, {}, false, false, tvAucune},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Touche);
        // genre is reset before each call, so a refusal is checked against tvAucune and not
        // against the kind the previous call left.
        TypeToucheDeValidation genre = tvAucune;
        EXPECT_EQ(ValidationParRetour(c.Touche, c.Shift, true, genre, true), c.RetourSeul);
        // ValidationParRetour must set tvRetour on Enter and leave genre untouched on any other
        // key.
        EXPECT_EQ(genre, c.RetourSeul ? tvRetour : tvAucune);
        genre = tvAucune;
        EXPECT_EQ(ValidationParRetourEtTabulation(c.Touche, c.Shift, false, genre, false), c.RetourEtTab);
        EXPECT_EQ(genre, c.Genre);
    }
}

}  // namespace

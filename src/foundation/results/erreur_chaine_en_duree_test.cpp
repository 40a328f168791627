/*
 * Tests the duration-text error under the RegistresResultats fixture. The first test checks its
 * message for a few texts and complements, and that it is a temporary error that is not a
 * cancellation. The second test reads texts through a debugging duration formatter and checks that
 * DepuisChaine answers nullptr on success. On failure it must answer a temporary, childless
 * TErreurChaineEnDuree whose message quotes the text.
 */
#include "foundation/results/erreur_chaine_en_duree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "foundation/containers/arrays/array_of_tobject.h"
#include "foundation/object/classe_finalisable.h"
#include "foundation/parameters/parametre.h"
#include "foundation/results/registres_resultats_test.h"
#include "foundation/services/ramasse_miettes.h"
#include "foundation/system/duree_stockee.h"

namespace {

using ErreurChaineEnDuree = RegistresResultats;

TEST_F(ErreurChaineEnDuree, MessageQuotesTheTextAndAddsTheComplementAfterASpace) {
    struct Cas {
        std::string texte, complement, message;
    };
    // The empty text is still quoted, and the complement follows the closing period after one
    // space.
    const Cas cas[] = {
        {"abc", "",
         "Impossible de convertir en dur\xE9"
         "e la cha\xEEne \"abc\"."},
        {"", "",
         "Impossible de convertir en dur\xE9"
         "e la cha\xEEne \"\"."},
        {"1,5", "séparateur attendu : .",
         "Impossible de convertir en dur\xE9"
         "e la cha\xEEne \"1,5\". séparateur attendu : ."},
    };
    for (const Cas& c : cas) {
        // Labels any failure with the case's text, since all cases share one loop.
        SCOPED_TRACE(c.texte);
        TErreurChaineEnDuree* e = CreerResultat<TErreurChaineEnDuree>(c.texte, c.complement);
        EXPECT_EQ(e->GetMessage(), c.message);
        EXPECT_TRUE(e->EstErreur());
        EXPECT_FALSE(e->EstAnnulation());
        EXPECT_TRUE(e->EstTemporaire());
    }
}

// Infinities and NaN written as words count as successful readings.
TEST_F(ErreurChaineEnDuree, DepuisChaineAnswersNothingOnSuccessElseTheError) {
    const TFormateurDureePourDebogage formateur;
    const TCustomFormateurDuree& base = formateur;
    struct Cas {
        const char* texte;
        double valeur;  // NaN for a failed reading
        bool erreur;
    };
    const Cas cas[] = {
        {"1.5 soit 1 jour 12 heures", 1.5, false},
        {"-0.25 soit-  6 heures", -0.25, false},
        {"NAN", NAN, false},
        {"+ infini", INFINITY, false},
        {"- infini", -INFINITY, false},
        {"abc", NAN, true},
        {"", NAN, true},
        {"1,5", NAN, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        // The value starts at 7.0, so every expectation proves the reading overwrote it, even with
        // NaN on failure.
        TypeDureeStockee d{7.0, nullptr};
        TResultat* r = base.DepuisChaine(c.texte, d);
        // NaN never compares equal, so a failed reading is checked with isnan.
        if (std::isnan(c.valeur))
            EXPECT_TRUE(std::isnan(d.Valeur));
        else
            EXPECT_EQ(d.Valeur, c.valeur);
        if (!c.erreur) {
            EXPECT_EQ(r, nullptr);
            continue;
        }
        ASSERT_NE(r, nullptr);
        // The exact class is checked, not just any TErreur.
        EXPECT_EQ(r->ClassType(), TErreurChaineEnDuree::Classe());
        EXPECT_EQ(r->GetMessage(),
                  "Impossible de convertir en dur\xE9"
                  "e la cha\xEEne \"" +
                      std::string(c.texte) + "\".");
        EXPECT_EQ(r->NombreFils(), 0);
        EXPECT_TRUE(r->EstTemporaire());
    }
}

}  // namespace

/*
 * Tests the registry from a clean state: SetUp and TearDown run the finalisation list, which
 * destroys any table, so every test starts with nothing registered. The class records are
 * function-local statics, compared by address.
 */
#include "foundation/object/gestionnaire_noms_de_classe.h"

#include <gtest/gtest.h>

namespace {

// Two distinct records under the same name, and a neighbour.
TClass ClasseErreur() {
    static const TClassInfo info{"TErreur", TObject::Classe(), nullptr};
    return &info;
}
// Same name as ClasseErreur but a separate static with a different address, which lets the tests
// tell replacement apart from re-registration.
TClass AutreClasseErreur() {
    static const TClassInfo info{"TErreur", TObject::Classe(), nullptr};
    return &info;
}
TClass ClasseResultat() {
    static const TClassInfo info{"TResultat", TObject::Classe(), nullptr};
    return &info;
}

class NomsDeClasseTest : public ::testing::Test {
  protected:
    void SetUp() override { FinaliserClassesFinalisables(); }
    void TearDown() override { FinaliserClassesFinalisables(); }
};

}  // namespace

TEST_F(NomsDeClasseTest, NothingRegisteredFindsNothing) {
    EXPECT_EQ(TGestionnaireNomsDeClasse::Trouver("TErreur"), nullptr);
    EXPECT_THROW(TGestionnaireNomsDeClasse::TrouverOuErreur("TErreur"), EClasseInconnue);
}

TEST_F(NomsDeClasseTest, LookupIsExactAndCaseSensitive) {
    EnregistrerClasse(ClasseErreur());
    TGestionnaireNomsDeClasse::Enregistrer(ClasseResultat());
    struct Cas {
        const char* nom;
        TClass attendu;
    };
    // Names in another case, one character short, with a trailing space, or empty must all miss,
    // since lookup compares the exact bytes.
    const Cas cas[] = {
        {"TErreur", ClasseErreur()},
        {"TResultat", ClasseResultat()},
        {"terreur", nullptr},
        {"TERREUR", nullptr},
        {"TErreu", nullptr},
        {"TErreur ", nullptr},
        {"", nullptr},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(TGestionnaireNomsDeClasse::Trouver(c.nom), c.attendu);
        if (c.attendu != nullptr) {
            EXPECT_EQ(TGestionnaireNomsDeClasse::TrouverOuErreur(c.nom), c.attendu);
        } else {
            try {
                TGestionnaireNomsDeClasse::TrouverOuErreur(c.nom);
                ADD_FAILURE() << "no error";
            } catch (const EClasseInconnue& e) {
                // The exception keeps the name exactly as asked, even when empty or padded.
                EXPECT_EQ(e.NomClasse(), c.nom);
            }
        }
    }
}

TEST_F(NomsDeClasseTest, SameNameReplacesAndAgainChangesNothing) {
    EnregistrerClasse(ClasseErreur());
    // A second identical registration must leave the same record in place.
    EnregistrerClasse(ClasseErreur());
    EXPECT_EQ(TGestionnaireNomsDeClasse::Trouver("TErreur"), ClasseErreur());
    EnregistrerClasse(AutreClasseErreur());
    EXPECT_EQ(TGestionnaireNomsDeClasse::Trouver("TErreur"), AutreClasseErreur());
    EXPECT_THROW(EnregistrerClasse(nullptr), std::invalid_argument);
}

TEST_F(NomsDeClasseTest, FinalisationDestroysTheTable) {
    EnregistrerClasse(ClasseErreur());
    // Runs Finaliser through the list that the first Enregistrer joined; the table and its entry
    // are gone.
    FinaliserClassesFinalisables();
    EXPECT_EQ(TGestionnaireNomsDeClasse::Trouver("TErreur"), nullptr);
    // A later registration builds a new table, finalised again.
    EnregistrerClasse(ClasseResultat());
    EXPECT_EQ(TGestionnaireNomsDeClasse::Trouver("TResultat"), ClasseResultat());
    EXPECT_EQ(TGestionnaireNomsDeClasse::Trouver("TErreur"), nullptr);
    // The rebuilt table must have enrolled itself again, or this second finalisation would leave
    // TResultat findable.
    FinaliserClassesFinalisables();
    EXPECT_EQ(TGestionnaireNomsDeClasse::Trouver("TResultat"), nullptr);
}

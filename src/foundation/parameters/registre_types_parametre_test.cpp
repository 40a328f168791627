#include "foundation/parameters/registre_types_parametre.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "foundation/object/classe_finalisable.h"
#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/parameters/parametre.h"
#include "foundation/parameters/parametre_duree.h"

namespace {

// Stands for the client/server layer's network-object parameter, which takes over "TObject".
class TParametreObjetReseauTest : public TParametreObject {
    TV_DECLARER_CLASSE(TParametreObjetReseauTest)
    explicit TParametreObjetReseauTest(TConstructionVierge v) : TParametreObject(v) {}
};
TV_DEFINIR_CLASSE_VIERGE(TParametreObjetReseauTest, TParametreObject)

class RegistreTypesParametre : public ::testing::Test {
  protected:
    void SetUp() override { FinaliserClassesFinalisables(); }
    void TearDown() override { FinaliserClassesFinalisables(); }
};

TEST_F(RegistreTypesParametre, NothingIsFoundBeforeTheFirstRegistrationNorAfterFinalisation) {
    EXPECT_EQ(TrouverClasseParametre("BOOLEAN"), nullptr);
    EnregistrerClasseParametre(TParametreBooleen::Classe(), "Boolean");
    EXPECT_EQ(TrouverClasseParametre("BOOLEAN"), TParametreBooleen::Classe());
    FinaliserClassesFinalisables();
    EXPECT_EQ(TrouverClasseParametre("BOOLEAN"), nullptr);
}

TEST_F(RegistreTypesParametre, NamesAreStoredUpperCasedAndLookedUpExactly) {
    EnregistrerClasseParametre(TParametreInteger::Classe(), "LongInt");
    EXPECT_EQ(TrouverClasseParametre("LONGINT"), TParametreInteger::Classe());
    EXPECT_EQ(TrouverClasseParametre("LongInt"), nullptr);
    EXPECT_EQ(TrouverClasseParametre("longint"), nullptr);
    // Only ASCII letters change case.
    EnregistrerClasseParametre(TParametreString::Classe(), "Cha\xEEne_1");
    EXPECT_EQ(TrouverClasseParametre("CHA\xEENE_1"), TParametreString::Classe());
}

TEST_F(RegistreTypesParametre, TheLaterRegistrationWins) {
    InitialiserParametres();
    EXPECT_EQ(TrouverClasseParametre("TOBJECT"), TParametreObject::Classe());
    EnregistrerClasseParametre(TParametreObjetReseauTest::Classe(), "TObject");
    EnregistrerClasseParametre(TParametreObject::Classe(), "TErreur");
    EXPECT_EQ(TrouverClasseParametre("TOBJECT"), TParametreObjetReseauTest::Classe());
    EXPECT_EQ(TrouverClasseParametre("TERREUR"), TParametreObject::Classe());
    EXPECT_EQ(TrouverClasseParametre("tobject"), nullptr);
}

TEST_F(RegistreTypesParametre, TheFamilysStartUpRegistersEveryMemberUnderItsNames) {
    InitialiserParametres();
    struct Cas {
        const char* nom;
        TClass classe;
    } cas[] = {
        {"BOOLEAN", TParametreBooleen::Classe()},
        {"CARDINAL", TParametreCardinal::Classe()},
        {"LONGCARD", TParametreCardinal::Classe()},
        {"UINT32", TParametreCardinal::Classe()},
        {"DOUBLE", TParametreDouble::Classe()},
        {"TYPEDUREESTOCKEE", TParametreDuree::Classe()},
        {"INT64", TParametreInt64::Classe()},
        {"INTEGER", TParametreInteger::Classe()},
        {"LONGINT", TParametreInteger::Classe()},
        {"TOBJECT", TParametreObject::Classe()},
        {"REAL", TParametreReal::Classe()},
        {"SINGLE", TParametreSingle::Classe()},
        {"STRING", TParametreString::Classe()},
        {"TDATETIME", TParametreTDateTime::Classe()},
        {"WIDESTRING", TParametreWideString::Classe()},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(TrouverClasseParametre(c.nom), c.classe) << c.nom;
        // Also readable back as objects.
        EXPECT_EQ(TGestionnaireNomsDeClasse::Trouver(c.classe->NomClasse), c.classe) << c.nom;
    }
    // Added later by other layers.
    for (const char* nom :
         {"INTERFACE", "TERREUR", "EXCEPTION", "TTABLEAUINDICES", "TARRAYOFNUMERO", "TYPEIDENT"})
        EXPECT_EQ(TrouverClasseParametre(nom), nullptr) << nom;
}

TEST_F(RegistreTypesParametre, ANullClassIsRefused) {
    EXPECT_THROW(EnregistrerClasseParametre(nullptr, "X"), std::invalid_argument);
    EXPECT_EQ(TrouverClasseParametre("X"), nullptr);
}

}  // namespace

#include "dataengines/objectdb/columns/champ_interface.h"

#include <gtest/gtest.h>

#include <memory>

#include "dataengines/objectdb/columns/champs.h"
#include "foundation/object/objet_interfacable.h"

namespace {

class ChampInterface : public ::testing::Test {
  protected:
    static std::unique_ptr<TChampInterface> Creer() {
        std::unique_ptr<TCustomChamp> champ =
            TCustomChamp::CreerChamp(TChampInterface::Classe(), "I", nullptr, {1024}, false);
        return std::unique_ptr<TChampInterface>(static_cast<TChampInterface*>(champ.release()));
    }
};

TEST_F(ChampInterface, TypeNameAndRegistry) {
    for (const char* nom : {"IInterface", "iinterface", "IINTERFACE"})
        EXPECT_EQ(TCustomChamp::ClassePourType(nom), TChampInterface::Classe()) << nom;
    EXPECT_EQ(Creer()->NomType(), "IInterface");
}

TEST_F(ChampInterface, TextIsConstantAlsoForNil) {
    TObjetInterfacable cible;
    auto champ = Creer();
    champ->Initialiser(0);
    champ->EcrireValeur(1, static_cast<IInterface*>(&cible));
    EXPECT_EQ(champ->ValeurEnTexte(0), "IInterface");
    EXPECT_EQ(champ->ValeurEnTexte(1), "IInterface");
    EXPECT_EQ(champ->ValeurEnTexte(5), "IInterface");
    EXPECT_TRUE(champ->EstValeurNulle(0));
    EXPECT_FALSE(champ->EstValeurNulle(1));
}

TEST_F(ChampInterface, ValuesGoThroughTheInterfaceParameter) {
    TObjetInterfacable cible;
    auto champ = Creer();
    champ->EcrireValeur(0, static_cast<IInterface*>(&cible));
    TParametreInterface p;
    champ->ValeurVersParametre(0, &p);
    EXPECT_EQ(p.GetValeur(), static_cast<IInterface*>(&cible));
    champ->ValeurDepuisParametre(2, &p);
    EXPECT_EQ(champ->LireValeur(2), static_cast<IInterface*>(&cible));
    TParametreInteger autre;
    EXPECT_THROW(champ->ValeurVersParametre(0, &autre), EInvalidCast);
}

TEST_F(ChampInterface, ComparesByAddress) {
    TObjetInterfacable a, b;
    auto champ = Creer();
    champ->EcrireValeur(0, static_cast<IInterface*>(&a));
    EXPECT_EQ(champ->ComparerAvecValeur(static_cast<IInterface*>(&a), 0, 0, 0), 0);
    EXPECT_NE(champ->ComparerAvecValeur(static_cast<IInterface*>(&b), 0, 0, 0), 0);
    EXPECT_EQ(champ->ComparerAvecValeur(static_cast<IInterface*>(&a), 3, 0, 0), -2);
    int32_t indice = 0;
    EXPECT_TRUE(champ->Chercher(static_cast<IInterface*>(&a), indice, kAucunArticle));
    EXPECT_EQ(indice, 0);
}

}  // namespace

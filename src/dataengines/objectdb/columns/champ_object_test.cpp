#include "dataengines/objectdb/columns/champ_object.h"

#include <gtest/gtest.h>

#include <memory>

#include "dataengines/objectdb/articles/methodes_reference_article.h"
#include "dataengines/objectdb/columns/champs.h"
#include "foundation/containers/arrays/array_of_cardinal.h"
#include "foundation/object/objet_temporaire.h"
#include "foundation/services/ramasse_miettes.h"

namespace {

// A temporary object that counts its destructions.
class TSondeObjet : public TObjetTemporaire {
  public:
    TSondeObjet(int& detruits, bool temporaire) : TObjetTemporaire(temporaire), detruits_(detruits) {}
    ~TSondeObjet() override { ++detruits_; }

  private:
    int& detruits_;
};

class ChampObject : public ::testing::Test {
  protected:
    void SetUp() override {
        TSingletonRamasseMiettes::SetActif(true);
        TSingletonRamasseMiettes::Executer();
    }
    void TearDown() override { TSingletonRamasseMiettes::Executer(); }
    static std::unique_ptr<TChampObject> Creer(bool LibererValeurs) {
        std::unique_ptr<TCustomChamp> champ =
            TCustomChamp::CreerChamp(TChampObject::Classe(), "O", nullptr, {1024}, LibererValeurs);
        return std::unique_ptr<TChampObject>(static_cast<TChampObject*>(champ.release()));
    }
};

TEST_F(ChampObject, TypeNameAndRegistry) {
    for (const char* nom : {"TOBJECT", "TObject", "tobject"})
        EXPECT_EQ(TCustomChamp::ClassePourType(nom), TChampObject::Classe()) << nom;
    EXPECT_EQ(Creer(false)->NomType(), "TOBJECT");
    bool objet = false, interface = false;
    for (const auto& e : EntreesRegistreChamps()) {
        objet |= e.Nom == "TOBJECT" && e.Classe == TChampObject::Classe();
        interface |= e.Nom == "IINTERFACE";
    }
    EXPECT_TRUE(objet);
    EXPECT_TRUE(interface);
}

TEST_F(ChampObject, TextIsConstantAlsoForNil) {
    int detruits = 0;
    TSondeObjet objet(detruits, false);
    auto champ = Creer(false);
    champ->Initialiser(0);
    champ->EcrireValeur(1, &objet);
    EXPECT_EQ(champ->ValeurEnTexte(0), "objet");
    EXPECT_EQ(champ->ValeurEnTexte(1), "objet");
    EXPECT_EQ(champ->ValeurEnTexte(9), "objet");
}

TEST_F(ChampObject, AStoredColumnLeavesItsObjectsToTheirOwners) {
    int detruits = 0;
    auto* objet = new TSondeObjet(detruits, true);
    {
        auto champ = Creer(false);
        champ->EcrireValeur(0, objet);
        EXPECT_TRUE(objet->EstTemporaire());
        EXPECT_EQ(champ->LireValeur(0), objet);
    }
    EXPECT_EQ(detruits, 0);
    TSingletonRamasseMiettes::Executer();
    EXPECT_EQ(detruits, 1);
}

TEST_F(ChampObject, AnOwningColumnTakesATemporaryObjectOverFromTheCollector) {
    int detruits = 0;
    auto* objet = new TSondeObjet(detruits, true);
    auto champ = Creer(true);
    champ->EcrireValeur(0, objet);
    EXPECT_FALSE(objet->EstTemporaire());
    TSingletonRamasseMiettes::Executer();
    EXPECT_EQ(detruits, 0);
    EXPECT_EQ(champ->LireValeur(0), objet);
    // Replaced by another object, the first is released; the column frees the second with itself.
    auto* second = new TSondeObjet(detruits, false);
    champ->EcrireValeur(0, second);
    EXPECT_EQ(detruits, 1);
    champ.reset();
    EXPECT_EQ(detruits, 2);
}

TEST_F(ChampObject, DeletingAValueOfAnOwningColumnFreesItAndNotifies) {
    int detruits = 0;
    auto champ = Creer(true);
    champ->EcrireValeur(3, new TSondeObjet(detruits, false));
    EXPECT_TRUE(champ->SupprimerValeur(3));
    EXPECT_EQ(detruits, 1);
    EXPECT_TRUE(champ->EstVide(3));
    EXPECT_FALSE(champ->SupprimerValeur(3));
}

TEST_F(ChampObject, CalculerValeurOfNoArticleIsNoObject) {
    auto champ = Creer(false);
    EXPECT_EQ(champ->CalculerValeur(nullptr, 0), nullptr);
    TArrayOfReferenceArticle vide(32, true, false, false);
    EXPECT_EQ(champ->CalculerValeur(&vide, 0), nullptr);
}

}  // namespace

/*
 * Exercises the named value columns through their class records. It covers type-name lookup in the
 * registry, repeated registration, slot storage with its empty and null states, text, comparison
 * and search. It also covers change events, XML output, copying between columns, parameters, value
 * arrays and the comparison criteria of the column array.
 */
#include "dataengines/objectdb/columns/champs.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "dataengines/objectdb/columns/array_of_champ.h"
#include "dataengines/objectdb/columns/custom_champ.h"

namespace {

class ChampsTest : public ::testing::Test {
  protected:
    // Builds a column through the factory from the class record and narrows the result back to C.
    // The release hands ownership to the new pointer, so the cast holds only when C matches the
    // class passed.
    template <class C>
    static std::unique_ptr<C> Creer(const std::string& Nom = "Colonne") {
        std::unique_ptr<TCustomChamp> champ =
            TCustomChamp::CreerChamp(C::Classe(), Nom, nullptr, {1024}, false);
        return std::unique_ptr<C>(static_cast<C*>(champ.release()));
    }
};

// Lookup ignores case and accepts every name a descriptor lists; an unknown or empty name answers
// null.
TEST_F(ChampsTest, TypeNamesFindTheirClassWhateverTheCase) {
    const struct {
        const char* nom;
        TClass classe;
    } cas[] = {
        {"int32", TChampInteger::Classe()},
        {"Int32", TChampInteger::Classe()},
        {"INT32", TChampInteger::Classe()},
        {"typenumeroarticle", TChampInteger::Classe()},
        {"Integer", TChampInteger::Classe()},
        {"boolean", TChampBooleen::Classe()},
        {"LongCard", TChampCardinal::Classe()},
        {"uint32", TChampCardinal::Classe()},
        {"String", TChampString::Classe()},
        {"widestring", TChampWideString::Classe()},
        {"TypeDureeStockee", TChampDuree::Classe()},
        {"tdatetime", TChampTDateTime::Classe()},
        {"single", TChampSingle::Classe()},
        {"INT64", TChampInt64::Classe()},
        {"Inconnu", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cas)
        EXPECT_EQ(TCustomChamp::ClassePourType(c.nom), c.classe) << c.nom;
}

// Registering a class again, directly or through a second start-up, neither adds entries nor
// changes the STRING mapping, and the entries stay in strictly ascending name order.
TEST_F(ChampsTest, RegisteringAgainKeepsOneEntryPerName) {
    const auto avant = EntreesRegistreChamps();
    TCustomChamp::EnregistrerClasse(TChampString::Classe());
    InitialiserModuleChamps();
    const auto apres = EntreesRegistreChamps();
    ASSERT_EQ(avant.size(), apres.size());
    int strings = 0;
    for (const auto& e : apres)
        strings += e.Nom == "STRING";
    EXPECT_EQ(strings, 1);
    EXPECT_EQ(TCustomChamp::ClassePourType("STRING"), TChampString::Classe());
    for (size_t i = 1; i < apres.size(); ++i)
        EXPECT_LT(apres[i - 1].Nom, apres[i].Nom);
}

// Removing a value empties its slot: the count drops by one, the neighbouring slots keep their
// values, and a second removal answers false.
TEST_F(ChampsTest, SupprimerValeurEmptiesTheSlotAndKeepsTheOthers) {
    auto champ = Creer<TChampInteger>();
    for (int i = 0; i < 3; ++i)
        champ->Initialiser(i);
    champ->EcrireValeur(0, 10);
    champ->EcrireValeur(2, 30);
    EXPECT_EQ(champ->NombreValeurs(), 3);
    EXPECT_TRUE(champ->SupprimerValeur(1));
    EXPECT_TRUE(champ->EstVide(1));
    EXPECT_EQ(champ->LireValeur(0), 10);
    EXPECT_EQ(champ->LireValeur(2), 30);
    EXPECT_EQ(champ->NombreValeurs(), 2);
    EXPECT_FALSE(champ->SupprimerValeur(1));
    // Reading far past any written slot gives the type's zero and reports the slot empty rather
    // than failing.
    EXPECT_EQ(champ->LireValeur(5000), 0);
    EXPECT_TRUE(champ->EstVide(5000));
}

TEST_F(ChampsTest, ValeurEnTexte) {
    auto cardinal = Creer<TChampCardinal>();
    cardinal->EcrireValeur(0, 4294967295u);
    EXPECT_EQ(cardinal->ValeurEnTexte(0), "4294967295");
    auto booleen = Creer<TChampBooleen>();
    booleen->EcrireValeur(0, true);
    booleen->EcrireValeur(1, false);
    EXPECT_EQ(booleen->ValeurEnTexte(0), "True");
    EXPECT_EQ(booleen->ValeurEnTexte(1), "False");
    auto chaine = Creer<TChampString>();
    chaine->Initialiser(0);
    // A string slot that was only initialised reads as empty text.
    EXPECT_EQ(chaine->ValeurEnTexte(0), "");
    auto simple = Creer<TChampSingle>();
    simple->EcrireValeur(0, 0.1f);
    EXPECT_EQ(simple->ValeurEnTexte(0), "0.100000001490116");
    auto double_ = Creer<TChampDouble>();
    double_->EcrireValeur(0, 0.1);
    EXPECT_EQ(double_->ValeurEnTexte(0), "0.1");
}

// A written zero counts as the null value, while a slot that was never written does not. Comparing
// with an empty slot answers -2 rather than an ordering, and filled slots compare as 1 or -1 by
// value; for example, 7 against 0 gives 1.
TEST_F(ChampsTest, NullValueAndComparisonWithAnEmptySlot) {
    auto champ = Creer<TChampInteger>();
    champ->EcrireValeur(0, 0);
    champ->EcrireValeur(1, 7);
    EXPECT_TRUE(champ->EstValeurNulle(0));
    EXPECT_FALSE(champ->EstValeurNulle(1));
    EXPECT_FALSE(champ->EstValeurNulle(2));
    EXPECT_EQ(champ->ComparerAvecValeur(5, 2, 0, 0), -2);
    EXPECT_EQ(champ->ComparerValeur(champ.get(), 1, 0, 0, 0), 1);
    EXPECT_EQ(champ->ComparerValeur(champ.get(), 0, 1, 0, 0), -1);
    EXPECT_EQ(champ->ComparerValeur(champ.get(), 0, 3, 0, 0), -2);
}

// Search starts after the given index; kAucunArticle means from the start, or from the end for
// ChercherDernier. The removed slot 1 is passed over, and when nothing follows, the index is reset
// to kAucunArticle.
TEST_F(ChampsTest, ChercherSkipsEmptySlots) {
    auto champ = Creer<TChampString>();
    for (int i = 0; i < 3; ++i)
        champ->EcrireValeur(i, "x");
    champ->SupprimerValeur(1);
    int32_t indice = -1;
    EXPECT_TRUE(champ->Chercher("x", indice, kAucunArticle));
    EXPECT_EQ(indice, 0);
    EXPECT_TRUE(champ->Chercher("x", indice, 0));
    EXPECT_EQ(indice, 2);
    EXPECT_FALSE(champ->Chercher("x", indice, 2));
    EXPECT_EQ(indice, kAucunArticle);
    EXPECT_TRUE(champ->ChercherDernier("x", indice, kAucunArticle));
    EXPECT_EQ(indice, 2);
    EXPECT_TRUE(champ->ChercherDernier("x", indice, 2));
    EXPECT_EQ(indice, 0);
    EXPECT_FALSE(champ->ChercherDernier("x", indice, 0));
}

// Counts the change events of a column.
class Compteur : public TObjetAbonne {
  public:
    bool TraiterEvenement(TObject*, TypeEventId, TObject*) override {
        ++Nombre;
        return true;
    }
    int Nombre = 0;
};

// Writing, initialising and clearing send nothing, while copying from another column and removing
// a value each send one event.
TEST_F(ChampsTest, OnlyDeletionAndCopySendChangeEvents) {
    auto champ = Creer<TChampInteger>();
    auto source = Creer<TChampInteger>();
    source->EcrireValeur(4, 44);
    Compteur compteur;
    champ->Abonner(&compteur, {champ->EventId});
    champ->EcrireValeur(0, 1);
    champ->Initialiser(1);
    champ->Effacer(0);
    EXPECT_EQ(compteur.Nombre, 0);
    champ->CopierValeur(source.get(), 4, 2);
    EXPECT_EQ(champ->LireValeur(2), 44);
    EXPECT_EQ(compteur.Nombre, 1);
    champ->SupprimerValeur(3);  // no value there: notifies all the same
    EXPECT_EQ(compteur.Nombre, 2);
    champ->Desabonner(&compteur);
    // The copy source must hold the same value type; a string column is refused.
    EXPECT_THROW(champ->CopierValeur(Creer<TChampString>().get(), 0, 0), EInvalidCast);
}

TEST_F(ChampsTest, XmlElementByMode) {
    auto champ = Creer<TChampCardinal>("Quantite");
    pugi::xml_document doc;
    pugi::xml_node element;
    // In mode 2, the element carries the column name but no type attribute.
    champ->SaveToXMLNode(doc, 2, element);
    EXPECT_STREQ(element.name(), "champ");
    EXPECT_STREQ(element.attribute("nom").value(), "Quantite");
    EXPECT_TRUE(element.attribute("type").empty());
    // Mode 1 adds the type attribute, which is the first name the descriptor lists.
    champ->SaveToXMLNode(doc, 1, element);
    EXPECT_STREQ(element.attribute("type").value(), "CARDINAL");
}

TEST_F(ChampsTest, AssignerCopiesNameNumberAndSlots) {
    auto source = Creer<TChampInteger>("Source");
    source->Numero = 3;
    source->EcrireValeur(0, 5);
    source->EcrireValeur(2000, 7);
    std::unique_ptr<TChampInteger> copie(static_cast<TChampInteger*>(TChampInteger::Classe()->CreerVierge()));
    // A blank instance made from the class record receives the name, the number and every slot,
    // including one far from the others. It does not receive the owning table, the event id or the
    // access infos.
    copie->Assigner(source.get(), nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(copie->Nom, "Source");
    EXPECT_EQ(copie->Numero, 3);
    EXPECT_EQ(copie->Table, nullptr);
    EXPECT_EQ(copie->EventId, 0);
    EXPECT_FALSE(copie->AvecInfosAcces());
    EXPECT_EQ(copie->LireValeur(0), 5);
    EXPECT_EQ(copie->LireValeur(2000), 7);
    EXPECT_TRUE(copie->EstVide(1));
    EXPECT_EQ(copie->NombreValeurs(), 2);
}

TEST_F(ChampsTest, ParametersAndValueArrays) {
    auto champ = Creer<TChampInteger>();
    champ->EcrireValeur(0, 12);
    TParametreInteger p;
    // Values pass to and from parameters of the matching type only; a string parameter on an
    // integer column throws EInvalidCast.
    champ->ValeurVersParametre(0, &p);
    EXPECT_EQ(p.GetValeur(), 12);
    p.SetValeur(99);
    champ->ValeurDepuisParametre(1, &p);
    EXPECT_EQ(champ->LireValeur(1), 99);
    TParametreString autre;
    EXPECT_THROW(champ->ValeurVersParametre(0, &autre), EInvalidCast);
    std::unique_ptr<TCustomArray> tableau = champ->CreerTableauValeurs(2);
    auto* valeurs = dynamic_cast<TArrayOfInteger*>(tableau.get());
    ASSERT_NE(valeurs, nullptr);
    EXPECT_EQ(valeurs->GetNombreElements(), 2);
    champ->CopierValeurDansTableau(1, valeurs, 0);
    // An index past the end of the two-element array lands at its end, at position 2.
    champ->CopierValeurDansTableau(0, valeurs, 5);
    EXPECT_EQ(valeurs->Lire(0), 99);
    EXPECT_EQ(valeurs->Lire(2), 12);
}

TEST_F(ChampsTest, ArrayOfChampComparesByCriterion) {
    auto abc = Creer<TChampInteger>("ABC");
    auto petit = Creer<TChampInteger>("abc");
    TArrayOfChamp tableau(32, true, false, false);
    tableau.Ajouter(abc.get());
    int32_t position = -1;
    // With the default criterion, names compare without regard to case, so abc finds ABC.
    EXPECT_TRUE(tableau.Chercher(petit.get(), position, -1));
    tableau.SetCritereComparaison(1);
    // Criterion 1 makes the name match case-sensitive.
    EXPECT_FALSE(tableau.Chercher(petit.get(), position, -1));
    EXPECT_TRUE(tableau.Chercher(abc.get(), position, -1));
    tableau.SetCritereComparaison(7);
    auto autre = Creer<TChampInteger>("xyz");
    // Criterion 7 finds even a column named xyz.
    EXPECT_TRUE(tableau.Chercher(autre.get(), position, -1));
}

}  // namespace

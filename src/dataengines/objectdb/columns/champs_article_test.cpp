/*
 * Checks the property-to-column rule against a test article class whose seven published properties
 * cover every branch: value types, a plain object class, an interface, an article class and an
 * alias type name. It also checks that an unregistered type is refused and what giving access
 * infos does to a descriptor.
 */
#include "dataengines/objectdb/columns/champs_article.h"

#include <gtest/gtest.h>

#include "dataengines/objectdb/articles/article.h"
#include "dataengines/objectdb/columns/champs.h"
#include "dataengines/objectdb/columns/methodes_item_info_acces.h"

namespace {

// Article classes described by their class records only: the rule reads the records, never an instance.
class TArticleCible : public TArticle {
    TV_DECLARER_CLASSE(TArticleCible)
};

class TArticleEssai : public TArticle {
    TV_DECLARER_CLASSE(TArticleEssai)
};

class TObjetQuelconque : public TObject {
    TV_DECLARER_CLASSE(TObjetQuelconque)
};

// TArticleEssai publishes its properties as 0 to 6. The expected table below follows that order,
// since the descriptor list keeps property order.
TV_DEFINIR_CLASSE(TArticleCible, TArticle)
TV_DEFINIR_CLASSE(TObjetQuelconque, TObject)
TV_DEFINIR_CLASSE_PUBLIEE(TArticleEssai, TArticle, Publiee("Actif", TypesPublies::Boolean, 0),
                          Publiee("Quantite", TypesPublies::Cardinal, 1),
                          Publiee("Libelle", TypesPublies::String, 2),
                          Publiee("Objet", TypesPublies::Classe<TObjetQuelconque>(), 3),
                          Publiee("Lien", TypesPublies::Interface("IInterface"), 4),
                          Publiee("Cible", TypesPublies::Classe<TArticleCible>(), 5),
                          Publiee("Numero", TypesPublies::Alias("TypeNumeroArticle", TypesPublies::Integer),
                                  6))

TEST(ChampsArticle, OneColumnPerPublishedPropertyInPropertyOrder) {
    // The alias TypeNumeroArticle is itself a type name listed for INTEGER, so the Numero property
    // lands on TChampInteger.
    TListeChampsPublies liste(TArticleEssai::Classe());
    const struct {
        const char* nom;
        TypeGenreChamp genre;
        TClass classe;
    } attendus[] = {
        {"Actif", TypeGenreChamp::Valeur, TChampBooleen::Classe()},
        {"Quantite", TypeGenreChamp::Valeur, TChampCardinal::Classe()},
        {"Libelle", TypeGenreChamp::Valeur, TChampString::Classe()},
        {"Objet", TypeGenreChamp::Objet, nullptr},
        {"Lien", TypeGenreChamp::Interface, nullptr},
        {"Cible", TypeGenreChamp::Reference, TArticleCible::Classe()},
        {"Numero", TypeGenreChamp::Valeur, TChampInteger::Classe()},
    };
    ASSERT_EQ(liste.GetNombreElements(), static_cast<int32_t>(std::size(attendus)));
    for (int32_t i = 0; i < liste.GetNombreElements(); ++i) {
        TChampPublie* champ = liste.Champ(i);
        ASSERT_NE(champ, nullptr);
        EXPECT_EQ(champ->Libelle, attendus[i].nom);
        // Each descriptor built from the class record carries these defaults: an indexed, nullable
        // reference and the default-value deletion rule.
        EXPECT_TRUE(champ->ReferenceIndexee);
        EXPECT_TRUE(champ->ReferenceNulle);
        EXPECT_EQ(champ->RegleSuppressionReference, RSR_ValeurParDefaut);
        const TypeChoixChamp choix = ChoisirChamp(*champ);
        EXPECT_EQ(choix.Genre, attendus[i].genre) << attendus[i].nom;
        // For a reference, the chosen class is the referenced article class; the object and
        // interface kinds leave it null.
        EXPECT_EQ(choix.Classe, attendus[i].classe) << attendus[i].nom;
    }
}

// A descriptor built by hand, with a record type kind and a type name that no column class
// registered, reaches the registry lookup and is refused.
TEST(ChampsArticle, AnUnregisteredTypeIsRefused) {
    std::unique_ptr<TProprietePubliee> d =
        TProprietePubliee::CreerDescripteur(TChampPublie::Classe(), TArticleEssai::Classe(), "Inconnue",
                                            "TypeSansColonne", tkRecord, nullptr, true);
    EXPECT_THROW(ChoisirChamp(static_cast<TChampPublie&>(*d)), std::invalid_argument);
}

TEST(ChampsArticle, SettingAPathClearsTheStoredFlag) {
    std::unique_ptr<TProprietePubliee> d = TProprietePubliee::CreerDescripteur(
        TChampPublie::Classe(), TArticleEssai::Classe(), "Calcule", "Integer", tkInteger, nullptr, true);
    auto& champ = static_cast<TChampPublie&>(*d);
    EXPECT_FALSE(champ.AvecInfosAcces());
    // A descriptor starts with no access infos; giving it some marks the property as not stored.
    champ.SetInfosAcces(std::make_unique<TInfosAcces>(32, true, false, false));
    EXPECT_TRUE(champ.AvecInfosAcces());
    EXPECT_FALSE(champ.Stocke);
}

}  // namespace

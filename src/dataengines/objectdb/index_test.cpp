#include "dataengines/objectdb/index.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dataengines/objectdb/article.h"
#include "dataengines/objectdb/champs.h"
#include "dataengines/objectdb/table.h"
#include "dataengines/objectdb/table_de_transitoires.h"
#include "foundation/containers/array_of_tobject.h"
#include "foundation/object/rtti.h"
#include "foundation/parameters/parametre.h"
#include "foundation/results/resultat.h"
#include "foundation/serialization/serializable.h"

namespace {

// Columns: 0 Code (Integer), 1 Nom (String), 2 Valeur (Cardinal), 3 A (Integer), 4 B (Integer), 5 C
// (Integer).
class TArticleIndex : public TArticle {
    TV_DECLARER_CLASSE(TArticleIndex)

  public:
    explicit TArticleIndex(TConstructionVierge v) : TArticle(v) {}
};

TV_DEFINIR_CLASSE_VIERGE_PUBLIEE(TArticleIndex, TArticle, Publiee("Code", TypesPublies::Integer, 0),
                                 Publiee("Nom", TypesPublies::String, 1),
                                 Publiee("Valeur", TypesPublies::Cardinal, 2),
                                 Publiee("A", TypesPublies::Integer, 3),
                                 Publiee("B", TypesPublies::Integer, 4),
                                 Publiee("C", TypesPublies::Integer, 5))

class IndexTest : public ::testing::Test {
  protected:
    static void TearDownTestSuite() { TGestionnaireTablesTransitoires::Finaliser(); }

    void SetUp() override { Table = std::make_unique<TTable>(TArticleIndex::Classe(), 1024, true, nullptr); }

    TArticle* Copie() {
        return TArticle::NouveauTransitoire(TArticleIndex::Classe(), nullptr, kAucunArticle);
    }

    // A new article (Code, Nom, Valeur); its number.
    int32_t Creer(int32_t Code, const std::string& Nom, uint32_t Valeur = 0) {
        TArticle* copie = Copie();
        copie->EcrireEntier(0, Code);
        copie->EcrireChaine(1, Nom);
        copie->EcrireCardinal(2, Valeur);
        const int32_t numero = Table->AjouterArticle(copie);
        copie->LibererTransitoire();
        return numero;
    }

    // The article numbers in the order of the index.
    std::vector<int32_t> Numeros(TIndex* Index) {
        std::vector<int32_t> numeros;
        for (int32_t rang = 1; rang <= Table->GetNombre(); ++rang) {
            const int32_t indice = Index->ArticleAuRang(rang);
            if (indice == kAucunArticle) break;
            numeros.push_back(indice + 1);
        }
        return numeros;
    }

    std::unique_ptr<TTable> Table;
};

TEST_F(IndexTest, WithoutRuleNothingIsPlacedUntilRead) {
    TIndex* index = Table->GetIndex(Table->AjouterIndex("Nom", {1, 0, 0}, ruiSansRegle));
    const int32_t b1 = Creer(1, "b");
    const int32_t a = Creer(2, "a");
    const int32_t b2 = Creer(3, "b");
    const int32_t c = Creer(4, "c");
    EXPECT_EQ(index->Tries->NombreElements(), 0);
    EXPECT_EQ(index->ATrier->NombreElements(), 4);
    EXPECT_EQ(Numeros(index), (std::vector<int32_t>{a, b1, b2, c}));
    EXPECT_EQ(index->ATrier->NombreElements(), 0);
    EXPECT_EQ(index->Position(b2 - 1), 3);
    EXPECT_EQ(index->ArticleAuRang(Table->GetNombre() + 1), kAucunArticle);
}

TEST_F(IndexTest, AnIndexCreatedOverExistingArticles) {
    Creer(3, "x");
    Creer(1, "y");
    Creer(2, "z");
    TIndex* index = Table->GetIndex(Table->AjouterIndex("Code", {0, 0, 0}, ruiCleUnique));
    EXPECT_EQ(index->ATrier->NombreElements(), 0);  // a rule places at once
    EXPECT_EQ(Numeros(index), (std::vector<int32_t>{2, 3, 1}));
}

TEST_F(IndexTest, UniquenessRules) {
    struct Cas {
        TypeRegleUnicite regle;
        bool secondNulAccepte;
        bool secondEgalAccepte;
    };
    for (const Cas& cas : {Cas{ruiSansRegle, true, true}, Cas{ruiCleUnique, false, false},
                           Cas{ruiCleUniqueSiNonNulle, true, false}}) {
        SetUp();
        TIndex* index = Table->GetIndex(Table->AjouterIndex("CodeNom", {0, 0, 0, 1, 0, 0}, cas.regle));
        ASSERT_NE(Creer(0, ""), kAucunArticle);
        EXPECT_EQ(Creer(0, "") != kAucunArticle, cas.secondNulAccepte) << cas.regle;
        ASSERT_NE(Creer(5, "e"), kAucunArticle);
        EXPECT_EQ(Creer(5, "e") != kAucunArticle, cas.secondEgalAccepte) << cas.regle;
        if (!cas.secondEgalAccepte) {
            EXPECT_EQ(Table->GetErreur(), ET_Doublon);
        }
        EXPECT_EQ(static_cast<int32_t>(Numeros(index).size()), Table->GetNombre());
    }
}

TEST_F(IndexTest, DescendingFieldsPutLargerValuesFirst) {
    TIndex* index = Table->GetIndex(Table->AjouterIndex("CodeDesc", {0, 1, 0}, ruiSansRegle));
    Creer(1, "a");
    Creer(3, "b");
    Creer(2, "c");
    EXPECT_EQ(Numeros(index), (std::vector<int32_t>{2, 3, 1}));
}

TEST_F(IndexTest, ANonIndexedChangeLeavesTheIndexAlone) {
    TIndex* index = Table->GetIndex(Table->AjouterIndex("Code", {0, 0, 0}, ruiCleUnique));
    const int32_t un = Creer(2, "a");
    Creer(1, "b");
    ASSERT_EQ(Numeros(index), (std::vector<int32_t>{2, 1}));
    TArticle* copie = Table->Article(un, true);
    copie->EcrireCardinal(2, 99);
    EXPECT_EQ(copie->Modifier(nullptr), nullptr);
    EXPECT_EQ(index->ATrier->NombreElements(), 0);
    EXPECT_EQ(Numeros(index), (std::vector<int32_t>{2, 1}));
    // A change of the indexed column re-sorts it.
    copie->EcrireEntier(0, 0);
    EXPECT_EQ(copie->Modifier(nullptr), nullptr);
    EXPECT_EQ(Numeros(index), (std::vector<int32_t>{1, 2}));
    copie->LibererTransitoire();
}

TEST_F(IndexTest, DeletingAPendingArticleTakesItOutOfThePendingTable) {
    TIndex* index = Table->GetIndex(Table->AjouterIndex("Nom", {1, 0, 0}, ruiSansRegle));
    Creer(1, "b");
    const int32_t deux = Creer(2, "a");
    ASSERT_EQ(index->ATrier->NombreElements(), 2);
    ASSERT_TRUE(Table->Supprimer(deux));
    EXPECT_EQ(index->ATrier->NombreElements(), 1);
    EXPECT_EQ(Numeros(index), (std::vector<int32_t>{1}));
}

TEST_F(IndexTest, SearchesAndPositionHints) {
    const int32_t numero = Table->AjouterIndex("Nom", {1, 0, 0}, ruiSansRegle);
    TIndex* index = Table->GetIndex(numero);
    Creer(1, "c");
    Creer(2, "a");
    Creer(3, "c");
    Creer(4, "e");
    TArticle* modele = Copie();
    const struct {
        const char* nom;
        int32_t resultat;
        int32_t position;
        bool egal;
    } cas[] = {
        {"c", 0, 2, true},  // equal to articles 1 and 3: the lowest rank
        {"a", 0, 1, true}, {"b", 1, 2, false}, {"d", 1, 4, false}, {"f", 2, kAucunArticle, false},
    };
    for (const auto& c : cas) {
        modele->EcrireChaine(1, c.nom);
        int32_t position = 0;
        bool egal = false;
        EXPECT_EQ(index->Chercher(modele, position, egal), c.resultat) << c.nom;
        EXPECT_EQ(position, c.position) << c.nom;
        EXPECT_EQ(egal, c.egal) << c.nom;
        EXPECT_EQ(modele->PositionIndex, c.position) << c.nom;
        int32_t resultat = -1;
        EXPECT_EQ(Table->ChercherSelonIndex(modele, numero, resultat), c.position) << c.nom;
        EXPECT_EQ(resultat, c.resultat) << c.nom;
    }
    modele->LibererTransitoire();

    // A table article as its own model: found at its own rank, the hint remembered and used.
    TArticle* trois = Table->Article(3, false);
    int32_t position = 0;
    bool egal = false;
    EXPECT_EQ(index->Chercher(trois, position, egal), 0);
    EXPECT_EQ(position, 3);
    EXPECT_TRUE(egal);  // article 1 has the same name
    EXPECT_EQ(trois->PositionIndex, 3);
    trois->PositionIndex = 1;  // a stale hint is checked, not trusted
    EXPECT_EQ(index->Chercher(trois, position, egal), 0);
    EXPECT_EQ(position, 3);

    // The table's rank access remembers the rank in the handle.
    TArticle* premier = Table->ArticleSelonIndex(numero, 1, false);
    ASSERT_NE(premier, nullptr);
    EXPECT_EQ(premier->IndiceArticle, 1);
    EXPECT_EQ(premier->PositionIndex, 1);
    EXPECT_EQ(Table->ArticleSelonIndex(numero, 9, false), nullptr);
    EXPECT_EQ(Table->GetErreur(), ET_ArticleInexistant);
    EXPECT_EQ(Table->ArticleSelonIndex(7, 1, false), nullptr);
    EXPECT_EQ(Table->GetErreur(), ET_IndexInexistant);
    int32_t resultat = 0;
    EXPECT_EQ(Table->ChercherSelonIndex(trois, 7, resultat), kAucunArticle);
    EXPECT_EQ(resultat, 2);
}

TEST_F(IndexTest, SchemaElement) {
    TIndex* index = Table->GetIndex(Table->AjouterIndex("Essai", {2, 0, 0, 5, 1, 1}, ruiCleUnique));
    pugi::xml_document document;
    pugi::xml_node racine = document.append_child("racine");
    pugi::xml_node element;
    index->SaveToXMLNode(racine, 1, element);
    EXPECT_STREQ(element.name(), "index");
    EXPECT_STREQ(element.attribute("nom").value(), "Essai");
    EXPECT_STREQ(element.attribute("unicite").value(), "unique");
    std::vector<pugi::xml_node> champs(element.children().begin(), element.children().end());
    ASSERT_EQ(champs.size(), 2u);
    EXPECT_STREQ(champs[0].attribute("nom").value(), "Valeur");
    EXPECT_STREQ(champs[0].attribute("sens").value(), "croissant");
    EXPECT_STREQ(champs[0].attribute("mode").value(), "0");
    EXPECT_STREQ(champs[1].attribute("nom").value(), "C");
    EXPECT_STREQ(champs[1].attribute("sens").value(), "decroissant");
    EXPECT_STREQ(champs[1].attribute("mode").value(), "1");

    const struct {
        TypeRegleUnicite regle;
        const char* texte;
    } regles[] = {{ruiSansRegle, "sans"}, {ruiCleUnique, "unique"}, {ruiCleUniqueSiNonNulle, "saufzero"}};
    for (const auto& r : regles) {
        TIndex autre("R", r.regle, std::vector<int32_t>{0, 0, 0}, Table.get());
        pugi::xml_node e;
        autre.SaveToXMLNode(racine, 1, e);
        EXPECT_STREQ(e.attribute("unicite").value(), r.texte);
    }
    // Other modes write nothing.
    const auto avant = std::distance(racine.children().begin(), racine.children().end());
    pugi::xml_node rien;
    index->SaveToXMLNode(racine, 2, rien);
    index->SaveToXMLNode(racine, 0, rien);
    EXPECT_EQ(std::distance(racine.children().begin(), racine.children().end()), avant);
}

}  // namespace

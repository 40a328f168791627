/*
 * Checks TIndex, the order a TTable keeps over its articles, through a fixture that builds a fresh
 * table of TArticleIndex for each test. Creer fills a transient article from Copie and hands it to
 * AjouterArticle. Numeros reads the index rank by rank from 1 and turns the 0-based article
 * indexes it gets into the 1-based numbers Creer returns. Index fields are triples of column,
 * descending flag and mode, as SchemaElement shows. The cases cover deferred sorting through the
 * pending ATrier table, the uniqueness rules, searches and their position hints, integer keys with
 * their hash aid checked against std::lower_bound, stale keys and XML output.
 */
#include "dataengines/objectdb/indexes/index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "dataengines/objectdb/articles/article.h"
#include "dataengines/objectdb/columns/champs.h"
#include "dataengines/objectdb/tables/table.h"
#include "dataengines/objectdb/tables/table_de_transitoires.h"
#include "foundation/containers/arrays/array_of_tobject.h"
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

// Publishes the six columns with the numbers that EcrireEntier, EcrireChaine and EcrireCardinal
// take below, and that an index field triple names first.
TV_DEFINIR_CLASSE_VIERGE_PUBLIEE(TArticleIndex, TArticle, Publiee("Code", TypesPublies::Integer, 0),
                                 Publiee("Nom", TypesPublies::String, 1),
                                 Publiee("Valeur", TypesPublies::Cardinal, 2),
                                 Publiee("A", TypesPublies::Integer, 3),
                                 Publiee("B", TypesPublies::Integer, 4),
                                 Publiee("C", TypesPublies::Integer, 5))

class IndexTest : public ::testing::Test {
  protected:
    // The test articles are transients from NouveauTransitoire; the transient tables are finalised
    // once, after the suite's last test, not after each test.
    static void TearDownTestSuite() { TGestionnaireTablesTransitoires::Finaliser(); }

    // Each test starts on an empty table; UniquenessRules calls SetUp again for each case, and
    // assigning the unique_ptr destroys the previous table with its indexes.
    void SetUp() override { Table = std::make_unique<TTable>(TArticleIndex::Classe(), 1024, true, nullptr); }

    TArticle* Copie() {
        // A transient article of the test class that is no table row (kAucunArticle); the caller
        // gives it back with LibererTransitoire.
        return TArticle::NouveauTransitoire(TArticleIndex::Classe(), nullptr, kAucunArticle);
    }

    // A new article (Code, Nom, Valeur); its number.
    int32_t Creer(int32_t Code, const std::string& Nom, uint32_t Valeur = 0) {
        TArticle* copie = Copie();
        copie->EcrireEntier(0, Code);
        copie->EcrireChaine(1, Nom);
        copie->EcrireCardinal(2, Valeur);
        // kAucunArticle when the table refuses the article, as UniquenessRules expects under a
        // uniqueness rule; the transient is released on either outcome.
        const int32_t numero = Table->AjouterArticle(copie);
        copie->LibererTransitoire();
        return numero;
    }

    // The article numbers in the order of the index.
    std::vector<int32_t> Numeros(TIndex* Index) {
        std::vector<int32_t> numeros;
        // Bounded by the table's count, so the walk ends even when every rank answers; a rank past
        // the last article answers kAucunArticle and stops it earlier.
        for (int32_t rang = 1; rang <= Table->GetNombre(); ++rang) {
            const int32_t indice = Index->ArticleAuRang(rang);
            if (indice == kAucunArticle) break;
            // ArticleAuRang answers a 0-based article index; adding 1 gives the number Creer
            // returned.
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
    // Without a rule the new articles are only queued in ATrier; none is in Tries yet.
    EXPECT_EQ(index->Tries->NombreElements(), 0);
    EXPECT_EQ(index->ATrier->NombreElements(), 4);
    // Reading a rank sorts the queue in: a first, then the two b in number order (b1 before b2),
    // then c; the queue is then empty.
    EXPECT_EQ(Numeros(index), (std::vector<int32_t>{a, b1, b2, c}));
    EXPECT_EQ(index->ATrier->NombreElements(), 0);
    // Position takes the 0-based index, so b2 - 1 is b2's own slot, third after a and b1.
    EXPECT_EQ(index->Position(b2 - 1), 3);
    EXPECT_EQ(index->ArticleAuRang(Table->GetNombre() + 1), kAucunArticle);
}

TEST_F(IndexTest, AnIndexCreatedOverExistingArticles) {
    Creer(3, "x");
    Creer(1, "y");
    Creer(2, "z");
    // The index is added after the three articles: codes 3, 1, 2 for numbers 1, 2, 3.
    TIndex* index = Table->GetIndex(Table->AjouterIndex("Code", {0, 0, 0}, ruiCleUnique));
    EXPECT_EQ(index->ATrier->NombreElements(), 0);  // a rule places at once
    // By code: number 2 (code 1), number 3 (code 2), number 1 (code 3).
    EXPECT_EQ(Numeros(index), (std::vector<int32_t>{2, 3, 1}));
}

TEST_F(IndexTest, UniquenessRules) {
    struct Cas {
        TypeRegleUnicite regle;
        bool secondNulAccepte;
        bool secondEgalAccepte;
    };
    // The first null key (0, "") is always accepted; a second null one only where the rule lets
    // null keys repeat, and a second equal non-null key (5, "e") only without a rule.
    for (const Cas& cas : {Cas{ruiSansRegle, true, true}, Cas{ruiCleUnique, false, false},
                           Cas{ruiCleUniqueSiNonNulle, true, false}}) {
        // Restarts from an empty table so that each rule sees the same four creations.
        SetUp();
        // Two fields, Code then Nom, both ascending.
        TIndex* index = Table->GetIndex(Table->AjouterIndex("CodeNom", {0, 0, 0, 1, 0, 0}, cas.regle));
        ASSERT_NE(Creer(0, ""), kAucunArticle);
        EXPECT_EQ(Creer(0, "") != kAucunArticle, cas.secondNulAccepte) << cas.regle;
        ASSERT_NE(Creer(5, "e"), kAucunArticle);
        EXPECT_EQ(Creer(5, "e") != kAucunArticle, cas.secondEgalAccepte) << cas.regle;
        if (!cas.secondEgalAccepte) {
            // A refused duplicate leaves ET_Doublon as the table's error.
            EXPECT_EQ(Table->GetErreur(), ET_Doublon);
        }
        // The index holds exactly the table's articles, so a refused article is in neither.
        EXPECT_EQ(static_cast<int32_t>(Numeros(index).size()), Table->GetNombre());
    }
}

TEST_F(IndexTest, DescendingFieldsPutLargerValuesFirst) {
    TIndex* index = Table->GetIndex(Table->AjouterIndex("CodeDesc", {0, 1, 0}, ruiSansRegle));
    Creer(1, "a");
    Creer(3, "b");
    Creer(2, "c");
    // Codes 1, 3, 2 in descending order: number 2 (code 3), number 3 (code 2), number 1 (code 1).
    EXPECT_EQ(Numeros(index), (std::vector<int32_t>{2, 3, 1}));
}

TEST_F(IndexTest, ANonIndexedChangeLeavesTheIndexAlone) {
    TIndex* index = Table->GetIndex(Table->AjouterIndex("Code", {0, 0, 0}, ruiCleUnique));
    const int32_t un = Creer(2, "a");
    Creer(1, "b");
    ASSERT_EQ(Numeros(index), (std::vector<int32_t>{2, 1}));
    // With true the article can be written through Modifier; it is given back with
    // LibererTransitoire at the end.
    TArticle* copie = Table->Article(un, true);
    // Column 2, Valeur, is not in this index, which holds only Code.
    copie->EcrireCardinal(2, 99);
    EXPECT_EQ(copie->Modifier(nullptr), nullptr);
    // No re-sorting was queued, and the order stays number 2 (code 1), then number 1 (code 2).
    EXPECT_EQ(index->ATrier->NombreElements(), 0);
    EXPECT_EQ(Numeros(index), (std::vector<int32_t>{2, 1}));
    // A change of the indexed column re-sorts it.
    copie->EcrireEntier(0, 0);
    EXPECT_EQ(copie->Modifier(nullptr), nullptr);
    // Code 0 now puts number 1 before number 2 (code 1).
    EXPECT_EQ(Numeros(index), (std::vector<int32_t>{1, 2}));
    copie->LibererTransitoire();
}

TEST_F(IndexTest, DeletingAPendingArticleTakesItOutOfThePendingTable) {
    TIndex* index = Table->GetIndex(Table->AjouterIndex("Nom", {1, 0, 0}, ruiSansRegle));
    Creer(1, "b");
    const int32_t deux = Creer(2, "a");
    // Both creations are still queued, since this index has no rule.
    ASSERT_EQ(index->ATrier->NombreElements(), 2);
    ASSERT_TRUE(Table->Supprimer(deux));
    // The deletion takes number 2 out of the queue itself, so it never reaches Tries.
    EXPECT_EQ(index->ATrier->NombreElements(), 1);
    EXPECT_EQ(Numeros(index), (std::vector<int32_t>{1}));
}

TEST_F(IndexTest, SearchesAndPositionHints) {
    const int32_t numero = Table->AjouterIndex("Nom", {1, 0, 0}, ruiSansRegle);
    TIndex* index = Table->GetIndex(numero);
    // Sorted by name: rank 1 is number 2 (a), ranks 2 and 3 are numbers 1 and 3 (c), rank 4 is
    // number 4 (e).
    Creer(1, "c");
    Creer(2, "a");
    Creer(3, "c");
    Creer(4, "e");
    TArticle* modele = Copie();
    // Chercher answers 0 on an equal key, 1 when the rank holds the first greater article, and 2
    // past the last with no rank: "b" lands at rank 2 before the first c, "d" at rank 4 on e, "f"
    // beyond e.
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
        // Chercher also leaves the rank it found in the model's PositionIndex.
        EXPECT_EQ(modele->PositionIndex, c.position) << c.nom;
        int32_t resultat = -1;
        // The same search through the table: it returns the rank and writes the Chercher result to
        // its last argument.
        EXPECT_EQ(Table->ChercherSelonIndex(modele, numero, resultat), c.position) << c.nom;
        EXPECT_EQ(resultat, c.resultat) << c.nom;
    }
    modele->LibererTransitoire();

    // A table article as its own model: found at its own rank, the hint remembered and used.
    TArticle* trois = Table->Article(3, false);
    int32_t position = 0;
    bool egal = false;
    // A transient model stops at the lowest equal rank, 2; the table's own article 3 is found at
    // its own rank, 3.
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
    // Rank 9 is past the four articles.
    EXPECT_EQ(Table->ArticleSelonIndex(numero, 9, false), nullptr);
    EXPECT_EQ(Table->GetErreur(), ET_ArticleInexistant);
    // 7 is not an index number of this table, which has one index.
    EXPECT_EQ(Table->ArticleSelonIndex(7, 1, false), nullptr);
    EXPECT_EQ(Table->GetErreur(), ET_IndexInexistant);
    int32_t resultat = 0;
    // With an unknown index the search answers kAucunArticle and writes result 2, as for a key
    // past the end.
    EXPECT_EQ(Table->ChercherSelonIndex(trois, 7, resultat), kAucunArticle);
    EXPECT_EQ(resultat, 2);
}

// One-column indexes of integer columns search their keys (with a hash aid for a key one article holds):
// ascending and descending, Integer and Cardinal, with duplicates, after creations, changes and deletions,
// each search answers the first rank not below the model among the articles sorted by value then number.
TEST_F(IndexTest, IntegerIndexesSearchLikeASortedSequence) {
    struct Cas {
        const char* nom;
        int32_t champ;
        bool descendant;
    };
    // Two Integer indexes and two Cardinal ones, over columns whose values move together.
    const Cas cas[] = {
        {"Code", 0, false}, {"CodeDesc", 0, true}, {"Valeur", 2, false}, {"ValeurDesc", 2, true}};
    std::vector<int32_t> numeros;
    for (const Cas& c : cas)
        numeros.push_back(Table->AjouterIndex(c.nom, {c.champ, c.descendant ? 1 : 0, 0}, ruiSansRegle));
    std::mt19937 hasard(5);
    std::vector<int32_t> articles;
    TArticle* modele = Copie();
    for (int etape = 0; etape < 40; ++etape) {
        for (int k = 0; k < 5; ++k) {
            // Codes fall in -15..14; Valeur is code + 15, so 0..29, in the same order as Code.
            const auto code = static_cast<int32_t>(hasard() % 30) - 15;
            articles.push_back(Creer(code, "n", static_cast<uint32_t>(code + 15)));
        }
        if (etape % 3 == 1) {  // a change through a checked write
            TArticle* copie = Table->Article(articles[hasard() % articles.size()], true);
            const auto code = static_cast<int32_t>(hasard() % 30) - 15;
            copie->EcrireEntier(0, code);
            copie->EcrireCardinal(2, static_cast<uint32_t>(code + 15));
            ASSERT_EQ(copie->Modifier(nullptr), nullptr);
            copie->LibererTransitoire();
        }
        if (etape % 4 == 3) {  // a deletion
            const std::size_t i = hasard() % articles.size();
            ASSERT_TRUE(Table->Supprimer(articles[i]));
            articles.erase(articles.begin() + static_cast<std::ptrdiff_t>(i));
        }
        for (std::size_t n = 0; n < std::size(cas); ++n) {
            const Cas& c = cas[n];
            // The expected order: by value (reversed when descending), then by number.
            std::vector<std::pair<int64_t, int32_t>> tries;
            for (const int32_t numero : articles) {
                TArticle* a = Table->Article(numero, false);
                const int64_t v = c.champ == 0 ? a->LireEntier(0) : static_cast<int64_t>(a->LireCardinal(2));
                // Negating the value reverses the order by value while ties stay in ascending
                // number order.
                tries.emplace_back(c.descendant ? -v : v, numero);
            }
            std::sort(tries.begin(), tries.end());
            TIndex* index = Table->GetIndex(numeros[n]);
            ASSERT_EQ(Numeros(index).size(), tries.size());
            // Keys from -17 to 17 reach below and above every stored value.
            for (int32_t v = -17; v <= 17; ++v) {
                if (c.champ == 0)
                    modele->EcrireEntier(0, v);
                else
                    modele->EcrireCardinal(2, static_cast<uint32_t>(v + 15));
                // The Cardinal key is the written uint32, so v = -17 becomes 4294967294, above
                // every stored Valeur: past the end when ascending (result 2), rank 1 with result
                // 1 when descending.
                const int64_t cle = c.champ == 0 ? v : static_cast<int64_t>(static_cast<uint32_t>(v + 15));
                const int64_t cherchee = c.descendant ? -cle : cle;
                const auto it =
                    std::lower_bound(tries.begin(), tries.end(),
                                     std::make_pair(cherchee, std::numeric_limits<int32_t>::min()));
                const bool egal = it != tries.end() && it->first == cherchee;
                // 2 past the last article, 0 on an equal key, 1 on a greater one.
                const int32_t attendu = it == tries.end() ? 2 : (egal ? 0 : 1);
                for (int fois = 0; fois < 2; ++fois) {  // the second time through the hash aid's place
                    int32_t position = 0;
                    bool egalTrouve = false;
                    ASSERT_EQ(index->Chercher(modele, position, egalTrouve), attendu) << c.nom << " " << v;
                    // Ranks are 1-based positions in the expected sequence.
                    ASSERT_EQ(position, it == tries.end() ? kAucunArticle
                                                          : static_cast<int32_t>(it - tries.begin()) + 1)
                        << c.nom << " " << v;
                    ASSERT_EQ(egalTrouve, egal) << c.nom << " " << v;
                }
            }
        }
    }
    modele->LibererTransitoire();
}

// The keyed search of an integer column hands back, with the rank, how the model compares with the article
// at that rank (the index then does not compare it again); beyond the last article it says nothing.
TEST_F(IndexTest, AKeyedSearchHandsBackTheOrderOfTheArticleFound) {
    // Codes 30, 10, 20 put numbers 2, 3, 1 at ranks 1 to 3.
    TIndex* index = Table->GetIndex(Table->AjouterIndex("Code", {0, 0, 0}, ruiCleUnique));
    Creer(30, "c");
    Creer(10, "a");
    Creer(20, "b");
    // Places the queued articles; the keyed search below works on Tries.
    index->Trier();
    ASSERT_TRUE(index->Tries->AvecCles());
    TArticle* modele = Copie();
    // The index's column searches against the model's column 0, with the model given by its
    // article index.
    TCustomChamp* colonne = index->Champs.front().Champ;
    TCustomChamp* colonneModele = modele->Table->GetChamp(0);
    const struct {
        int32_t code;
        int32_t rang;
        int8_t ordre;
    } cas[] = {{20, 2, 0}, {10, 1, 0}, {15, 2, -1}, {5, 1, -1}, {35, 4, TCustomChamp::kOrdreInconnu}};
    for (const auto& c : cas) {
        modele->EcrireEntier(0, c.code);
        for (int fois = 0; fois < 2; ++fois) {  // the second time through the hash aid's place
            int8_t ordre = 0;
            EXPECT_EQ(colonne->ChercherModeleDansIndex(*index->Tries, colonneModele, modele->IndiceArticle, 0,
                                                       false, ordre),
                      c.rang)
                << c.code;
            // Only the sign of a non-zero order is fixed.
            if (c.ordre == 0 || c.ordre == TCustomChamp::kOrdreInconnu)
                EXPECT_EQ(ordre, c.ordre) << c.code;
            else
                EXPECT_LT(ordre, 0) << c.code;
        }
    }
    modele->LibererTransitoire();
}

// A value written to the column without going through the index leaves its old key behind: a search by
// model confirms what the keys say on the values, so the stale key finds nothing and the new value is found
// where the article stands.
TEST_F(IndexTest, AStaleKeyIsConfirmedOnTheValues) {
    // Codes 10, 20, 30 sit at ranks 1 to 3.
    TIndex* index = Table->GetIndex(Table->AjouterIndex("Code", {0, 0, 0}, ruiCleUnique));
    Creer(10, "a");
    const int32_t vingt = Creer(20, "b");
    Creer(30, "c");
    TArticle* modele = Copie();
    int32_t position = 0;
    bool egal = false;
    modele->EcrireEntier(0, 20);
    for (int fois = 0; fois < 2; ++fois) {  // the second time through the hash aid's place
        ASSERT_EQ(index->Chercher(modele, position, egal), 0);
        EXPECT_EQ(position, 2);
        EXPECT_TRUE(egal);
    }
    // Number 2's column 0 becomes 25 directly in the column (0-based index vingt - 1), so the
    // index still holds key 20 for it.
    static_cast<TChampInteger*>(Table->GetChamp(0))->EcrireValeur(vingt - 1, 25);
    const struct {
        int32_t code;
        int32_t resultat;
        int32_t position;
    } cas[] = {{20, 1, 2}, {25, 0, 2}, {30, 0, 3}, {10, 0, 1}, {26, 1, 3}};
    for (const auto& c : cas) {
        modele->EcrireEntier(0, c.code);
        for (int fois = 0; fois < 2; ++fois) {
            EXPECT_EQ(index->Chercher(modele, position, egal), c.resultat) << c.code;
            EXPECT_EQ(position, c.position) << c.code;
            EXPECT_EQ(egal, c.resultat == 0) << c.code;
            // Ranks 1 to 3 still hold numbers 1 to 3, so the article index at a rank is the rank
            // less one.
            EXPECT_EQ(index->ArticleAuRang(position), c.position - 1) << c.code;
        }
    }
    modele->LibererTransitoire();
}

TEST_F(IndexTest, SchemaElement) {
    // Fields Valeur ascending in mode 0 and C descending in mode 1, with unique keys.
    TIndex* index = Table->GetIndex(Table->AjouterIndex("Essai", {2, 0, 0, 5, 1, 1}, ruiCleUnique));
    pugi::xml_document document;
    pugi::xml_node racine = document.append_child("racine");
    pugi::xml_node element;
    // Mode 1 appends an index element under racine and hands it back in element.
    index->SaveToXMLNode(racine, 1, element);
    EXPECT_STREQ(element.name(), "index");
    EXPECT_STREQ(element.attribute("nom").value(), "Essai");
    EXPECT_STREQ(element.attribute("unicite").value(), "unique");
    // One child per field, in field order.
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
        // An index built directly on the table, only to read the text of its rule.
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

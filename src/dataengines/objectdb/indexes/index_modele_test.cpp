// Random sequences of operations on a table with indexes, side by side with a plain model: after each step
// every index of the table (index 0, a unique index, an index without rule, a two-column index unique
// unless null, and the reference column's index) must list the model's rows in the model's order, and a
// search by the unique key must answer what the model answers. Steps of several operations leave many
// articles pending, so that the indexes place them by sorting and merging as well as one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "dataengines/objectdb/articles/article.h"
#include "dataengines/objectdb/articles/methodes_reference_article.h"
#include "dataengines/objectdb/columns/champ_reference.h"
#include "dataengines/objectdb/columns/champs.h"
#include "dataengines/objectdb/indexes/index.h"
#include "dataengines/objectdb/tables/table.h"
#include "dataengines/objectdb/tables/table_de_transitoires.h"
#include "foundation/containers/arrays/array_of_tobject.h"
#include "foundation/containers/element_methods/methodes_string.h"
#include "foundation/object/rtti.h"
#include "foundation/parameters/parametre.h"
#include "foundation/results/resultat.h"
#include "foundation/serialization/serializable.h"

namespace {

// Columns: 0 Code.
class TArticleCibleModele : public TArticle {
    TV_DECLARER_CLASSE(TArticleCibleModele)

  public:
    explicit TArticleCibleModele(TConstructionVierge v) : TArticle(v) {}
};
TV_DEFINIR_CLASSE_VIERGE_PUBLIEE(TArticleCibleModele, TArticle, Publiee("Code", TypesPublies::Integer, 0))

// Columns: 0 Code (Integer), 1 Nom (String), 2 Cible (-> TArticleCibleModele, indexed, null allowed).
class TArticleModele : public TArticle {
    TV_DECLARER_CLASSE(TArticleModele)

  public:
    explicit TArticleModele(TConstructionVierge v) : TArticle(v) {}
};
TV_DEFINIR_CLASSE_VIERGE_PUBLIEE(TArticleModele, TArticle, Publiee("Code", TypesPublies::Integer, 0),
                                 Publiee("Nom", TypesPublies::String, 1),
                                 Publiee("Cible", TypesPublies::Classe<TArticleCibleModele>(), 2))

// Columns: 0 Date (TDateTime), 1 Rang (Integer), 2 Quantite (Cardinal).
class TArticleDateModele : public TArticle {
    TV_DECLARER_CLASSE(TArticleDateModele)

  public:
    explicit TArticleDateModele(TConstructionVierge v) : TArticle(v) {}
};
TV_DEFINIR_CLASSE_VIERGE_PUBLIEE(TArticleDateModele, TArticle, Publiee("Date", TypesPublies::TDateTime, 0),
                                 Publiee("Rang", TypesPublies::Integer, 1),
                                 Publiee("Quantite", TypesPublies::Cardinal, 2))

struct Ligne {
    int32_t Code = 0;
    std::string Nom;
    int32_t Cible = kAucunArticle;  // index of the target article, or none
};

// Reduces a difference or a two-sided test to -1, 0 or 1 so the model's comparators return the
// same three-way results the index comparers are checked against; for example Signe(3 - 7) is -1.
// Codes stay within 0 to 39, so their difference cannot overflow.
int Signe(int x) {
    return x < 0 ? -1 : (x > 0 ? 1 : 0);
}

// The parameter is the seed of Hasard, so each instance replays one fixed sequence of operations
// and a failing step can be reproduced from its seed.
class IndexModeleTest : public ::testing::TestWithParam<uint32_t> {
  protected:
    // Runs once after every test of the suite, after each fixture's TearDown has released its
    // tables.
    static void TearDownTestSuite() { TGestionnaireTablesTransitoires::Finaliser(); }

    // Index definitions are triples of field number, descending flag and a third value, as
    // TypeChampIndex spells them in the later tests: NomCode reads name ascending, then code
    // descending, which is what parNomCode in Verifier expects.
    void SetUp() override {
        Cibles = std::make_unique<TTable>(TArticleCibleModele::Classe(), 1024, true, nullptr);
        Table = std::make_unique<TTable>(TArticleModele::Classe(), 1024, true, nullptr);
        ParCode = Table->AjouterIndex("Code", {0, 0, 0}, ruiCleUnique);
        ParNom = Table->AjouterIndex("Nom", {1, 0, 0}, ruiSansRegle);
        ParNomCode = Table->AjouterIndex("NomCode", {1, 0, 0, 0, 1, 0}, ruiCleUniqueSiNonNulle);
        ASSERT_NE(ParCode, kAucunArticle);
        ASSERT_NE(ParNom, kAucunArticle);
        ASSERT_NE(ParNomCode, kAucunArticle);
        // Six targets exist before any operation, so CibleAuHasard has real articles to choose
        // from besides null.
        for (int32_t i = 0; i < 6; ++i)
            CreerCible();
    }

    // Table, whose reference column points into Cibles, is released before Cibles.
    void TearDown() override {
        Table.reset();
        Cibles.reset();
    }

    TChampReference* ColonneCible() { return static_cast<TChampReference*>(Table->GetChamp(2)); }

    // The transient copy receives a random code from 0 to 99 and is released once the table has
    // added it. The returned number minus one is kept as the target's article index, the same
    // offset the main table's model uses. An ASSERT here only returns from this function, which is
    // why the callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void CreerCible() {
        TArticle* copie = TArticle::NouveauTransitoire(TArticleCibleModele::Classe(), nullptr, kAucunArticle);
        copie->EcrireEntier(0, static_cast<int32_t>(Hasard() % 100));
        const int32_t numero = Cibles->AjouterArticle(copie);
        copie->LibererTransitoire();
        ASSERT_NE(numero, kAucunArticle);
        CiblesVivantes.push_back(numero - 1);
    }

    // Texts with hyphens, apostrophes, accents and case variants, and the empty (null) text.
    std::string Nom() {
        // Fourteen entries; entry 0 is the empty text, which the index treats as null.
        static const char* const kNoms[] = {"",          "mise",  "mi-temps",    "MITEMPS",    "mitemps",
                                            "coop",      "co-op", "aujourd'hui", "Aujourdhui", "\xE9t\xE9",
                                            "\xC9T\xC9", "ete",   "b",           "B-"};
        return kNoms[Hasard() % std::size(kNoms)];
    }
    // Only 40 codes, so creations and writes often collide with the unique code index and exercise
    // refusals.
    int32_t Code() { return static_cast<int32_t>(Hasard() % 40); }
    // k runs from 0 to the number of live targets, and the last value stands for null. With six
    // targets, k is drawn from 0 to 6 and 6 gives kAucunArticle, so null comes about once in seven
    // draws.
    int32_t CibleAuHasard() {
        const uint32_t k = Hasard() % (CiblesVivantes.size() + 1);
        return k == CiblesVivantes.size() ? kAucunArticle : CiblesVivantes[k];
    }
    // Picks a live model row uniformly by advancing a map iterator. It returns kAucunArticle when
    // the model is empty, and every caller treats that as "nothing to do".
    int32_t ArticleAuHasard() {
        if (Modele.empty()) return kAucunArticle;
        auto it = Modele.begin();
        std::advance(it, static_cast<std::ptrdiff_t>(Hasard() % Modele.size()));
        return it->first;
    }

    // Builds the reference the column should hold for a model target, pointing into Cibles by
    // article index, or the null reference.
    TypeReferenceArticle ReferenceDe(int32_t Cible) {
        return Cible == kAucunArticle ? ReferenceArticleNulle() : TypeReferenceArticle(Cible, Cibles.get());
    }

    // The model's view of the uniqueness rules: would Candidate, as article Soi, duplicate another row? The
    // unique code decides (the name-and-code index, unique unless null, can only refuse what it refuses).
    bool Doublon(const Ligne& Candidate, int32_t Soi) {
        for (const auto& [indice, ligne] : Modele) {
            if (indice != Soi && ligne.Code == Candidate.Code) return true;
        }
        return false;
    }

    // The expectation is computed from the model alone with Soi set to kAucunArticle, so every
    // existing row counts as a possible duplicate. The reference is set on the copy before
    // AjouterArticle, so the article enters the reference column's index already pointing at its
    // target. A refusal must leave the table's error set to ET_Doublon and the model unchanged.
    void Creer() {
        Ligne ligne{Code(), Nom(), CibleAuHasard()};
        TArticle* copie = TArticle::NouveauTransitoire(TArticleModele::Classe(), nullptr, kAucunArticle);
        copie->EcrireEntier(0, ligne.Code);
        copie->EcrireChaine(1, ligne.Nom);
        static_cast<TChampReference*>(copie->Table->GetChamp(2))
            ->AffecterReference(ligne.Cible, Cibles.get(), copie->IndiceArticle);
        const bool attendu = !Doublon(ligne, kAucunArticle);
        const int32_t numero = Table->AjouterArticle(copie);
        copie->LibererTransitoire();
        ASSERT_EQ(numero != kAucunArticle, attendu) << "creation of " << ligne.Code << " " << ligne.Nom;
        if (numero != kAucunArticle) {
            // The table must not hand out an article index that the model still holds for a live
            // row.
            ASSERT_EQ(Modele.count(numero - 1), 0u);
            Modele[numero - 1] = ligne;
        } else {
            EXPECT_EQ(Table->GetErreur(), ET_Doublon);
        }
    }

    // A checked write through a transient copy of the article.
    void Ecrire() {
        // The model row is copied before editing so that a refused write leaves Modele untouched,
        // and Verifier then checks that the table kept the old values too.
        const int32_t indice = ArticleAuHasard();
        if (indice == kAucunArticle) return;
        Ligne ligne = Modele[indice];
        TArticle* copie = Table->Article(indice + 1, true);
        ASSERT_NE(copie, nullptr);
        switch (Hasard() % 3) {
            case 0:
                ligne.Code = Code();
                break;
            case 1:
                ligne.Nom = Nom();
                break;
            default:
                ligne.Code = Code();
                ligne.Nom = Nom();
        }
        copie->EcrireEntier(0, ligne.Code);
        copie->EcrireChaine(1, ligne.Nom);
        // Passing the article's own index makes rewriting its current code legal, while matching
        // any other row's code is refused.
        const bool attendu = !Doublon(ligne, indice);
        // A null result means the write was accepted; only then does the model take the new row.
        TResultat* resultat = copie->Modifier(nullptr);
        copie->LibererTransitoire();
        ASSERT_EQ(resultat == nullptr, attendu) << "write of " << ligne.Code << " " << ligne.Nom;
        if (attendu) Modele[indice] = ligne;
    }

    // A transient copy changed and given back without a write changes nothing.
    void CopieAbandonnee() {
        // The model is not touched at all: the next Verifier proves that edits to an unreturned
        // copy never reach the table or its indexes.
        const int32_t indice = ArticleAuHasard();
        if (indice == kAucunArticle) return;
        TArticle* copie = Table->Article(indice + 1, true);
        ASSERT_NE(copie, nullptr);
        copie->EcrireEntier(0, Code());
        copie->EcrireChaine(1, Nom());
        copie->LibererTransitoire();
    }

    void Supprimer() {
        const int32_t indice = ArticleAuHasard();
        if (indice == kAucunArticle) return;
        // Deleting any live article is expected to succeed; the table number is the model index
        // plus one.
        ASSERT_TRUE(Table->Supprimer(indice + 1));
        Modele.erase(indice);
    }

    // Writes straight into the table's reference column at the article index, without a transient
    // copy, so the reference index is updated in place. The new target may be null.
    void Repointer() {
        const int32_t indice = ArticleAuHasard();
        if (indice == kAucunArticle) return;
        const int32_t cible = CibleAuHasard();
        ColonneCible()->AffecterReference(cible, Cibles.get(), indice);
        Modele[indice].Cible = cible;
    }

    void AnnulerReferences() {
        // A null draw skips the step, so the call is made only for a real target.
        const int32_t cible = CibleAuHasard();
        if (cible == kAucunArticle) return;
        // Every reference to that target in the column becomes null, and the model mirrors this
        // row by row.
        ColonneCible()->AnnulerReferences(ReferenceDe(cible));
        for (auto& [indice, ligne] : Modele)
            if (ligne.Cible == cible) ligne.Cible = kAucunArticle;
    }

    // Deleting a target repoints the articles that referenced it to null.
    void SupprimerCible() {
        // Keeps at least three live targets; below that the step creates one instead of deleting.
        if (CiblesVivantes.size() < 3) return CreerCible();
        const std::size_t k = Hasard() % CiblesVivantes.size();
        const int32_t cible = CiblesVivantes[k];
        ASSERT_TRUE(Cibles->Supprimer(cible + 1));
        CiblesVivantes.erase(CiblesVivantes.begin() + static_cast<std::ptrdiff_t>(k));
        for (auto& [indice, ligne] : Modele)
            if (ligne.Cible == cible) ligne.Cible = kAucunArticle;
    }

    // A run is mostly creations, which leave the indexes without rule with many pending articles.
    void Operation(bool EnSerie) {
        // During a run, three draws in four create a row. The rest, like single steps, are
        // weighted out of 12: 4 create, 2 write, 1 abandoned copy, 1 delete, 2 repoint, 1 cancel
        // references, and 1 that deletes or creates a target with equal odds. A run is therefore
        // about five creations in six.
        if (EnSerie && Hasard() % 4 != 0) return Creer();
        switch (Hasard() % 12) {
            case 0:
            case 1:
            case 2:
            case 3:
                return Creer();
            case 4:
            case 5:
                return Ecrire();
            case 6:
                return CopieAbandonnee();
            case 7:
                return Supprimer();
            case 8:
            case 9:
                return Repointer();
            case 10:
                return AnnulerReferences();
            default:
                return Hasard() % 2 == 0 ? SupprimerCible() : CreerCible();
        }
    }

    // Reads ranks 1 to GetNombre through the index and stops at the first rank that yields no
    // article. An index that has not placed every article therefore shows a shorter list than the
    // model's.
    std::vector<int32_t> Ordre(TIndex* Index) {
        std::vector<int32_t> indices;
        for (int32_t rang = 1; rang <= Table->GetNombre(); ++rang) {
            const int32_t indice = Index->ArticleAuRang(rang);
            if (indice == kAucunArticle) break;
            indices.push_back(indice);
        }
        return indices;
    }

    // Map iteration gives article indexes in ascending order, and stable_sort keeps that order
    // among rows the comparator calls equal. The model therefore expects ties to be listed by
    // article index; index 0's comparator, which is always 0, yields plain article order.
    std::vector<int32_t> OrdreAttendu(const std::function<int(const Ligne&, const Ligne&)>& Comparer) {
        std::vector<int32_t> indices;
        for (const auto& [indice, ligne] : Modele)
            indices.push_back(indice);
        std::stable_sort(indices.begin(), indices.end(),
                         [&](int32_t a, int32_t b) { return Comparer(Modele[a], Modele[b]) < 0; });
        return indices;
    }

    void Verifier() {
        const auto parCode = [](const Ligne& a, const Ligne& b) { return Signe(a.Code - b.Code); };
        const auto parNom = [](const Ligne& a, const Ligne& b) {
            return static_cast<int>(TMethodesString::Comparer(a.Nom, b.Nom, 0, 0));
        };
        // Name ascending, then code descending, matching the NomCode definition {1,0,0,0,1,0}.
        const auto parNomCode = [&](const Ligne& a, const Ligne& b) {
            const int r = parNom(a, b);
            return r != 0 ? r : -parCode(a, b);
        };
        const auto parCible = [&](const Ligne& a, const Ligne& b) {
            return static_cast<int>(
                TMethodesReferenceArticle::Comparer(ReferenceDe(a.Cible), ReferenceDe(b.Cible), 0, 0));
        };
        // Counts must agree before orders are compared, since Ordre reads as many ranks as the
        // table reports.
        ASSERT_EQ(Table->GetNombre(), static_cast<int32_t>(Modele.size()));
        EXPECT_EQ(Ordre(Table->GetIndex(0)), OrdreAttendu([](const Ligne&, const Ligne&) { return 0; }));
        EXPECT_EQ(Ordre(Table->GetIndex(ParCode)), OrdreAttendu(parCode));
        EXPECT_EQ(Ordre(Table->GetIndex(ParNom)), OrdreAttendu(parNom));
        EXPECT_EQ(Ordre(Table->GetIndex(ParNomCode)), OrdreAttendu(parNomCode));
        EXPECT_EQ(Ordre(ColonneCible()->Index.get()), OrdreAttendu(parCible));
        // Beyond ordering, each row's stored reference must compare equal to the model's target,
        // so cleared references are checked to be null.
        for (const auto& [indice, ligne] : Modele)
            ASSERT_EQ(TMethodesReferenceArticle::Comparer(ColonneCible()->Reference(indice),
                                                          ReferenceDe(ligne.Cible), 0, 0),
                      0)
                << indice;

        // A search by the unique key, with a transient copy as the model.
        const std::vector<int32_t> attendu = OrdreAttendu(parCode);
        // A fresh transient copy carries only the searched code; ChercherSelonIndex answers with a
        // rank and a result code in resultat.
        TArticle* cle = TArticle::NouveauTransitoire(TArticleModele::Classe(), nullptr, kAucunArticle);
        const int32_t code = Code();
        cle->EcrireEntier(0, code);
        int32_t resultat = -1;
        const int32_t rang = Table->ChercherSelonIndex(cle, ParCode, resultat);
        cle->LibererTransitoire();
        // The model expects the rank of the first row with code at least the searched one, with
        // result 0 on an exact match and 1 otherwise, or result 2 when every code is smaller. With
        // codes {3,5,9}: searching 5 gives rank 2 and 0; searching 6 gives rank 3 and 1; searching
        // 12 gives 2, and the rank is not checked.
        const auto premier =
            std::find_if(attendu.begin(), attendu.end(), [&](int32_t i) { return Modele[i].Code >= code; });
        if (premier == attendu.end()) {
            EXPECT_EQ(resultat, 2);
        } else {
            EXPECT_EQ(resultat, Modele[*premier].Code == code ? 0 : 1);
            EXPECT_EQ(rang, static_cast<int32_t>(premier - attendu.begin()) + 1);
        }
    }

    // Seeded from the test parameter; every random choice in the fixture draws from this one
    // generator, so the order of draws is part of the replayed sequence.
    std::mt19937 Hasard{GetParam()};
    std::unique_ptr<TTable> Cibles;
    std::unique_ptr<TTable> Table;
    // Index numbers returned by AjouterIndex in SetUp, used with GetIndex and ChercherSelonIndex.
    int32_t ParCode = 0, ParNom = 0, ParNomCode = 0;
    // Article indexes (number minus one) of live targets, in creation order minus deletions.
    std::vector<int32_t> CiblesVivantes;
    // The plain model, keyed by article index; being ordered, it iterates in ascending index,
    // which OrdreAttendu relies on for ties.
    std::map<int32_t, Ligne> Modele;
};

TEST_P(IndexModeleTest, EveryIndexFollowsThePlainModel) {
    for (int etape = 0; etape < 150; ++etape) {
        // Mostly single operations; now and then a run of them, read only at its end.
        const uint32_t nombre = Hasard() % 3 == 0 ? 1 + Hasard() % 40 : 1;
        for (uint32_t k = 0; k < nombre; ++k)
            ASSERT_NO_FATAL_FAILURE(Operation(nombre > 1)) << "step " << etape;
        ASSERT_NO_FATAL_FAILURE(Verifier()) << "step " << etape;
        // Stops at the first failure, since later steps would compare against a model that has
        // already diverged from the table.
        if (HasFailure()) return;
    }
}

// Four seeds, each replaying its own 150 steps.
INSTANTIATE_TEST_SUITE_P(Graines, IndexModeleTest, ::testing::Values(1u, 2u, 3u, 20240611u));

// A unique index created over articles that hold duplicates places them in index order up to the first one
// that finds its equal, which stays pending with every article after it; a few pending articles are placed
// one by one and many by sorting and merging, with the same outcome.
TEST(IndexEnAttente, AUniqueIndexRefusesInPendingOrder) {
    std::vector<int32_t> longs;
    for (int32_t i = 0; i < 60; ++i)
        longs.push_back((i * 37) % 53);  // distinct up to i = 53, where 0 comes again
    // {4,2,4,1} repeats at its third article, so 4 and 2 are placed and two articles stay pending.
    // {3,1,2} has no duplicate, so all are placed as 3, 2, 1 with none pending. longs places 53
    // articles and leaves 7 pending, which exercises the sorting and merging path.
    const std::vector<int32_t> cas[] = {{4, 2, 4, 1}, {3, 1, 2}, longs};
    for (const std::vector<int32_t>& codes : cas) {
        TTable table(TArticleModele::Classe(), 1024, true, nullptr);
        for (const int32_t code : codes) {
            TArticle* copie = TArticle::NouveauTransitoire(TArticleModele::Classe(), nullptr, kAucunArticle);
            copie->EcrireEntier(0, code);
            ASSERT_NE(table.AjouterArticle(copie), kAucunArticle);
            copie->LibererTransitoire();
        }
        // The index is added after the articles exist, on the code in descending order, so every
        // article starts pending.
        const int32_t numero = table.AjouterIndex("CodeDecroissant", {0, 1, 0}, ruiCleUnique);
        ASSERT_NE(numero, kAucunArticle);
        TIndex* index = table.GetIndex(numero);

        // Advances while the current code has not appeared earlier; it stops at the first code
        // already seen, or at the end.
        auto premierDoublon = codes.begin();
        while (premierDoublon != codes.end() &&
               std::find(codes.begin(), premierDoublon, *premierDoublon) == premierDoublon)
            ++premierDoublon;
        std::vector<int32_t> attendus(codes.begin(), premierDoublon);
        // Descending, matching the index's {0, 1, 0} definition.
        std::sort(attendus.begin(), attendus.end(), std::greater<>());
        std::vector<int32_t> lus;
        for (int32_t rang = 1; rang <= table.GetNombre(); ++rang) {
            const int32_t indice = index->ArticleAuRang(rang);
            if (indice == kAucunArticle) break;
            // Article k + 1 was created from codes[k], so the returned article index addresses
            // codes directly.
            lus.push_back(codes[static_cast<std::size_t>(indice)]);
        }
        EXPECT_EQ(lus, attendus) << codes.size() << " articles";
        // Everything from the first duplicate onward must remain in ATrier.
        EXPECT_EQ(index->ATrier->NombreElements(), static_cast<int32_t>(codes.end() - premierDoublon));
    }
}

// Many pending articles placed at once by every way of sorting them: a reference column first (its
// references into two tables of the same class and null), a text column first, ascending and descending,
// an integer column first, and the reference column's own index. Each index must list the articles in the
// order of its fields' comparisons, equal articles by article index, whatever the order of creation.
TEST(IndexEnAttente, ManyPendingArticlesAreSortedAsTheFieldsCompare) {
    // Two target tables of the same class, each holding codes 0 to 29, so references into
    // different tables with equal article indexes can be compared.
    TTable cibles[2] = {TTable(TArticleCibleModele::Classe(), 1024, true, nullptr),
                        TTable(TArticleCibleModele::Classe(), 1024, true, nullptr)};
    for (TTable& t : cibles) {
        for (int32_t i = 0; i < 30; ++i) {
            TArticle* copie =
                TArticle::NouveauTransitoire(TArticleCibleModele::Classe(), nullptr, kAucunArticle);
            copie->EcrireEntier(0, i);
            ASSERT_NE(t.AjouterArticle(copie), kAucunArticle);
            copie->LibererTransitoire();
        }
    }
    TTable table(TArticleModele::Classe(), 1024, true, nullptr);
    struct TIndexAttendu {
        int32_t Numero;
        std::vector<TypeChampIndex> Champs;
    };
    // Six definitions as {field, descending, third value}: reference then code descending;
    // reference descending then name; name descending then code; name alone; code then name
    // descending; reference descending alone.
    const std::vector<std::vector<TypeChampIndex>> definitions = {
        {{2, false, 0}, {0, true, 0}}, {{2, true, 0}, {1, false, 0}},
        {{1, true, 0}, {0, false, 0}}, {{1, false, 0}},
        {{0, false, 0}, {1, true, 0}}, {{2, true, 0}}};
    std::vector<TIndexAttendu> indexes;
    for (std::size_t k = 0; k < definitions.size(); ++k) {
        const int32_t numero =
            table.AjouterIndexSelonChamps("I" + std::to_string(k), definitions[k], ruiSansRegle);
        ASSERT_NE(numero, kAucunArticle);
        indexes.push_back({numero, definitions[k]});
    }

    static const char* const kNoms[] = {"",      "mise",        "mi-temps",   "MITEMPS",   "mitemps", "coop",
                                        "co-op", "aujourd'hui", "Aujourdhui", "\xE9t\xE9", "ete",     "b-"};
    std::mt19937 hasard(7);
    struct Valeurs {
        int32_t Code;
        std::string Nom;
        TypeReferenceArticle Cible;
    };
    std::vector<Valeurs> lignes;
    // t from 0 to 4 sends 0 and 1 to a target table and 2 to 4 to null, so about three references
    // in five are null. With 25 codes and 12 names, ties are frequent, which tests that equal
    // articles follow article index.
    for (int32_t i = 0; i < 700; ++i) {
        const uint32_t t = hasard() % 5;
        const TypeReferenceArticle cible =
            t >= 2 ? ReferenceArticleNulle()
                   : TypeReferenceArticle(static_cast<int32_t>(hasard() % 30), &cibles[t]);
        lignes.push_back({static_cast<int32_t>(hasard() % 25), kNoms[hasard() % std::size(kNoms)], cible});
        TArticle* copie = TArticle::NouveauTransitoire(TArticleModele::Classe(), nullptr, kAucunArticle);
        copie->EcrireEntier(0, lignes.back().Code);
        copie->EcrireChaine(1, lignes.back().Nom);
        static_cast<TChampReference*>(copie->Table->GetChamp(2))
            ->AffecterReference(cible.IndiceArticle, cible.Table, copie->IndiceArticle);
        // Numbers are expected to run from 1 without gaps, so article i + 1 holds lignes[i].
        ASSERT_EQ(table.AjouterArticle(copie), i + 1);
        copie->LibererTransitoire();
    }

    // Walks the fields in the index's order, using the same comparers as the columns and negating
    // for descending fields; 0 means fully equal, and stable_sort then keeps article order.
    const auto comparer = [&](const std::vector<TypeChampIndex>& champs, int32_t a, int32_t b) {
        for (const TypeChampIndex& c : champs) {
            const Valeurs& x = lignes[static_cast<std::size_t>(a)];
            const Valeurs& y = lignes[static_cast<std::size_t>(b)];
            int r = c.NumeroChamp == 0   ? Signe(x.Code - y.Code)
                    : c.NumeroChamp == 1 ? TMethodesString::Comparer(x.Nom, y.Nom, 0, 0)
                                         : TMethodesReferenceArticle::Comparer(x.Cible, y.Cible, 0, 0);
            if (r != 0) return c.Descendant ? -r : r;
        }
        return 0;
    };
    const auto verifier = [&](TIndex* index, const std::vector<TypeChampIndex>& champs) {
        std::vector<int32_t> attendus(lignes.size());
        for (std::size_t i = 0; i < attendus.size(); ++i)
            attendus[i] = static_cast<int32_t>(i);
        std::stable_sort(attendus.begin(), attendus.end(),
                         [&](int32_t a, int32_t b) { return comparer(champs, a, b) < 0; });
        std::vector<int32_t> lus;
        // Reads every rank without stopping, so an unplaced article shows up as kAucunArticle in
        // the list rather than shortening it.
        for (int32_t rang = 1; rang <= table.GetNombre(); ++rang)
            lus.push_back(index->ArticleAuRang(rang));
        EXPECT_EQ(lus, attendus);
    };
    for (const TIndexAttendu& index : indexes) {
        SCOPED_TRACE(index.Numero);
        verifier(table.GetIndex(index.Numero), index.Champs);
    }
    SCOPED_TRACE("reference column");
    // The reference column's own index is expected to order articles as an ascending sort on that
    // column alone.
    verifier(static_cast<TChampReference*>(table.GetChamp(2))->Index.get(), {{2, false, 0}});
}

// Dates, signed and unsigned integers sorted by their columns: NaN after every number and equal to NaN,
// -0 equal to +0, the infinities, tiny and huge values, negative integers and the largest Cardinal, with
// many equal values, first and second field, ascending and descending.
TEST(IndexEnAttente, DatesAndIntegersAreSortedAsTheyCompare) {
    TTable table(TArticleDateModele::Classe(), 1024, true, nullptr);
    // Dates ascending; dates descending; rank then date; quantity descending then date descending;
    // quantity ascending.
    const std::vector<std::vector<TypeChampIndex>> definitions = {{{0, false, 0}},
                                                                  {{0, true, 0}},
                                                                  {{1, false, 0}, {0, false, 0}},
                                                                  {{2, true, 0}, {0, true, 0}},
                                                                  {{2, false, 0}}};
    std::vector<int32_t> numeros;
    for (std::size_t k = 0; k < definitions.size(); ++k) {
        numeros.push_back(
            table.AjouterIndexSelonChamps("D" + std::to_string(k), definitions[k], ruiSansRegle));
        ASSERT_NE(numeros.back(), kAucunArticle);
    }
    const double kDates[] = {0.0,
                             -0.0,
                             1.0,
                             -1.0,
                             45000.25,
                             45000.5,
                             -45000.5,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(),
                             -std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::denorm_min(),
                             -std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::lowest()};
    // Includes both int32 extremes, which is why the model compares ranks with (x > y) - (x < y)
    // rather than by subtracting, which would overflow.
    const int32_t kRangs[] = {
        0, -1, 1, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), 7};
    // The model compares quantities as unsigned, so 0x80000000 and 0xFFFFFFFF must sort above 12.
    const uint32_t kQuantites[] = {0, 1, 0x80000000u, 0xFFFFFFFFu, 12};
    struct Valeurs {
        double Date;
        int32_t Rang;
        uint32_t Quantite;
    };
    std::mt19937 hasard(3);
    std::vector<Valeurs> lignes;
    for (int32_t i = 0; i < 400; ++i) {
        lignes.push_back({kDates[hasard() % std::size(kDates)], kRangs[hasard() % std::size(kRangs)],
                          kQuantites[hasard() % std::size(kQuantites)]});
        TArticle* copie = TArticle::NouveauTransitoire(TArticleDateModele::Classe(), nullptr, kAucunArticle);
        // The date is written through the column's own EcrireValeur on the copy's article index.
        static_cast<TChampTDateTime*>(copie->Table->GetChamp(0))
            ->EcrireValeur(copie->IndiceArticle, lignes.back().Date);
        copie->EcrireEntier(1, lignes.back().Rang);
        copie->EcrireCardinal(2, lignes.back().Quantite);
        ASSERT_EQ(table.AjouterArticle(copie), i + 1);
        copie->LibererTransitoire();
    }
    for (std::size_t k = 0; k < definitions.size(); ++k) {
        SCOPED_TRACE(k);
        const std::vector<TypeChampIndex>& champs = definitions[k];
        std::vector<int32_t> attendus(lignes.size());
        for (std::size_t i = 0; i < attendus.size(); ++i)
            attendus[i] = static_cast<int32_t>(i);
        std::stable_sort(attendus.begin(), attendus.end(), [&](int32_t a, int32_t b) {
            const Valeurs& x = lignes[static_cast<std::size_t>(a)];
            const Valeurs& y = lignes[static_cast<std::size_t>(b)];
            for (const TypeChampIndex& c : champs) {
                // Dates go through TMethodesTDateTime::Comparer, so the model orders NaN, signed
                // zeros and infinities however that comparer does.
                const int r = c.NumeroChamp == 0 ? TMethodesTDateTime::Comparer(x.Date, y.Date, 0, 0)
                              : c.NumeroChamp == 1
                                  ? Signe((x.Rang > y.Rang) - (x.Rang < y.Rang))
                                  : Signe((x.Quantite > y.Quantite) - (x.Quantite < y.Quantite));
                // The first differing field decides, negated when it is descending; all-equal rows
                // keep article order through stable_sort.
                if (r != 0) return (c.Descendant ? -r : r) < 0;
            }
            return false;
        });
        std::vector<int32_t> lus;
        for (int32_t rang = 1; rang <= table.GetNombre(); ++rang)
            lus.push_back(table.GetIndex(numeros[k])->ArticleAuRang(rang));
        EXPECT_EQ(lus, attendus);
    }
}

}  // namespace

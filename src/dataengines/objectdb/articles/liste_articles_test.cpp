// Article lists: traversal in place (stale entries dropped, visitors that delete or stop), copies, and the
// visitors that list deletable articles and trace articles.
#include "dataengines/objectdb/articles/liste_articles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dataengines/objectdb/columns/champ_reference.h"
#include "dataengines/objectdb/columns/champs.h"
#include "dataengines/objectdb/tables/table.h"
#include "dataengines/objectdb/tables/table_de_transitoires.h"
#include "foundation/containers/arrays/array_of_tobject.h"
#include "foundation/object/rtti.h"
#include "foundation/parameters/parametre.h"
#include "foundation/results/erreur.h"
#include "foundation/results/resultat.h"
#include "foundation/serialization/serializable.h"
#include "foundation/services/ramasse_miettes.h"

namespace {

// Columns: 0 Code.
class TArticleElement : public TArticle {
    TV_DECLARER_CLASSE(TArticleElement)

  public:
    explicit TArticleElement(TConstructionVierge v) : TArticle(v) {}
};
// Declares column 0, Code, an integer, which Creer writes with EcrireEntier(0, ...).
TV_DEFINIR_CLASSE_VIERGE_PUBLIEE(TArticleElement, TArticle, Publiee("Code", TypesPublies::Integer, 0))

// Columns: 0 Code, 1 Element (-> TArticleElement).
class TArticleRenvoi : public TArticle {
    TV_DECLARER_CLASSE(TArticleRenvoi)

  public:
    explicit TArticleRenvoi(TConstructionVierge v) : TArticle(v) {}
};
// Column 1, Element, refers to TArticleElement; the tests reach it as GetChamp(1) cast to
// TChampReference and set its deletion rule.
TV_DEFINIR_CLASSE_VIERGE_PUBLIEE(TArticleRenvoi, TArticle, Publiee("Code", TypesPublies::Integer, 0),
                                 Publiee("Element", TypesPublies::Classe<TArticleElement>(), 1))

// Records what it visits; answers True at the visit numbered Arret (1 for the first).
class TCompteur : public TCustomTraiterArticle {
  public:
    // Visitors start temporary; RendrePermanent keeps the collector away from counters that live
    // on the stack.
    explicit TCompteur(int32_t Arret_ = 0) : Arret(Arret_) { RendrePermanent(); }
    bool Traiter(TListeArticles*) override {
        Indices.push_back(Reference.IndiceArticle);
        Positions.push_back(Position);
        // With the default Arret of 0 the size, at least 1 after the push, never matches, so the
        // counter visits everything.
        return static_cast<int32_t>(Indices.size()) == Arret;
    }
    int32_t Arret;
    std::vector<int32_t> Indices;
    std::vector<int32_t> Positions;
};

class ListeArticlesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Each test gets its own two tables and a permanent list.
        Elements = std::make_unique<TTable>(TArticleElement::Classe(), 1024, true, nullptr);
        Renvois = std::make_unique<TTable>(TArticleRenvoi::Classe(), 1024, true, nullptr);
        Liste.reset(new TListeArticles(false, 32, true));
    }

    void TearDown() override {
        // Freed in reverse order of creation: the list first, then the table of Renvois articles
        // that refer to Elements, then Elements.
        Liste.reset();
        Renvois.reset();
        Elements.reset();
    }

    // A new article with Code; its index.
    static int32_t Creer(TTable* Table, int32_t Code) {
        // A transient working copy of the table's class with no origin, filled and then added;
        // AjouterArticle answers a one-based number.
        TArticle* copie = TArticle::NouveauTransitoire(Table->GetClasseArticle(), nullptr, kAucunArticle);
        copie->EcrireEntier(0, Code);
        const int32_t numero = Table->AjouterArticle(copie);
        // The working copy is given back once it has been added.
        copie->LibererTransitoire();
        EXPECT_NE(numero, kAucunArticle);
        // Number to index: number 1 gives index 0.
        return numero - 1;
    }

    // Three articles of Elements, listed in order; their indexes.
    std::vector<int32_t> TroisElements() {
        std::vector<int32_t> indices;
        for (int32_t code : {1, 2, 3}) {
            indices.push_back(Creer(Elements.get(), code));
            Liste->AjouterNumero(indices.back(), Elements.get());
        }
        return indices;
    }

    // Only the article index of each slot is read, so entries of different tables with the same
    // index look alike here.
    static std::vector<int32_t> Contenu(TListeArticles* L) {
        std::vector<int32_t> indices;
        for (int32_t i = 0; i < L->GetNombreElements(); ++i)
            indices.push_back(L->Lire(i).IndiceArticle);
        return indices;
    }

    std::unique_ptr<TTable> Elements;
    std::unique_ptr<TTable> Renvois;
    std::unique_ptr<TListeArticles> Liste;
};

TEST_F(ListeArticlesTest, ConstructionStateAndTemporaryness) {
    EXPECT_EQ(Liste->Etat, EI_Valide);
    // The list of SetUp was built non-temporary.
    EXPECT_FALSE(Liste->EstTemporaire());
    std::unique_ptr<TListeArticles> temporaire(new TListeArticles(true, 32, true));
    EXPECT_TRUE(temporaire->EstTemporaire());
    temporaire->RendrePermanent();
    EXPECT_FALSE(temporaire->EstTemporaire());
    EXPECT_EQ(temporaire->ClassName(), "TListeArticles");
}

TEST_F(ListeArticlesTest, ParcourirDropsTheEntryOfADeletedArticle) {
    const std::vector<int32_t> e = TroisElements();
    // Supprimer takes the one-based number, hence e[1] + 1.
    ASSERT_TRUE(Elements->Supprimer(e[1] + 1));
    TCompteur compteur;
    EXPECT_FALSE(Liste->Parcourir(&compteur, 0));
    EXPECT_EQ(compteur.Indices, (std::vector<int32_t>{e[0], e[2]}));
    // e[2] moves into slot 1 when the entry of e[1] goes, so the counter sees positions 0 and 1.
    EXPECT_EQ(compteur.Positions, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(Contenu(Liste.get()), (std::vector<int32_t>{e[0], e[2]}));
}

TEST_F(ListeArticlesTest, ParcourirDropsEveryKindOfStaleEntry) {
    const int32_t vivant = Creer(Elements.get(), 1);
    TTableDeTransitoires* transitoires =
        TGestionnaireTablesTransitoires::TablePourClasse(TArticleElement::Classe());
    ASSERT_NE(transitoires, nullptr);
    // Each of the next five entries is dead for a different reason; only the last names a live
    // article.
    Liste->Ajouter(ReferenceArticleNulle());                              // no table
    Liste->AjouterNumero(kAucunArticle, Elements.get());                  // no article index
    Liste->AjouterNumero(57, Elements.get());                             // never created
    Liste->AjouterNumero(0, transitoires);                                // not a persistent table
    Liste->EcrirePlace(TypeReferenceArticle(vivant, Elements.get()), 6);  // after a hole in slots 4 and 5
    TCompteur compteur;
    EXPECT_FALSE(Liste->Parcourir(&compteur, 0));
    EXPECT_EQ(compteur.Indices, std::vector<int32_t>{vivant});
    EXPECT_EQ(compteur.Positions, std::vector<int32_t>{0});
    // Writing at place 6 left slots 4 and 5 free; after the walk the only entry left is at
    // position 0.
    EXPECT_EQ(Contenu(Liste.get()), std::vector<int32_t>{vivant});
}

TEST_F(ListeArticlesTest, AVisitorDeletingWhatItVisitsGoesOnWithTheNextEntry) {
    const std::vector<int32_t> e = TroisElements();
    std::unique_ptr<TTraiterDestruction> destruction(new TTraiterDestruction());
    destruction->RendrePermanent();
    // Every deletion succeeds, so the visitor never stops the walk and each entry is removed after
    // its visit.
    EXPECT_FALSE(Liste->Parcourir(destruction.get(), 0));
    for (int32_t i : e)
        EXPECT_FALSE(Elements->ArticleExiste(i));
    EXPECT_EQ(Liste->GetNombreElements(), 0);
}

TEST_F(ListeArticlesTest, AVisitorAnsweringTrueStopsTheTraversal) {
    const std::vector<int32_t> e = TroisElements();
    TCompteur premier(1);
    // Arret 1 stops the walk at the first visit.
    EXPECT_TRUE(Liste->Parcourir(&premier, 0));
    EXPECT_EQ(premier.Indices, std::vector<int32_t>{e[0]});
    TCompteur depuisUn(2);
    // Starting at 1, the second visit (e[2]) stops it; stopping removes nothing, so three entries
    // remain.
    EXPECT_TRUE(Liste->Parcourir(&depuisUn, 1));
    EXPECT_EQ(depuisUn.Indices, (std::vector<int32_t>{e[1], e[2]}));
    EXPECT_EQ(Liste->GetNombreElements(), 3);
    TCompteur audela;
    // A Debut equal to the count visits nothing and answers false.
    EXPECT_FALSE(Liste->Parcourir(&audela, 3));
    EXPECT_TRUE(audela.Indices.empty());
    // Invalid arguments raise before any entry is touched.
    EXPECT_THROW(Liste->Parcourir(&audela, -1), std::out_of_range);
    EXPECT_THROW(Liste->Parcourir(nullptr, 0), std::invalid_argument);
}

TEST_F(ListeArticlesTest, CopiesStartAtDebut) {
    Liste->AjouterNumero(10, Elements.get());
    Liste->AjouterNumero(11, Elements.get());
    Liste->AjouterNumero(12, Renvois.get());
    struct Cas {
        int32_t Debut;
        std::vector<int32_t> Attendu;
    };
    // Debut 0 copies all, 2 keeps the last, and 3 (the count) and 9 give an empty list; in each
    // case the earlier entry 99 is replaced.
    for (const Cas& c : {Cas{0, {10, 11, 12}}, Cas{2, {12}}, Cas{3, {}}, Cas{9, {}}}) {
        SCOPED_TRACE(c.Debut);
        TListeArticles copie(false, 32, true);
        copie.AjouterNumero(99, Elements.get());  // replaced by the copy
        copie.CopierDepuis(Liste.get(), c.Debut);
        EXPECT_EQ(Contenu(&copie), c.Attendu);
    }
    // The copying constructor starts at slot 0 and keeps each entry's table.
    TListeArticles seconde(Liste.get(), false);
    EXPECT_EQ(Contenu(&seconde), (std::vector<int32_t>{10, 11, 12}));
    EXPECT_EQ(seconde.Lire(2).Table, Renvois.get());
    // Copying a list onto itself from 1 drops its first entry.
    Liste->CopierDepuis(Liste.get(), 1);  // onto itself
    EXPECT_EQ(Contenu(Liste.get()), (std::vector<int32_t>{11, 12}));
    EXPECT_THROW(Liste->CopierDepuis(Liste.get(), -1), std::out_of_range);
}

TEST_F(ListeArticlesTest, AjouterEtRetirer) {
    const int32_t e = Creer(Elements.get(), 1);
    // Article takes the one-based number; adding nullptr changes nothing.
    Liste->AjouterArticle(Elements->Article(e + 1, false));
    Liste->AjouterArticle(nullptr);
    ASSERT_EQ(Liste->GetNombreElements(), 1);
    EXPECT_EQ(Liste->Lire(0).Table, Elements.get());
    EXPECT_EQ(Liste->Lire(0).IndiceArticle, e);
    // With duplicates refused, adding the same reference again still leaves one entry.
    Liste->SetAvecDoublons(false);
    Liste->AjouterNumero(e, Elements.get());
    EXPECT_EQ(Liste->GetNombreElements(), 1);
    Liste->RetirerNumero(e, Elements.get());
    EXPECT_EQ(Liste->GetNombreElements(), 0);
}

TEST_F(ListeArticlesTest, ListerSupprimablesKeepsTheArticlesThatCanBeDeleted) {
    const std::vector<int32_t> e = TroisElements();
    auto* element = static_cast<TChampReference*>(Renvois->GetChamp(1));
    // A Renvois article r is made to refer to e[1] under the forbidding rule, so e[1] fails its
    // deletion test while e[0] and e[2] pass.
    element->RegleSuppressionReference = RSR_SuppressionInterdite;
    const int32_t r = Creer(Renvois.get(), 10);
    element->AffecterReference(e[1], Elements.get(), r);

    std::unique_ptr<TListeArticles> supprimables(
        Elements->Article(e[0] + 1, false)->ListerSupprimables(Liste.get()));
    ASSERT_NE(supprimables, nullptr);
    // The returned list is made permanent, so the unique_ptr alone frees it.
    supprimables->RendrePermanent();
    EXPECT_EQ(Contenu(supprimables.get()), (std::vector<int32_t>{e[0], e[2]}));
    EXPECT_EQ(supprimables->Lire(0).Table, Elements.get());
}

TEST_F(ListeArticlesTest, TracerArticleJoinsTraceTextsWithCrLf) {
    TroisElements();
    std::unique_ptr<TTracerArticle> traceur(new TTracerArticle(nullptr, false, true));
    traceur->RendrePermanent();
    EXPECT_FALSE(Liste->Parcourir(traceur.get(), 0));
    // The expected texts follow the codes 1, 2, 3, joined by CRLF with none at the end.
    EXPECT_EQ(traceur->Texte, "1\r\n2\r\n3");
}

TEST_F(ListeArticlesTest, FiltersOfTheDeletionRules) {
    const int32_t e = Creer(Elements.get(), 1);
    const int32_t r = Creer(Renvois.get(), 10);
    auto* element = static_cast<TChampReference*>(Renvois->GetChamp(1));
    element->AffecterReference(e, Elements.get(), r);
    struct Cas {
        TypeRegleSuppressionReference Regle;
        bool SuppressionAccepte, SuppressionInterdite, DestructionAccepte, Repointe;
    };
    // For each rule: whether the deletion filter accepts, whether it flags the deletion as
    // forbidden, whether the destruction filter accepts, and whether the reference ends null. The
    // default-value rule is refused by both filters and repointed by the destruction filter only.
    const Cas cas[] = {{RSR_Suppression, true, false, true, false},
                       {RSR_SuppressionInterdite, true, true, false, false},
                       {RSR_ValeurParDefaut, false, false, false, true}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(static_cast<int>(c.Regle));
        element->RegleSuppressionReference = c.Regle;
        // Reset on each turn because a previous destruction filter may have repointed the
        // reference.
        element->AffecterReference(e, Elements.get(), r);
        TFiltreSuppressionReferencant suppression;
        suppression.RendrePermanent();
        EXPECT_TRUE(suppression.IgnorerTransitoires);
        // The filters are positioned on the referencing article r of Renvois.
        suppression.PositionnerSur(TypeReferenceArticle(r, Renvois.get()));
        EXPECT_EQ(suppression.Accepter(element), c.SuppressionAccepte);
        EXPECT_EQ(suppression.SuppressionInterdite, c.SuppressionInterdite);
        // The deletion filter never changes the reference, whatever the rule.
        EXPECT_EQ(element->Reference(r).IndiceArticle, e);

        TFiltreDestructionReferencant destruction;
        destruction.RendrePermanent();
        EXPECT_TRUE(destruction.IgnorerTransitoires);
        destruction.PositionnerSur(TypeReferenceArticle(r, Renvois.get()));
        EXPECT_EQ(destruction.Accepter(element), c.DestructionAccepte);
        EXPECT_EQ(EstReferenceNulle(element->Reference(r)), c.Repointe);
    }
    // The base filter, built with false, accepts any field.
    TCustomFiltreArticle base(false);
    base.RendrePermanent();
    EXPECT_FALSE(base.IgnorerTransitoires);
    EXPECT_TRUE(base.Accepter(element));
}

// Lists, visitors and filters left temporary are freed by the next collector pass; one freed by its owner
// first has left the collector (AddressSanitizer would see a second free).
TEST_F(ListeArticlesTest, TemporariesGoWithTheCollectorPass) {
    // The collector must be on for Executer to free the temporaries.
    TSingletonRamasseMiettes::SetActif(true);
    const std::vector<int32_t> e = TroisElements();
    auto* liste = new TListeArticles(true, 32, true);
    liste->AjouterNumero(e[0], Elements.get());
    auto* visiteur = new TListerArticleSupprimable();
    EXPECT_TRUE(visiteur->EstTemporaire());
    EXPECT_TRUE(visiteur->Supprimables->EstTemporaire());
    // TListerArticleSupprimable finds e[0] deletable and records it in its own temporary list.
    EXPECT_FALSE(liste->Parcourir(visiteur, 0));  // the visitor now holds a working copy of e[0]
    EXPECT_EQ(visiteur->Supprimables->GetNombreElements(), 1);
    auto* filtre = new TFiltreDestructionReferencant();
    EXPECT_TRUE(filtre->EstTemporaire());
    auto* libereeAvant = new TListeArticles(true, 32, true);
    // Deleted by its owner before the pass; its destructor made it permanent, so Executer does not
    // free it again.
    delete libereeAvant;
    TSingletonRamasseMiettes::Executer();
    // The permanent list of SetUp is not in the collector.
    EXPECT_EQ(TSingletonRamasseMiettes::IndiceDe(Liste.get()), -1);
    // Freeing the visitor and its list releases references only; the article itself stays in its
    // table.
    EXPECT_TRUE(Elements->ArticleExiste(e[0]));
}

}  // namespace

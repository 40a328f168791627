// Computed columns over access paths: forward and backward steps, the computed value of value and object
// columns, the cache and its invalidation by column events, and the companion's lifetime against the tables
// of its path.
#include "dataengines/objectdb/columns/infos_acces_pour_champ.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "dataengines/objectdb/articles/article.h"
#include "dataengines/objectdb/articles/liste_articles.h"
#include "dataengines/objectdb/columns/champ_object.h"
#include "dataengines/objectdb/columns/champ_publie.h"
#include "dataengines/objectdb/columns/champ_reference.h"
#include "dataengines/objectdb/columns/champs.h"
#include "dataengines/objectdb/columns/methodes_item_info_acces.h"
#include "dataengines/objectdb/columns/traitement_infos_acces.h"
#include "dataengines/objectdb/tables/base.h"
#include "dataengines/objectdb/tables/referentiel.h"
#include "dataengines/objectdb/tables/table.h"
#include "dataengines/objectdb/tables/table_de_transitoires.h"
#include "foundation/containers/arrays/array_of_classes.h"
#include "foundation/containers/arrays/array_of_integer.h"
#include "foundation/containers/arrays/array_of_tobject.h"
#include "foundation/object/rtti.h"
#include "foundation/parameters/parametre.h"
#include "foundation/results/resultat.h"
#include "foundation/serialization/serializable.h"
#include "foundation/services/ramasse_miettes.h"
#include "foundation/services/service_verification.h"
#include "foundation/trees/arbre.h"

namespace {

class TObjetLibre : public TObject {
    TV_DECLARER_CLASSE(TObjetLibre)
};
TV_DEFINIR_CLASSE(TObjetLibre, TObject)

// Columns: 0 Valeur, 1 Referencants (-> the A articles referencing it), 2 CodesReferencants (their codes).
class TArticleCheminB : public TArticle {
    TV_DECLARER_CLASSE(TArticleCheminB)

  public:
    explicit TArticleCheminB(TConstructionVierge v) : TArticle(v) {}
};
TV_DEFINIR_CLASSE_VIERGE_PUBLIEE(TArticleCheminB, TArticle, Publiee("Valeur", TypesPublies::Integer, 0),
                                 Publiee("Referencants", TypesPublies::Classe<TObjetLibre>(), 1),
                                 Publiee("CodesReferencants", TypesPublies::Classe<TObjetLibre>(), 2))

// Columns: 0 VersB, 1 Calcule (the referenced B's Valeur), 2 Code, 3 Valeurs (array of that value),
// 4 Atteints (path of the one step (A, VersB): the reached B articles are read in their column 0).
class TArticleCheminA : public TArticle {
    TV_DECLARER_CLASSE(TArticleCheminA)

  public:
    explicit TArticleCheminA(TConstructionVierge v) : TArticle(v) {}
};
TV_DEFINIR_CLASSE_VIERGE_PUBLIEE(TArticleCheminA, TArticle,
                                 Publiee("VersB", TypesPublies::Classe<TArticleCheminB>(), 0),
                                 Publiee("Calcule", TypesPublies::Integer, 1),
                                 Publiee("Code", TypesPublies::Integer, 2),
                                 Publiee("Valeurs", TypesPublies::Classe<TObjetLibre>(), 3),
                                 Publiee("Atteints", TypesPublies::Classe<TObjetLibre>(), 4))

std::unique_ptr<TInfosAcces> Chemin(std::initializer_list<std::pair<TClass, int32_t>> Etapes) {
    auto chemin = std::make_unique<TInfosAcces>(32, true, false, false);
    for (const auto& [classe, numero] : Etapes) {
        // The path owns its filters: they leave the collector.
        auto* filtre = new TCustomFiltreArticle(false);
        filtre->RendrePermanent();
        chemin->Ajouter(TypeItemInfoAcces{classe, numero, filtre});
    }
    return chemin;
}

void DonnerChemin(TClass Classe, int32_t Numero, std::unique_ptr<TInfosAcces> Chemin) {
    TNoeudReferentiel* noeud = TReferentielManager::Racine()->ChercherNoeud(Classe);
    ASSERT_NE(noeud, nullptr);
    noeud->ChampsPropres_->Champ(Numero)->SetInfosAcces(std::move(Chemin));
}

class InfosAccesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TSingletonRamasseMiettes::SetActif(true);
        TSingletonRamasseMiettes::Executer();
        TReferentielManager::Finaliser();
        ASSERT_TRUE(TReferentiel::EnregistrerClasse(TArticleCheminA::Classe()));
        DonnerChemin(TArticleCheminA::Classe(), 1,
                     Chemin({{TArticleCheminA::Classe(), 0}, {TArticleCheminB::Classe(), 0}}));
        DonnerChemin(TArticleCheminA::Classe(), 3,
                     Chemin({{TArticleCheminA::Classe(), 0}, {TArticleCheminB::Classe(), 0}}));
        DonnerChemin(TArticleCheminA::Classe(), 4, Chemin({{TArticleCheminA::Classe(), 0}}));
        DonnerChemin(TArticleCheminB::Classe(), 1, Chemin({{TArticleCheminA::Classe(), 0}}));
        DonnerChemin(TArticleCheminB::Classe(), 2,
                     Chemin({{TArticleCheminA::Classe(), 0}, {TArticleCheminA::Classe(), 2}}));
        Base = std::make_unique<TBase>("Base", false);
        B = static_cast<TTable*>(Base->CreerTable(TArticleCheminB::Classe(), 1024));
        A = static_cast<TTable*>(Base->CreerTable(TArticleCheminA::Classe(), 1024));
    }

    void TearDown() override {
        TGestionnaireTablesTransitoires::Finaliser();
        Base.reset();
        TSingletonRamasseMiettes::Executer();
        TReferentielManager::Finaliser();
    }

    static int32_t Nouveau(TTable* Table) {
        int32_t index = kAucunArticle;
        EXPECT_TRUE(Table->NouvelArticle(index));
        return index;
    }
    int32_t NouveauB(int32_t Valeur) {
        const int32_t b = Nouveau(B);
        Entier(B, 0).EcrireValeur(b, Valeur);
        return b;
    }
    int32_t NouveauA(int32_t VersB, int32_t Code) {
        const int32_t a = Nouveau(A);
        static_cast<TChampReference*>(A->GetChamp(0))->AffecterReference(VersB, B, a);
        Entier(A, 2).EcrireValeur(a, Code);
        return a;
    }
    static TChampInteger& Entier(TTable* Table, int32_t Numero) {
        return *static_cast<TChampInteger*>(Table->GetChamp(Numero));
    }
    static TChampObject& Objet(TTable* Table, int32_t Numero) {
        return *static_cast<TChampObject*>(Table->GetChamp(Numero));
    }
    // The article indexes of a list of references into Table.
    static std::vector<int32_t> Indices(TObject* Objet, TCustomTable* Table) {
        auto* liste = dynamic_cast<TArrayOfReferenceArticle*>(Objet);
        EXPECT_NE(liste, nullptr);
        std::vector<int32_t> indices;
        if (liste == nullptr) return indices;
        for (int32_t i = 0; i < liste->GetNombreElements(); ++i) {
            EXPECT_EQ(liste->Lire(i).Table, Table);
            indices.push_back(liste->Lire(i).IndiceArticle);
        }
        return indices;
    }
    static std::vector<int32_t> Valeurs(TObject* Objet) {
        auto* tableau = dynamic_cast<TArrayOfInteger*>(Objet);
        EXPECT_NE(tableau, nullptr);
        std::vector<int32_t> valeurs;
        if (tableau == nullptr) return valeurs;
        for (int32_t i = 0; i < tableau->GetNombreElements(); ++i)
            valeurs.push_back(tableau->Lire(i));
        return valeurs;
    }

    std::unique_ptr<TBase> Base;
    TTable* A = nullptr;
    TTable* B = nullptr;
};

TEST_F(InfosAccesTest, OnlyPropertiesWithAPathGetACompanion) {
    EXPECT_FALSE(A->GetChamp(0)->AvecInfosAcces());
    EXPECT_TRUE(A->GetChamp(1)->AvecInfosAcces());
    EXPECT_FALSE(A->GetChamp(2)->AvecInfosAcces());
    EXPECT_TRUE(B->GetChamp(1)->AvecInfosAcces());
    EXPECT_FALSE(B->GetChamp(0)->AvecInfosAcces());
    // A computed object column owns what it computes.
    EXPECT_TRUE(Objet(A, 3).Valeurs->GetLibererElements());
}

TEST_F(InfosAccesTest, AForwardPathGivesTheReferencedValueAndRecomputesAfterAChangeEvent) {
    const int32_t b0 = NouveauB(10), b1 = NouveauB(20);
    const int32_t a0 = NouveauA(b0, 1), a1 = NouveauA(b1, 2);
    TChampInteger& calcule = Entier(A, 1);
    EXPECT_EQ(calcule.LireValeur(a0), 10);
    EXPECT_EQ(calcule.LireValeur(a1), 20);
    EXPECT_FALSE(calcule.ValeurARecalculer(a0));
    EXPECT_FALSE(calcule.InfosAccesModifiees());

    // A write without event leaves the cached value.
    Entier(B, 0).EcrireValeur(b0, 11);
    EXPECT_EQ(calcule.LireValeur(a0), 10);

    // CopierValeur notifies: the whole cache goes at the next read.
    Entier(B, 0).EcrireValeur(b1, 30);
    Entier(B, 0).CopierValeur(&Entier(B, 0), b1, b0);
    EXPECT_TRUE(calcule.InfosAccesModifiees());
    EXPECT_EQ(calcule.LireValeur(a0), 30);
    EXPECT_FALSE(calcule.InfosAccesModifiees());
    EXPECT_TRUE(calcule.ValeurARecalculer(a1));
    EXPECT_EQ(calcule.LireValeur(a1), 30);

    // Repointing the reference through the reference column's CopierValeur is an event on the path too.
    const int32_t b2 = NouveauB(99);
    const int32_t modele = NouveauA(b2, 3);
    A->GetChamp(0)->CopierValeur(A->GetChamp(0), modele, a0);
    EXPECT_EQ(calcule.LireValeur(a0), 99);
}

TEST_F(InfosAccesTest, ComparisonsAndNullTestsReadTheComputedValue) {
    const int32_t b0 = NouveauB(0), b1 = NouveauB(7);
    const int32_t a0 = NouveauA(b0, 1), a1 = NouveauA(b1, 2);
    TChampInteger& calcule = Entier(A, 1);
    EXPECT_TRUE(calcule.EstValeurNulle(a0));
    EXPECT_FALSE(calcule.EstValeurNulle(a1));
    EXPECT_EQ(calcule.ComparerAvecValeur(7, a1, 0, 0), 0);
    EXPECT_EQ(calcule.ValeurEnTexte(a1), "7");
}

TEST_F(InfosAccesTest, AnArticleWithoutReferenceOrAStepReachingNothingGivesTheZeroValue) {
    const int32_t a0 = Nouveau(A);  // null reference
    EXPECT_EQ(Entier(A, 1).LireValeur(a0), 0);
    EXPECT_EQ(Objet(A, 3).LireValeur(a0), nullptr);
    EXPECT_EQ(Objet(A, 4).LireValeur(a0), nullptr);
    const int32_t b0 = NouveauB(5);
    EXPECT_EQ(Objet(B, 1).LireValeur(b0), nullptr);  // nobody references it
}

TEST_F(InfosAccesTest, ObjectColumnsHoldTheReachedListOrTheValuesInTheOrderReached) {
    const int32_t b0 = NouveauB(10), b1 = NouveauB(20);
    const int32_t a0 = NouveauA(b0, 100), a1 = NouveauA(b1, 200), a2 = NouveauA(b0, 300);
    // Last step on a value column: an array of the reached values.
    EXPECT_EQ(Valeurs(Objet(A, 3).LireValeur(a1)), std::vector<int32_t>{20});
    // The column of the last step is read in the tables of the reached articles: a forward step over VersB
    // reaches B articles, whose column 0 holds values.
    EXPECT_EQ(Valeurs(Objet(A, 4).LireValeur(a0)), std::vector<int32_t>{10});
    // A backward step: every A whose VersB references the B.
    EXPECT_EQ(Indices(Objet(B, 1).LireValeur(b0), A), (std::vector<int32_t>{a0, a2}));
    EXPECT_EQ(Indices(Objet(B, 1).LireValeur(b1), A), std::vector<int32_t>{a1});
    // Backward then forward on a value column: their codes.
    EXPECT_EQ(Valeurs(Objet(B, 2).LireValeur(b0)), (std::vector<int32_t>{100, 300}));

    // The computed objects are the column's: a collector pass leaves them, a recomputation frees the old.
    TObject* liste = Objet(B, 1).LireValeur(b0);
    TSingletonRamasseMiettes::Executer();
    EXPECT_EQ(Objet(B, 1).LireValeur(b0), liste);
    EXPECT_EQ(Indices(liste, A), (std::vector<int32_t>{a0, a2}));
    A->GetChamp(0)->CopierValeur(A->GetChamp(0), a1, a2);
    EXPECT_EQ(Indices(Objet(B, 1).LireValeur(b0), A), std::vector<int32_t>{a0});
    std::vector<int32_t> referencants = Indices(Objet(B, 1).LireValeur(b1), A);
    std::sort(referencants.begin(), referencants.end());
    EXPECT_EQ(referencants, (std::vector<int32_t>{a1, a2}));
}

TEST_F(InfosAccesTest, ATemporaryObjectWrittenIntoAComputedObjectColumnLeavesTheCollector) {
    const int32_t a0 = Nouveau(A);
    auto* objet = new TArrayOfInteger(32, true, false, true);
    ASSERT_TRUE(objet->EstTemporaire());
    Objet(A, 3).EcrireValeur(a0, objet);
    EXPECT_FALSE(objet->EstTemporaire());
    TSingletonRamasseMiettes::Executer();
    EXPECT_EQ(Objet(A, 3).LireValeurStockee(a0), objet);  // still alive: the column frees it
}

// Accepts the articles of even index only.
class TFiltrePairs : public TCustomFiltreArticle {
  public:
    TFiltrePairs() : TCustomFiltreArticle(false) { RendrePermanent(); }
    bool Accepter(TChampReference*) override { return Reference.IndiceArticle % 2 == 0; }
};

TEST_F(InfosAccesTest, TheVisitorGathersValuesWhenAskedForValuesThroughItsFilter) {
    const int32_t b0 = NouveauB(4), b1 = NouveauB(8), b2 = NouveauB(12);
    TCustomFiltreArticle tous(false);
    tous.RendrePermanent();
    TFiltrePairs pairs;
    const struct {
        TCustomFiltreArticle* filtre;
        std::vector<int32_t> attendu;
    } cas[] = {{&tous, {4, 8, 12}}, {nullptr, {4, 8, 12}}, {&pairs, {4, 12}}};
    for (const auto& c : cas) {
        TListeArticles liste(false, 32, true);
        for (int32_t b : {b0, b1, b2})
            liste.Ajouter(TypeReferenceArticle(b, B));
        TTraitementInfosAcces visiteur(false);
        visiteur.ClasseArticle = TArticleCheminB::Classe();
        visiteur.NumeroChamp = 0;
        visiteur.Filtre = c.filtre;
        liste.Parcourir(&visiteur, 0);
        std::unique_ptr<TCustomArray> valeurs(visiteur.Resultats);
        EXPECT_EQ(Valeurs(valeurs.get()), c.attendu);
    }
}

TEST_F(InfosAccesTest, ATransientCopyReadsTheComputedValueOfItsOrigin) {
    const int32_t b0 = NouveauB(10);
    const int32_t a0 = NouveauA(b0, 1);
    TArticle* copie = TArticle::NouveauTransitoire(TArticleCheminA::Classe(), A, a0 + 1);
    ASSERT_NE(copie, nullptr);
    EXPECT_EQ(copie->LireEntier(1), 10);
    Entier(B, 0).EcrireValeur(b0, 20);
    Entier(B, 0).CopierValeur(&Entier(B, 0), b0, b0);
    EXPECT_EQ(copie->LireEntier(1), 20);
    copie->LibererTransitoire();
}

TEST_F(InfosAccesTest, AComputedColumnDestroyedBeforeThePathsTablesIsNoLongerNotified) {
    const int32_t b0 = NouveauB(10);
    const int32_t a0 = NouveauA(b0, 1);
    EXPECT_EQ(Entier(A, 1).LireValeur(a0), 10);
    EXPECT_EQ(Indices(Objet(B, 1).LireValeur(b0), A), std::vector<int32_t>{a0});
    delete A;  // its companions subscribed to B's column 0 and to its own column 0
    A = nullptr;
    Entier(B, 0).CopierValeur(&Entier(B, 0), b0, b0);
    B->GetChamp(0)->SupprimerValeur(b0);
}

TEST_F(InfosAccesTest, ThePathsTablesDestroyedBeforeTheComputedColumnLeaveNothingBehind) {
    const int32_t b0 = NouveauB(10);
    const int32_t a0 = NouveauA(b0, 1);
    EXPECT_EQ(Entier(A, 1).LireValeur(a0), 10);
    EXPECT_EQ(Indices(Objet(B, 1).LireValeur(b0), A), std::vector<int32_t>{a0});
    delete B;
    B = nullptr;
    // A's reference column (on B's companions' path) changes after B is gone.
    A->GetChamp(0)->CopierValeur(A->GetChamp(0), a0, a0);
}

TEST_F(InfosAccesTest, TheArticlesObjectAccessorsGoThroughTheObjectColumn) {
    const int32_t b0 = NouveauB(10);
    const int32_t a0 = NouveauA(b0, 1);
    TArticle* article = A->Article(a0 + 1, false);
    ASSERT_NE(article, nullptr);
    EXPECT_EQ(Valeurs(article->LireObjet(3)), std::vector<int32_t>{10});
    auto* objet = new TArrayOfInteger(32, true, false, true);
    article->EcrireObjet(4, objet);
    EXPECT_FALSE(objet->EstTemporaire());
    EXPECT_EQ(Objet(A, 4).LireValeurStockee(a0), objet);
    EXPECT_THROW(article->LireObjet(2), EInvalidCast);  // an integer column
}

}  // namespace

TEST(InfosAccesFiltres, ADescriptorKeepsTheTemporaryFiltersOfItsPathAcrossCollectorPasses) {
    TSingletonRamasseMiettes::SetActif(true);
    TSingletonRamasseMiettes::Executer();
    auto chemin = std::make_unique<TInfosAcces>(32, true, false, false);
    auto* filtre = new TCustomFiltreArticle(false);  // created temporary, as filters are
    ASSERT_TRUE(filtre->EstTemporaire());
    chemin->Ajouter(TypeItemInfoAcces{TArticle::Classe(), 0, filtre});
    TChampPublie descripteur{TConstructionVierge{}};
    descripteur.SetInfosAcces(std::move(chemin));
    EXPECT_FALSE(filtre->EstTemporaire());
    TSingletonRamasseMiettes::Executer();  // must not free the filter the path holds
    EXPECT_EQ(descripteur.InfosAcces->LirePlace(0).Filtre, filtre);
    // The descriptor's destruction frees the filter once (AddressSanitizer reports a second free).
}

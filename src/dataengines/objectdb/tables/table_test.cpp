/*
 * Exercises TTable with a three-column article class: number reuse, unique indexes during and
 * after loading, rollback of refused writes, change events, error codes and texts, and the link
 * between copies and the articles they were taken from. Articles are written through working
 * copies from TArticle::NouveauTransitoire or Table->Article(numero, true), which live in the
 * class's transient table in TGestionnaireTablesTransitoires. That registry is shared by all tests
 * and emptied only when the suite ends. SetUp gives each test a fresh TTableEssai, which can force
 * an error code so its text can be read.
 */
#include "dataengines/objectdb/tables/table.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "dataengines/objectdb/articles/article.h"
#include "dataengines/objectdb/articles/fabrique_articles.h"
#include "dataengines/objectdb/columns/champ_object.h"
#include "dataengines/objectdb/columns/champs.h"
#include "dataengines/objectdb/tables/table_de_transitoires.h"
#include "foundation/containers/arrays/array_of_tobject.h"
#include "foundation/object/comparable.h"
#include "foundation/object/objet_compte_test.h"
#include "foundation/object/rtti.h"
#include "foundation/parameters/parametre.h"
#include "foundation/results/erreur.h"
#include "foundation/results/resultat.h"
#include "foundation/serialization/serializable.h"

namespace {

// Columns: 0 Code (Integer), 1 Nom (String), 2 Valeur (Cardinal).
class TArticleTable : public TArticle {
    TV_DECLARER_CLASSE(TArticleTable)

  public:
    explicit TArticleTable(TConstructionVierge v) : TArticle(v) {}
    // Each accessor's column number must match the position given in Publiee below.
    int32_t Code() { return LireEntier(0); }
    void SetCode(int32_t V) { EcrireEntier(0, V); }
    std::string Nom() { return LireChaine(1); }
    void SetNom(const std::string& V) { EcrireChaine(1, V); }
    uint32_t Valeur() { return LireCardinal(2); }
    void SetValeur(uint32_t V) { EcrireCardinal(2, V); }
};

// The third value of each Publiee is the column number the accessors above use.
TV_DEFINIR_CLASSE_VIERGE_PUBLIEE(TArticleTable, TArticle, Publiee("Code", TypesPublies::Integer, 0),
                                 Publiee("Nom", TypesPublies::String, 1),
                                 Publiee("Valeur", TypesPublies::Cardinal, 2))

// Counts the table's change events.
class TCompteurEvenements : public TObjetAbonnant, public IAbonne {
    TV_DECLARER_CLASSE(TCompteurEvenements)

  public:
    // Records every event with its parameter in arrival order, and accepts it.
    bool TraiterEvenement(TObject*, TypeEventId EventId, TObject* Parametre) override {
        Evenements.push_back(EventId);
        Parametres.push_back(Parametre);
        return true;
    }
    void AbonnerA(IAbonnable* Abonnable, const TypeListeEventId& Ids) override {
        Abonnable->Abonner(this, Ids);
    }
    void DesabonnerDe(IAbonnable* Abonnable) override { Abonnable->Desabonner(this); }
    bool GetInterface(const TGUID& iid, void** out) override {
        if (iid == IAbonne::IID) {
            *out = static_cast<IAbonne*>(this);
            return true;
        }
        return TObjetAbonnant::GetInterface(iid, out);
    }
    std::vector<TypeEventId> Evenements;
    std::vector<TObject*> Parametres;
};
TV_DEFINIR_CLASSE(TCompteurEvenements, TObjetAbonnant)

// A table whose last error code the tests can set.
class TTableEssai : public TTable {
  public:
    using TTable::TTable;
    // Lets ErrorTexts read the text of any code without provoking it.
    void ForcerErreur(TypeErreurTable Code) { Erreur = Code; }
};

class TableTest : public ::testing::Test {
  protected:
    // Frees the transient tables made through the registry, which outlive each test's table.
    static void TearDownTestSuite() { TGestionnaireTablesTransitoires::Finaliser(); }

    void SetUp() override {
        Table = std::make_unique<TTableEssai>(TArticleTable::Classe(), 1024, true, nullptr);
    }

    // A new article with these values through a working copy; its number.
    int32_t Creer(int32_t Code, const std::string& Nom, uint32_t Valeur = 0) {
        // The copy belongs to no table (nullptr, kAucunArticle); AjouterArticle stores its values
        // as a new article and answers its number, or kAucunArticle when refused.
        auto* copie = static_cast<TArticleTable*>(
            TArticle::NouveauTransitoire(TArticleTable::Classe(), nullptr, kAucunArticle));
        copie->SetCode(Code);
        copie->SetNom(Nom);
        copie->SetValeur(Valeur);
        const int32_t numero = Table->AjouterArticle(copie);
        // Released whatever the outcome, so its row goes back to the transient table.
        copie->LibererTransitoire();
        return numero;
    }

    // The codes of the articles in the order of index NumeroIndex.
    std::vector<int32_t> CodesSelonIndex(int32_t NumeroIndex) {
        std::vector<int32_t> codes;
        // Ranks are 1-based; the loop stops at the first rank with no article, so an index that
        // left articles out yields a shorter list.
        for (int32_t rang = 1; rang <= Table->GetNombre(); ++rang) {
            const int32_t numero = Table->ArticleAuRang(rang, NumeroIndex);
            if (numero == kAucunArticle) break;
            codes.push_back(static_cast<TArticleTable*>(Table->Article(numero, false))->Code());
        }
        return codes;
    }

    std::string Texte() {
        std::string texte;
        Table->TexteErreur(texte);
        return texte;
    }

    std::unique_ptr<TTableEssai> Table;
};

TEST_F(TableTest, ColumnsFollowThePublishedPropertiesAndIndexZeroExists) {
    // Columns follow the published order; a new table has one index, Index0, and no description.
    ASSERT_EQ(Table->NombreChamps(), 3);
    EXPECT_EQ(Table->GetChamp(0)->ClassType(), TChampInteger::Classe());
    EXPECT_EQ(Table->GetChamp(1)->ClassType(), TChampString::Classe());
    EXPECT_EQ(Table->GetChamp(2)->ClassType(), TChampCardinal::Classe());
    ASSERT_EQ(Table->NombreIndex(), 1);
    EXPECT_EQ(Table->GetIndex(0)->Nom, "Index0");
    EXPECT_EQ(Table->Description(), "");
}

TEST_F(TableTest, FreedIndexesAreReusedLastFreedFirst) {
    for (int32_t i = 1; i <= 6; ++i)
        ASSERT_EQ(Creer(i, "a"), i);
    ASSERT_TRUE(Table->Supprimer(3));
    ASSERT_TRUE(Table->Supprimer(5));
    EXPECT_EQ(Table->GetNombre(), 4);
    // Slots freed as 3 then 5 are reused newest first: 5, then 3, then a new slot 7, so index 0
    // reads codes 1, 2, 8, 4, 7, 6, 9.
    EXPECT_EQ(Creer(7, "b"), 5);
    EXPECT_EQ(Creer(8, "c"), 3);
    EXPECT_EQ(Creer(9, "d"), 7);
    EXPECT_EQ(CodesSelonIndex(0), (std::vector<int32_t>{1, 2, 8, 4, 7, 6, 9}));
}

TEST_F(TableTest, DeletingAMissingArticleGivesMinusOne) {
    // An empty table has no article 1.
    EXPECT_FALSE(Table->SupprimerNumero(1));
    EXPECT_EQ(Table->GetErreur(), ET_ArticleInexistant);
    EXPECT_EQ(Texte(), "CustomTable : Article inexistant");
}

TEST_F(TableTest, AnUnchangedWriteSendsNoEventAndAnswersTrue) {
    const int32_t numero = Creer(1, "a", 5);
    TCompteurEvenements compteur;
    Table->Abonner(&compteur, {-1});
    // true asks for a working copy rather than the stored handle.
    TArticle* copie = Table->Article(numero, true);
    // Writing back an unchanged copy answers true and sends no event.
    EXPECT_TRUE(Table->AssignerNumero(numero, copie));
    EXPECT_TRUE(compteur.Evenements.empty());

    static_cast<TArticleTable*>(copie)->SetValeur(6);
    // After a change, Modifier answers nullptr (no error) and the write is framed by the before
    // and after assignation events.
    EXPECT_EQ(copie->Modifier(nullptr), nullptr);
    ASSERT_EQ(compteur.Evenements.size(), 2u);
    EXPECT_EQ(compteur.Evenements[0], EventAvantAssignation);
    EXPECT_EQ(compteur.Evenements[1], EventApresAssignation);
    EXPECT_EQ(static_cast<TArticleTable*>(Table->Article(numero, false))->Valeur(), 6u);
    copie->LibererTransitoire();
    Table->Desabonner(&compteur);
}

TEST_F(TableTest, DuplicatesAreRefusedUnlessLoading) {
    // A unique index named Code on column 0.
    ASSERT_NE(Table->AjouterIndex("Code", {0, 0, 0}, ruiCleUnique), kAucunArticle);
    const int32_t un = Creer(1, "a");
    const int32_t deux = Creer(2, "b");
    ASSERT_NE(deux, kAucunArticle);

    TArticle* copie = Table->Article(deux, true);
    static_cast<TArticleTable*>(copie)->SetCode(1);
    // Moving article 2 to code 1 clashes with article 1: refused with ET_Doublon, and the stored
    // code stays 2.
    TResultat* erreur = copie->Modifier(nullptr);
    ASSERT_NE(erreur, nullptr);
    EXPECT_EQ(Table->GetErreur(), ET_Doublon);
    EXPECT_EQ(Texte(), "Table : Création d'un doublon");
    EXPECT_EQ(static_cast<TArticleTable*>(Table->Article(deux, false))->Code(), 2);

    // The same value inserted as a new article: the article operation's error
    // tree.
    TResultat* creation = copie->Creer(Table.get());
    ASSERT_NE(creation, nullptr);
    auto* e = dynamic_cast<TErreur*>(creation);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetMessage(), "TArticleTable.Creer : Impossible de créer l'article");
    ASSERT_EQ(e->NombreFils(), 1);
    auto* fils = dynamic_cast<TErreur*>(e->GetFils(0));
    ASSERT_NE(fils, nullptr);
    EXPECT_EQ(fils->GetMessage(), "Table : Création d'un doublon");

    copie->LibererTransitoire();
    (void)un;
}

TEST_F(TableTest, ADuplicateIsAcceptedWhileLoading) {
    const int32_t index = Table->AjouterIndex("Code", {0, 0, 0}, ruiCleUnique);
    Creer(1, "a");
    const int32_t deux = Creer(2, "b");
    // The table and each of its indexes are put in loading state, so none of them checks
    // uniqueness.
    Table->Etat = EI_EnChargement;
    for (auto& i : Table->Indexes)
        i->Etat = EI_EnChargement;
    TArticle* copie = Table->Article(deux, true);
    static_cast<TArticleTable*>(copie)->SetCode(1);
    EXPECT_EQ(copie->Modifier(nullptr), nullptr);
    EXPECT_EQ(static_cast<TArticleTable*>(Table->Article(deux, false))->Code(), 1);
    copie->LibererTransitoire();
    Table->Etat = EI_Valide;
    for (auto& i : Table->Indexes)
        i->Etat = EI_Valide;
    // Once loaded, the duplicate is refused while sorting and stays pending: the index reads one article.
    EXPECT_EQ(CodesSelonIndex(index), (std::vector<int32_t>{1}));
}

TEST_F(TableTest, ARefusedReindexingPutsThePreviousValuesBack) {
    const int32_t index = Table->AjouterIndex("Code", {0, 0, 0}, ruiCleUnique);
    Creer(1, "a");
    const int32_t deux = Creer(2, "b");
    TCompteurEvenements compteur;
    Table->Abonner(&compteur, {EventApresAssignation});
    // The table skips its own unique check but its index still refuses the duplicate.
    Table->Etat = EI_EnChargement;
    TArticle* copie = Table->Article(deux, true);
    static_cast<TArticleTable*>(copie)->SetCode(1);
    static_cast<TArticleTable*>(copie)->SetNom("z");
    EXPECT_FALSE(Table->AssignerNumero(deux, copie));
    Table->Etat = EI_Valide;
    EXPECT_EQ(Table->GetErreur(), ET_ErreurIndexation);
    EXPECT_EQ(Texte(), "Table : Erreur sur indexation");
    // One after-assignation event is counted although the write is refused.
    EXPECT_EQ(compteur.Evenements.size(), 1u);
    auto* article = static_cast<TArticleTable*>(Table->Article(deux, false));
    // The refused write restores every column, Nom included though it had no clash, and both
    // indexes keep both articles.
    EXPECT_EQ(article->Code(), 2);
    EXPECT_EQ(article->Nom(), "b");
    EXPECT_EQ(CodesSelonIndex(index), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(CodesSelonIndex(0), (std::vector<int32_t>{1, 2}));
    copie->LibererTransitoire();
    Table->Desabonner(&compteur);
}

TEST_F(TableTest, ARefusedNewArticleIsNotLeftInTheTable) {
    Table->AjouterIndex("Code", {0, 0, 0}, ruiCleUnique);
    Creer(1, "a");
    Table->Etat = EI_EnChargement;
    // The index refuses the second code 1; the row it would have taken is freed, so the next
    // article gets number 2.
    EXPECT_EQ(Creer(1, "b"), kAucunArticle);
    Table->Etat = EI_Valide;
    EXPECT_EQ(Table->GetErreur(), ET_ErreurIndexation);
    EXPECT_EQ(Table->GetNombre(), 1);
    EXPECT_EQ(Creer(2, "c"), 2);
}

TEST_F(TableTest, ArticleAuRangErrors) {
    Creer(1, "a");
    Table->Supprimer(5);  // sets -1
    // Rank 0 is out of range and gives ET_ArticleInexistant.
    EXPECT_EQ(Table->ArticleAuRang(0, 0), kAucunArticle);
    EXPECT_EQ(Table->GetErreur(), ET_ArticleInexistant);
    Table->ArticleAuRang(1, 9);
    EXPECT_EQ(Table->GetErreur(), ET_IndexInexistant);
    EXPECT_EQ(Texte(), "Table : Index non existant");
    // Rank 2 past a single article answers kAucunArticle without setting an error.
    EXPECT_EQ(Table->ArticleAuRang(2, 0), kAucunArticle);
    EXPECT_EQ(Table->GetErreur(), ET_IndexInexistant);  // unchanged
    EXPECT_EQ(Table->ArticleAuRang(1, 0), 1);
}

TEST_F(TableTest, DeletionNotifiesBeforeWithTheArticleAndAfterWithNil) {
    const int32_t numero = Creer(1, "a");
    TCompteurEvenements compteur;
    Table->Abonner(&compteur, {EventAvantSuppression, EventApresSuppression});
    // The stored handle (false), so the event parameter can be compared with it.
    TArticle* article = Table->Article(numero, false);
    // The before event carries the article and the after event nullptr; the handle is then
    // detached and no longer valid.
    EXPECT_EQ(article->Supprimer(), nullptr);
    ASSERT_EQ(compteur.Evenements.size(), 2u);
    EXPECT_EQ(compteur.Parametres[0], article);
    EXPECT_EQ(compteur.Parametres[1], nullptr);
    EXPECT_EQ(article->Table, nullptr);
    EXPECT_FALSE(article->EstValide());
    EXPECT_EQ(Table->GetNombre(), 0);
    Table->Desabonner(&compteur);
}

TEST_F(TableTest, ErrorTexts) {
    // The codes keep their numbers (-1 .. -10); a TTable answers every code but the transient table's.
    const struct {
        TypeErreurTable code;
        int32_t valeur;
        const char* texte;
    } cas[] = {
        {ET_ArticleInexistant, -1, "CustomTable : Article inexistant"},
        {ET_Doublon, -2, "Table : Création d'un doublon"},
        {ET_ErreurIndexation, -3, "Table : Erreur sur indexation"},
        {ET_IndexInexistant, -4, "Table : Index non existant"},
        {ET_EchecTriSelonIndex, -5, "Table : Echec dans le tri des articles selon index"},
        {ET_SuppressionImpossible, -6, "CustomTable : Suppression article impossible"},
        {ET_AssignationImpossible, -7, "CustomTable : Assignation impossible"},
        {ET_TablePleine, -8, "CustomTable : Table pleine"},
        {ET_PasDeChampOriginal, -9, ""},
        {ET_PasDArticleOriginal, -10, ""},
        {ET_Aucune, 0, ""},
    };
    // Checks each code's number and TTable's text for it, showing the code's value on failure.
    for (const auto& c : cas) {
        EXPECT_EQ(static_cast<int32_t>(c.code), c.valeur);
        Table->ForcerErreur(c.code);
        EXPECT_EQ(Texte(), c.texte) << c.valeur;
    }
    // The transient-table texts come through TexteErreurTable; an unknown code such as -11 gives
    // an empty text.
    EXPECT_STREQ(TexteErreurTable(ET_PasDeChampOriginal), "TableDeTransitoires : Pas de champ original");
    EXPECT_STREQ(TexteErreurTable(ET_PasDArticleOriginal), "TableDeTransitoires : Pas d'article original");
    EXPECT_STREQ(TexteErreurTable(static_cast<TypeErreurTable>(-11)), "");
}

TEST_F(TableTest, DeletingTheOriginLeavesTheCopyWithoutOriginAndItsWriteBackFails) {
    const int32_t numero = Creer(1, "a");
    // The copy lives in the class's transient table, so TablePourClasse answers that same table,
    // whose row links to numero.
    TArticle* copie = Table->Article(numero, true);
    TTableDeTransitoires* transitoires =
        TGestionnaireTablesTransitoires::TablePourClasse(TArticleTable::Classe());
    EXPECT_EQ(transitoires->NumeroOrigine(copie->IndiceArticle), numero);
    // Deleting the origin nulls the copy's link; writing the copy back then fails in
    // AssignerNumero with ET_PasDArticleOriginal.
    ASSERT_TRUE(Table->Supprimer(numero));
    EXPECT_EQ(transitoires->NumeroOrigine(copie->IndiceArticle), kAucunArticle);
    TResultat* erreur = copie->Modifier(nullptr);
    ASSERT_NE(erreur, nullptr);
    EXPECT_EQ(transitoires->GetErreur(), ET_PasDArticleOriginal);
    std::string texte;
    transitoires->TexteErreur(texte);
    EXPECT_EQ(texte, "TableDeTransitoires : Pas d'article original");
    copie->LibererTransitoire();
}

TEST_F(TableTest, CopiesOutliveTheirTableWithoutOrigin) {
    const int32_t numero = Creer(1, "a");
    TArticle* copie = Table->Article(numero, true);
    TTableDeTransitoires* transitoires =
        TGestionnaireTablesTransitoires::TablePourClasse(TArticleTable::Classe());
    // Destroying the origin table leaves the copy alive without origin, and its write-back fails
    // the same way.
    Table.reset();
    EXPECT_EQ(transitoires->TableOrigine(copie->IndiceArticle), nullptr);
    EXPECT_NE(copie->Modifier(nullptr), nullptr);
    EXPECT_EQ(transitoires->GetErreur(), ET_PasDArticleOriginal);
    copie->LibererTransitoire();
}

TEST_F(TableTest, CollectingAFactoryFreesEveryHandleAndTheRowsOfItsCopies) {
    const int32_t numero = Creer(1, "a");
    TFabriqueArticles persistants(Table.get());
    // Factory indexes are 0-based: index 5 holds no article, so nullptr with ET_ArticleInexistant,
    // while numero - 1 gives the handle, the same one on a second request.
    EXPECT_EQ(persistants.Article(5), nullptr);
    EXPECT_EQ(Table->GetErreur(), ET_ArticleInexistant);
    TArticle* handle = persistants.Article(numero - 1);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(persistants.Article(numero - 1), handle);
    // Collecter frees every handle, live or released, emptying both lists.
    persistants.Collecter();
    EXPECT_TRUE(persistants.Vivants.empty());
    EXPECT_TRUE(persistants.Liberes.empty());

    TTableDeTransitoires* transitoires =
        TGestionnaireTablesTransitoires::TablePourClasse(TArticleTable::Classe());
    const int32_t avant = transitoires->GetNombre();
    TFabriqueTransitoires copies(transitoires);
    // Each copy takes a row in the transient table, one still live and one given back: two rows in
    // all.
    TArticle* vivante = copies.NouveauTransitoire(Table.get(), numero);
    TArticle* rendue = copies.NouveauTransitoire(Table.get(), numero);
    EXPECT_EQ(static_cast<TArticleTable*>(vivante)->Code(), 1);
    copies.Rendre(rendue);
    EXPECT_EQ(transitoires->GetNombre(), avant + 2);
    copies.Collecter();  // reports the live copy to the default tracer
    EXPECT_TRUE(copies.Vivants.empty());
    EXPECT_TRUE(copies.Liberes.empty());
    // Both rows are freed, the live copy's as well.
    EXPECT_EQ(transitoires->GetNombre(), avant);
}

}  // namespace

namespace {

class TArticleAvecObjet : public TArticle {
    TV_DECLARER_CLASSE(TArticleAvecObjet)

  public:
    explicit TArticleAvecObjet(TConstructionVierge v) : TArticle(v) {}
};

TV_DEFINIR_CLASSE_VIERGE_PUBLIEE(TArticleAvecObjet, TArticle,
                                 Publiee("Objet", TypesPublies::Classe<TObjetCompte>(), 0))

}  // namespace

TEST_F(TableTest, AStoredObjectColumnLeavesItsObjectsToTheirOwner) {
    int detruits = 0;
    TObjetCompte objet(detruits);
    {
        // The object lives on the stack; the column writes and removes it, the table is destroyed,
        // and the count of destroyed objects must stay 0.
        TTableEssai table(TArticleAvecObjet::Classe(), 1024, true, nullptr);
        auto* champ = dynamic_cast<TChampObject*>(table.GetChamp(0));
        ASSERT_NE(champ, nullptr);
        champ->EcrireValeur(0, &objet);
        champ->SupprimerValeur(0);
    }
    EXPECT_EQ(detruits, 0);
}

namespace {

// An object whose comparison raises the exception its test asks for.
class TComparableQuiEchoue : public TCustomComparable {
  public:
    explicit TComparableQuiEchoue(bool ManqueMemoire) : manqueMemoire_(ManqueMemoire) {}
    // Never answers: each comparison raises bad_alloc or runtime_error, chosen by the flag.
    int8_t CompareTo(TObject*, intptr_t) override {
        if (manqueMemoire_) throw std::bad_alloc();
        throw std::runtime_error("comparaison impossible");
    }

  private:
    bool manqueMemoire_;
};

}  // namespace

// Setting up an index compares the table's values; a comparison that raises gives "no index" and the
// indexing error (-3) and leaves the table's indexes as they were, while running out of memory goes on up.
TEST_F(TableTest, AnIndexWhoseSetUpRaisesIsNotAdded) {
    for (const bool manqueMemoire : {false, true}) {
        SCOPED_TRACE(manqueMemoire);
        TComparableQuiEchoue objets[2] = {TComparableQuiEchoue(manqueMemoire),
                                          TComparableQuiEchoue(manqueMemoire)};
        TTableEssai table(TArticleAvecObjet::Classe(), 1024, true, nullptr);
        TArticle* copie = TArticle::NouveauTransitoire(TArticleAvecObjet::Classe(), nullptr, kAucunArticle);
        for (TComparableQuiEchoue& objet : objets) {
            // Two rows, each holding one of the objects, so setting up the index has to compare
            // them.
            copie->EcrireObjet(0, &objet);
            ASSERT_NE(table.AjouterArticle(copie), kAucunArticle);
        }
        // The copy's object is cleared before release so the copy holds no pointer to the loop's
        // objects.
        copie->EcrireObjet(0, nullptr);
        copie->LibererTransitoire();
        const int32_t avant = table.NombreIndex();

        if (manqueMemoire) {
            EXPECT_THROW(table.AjouterIndex("Objet", {0, 0, 0}, ruiCleUnique), std::bad_alloc);
        } else {
            EXPECT_EQ(table.AjouterIndex("Objet", {0, 0, 0}, ruiCleUnique), kAucunArticle);
            EXPECT_EQ(table.GetErreur(), ET_ErreurIndexation);
            EXPECT_EQ(static_cast<int32_t>(ET_ErreurIndexation), -3);
        }
        // In both cases the index count and the two rows stay as they were.
        EXPECT_EQ(table.NombreIndex(), avant);
        EXPECT_EQ(table.GetNombre(), 2);
    }
}

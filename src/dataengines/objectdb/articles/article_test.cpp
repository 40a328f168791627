/*
 * Tests TArticle handles against a table of a two-column test class whose tables carry a unique
 * index on Code. Each test gets a fresh table in SetUp, plus the class's transient table from the
 * global manager, which is shared by every test and finalised once after the suite. The fixture's
 * Creer helper fills a blank working copy, commits it, reads the new article's number from the
 * copy's origin link and releases the copy. The tests cover validity, assignment, direct versus
 * committed writes, error trees, the life cycle of a copy, XML output and ordering.
 */
#include "dataengines/objectdb/articles/article.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dataengines/objectdb/columns/champs.h"
#include "dataengines/objectdb/tables/table.h"
#include "dataengines/objectdb/tables/table_de_transitoires.h"
#include "foundation/containers/arrays/array_of_tobject.h"
#include "foundation/object/rtti.h"
#include "foundation/parameters/parametre.h"
#include "foundation/results/erreur.h"
#include "foundation/results/resultat.h"
#include "foundation/serialization/serializable.h"

namespace {

// Columns: 0 Code (Integer), 1 Nom (String).
class TArticleHandle : public TArticle {
    TV_DECLARER_CLASSE(TArticleHandle)

  public:
    // CreerHandle and the table build handles of this class blank through its class record, so the
    // class needs this constructor.
    explicit TArticleHandle(TConstructionVierge v) : TArticle(v) {}
    // Every table of this class gets a unique index on Code.
    void DefinirIndex(TTable* Table_) override { Table_->AjouterIndex("Code", {0, 0, 0}, ruiCleUnique); }
};

// Columns are numbered 0 and 1 without gaps, as the column rule requires; the index declared above
// keys on column 0, Code.
TV_DEFINIR_CLASSE_VIERGE_PUBLIEE(TArticleHandle, TArticle, Publiee("Code", TypesPublies::Integer, 0),
                                 Publiee("Nom", TypesPublies::String, 1))

// Counts the table's assignments.
class TCompteur : public TObjetAbonnant, public IAbonne {
    TV_DECLARER_CLASSE(TCompteur)

  public:
    // Counts every event it receives whatever its id, so a test can check that an operation raised
    // none.
    bool TraiterEvenement(TObject*, TypeEventId, TObject*) override {
        ++Nombre;
        return true;
    }
    void AbonnerA(IAbonnable* Abonnable, const TypeListeEventId& Ids) override {
        Abonnable->Abonner(this, Ids);
    }
    void DesabonnerDe(IAbonnable* Abonnable) override { Abonnable->Desabonner(this); }
    // Answers IAbonne itself and leaves every other interface to the base.
    bool GetInterface(const TGUID& iid, void** out) override {
        if (iid == IAbonne::IID) {
            *out = static_cast<IAbonne*>(this);
            return true;
        }
        return TObjetAbonnant::GetInterface(iid, out);
    }
    int32_t Nombre = 0;
};
TV_DEFINIR_CLASSE(TCompteur, TObjetAbonnant)

std::string Message(TResultat* Resultat) {
    // dynamic_cast of nullptr yields nullptr, so a successful operation gives the placeholder text
    // instead of crashing the comparison.
    auto* erreur = dynamic_cast<TErreur*>(Resultat);
    return erreur != nullptr ? erreur->GetMessage() : std::string("(pas une erreur)");
}

// The messages of the children of an error.
std::vector<std::string> MessagesFils(TResultat* Resultat) {
    std::vector<std::string> messages;
    // A null result gives an empty list; a child that is not an error gives an empty string, so
    // the count still matches the children.
    for (int32_t i = 0; Resultat != nullptr && i < Resultat->NombreFils(); ++i) {
        auto* fils = dynamic_cast<TErreur*>(Resultat->GetFils(i));
        messages.push_back(fils != nullptr ? fils->GetMessage() : std::string());
    }
    return messages;
}

class ArticleTest : public ::testing::Test {
  protected:
    // The transient tables are held per class by the manager and outlive each test's table, so
    // they are released only once the whole suite is done.
    static void TearDownTestSuite() { TGestionnaireTablesTransitoires::Finaliser(); }

    void SetUp() override {
        Table = std::make_unique<TTable>(TArticleHandle::Classe(), 1024, true, nullptr);
        // The same transient table that every copy of the class uses, so tests can read and set
        // the copies' origin links.
        Transitoires = TGestionnaireTablesTransitoires::TablePourClasse(TArticleHandle::Classe());
    }

    TArticle* Copie() {
        // No table and no article: a blank working copy with no origin.
        return TArticle::NouveauTransitoire(TArticleHandle::Classe(), nullptr, kAucunArticle);
    }

    int32_t Creer(int32_t Code, const std::string& Nom) {
        TArticle* copie = Copie();
        copie->EcrireEntier(0, Code);
        copie->EcrireChaine(1, Nom);
        EXPECT_EQ(copie->Creer(Table.get()), nullptr);
        // A successful Creer links the copy to the new article, so its origin number is the new
        // article's 1-based number.
        int32_t numero = Transitoires->NumeroOrigine(copie->IndiceArticle);
        // Releasing lets the next copy reuse this handle and its row.
        copie->LibererTransitoire();
        return numero;
    }

    std::vector<int32_t> CodesSelonIndex(int32_t NumeroIndex) {
        std::vector<int32_t> codes;
        // Ranks run from 1 to GetNombre; index 1 is the class's Code index, so this lists the
        // codes in that index's order.
        for (int32_t rang = 1; rang <= Table->GetNombre(); ++rang)
            codes.push_back(Table->ArticleSelonIndex(NumeroIndex, rang, false)->LireEntier(0));
        return codes;
    }

    std::unique_ptr<TTable> Table;
    TTableDeTransitoires* Transitoires = nullptr;
};

TEST_F(ArticleTest, TheClassHookAddsItsIndexes) {
    // Index 1 is the class hook's Code index; another index comes first, and NombreIndexInitial
    // counts both.
    ASSERT_EQ(Table->NombreIndex(), 2);
    EXPECT_EQ(Table->GetIndex(1)->Nom, "Code");
    EXPECT_EQ(Table->NombreIndexInitial, 2);
}

TEST_F(ArticleTest, ValidityRule) {
    const int32_t numero = Creer(1, "a");
    TArticle* persistant = Table->Article(numero, false);
    EXPECT_EQ(persistant->ClassType(), TArticleHandle::Classe());
    EXPECT_TRUE(persistant->EstValide());
    EXPECT_EQ(Table->Article(numero, false), persistant);  // the factory keeps one live handle per article

    // Only one article exists, so index 5 holds none and the handle is invalid.
    std::unique_ptr<TArticle> sansArticle(
        TArticle::CreerHandle(TArticleHandle::Classe(), Table.get(), nullptr, 5, GA_Persistant));
    EXPECT_FALSE(sansArticle->EstValide());
    std::unique_ptr<TArticle> sansTable(
        TArticle::CreerHandle(TArticleHandle::Classe(), nullptr, nullptr, 1, GA_Persistant));
    EXPECT_FALSE(sansTable->EstValide());

    // true asks for a working copy, which lives in the class's transient table, not in Table.
    TArticle* copie = Table->Article(numero, true);
    EXPECT_TRUE(copie->EstValide());
    EXPECT_EQ(copie->Genre, GA_Transitoire);
    EXPECT_EQ(copie->Table, Transitoires);

    // Deleting the article detaches its persistent handle; the copy stays valid without origin.
    ASSERT_TRUE(Table->Supprimer(numero));
    EXPECT_FALSE(persistant->EstValide());
    EXPECT_EQ(persistant->Etat, EI_Detruite);
    EXPECT_TRUE(copie->EstValide());
    TypeReferenceArticle reference;
    // The origin was deleted, so the copy's reference comes back null.
    copie->Reference(reference);
    EXPECT_TRUE(EstReferenceNulle(reference));
    copie->LibererTransitoire();
}

TEST_F(ArticleTest, AssigningBetweenHandlesOfTheSameArticleWritesNothing) {
    const int32_t numero = Creer(1, "a");
    TArticle* un = Table->Article(numero, false);
    std::unique_ptr<TArticle> deux(
        TArticle::CreerHandle(TArticleHandle::Classe(), Table.get(), nullptr, numero, GA_Persistant));
    TCompteur compteur;
    // Subscribed with id -1; the count of 0 below shows that neither assignment raised an event.
    Table->Abonner(&compteur, {-1});
    EXPECT_TRUE(un->Assigner(deux.get()));
    EXPECT_TRUE(un->Assigner(un));
    EXPECT_EQ(compteur.Nombre, 0);
    Table->Desabonner(&compteur);

    // An alias is re-pointed instead.
    const int32_t autre = Creer(2, "b");
    std::unique_ptr<TArticle> alias(
        TArticle::CreerHandle(TArticleHandle::Classe(), Table.get(), nullptr, numero, GA_Alias));
    // The alias moves to the other article's index (autre - 1) without writing; article numero
    // keeps Code 1.
    EXPECT_TRUE(alias->Assigner(Table->Article(autre, false)));
    EXPECT_EQ(alias->IndiceArticle, autre - 1);
    EXPECT_EQ(un->LireEntier(0), 1);
}

TEST_F(ArticleTest, DirectWritesBypassTheIndexesCommittedWritesResort) {
    Creer(1, "a");
    const int32_t deux = Creer(2, "b");
    Creer(3, "c");
    TArticle* persistant = Table->Article(deux, false);
    // The direct write skips the index, so the Code index keeps the article at its old rank and
    // reads 1, 9, 3.
    persistant->EcrireEntier(0, 9);
    EXPECT_EQ(CodesSelonIndex(1), (std::vector<int32_t>{1, 9, 3}));

    TArticle* copie = Table->Article(deux, true);
    EXPECT_EQ(copie->LireEntier(0), 9);
    copie->EcrireEntier(0, 2);
    // Modifier(nullptr) writes the copy back to its origin through the table; committing 8 moves
    // the article to the last rank: 1, 3, 8.
    EXPECT_EQ(copie->Modifier(nullptr), nullptr);
    copie->EcrireEntier(0, 8);
    EXPECT_EQ(copie->Modifier(nullptr), nullptr);
    EXPECT_EQ(CodesSelonIndex(1), (std::vector<int32_t>{1, 3, 8}));
    copie->LibererTransitoire();
}

TEST_F(ArticleTest, CommitErrorTrees) {
    const int32_t un = Creer(1, "a");
    const int32_t deux = Creer(2, "b");

    TArticle* copie = Table->Article(deux, true);
    // Code 1 clashes with article un under the unique index, so creating fails with the table's
    // error as child.
    copie->EcrireEntier(0, 1);
    TResultat* creation = copie->Creer(Table.get());
    EXPECT_EQ(Message(creation), "TArticleHandle.Creer : Impossible de créer l'article");
    EXPECT_EQ(MessagesFils(creation), (std::vector<std::string>{"Table : Création d'un doublon"}));

    copie->EcrireEntier(0, 1);
    // Links the copy's row to article deux again so that Modifier writes back to it.
    Transitoires->LierOrigine(deux - 1, Table.get(), false, copie->IndiceArticle);
    TResultat* modification = copie->Modifier(nullptr);
    EXPECT_EQ(Message(modification), "TArticleHandle.Creer : Impossible de modifier l'article");
    EXPECT_EQ(MessagesFils(modification), (std::vector<std::string>{"Table : Création d'un doublon"}));
    // The failed write-back leaves the origin's Code at 2.
    EXPECT_EQ(Table->Article(deux, false)->LireEntier(0), 2);

    // Index 9 holds no article, so assigning from this handle fails and Modifier reports the
    // assignment error.
    std::unique_ptr<TArticle> invalide(
        TArticle::CreerHandle(TArticleHandle::Classe(), Table.get(), nullptr, 9, GA_Persistant));
    EXPECT_EQ(Message(copie->Modifier(invalide.get())),
              "TArticle.Modifier : Impossible d'assigner l'article");
    copie->LibererTransitoire();

    TArticle* persistant = Table->Article(un, false);
    EXPECT_EQ(persistant->Supprimer(), nullptr);
    // Deleting through the persistent handle detaches it, leaving it with no table.
    EXPECT_EQ(persistant->Table, nullptr);
    // A fresh handle on the deleted number reaches the table, which reports the missing article as
    // the child error.
    std::unique_ptr<TArticle> perime(
        TArticle::CreerHandle(TArticleHandle::Classe(), Table.get(), nullptr, un, GA_Persistant));
    TResultat* suppression = perime->Supprimer();
    EXPECT_EQ(Message(suppression), "TArticleHandle.Supprimer : Impossible de supprimer l'article");
    EXPECT_EQ(MessagesFils(suppression), (std::vector<std::string>{"CustomTable : Article inexistant"}));
}

TEST_F(ArticleTest, TransientCopyLifeCycle) {
    const int32_t numero = Creer(1, "a");
    TArticle* copie = Table->Article(numero, true);
    EXPECT_EQ(copie->LireEntier(0), 1);
    EXPECT_EQ(copie->LireChaine(1), "a");
    EXPECT_EQ(Transitoires->NumeroOrigine(copie->IndiceArticle), numero);
    EXPECT_EQ(Transitoires->TableOrigine(copie->IndiceArticle), Table.get());

    copie->EcrireChaine(1, "b");
    EXPECT_EQ(Table->Article(numero, false)->LireChaine(1), "a");  // a copy is apart from its origin
    EXPECT_EQ(copie->Modifier(nullptr), nullptr);
    EXPECT_EQ(Table->Article(numero, false)->LireChaine(1), "b");

    // Creating from a copy inserts a new article and links the copy to it.
    copie->EcrireEntier(0, 2);
    EXPECT_EQ(copie->Creer(Table.get()), nullptr);
    EXPECT_EQ(Table->GetNombre(), 2);
    const int32_t nouveau = Transitoires->NumeroOrigine(copie->IndiceArticle);
    EXPECT_NE(nouveau, numero);
    EXPECT_EQ(Table->Article(nouveau, false)->LireEntier(0), 2);

    // A released handle and its row are reused by the next copy, which shows its new origin.
    const int32_t ligne = copie->IndiceArticle;
    copie->LibererTransitoire();
    TArticle* suivante = Table->Article(numero, true);
    EXPECT_EQ(suivante, copie);
    EXPECT_EQ(suivante->IndiceArticle, ligne);
    EXPECT_EQ(suivante->LireEntier(0), 1);
    // The reused row shows article numero again: its Code reads 1 and its origin link points
    // there.
    EXPECT_EQ(Transitoires->NumeroOrigine(ligne), numero);

    // Deleting through a copy deletes its origin; the copy stays.
    EXPECT_EQ(suivante->Supprimer(), nullptr);
    EXPECT_EQ(Table->GetNombre(), 1);
    EXPECT_TRUE(suivante->EstValide());
    // After deleting through it, the copy keeps its row but has no origin.
    EXPECT_EQ(Transitoires->NumeroOrigine(ligne), kAucunArticle);
    EXPECT_EQ(suivante->Supprimer(), nullptr);  // without origin: nothing to do
    suivante->LibererTransitoire();
}

TEST_F(ArticleTest, XmlOfACopyCarriesItsOriginsNumberAndValues) {
    Creer(1, "a");
    const int32_t numero = Creer(2, "b");
    TArticle* copie = Table->Article(numero, true);
    copie->EcrireChaine(1, "modifié");
    pugi::xml_document document;
    pugi::xml_node element;
    // The copy's row holds the uncommitted "modifié", yet the element below carries the origin's
    // number 2 and its committed values 2 and "b".
    copie->SaveToXMLNode(document, 2, element);
    EXPECT_STREQ(element.name(), "article");
    EXPECT_STREQ(element.attribute("numero").value(), "2");
    std::vector<pugi::xml_node> champs(element.children().begin(), element.children().end());
    ASSERT_EQ(champs.size(), 2u);
    EXPECT_STREQ(champs[0].attribute("nom").value(), "Code");
    EXPECT_STREQ(champs[0].text().get(), "2");
    EXPECT_STREQ(champs[1].text().get(), "b");
    copie->LibererTransitoire();

    std::unique_ptr<TArticle> invalide(
        TArticle::CreerHandle(TArticleHandle::Classe(), Table.get(), nullptr, 9, GA_Persistant));
    // The same element variable is reused; an invalid handle gets only the sentinel number and no
    // column elements.
    invalide->SaveToXMLNode(document, 2, element);
    EXPECT_STREQ(element.attribute("numero").value(), "2147483647");
    EXPECT_TRUE(element.first_child().empty());
}

TEST_F(ArticleTest, ComparerOrdersByColumnsThenByClassName) {
    const int32_t un = Creer(1, "a");
    const int32_t deux = Creer(2, "a");
    TArticle* a = Table->Article(un, false);
    TArticle* b = Table->Article(deux, false);
    EXPECT_EQ(a->Comparer(a), 0);
    // Both names are "a", so Code decides: a (Code 1) compared with b (Code 2) gives 1, and the
    // reverse gives -1.
    EXPECT_EQ(a->Comparer(b), 1);
    EXPECT_EQ(b->Comparer(a), -1);
}

}  // namespace

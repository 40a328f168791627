/*
 * Tests network bases and tables on the shared network test fixture. It covers how articles
 * receive Ident numbers, and how bases, tables and articles are written and read back by reference
 * or by declaration. It also checks how a declarations list moves identifiers to another base, how
 * listed interlocutor types follow the base's transactions, and how registry and verification
 * membership end with the objects. Expected bytes are built from the fixture's helpers (Chaine,
 * Entier, Identifiant, Booleen), so each test spells out the exact stream order.
 */
#include "clientserver/network/base_reseau.h"

#include <gtest/gtest.h>

#include <memory>

#include "clientserver/network/essai_reseau_test.h"
#include "clientserver/network/format_objet_reseau.h"
#include "clientserver/network/gestionnaire_identification_reseau.h"
#include "clientserver/network/ordres_essai_test.h"
#include "clientserver/network/table_reseau.h"
#include "dataengines/objectdb/columns/champs.h"
#include "dataengines/objectdb/tables/table_de_transitoires.h"
#include "foundation/containers/arrays/array_of_tobject.h"
#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/parameters/registre_types_parametre.h"
#include "foundation/results/erreur.h"
#include "foundation/services/service_verification.h"
#include "platform/streams/flux_erreurs.h"

using namespace essai;

namespace {

// Columns: 0 Ident, 1 Code (Integer, unique index "ParCode").
class TArticleEssai : public TArticleReseau {
    TV_DECLARER_CLASSE(TArticleEssai)
    explicit TArticleEssai(TConstructionVierge v) : TArticleReseau(v) {}
    int32_t Code() { return LireEntier(1); }
    void SetCode(int32_t v) { EcrireEntier(1, v); }
    // The unique index on Code is what makes a second creation with the same code fail, which the
    // numbering test uses to show a refused creation.
    void DefinirIndex(TTable* Table_) override {
        TArticleReseau::DefinirIndex(Table_);
        Table_->AjouterIndexSelonChamps("ParCode", {TypeChampIndex{1, false, 0}}, ruiCleUnique);
    }
};
// Publishing Code as column 1 gives the table an Integer column after the Ident column 0.
TV_DEFINIR_CLASSE_VIERGE_PUBLIEE(TArticleEssai, TArticleReseau, Publiee("Code", TypesPublies::Integer, 1))

class TArticleAutre : public TArticleReseau {
    // A second article class, used where tables must be told apart by their article class.
    TV_DECLARER_CLASSE(TArticleAutre)
    explicit TArticleAutre(TConstructionVierge v) : TArticleReseau(v) {}
};
TV_DEFINIR_CLASSE_VIERGE(TArticleAutre, TArticleReseau)

// An article whose verification always fails.
class TArticleFautif : public TArticleReseau {
    TV_DECLARER_CLASSE(TArticleFautif)
    explicit TArticleFautif(TConstructionVierge v) : TArticleReseau(v) {}
    // Creation still succeeds; this failure surfaces only when the verification service runs.
    TResultat* Verifier(int32_t) override { return TErreur::Creer("article fautif"); }
};
TV_DEFINIR_CLASSE_VIERGE(TArticleFautif, TArticleReseau)

bool Contient(TResultat* r, const std::string& Message) {
    if (r == nullptr) return false;
    if (r->GetMessage() == Message) return true;
    for (int32_t i = 0; i < r->NombreFils(); ++i)
        if (Contient(r->Enfant(i), Message)) return true;
    return false;
}

class BaseReseau : public EssaiReseau {
  protected:
    // Registers the test orders and the two article classes once per suite, so tables and readers
    // can find them by name.
    static void SetUpTestSuite() {
        EssaiReseau::SetUpTestSuite();
        EnregistrerOrdresEssai();
        EnregistrerClasse(TArticleEssai::Classe());
        EnregistrerClasse(TArticleAutre::Classe());
    }
    static void TearDownTestSuite() { TGestionnaireTablesTransitoires::Finaliser(); }
    // Clearing the interlocutor type registry before and after each test keeps types added by one
    // test from being found by another.
    void SetUp() override { TGestionnaireTypesInterlocuteur::Finaliser(); }
    void TearDown() override {
        TGestionnaireTypesInterlocuteur::Finaliser();
        EssaiReseau::TearDown();
    }

    // The base owns the table it creates and frees it with itself, so tests never delete it.
    static TTableReseau* Table(TBaseReseau& Base, TClass Classe) {
        return static_cast<TTableReseau*>(Base.CreerTable(Classe, 0));
    }

    // Creates an article of code Code through a working copy carrying Ident; the creation's result.
    static TResultat* Creer(TTableReseau* Table_, int32_t Code, TypeIdent Ident = 0) {
        // The working copy is released right after the attempt, whether the creation succeeded or
        // not.
        auto* copie = static_cast<TArticleEssai*>(
            TArticle::NouveauTransitoire(TArticleEssai::Classe(), nullptr, kAucunArticle));
        copie->SetCode(Code);
        copie->SetIdent(Ident);
        TResultat* resultat = copie->Creer(Table_);
        copie->LibererTransitoire();
        return resultat;
    }

    // -1 marks an Ident the table does not hold; no test code is negative.
    static int32_t CodeSelonIdent(TTableReseau* Table_, TypeIdent Ident) {
        const int32_t numero = Table_->NumeroSelonIdent(Ident);
        if (numero == kAucunArticle) return -1;
        return static_cast<TArticleEssai*>(Table_->Article(numero, false))->Code();
    }
};

TEST_F(BaseReseau, TheIdentFamiliesWriteCardinals) {
    // 4000000000 exceeds the int32 range, so the expected bytes are its bit pattern as a signed
    // integer, 4000000000 - 4294967296 = -294967296. Comparer still orders it above 1, as
    // unsigned.
    TParametreIdent parametre("I", false);
    parametre.SetValeur(4000000000u);
    TBinaryFormatter f(nullptr, nullptr, false);
    parametre.Ecrire(&f, nullptr);
    EXPECT_EQ(Contenu(f), ChampsParametre("I") + Entier(static_cast<int32_t>(4000000000u)));
    EXPECT_EQ(TrouverClasseParametre("TYPEIDENT"), TParametreIdent::Classe());
    // Only checks that the methods class accepts a value; the bytes are not compared.
    TMethodesIdent::Ecrire(7, &f, nullptr);
    EXPECT_EQ(TMethodesIdent::Comparer(4000000000u, 1, 0, 0), 1);
    // The Ident property of a network article becomes a column of its own class.
    TBaseReseau base("B");
    TTableReseau* table = Table(base, TArticleEssai::Classe());
    EXPECT_EQ(table->GetChamp(0)->ClassType(), TChampIdent::Classe());
    EXPECT_EQ(table->GetChamp(1)->ClassType(), TChampInteger::Classe());
}

TEST_F(BaseReseau, ArticlesAreNumberedFromTheTableCounterAndAFailureReusesTheNumber) {
    TBaseReseau base("B");
    TTableReseau* table = Table(base, TArticleEssai::Classe());
    // Trace: the first creation takes Ident 1. The duplicate code is refused and the counter stays
    // at 1, so the next two get 2 and 3 rather than 3 and 4.
    ASSERT_EQ(table->DernierIdent, 0u);
    EXPECT_EQ(Creer(table, 10), nullptr);
    TResultat* echec = Creer(table, 10);  // duplicate code: refused
    ASSERT_NE(echec, nullptr);
    EXPECT_TRUE(echec->EstErreur());
    EXPECT_EQ(table->DernierIdent, 1u);
    EXPECT_EQ(Creer(table, 20), nullptr);
    EXPECT_EQ(Creer(table, 30), nullptr);
    EXPECT_EQ(table->DernierIdent, 3u);
    EXPECT_EQ(CodeSelonIdent(table, 1), 10);
    EXPECT_EQ(CodeSelonIdent(table, 2), 20);
    EXPECT_EQ(CodeSelonIdent(table, 3), 30);
    // Ident 4 was never handed out, so the lookup reports no article.
    EXPECT_EQ(CodeSelonIdent(table, 4), -1);
}

TEST_F(BaseReseau, ALoadingTableKeepsTheCarriedIdent) {
    TBaseReseau base("B");
    TTableReseau* table = Table(base, TArticleEssai::Classe());
    // While loading, the copy's carried Ident 50 is kept and the counter does not move. Once valid
    // again, the next creation starts from the untouched counter and gets Ident 1.
    table->Etat = EI_EnChargement;
    EXPECT_EQ(Creer(table, 10, 50), nullptr);
    table->Etat = EI_Valide;
    EXPECT_EQ(table->DernierIdent, 0u);
    EXPECT_EQ(CodeSelonIdent(table, 50), 10);
    EXPECT_EQ(Creer(table, 11), nullptr);
    EXPECT_EQ(CodeSelonIdent(table, 1), 11);
}

TEST_F(BaseReseau, ADuplicateIdentIsRefusedByTheUniqueIndex) {
    TBaseReseau base("B");
    TTableReseau* table = Table(base, TArticleEssai::Classe());
    ASSERT_EQ(Creer(table, 10), nullptr);
    auto* copie = static_cast<TArticleEssai*>(
        TArticle::NouveauTransitoire(TArticleEssai::Classe(), nullptr, kAucunArticle));
    copie->SetCode(11);
    // Ident 1 already belongs to the first article, so the direct add, which skips numbering,
    // fails on the Ident index; code 11 is new.
    copie->SetIdent(1);
    EXPECT_EQ(table->AjouterArticle(copie), kAucunArticle);
    copie->LibererTransitoire();
    // The table records the duplicate error and which index was violated, and its count stays at
    // one.
    EXPECT_EQ(table->GetErreur(), ET_Doublon);
    ASSERT_NE(table->IndexViole, kAucunArticle);
    EXPECT_EQ(table->GetIndex(table->IndexViole)->Nom, "ArticleParIdent");
    EXPECT_EQ(table->GetNombre(), 1);
}

TEST_F(BaseReseau, ABaseByReferenceIsItsIdentifierAndByDeclarationItsBasePartAfter) {
    TBaseReseau base("B");
    // A new base already holds a non-null identifier and can be found through it.
    EXPECT_FALSE(EstIdentifiantNul(base.Identifiant));
    EXPECT_EQ(TGestionnaireIdentificationReseau::Chercher(base.Identifiant), &base);
    // The base's own forms.
    for (TClasseFormat format : {TFSObjetParReference::ClasseFormat(), TFSDeclarationObjet::ClasseFormat()}) {
        TBinaryFormatter f(nullptr, nullptr, false);
        base.Ecrire(&f, format);
        const bool parReference = format == TFSObjetParReference::ClasseFormat();
        // By reference only the 16-byte identifier is written; by declaration the base part, name
        // then flag, follows it.
        EXPECT_EQ(Contenu(f), parReference ? Identifiant(base.Identifiant)
                                           : Identifiant(base.Identifiant) + Chaine("B") + Booleen(false));
        TBaseReseau lue{TConstructionVierge{}};
        auto lecteur = Lecteur(Contenu(f));
        lue.Lire(lecteur.get(), format);
        EXPECT_EQ(lue.Identifiant, base.Identifiant);
        EXPECT_EQ(lue.Nom, parReference ? "" : "B");
        // The reader must end exactly at the end of the stream, leaving nothing unread.
        EXPECT_EQ(lecteur->GetPosition(), lecteur->GetTaille());
        lue.Identifiant = IdentifiantReseauNul;  // a copy, never registered
    }
    // As an object: the names, then what the format class writes.
    EXPECT_EQ(EcrireObjet(&base, TFSObjetParReference::ClasseFormat()),
              Chaine("TBaseReseau") + Chaine("TFSObjetParReference") + Identifiant(base.Identifiant));
    // As an object by declaration, the name and flag do not follow the identifier, unlike the
    // base's own form above, because the formatter hands the object to the format class alone.
    const Octets declaration = EcrireObjet(&base, TFSDeclarationObjet::ClasseFormat());
    EXPECT_EQ(declaration,
              Chaine("TBaseReseau") + Chaine("TFSDeclarationObjet") + Identifiant(base.Identifiant));
    // Read back by declaration: a new base of that identifier, which the reader owns; the live one stays.
    std::unique_ptr<TObject> lue(Lecteur<TBinaryFormatterWithSize>([&] {
                                     TBinaryFormatterWithSize f(nullptr, nullptr, false);
                                     f.EcrireObjet(&base, TFSDeclarationObjet::ClasseFormat());
                                     return Contenu(f);
                                 }())
                                     ->LireObjet(nullptr));
    auto* copie = dynamic_cast<TBaseReseau*>(lue.get());
    ASSERT_NE(copie, nullptr);
    EXPECT_EQ(copie->Identifiant, base.Identifiant);
    lue.reset();
    // After the copy is destroyed the registry still points at the live base.
    EXPECT_EQ(TGestionnaireIdentificationReseau::Chercher(base.Identifiant), &base);
    // Read back by reference: the live base itself.
    EXPECT_EQ(Lecteur(EcrireObjet(&base, TFSObjetParReference::ClasseFormat()))->LireObjet(nullptr), &base);
}

TEST_F(BaseReseau, ATableByDeclarationIsItsIdentifierAndArticleClass) {
    TBaseReseau base("B");
    TTableReseau* table = Table(base, TArticleEssai::Classe());
    // A table by declaration adds its article class name after the identifier and nothing about
    // its base.
    EXPECT_EQ(EcrireObjet(table, TFSDeclarationObjet::ClasseFormat()),
              Chaine("TTableReseau") + Chaine("TFSDeclarationObjet") + Identifiant(table->Identifiant) +
                  Chaine("TArticleEssai"));
    // The table's own form by declaration carries no base; through the content format its base follows.
    TBinaryFormatter propre(nullptr, nullptr, false);
    table->Ecrire(&propre, TFSDeclarationObjet::ClasseFormat());
    EXPECT_EQ(Contenu(propre), Identifiant(table->Identifiant) + Chaine("TArticleEssai"));
    TBinaryFormatter contenu(nullptr, nullptr, false);
    // Through the content format the table's base follows as a nested object by reference: class
    // name, format name, identifier.
    table->Ecrire(&contenu, TFSContenuObjet::ClasseFormat());
    EXPECT_EQ(Contenu(contenu), Identifiant(table->Identifiant) + Chaine("TBaseReseau") +
                                    Chaine("TFSContenuObjet") + Identifiant(base.Identifiant));
    {
        TTableReseau lue{TConstructionVierge{}};
        auto lecteur = Lecteur(Contenu(contenu));
        // Reading the content form consumes the nested base reference completely, as the position
        // check shows.
        lue.Lire(lecteur.get(), TFSContenuObjet::ClasseFormat());
        EXPECT_EQ(lue.Identifiant, table->Identifiant);
        EXPECT_EQ(lecteur->GetPosition(), lecteur->GetTaille());
        lue.Identifiant = IdentifiantReseauNul;
    }
    EXPECT_EQ(TGestionnaireIdentificationReseau::Chercher(base.Identifiant), &base);
    // A table written by reference reads back as the same live table.
    EXPECT_EQ(Lecteur(EcrireObjet(table, TFSObjetParReference::ClasseFormat()))->LireObjet(nullptr), table);
    // The base's identifier under the table's class name designates nothing.
    EXPECT_EQ(Lecteur(Chaine("TTableReseau") + Chaine("TFSObjetParReference") + Identifiant(base.Identifiant))
                  ->LireObjet(nullptr),
              nullptr);
    // A declared article class that is not registered leaves the table read without one.
    std::unique_ptr<TObject> lue(Lecteur(Chaine("TTableReseau") + Chaine("TFSDeclarationObjet") +
                                         Identifiant(NouvelIdentifiantReseau()) + Chaine("TArticleInconnu"))
                                     ->LireObjet(nullptr));
    // An unknown article class does not fail the read; the table simply has no article class.
    ASSERT_NE(dynamic_cast<TTableReseau*>(lue.get()), nullptr);
    EXPECT_EQ(static_cast<TTableReseau*>(lue.get())->GetClasseArticle(), nullptr);
}

TEST_F(BaseReseau, DeclarationsOfABaseAreAppliedOnTheOtherSideByArticleClass) {
    TBaseReseau source("Source");
    TTableReseau* essais = Table(source, TArticleEssai::Classe());
    TTableReseau* autres = Table(source, TArticleAutre::Classe());
    TDeclarationObjetsReseau declarations;
    // Three entries: the base's own, then one per table in the order the base visits them, here
    // creation order.
    source.DeclarerObjets(&declarations);
    ASSERT_EQ(declarations.Nombre(), 3);
    auto* premiere = dynamic_cast<TInfoDeclarationBaseReseau*>(declarations.Declaration(0));
    ASSERT_NE(premiere, nullptr);
    EXPECT_EQ(premiere->NomBase, "Source");
    EXPECT_EQ(premiere->LibelleBase, "Source");
    EXPECT_EQ(premiere->NombreTables, 2u);
    EXPECT_EQ(premiere->Identifiant, source.Identifiant);
    auto* deuxieme = dynamic_cast<TInfoDeclarationTableReseau*>(declarations.Declaration(1));
    auto* troisieme = dynamic_cast<TInfoDeclarationTableReseau*>(declarations.Declaration(2));
    ASSERT_NE(deuxieme, nullptr);
    ASSERT_NE(troisieme, nullptr);
    EXPECT_EQ(deuxieme->NomClasseArticle, "TArticleEssai");
    EXPECT_EQ(troisieme->NomClasseArticle, "TArticleAutre");

    // The list travels, then the other side, whose tables were created in the other order, takes it.
    TBinaryFormatterWithSize f(nullptr, nullptr, false);
    // The list is sent as one object by declaration and read back as a new list of the same three
    // entries.
    f.EcrireObjet(&declarations, TFSDeclarationObjet::ClasseFormat());
    std::unique_ptr<TObject> objet(Lecteur<TBinaryFormatterWithSize>(Contenu(f))->LireObjet(nullptr));
    auto* recues = dynamic_cast<TDeclarationObjetsReseau*>(objet.get());
    ASSERT_NE(recues, nullptr);
    ASSERT_EQ(recues->Nombre(), 3);

    TBaseReseau cible("Cible");
    // The target creates its tables in the opposite order, so matching must go by article class
    // rather than position.
    TTableReseau* autresCible = Table(cible, TArticleAutre::Classe());
    TTableReseau* essaisCible = Table(cible, TArticleEssai::Classe());
    cible.ParametrerObjets(recues);
    EXPECT_EQ(cible.Identifiant, source.Identifiant);
    EXPECT_EQ(essaisCible->Identifiant, essais->Identifiant);
    EXPECT_EQ(autresCible->Identifiant, autres->Identifiant);
    // Each applied entry is taken out of the list, so none remain.
    EXPECT_EQ(recues->Nombre(), 0);
    EXPECT_EQ(cible.Nom, "Cible");  // the identifier only
    // The registry now maps the source's identifiers to the target's objects.
    EXPECT_EQ(TGestionnaireIdentificationReseau::Chercher(source.Identifiant), &cible);
    EXPECT_EQ(TGestionnaireIdentificationReseau::Chercher(essais->Identifiant), essaisCible);
}

TEST_F(BaseReseau, ATableWithoutMatchingDeclarationKeepsItsIdentifier) {
    TBaseReseau base("B");
    TTableReseau* table = Table(base, TArticleEssai::Classe());
    const TypeIdentifiantReseau avant = table->Identifiant;
    TDeclarationObjetsReseau declarations;
    TBaseReseau autre("A");
    Table(autre, TArticleAutre::Classe());
    autre.DeclarerObjets(&declarations);
    // A table whose article class matches no entry keeps its identifier and leaves both entries in
    // the list.
    table->ParametrerObjets(&declarations);
    EXPECT_EQ(table->Identifiant, avant);
    EXPECT_EQ(declarations.Nombre(), 2);
    // An empty list leaves the base and its tables as they are.
    TDeclarationObjetsReseau vide;
    const TypeIdentifiantReseau baseAvant = base.Identifiant;
    base.ParametrerObjets(&vide);
    EXPECT_EQ(base.Identifiant, baseAvant);
}

TEST_F(BaseReseau, InterlocutorTypesAreListedOnceAndDriveTheTransactions) {
    TBaseReseau base("B");
    TTypeInterlocuteur* type = base.AjouterTypeInterlocuteur(TTypeEssai::Classe());
    // Adding the same type twice answers the same instance and lists the name once.
    EXPECT_EQ(base.AjouterTypeInterlocuteur(TTypeEssai::Classe()), type);
    EXPECT_EQ(base.TypesInterlocuteur->GetNombreElements(), 1);
    EXPECT_EQ(base.ChercherTypeInterlocuteur(TTypeEssai::Classe()), type);
    TBaseReseau autre("A");
    // A type added through another base is registered but not listed here, so this base does not
    // find it.
    autre.AjouterTypeInterlocuteur(TTypeAutre::Classe());
    EXPECT_EQ(base.ChercherTypeInterlocuteur(TTypeAutre::Classe()), nullptr);

    base.DebuterTransaction();
    EXPECT_TRUE(base.EnTransaction());
    EXPECT_TRUE(type->EnTransaction());
    // Only listed types join the base's transaction.
    EXPECT_FALSE(TGestionnaireTypesInterlocuteur::Chercher(TTypeAutre::Classe())->EnTransaction());
    EXPECT_EQ(base.ValiderTransaction(), nullptr);
    EXPECT_NE(type->FormatterTransaction, nullptr);
    EXPECT_EQ(base.SerialiserTransaction(nullptr), nullptr);
    base.TerminerTransaction();
    EXPECT_FALSE(base.EnTransaction());
    EXPECT_FALSE(type->EnTransaction());
}

TEST_F(BaseReseau, AssigningCopiesTheIdentifierWithoutTouchingTheRegistry) {
    TBaseReseau source("S");
    TBaseReseau cible("C");
    // The target takes the source's name and identifier, yet the registry still resolves that
    // identifier to the source.
    cible.Assigner(&source, true);
    EXPECT_EQ(cible.Identifiant, source.Identifiant);
    EXPECT_EQ(cible.Nom, "S");
    EXPECT_EQ(TGestionnaireIdentificationReseau::Chercher(source.Identifiant), &source);
}

TEST_F(BaseReseau, APersistentBaseMakesPersistentTables) {
    TBasePersistante base("P");
    // The table class follows the base class, not the article class.
    EXPECT_EQ(base.CreerTable(TArticleEssai::Classe(), 0)->ClassType(), TTablePersistante::Classe());
}

TEST_F(BaseReseau, DestroyedBasesAndTablesLeaveTheRegistry) {
    TypeIdentifiantReseau idBase, idTable;
    {
        TBaseReseau base("B");
        idBase = base.Identifiant;
        idTable = Table(base, TArticleEssai::Classe())->Identifiant;
        EXPECT_NE(TGestionnaireIdentificationReseau::Chercher(idTable), nullptr);
    }
    // Destroying the base withdraws both itself and the table it owns from the registry.
    EXPECT_EQ(TGestionnaireIdentificationReseau::Chercher(idBase), nullptr);
    EXPECT_EQ(TGestionnaireIdentificationReseau::Chercher(idTable), nullptr);
}

TEST_F(BaseReseau, ATableTakesPartInTheVerificationServiceWhileItLives) {
    IVerifiable* service = nullptr;
    // The verification service is reached through its interface; the test expects QueryInterface
    // to answer 0.
    ASSERT_EQ(TSingletonVerifiables::GetService()->QueryInterface(IVerifiable::IID,
                                                                  reinterpret_cast<void**>(&service)),
              0);
    // The service's active state is saved here and restored at the end, so other tests see it
    // unchanged.
    const bool actif = TSingletonVerifiables::EstActif();
    TSingletonVerifiables::SetActif(true);
    TOptionsVerification options(OV_Globale, TypeOptionsVerification::Toutes(), false);
    {
        TBaseReseau base("B");
        TTableReseau* table = Table(base, TArticleFautif::Classe());
        auto* copie = TArticle::NouveauTransitoire(TArticleFautif::Classe(), nullptr, kAucunArticle);
        // Creating the faulty article succeeds; its failure appears only when the service verifies
        // the live table.
        ASSERT_EQ(copie->Creer(table), nullptr);
        copie->LibererTransitoire();
        TErreur* erreur = service->Verifier(&options);
        EXPECT_TRUE(Contient(erreur, "TTableReseau.Verifier"));
        EXPECT_TRUE(Contient(erreur, "article fautif"));
    }
    options.Arret = false;
    // Once the base and its table are gone, a new verification no longer reports the faulty
    // article.
    EXPECT_FALSE(Contient(service->Verifier(&options), "article fautif"));
    TSingletonVerifiables::SetActif(actif);
}

TEST_F(BaseReseau, AnArticleTravelsAsItsIdentAndItsTableByReference) {
    TBaseReseau base("B");
    TTableReseau* table = Table(base, TArticleEssai::Classe());
    ASSERT_EQ(Creer(table, 10), nullptr);
    ASSERT_EQ(Creer(table, 20), nullptr);
    // The second creation got Ident 2; its row number is looked up rather than assumed.
    const int32_t numero = table->NumeroSelonIdent(2);
    ASSERT_NE(numero, kAucunArticle);
    TArticle* article = table->Article(numero, false);
    const Octets donnees = EcrireObjet(article, nullptr);
    // An article is written as its class, a NIL slot, its Ident as an integer, then its table by
    // reference.
    EXPECT_EQ(donnees, Chaine("TArticleEssai") + Chaine("NIL") + Entier(2) + Chaine("TTableReseau") +
                           Chaine("TFSObjetParReference") + Identifiant(table->Identifiant));

    TBinaryFormatterWithSize f(nullptr, nullptr, false);
    f.EcrireObjet(article, nullptr);
    std::unique_ptr<TObject> lu(Lecteur<TBinaryFormatterWithSize>(Contenu(f))->LireObjet(nullptr));
    auto* reference = dynamic_cast<TArticleEssai*>(lu.get());
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(reference->Table, table);
    // The handle read back points into the live table, its index being the row number minus one.
    EXPECT_EQ(reference->IndiceArticle, numero - 1);
    EXPECT_EQ(reference->Code(), 20);

    // An Ident that the table does not hold, and a table that does not exist: an unset handle.
    for (const Octets& autre :
         {Chaine("TArticleEssai") + Chaine("NIL") + Entier(9) + Chaine("TTableReseau") +
              Chaine("TFSObjetParReference") + Identifiant(table->Identifiant),
          Chaine("TArticleEssai") + Chaine("NIL") + Entier(2) + Chaine("TTableReseau") +
              Chaine("TFSObjetParReference") + Identifiant(NouvelIdentifiantReseau())}) {
        // An unknown Ident or an unknown table identifier both yield a handle with no table and no
        // article rather than a read failure.
        std::unique_ptr<TObject> vide(Lecteur(autre)->LireObjet(nullptr));
        auto* handle = dynamic_cast<TArticleEssai*>(vide.get());
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(handle->Table, nullptr);
        EXPECT_EQ(handle->IndiceArticle, kAucunArticle);
    }
    // An array in place of the table: an unset handle, the array freed with the element it leaves to its
    // reader (the leak checker watches).
    std::unique_ptr<TErreur> element(TErreur::Creer("élément"));
    element->RendrePermanent();
    TArrayOfTObject tableau(32, true, false, false);
    tableau.Ajouter(element.get());
    // Any object other than a table in the table slot also gives a handle with no table.
    std::unique_ptr<TObject> sansTable(
        Lecteur(Chaine("TArticleEssai") + Chaine("NIL") + Entier(2) + EcrireObjet(&tableau, nullptr))
            ->LireObjet(nullptr));
    auto* handle = dynamic_cast<TArticleEssai*>(sansTable.get());
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->Table, nullptr);
}

TEST_F(BaseReseau, AWorkingCopyTravelsWithItsOriginsTableAndAnUnsetHandleWithNil) {
    TBaseReseau base("B");
    TTableReseau* table = Table(base, TArticleEssai::Classe());
    ASSERT_EQ(Creer(table, 10), nullptr);
    const int32_t numero = table->NumeroSelonIdent(1);
    // A working copy made from a stored article writes its origin's Ident, 1, and table, exactly
    // as the stored article would.
    TArticle* copie = TArticle::NouveauTransitoire(TArticleEssai::Classe(), table, numero);
    ASSERT_NE(copie, nullptr);
    EXPECT_EQ(EcrireObjet(copie, nullptr), Chaine("TArticleEssai") + Chaine("NIL") + Entier(1) +
                                               Chaine("TTableReseau") + Chaine("TFSObjetParReference") +
                                               Identifiant(table->Identifiant));
    copie->LibererTransitoire();
    // An unset handle writes Ident 0 and NIL in place of the table.
    TArticleEssai vierge{TConstructionVierge{}};
    EXPECT_EQ(EcrireObjet(&vierge, nullptr),
              Chaine("TArticleEssai") + Chaine("NIL") + Entier(0) + Chaine("NIL"));
}

}  // namespace

/*
 * Google tests of the referential; each one starts and ends with TReferentielManager::Finaliser,
 * so no root or node carries over between tests. Small article classes give the shapes the tree
 * must handle: a two-level hierarchy with one field per level, two classes that reference each
 * other, and a class that references its own subclass. Pairs are filled with made-up table
 * addresses that are only stored, compared and visited, never dereferenced. The verification tests
 * build faulty trees on purpose and check both the error texts and the clearing of the
 * due-for-verification mark.
 */
#include "dataengines/objectdb/tables/referentiel.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dataengines/objectdb/articles/article.h"
#include "dataengines/objectdb/columns/champ_publie.h"
#include "dataengines/objectdb/columns/champs.h"
#include "dataengines/objectdb/columns/methodes_item_info_acces.h"
#include "foundation/containers/arrays/array_of_classes.h"
#include "foundation/containers/arrays/array_of_tobject.h"
#include "foundation/object/rtti.h"
#include "foundation/parameters/parametre.h"
#include "foundation/results/erreur.h"
#include "foundation/results/options_verification.h"
#include "foundation/results/resultat.h"
#include "foundation/serialization/serializable.h"
#include "foundation/services/service_verification.h"
#include "foundation/trace/traceur.h"

namespace {

// B (one field) under TArticle, C (one more field) under B.
class TArticleRefB : public TArticle {
    TV_DECLARER_CLASSE(TArticleRefB)
};
class TArticleRefC : public TArticleRefB {
    TV_DECLARER_CLASSE(TArticleRefC)
};
// B publishes Nom and C adds Code, so C's node keeps one own field beyond its parent's count of
// one.
TV_DEFINIR_CLASSE_PUBLIEE(TArticleRefB, TArticle, Publiee("Nom", TypesPublies::String, 0))
TV_DEFINIR_CLASSE_PUBLIEE(TArticleRefC, TArticleRefB, Publiee("Code", TypesPublies::Integer, 1))

// X and Y reference each other.
class TArticleRefX : public TArticle {
    TV_DECLARER_CLASSE(TArticleRefX)
};
class TArticleRefY : public TArticle {
    TV_DECLARER_CLASSE(TArticleRefY)
};
// Registering X needs Y's node first, and Y's field points back at X. The set of classes under
// construction ends that loop.
TV_DEFINIR_CLASSE_PUBLIEE(TArticleRefX, TArticle, Publiee("VersY", TypesPublies::Classe<TArticleRefY>(), 0))
TV_DEFINIR_CLASSE_PUBLIEE(TArticleRefY, TArticle, Publiee("VersX", TypesPublies::Classe<TArticleRefX>(), 0))

// P references its own subclass Q.
class TArticleRefQ;
class TArticleRefP : public TArticle {
    TV_DECLARER_CLASSE(TArticleRefP)
};
class TArticleRefQ : public TArticleRefP {
    TV_DECLARER_CLASSE(TArticleRefQ)
};
// Building P's node needs Q's node, and Q's parent is P itself.
TV_DEFINIR_CLASSE_PUBLIEE(TArticleRefP, TArticle, Publiee("VersQ", TypesPublies::Classe<TArticleRefQ>(), 0))
TV_DEFINIR_CLASSE(TArticleRefQ, TArticleRefP)

class TObjetNonArticle : public TObject {
    TV_DECLARER_CLASSE(TObjetNonArticle)
};
// Not derived from TArticle, so it never gets a node.
TV_DEFINIR_CLASSE(TObjetNonArticle, TObject)

// Records every table it is shown; stops at the Arret-th when Arret > 0.
class TRelever : public TCustomTraiterInstance {
  public:
    bool Traiter(TObject* Instance) override {
        Vus.push_back(Instance);
        // Example: with Arret 2 over three tables, the second call answers true, the third table
        // is never shown, and the walk reports a stop.
        return Arret > 0 && static_cast<int32_t>(Vus.size()) == Arret;
    }
    std::vector<TObject*> Vus;
    int32_t Arret = 0;
};

// The pointer serves only as an identity in pairs and walks; it must never be dereferenced.
TCustomTable* FausseTable(uintptr_t Adresse) {
    return reinterpret_cast<TCustomTable*>(Adresse);
}

class ReferentielTest : public ::testing::Test {
  protected:
    // Each test starts from an empty referential.
    void SetUp() override { TReferentielManager::Finaliser(); }
    // Finalised again after the test, so no node or registration leaks into the next one.
    void TearDown() override { TReferentielManager::Finaliser(); }

    // Racine builds the root if it is missing. Returns nullptr when the class has no node yet.
    static TNoeudReferentiel* Noeud(TClass Classe) {
        return TReferentielManager::Racine()->ChercherNoeud(Classe);
    }
};

TEST_F(ReferentielTest, ClassNodeCreatesItsAncestorsWithTheirOwnFields) {
    EXPECT_FALSE(TReferentielManager::EstCree());
    // One registration of C builds the root for TArticle, then B, then C under B.
    ASSERT_TRUE(TReferentiel::EnregistrerClasse(TArticleRefC::Classe()));
    EXPECT_TRUE(TReferentielManager::EstCree());
    TNoeudReferentiel* racine = TReferentielManager::Racine();
    TNoeudReferentiel* b = Noeud(TArticleRefB::Classe());
    TNoeudReferentiel* c = Noeud(TArticleRefC::Classe());
    ASSERT_NE(b, nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(b->Pere(), racine);
    EXPECT_EQ(c->Pere(), b);
    EXPECT_EQ(racine->ClasseArticle, TArticle::Classe());
    EXPECT_EQ(c->Profondeur, 2);
    // Address 0.0.0: the root is 0, B is its first child, and C is B's first child, at depth 2.
    EXPECT_EQ(c->Adresse(), "0.0.0");
    EXPECT_EQ(b->NombreChampsPropres(), 1);
    EXPECT_EQ(c->NombreChampsPropres(), 1);
    EXPECT_EQ(c->ChampsPropres_->Champ(0)->Libelle, "Code");
    // Nombre champs counts own fields only, and no table is recorded.
    EXPECT_EQ(c->TexteTrace(),
              "Classe = TArticleRefC; Adresse = 0.0.0; Nombre champs = 1; Nombre tables = 0");

    std::unique_ptr<TListeChampsPublies> tous = TReferentiel::ChampsPublies(TArticleRefC::Classe());
    ASSERT_EQ(tous->GetNombreElements(), 2);
    // Inherited fields come first: B's Nom, then C's Code.
    EXPECT_EQ(tous->Champ(0)->Libelle, "Nom");
    EXPECT_EQ(tous->Champ(1)->Libelle, "Code");
    std::unique_ptr<TListeChampsPublies> propres = c->ChampsPropres();
    ASSERT_EQ(propres->GetNombreElements(), 1);
    EXPECT_EQ(propres->Champ(0)->Libelle, "Code");

    // Asking again finds the same node; nothing else is added.
    EXPECT_TRUE(TReferentiel::EnregistrerClasse(TArticleRefB::Classe()));
    EXPECT_EQ(racine->NombreFils(), 1);
}

TEST_F(ReferentielTest, UnknownOrForeignClassesGiveEmptyAnswers) {
    EXPECT_FALSE(TReferentiel::EnregistrerClasse(TObjetNonArticle::Classe()));
    // A non-article class and a null class are both refused.
    EXPECT_FALSE(TReferentiel::EnregistrerClasse(nullptr));
    EXPECT_EQ(TReferentiel::ChampsPublies(TObjetNonArticle::Classe())->GetNombreElements(), 0);
    // A class whose node was never asked for has no fields yet.
    EXPECT_EQ(TReferentiel::ChampsPublies(TArticleRefC::Classe())->GetNombreElements(), 0);
    // B has no node, so there is no path and no table.
    EXPECT_EQ(TReferentiel::InfosAccesChamp(TArticleRefB::Classe(), 0), nullptr);
    EXPECT_EQ(TReferentiel::ListeTables(TArticleRefB::Classe(), nullptr)->GetNombreElements(), 0);
    EXPECT_EQ(TReferentiel::NombreTablesBase(nullptr), 0);
}

TEST_F(ReferentielTest, MutualReferencesEndAndReferencedClassComesFirst) {
    ASSERT_TRUE(TReferentiel::EnregistrerClasse(TArticleRefX::Classe()));
    TNoeudReferentiel* x = Noeud(TArticleRefX::Classe());
    TNoeudReferentiel* y = Noeud(TArticleRefY::Classe());
    ASSERT_NE(x, nullptr);
    ASSERT_NE(y, nullptr);
    // X's field names Y, so Y's node is built first and sits at position 0, with X at 1.
    EXPECT_EQ(y->Position, 0);
    EXPECT_EQ(x->Position, 1);
    // X comes after Y among the root's children, which gives -1. The root is X's ancestor, which
    // gives 0.
    EXPECT_EQ(TNoeudReferentiel::Comparer(x, y), -1);
    EXPECT_EQ(TNoeudReferentiel::Comparer(y, x), 1);
    EXPECT_EQ(TNoeudReferentiel::Comparer(TReferentielManager::Racine(), x), 0);
    EXPECT_EQ(TNoeudReferentiel::Comparer(x, x), 0);
    // The construction set is empty again once registration ends.
    EXPECT_EQ(TReferentielManager::ClassesEnConstruction()->GetNombreElements(), 0);
}

TEST_F(ReferentielTest, ClassReferencingItsOwnSubclassEnds) {
    ASSERT_TRUE(TReferentiel::EnregistrerClasse(TArticleRefP::Classe()));
    ASSERT_TRUE(TReferentiel::EnregistrerClasse(TArticleRefQ::Classe()));
    // Q lands under P, not under the root, even though P references Q.
    EXPECT_EQ(Noeud(TArticleRefQ::Classe())->Pere(), Noeud(TArticleRefP::Classe()));
}

TEST_F(ReferentielTest, ComparerOrdersCousinsByTheirAncestorsPositions) {
    TReferentiel::EnregistrerClasse(TArticleRefC::Classe());  // 0.0 B, 0.0.0 C
    TReferentiel::EnregistrerClasse(TArticleRefY::Classe());  // 0.1 X, 0.2 Y
    TNoeudReferentiel* c = Noeud(TArticleRefC::Classe());
    TNoeudReferentiel* y = Noeud(TArticleRefY::Classe());
    EXPECT_EQ(y->Adresse(), "0.2");
    // The common ancestor is the root. C's branch B, at position 0, comes before Y at position 2,
    // which gives 1; C below B gives 0.
    EXPECT_EQ(TNoeudReferentiel::Comparer(c, y), 1);
    EXPECT_EQ(TNoeudReferentiel::Comparer(y, c), -1);
    EXPECT_EQ(TNoeudReferentiel::Comparer(c, Noeud(TArticleRefB::Classe())), 0);
}

// Base-less tables are registered under base nullptr; the table pointers are only stored and visited here.
TEST_F(ReferentielTest, BaseLessPairsGoUpToTheRootAndLeaveWithTheLastTable) {
    TNoeudReferentiel* racine = TReferentielManager::Racine();
    TNoeudReferentiel::NoeudPourClasse(racine, TArticleRefC::Classe());
    TNoeudReferentiel* b = Noeud(TArticleRefB::Classe());
    TNoeudReferentiel* c = Noeud(TArticleRefC::Classe());
    // C's table gives C the pair (nullptr, table), and its ancestors B and the root get (nullptr,
    // nullptr).
    c->AjouterTable(nullptr, FausseTable(0x1000));
    ASSERT_TRUE(c->PaireDe(nullptr).has_value());
    EXPECT_EQ(c->PaireDe(nullptr)->Table, FausseTable(0x1000));
    ASSERT_TRUE(b->PaireDe(nullptr).has_value());
    EXPECT_EQ(b->PaireDe(nullptr)->Table, nullptr);
    EXPECT_TRUE(racine->PaireDe(nullptr).has_value());

    // B gets a table of its own: its pair takes it; removing C's keeps B's.
    b->AjouterTable(nullptr, FausseTable(0x2000));
    EXPECT_EQ(b->PaireDe(nullptr)->Table, FausseTable(0x2000));
    TRelever relever;
    racine->ParcourirTables(&relever, nullptr);
    // Each node's pairs come before its children's, so B's table is shown before C's.
    EXPECT_EQ(relever.Vus, (std::vector<TObject*>{reinterpret_cast<TObject*>(0x2000),
                                                  reinterpret_cast<TObject*>(0x1000)}));
    // An unregistered table is refused, and nothing changes.
    EXPECT_FALSE(c->RetirerTable(nullptr, FausseTable(0x3000)));
    EXPECT_TRUE(c->RetirerTable(nullptr, FausseTable(0x1000)));
    EXPECT_FALSE(c->PaireDe(nullptr).has_value());
    EXPECT_TRUE(b->PaireDe(nullptr).has_value());
    EXPECT_TRUE(racine->PaireDe(nullptr).has_value());
    // With no table left below, this last removal clears B's pair and the root's too.
    EXPECT_TRUE(b->RetirerTable(nullptr, FausseTable(0x2000)));
    EXPECT_FALSE(b->PaireDe(nullptr).has_value());
    EXPECT_FALSE(racine->PaireDe(nullptr).has_value());
}

TEST_F(ReferentielTest, RemovingATableThatDescendantsOutliveKeepsAnEmptyPair) {
    TNoeudReferentiel* racine = TReferentielManager::Racine();
    TNoeudReferentiel::NoeudPourClasse(racine, TArticleRefC::Classe());
    TNoeudReferentiel* b = Noeud(TArticleRefB::Classe());
    TNoeudReferentiel* c = Noeud(TArticleRefC::Classe());
    b->AjouterTable(nullptr, FausseTable(0x2000));
    c->AjouterTable(nullptr, FausseTable(0x1000));
    EXPECT_TRUE(b->RetirerTable(nullptr, FausseTable(0x2000)));
    ASSERT_TRUE(b->PaireDe(nullptr).has_value());
    // B keeps (nullptr, nullptr) because C still holds a base-less table.
    EXPECT_EQ(b->PaireDe(nullptr)->Table, nullptr);
    TRelever relever;
    // The empty pair is not shown to the visitor. The result is false because TRelever never stops
    // the walk.
    EXPECT_FALSE(racine->ParcourirTables(&relever, nullptr));
    EXPECT_EQ(relever.Vus, std::vector<TObject*>{reinterpret_cast<TObject*>(0x1000)});
    c->RetirerTable(nullptr, FausseTable(0x1000));
}

TEST_F(ReferentielTest, WalkStopsWhenTheVisitorAnswersTrue) {
    TNoeudReferentiel* racine = TReferentielManager::Racine();
    TNoeudReferentiel::NoeudPourClasse(racine, TArticleRefC::Classe());
    // Registering X also builds Y's node, which then takes the third table.
    TNoeudReferentiel::NoeudPourClasse(racine, TArticleRefX::Classe());
    Noeud(TArticleRefC::Classe())->AjouterTable(nullptr, FausseTable(0x1000));
    Noeud(TArticleRefX::Classe())->AjouterTable(nullptr, FausseTable(0x2000));
    Noeud(TArticleRefY::Classe())->AjouterTable(nullptr, FausseTable(0x3000));
    TRelever relever;
    relever.Arret = 2;
    // The second table stops the walk, which reports the stop with true.
    EXPECT_TRUE(TReferentiel::ParcourirTables(&relever, nullptr));
    EXPECT_EQ(relever.Vus.size(), 2u);
    // The count is not cut short: it covers all three base-less tables.
    EXPECT_EQ(TReferentiel::NombreTablesBase(nullptr), 3);
    for (TClass k : {TArticleRefC::Classe(), TArticleRefX::Classe(), TArticleRefY::Classe()})
        Noeud(k)->RetirerTable(nullptr, Noeud(k)->PaireDe(nullptr)->Table);
    EXPECT_EQ(TReferentiel::NombreTablesBase(nullptr), 0);
}

TEST_F(ReferentielTest, ReferentialXmlWritesNodesWithTheirOwnFields) {
    TReferentiel::EnregistrerClasse(TArticleRefC::Classe());
    pugi::xml_document document;
    pugi::xml_node referentiel = document.append_child("referentiel");
    TReferentielManager::Racine()->SaveToXMLNode(referentiel, nullptr);
    std::ostringstream texte;
    // Raw output without a declaration lets the whole text be compared as one string.
    document.save(texte, "", pugi::format_raw | pugi::format_no_declaration);
    // Each node writes only its own fields, so TArticle has no champ and C lists only Code. Field
    // types are written in capitals.
    EXPECT_EQ(texte.str(),
              "<referentiel><noeud classe=\"TArticle\"><noeud classe=\"TArticleRefB\"><champ nom=\"Nom\" "
              "type=\"STRING\"/><noeud classe=\"TArticleRefC\"><champ nom=\"Code\" "
              "type=\"INTEGER\"/></noeud></noeud></noeud></referentiel>");
}

// The verifier runs only while the referential is due for verification.
TEST_F(ReferentielTest, VerificationOfASoundTreeFindsNothingAndClearsTheMark) {
    TReferentiel::EnregistrerClasse(TArticleRefC::Classe());
    // Registering changed the children, which set the mark.
    EXPECT_TRUE(TReferentielManager::AVerifier());
    TOptionsVerification options(OV_Globale, TypeOptionsVerification::Toutes(), false);
    TVerifierReferentiel* verifier = TReferentielManager::Racine()->Verifiable();
    // A sound tree gives no error, and the check clears the mark.
    EXPECT_EQ(verifier->Verifier(&options), nullptr);
    EXPECT_FALSE(TReferentielManager::AVerifier());
}

TEST_F(ReferentielTest, VerificationReportsPairsWithoutParentPairAndBadPaths) {
    TReferentiel::EnregistrerClasse(TArticleRefC::Classe());
    TNoeudReferentiel* c = Noeud(TArticleRefC::Classe());
    // A base-less pair put on C alone: its parent has no pair for it.
    c->AjouterBase(nullptr, nullptr);
    // A path on C's own field whose step names a field that is no reference.
    auto chemin = std::make_unique<TInfosAcces>(32, true, false, false);
    chemin->Ajouter(TypeItemInfoAcces{TArticleRefC::Classe(), 0, nullptr});
    c->ChampsPropres_->Champ(0)->SetInfosAcces(std::move(chemin));
    // Set explicitly, so the verifier runs whatever earlier steps left of the mark.
    TReferentielManager::MarquerAVerifier();
    TOptionsVerification options(OV_Globale, TypeOptionsVerification::Toutes(), false);
    TErreur* erreur = TReferentielManager::Racine()->Verifiable()->Verifier(&options);
    ASSERT_NE(erreur, nullptr);
    // Node errors are gathered under the verifier's own error.
    EXPECT_EQ(erreur->GetMessage(), "TVerifierReferentiel.Verifier");
    ASSERT_EQ(erreur->NombreFils(), 1);
    TResultat* premier = erreur->Enfant(0);
    // The trace counts the (nullptr, nullptr) pair as a table, hence Nombre tables = 1.
    EXPECT_EQ(
        premier->GetMessage(),
        "Table et Base à NIL pour le noeud : Classe = TArticleRefC; Adresse = 0.0.0; Nombre champs = 1; "
        "Nombre tables = 1");
    ASSERT_EQ(premier->NombreFils(), 1);
    // The path error is appended as a child of the node's first error, not as a sibling.
    EXPECT_EQ(premier->Enfant(0)->GetMessage(), "L'élément (TArticleRefC, 0) du chemin est incorrect");
    // Field numbers run over all published fields, inherited first. For C, 0 is B's Nom, which has
    // no path, 1 is Code, and 2 is past the end.
    EXPECT_EQ(TReferentiel::InfosAccesChamp(TArticleRefC::Classe(), 1),
              c->ChampsPropres_->Champ(0)->InfosAcces.get());
    EXPECT_EQ(TReferentiel::InfosAccesChamp(TArticleRefC::Classe(), 0), nullptr);
    EXPECT_EQ(TReferentiel::InfosAccesChamp(TArticleRefC::Classe(), 2), nullptr);
    // Removes the extra pair, so the tree is sound again.
    c->RetirerBase(nullptr);
}

TEST_F(ReferentielTest, NodeUnderTheWrongParentIsReportedWithBothClassNames) {
    TReferentiel::EnregistrerClasse(TArticleRefB::Classe());
    // C's node hung straight under the root, where B's node should be its parent.
    TReferentielManager::Racine()->AjouterFils(new TNoeudReferentiel(TArticleRefC::Classe()));
    // Registration and AjouterFils both set the mark, and nothing has cleared it yet.
    EXPECT_TRUE(TReferentielManager::AVerifier());
    TOptionsVerification options(OV_Globale, TypeOptionsVerification::Toutes(), false);
    TErreur* erreur = TReferentielManager::Racine()->Verifiable()->Verifier(&options);
    ASSERT_NE(erreur, nullptr);
    EXPECT_EQ(
        erreur->Enfant(0)->GetMessage(),
        "La classe du noeud parent (TArticle) n'est pas un ancêtre de la classe du noeud (TArticleRefB)");
    // Checked once: the mark is cleared.
    EXPECT_EQ(TReferentielManager::Racine()->Verifiable()->Verifier(&options), nullptr);
}

TEST_F(ReferentielTest, VerificationServiceRunReachesTheReferential) {
    TReferentiel::EnregistrerClasse(TArticleRefB::Classe());
    TReferentielManager::Racine()->AjouterFils(new TNoeudReferentiel(TArticleRefC::Classe()));
    IVerifiable* service = nullptr;
    // QueryInterface answers 0 on success.
    ASSERT_EQ(TSingletonVerifiables::GetService()->QueryInterface(IVerifiable::IID,
                                                                  reinterpret_cast<void**>(&service)),
              0);
    const bool actif = TSingletonVerifiables::EstActif();
    // The service is switched on for this run, and its previous state is restored afterwards.
    TSingletonVerifiables::SetActif(true);
    TOptionsVerification options(OV_Globale, TypeOptionsVerification::Toutes(), false);
    TErreur* erreur = service->Verifier(&options);
    TSingletonVerifiables::SetActif(actif);
    ASSERT_NE(erreur, nullptr);
    EXPECT_EQ(erreur->GetMessage(), "TServiceVerifiables.Verifier");
    // The service's error wraps the referential verifier's error as its single child.
    ASSERT_EQ(erreur->NombreFils(), 1);
    EXPECT_EQ(erreur->Enfant(0)->GetMessage(), "TVerifierReferentiel.Verifier");
}

TEST_F(ReferentielTest, NodeTraceNamesClassAndAddress) {
    TReferentiel::EnregistrerClasse(TArticleRefC::Classe());
    TCustomTraceur traceur;
    const std::string texte = Noeud(TArticleRefC::Classe())->Tracer(false, &traceur);
    EXPECT_NE(texte.find("Classe = TArticleRefC"), std::string::npos);
    EXPECT_NE(texte.find("Adresse = 0.0.0"), std::string::npos);
    // Even without detail, the trace lists the own field Code.
    EXPECT_NE(texte.find("Code"), std::string::npos);
}

TEST_F(ReferentielTest, RootIsRegisteredWithTheVerificationService) {
    IVerifiable* verifiable = TReferentielManager::Racine()->Verifiable();
    // Already in the service's list: not appended again.
    EXPECT_FALSE(TSingletonVerifiables::Ajouter(verifiable));
    // Retirer and then Ajouter leave the service as it was, each answering true.
    EXPECT_TRUE(TSingletonVerifiables::Retirer(verifiable));
    EXPECT_TRUE(TSingletonVerifiables::Ajouter(verifiable));
}

}  // namespace

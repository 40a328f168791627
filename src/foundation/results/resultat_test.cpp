/*
 * Tests TResultat and its error subclasses under the fixture Resultat. Before each test the
 * fixture finalises the finalisable classes, empties the collector and reruns the start-ups; after
 * each test it runs one more collector pass. Byte helpers build little-endian Int32 values and
 * length-prefixed strings, so each expected stream form can be assembled by hand and compared with
 * what TBinaryFormatter writes. Ecrire and Relire take an object through a fresh in-memory
 * formatter and back. TErreurComptee counts its destructions, so a test can see exactly which
 * nodes a collector pass or a failed read frees.
 */
#include "foundation/results/resultat.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/containers/arrays/array_of_tobject.h"
#include "foundation/object/classe_finalisable.h"
#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/parameters/parametre.h"
#include "foundation/results/erreur.h"
#include "foundation/serialization/binary_formatter.h"
#include "foundation/services/ramasse_miettes.h"
#include "foundation/services/services_application.h"
#include "foundation/trace/traceur.h"
#include "platform/streams/flux_erreurs.h"

namespace {

using Octets = std::vector<uint8_t>;

// a is taken by value, so the caller's left operand stays untouched; only the copy grows and is
// returned.
Octets operator+(Octets a, const Octets& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Writes the value low byte first: Entier(1) is 01 00 00 00 and Entier(-1) is FF FF FF FF. Going
// through uint32_t keeps the shifts well defined for negative values.
Octets Entier(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    return {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
            static_cast<uint8_t>(u >> 24)};
}

// Writes the Int32 byte length, then the raw bytes: Chaine("NIL") is 03 00 00 00 followed by N, I,
// L. The length counts bytes, not characters, so accented text counts every byte it is encoded
// with.
Octets Chaine(std::string_view s) {
    return Entier(static_cast<int32_t>(s.size())) + Octets(s.begin(), s.end());
}

// The bytes of an error of class Classe holding Message, still temporary, followed by its child count.
// The parameter list is a sparse object array of one page of 32 slots (not owning, with duplicates, not
// sorted, dynamic, criterion 0, maximum 2147483647) holding one record in slot 0: the TParametrePublie of
// LeMessage, declared by TErreur, type "STRING" of kind 10, whose parameter is a TParametreString named
// LeMessage (index 0, not temporary) holding Message.
Octets OctetsErreur(std::string_view Classe, std::string_view Message, int32_t NombreFils) {
    // This is the occupation map of the 32-slot page, one byte per slot. Only slot 0 is marked
    // used, because the list holds a single record.
    Octets occupation(32, 0);
    occupation[0] = 1;
    return Chaine(Classe) + Chaine("NIL") + Octets{0x01} + Chaine("TListeParametresPublies") + Chaine("NIL") +
           Octets{0x00} + Entier(32) + Octets{0x01, 0x00} + Entier(32) + Octets{0x01} + Entier(0) +
           Entier(2147483647) + Entier(1) + occupation + Entier(0) + Chaine("TParametrePublie") +
           Chaine("NIL") + Chaine("TErreur") + Chaine("LeMessage") + Chaine("STRING") + Entier(10) +
           Chaine("TParametreString") + Chaine("NIL") + Chaine("LeMessage") + Entier(0) + Octets{0x00} +
           Chaine(Message) + Chaine(Classe) + Chaine("TParametrePublie") + Entier(NombreFils);
}

// Uses a formatter built on memory. If it answers a null buffer, the function gives empty bytes
// instead of building a vector from a null pointer.
Octets Ecrire(TObject* o) {
    TBinaryFormatter f(nullptr, nullptr, false);
    f.EcrireObjet(o, nullptr);
    const uint8_t* m = f.GetMemoire();
    return m == nullptr ? Octets{} : Octets(m, m + f.GetTaille());
}

// The formatter is rewound to 0 after loading, so LireObjet starts at the class name. Whether the
// caller or the collector owns the object returned depends on the flag the stream carries.
TObject* Relire(const Octets& o) {
    TBinaryFormatter f(nullptr, nullptr, false);
    f.Ecrire(o.data(), static_cast<int32_t>(o.size()));
    f.SetPosition(0);
    return f.LireObjet(nullptr);
}

// An error that counts its destructions, to see what a collector pass frees.
class TErreurComptee : public TErreur {
    TV_DECLARER_CLASSE(TErreurComptee)
    explicit TErreurComptee(const std::string& Message) : TErreur(Message) {}
    explicit TErreurComptee(TConstructionVierge v) : TErreur(v) {}
    // Counts in the destructor, so every path that frees the object is seen: an explicit delete, a
    // collector pass, or the cleanup after a failed read. The counter is shared by all tests and
    // SetUp resets it.
    ~TErreurComptee() override { ++Detruites; }
    static inline int Detruites = 0;
};

}  // namespace

TV_DEFINIR_CLASSE_VIERGE(TErreurComptee, TErreur)

namespace {

class Resultat : public ::testing::Test {
  protected:
    // The collector is switched on and run before the start-ups, so objects left by an earlier
    // test are freed first. Detruites is reset only after that pass, so those frees are not
    // counted.
    void SetUp() override {
        FinaliserClassesFinalisables();
        TSingletonRamasseMiettes::SetActif(true);
        TSingletonRamasseMiettes::Executer();
        InitialiserParametres();
        InitialiserModuleArrayOfTObject();
        InitialiserProprietesPubliees();
        InitialiserModuleResultat();
        TErreurComptee::Detruites = 0;
    }
    // Frees whatever the test left temporary, and does it before the classes are finalised.
    void TearDown() override {
        TSingletonRamasseMiettes::Executer();
        FinaliserClassesFinalisables();
    }

    // An object is held by the collector exactly when it has an index in the collector's list.
    static bool Collecte(TObject* o) { return TSingletonRamasseMiettes::IndiceDe(o) >= 0; }
};

TEST_F(Resultat, TheThreeQueriesOfEachKind) {
    struct Cas {
        const char* nom;
        TResultat* resultat;
        bool erreur, annulation;
        std::string message;
    };
    // Covers each kind of result, including an error whose message is empty: it is still an error
    // even though it has no text.
    const Cas cas[] = {
        {"plain result", CreerResultat<TResultat>(), false, false, ""},
        {"error", TErreur::Creer("TTable.Creer : Impossible de créer l'article"), true, false,
         "TTable.Creer : Impossible de créer l'article"},
        {"cancellation", TErreurAnnulation::Creer("Annulé"), true, true, "Annulé"},
        {"error with an empty message", TErreur::Creer(""), true, false, ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        IResultat* r = nullptr;
        // Supports fills r through the interface query. A result that did not offer IResultat
        // fails here, before any of the three queries is asked.
        ASSERT_TRUE(Supports(c.resultat, r));
        EXPECT_EQ(r->EstErreur(), c.erreur);
        EXPECT_EQ(r->EstAnnulation(), c.annulation);
        EXPECT_EQ(r->GetMessage(), c.message);
        // Creating a result alone leaves it temporary, childless and a root.
        EXPECT_TRUE(c.resultat->EstTemporaire());
        EXPECT_EQ(c.resultat->NombreFils(), 0);
        EXPECT_EQ(c.resultat->GetParent(), nullptr);
    }
    auto* erreur = static_cast<TErreur*>(cas[1].resultat);
    // The message property found at index iLeMessage holds the same text that GetLeMessage
    // answers.
    EXPECT_EQ(erreur->GetChaineParIndice(TErreur::iLeMessage), erreur->GetLeMessage());
}

TEST_F(Resultat, StartUpRegistersTheFourClassesByName) {
    // Finalising first removes the registrations SetUp made. The lookups that follow therefore
    // show that one start-up call re-registers all four classes.
    FinaliserClassesFinalisables();
    InitialiserModuleResultat();
    EXPECT_EQ(TGestionnaireNomsDeClasse::Trouver("TResultat"), TResultat::Classe());
    EXPECT_EQ(TGestionnaireNomsDeClasse::Trouver("EResultat"), EResultat::Classe());
    EXPECT_EQ(TGestionnaireNomsDeClasse::Trouver("TErreur"), TErreur::Classe());
    EXPECT_EQ(TGestionnaireNomsDeClasse::Trouver("TErreurAnnulation"), TErreurAnnulation::Classe());
}

// Ajouter and the tree it builds: order, re-parenting, refusals, destruction of either end.
TEST_F(Resultat, AjouterAppendsChildrenInOrderAndMovesAChildFromItsOldParent) {
    TErreur* a = TErreur::Creer("a");
    TErreur* b = TErreur::Creer("b");
    TErreur* x = TErreur::Creer("x");
    TErreur* y = TErreur::Creer("y");
    a->Ajouter(x);
    a->Ajouter(y);
    a->Ajouter(nullptr);
    a->Ajouter(x);  // a child already: nothing moves
    ASSERT_EQ(a->NombreFils(), 2);
    EXPECT_EQ(a->Enfant(0), x);
    EXPECT_EQ(a->Enfant(1), y);
    EXPECT_EQ(x->GetParent(), static_cast<INoeud*>(a));
    EXPECT_EQ(x->Racine(), static_cast<INoeud*>(a));

    // Moving x out of a lets y close up to index 0. x then belongs to b alone.
    b->Ajouter(x);
    ASSERT_EQ(a->NombreFils(), 1);
    EXPECT_EQ(a->Enfant(0), y);
    ASSERT_EQ(b->NombreFils(), 1);
    EXPECT_EQ(x->GetParent(), static_cast<INoeud*>(b));

    // A result never descends from itself.
    EXPECT_THROW(x->Ajouter(b), std::invalid_argument);
    // Attaching a result to itself is refused just as attaching an ancestor is.
    EXPECT_THROW(x->Ajouter(x), std::invalid_argument);
    // A refused link changes nothing: x stays childless and b stays a root.
    EXPECT_EQ(x->NombreFils(), 0);
    EXPECT_EQ(b->GetParent(), nullptr);
    // a now has one child, so index 1 is past the end.
    EXPECT_THROW(a->GetFils(1), std::out_of_range);
}

TEST_F(Resultat, DestroyingAParentLeavesItsChildrenRootsAndDestroyingAChildLeavesItsParent) {
    // The parent and fils2 are made permanent, so the unique_ptrs own them. fils1 and fils3 stay
    // the collector's.
    auto parent = std::unique_ptr<TErreur>(TErreur::Creer("parent"));
    parent->RendrePermanent();
    TErreur* fils1 = TErreur::Creer("1");
    auto fils2 = std::unique_ptr<TErreur>(TErreur::Creer("2"));
    fils2->RendrePermanent();
    TErreur* fils3 = TErreur::Creer("3");
    parent->Ajouter(fils1);
    parent->Ajouter(fils2.get());
    parent->Ajouter(fils3);

    // Destroying the middle child removes it from the parent. The other two keep their order and
    // close up.
    fils2.reset();
    ASSERT_EQ(parent->NombreFils(), 2);
    EXPECT_EQ(parent->Enfant(0), fils1);
    EXPECT_EQ(parent->Enfant(1), fils3);

    // Freeing the parent turns its children into roots but does not free them.
    parent.reset();
    EXPECT_EQ(fils1->GetParent(), nullptr);
    EXPECT_EQ(fils3->GetParent(), nullptr);
    EXPECT_TRUE(Collecte(fils1));  // still the collector's: freed at its next pass
}

// TErreur::AjouterA gathers failures under one parent made at the first failure.
TEST_F(Resultat, AjouterACreatesTheTitledParentOnlyAtTheFirstFailure) {
    TResultat* resultat = nullptr;
    // A null error creates nothing, so the caller's pointer stays null.
    TErreur::AjouterA(nullptr, resultat, "TCustomVerifiable.Verifier");
    EXPECT_EQ(resultat, nullptr);

    TErreur* e1 = TErreur::Creer("e1");
    TErreur* e2 = TErreurAnnulation::Creer("e2");
    // The first real failure creates a temporary TErreur titled with the given text and hands it
    // back through resultat.
    TErreur::AjouterA(e1, resultat, "TCustomVerifiable.Verifier");
    ASSERT_NE(resultat, nullptr);
    TResultat* premier = resultat;
    // Later calls find the parent already made, so their titles are ignored.
    TErreur::AjouterA(nullptr, resultat, "autre titre");
    TErreur::AjouterA(e2, resultat, "autre titre");
    EXPECT_EQ(resultat, premier);
    EXPECT_EQ(resultat->ClassType(), TErreur::Classe());
    EXPECT_TRUE(resultat->EstErreur());
    EXPECT_EQ(resultat->GetMessage(), "TCustomVerifiable.Verifier");
    EXPECT_TRUE(resultat->EstTemporaire());
    ASSERT_EQ(resultat->NombreFils(), 2);
    EXPECT_EQ(resultat->Enfant(0), e1);
    EXPECT_EQ(resultat->Enfant(1), e2);

    // A parent given by the caller is kept, whatever its class; the typed form behaves the same.
    TResultat* informatif = CreerResultat<TResultat>();
    TResultat* garde = informatif;
    // The parent the caller supplies is kept as it is, even though it is a plain informative
    // result.
    TErreur::AjouterA(TErreur::Creer("e3"), garde, "titre");
    EXPECT_EQ(garde, informatif);
    EXPECT_EQ(informatif->NombreFils(), 1);

    TErreur* type = nullptr;
    // The overload taking a TErreur* has the same two cases: a null error leaves the pointer null,
    // and a real one creates the titled parent.
    TErreur::AjouterA(nullptr, type, "Erreur Verification Articles");
    EXPECT_EQ(type, nullptr);
    TErreur::AjouterA(TErreur::Creer("e4"), type, "Erreur Verification Articles");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->GetLeMessage(), "Erreur Verification Articles");
    EXPECT_EQ(type->Enfant(0)->GetMessage(), "e4");
}

// Results are temporary: a pass frees parent and children alike unless each was made permanent.
TEST_F(Resultat, ACollectorPassFreesATemporaryTreeParentAndChildren) {
    // Builds four temporary nodes, two levels deep. One pass frees all of them, whatever their
    // place in the tree.
    TErreurComptee* parent = CreerResultat<TErreurComptee>("parent");
    parent->Ajouter(CreerResultat<TErreurComptee>("1"));
    parent->Ajouter(CreerResultat<TErreurComptee>("2"));
    parent->Enfant(1)->Ajouter(CreerResultat<TErreurComptee>("2.1"));
    TSingletonRamasseMiettes::Executer();
    EXPECT_EQ(TErreurComptee::Detruites, 4);
}

TEST_F(Resultat, ATreeMadePermanentNodeByNodeKeepsItsLinksAcrossPasses) {
    TErreurComptee* parent = CreerResultat<TErreurComptee>("parent");
    TErreurComptee* f1 = CreerResultat<TErreurComptee>("1");
    TErreurComptee* f2 = CreerResultat<TErreurComptee>("2");
    parent->Ajouter(f1);
    parent->Ajouter(f2);
    for (TResultat* r :
         {static_cast<TResultat*>(parent), static_cast<TResultat*>(f1), static_cast<TResultat*>(f2)})
        r->RendrePermanent();
    // The later test frees a temporary child through the same call, so these runs include
    // collector passes. Here every node is permanent, so nothing is freed and every link survives.
    TServicesApplication::Executer(0);
    TServicesApplication::Executer(0);
    EXPECT_EQ(TErreurComptee::Detruites, 0);
    ASSERT_EQ(parent->NombreFils(), 2);
    EXPECT_EQ(parent->Enfant(0), f1);
    EXPECT_EQ(parent->Enfant(1), f2);
    EXPECT_EQ(f2->GetParent(), static_cast<INoeud*>(parent));
    // Each permanent node is the test's to delete. Deleting the parent first leaves f1 and f2 as
    // roots, so their own deletes never reach the freed parent.
    delete parent;
    delete f1;
    delete f2;
    EXPECT_EQ(TErreurComptee::Detruites, 3);
}

TEST_F(Resultat, APermanentParentLosesItsTemporaryChildrenAtTheNextPass) {
    std::unique_ptr<TErreurComptee> parent(CreerResultat<TErreurComptee>("parent"));
    parent->RendrePermanent();
    parent->Ajouter(CreerResultat<TErreurComptee>("1"));
    TErreurComptee* garde = CreerResultat<TErreurComptee>("2");
    parent->Ajouter(garde);
    // Becoming permanent after being attached still protects garde from the pass.
    garde->RendrePermanent();
    TServicesApplication::Executer(0);
    // Only child 1 is freed, and its destructor takes it out of the parent.
    EXPECT_EQ(TErreurComptee::Detruites, 1);
    ASSERT_EQ(parent->NombreFils(), 1);
    EXPECT_EQ(parent->Enfant(0), garde);
    parent.reset();
    // The parent's destructor left garde a root; garde stays permanent, so the test deletes it.
    EXPECT_EQ(garde->GetParent(), nullptr);
    delete garde;
}

// The stream form, byte for byte, and the round trip by class name.
TEST_F(Resultat, AnErrorWithoutChildHasItsExactLayout) {
    TErreur* erreur = TErreur::Creer("Le fichier a.txt n'existe pas");
    const Octets attendu = OctetsErreur("TErreur", "Le fichier a.txt n'existe pas", 0);
    // Writing the error byte for byte matches OctetsErreur with a child count of 0.
    EXPECT_EQ(Ecrire(erreur), attendu);

    std::unique_ptr<TObject> lu(Relire(attendu));
    auto* relu = dynamic_cast<TErreur*>(lu.get());
    ASSERT_NE(relu, nullptr);
    EXPECT_EQ(relu->GetMessage(), "Le fichier a.txt n'existe pas");
    EXPECT_EQ(relu->GetChaineParIndice(0), "Le fichier a.txt n'existe pas");
    EXPECT_TRUE(relu->EstTemporaire());
    EXPECT_EQ(relu->NombreFils(), 0);
    // Writing the result read back gives the same bytes again, so the round trip loses nothing.
    EXPECT_EQ(Ecrire(relu), attendu);

    // Made permanent, the flag byte says so and the reader keeps it out of the collector.
    erreur->RendrePermanent();
    Octets permanent = attendu;
    // The offset is 4 + 7 for Chaine("TErreur") plus 4 + 3 for Chaine("NIL"), so byte 18 is the
    // Temporaire Boolean. It turns from 01 to 00.
    permanent[4 + 7 + 4 + 3] = 0x00;
    EXPECT_EQ(Ecrire(erreur), permanent);
    std::unique_ptr<TObject> luPermanent(Relire(permanent));
    // A result written permanent is read back permanent. The collector does not hold it, so the
    // unique_ptr is its only owner.
    EXPECT_FALSE(Collecte(luPermanent.get()));
    delete erreur;
}

TEST_F(Resultat, AnErrorWithTwoChildrenReadsBackWithItsMessageAndChildrenInOrder) {
    TErreur* parent = TErreur::Creer("TBase.Valider : Erreur de lecture");
    parent->Ajouter(TErreur::Creer("premier"));
    parent->Ajouter(TErreurAnnulation::Creer("second"));
    // The cancellation's property is declared by TErreur: the owner written is TErreur.
    const Octets attendu = OctetsErreur("TErreur", "TBase.Valider : Erreur de lecture", 2) +
                           OctetsErreur("TErreur", "premier", 0) +
                           OctetsErreur("TErreurAnnulation", "second", 0);
    // Each child follows the parent's count of 2, written by EcrireObjet with its own class name.
    EXPECT_EQ(Ecrire(parent), attendu);

    TObject* lu = Relire(attendu);
    auto* relu = dynamic_cast<TErreur*>(lu);
    ASSERT_NE(relu, nullptr);
    EXPECT_EQ(relu->GetMessage(), "TBase.Valider : Erreur de lecture");
    ASSERT_EQ(relu->NombreFils(), 2);
    EXPECT_EQ(relu->Enfant(0)->ClassType(), TErreur::Classe());
    EXPECT_EQ(relu->Enfant(0)->GetMessage(), "premier");
    EXPECT_EQ(relu->Enfant(1)->ClassType(), TErreurAnnulation::Classe());
    EXPECT_EQ(relu->Enfant(1)->GetMessage(), "second");
    EXPECT_TRUE(relu->Enfant(1)->EstAnnulation());
    // A child read back has the result it was read into as its parent.
    EXPECT_EQ(relu->Enfant(1)->GetParent(), static_cast<INoeud*>(relu));
    EXPECT_EQ(Ecrire(relu), attendu);
    // All three were temporary when written: the next pass frees them.
    EXPECT_TRUE(Collecte(relu) && Collecte(relu->Enfant(0)) && Collecte(relu->Enfant(1)));
}

TEST_F(Resultat, APlainResultHasNoPropertyAndNestsAsAnyChild) {
    TResultat* r = CreerResultat<TResultat>();
    r->Ajouter(TErreur::Creer("x"));
    const Octets entete = Chaine("TResultat") + Chaine("NIL") + Octets{0x01} +
                          Chaine("TListeParametresPublies") + Chaine("NIL") + Octets{0x00} + Entier(0) +
                          Octets{0x01, 0x00} + Entier(32) + Octets{0x01} + Entier(0) + Entier(2147483647) +
                          Entier(0) + Chaine("TResultat") + Chaine("TParametrePublie");
    // The plain result's list holds no record, so there is no occupation map and no published
    // parameter. Its tail names TResultat in the place where an error repeats its own class.
    EXPECT_EQ(Ecrire(r), entete + Entier(1) + OctetsErreur("TErreur", "x", 0));
    std::unique_ptr<TObject> lu(Relire(entete + Entier(1) + OctetsErreur("TErreur", "x", 0)));
    auto* relu = dynamic_cast<TResultat*>(lu.get());
    ASSERT_NE(relu, nullptr);
    EXPECT_FALSE(relu->EstErreur());
    ASSERT_EQ(relu->NombreFils(), 1);
    EXPECT_EQ(relu->Enfant(0)->GetMessage(), "x");
}

// What the reader does with counts and children that are not results.
TEST_F(Resultat, ReadingSkipsNilAndNonNodeChildrenAndStopsOnACountNotAbove0) {
    const Octets tete = OctetsErreur("TErreur", "p", 0);
    // Drops the last four bytes, which are the zero child count, so each case can append the count
    // it wants.
    const Octets sansCompte(tete.begin(), tete.end() - 4);

    // Counts of 0, -1 and the smallest Int32 all end the reading. The error written after them is
    // never read, so no child is attached.
    for (int32_t n : {0, -1, -2147483647 - 1}) {
        SCOPED_TRACE(n);
        std::unique_ptr<TObject> lu(Relire(sansCompte + Entier(n) + OctetsErreur("TErreur", "ignoré", 0)));
        EXPECT_EQ(static_cast<TResultat*>(lu.get())->NombreFils(), 0);
    }

    // A permanent parameter is freed (no owner would free it), a temporary one is left to the collector,
    // "NIL" is passed over; none is attached.
    TParametreString permanent("LeMessage", false);
    // The temporary parameter is put on the heap, written, then deleted. Only its bytes take part
    // in the reading.
    auto* temporaire = new TParametreString("LeMessage", true);
    // The count of 4 covers two parameters, one "NIL" and one error. Only the error is a node, so
    // only it is attached.
    const Octets octets = sansCompte + Entier(4) + Ecrire(&permanent) + Ecrire(temporaire) + Chaine("NIL") +
                          OctetsErreur("TErreur", "seul", 0);
    delete temporaire;
    std::unique_ptr<TObject> lu(Relire(octets));
    auto* relu = static_cast<TResultat*>(lu.get());
    ASSERT_EQ(relu->NombreFils(), 1);
    EXPECT_EQ(relu->Enfant(0)->GetMessage(), "seul");
    // The collector holds p, seul and the temporary parameter.
    EXPECT_EQ(TSingletonRamasseMiettes::ServiceExistant()->ListeADetruire()->Count(), 3);
}

TEST_F(Resultat, ShortOrHostileStreamsAreReadErrors) {
    // complet announces two children but carries only one. Each cut falls at a different point:
    // inside child a, right after the parent's count, and inside the count itself. Every cut must
    // raise EReadError.
    const Octets complet = OctetsErreur("TErreur", "p", 2) + OctetsErreur("TErreur", "a", 0);
    for (size_t coupe : {complet.size() - 1, complet.size() - OctetsErreur("TErreur", "a", 0).size(),
                         OctetsErreur("TErreur", "p", 0).size() - 2}) {
        SCOPED_TRACE(coupe);
        EXPECT_THROW(Relire(Octets(complet.begin(), complet.begin() + static_cast<std::ptrdiff_t>(coupe))),
                     plateforme::EReadError);
    }
    // A huge count with nothing behind it.
    const Octets tete = OctetsErreur("TErreur", "p", 0);
    // A count of 2147483647 with no bytes after it fails at the first missing child.
    EXPECT_THROW(Relire(Octets(tete.begin(), tete.end() - 4) + Entier(2147483647)), plateforme::EReadError);
}

TEST_F(Resultat, ChildrenWrittenPermanentAreFreedWhenTheirParentFailsToRead) {
    TErreurComptee* parent = CreerResultat<TErreurComptee>("p");
    TErreurComptee* fils = CreerResultat<TErreurComptee>("f");
    parent->Ajouter(fils);
    parent->Ajouter(CreerResultat<TErreurComptee>("g"));
    // fils is written permanent; g stays temporary. Cutting the last byte leaves g's child count
    // short.
    fils->RendrePermanent();
    Octets octets = Ecrire(parent);
    octets.resize(octets.size() - 1);
    // The originals are gone before the reading starts, so every destruction counted next comes
    // from objects read.
    delete fils;
    TSingletonRamasseMiettes::Executer();  // the originals
    TErreurComptee::Detruites = 0;
    EXPECT_THROW(Relire(octets), plateforme::EReadError);
    // On failure the parent and the child cut short are freed at once. f was read whole and made
    // temporary when attached, so it waits for the collector.
    EXPECT_EQ(TErreurComptee::Detruites, 2);  // the parent and the cut child, at once
    TSingletonRamasseMiettes::Executer();
    EXPECT_EQ(TErreurComptee::Detruites, 3);  // the child read whole, by the collector
}

// A child written permanent was attached as permanent: once its parent went, nothing freed it.
TEST_F(Resultat, AChildWrittenPermanentIsLeftToTheCollector) {
    // The stream names TErreurComptee, while SetUp's start-up registers only the four result
    // classes. Without this registration the reader could not build the child.
    EnregistrerClasse(TErreurComptee::Classe());
    const Octets octets = Chaine("TResultat") + Chaine("NIL") +       // the parent: class name, own form
                          Octets{0x00} + Chaine("NIL") +              // not temporary, no parameter list
                          Entier(1) +                                 // one child
                          Chaine("TErreurComptee") + Chaine("NIL") +  // the child: class name, own form
                          Octets{0x00} + Chaine("NIL") +              // not temporary, no parameter list
                          Entier(0);                                  // no child
    // This stream is built by hand, and both objects in it are marked not temporary. The parent
    // becomes the caller's; attaching makes the child temporary.
    std::unique_ptr<TObject> lu(Relire(octets));
    auto* parent = dynamic_cast<TResultat*>(lu.get());
    ASSERT_NE(parent, nullptr);
    EXPECT_FALSE(Collecte(parent));  // the caller's
    ASSERT_EQ(parent->NombreFils(), 1);
    EXPECT_TRUE(Collecte(parent->Enfant(0)));
    // Freeing the parent leaves the child a root but does not free it. The pass that follows does.
    lu.reset();
    EXPECT_EQ(TErreurComptee::Detruites, 0);
    TSingletonRamasseMiettes::Executer();
    EXPECT_EQ(TErreurComptee::Detruites, 1);
}

TEST_F(Resultat, ReadingIntoAResultReplacesItsChildren) {
    TErreur* cible = TErreur::Creer("avant");
    TErreur* ancien = TErreur::Creer("ancien");
    TErreur* parent = TErreur::Creer("englobant");
    parent->Ajouter(cible);
    cible->Ajouter(ancien);

    const Octets objet = OctetsErreur("TErreur", "après", 1) + OctetsErreur("TErreur", "nouveau", 0);
    // Skips the class name and "NIL", because Lire expects the object's own form, not the header
    // that EcrireObjet writes in front.
    const size_t prefixe = Chaine("TErreur").size() + Chaine("NIL").size();
    TBinaryFormatter f(nullptr, nullptr, false);
    f.Ecrire(objet.data() + prefixe, static_cast<int32_t>(objet.size() - prefixe));
    f.SetPosition(0);
    // Reading replaces the message and the children. The old child becomes a root, and the target
    // keeps its own parent.
    cible->Lire(&f, nullptr);
    EXPECT_EQ(cible->GetMessage(), "après");
    EXPECT_EQ(ancien->GetParent(), nullptr);
    ASSERT_EQ(cible->NombreFils(), 1);
    EXPECT_EQ(cible->Enfant(0)->GetMessage(), "nouveau");
    EXPECT_EQ(cible->GetParent(), static_cast<INoeud*>(parent));
}

TEST_F(Resultat, TraceHoldsTheMessageThenEachChild) {
    TErreur* parent = TErreur::Creer("p");
    parent->Ajouter(TErreur::Creer("c"));
    TCustomTraceur traceur;
    EXPECT_EQ(parent->Tracer(true, &traceur),
              "TErreur\r\n"
              "  TParametreString\r\n    STRING\r\n      Valeur = p\r\n"
              "  TErreur\r\n"
              "    TParametreString\r\n      STRING\r\n        Valeur = c\r\n");
    // The indentation level is back to 0 after the nested trace, so traces open and close their
    // levels in pairs.
    EXPECT_EQ(traceur.Niveau(), 0);
    parent->SetTraceActive(false);
    // With tracing off, Tracer, TracerContenu and TexteTrace all give empty text.
    EXPECT_EQ(parent->Tracer(true, &traceur), "");
    EXPECT_EQ(parent->TracerContenu(true, &traceur), "");
    EXPECT_EQ(parent->TexteTrace(), "");
}

}  // namespace

/*
 * Exercises TCustomVerifiable through TFeuille, a leaf that journals each visit and the options it
 * was given, and that answers an error, sets the stop flag or raises as each test sets it. Trees
 * are built by handing children to an owning composite, so each child is freed with the tree at
 * the end of its test. The journal is a fixture member, so it outlives every leaf that writes to
 * it. Each test drives Verifier, the options calls or the trace and checks the visit order, the
 * error tree, the stop flag and the active flag.
 */
#include "foundation/results/verifiable.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/containers/arrays/array_of_tobject.h"
#include "foundation/parameters/parametre.h"
#include "foundation/results/erreur.h"
#include "foundation/results/messages_erreur_test.h"
#include "foundation/services/ramasse_miettes.h"
#include "foundation/trace/traceur.h"

namespace {

// A leaf verifier: writes its name to a journal with the options it was given, and answers an error, sets
// the stop flag or raises as told.
class TFeuille : public TCustomVerifiable {
  public:
    // The leaf keeps a reference to the fixture's journal, which lives longer than any leaf
    // because the tree is a local of the test body.
    TFeuille(std::vector<std::string>& journal, std::string nom) : journal_(journal), nom_(std::move(nom)) {}

    // Replaces the composite's whole run: the active flag and the options are not checked, and
    // Options is dereferenced at once, so the leaf is only reached through a parent that hands it
    // its own non-null options. The journal entry and Arret come before the throw, so a leaf that
    // raises is still journalled and its stop still reaches its parent.
    TErreur* Verifier(TOptionsVerification* Options) override {
        journal_.push_back(nom_);
        Recues.push_back(Options->Options);
        if (PoserArret) Options->Arret = true;
        if (Lancer) throw std::runtime_error("panne de " + nom_);
        // A new error each time; the parent adds it under its own result node, and the fixture's
        // TearDown runs the collector after each test.
        return Erreur ? TErreur::Creer("erreur de " + nom_) : nullptr;
    }

    bool Erreur = false;
    bool PoserArret = false;
    bool Lancer = false;
    std::vector<TypeOptionsVerification> Recues;

  private:
    std::vector<std::string>& journal_;
    std::string nom_;
};

// A verifier whose reaction to errors is to do nothing, as the article verifiers do.
class TSansReaction : public TCustomVerifiable {
  public:
    // Overriding TraiterErreurs with nothing keeps the object active after errors, unlike the base
    // reaction, which switches verification off.
    void TraiterErreurs(TOptionsVerification*, TErreur*) override {}
};

class Verifiable : public ::testing::Test {
  protected:
    void TearDown() override { TSingletonRamasseMiettes::Executer(); }  // the results and options objects

    // The composites in these tests own their items by default, so the returned pointer stays
    // valid only while the parent lives; AjouterVerifiable's position is not checked here.
    TFeuille* Feuille(TCustomVerifiable& parent, const std::string& nom) {
        auto* f = new TFeuille(journal, nom);
        parent.AjouterVerifiable(f);
        return f;
    }

    std::vector<std::string> journal;
};

TEST_F(Verifiable, StartsActiveWithEveryOptionInBothScopes) {
    TCustomVerifiable v;
    EXPECT_TRUE(v.GetVerificationActive());
    EXPECT_EQ(v.GetOptions(OV_Globale), TypeOptionsVerification::Toutes());
    EXPECT_EQ(v.GetOptions(OV_Partielle), TypeOptionsVerification::Toutes());
    EXPECT_TRUE(v.OwnsObjects());
    EXPECT_EQ(v.Controleur(), nullptr);
    EXPECT_TRUE(Supports(static_cast<TObject*>(&v), IVerifiable::IID));
    EXPECT_TRUE(Supports(static_cast<TObject*>(&v), ITracable::IID));
}

// Each case builds a fresh root holding one leaf that always errs, so a visit always yields an
// error. For example, in "intersection" the global options {Trace, Message} meet the run's
// {Message, Correction} in {Message}, which is what the leaf receives; in "the other scope's
// options do not count" the partial {Trace} meets {Correction} in nothing, so the leaf is not
// visited although the global scope allows all four.
TEST_F(Verifiable, TheRunSeesOnlyTheOptionsBothSidesAllow) {
    const TypeOptionsVerification toutes = TypeOptionsVerification::Toutes();
    struct Cas {
        const char* nom;
        TypeOptionsVerification globale, partielle;  // the composite's options per scope
        TypePorteeVerification portee;               // the run's scope
        TypeOptionsVerification options;             // the run's options
        bool visite;
        TypeOptionsVerification recues;  // what the children get
    };
    const Cas cas[] = {
        {"all on both sides", toutes, toutes, OV_Globale, toutes, true, toutes},
        {"intersection",
         {OV_AvecTrace, OV_AvecMessage},
         toutes,
         OV_Globale,
         {OV_AvecMessage, OV_AvecCorrection},
         true,
         {OV_AvecMessage}},
        {"nothing in common in the run's scope",
         {OV_AvecTrace},
         toutes,
         OV_Globale,
         {OV_AvecMessage},
         false,
         {}},
        {"the other scope's options do not count",
         toutes,
         {OV_AvecTrace},
         OV_Partielle,
         {OV_AvecCorrection},
         false,
         {}},
        {"partial scope",
         {},
         {OV_AvecCorrection, OV_AvecTrace},
         OV_Partielle,
         toutes,
         true,
         {OV_AvecCorrection, OV_AvecTrace}},
        {"empty run options", toutes, toutes, OV_Globale, {}, false, {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        journal.clear();
        TCustomVerifiable racine;
        TFeuille* f = Feuille(racine, "f");
        f->Erreur = true;
        racine.SetOptions(OV_Globale, c.globale);
        racine.SetOptions(OV_Partielle, c.partielle);
        TOptionsVerification options(c.portee, c.options, false);
        TErreur* e = racine.Verifier(&options);
        EXPECT_EQ(journal.size(), c.visite ? 1u : 0u);
        EXPECT_EQ(e != nullptr, c.visite);
        if (c.visite) {
            EXPECT_EQ(f->Recues.at(0), c.recues);
        }
        // A visit means the leaf's error reached the root's TraiterErreurs, which switches the
        // root off; with no visit there is no result and the flag stays true.
        EXPECT_EQ(racine.GetVerificationActive(), !c.visite);  // errors found switch the composite off
    }
}

// The root holds a, b, c with errors from a and c. With OV_ArretSurErreur the loop ends after a;
// without it all three are visited and both errors are gathered, in order, under one node.
TEST_F(Verifiable, StopOnErrorDecidesWhetherTheSiblingsAreVisited) {
    struct Cas {
        const char* nom;
        TypeOptionsVerification options;
        std::vector<std::string> visites;
        std::vector<std::string> erreurs;
    };
    const Cas cas[] = {
        {"with OV_ArretSurErreur", {OV_ArretSurErreur, OV_AvecTrace}, {"a"}, {"erreur de a"}},
        {"without", {OV_AvecTrace}, {"a", "b", "c"}, {"erreur de a", "erreur de c"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        journal.clear();
        TCustomVerifiable racine;
        Feuille(racine, "a")->Erreur = true;
        Feuille(racine, "b");
        Feuille(racine, "c")->Erreur = true;
        TOptionsVerification options(OV_Globale, c.options, false);
        TErreur* e = racine.Verifier(&options);
        EXPECT_EQ(journal, c.visites);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->GetMessage(), "TCustomVerifiable.Verifier");
        EXPECT_EQ(MessagesDesEnfants(e), c.erreurs);
        EXPECT_TRUE(e->EstTemporaire());
        // Stopping on an error only ends this root's loop; the caller's Arret is set only when a
        // child set the children's Arret.
        EXPECT_FALSE(options.Arret);  // an error is not a stop
    }
}

TEST_F(Verifiable, NothingFoundAnswersNoneAndKeepsTheCompositeActive) {
    TCustomVerifiable racine;
    Feuille(racine, "a");
    Feuille(racine, "b");
    TOptionsVerification options(OV_Globale, TypeOptionsVerification::Toutes(), false);
    EXPECT_EQ(racine.Verifier(&options), nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(racine.GetVerificationActive());
    EXPECT_EQ(racine.Verifier(nullptr), nullptr);
}

// Leaf x sets Arret on milieu's temporary options, so milieu skips y and copies the stop into the
// root's temporary options; the root then skips z and copies it into the caller's options. No
// error was made, so the answer is nullptr.
TEST_F(Verifiable, AStopSetByAChildStopsItsSiblingsAndEveryLevelAbove) {
    // racine -> [milieu -> [x (sets Arret), y], z]
    TCustomVerifiable racine;
    auto* milieu = new TCustomVerifiable;
    racine.AjouterVerifiable(milieu);
    Feuille(*milieu, "x")->PoserArret = true;
    Feuille(*milieu, "y");
    Feuille(racine, "z");
    TOptionsVerification options(OV_Globale, TypeOptionsVerification::Toutes(), false);
    EXPECT_EQ(racine.Verifier(&options), nullptr);
    EXPECT_EQ(journal, std::vector<std::string>{"x"});
    EXPECT_TRUE(options.Arret);

    // A run whose options object is already stopped visits nothing.
    journal.clear();
    // Step one of Verifier: an options object whose Arret is already set answers nullptr before
    // any child is looked at.
    EXPECT_EQ(racine.Verifier(&options), nullptr);
    EXPECT_TRUE(journal.empty());
}

// The leaf's error is added under the result before the stop is checked, so it is kept even though
// b is never visited.
TEST_F(Verifiable, AChildThatStopsAndFailsStillHasItsErrorGathered) {
    TCustomVerifiable racine;
    TFeuille* a = Feuille(racine, "a");
    a->Erreur = true;
    a->PoserArret = true;
    Feuille(racine, "b");
    TOptionsVerification options(OV_Globale, {OV_AvecMessage}, false);
    TErreur* e = racine.Verifier(&options);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(MessagesDesEnfants(e), std::vector<std::string>{"erreur de a"});
    EXPECT_EQ(journal, std::vector<std::string>{"a"});
    EXPECT_TRUE(options.Arret);
}

// The exception passes up through milieu and the root, and each level copies its children's Arret
// back before it leaves, so the caller sees the stop.
TEST_F(Verifiable, TheStopFlagIsCopiedBackWhenAChildRaises) {
    TCustomVerifiable racine;
    auto* milieu = new TCustomVerifiable;
    racine.AjouterVerifiable(milieu);
    TFeuille* x = Feuille(*milieu, "x");
    x->PoserArret = true;
    x->Lancer = true;
    TOptionsVerification options(OV_Globale, TypeOptionsVerification::Toutes(), false);
    EXPECT_THROW(racine.Verifier(&options), std::runtime_error);
    EXPECT_TRUE(options.Arret);
}

// OV_ArretSurErreur is not in the run's options, so z is still visited after milieu's error.
// Milieu's own result node, titled "TCustomVerifiable.Verifier", becomes the root's first child,
// then z's error; each composite's TraiterErreurs switches it off.
TEST_F(Verifiable, ErrorsFromDeeperLevelsNestUnderOneNodePerLevel) {
    TCustomVerifiable racine;
    auto* milieu = new TCustomVerifiable;
    racine.AjouterVerifiable(milieu);
    Feuille(*milieu, "x")->Erreur = true;
    Feuille(racine, "z")->Erreur = true;
    TOptionsVerification options(OV_Globale, {OV_AvecCorrection, OV_AvecTrace}, false);  // no stop on error
    TErreur* e = racine.Verifier(&options);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(MessagesDesEnfants(e), (std::vector<std::string>{"TCustomVerifiable.Verifier", "erreur de z"}));
    EXPECT_EQ(MessagesDesEnfants(static_cast<TErreur*>(e->Enfant(0))),
              std::vector<std::string>{"erreur de x"});
    EXPECT_FALSE(milieu->GetVerificationActive());
    EXPECT_FALSE(racine.GetVerificationActive());
}

// OnChange is called once when the run switches the root off, with the root's IVerifiable as
// Sender; the next run skips the root entirely, and only switching it back on (a second call) lets
// the leaf be visited again.
TEST_F(Verifiable, ACompositeThatFoundErrorsIsSkippedUntilSwitchedBackOn) {
    TCustomVerifiable racine;
    std::vector<IVerifiable*> changements;
    racine.OnChange = [&](IVerifiable* Sender) { changements.push_back(Sender); };
    TFeuille* f = Feuille(racine, "f");
    f->Erreur = true;
    TOptionsVerification options(OV_Globale, TypeOptionsVerification::Toutes(), false);
    EXPECT_NE(racine.Verifier(&options), nullptr);
    EXPECT_FALSE(racine.GetVerificationActive());
    ASSERT_EQ(changements.size(), 1u);
    EXPECT_EQ(changements[0], static_cast<IVerifiable*>(&racine));

    journal.clear();
    EXPECT_EQ(racine.Verifier(&options), nullptr);
    EXPECT_TRUE(journal.empty());

    racine.SetVerificationActive(true);
    EXPECT_EQ(changements.size(), 2u);
    racine.SetVerificationActive(true);  // the same value: no call
    EXPECT_EQ(changements.size(), 2u);
    f->Erreur = false;
    EXPECT_EQ(racine.Verifier(&options), nullptr);
    EXPECT_EQ(journal, std::vector<std::string>{"f"});
}

// With the reaction overridden, the error is still answered but the composite stays active.
TEST_F(Verifiable, ASubclassMayKeepItselfActiveAfterErrors) {
    TSansReaction racine;
    Feuille(racine, "f")->Erreur = true;
    TOptionsVerification options(OV_Globale, TypeOptionsVerification::Toutes(), false);
    EXPECT_NE(racine.Verifier(&options), nullptr);
    EXPECT_TRUE(racine.GetVerificationActive());
}

// Options calls go down to every child in one scope and leave the other scope alone. Removing
// Trace from the partial scope leaves the three other options at all three levels; removing all
// global options then adding Trace back to the partial scope gives empty global and full partial
// everywhere.
TEST_F(Verifiable, AddingAndRemovingOptionsChangesOneScopeAtEveryLevel) {
    TCustomVerifiable racine;
    auto* milieu = new TCustomVerifiable;
    racine.AjouterVerifiable(milieu);
    TFeuille* f = Feuille(*milieu, "f");
    const std::vector<TCustomVerifiable*> niveaux = {&racine, milieu, f};
    const TypeOptionsVerification toutes = TypeOptionsVerification::Toutes();
    const TypeOptionsVerification sansTrace = toutes - TypeOptionsVerification{OV_AvecTrace};

    racine.RetirerOptions(OV_Partielle, {OV_AvecTrace});
    for (TCustomVerifiable* n : niveaux) {
        EXPECT_EQ(n->GetOptions(OV_Partielle), sansTrace);
        EXPECT_EQ(n->GetOptions(OV_Globale), toutes);
    }
    racine.RetirerOptions(OV_Globale, toutes);
    racine.AjouterOptions(OV_Partielle, {OV_AvecTrace});
    for (TCustomVerifiable* n : niveaux) {
        EXPECT_EQ(n->GetOptions(OV_Partielle), toutes);
        EXPECT_TRUE(n->GetOptions(OV_Globale).Vide());
    }
    milieu->AjouterOptions(OV_Globale, {OV_AvecCorrection});
    // Milieu's call reaches milieu and f only, so the root's global scope stays empty while f
    // gains OV_AvecCorrection.
    EXPECT_TRUE(racine.GetOptions(OV_Globale).Vide());  // a child's call does not go up
    EXPECT_EQ(f->GetOptions(OV_Globale), TypeOptionsVerification{OV_AvecCorrection});
}

// nullptr and a plain TObject are refused with -1 and nothing added; adding a a second time
// answers its first position, so the owning list holds each child once.
TEST_F(Verifiable, AddingAChildTakesOnlyVerifiablesOnce) {
    TCustomVerifiable racine;
    TObject pasVerifiable;
    EXPECT_EQ(racine.AjouterVerifiable(nullptr), -1);
    EXPECT_EQ(racine.AjouterVerifiable(&pasVerifiable), -1);
    auto* a = new TCustomVerifiable;
    auto* b = new TCustomVerifiable;
    EXPECT_EQ(racine.AjouterVerifiable(a), 0);
    EXPECT_EQ(racine.AjouterVerifiable(b), 1);
    EXPECT_EQ(racine.AjouterVerifiable(a), 0);
    EXPECT_EQ(racine.Count(), 2);  // freed with the list, once each
}

// The child lives on the stack, so only a list built with PossedeObjets false may hold it; an
// owning list would free an object it did not allocate.
TEST_F(Verifiable, AListThatDoesNotOwnItsChildrenLeavesThemToTheirOwner) {
    TCustomVerifiable enfant;
    {
        TCustomVerifiable racine(false);
        EXPECT_EQ(racine.AjouterVerifiable(&enfant), 0);
    }
    EXPECT_TRUE(enfant.GetVerificationActive());
}

// A plain TObject added through the list's Add is skipped by Verifier, and the last AjouterOptions
// call must pass over it too without failing.
TEST_F(Verifiable, ItemsThatAreNotVerifiablesArePassedOver) {
    TCustomVerifiable racine;
    racine.Add(new TObject);
    Feuille(racine, "f");
    TOptionsVerification options(OV_Globale, TypeOptionsVerification::Toutes(), false);
    EXPECT_EQ(racine.Verifier(&options), nullptr);
    EXPECT_EQ(journal, std::vector<std::string>{"f"});
    racine.AjouterOptions(OV_Globale, {});
}

TEST_F(Verifiable, AScopeOutsideTheEnumerationIsRefused) {
    TCustomVerifiable v;
    // One past the two scopes; every call that indexes the per-scope options with it raises
    // std::out_of_range, Verifier included, since it reads the options for Options->Portee.
    const auto horsLimites = static_cast<TypePorteeVerification>(2);
    EXPECT_THROW(v.GetOptions(horsLimites), std::out_of_range);
    EXPECT_THROW(v.SetOptions(horsLimites, {}), std::out_of_range);
    EXPECT_THROW(v.AjouterOptions(horsLimites, {}), std::out_of_range);
    EXPECT_THROW(v.RetirerOptions(horsLimites, {}), std::out_of_range);
    TOptionsVerification options(horsLimites, TypeOptionsVerification::Toutes(), false);
    EXPECT_THROW(v.Verifier(&options), std::out_of_range);
}

// The root is active with all four options in both scopes, which the set text writes as a range;
// the child's lines are indented two more spaces and show its own flag and sets. Switching the
// root's trace off empties both Tracer and TexteTrace.
TEST_F(Verifiable, TraceGivesTheFlagTheOptionsPerScopeThenTheChildren) {
    TCustomVerifiable racine;
    auto* enfant = new TCustomVerifiable;
    racine.AjouterVerifiable(enfant);
    enfant->SetVerificationActive(false);
    enfant->SetOptions(OV_Globale, {OV_AvecCorrection, OV_AvecTrace});
    enfant->SetOptions(OV_Partielle, {});
    TCustomTraceur t;
    EXPECT_EQ(racine.Tracer(false, &t),
              "TCustomVerifiable\r\n"
              "  VerificationActive = True\r\n"
              "  Options [OV_Globale] = [OV_AvecCorrection..OV_AvecMessage]\r\n"
              "  Options [OV_Partielle] = [OV_AvecCorrection..OV_AvecMessage]\r\n"
              "  TCustomVerifiable\r\n"
              "    VerificationActive = False\r\n"
              "    Options [OV_Globale] = [OV_AvecCorrection,OV_AvecTrace]\r\n"
              "    Options [OV_Partielle] = []\r\n");
    racine.SetTraceActive(false);
    EXPECT_EQ(racine.Tracer(false, &t), "");
    EXPECT_EQ(racine.TexteTrace(), "");
}

}  // namespace

/*
 * Exercises TCustomCollectable through a journaling leaf: its creation state, the narrowed options
 * passed to children, error gathering and reporting, the active switch with its OnChange, option
 * propagation through nested levels, the collector hook, and the trace text. Leaves are added to a
 * parent that owns them. The fixture runs the collector after each test so objects handed to it
 * are destroyed.
 */
#include "foundation/services/collectable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/containers/arrays/array_of_tobject.h"
#include "foundation/parameters/parametre.h"
#include "foundation/results/erreur.h"
#include "foundation/results/messages_erreur_test.h"
#include "foundation/services/ramasse_miettes.h"
#include "foundation/trace/traceur.h"

namespace {

// A leaf collectable: writes its name and the options it was given to a journal, and answers an error when
// told. It collects only while its collection is on, as every collectable does.
class TFeuille : public TCustomCollectable {
  public:
    // The journal is held by reference, so the fixture's vector must outlive every leaf.
    TFeuille(std::vector<std::string>& journal, std::string nom) : journal_(journal), nom_(std::move(nom)) {}

    void Collecter(TypeOptionsCollecte Options, TErreur*& Erreur) override {
        if (!GetCollecteActive()) return;
        journal_.push_back(nom_);
        Recues.push_back(Options);
        // For each failing leaf, the parent's gathered error then gains a child titled "collecte
        // de" plus the leaf's name.
        if (Echec) TErreur::AjouterA(TErreur::Creer("erreur de " + nom_), Erreur, "collecte de " + nom_);
    }

    bool Echec = false;
    std::vector<TypeOptionsCollecte> Recues;

  private:
    std::vector<std::string>& journal_;
    std::string nom_;
};

class Collectable : public ::testing::Test {
  protected:
    // This destroys whatever a test handed to the garbage collector, such as the heap collectables
    // built in the collector test.
    void TearDown() override { TSingletonRamasseMiettes::Executer(); }  // the results

    // The parent list owns its objects by default, so the leaf dies with the parent and the
    // returned pointer is valid only as long as the parent is.
    TFeuille* Feuille(TCustomCollectable& parent, const std::string& nom) {
        auto* f = new TFeuille(journal, nom);
        parent.Add(f);
        return f;
    }

    std::vector<std::string> journal;
};

const TypeOptionsCollecte kOptionsCreation{OC_Globale, OC_AvecTrace, OC_AvecMessage};

TEST_F(Collectable, StartsActiveWithItsThreeOptions) {
    TCustomCollectable c;
    EXPECT_TRUE(c.GetCollecteActive());
    EXPECT_EQ(c.GetOptions(), kOptionsCreation);
    EXPECT_TRUE(Supports(static_cast<TObject*>(&c), ICollectable::IID));
    EXPECT_TRUE(Supports(static_cast<TObject*>(&c), ITracable::IID));
}

TEST_F(Collectable, ChildrenCollectWithTheOptionsBothSidesAllow) {
    const TypeOptionsCollecte toutes = TypeOptionsCollecte::Toutes();
    struct Cas {
        const char* nom;
        TypeOptionsCollecte propres, demandees;
        bool visite;
        TypeOptionsCollecte recues;
    };
    // Traced for "intersection": the creation options times {OC_Globale, OC_AvecDestruction} give
    // {OC_Globale}, which the leaf records. Whenever the intersection is empty, the root returns
    // before visiting the leaf, so the journal stays empty.
    const Cas cas[] = {
        {"creation options, all asked", kOptionsCreation, toutes, true, kOptionsCreation},
        {"intersection", kOptionsCreation, {OC_Globale, OC_AvecDestruction}, true, {OC_Globale}},
        {"nothing in common", kOptionsCreation, {OC_AvecDestruction}, false, {}},
        {"nothing asked", toutes, {}, false, {}},
        {"nothing allowed", {}, toutes, false, {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        journal.clear();
        // A fresh root per case means the previous case's leaf is already destroyed.
        TCustomCollectable racine;
        racine.SetOptions(c.propres);
        TFeuille* f = Feuille(racine, "f");
        TErreur* erreur = nullptr;
        racine.Collecter(c.demandees, erreur);
        EXPECT_EQ(erreur, nullptr);
        EXPECT_EQ(journal.size(), c.visite ? 1u : 0u);
        if (c.visite) {
            EXPECT_EQ(f->Recues.at(0), c.recues);
        }
    }
}

TEST_F(Collectable, ErrorsAreGatheredInOrderAndReportedOnce) {
    TCustomCollectable racine;
    std::vector<std::string> rapports;
    racine.OnCollecte = [&](ICollectable* Sender, TErreur* Erreur) {
        EXPECT_EQ(Sender, static_cast<ICollectable*>(&racine));
        rapports.push_back(Erreur->GetMessage());
    };
    // Leaves a and c fail while b succeeds, so the gathered children must skip b yet keep the
    // order.
    Feuille(racine, "a")->Echec = true;
    Feuille(racine, "b");
    Feuille(racine, "c")->Echec = true;
    TErreur* erreur = nullptr;
    racine.Collecter({OC_Globale}, erreur);
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "c"}));
    ASSERT_NE(erreur, nullptr);
    EXPECT_EQ(erreur->GetMessage(), "TCustomCollectable.Collecter");
    EXPECT_EQ(MessagesDesEnfants(erreur), (std::vector<std::string>{"collecte de a", "collecte de c"}));
    // There is one report for the whole collection, not one per failing child.
    EXPECT_EQ(rapports, std::vector<std::string>{"TCustomCollectable.Collecter"});
    EXPECT_TRUE(racine.GetCollecteActive());  // errors do not switch collection off

    // An error given in is the parent of what the collection finds.
    TErreur* donnee = TErreur::Creer("avant");
    // An error passed in non-null is kept and becomes the parent, not replaced. OnCollecte fires
    // again for it, which brings the reports to two.
    erreur = donnee;
    racine.Collecter({OC_Globale}, erreur);
    EXPECT_EQ(erreur, donnee);
    EXPECT_EQ(MessagesDesEnfants(erreur), (std::vector<std::string>{"collecte de a", "collecte de c"}));
    EXPECT_EQ(rapports.size(), 2u);
}

TEST_F(Collectable, NoErrorNoReport) {
    TCustomCollectable racine;
    int rapports = 0;
    racine.OnCollecte = [&](ICollectable*, TErreur*) { ++rapports; };
    Feuille(racine, "a");
    TErreur* erreur = nullptr;
    racine.Collecter(TypeOptionsCollecte::Toutes(), erreur);
    EXPECT_EQ(erreur, nullptr);
    EXPECT_EQ(rapports, 0);
}

TEST_F(Collectable, CollectionSwitchedOffGivesNoErrorAndVisitsNoChild) {
    TCustomCollectable racine;
    int changements = 0;
    racine.OnChange = [&](ICollectable* Sender) {
        EXPECT_EQ(Sender, static_cast<ICollectable*>(&racine));
        ++changements;
    };
    Feuille(racine, "a")->Echec = true;
    racine.SetCollecteActive(false);
    // The repeated call is a no-op, so only one change is counted.
    racine.SetCollecteActive(false);
    EXPECT_EQ(changements, 1);
    TErreur* erreur = nullptr;
    // With collection off, the root returns before reaching the failing leaf, so no error is
    // produced.
    racine.Collecter(TypeOptionsCollecte::Toutes(), erreur);
    EXPECT_EQ(erreur, nullptr);
    EXPECT_TRUE(journal.empty());
    racine.SetCollecteActive(true);
    EXPECT_EQ(changements, 2);
}

TEST_F(Collectable, AddingAndRemovingOptionsReachesEveryLevel) {
    TCustomCollectable racine;
    auto* milieu = new TCustomCollectable;
    racine.Add(milieu);
    TFeuille* f = Feuille(*milieu, "f");
    // OC_AvecDestruction is the one option the creation set lacks, so adding it gives every level
    // the full set.
    racine.AjouterOptions({OC_AvecDestruction});
    for (TCustomCollectable* n : {&racine, milieu, static_cast<TCustomCollectable*>(f)})
        EXPECT_EQ(n->GetOptions(), TypeOptionsCollecte::Toutes());
    racine.RetirerOptions({OC_AvecTrace, OC_AvecMessage});
    for (TCustomCollectable* n : {&racine, milieu, static_cast<TCustomCollectable*>(f)})
        EXPECT_EQ(n->GetOptions(), (TypeOptionsCollecte{OC_Globale, OC_AvecDestruction}));
    // Removing an option at the middle level reaches its leaf but not the root above it.
    milieu->RetirerOptions({OC_Globale});
    EXPECT_TRUE(racine.GetOptions().Contient(OC_Globale));
    EXPECT_FALSE(f->GetOptions().Contient(OC_Globale));
}

TEST_F(Collectable, ACollectableHandedToTheCollectorHasItsCollectionSwitchedOff) {
    // The first collectable built puts the rule in place, whatever was installed before.
    TServiceRamasseMiettes::SetArretCollecte(nullptr);
    auto* c = new TCustomCollectable;
    int changements = 0;
    c->OnChange = [&](ICollectable*) { ++changements; };
    // The hook switches collection off before the object is listed, so OnChange fires exactly
    // once.
    EXPECT_TRUE(TSingletonRamasseMiettes::Ajouter(c));
    EXPECT_FALSE(c->GetCollecteActive());
    EXPECT_EQ(changements, 1);

    // Start-up installs the same rule; objects that are not collectables are left alone.
    InitialiserModuleCollectables();
    auto* d = new TCustomCollectable;
    TSingletonRamasseMiettes::Ajouter(d);
    EXPECT_FALSE(d->GetCollecteActive());
    // A plain TObject does not answer ICollectable, so the hook ignores it and the collector still
    // takes it.
    TSingletonRamasseMiettes::Ajouter(new TObject);
    TSingletonRamasseMiettes::Executer();
    // Executer destroyed c, so it is no longer listed.
    EXPECT_EQ(TSingletonRamasseMiettes::IndiceDe(c), -1);
}

TEST_F(Collectable, TraceGivesTheOptionsTheFlagThenTheChildren) {
    TCustomCollectable racine;
    auto* enfant = new TCustomCollectable;
    racine.Add(enfant);
    // The child is switched off and emptied so that its lines differ visibly from the root's.
    enfant->SetCollecteActive(false);
    enfant->SetOptions({});
    TCustomTraceur t;
    // The child's dump follows the parent's two properties, indented one level further.
    EXPECT_EQ(racine.Tracer(false, &t),
              "TCustomCollectable\r\n"
              "  Options = [OC_Globale,OC_AvecTrace..OC_AvecMessage]\r\n"
              "  CollecteActive = True\r\n"
              "  TCustomCollectable\r\n"
              "    Options = []\r\n"
              "    CollecteActive = False\r\n");
    EXPECT_FALSE(racine.TexteTrace().empty());
    // With tracing off, TexteTrace answers an empty string instead of the dump.
    racine.SetTraceActive(false);
    EXPECT_EQ(racine.TexteTrace(), "");
}

}  // namespace

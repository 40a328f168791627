/*
 * Tests the collectables service through the holder as the program uses it. The fixture turns the
 * collector on, records how many kind-0 priority-2 services exist, and afterwards finalises the
 * service, checks that count again and restores the collector. TSonde collectables register and
 * unregister themselves, write their name and received options to a journal and can report an
 * error; Passe runs one pass of the kind-0 services and answers the journal. The tests cover
 * creation, which interfaces are accepted, order after the collector, the effect of options and
 * the active flag, gathering of errors, switched-off and temporary collectables, and propagation
 * of options.
 */
#include "foundation/services/service_collectables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/containers/arrays/array_of_tobject.h"
#include "foundation/object/objet_temporaire.h"
#include "foundation/parameters/parametre.h"
#include "foundation/results/erreur.h"
#include "foundation/results/verifiable.h"
#include "foundation/services/ramasse_miettes.h"
#include "foundation/services/ramasse_miettes_etat_test.h"
#include "foundation/services/services_application.h"

namespace {

// A collectable that registers with the service when built and leaves it when freed, as the collectables of
// other subsystems do; it writes its name and the options it was given to a journal, and answers an error
// when told.
class TSonde : public TCustomCollectable {
  public:
    TSonde(std::vector<std::string>& journal, std::string nom) : journal_(journal), nom_(std::move(nom)) {
        // The first probe built in a test creates the service through the holder.
        TSingletonCollectables::Ajouter(this);
    }
    ~TSonde() override { TSingletonCollectables::Retirer(this); }

    void Collecter(TypeOptionsCollecte Options, TErreur*& Erreur) override {
        // A switched-off probe returns before the journal and before the base call, so none of its
        // children is visited.
        if (!GetCollecteActive()) return;
        journal_.push_back(nom_);
        Recues.push_back(Options);
        // The probe's Erreur starts empty, so this makes a node titled "collecte de " plus the
        // name, holding the probe's own error; the service then places that node under its own.
        if (Echec) TErreur::AjouterA(TErreur::Creer("erreur de " + nom_), Erreur, "collecte de " + nom_);
        // The base call goes on to the probe's children.
        TCustomCollectable::Collecter(Options, Erreur);
    }

    bool Echec = false;
    std::vector<TypeOptionsCollecte> Recues;

  private:
    std::vector<std::string>& journal_;
    std::string nom_;
};

// A temporary object that writes to the journal when the collector frees it.
class TTemporaire : public TObjetTemporaire {
  public:
    explicit TTemporaire(std::vector<std::string>& journal) : TObjetTemporaire(true), journal_(journal) {}
    // Marks in the journal the moment the collector frees the object.
    ~TTemporaire() override { journal_.push_back("ramasse"); }

  private:
    std::vector<std::string>& journal_;
};

// Keeps the error trees the service announces, read while they are alive.
class TEcouteur : public TObjetAbonne {
  public:
    bool TraiterEvenement(TObject*, TypeEventId EventId, TObject* Parametre) override {
        // Messages are copied at announcement time; other events and non-error parameters are
        // ignored.
        if (EventId != EV_ServiceExecution) return true;
        auto* e = dynamic_cast<TErreur*>(Parametre);
        if (e == nullptr) return true;
        std::vector<std::string> texte{e->GetMessage()};
        for (int32_t i = 0; i < e->NombreFils(); ++i)
            texte.push_back(e->Enfant(i)->GetMessage());
        Annonces.push_back(texte);
        return true;
    }
    std::vector<std::vector<std::string>> Annonces;
};

// The collectables service as the program has it, taken out of the registry again after each test; the
// collector's state is put back as it was found.
class ServiceCollectables : public ::testing::Test {
  protected:
    void SetUp() override {
        collecteur_.Activer();
        servicesPriorite2_ = TServicesApplication::NombreServices(0, 2);
    }
    void TearDown() override {
        TSingletonCollectables::Desabonner(&ecouteur);
        // Runs the collector once more before finalising, so temporaries left by a test are freed.
        TSingletonRamasseMiettes::Executer();
        TSingletonCollectables::Finaliser();
        EXPECT_EQ(TServicesApplication::NombreServices(0, 2), servicesPriorite2_);
        collecteur_.Restaurer();
    }

    static TServiceCollectables* Service() {
        return dynamic_cast<TServiceCollectables*>(TSingletonCollectables::GetService());
    }
    std::vector<std::string> Passe() {
        journal.clear();
        // Runs every kind-0 service once, the collector included.
        TServicesApplication::Executer(0);
        return journal;
    }

    std::vector<std::string> journal;
    TEcouteur ecouteur;

  private:
    TEtatRamasseMiettesSauve collecteur_;
    int32_t servicesPriorite2_ = 0;
};

TEST_F(ServiceCollectables, TheHolderCreatesTheServiceActiveAtPriorityTwoWithOCGlobale) {
    const int32_t avant = TServicesApplication::NombreServices(0, 2);
    IService* service = TSingletonCollectables::GetService();
    ASSERT_NE(service, nullptr);
    // A second GetService answers the same service.
    EXPECT_EQ(TSingletonCollectables::GetService(), service);
    EXPECT_EQ(service->GetNom(), "TSingletonCollectables");
    EXPECT_TRUE(TSingletonCollectables::EstActif());
    EXPECT_EQ(TServicesApplication::NombreServices(0, 2), avant + 1);

    ICollectable* collectable = nullptr;
    ASSERT_TRUE(Supports(service, collectable));
    EXPECT_EQ(collectable->GetOptions(), TypeOptionsCollecte{OC_Globale});
    collectable->SetCollecteActive(false);  // the service's own active flag
    EXPECT_FALSE(service->GetActif());
    service->SetActif(true);
    EXPECT_TRUE(collectable->GetCollecteActive());

    TSingletonCollectables::Finaliser();
    EXPECT_EQ(TServicesApplication::NombreServices(0, 2), avant);
    // A second Finaliser finds no service and leaves the count unchanged.
    TSingletonCollectables::Finaliser();
    EXPECT_EQ(TServicesApplication::NombreServices(0, 2), avant);
}

TEST_F(ServiceCollectables, OnlyCollectablesAreRegistered) {
    TObjetInterfacable ni;
    TCustomVerifiable verifiable;
    TCustomCollectable collectable;
    struct Cas {
        const char* nom;
        IInterface* objet;
        bool ajoute;
    };
    const Cas cas[] = {
        {"answers neither interface", &ni, false},
        {"a verifiable", &verifiable, false},
        {"a collectable", &collectable, true},
        {"the same collectable again", &collectable, false},
        {"nothing", nullptr, false},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(TSingletonCollectables::Ajouter(c.objet), c.ajoute) << c.nom;
    // Retirer filters the same way as Ajouter: a non-collectable answers false.
    EXPECT_FALSE(TSingletonCollectables::Retirer(&ni));
    EXPECT_TRUE(TSingletonCollectables::Retirer(&collectable));
    EXPECT_FALSE(TSingletonCollectables::Retirer(&collectable));
}

TEST_F(ServiceCollectables, ThePassRunsTheCollectablesAfterTheCollectorWithTheServiceOptions) {
    TSonde a(journal, "a");
    TSonde b(journal, "b");
    new TTemporaire(journal);
    // The temporary is freed by the collector before the service runs, hence "ramasse" before a
    // and b; by the next pass it is gone.
    EXPECT_EQ(Passe(), (std::vector<std::string>{"ramasse", "a", "b"}));
    EXPECT_EQ(a.Recues.at(0), TypeOptionsCollecte{OC_Globale});

    Service()->SetOptions({OC_Globale, OC_AvecDestruction});
    EXPECT_EQ(Passe(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(b.Recues.at(1), (TypeOptionsCollecte{OC_Globale, OC_AvecDestruction}));

    // Empty own options meet nothing in common, so the pass collects nothing.
    Service()->SetOptions({});
    EXPECT_TRUE(Passe().empty());

    TSingletonCollectables::SetActif(false);
    Service()->SetOptions({OC_Globale});
    // An inactive service is left out of the pass even once its options are restored.
    EXPECT_TRUE(Passe().empty());
    TSingletonCollectables::SetActif(true);
}

TEST_F(ServiceCollectables, ErrorsAreGatheredUnderOneNodeAndAnnounced) {
    TSonde a(journal, "a");
    TSonde b(journal, "b");
    TSonde c(journal, "c");
    a.Echec = true;
    c.Echec = true;
    TSingletonCollectables::Abonner(&ecouteur, CreerListeEventId(EV_ServiceExecution));
    Passe();
    // a and c fail, b does not: one announced tree whose top node is the service's and whose
    // children are the nodes of a and c.
    EXPECT_EQ(ecouteur.Annonces, (std::vector<std::vector<std::string>>{
                                     {"TServiceCollectables.Collecter", "collecte de a", "collecte de c"}}));

    // Collecter called directly: the options given must meet the service's own.
    journal.clear();
    TErreur* erreur = nullptr;
    Service()->Collecter({OC_AvecTrace, OC_AvecMessage}, erreur);
    EXPECT_EQ(erreur, nullptr);
    EXPECT_TRUE(journal.empty());
    Service()->Collecter({OC_Globale, OC_AvecTrace}, erreur);
    ASSERT_NE(erreur, nullptr);
    EXPECT_EQ(erreur->NombreFils(), 2);
    EXPECT_EQ(a.Recues.back(), TypeOptionsCollecte{OC_Globale});  // the service's options go down
}

TEST_F(ServiceCollectables, ACollectableSwitchedOffCollectsNothingAndVisitsNoChild) {
    TSonde parent(journal, "parent");
    auto* enfant = new TSonde(journal, "enfant");
    // Registered with the service no longer, the child is reached only through its parent's
    // collection.
    TSingletonCollectables::Retirer(enfant);  // collected through its parent only
    parent.Add(enfant);
    enfant->Echec = true;
    TSingletonCollectables::Abonner(&ecouteur, CreerListeEventId(EV_ServiceExecution));
    EXPECT_EQ(Passe(), (std::vector<std::string>{"parent", "enfant"}));
    // The child's error still makes exactly one announcement.
    EXPECT_EQ(ecouteur.Annonces.size(), 1u);
    parent.SetCollecteActive(false);
    EXPECT_TRUE(Passe().empty());
    // Switched off, the parent collects nothing and visits no child, so no error and no new
    // announcement.
    EXPECT_EQ(ecouteur.Annonces.size(), 1u);
}

TEST_F(ServiceCollectables, ACollectableMadeTemporaryIsSwitchedOffAndFreedBeforeTheServiceRuns) {
    TSonde reste(journal, "reste");
    auto* temporaire = new TSonde(journal, "temporaire");
    // Handing the probe to the collector switches its collection off; the collector frees it
    // during the pass, and its destructor takes it out of the service.
    EXPECT_TRUE(TSingletonRamasseMiettes::Ajouter(temporaire));
    EXPECT_FALSE(temporaire->GetCollecteActive());
    // The collector frees it (it leaves the service then); the service runs on what is left.
    EXPECT_EQ(Passe(), std::vector<std::string>{"reste"});
}

TEST_F(ServiceCollectables, AddingAndRemovingOptionsReachesEveryRegisteredCollectable) {
    TSonde a(journal, "a");
    TSonde b(journal, "b");
    auto* enfant = new TCustomCollectable;
    b.Add(enfant);
    // The addition reaches a, b and also b's child.
    Service()->AjouterOptions({OC_AvecDestruction});
    for (TCustomCollectable* c :
         {static_cast<TCustomCollectable*>(&a), static_cast<TCustomCollectable*>(&b), enfant})
        EXPECT_EQ(c->GetOptions(), TypeOptionsCollecte::Toutes());
    Service()->RetirerOptions({OC_Globale});
    for (TCustomCollectable* c :
         {static_cast<TCustomCollectable*>(&a), static_cast<TCustomCollectable*>(&b), enfant})
        EXPECT_FALSE(c->GetOptions().Contient(OC_Globale));
    EXPECT_EQ(Service()->GetOptions(), TypeOptionsCollecte{OC_Globale});  // the service's own options stay
}

}  // namespace

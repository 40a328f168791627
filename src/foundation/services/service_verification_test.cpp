/*
 * Tests the verification service through its holder, as the program uses it. TSonde probes
 * register on construction, log each run and can answer errors, and TEcouteur records the events
 * the service sends. The fixture runs passes through kind 0 of the application registry. After
 * each test it unsubscribes, runs the collector, finalises the service and checks that the
 * registry count is back, so every test starts with a fresh, inactive service. Cases cover
 * creation, registration filtering, inactivity, error gathering, option scopes, composites, option
 * fan-out and per-thread lists.
 */
#include "foundation/services/service_verification.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "foundation/containers/arrays/array_of_tobject.h"
#include "foundation/parameters/parametre.h"
#include "foundation/results/erreur.h"
#include "foundation/services/collectable.h"
#include "foundation/services/ramasse_miettes.h"
#include "foundation/services/ramasse_miettes_etat_test.h"
#include "foundation/services/services_application.h"

namespace {

// A verifier that registers with the service when built and leaves it when freed, as the verifiers of other
// subsystems do; it writes its name and the options it was given to a journal, and answers an error or sets
// the stop flag when told.
class TSonde : public TCustomVerifiable {
  public:
    TSonde(std::vector<std::string>& journal, std::string nom) : journal_(journal), nom_(std::move(nom)) {
        // Registration goes to the calling thread's list; the thread test relies on this by
        // building a probe on another thread.
        TSingletonVerifiables::Ajouter(this);
    }
    // Leaving on destruction keeps a freed probe out of the list once a test's locals go.
    ~TSonde() override { TSingletonVerifiables::Retirer(this); }

    TErreur* Verifier(TOptionsVerification* Options) override {
        journal_.push_back(nom_);
        // Records the options actually received: the service's allowed intersection, not what the
        // run asked for.
        Recues.push_back(Options->Options);
        // Sets the flag on the run copy; the service's walk never reads it, so later verifiables
        // still run.
        if (PoserArret) Options->Arret = true;
        // A new error per call, named after the probe, so the gathered result's children can be
        // matched by message.
        return Erreur ? TErreur::Creer("erreur de " + nom_) : nullptr;
    }

    bool Erreur = false;
    bool PoserArret = false;
    std::vector<TypeOptionsVerification> Recues;

  private:
    std::vector<std::string>& journal_;
    std::string nom_;
};

// Keeps what the service announces: the event and the error tree's messages, read while it is alive.
class TEcouteur : public TObjetAbonne {
  public:
    struct Annonce {
        TypeEventId evenement;
        std::string message;
        std::vector<std::string> fils;
        bool operator==(const Annonce&) const = default;
    };
    bool TraiterEvenement(TObject*, TypeEventId EventId, TObject* Parametre) override {
        // Other events are ignored.
        if (EventId != EV_ServiceVerification && EventId != EV_ServiceExecution) return true;
        Annonce a{EventId, {}, {}};
        // A parameter that is not an error leaves message and children empty.
        if (auto* e = dynamic_cast<TErreur*>(Parametre)) {
            a.message = e->GetMessage();
            // Only direct children, in order: two failing probes a and b give {"erreur de a",
            // "erreur de b"}.
            for (int32_t i = 0; i < e->NombreFils(); ++i)
                a.fils.push_back(e->Enfant(i)->GetMessage());
        }
        Annonces.push_back(a);
        return true;
    }
    std::vector<Annonce> Annonces;
};

// The verification service as the program has it, taken out of the registry again after each test; the
// collector's state is put back as it was found.
class ServiceVerification : public ::testing::Test {
  protected:
    void SetUp() override {
        // Switched on so the run copies and errors made during the test are collected at TearDown.
        collecteur_.Activer();
        // Count of kind 0, priority 0 at the start, checked again at TearDown.
        servicesPriorite0_ = TServicesApplication::NombreServices(0, 0);
    }
    void TearDown() override {
        // Must come before Finaliser: Desabonner goes through GetService, which after finalisation
        // would create a new service and leave it registered.
        TSingletonVerifiables::Desabonner(&ecouteur);
        // Frees what the test's runs left to the collector while the service still exists.
        TSingletonRamasseMiettes::Executer();
        // The next test's GetService then builds a fresh, inactive service with default options.
        TSingletonVerifiables::Finaliser();
        EXPECT_EQ(TServicesApplication::NombreServices(0, 0), servicesPriorite0_);
        collecteur_.Restaurer();
    }

    static TServiceVerifiables* Service() {
        // GetService answers IService; the concrete type gives access to Portee and the option
        // calls.
        return dynamic_cast<TServiceVerifiables*>(TSingletonVerifiables::GetService());
    }
    std::vector<std::string> Passe() {
        journal.clear();
        // GetService registered the service at kind 0, priority 0, so this runs it only when
        // active.
        TServicesApplication::Executer(0);
        return journal;
    }
    void Ecouter() {
        // Both events: EV_ServiceVerification from TraiterErreurs and EV_ServiceExecution for the
        // execution's result.
        TSingletonVerifiables::Abonner(&ecouteur,
                                       TypeListeEventId{EV_ServiceVerification, EV_ServiceExecution});
    }

    std::vector<std::string> journal;
    TEcouteur ecouteur;

  private:
    TEtatRamasseMiettesSauve collecteur_;
    int32_t servicesPriorite0_ = 0;
};

TEST_F(ServiceVerification, TheHolderCreatesTheServiceInactiveAtPriorityZero) {
    const int32_t avant = TServicesApplication::NombreServices(0, 0);
    IService* service = TSingletonVerifiables::GetService();
    ASSERT_NE(service, nullptr);
    // A second GetService answers the same object instead of building another.
    EXPECT_EQ(TSingletonVerifiables::GetService(), service);
    EXPECT_EQ(service->GetNom(), "TSingletonVerifiables");
    EXPECT_FALSE(TSingletonVerifiables::EstActif());
    // Exactly one more service at kind 0, priority 0.
    EXPECT_EQ(TServicesApplication::NombreServices(0, 0), avant + 1);
    EXPECT_EQ(Service()->Portee, OV_Globale);
    // Building the service drew the event id.
    EXPECT_NE(EV_ServiceVerification, 0);

    IVerifiable* verifiable = nullptr;
    ASSERT_TRUE(Supports(service, verifiable));
    // The companion starts with every option in both scopes.
    EXPECT_EQ(verifiable->GetOptions(OV_Globale), TypeOptionsVerification::Toutes());
    EXPECT_EQ(verifiable->GetOptions(OV_Partielle), TypeOptionsVerification::Toutes());
    // The IVerifiable switch and the service's active flag are one state, read and written both
    // ways.
    verifiable->SetVerificationActive(true);  // the service's own active flag
    EXPECT_TRUE(service->GetActif());
    service->SetActif(false);
    EXPECT_FALSE(verifiable->GetVerificationActive());

    TSingletonVerifiables::Finaliser();
    EXPECT_EQ(TServicesApplication::NombreServices(0, 0), avant);
    // With no service left, Finaliser returns without touching the registry.
    TSingletonVerifiables::Finaliser();  // nothing left to free
    EXPECT_EQ(TServicesApplication::NombreServices(0, 0), avant);
}

TEST_F(ServiceVerification, OnlyVerifiablesAreRegistered) {
    TObjetInterfacable ni;
    TCustomCollectable collectable;
    TCustomVerifiable verifiable;
    struct Cas {
        const char* nom;
        IInterface* objet;
        bool ajoute;
    };
    const Cas cas[] = {
        {"answers neither interface", &ni, false},
        {"a collectable", &collectable, false},
        {"a verifiable", &verifiable, true},
        {"the same verifiable again", &verifiable, false},
        {"nothing", nullptr, false},
    };
    // Only the verifiable is taken; the second attempt is a duplicate, and nullptr is refused
    // without error.
    for (const Cas& c : cas)
        EXPECT_EQ(TSingletonVerifiables::Ajouter(c.objet), c.ajoute) << c.nom;
    // A non-verifiable is refused before the list is searched.
    EXPECT_FALSE(TSingletonVerifiables::Retirer(&ni));
    EXPECT_TRUE(TSingletonVerifiables::Retirer(&verifiable));
    EXPECT_FALSE(TSingletonVerifiables::Retirer(&verifiable));
}

TEST_F(ServiceVerification, AnInactiveServiceVerifiesNothing) {
    TSonde a(journal, "a");
    // The registry skips the inactive service, so a is never visited.
    EXPECT_TRUE(Passe().empty());
    journal.clear();
    // Run directly, the service still calls Traiter, but Verifier answers nullptr at once because
    // the service is inactive.
    EXPECT_EQ(TSingletonVerifiables::Executer(), nullptr);  // run directly: inactive still means nothing
    EXPECT_TRUE(journal.empty());
    TSingletonVerifiables::SetActif(true);
    EXPECT_EQ(Passe(), std::vector<std::string>{"a"});
    // Defaults are every option, so the intersection for the run is every option.
    EXPECT_EQ(a.Recues.at(0), TypeOptionsVerification::Toutes());
}

TEST_F(ServiceVerification, APassVisitsEveryVerifiableGathersTheErrorsAndAnnouncesThem) {
    TSonde a(journal, "a");
    TSonde b(journal, "b");
    TSonde c(journal, "c");
    a.Erreur = true;
    a.PoserArret = true;  // the service has no stop rule, even with OV_ArretSurErreur
    b.Erreur = true;
    Ecouter();
    TSingletonVerifiables::SetActif(true);
    // List order is registration order: a, b, c.
    EXPECT_EQ(Passe(), (std::vector<std::string>{"a", "b", "c"}));
    const std::vector<std::string> erreurs = {"erreur de a", "erreur de b"};
    // The same result goes out twice: first from TraiterErreurs, then as the execution's result.
    EXPECT_EQ(ecouteur.Annonces, (std::vector<TEcouteur::Annonce>{
                                     {EV_ServiceVerification, "TServiceVerifiables.Verifier", erreurs},
                                     {EV_ServiceExecution, "TServiceVerifiables.Verifier", erreurs}}));

    // Nothing found: nothing announced.
    a.Erreur = false;
    b.Erreur = false;
    ecouteur.Annonces.clear();
    // All three are still visited when none fails.
    EXPECT_EQ(Passe().size(), 3u);
    EXPECT_TRUE(ecouteur.Annonces.empty());
}

TEST_F(ServiceVerification, RunsSeeTheServiceOptionsOfTheirScope) {
    const TypeOptionsVerification toutes = TypeOptionsVerification::Toutes();
    struct Cas {
        const char* nom;
        TypeOptionsVerification globale, partielle;  // the service's options
        TypePorteeVerification portee;               // the scope of the service's own runs
        bool visite;
        TypeOptionsVerification recues;
    };
    // Only the options of the case's scope matter; in the third case the global set is empty, so
    // Verifier returns before visiting a.
    const Cas cas[] = {
        {"global scope",
         {OV_AvecTrace, OV_AvecMessage},
         toutes,
         OV_Globale,
         true,
         {OV_AvecTrace, OV_AvecMessage}},
        {"partial scope", toutes, {OV_AvecCorrection}, OV_Partielle, true, {OV_AvecCorrection}},
        {"no option in the run's scope", {}, toutes, OV_Globale, false, {}},
    };
    TSonde a(journal, "a");
    TSingletonVerifiables::SetActif(true);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        a.Recues.clear();
        Service()->SetOptions(OV_Globale, c.globale);
        Service()->SetOptions(OV_Partielle, c.partielle);
        // Left at the last case's value, OV_Globale, after the loop.
        Service()->Portee = c.portee;
        EXPECT_EQ(Passe().size(), c.visite ? 1u : 0u);
        if (c.visite) {
            EXPECT_EQ(a.Recues.at(0), c.recues);
        }
    }

    // A run with options of its own sees what the service allows of them.
    Service()->SetOptions(OV_Partielle, {OV_AvecTrace, OV_AvecMessage});
    a.Recues.clear();
    // Scope OV_Partielle: {OV_AvecTrace, OV_AvecMessage} intersected with {OV_AvecCorrection,
    // OV_AvecTrace} gives {OV_AvecTrace}; the scope comes from these options, not from Portee.
    TOptionsVerification options(OV_Partielle, {OV_AvecCorrection, OV_AvecTrace}, false);
    EXPECT_EQ(Service()->Verifier(&options), nullptr);
    EXPECT_EQ(a.Recues, std::vector<TypeOptionsVerification>{{OV_AvecTrace}});
    // {OV_AvecTrace, OV_AvecMessage} and {OV_AvecCorrection} share nothing, so a is not called.
    TOptionsVerification rien(OV_Partielle, {OV_AvecCorrection}, false);
    EXPECT_EQ(Service()->Verifier(&rien), nullptr);
    EXPECT_EQ(Service()->Verifier(nullptr), nullptr);
    // Still one entry: neither the empty intersection nor nullptr options reached a.
    EXPECT_EQ(a.Recues.size(), 1u);
}

TEST_F(ServiceVerification, ACompositeThatFoundErrorsIsSkippedByLaterPasses) {
    TCustomVerifiable composite;
    auto* feuille = new TSonde(journal, "feuille");
    // Taken out right after its constructor registered it.
    TSingletonVerifiables::Retirer(feuille);  // verified through its parent only
    composite.AjouterVerifiable(feuille);
    feuille->Erreur = true;
    TSingletonVerifiables::Ajouter(&composite);
    TSingletonVerifiables::SetActif(true);
    EXPECT_EQ(Passe(), std::vector<std::string>{"feuille"});
    // After the leaf's error the composite switched its own verification off.
    EXPECT_FALSE(composite.GetVerificationActive());
    // The journal stays empty: the switched-off composite does not pass the run on to its leaf.
    EXPECT_TRUE(Passe().empty());
    composite.SetVerificationActive(true);
    // Switched back on, the composite reaches the leaf again.
    EXPECT_EQ(Passe(), std::vector<std::string>{"feuille"});
    TSingletonVerifiables::Retirer(&composite);
}

TEST_F(ServiceVerification, AddingAndRemovingOptionsReachesEveryRegisteredVerifiable) {
    TCustomVerifiable a;
    TCustomVerifiable b;
    auto* enfant = new TCustomVerifiable;
    b.AjouterVerifiable(enfant);
    TSingletonVerifiables::Ajouter(&a);
    TSingletonVerifiables::Ajouter(&b);
    const TypeOptionsVerification toutes = TypeOptionsVerification::Toutes();
    // Reaches a and b from the service; b passes it on to its child, as the checks below show.
    Service()->RetirerOptions(OV_Partielle, {OV_AvecTrace});
    for (TCustomVerifiable* v : {&a, &b, enfant}) {
        EXPECT_EQ(v->GetOptions(OV_Partielle), toutes - TypeOptionsVerification{OV_AvecTrace});
        EXPECT_EQ(v->GetOptions(OV_Globale), toutes);
    }
    Service()->AjouterOptions(OV_Partielle, {OV_AvecTrace});
    for (TCustomVerifiable* v : {&a, &b, enfant})
        EXPECT_EQ(v->GetOptions(OV_Partielle), toutes);
    // Removes every global option from each registered verifiable and, through b, from its child.
    Service()->RetirerOptions(OV_Globale, toutes);
    EXPECT_EQ(Service()->GetOptions(OV_Globale), toutes);  // the service's own options stay
    // b's child lost every global option through b.
    EXPECT_TRUE(enfant->GetOptions(OV_Globale).Vide());
    TSingletonVerifiables::Retirer(&a);
    TSingletonVerifiables::Retirer(&b);
}

TEST_F(ServiceVerification, AVerifiableRegisteredByAnotherThreadIsVerifiedOnThatThreadOnly) {
    TSonde ici(journal, "ici");
    std::vector<std::string> journalAutre;
    TSingletonVerifiables::SetActif(true);
    std::thread autre([&] {
        // Registered in the other thread's list; it leaves that list when the lambda ends.
        TSonde ailleurs(journalAutre, "ailleurs");
        // Run directly on that thread, so the service reads that thread's list: only ailleurs.
        TSingletonVerifiables::Executer();
        TSingletonRamasseMiettes::Executer();
    });
    autre.join();
    EXPECT_EQ(journalAutre, std::vector<std::string>{"ailleurs"});
    // The main thread's list never held ailleurs.
    EXPECT_EQ(Passe(), std::vector<std::string>{"ici"});
}

}  // namespace

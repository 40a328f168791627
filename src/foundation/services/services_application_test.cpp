/*
 * Tests the registry with journal services. Each TServiceJournal appends its name when run and may
 * throw. The fixture owns them and runs one kind at a time through Passe. The cases cover ordering
 * by priority then registration, re-registration moving a service, activation, one-shot services,
 * a throwing service, DesactiverTout, removal on destruction, and refused kinds and priorities.
 */
#include "foundation/services/services_application.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/services/service_calvane.h"

namespace {

// A service that writes its name to a journal when it runs, and may throw.
class TServiceJournal : public TServiceCalvane {
  public:
    TServiceJournal(std::vector<std::string>& journal, std::string nom)
        : TServiceCalvane(std::move(nom), nullptr), journal_(journal) {}
    bool Lancer = false;

  protected:
    TObject* Traiter() override {
        journal_.push_back(GetNom());
        // The name is logged before the throw, so a failing run still shows in the journal.
        if (Lancer) throw std::runtime_error("panne de " + GetNom());
        return nullptr;
    }

  private:
    std::vector<std::string>& journal_;
};

// Runs the registry and keeps only what the test's own services wrote.
class ServicesApplication : public ::testing::Test {
  protected:
    TServiceJournal* Nouveau(const std::string& nom) {
        // The fixture owns every service; destroying them takes them out of the registry, as
        // ADestroyedServiceLeavesTheRegistry shows.
        services_.push_back(std::make_unique<TServiceJournal>(journal, nom));
        return services_.back().get();
    }
    std::vector<std::string> Passe(int32_t genre) {
        // Cleared first, so the result holds only this pass's runs.
        journal.clear();
        TServicesApplication::Executer(genre);
        return journal;
    }
    std::vector<std::string> journal;
    std::vector<std::unique_ptr<TServiceJournal>> services_;
};

TEST_F(ServicesApplication, RunsTheActiveServicesOfAKindByPriorityThenRegistrationOrder) {
    struct Inscription {
        const char* nom;
        int32_t genre, priorite;
        bool actif;
    };
    // Registered in mixed order across kinds and priorities; g0-inactif shares priority 0 with
    // g0p0-a and g0p0-b but never runs.
    const Inscription inscriptions[] = {
        {"g0p2", 0, 2, true},   {"g0p0-a", 0, 0, true}, {"g1p1", 1, 1, true},        {"g0p1", 0, 1, true},
        {"g0p0-b", 0, 0, true}, {"g1p0", 1, 0, true},   {"g0-inactif", 0, 0, false},
    };
    for (const auto& i : inscriptions)
        EXPECT_TRUE(TServicesApplication::Enregistrer(Nouveau(i.nom), i.genre, i.priorite, i.actif));
    // Kind 0: priority 0 in registration order (a before b), then 1, then 2; kind 1's services do
    // not appear.
    EXPECT_EQ(Passe(0), (std::vector<std::string>{"g0p0-a", "g0p0-b", "g0p1", "g0p2"}));
    EXPECT_EQ(Passe(1), (std::vector<std::string>{"g1p0", "g1p1"}));
}

TEST_F(ServicesApplication, RegisteringAgainMovesTheServiceToTheEndOfItsNewList) {
    auto* a = Nouveau("a");
    auto* b = Nouveau("b");
    EXPECT_TRUE(TServicesApplication::Enregistrer(a, 0, 0, true));
    EXPECT_TRUE(TServicesApplication::Enregistrer(b, 0, 0, true));
    // Already registered: false, and a moves behind b; Activer false does not switch it off.
    EXPECT_FALSE(TServicesApplication::Enregistrer(a, 0, 0, false));
    EXPECT_EQ(Passe(0), (std::vector<std::string>{"b", "a"}));  // registering again does not deactivate
    const int32_t avant = TServicesApplication::NombreServices(1, 2);
    // Moved to kind 1, priority 2: that list grows by one and a leaves kind 0.
    EXPECT_FALSE(TServicesApplication::Enregistrer(a, 1, 2, true));
    EXPECT_EQ(TServicesApplication::NombreServices(1, 2), avant + 1);
    EXPECT_EQ(Passe(0), std::vector<std::string>{"b"});
    EXPECT_EQ(Passe(1), std::vector<std::string>{"a"});
    EXPECT_TRUE(TServicesApplication::Retirer(a));
    // The second removal finds nothing.
    EXPECT_FALSE(TServicesApplication::Retirer(a));
    EXPECT_EQ(Passe(1), std::vector<std::string>{});
}

TEST_F(ServicesApplication, AnInactiveServiceIsSkippedUntilActivated) {
    auto* s = Nouveau("s");
    TServicesApplication::Enregistrer(s, 0, 0, false);
    EXPECT_TRUE(Passe(0).empty());
    EXPECT_TRUE(Passe(0).empty());
    s->SetActif(true);
    EXPECT_EQ(Passe(0), std::vector<std::string>{"s"});
}

TEST_F(ServicesApplication, AOneShotServiceRunsOnceThenIsSkipped) {
    auto* s = Nouveau("s");
    // The service switches itself off after a run, so the registry skips it from then on.
    s->SetDesactiverApresExecution(true);
    TServicesApplication::Enregistrer(s, 0, 1, true);
    EXPECT_EQ(Passe(0), std::vector<std::string>{"s"});
    EXPECT_FALSE(s->GetActif());
    EXPECT_TRUE(Passe(0).empty());
}

TEST_F(ServicesApplication, AThrowingServiceStopsThePassAndRunsAgainAtTheNextOne) {
    auto* avant = Nouveau("avant");
    auto* lanceur = Nouveau("lanceur");
    auto* apres = Nouveau("apres");
    TServicesApplication::Enregistrer(avant, 0, 0, true);
    TServicesApplication::Enregistrer(lanceur, 0, 0, true);
    // apres is at priority 2, behind the throwing service at priority 0, so the exception keeps it
    // from running.
    TServicesApplication::Enregistrer(apres, 0, 2, true);
    lanceur->Lancer = true;
    journal.clear();
    EXPECT_THROW(TServicesApplication::Executer(0), std::runtime_error);
    EXPECT_EQ(journal, (std::vector<std::string>{"avant", "lanceur"}));
    // Not marked running after the exception, so the next pass can run it again.
    EXPECT_FALSE(lanceur->EnCours());
    journal.clear();
    EXPECT_THROW(TServicesApplication::Executer(0), std::runtime_error);
    EXPECT_EQ(journal, (std::vector<std::string>{"avant", "lanceur"}));
    lanceur->Lancer = false;
    // Once it stops throwing, the whole pass runs, apres included.
    EXPECT_EQ(Passe(0), (std::vector<std::string>{"avant", "lanceur", "apres"}));
}

TEST_F(ServicesApplication, DesactiverToutDeactivatesEveryService) {
    auto* a = Nouveau("a");
    auto* b = Nouveau("b");
    TServicesApplication::Enregistrer(a, 0, 0, true);
    TServicesApplication::Enregistrer(b, 1, 2, true);
    TServicesApplication::DesactiverTout();
    EXPECT_FALSE(a->GetActif());
    EXPECT_FALSE(b->GetActif());
    EXPECT_TRUE(Passe(0).empty());
    EXPECT_TRUE(Passe(1).empty());
}

TEST_F(ServicesApplication, ADestroyedServiceLeavesTheRegistry) {
    auto* s = Nouveau("s");
    TServicesApplication::Enregistrer(s, 0, 0, true);
    // Destroying the service takes it out of the registry, so the pass finds nothing to run.
    services_.clear();
    EXPECT_TRUE(Passe(0).empty());
}

TEST_F(ServicesApplication, KindsAndPrioritiesOutOfRangeAreRefused) {
    auto* s = Nouveau("s");
    EXPECT_THROW(TServicesApplication::Enregistrer(s, 2, 0, true), std::out_of_range);
    EXPECT_THROW(TServicesApplication::Enregistrer(s, 0, 3, true), std::out_of_range);
    EXPECT_THROW(TServicesApplication::Enregistrer(s, -1, 0, true), std::out_of_range);
    EXPECT_THROW(TServicesApplication::Executer(2), std::out_of_range);
    // The checks throw before anything changes: the service was neither registered nor switched
    // on.
    EXPECT_FALSE(s->GetActif());
    EXPECT_FALSE(TServicesApplication::Retirer(s));
}

}  // namespace

/*
 * Tests the base service and its two kinds through small subclasses: TServiceTest counts the calls
 * to Traiter and answers whatever work the test sets, and TEcouteur records each event id and
 * parameter it receives. The tests check that only changes of the active flag are announced, that
 * an execution announces a non-null answer, that a nested execution is refused, that the storage
 * is purged before Traiter, which storage a service frees, how the object and interface lists are
 * kept per thread or per process, and that a singleton holder routes its class calls to the
 * service it holds.
 */
#include "foundation/services/service_calvane.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/services/service_singleton.h"
#include "foundation/services/stockage_par_thread.h"

namespace {

// Traiter counts every call, so a test can tell whether Executer reached the work, and answers
// nullptr while no work is set.
class TServiceTest : public TServiceCalvane {
  public:
    explicit TServiceTest(TStockageDonnees* stockage = nullptr) : TServiceCalvane("test", stockage) {}
    std::function<TObject*()> Travail;
    int Executions = 0;

  protected:
    TObject* Traiter() override {
        ++Executions;
        return Travail ? Travail() : nullptr;
    }
};

class TEcouteur : public TObjetAbonne {
  public:
    bool TraiterEvenement(TObject*, TypeEventId EventId, TObject* Parametre) override {
        Recus.emplace_back(EventId, Parametre);
        return true;
    }
    std::vector<std::pair<TypeEventId, TObject*>> Recus;
};

// Traced: setting false on a new service (already false) announces nothing, true makes one
// announcement, true again still one, false makes two; only changes are announced.
TEST(ServiceCalvane, ActivationChangesAreAnnouncedOnce) {
    TServiceTest service;
    TEcouteur ecouteur;
    service.Abonner(&ecouteur, TousLesEvenements());
    struct Cas {
        bool valeur;
        size_t annonces;
    };
    for (const Cas& c : {Cas{false, 0}, Cas{true, 1}, Cas{true, 1}, Cas{false, 2}}) {
        service.SetActif(c.valeur);
        EXPECT_EQ(ecouteur.Recus.size(), c.annonces);
    }
    EXPECT_NE(EV_ServiceActivation, 0);
    // The activation announcement carries no parameter.
    EXPECT_EQ(ecouteur.Recus[0], std::make_pair(EV_ServiceActivation, static_cast<TObject*>(nullptr)));
    service.Desabonner(&ecouteur);
}

TEST(ServiceCalvane, AnExecutionThatAnswersAnObjectAnnouncesIt) {
    TServiceTest service;
    TEcouteur ecouteur;
    service.Abonner(&ecouteur, CreerListeEventId(EV_ServiceExecution));
    TObject resultat;
    EXPECT_EQ(service.Executer(), nullptr);
    EXPECT_TRUE(ecouteur.Recus.empty());
    service.Travail = [&] { return &resultat; };
    EXPECT_EQ(service.Executer(), &resultat);
    ASSERT_EQ(ecouteur.Recus.size(), 1u);
    EXPECT_EQ(ecouteur.Recus[0], std::make_pair(EV_ServiceExecution, &resultat));
    // Pins the order of the two ids: the execution id directly follows the activation id.
    EXPECT_EQ(EV_ServiceExecution, EV_ServiceActivation + 1);
    service.Desabonner(&ecouteur);
}

// The work calls Executer again during the first run; the nested call answers nullptr without
// reaching Traiter, which is why interieur starts non-null and Executions stays at 1. Once the
// first run ends the running mark is gone, so the next call runs.
TEST(ServiceCalvane, AnExecutionFromWithinItsOwnExecutionDoesNothing) {
    TServiceTest service;
    TObject* interieur = &service;
    service.Travail = [&]() -> TObject* {
        if (service.Executions == 1) interieur = service.Executer();
        return nullptr;
    };
    service.Executer();
    EXPECT_EQ(service.Executions, 1);
    EXPECT_EQ(interieur, nullptr);
    EXPECT_FALSE(service.EnCours());
    service.Executer();
    EXPECT_EQ(service.Executions, 2);
}

TEST(ServiceCalvane, ExecuterRunsAnInactiveServiceAndPurgesItsStorage) {
    // The storage names no owner, so the service leaves it alone, and the unique_ptr is declared
    // before the service so it is destroyed after it.
    auto possede = std::make_unique<TStockageObjetsParThread>(nullptr, true);  // outlives the service
    TStockageObjetsParThread* stockage = possede.get();
    TServiceTest service(stockage);
    int vuParTraiter = -1;
    service.Travail = [&]() -> TObject* {
        vuParTraiter = stockage->NombreEntrees();
        return nullptr;
    };
    // Two entries, one for the main thread and one for thread t, which has ended by the time
    // Executer runs; the purge leaves one entry before Traiter looks. The service is never
    // activated, showing that Executer runs an inactive service too.
    stockage->Donnee();
    std::thread t([&] { stockage->Donnee(); });
    t.join();
    EXPECT_EQ(stockage->NombreEntrees(), 2);
    service.Executer();
    EXPECT_EQ(vuParTraiter, 1);
}

TEST(ServiceCalvane, AServiceFreesOnlyTheStorageThatNamesIt) {
    struct TStockageSonde : TStockageObjetsParThread {
        TStockageSonde(TServiceCalvane* s, bool& detruit)
            : TStockageObjetsParThread(s, true), detruit_(detruit) {}
        ~TStockageSonde() override { detruit_ = true; }
        bool& detruit_;
    };
    bool detruitLibre = false, detruitPossede = false;
    // A storage naming nullptr is left alone by the service and must be deleted by the test.
    auto* libre = new TStockageSonde(nullptr, detruitLibre);
    { TServiceTest service(libre); }
    EXPECT_FALSE(detruitLibre);
    delete libre;
    {
        TServiceTest service;
        auto* possede = new TStockageSonde(&service, detruitPossede);
        TServiceTest porteur(possede);
        // The owner is read at destruction: the storage first named service, is renamed to
        // porteur, and porteur (destroyed first, being declared later) frees it.
        possede->Service = &porteur;
    }
    EXPECT_TRUE(detruitPossede);
}

TEST(ServiceObjets, AddsRemovesAndFindsObjectsOfTheCallingThread) {
    // Only the calling thread's list is affected; the thread t below sees an empty list of its
    // own, so b is not found there (-1).
    auto stockage = std::make_unique<TStockageObjetsParThread>(nullptr, false);
    class TServiceListe : public TServiceObjets {
      public:
        using TServiceObjets::TServiceObjets;
        TObject* Traiter() override { return nullptr; }
    } service("liste", stockage.get());
    TObject a, b;
    EXPECT_TRUE(service.Ajouter(&a));
    // Adding the same object twice answers false the second time, and removing an absent one
    // answers false.
    EXPECT_FALSE(service.Ajouter(&a));
    EXPECT_TRUE(service.Ajouter(&b));
    EXPECT_EQ(service.IndiceDe(&b), 1);
    EXPECT_TRUE(service.Retirer(&a));
    EXPECT_FALSE(service.Retirer(&a));
    EXPECT_EQ(service.IndiceDe(&a), -1);
    int32_t indiceAutreThread = 0;
    std::thread t([&] { indiceAutreThread = service.IndiceDe(&b); });
    t.join();
    EXPECT_EQ(indiceAutreThread, -1);
}

class TServiceInterfacesTest : public TServiceInterfaces {
  public:
    using TServiceInterfaces::TServiceInterfaces;
    TObject* Traiter() override { return nullptr; }
};

TEST(ServiceInterfaces, CreatesItsOwnProcessWideStorageWhenGivenNone) {
    // With no storage given, the service creates one naming itself, and that single list serves
    // every thread, so the other thread's Ajouter finds a duplicate.
    TServiceInterfacesTest service("interfaces", nullptr);
    ASSERT_NE(service.Stockage(), nullptr);
    EXPECT_EQ(service.Stockage()->Service, &service);
    TObjetInterfacable a;
    EXPECT_TRUE(service.Ajouter(&a));
    EXPECT_FALSE(service.Ajouter(&a));
    bool ajouteAilleurs = true;
    std::thread t([&] { ajouteAilleurs = service.Ajouter(&a); });
    t.join();
    EXPECT_FALSE(ajouteAilleurs);  // one list for every thread
    EXPECT_TRUE(service.Retirer(&a));
    EXPECT_FALSE(service.Retirer(&a));
}

// A holder of a service of interfaces, created on first use.
class TSingletonTest : public TSingletonServiceInterfaces<TSingletonTest> {
  public:
    // Creates the service on first use; the test resets it at its end so no service stays behind.
    static IService* GetService() {
        if (!service) service = std::make_unique<TServiceInterfacesTest>("singleton", nullptr);
        return service.get();
    }
    static inline std::unique_ptr<TServiceInterfacesTest> service;
};

TEST(SingletonService, ClassOperationsGoThroughTheHeldService) {
    InitialiserEventIdsServices();  // the module's start-up step: the ids exist before anyone subscribes
    TEcouteur ecouteur;
    TSingletonTest::Abonner(&ecouteur, CreerListeEventId(EV_ServiceActivation));
    EXPECT_FALSE(TSingletonTest::EstActif());
    TSingletonTest::SetActif(true);
    EXPECT_TRUE(TSingletonTest::EstActif());
    // One announcement for the change to true; after Desabonner the change to false reaches
    // nobody, so the count stays 1.
    EXPECT_EQ(ecouteur.Recus.size(), 1u);
    TSingletonTest::Desabonner(&ecouteur);
    TSingletonTest::SetActif(false);
    EXPECT_EQ(ecouteur.Recus.size(), 1u);
    TObjetInterfacable a;
    EXPECT_TRUE(TSingletonTest::Ajouter(&a));
    EXPECT_TRUE(TSingletonTest::Retirer(&a));
    // Executer answers Traiter's nullptr, so nothing is announced.
    EXPECT_EQ(TSingletonTest::Executer(), nullptr);
    TSingletonTest::service.reset();
}

}  // namespace

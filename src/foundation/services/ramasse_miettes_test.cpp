/*
 * Exercises the per-thread collector of temporary objects with probe objects that write their
 * names to a journal when destroyed, so each test can check which objects a pass freed and in what
 * order. Covered: the order of a pass, the registration cases, destructors that make or free
 * temporaries during a pass, nested-wait marks, lists of running and ended threads, concurrent
 * use, the collection-switch hook, a throwing neighbour service, and finalisation. Each fixture
 * test starts and ends with a pass on the main thread, so its journal sees only its own objects.
 * Passes run either through the holder's Executer or through the registry's Executer(0).
 */
#include "foundation/services/ramasse_miettes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "foundation/object/objet_temporaire.h"
#include "foundation/services/services_application.h"

namespace {

// A temporary object that writes its name to a journal when it is destroyed, and may run an action then.
class TSonde : public TObjetTemporaire {
  public:
    // temporaire goes to the base: true registers the new probe in the calling thread's list at
    // construction; false leaves it unregistered until RendreTemporaire is called.
    TSonde(std::vector<std::string>& journal, std::string nom, bool temporaire = true)
        : TObjetTemporaire(temporaire), journal_(journal), nom_(std::move(nom)) {}
    ~TSonde() override {
        // The name is written before AuDetruire runs, so an object freed by the action appears
        // after the object that freed it, as "parent" before "enfant".
        journal_.push_back(nom_);
        if (AuDetruire) AuDetruire();
    }
    // Optional action run at the end of destruction; tests use it to create or delete other
    // objects while a pass is under way.
    std::function<void()> AuDetruire;

  private:
    // Held by reference: the journal must outlive every probe that writes to it, including those
    // freed by the TearDown pass.
    std::vector<std::string>& journal_;
    std::string nom_;
};

class RamasseMiettes : public ::testing::Test {
  protected:
    void SetUp() override {
        TSingletonRamasseMiettes::SetActif(true);  // another test may have deactivated every service
        // Empties the main thread's list of whatever earlier tests left, so this test's journal
        // records only its own objects.
        Passe();
    }
    // Members are destroyed after TearDown, so probes freed by this last pass can still write to
    // journal.
    void TearDown() override { Passe(); }
    static void Passe() { TSingletonRamasseMiettes::Executer(); }
    std::vector<std::string> journal;
};

// Trace: a, b and c are registered in that order, d never is; b made permanent leaves the list [a,
// c]; the pass frees the last object first, giving c then a; the second pass finds nothing, and
// the two unlisted probes are deleted by the test.
TEST_F(RamasseMiettes, FreesTemporariesAtThePassMostRecentFirstAndKeepsPermanentOnes) {
    new TSonde(journal, "a");
    auto* permanent = new TSonde(journal, "b");
    new TSonde(journal, "c");
    auto* jamaisTemporaire = new TSonde(journal, "d", false);
    permanent->RendrePermanent();

    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(permanent->EstTemporaire());
    EXPECT_FALSE(jamaisTemporaire->EstTemporaire());
    Passe();
    EXPECT_EQ(journal, (std::vector<std::string>{"c", "a"}));
    Passe();
    EXPECT_EQ(journal.size(), 2u);
    delete permanent;
    delete jamaisTemporaire;
}

// Each case applies an action to a freshly registered probe; temporaireApres says whether it
// should still be listed, and so whether the pass frees it or the test must delete it.
TEST_F(RamasseMiettes, RegistrationCasesLeaveTheListAsExpected) {
    struct Cas {
        const char* nom;
        std::function<void(TSonde*)> action;
        bool temporaireApres;
    };
    const std::vector<Cas> cas = {
        {"made temporary twice stays once", [](TSonde* o) { o->RendreTemporaire(); }, true},
        {"made permanent", [](TSonde* o) { o->RendrePermanent(); }, false},
        {"permanent twice does nothing more",
         [](TSonde* o) {
             o->RendrePermanent();
             o->RendrePermanent();
         },
         false},
        {"permanent then temporary again",
         [](TSonde* o) {
             o->RendrePermanent();
             o->RendreTemporaire();
         },
         true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        journal.clear();
        auto* o = new TSonde(journal, "o");
        c.action(o);
        EXPECT_EQ(o->EstTemporaire(), c.temporaireApres);
        Passe();
        if (c.temporaireApres) {
            EXPECT_EQ(journal, std::vector<std::string>{"o"});
        } else {
            EXPECT_TRUE(journal.empty());
            // A permanent probe is not owned by the list, so the test frees it.
            delete o;
        }
    }
}

// Deleting a registered object takes it out of the list, so the pass finds nothing and the journal
// holds only the entry from the delete.
TEST_F(RamasseMiettes, AnObjectFreedByItsOwnerBeforeThePassIsNotFreedAgain) {
    auto* o = new TSonde(journal, "o");
    ASSERT_TRUE(o->EstTemporaire());
    delete o;
    Passe();
    EXPECT_EQ(journal, std::vector<std::string>{"o"});
}

// Trace: the list is [parent, enfant, dernier], then [parent, dernier] once enfant is permanent;
// the pass frees dernier, then parent, whose destructor deletes the unlisted enfant and registers
// orphelin; the pass re-reads the list, frees orphelin, whose destructor registers petit-orphelin,
// which is freed last, leaving the list empty.
TEST_F(RamasseMiettes, TemporariesMadeOrFreedByDestructorsAreHandledInTheSamePass) {
    // "parent" is made first, frees "enfant" (made after it, still listed) and makes "orphelin" when
    // destroyed.
    auto* parent = new TSonde(journal, "parent");
    auto* enfant = new TSonde(journal, "enfant");
    new TSonde(journal, "dernier");
    parent->AuDetruire = [&] {
        delete enfant;
        auto* orphelin = new TSonde(journal, "orphelin");
        orphelin->AuDetruire = [&] { new TSonde(journal, "petit-orphelin"); };
    };
    enfant->RendrePermanent();  // the parent owns it
    Passe();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"dernier", "parent", "enfant", "orphelin", "petit-orphelin"}));
    EXPECT_EQ(TSingletonRamasseMiettes::ServiceExistant()->ListeADetruire()->Count(), 0);
}

TEST_F(RamasseMiettes, EnDestructionIsSetBeforeTheCollectorFreesAnObject) {
    auto* o = new TSonde(journal, "o");
    bool vu = false;
    // The probe's own destructor body runs before its base is torn down, so reading EnDestruction
    // here shows the flag the collector set before deleting it.
    o->AuDetruire = [&] { vu = o->EnDestruction; };
    Passe();
    EXPECT_TRUE(vu);
}

// A probe made with false is still reachable through IObjetTemporaire, and RendreTemporaire
// through the interface registers it for the next pass.
TEST_F(RamasseMiettes, TemporaryObjectsAnswerTheTemporaryInterface) {
    auto* o = new TSonde(journal, "o", false);
    IObjetTemporaire* temporaire = nullptr;
    ASSERT_TRUE(Supports(static_cast<TObject*>(o), temporaire));
    temporaire->RendreTemporaire();
    EXPECT_TRUE(temporaire->EstTemporaire());
    Passe();
    EXPECT_EQ(journal, std::vector<std::string>{"o"});
}

// Trace: the list is [avant, tenu] and the outer mark sits at 2; pendant, above it, is the only
// object freed; the inner mark is also set at 2, so only interieur goes; once it is lifted the
// outer mark still protects the two held objects, so apres-interieur goes alone; after the wait
// ends, tenu then avant are freed.
TEST_F(RamasseMiettes, ThePassInsideANestedWaitKeepsWhatTheWaitingFrameHolds) {
    new TSonde(journal, "avant");
    auto* tenu = new TSonde(journal, "tenu");
    {
        TAttenteImbriquee attente;
        new TSonde(journal, "pendant");
        TServicesApplication::Executer(0);  // a pass run by the nested loop
        EXPECT_EQ(journal, std::vector<std::string>{"pendant"});
        // tenu stays registered while the mark protects it; the waiting frame may keep using it.
        EXPECT_TRUE(tenu->EstTemporaire());
        {
            TAttenteImbriquee attenteInterieure;
            new TSonde(journal, "interieur");
            Passe();
            EXPECT_EQ(journal, (std::vector<std::string>{"pendant", "interieur"}));
        }
        new TSonde(journal, "apres-interieur");
        Passe();
        EXPECT_EQ(journal, (std::vector<std::string>{"pendant", "interieur", "apres-interieur"}));
    }
    Passe();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"pendant", "interieur", "apres-interieur", "tenu", "avant"}));
}

TEST_F(RamasseMiettes, TheNestedWaitHelperMarksTheListForTheWaitOnly) {
    new TSonde(journal, "avant");
    TListeObjetsADetruire* liste = TSingletonRamasseMiettes::ServiceExistant()->ListeADetruire();
    // decltype(auto) passes the lambda's int through; inside the call exactly one mark is set, and
    // the registry's pass frees only pendant.
    const int resultat = ExecuterAttenteImbriquee([&] {
        EXPECT_EQ(liste->NombreMarques(), 1);
        new TSonde(journal, "pendant");
        TServicesApplication::Executer(0);  // a pass run by the nested loop
        return 7;
    });
    EXPECT_EQ(resultat, 7);
    EXPECT_EQ(journal, std::vector<std::string>{"pendant"});
    EXPECT_EQ(liste->NombreMarques(), 0);

    // A wait that raises lifts its mark too.
    EXPECT_THROW(ExecuterAttenteImbriquee([]() -> void { throw std::runtime_error("attente"); }),
                 std::runtime_error);
    // The exception left the helper through the guard's destructor, so no mark remains.
    EXPECT_EQ(liste->NombreMarques(), 0);
    Passe();
    // avant survives both waits and is freed only by the first pass with no mark set.
    EXPECT_EQ(journal, (std::vector<std::string>{"pendant", "avant"}));
}

// Trace: the list is [a, b] and the mark is at 2; the pass frees pendant2, then pendant, whose
// destructor deletes a below the mark; the list drops a and moves the mark down to 1, so b stays
// protected until the wait ends.
TEST_F(RamasseMiettes, AnObjectOfTheWaitMayFreeOneMadeBeforeIt) {
    auto* a = new TSonde(journal, "a");
    new TSonde(journal, "b");
    {
        TAttenteImbriquee attente;
        auto* pendant = new TSonde(journal, "pendant");
        pendant->AuDetruire = [&] { delete a; };  // its owner, in effect
        new TSonde(journal, "pendant2");
        Passe();
        EXPECT_EQ(journal, (std::vector<std::string>{"pendant2", "pendant", "a"}));
    }
    Passe();
    EXPECT_EQ(journal, (std::vector<std::string>{"pendant2", "pendant", "a", "b"}));
}

// Trace: the mark is set at 2 over [a, b]; pendant goes at index 2; making a permanent leaves [b,
// pendant] and lowers the mark to 1, so the pass frees pendant and keeps b; a is owned by the test
// after that.
TEST_F(RamasseMiettes, RemovingBelowTheMarkKeepsTheObjectsMadeInTheWaitAboveIt) {
    auto* a = new TSonde(journal, "a");
    new TSonde(journal, "b");
    TListeObjetsADetruire* liste = TSingletonRamasseMiettes::ServiceExistant()->ListeADetruire();
    {
        TAttenteImbriquee attente;
        EXPECT_EQ(liste->Marque(), 2);
        new TSonde(journal, "pendant");
        a->RendrePermanent();
        EXPECT_EQ(liste->Marque(), 1);
        Passe();
        EXPECT_EQ(journal, std::vector<std::string>{"pendant"});
    }
    EXPECT_EQ(liste->NombreMarques(), 0);
    Passe();
    EXPECT_EQ(journal, (std::vector<std::string>{"pendant", "b"}));
    delete a;
}

// The thread's own pass frees t1 before the thread continues, and journalThread is written only by
// that thread until join.
TEST_F(RamasseMiettes, AThreadsTemporariesAreFreedByItsOwnPass) {
    std::vector<std::string> journalThread;
    std::thread t([&] {
        new TSonde(journalThread, "t1");
        TSingletonRamasseMiettes::Executer();
        journalThread.push_back("apres la passe");
    });
    t.join();
    EXPECT_EQ(journalThread, (std::vector<std::string>{"t1", "apres la passe"}));
}

// An ended thread leaves its entry, holding t2 and t1, in the storage; the registry's next pass
// purges the storage, takes the list over on the main thread, and frees the objects most recent
// first, together with principal, bringing the entry count back.
TEST_F(RamasseMiettes, AnEndedThreadsTemporariesAreTakenOverAndFreedByTheNextPass) {
    std::vector<std::string> journalThread;
    const int32_t entrees = TSingletonRamasseMiettes::StockageExistant()->NombreEntrees();
    std::thread t([&] {
        new TSonde(journalThread, "t1");
        new TSonde(journalThread, "t2");
    });
    t.join();
    EXPECT_TRUE(journalThread.empty());
    EXPECT_EQ(TSingletonRamasseMiettes::StockageExistant()->NombreEntrees(), entrees + 1);
    new TSonde(journal, "principal");
    TServicesApplication::Executer(0);
    EXPECT_EQ(journalThread, (std::vector<std::string>{"t2", "t1"}));
    EXPECT_EQ(journal, std::vector<std::string>{"principal"});
    EXPECT_EQ(TSingletonRamasseMiettes::StockageExistant()->NombreEntrees(), entrees);
}

// The thread registers t1 and parks at step 1; the main thread's pass runs while the thread is
// alive and must leave t1 alone; at step 2 the thread checks that and runs its own pass, which
// frees t1.
TEST_F(RamasseMiettes, AMainThreadPassLeavesARunningThreadsTemporariesAlone) {
    std::vector<std::string> journalThread;
    std::mutex m;
    std::condition_variable cv;
    int etape = 0;
    std::thread t([&] {
        new TSonde(journalThread, "t1");
        {
            std::unique_lock verrou(m);
            etape = 1;
            cv.notify_all();
            cv.wait(verrou, [&] { return etape == 2; });
        }
        EXPECT_TRUE(journalThread.empty());
        TSingletonRamasseMiettes::Executer();
    });
    {
        std::unique_lock verrou(m);
        cv.wait(verrou, [&] { return etape == 1; });
    }
    Passe();
    {
        std::lock_guard verrou(m);
        etape = 2;
    }
    cv.notify_all();
    t.join();
    EXPECT_EQ(journalThread, std::vector<std::string>{"t1"});
}

// Stress test: four threads each make 500 counters; every seventh is made permanent and deleted by
// its thread, and even-numbered threads run their own pass every 50 objects. The counter counts
// every destruction, whether by delete or by a pass, so a total of kThreads * kObjets means each
// object was freed exactly once; after join a single entry, the main thread's, remains.
TEST_F(RamasseMiettes, ThreadsMakingAndCollectingTemporariesAtOnceFreeEachObjectOnce) {
    class TCompteur : public TObjetTemporaire {
      public:
        explicit TCompteur(std::atomic<int>& detruits) : TObjetTemporaire(true), detruits_(detruits) {}
        ~TCompteur() override { detruits_.fetch_add(1); }

      private:
        std::atomic<int>& detruits_;
    };
    constexpr int kThreads = 4, kObjets = 500;
    std::atomic<int> detruits{0};
    std::atomic<int> finis{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            for (int n = 0; n < kObjets; ++n) {
                auto* o = new TCompteur(detruits);
                if (n % 7 == 0) {
                    o->RendrePermanent();
                    delete o;
                }
                if (n % 50 == 0 && i % 2 == 0)
                    TSingletonRamasseMiettes::Executer();  // half run passes of their own
            }
            finis.fetch_add(1);
        });
    while (finis.load() < kThreads)
        TServicesApplication::Executer(0);
    for (auto& t : threads)
        t.join();
    TServicesApplication::Executer(0);  // takes over what the ended threads left
    EXPECT_EQ(detruits.load(), kThreads * kObjets);
    EXPECT_EQ(TSingletonRamasseMiettes::StockageExistant()->NombreEntrees(), 1);
}

TEST_F(RamasseMiettes, ACollectableObjectMadeTemporaryHasItsCollectionSwitchedOff) {
    static std::vector<TObject*> arretes;
    arretes.clear();
    // The lambda captures nothing, so it converts to the TArretCollecte function pointer; arretes
    // is static so the lambda can reach it without a capture.
    TServiceRamasseMiettes::SetArretCollecte([](TObject* o) { arretes.push_back(o); });
    auto* o = new TSonde(journal, "o");
    TServiceRamasseMiettes::SetArretCollecte(nullptr);
    new TSonde(journal, "p");
    // Only o was made temporary while the hook was installed; both probes stay listed and are
    // freed by the TearDown pass.
    EXPECT_EQ(arretes, std::vector<TObject*>{o});
}

TEST_F(RamasseMiettes, ThrowingServiceStillLetsTheCollectorRunAtTheNextPass) {
    class TServiceLanceur : public TServiceCalvane {
      public:
        // No storage, so Executer skips the purge and runs Traiter directly.
        TServiceLanceur() : TServiceCalvane("lanceur", nullptr) {}
        TObject* Traiter() override { throw std::runtime_error("panne"); }
    };
    TServiceLanceur lanceur;
    // Priority 0 runs before the collector's priority 1; the exception out of Executer(0) stops
    // the pass before the collector, so o is not freed until lanceur is switched off. When lanceur
    // goes out of scope, its base destructor takes it out of the registry.
    TServicesApplication::Enregistrer(&lanceur, 0, 0, true);  // before the collector
    new TSonde(journal, "o");
    EXPECT_THROW(TServicesApplication::Executer(0), std::runtime_error);
    EXPECT_TRUE(journal.empty());
    lanceur.SetActif(false);
    TServicesApplication::Executer(0);
    EXPECT_EQ(journal, std::vector<std::string>{"o"});
}

TEST(RamasseMiettesCycle, FinalisationRunsALastPassThenFreesTheCollectorUnlessAnotherThreadIsListed) {
    std::vector<std::string> journal;
    // Not a fixture test: creates the collector when needed, and the pass purges the entries of
    // ended threads.
    TSingletonRamasseMiettes::GetService();
    TSingletonRamasseMiettes::Executer();  // leaves only the main thread's entry

    // Another thread still running keeps an entry: the collector waits for a later finalisation.
    std::mutex m;
    std::condition_variable cv;
    bool fin = false, pret = false;
    std::thread t([&] {
        // The thread frees its own probe with its own pass, so "thread" is journaled before the
        // main thread goes on, and the still-living thread keeps a second entry.
        new TSonde(journal, "thread");
        TSingletonRamasseMiettes::Executer();
        std::unique_lock verrou(m);
        pret = true;
        cv.notify_all();
        cv.wait(verrou, [&] { return fin; });
    });
    {
        std::unique_lock verrou(m);
        cv.wait(verrou, [&] { return pret; });
    }
    new TSonde(journal, "principal");
    // Two entries are present, so Finaliser runs its last pass, which frees principal, and keeps
    // the collector, registering the holder for a later finalisation.
    TSingletonRamasseMiettes::Finaliser();
    EXPECT_EQ(journal, (std::vector<std::string>{"thread", "principal"}));
    EXPECT_NE(TSingletonRamasseMiettes::ServiceExistant(), nullptr);
    {
        std::lock_guard verrou(m);
        fin = true;
    }
    cv.notify_all();
    t.join();

    new TSonde(journal, "dernier");
    // The thread has ended, so the pass purges its entry and leaves one; the collector frees
    // dernier, then leaves the registry and is destroyed.
    TSingletonRamasseMiettes::Finaliser();
    EXPECT_EQ(journal.back(), "dernier");
    EXPECT_EQ(TSingletonRamasseMiettes::ServiceExistant(), nullptr);
    // NombreServices(0, 1) counts registered services of kind 0 at priority 1, where the collector
    // registers itself.
    EXPECT_EQ(TServicesApplication::NombreServices(0, 1), 0);

    // Without a collector nothing is registered, and the next temporary creates a new one.
    auto* o = new TSonde(journal, "nouveau", false);
    EXPECT_FALSE(o->EstTemporaire());
    EXPECT_EQ(TSingletonRamasseMiettes::ServiceExistant(), nullptr);
    o->RendreTemporaire();
    EXPECT_NE(TSingletonRamasseMiettes::ServiceExistant(), nullptr);
    EXPECT_EQ(TServicesApplication::NombreServices(0, 1), 1);
    TSingletonRamasseMiettes::Executer();
    EXPECT_EQ(journal.back(), "nouveau");
}

}  // namespace

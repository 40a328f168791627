/*
 * Tests the per-thread storages, the process-wide storage and TInterfaceList with gtest.
 * TThreadRetenu keeps a thread alive after its task, so a test can act while that thread is still
 * running. Joined std::threads stand for ended threads, and TObjetCompte counters record how many
 * objects were destroyed. The cases check one stable value per thread, that an ended thread's
 * value never goes to a new thread, Purger's takeover or release of objects, the destructor's
 * treatment of running threads, and lookup by identity in interface lists.
 */
#include "foundation/services/stockage_par_thread.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "foundation/object/objet_compte_test.h"
#include "foundation/object/objet_interfacable.h"
#include "foundation/services/stockage_interfaces.h"

namespace {

// A thread that runs a task, then waits to be released before it ends.
class TThreadRetenu {
  public:
    template <class F>
    explicit TThreadRetenu(F tache)
        : thread_([this, tache] {
              tache();
              std::unique_lock verrou(m_);
              pret_ = true;
              cv_.notify_all();
              // The thread stays alive here until Terminer sets libre_, so its token's ended flag
              // is still unset.
              cv_.wait(verrou, [this] { return libre_; });
          }) {
        // The constructor returns only after the task has run, so the test sees the task's effects
        // while the thread is known to be running.
        std::unique_lock verrou(m_);
        cv_.wait(verrou, [this] { return pret_; });
    }
    ~TThreadRetenu() { Terminer(); }
    void Terminer() {
        {
            std::lock_guard verrou(m_);
            libre_ = true;
        }
        cv_.notify_all();
        // Terminer may run twice, once explicitly and once from the destructor. The second call
        // skips join because the thread is no longer joinable.
        if (thread_.joinable()) thread_.join();
    }

  private:
    std::mutex m_;
    std::condition_variable cv_;
    bool pret_ = false;
    bool libre_ = false;
    std::thread thread_;
};

TEST(StockageParThread, EachThreadGetsItsOwnValueAndTheSameOneEachTime) {
    TStockageObjetsParThread stockage(nullptr, true);
    TObject* principal = stockage.Donnee();
    EXPECT_EQ(stockage.Donnee(), principal);
    TObject* autre = nullptr;
    TObject* autreDeuxieme = nullptr;
    std::thread t([&] {
        autre = stockage.Donnee();
        autreDeuxieme = stockage.Donnee();
    });
    t.join();
    EXPECT_NE(autre, principal);
    EXPECT_EQ(autre, autreDeuxieme);
    // Two entries: the main thread's and the joined thread's, which is kept until a purge.
    EXPECT_EQ(stockage.NombreEntrees(), 2);
}

TEST(StockageParThread, ANewThreadNeverGetsTheValueOfAnEndedOne) {
    // Thread ids are reused once joined; the storage still tells the threads apart.
    TStockageObjetsParThread stockage(nullptr, true);
    std::vector<TObject*> valeurs;
    for (int i = 0; i < 3; ++i) {
        std::thread t([&] { valeurs.push_back(stockage.Donnee()); });
        t.join();
    }
    // Three entries holding three distinct values, even when the system reuses a joined thread's
    // id.
    EXPECT_EQ(stockage.NombreEntrees(), 3);
    EXPECT_NE(valeurs[0], valeurs[1]);
    EXPECT_NE(valeurs[1], valeurs[2]);
    EXPECT_NE(valeurs[0], valeurs[2]);
}

TEST(StockageParThread, PurgerTakesOverOrDropsTheValuesOfEndedThreads) {
    struct Cas {
        const char* nom;
        bool possedeObjets;
        int detruitsApresPurge;  // of the ended thread's two objects
        int dansListePrincipale;
    };
    // Owning storage: after the purge, a and b sit in the main list in their order and are
    // destroyed with the storage. Storage not owning: the ended list is freed without them, and
    // the test deletes them itself.
    for (const Cas& c : {Cas{"owning storage: objects taken over", true, 0, 2},
                         Cas{"storage not owning: objects left alone", false, 0, 0}}) {
        SCOPED_TRACE(c.nom);
        int detruits = 0;
        auto* a = new TObjetCompte(detruits);
        auto* b = new TObjetCompte(detruits);
        {
            TStockageObjetsParThread stockage(nullptr, c.possedeObjets);
            TObjectList* principale = stockage.Liste();
            std::thread t([&] {
                stockage.Liste()->Add(a);
                stockage.Liste()->Add(b);
            });
            t.join();
            EXPECT_EQ(stockage.NombreEntrees(), 2);  // ended, but kept until the purge
            stockage.Purger();
            EXPECT_EQ(stockage.NombreEntrees(), 1);
            EXPECT_EQ(detruits, c.detruitsApresPurge);
            EXPECT_EQ(principale->Count(), c.dansListePrincipale);
            if (c.possedeObjets) {
                EXPECT_EQ(principale->Items(0), a);
                EXPECT_EQ(principale->Items(1), b);
            }
        }
        if (!c.possedeObjets) {
            EXPECT_EQ(detruits, 0);
            delete a;
            delete b;
        }
        // Both cases end with two destructions, either through the main list when the storage goes
        // or through the deletes above.
        EXPECT_EQ(detruits, 2);
    }
}

TEST(StockageParThread, ATakenOverObjectAlreadyInTheListIsNotAddedTwice) {
    int detruits = 0;
    TStockageObjetsParThread stockage(nullptr, true);
    auto* partage = new TObjetCompte(detruits);
    stockage.Liste()->Add(partage);
    std::thread t([&] { stockage.Liste()->Add(partage); });
    t.join();
    stockage.Purger();
    // The shared object was already in the main list, so the merge adds nothing: the count stays 1
    // and the object is freed once.
    EXPECT_EQ(stockage.Liste()->Count(), 1);
}

TEST(StockageParThread, PurgerWithNoEndedThreadChangesNothing) {
    TStockageObjetsParThread stockage(nullptr, true);
    TObject* principal = stockage.Donnee();
    TObject* vivant = nullptr;
    TThreadRetenu t([&] { vivant = stockage.Donnee(); });
    // The held thread is still running, so this purge keeps both entries and the main value.
    stockage.Purger();
    EXPECT_EQ(stockage.NombreEntrees(), 2);
    EXPECT_EQ(stockage.Donnee(), principal);
    t.Terminer();
    // Once the thread has ended, its entry is purged and only the main one is left.
    stockage.Purger();
    EXPECT_EQ(stockage.NombreEntrees(), 1);
    EXPECT_EQ(stockage.Donnee(), principal);
    (void)vivant;
}

TEST(StockageParThread, DestroyingFreesTheListOfARunningThreadButNotItsObjects) {
    int detruits = 0;
    TObjetCompte* objetVivant = nullptr;
    {
        auto stockage = std::make_unique<TStockageObjetsParThread>(nullptr, true);
        stockage->Liste()->Add(new TObjetCompte(detruits));  // main thread: freed with its list
        std::thread fini([&] { stockage->Liste()->Add(new TObjetCompte(detruits)); });
        fini.join();  // ended thread: freed with its list
        TThreadRetenu vivant([&] {
            objetVivant = new TObjetCompte(detruits);
            stockage->Liste()->Add(objetVivant);
        });
        // The lists of the main thread and the ended thread free their objects, which makes 2. The
        // running thread's list is freed without its object.
        stockage.reset();
        EXPECT_EQ(detruits, 2);
    }
    EXPECT_EQ(detruits, 2);
    // The running thread's object outlived the storage, so the test deletes it here.
    delete objetVivant;
}

TEST(StockageParThread, InterfaceStorageGivesEachThreadAnInterfaceList) {
    TStockageInterfacesParThread stockage(nullptr);
    auto* principal = dynamic_cast<TInterfaceList*>(stockage.Donnee());
    ASSERT_NE(principal, nullptr);
    TObject* autre = nullptr;
    std::thread t([&] { autre = stockage.Donnee(); });
    t.join();
    EXPECT_NE(autre, principal);
    // Purging drops the joined thread's list and leaves the main thread's.
    stockage.Purger();
    EXPECT_EQ(stockage.NombreEntrees(), 1);
}

TEST(StockageInterfaces, EveryThreadGetsTheSameListAndPurgerDoesNothing) {
    TStockageInterfaces stockage(nullptr);
    TObject* principal = stockage.Donnee();
    TObject* autre = nullptr;
    std::thread t([&] { autre = stockage.Donnee(); });
    t.join();
    EXPECT_EQ(autre, principal);
    // Donnee answers the list created with the storage, whichever thread asks.
    EXPECT_EQ(principal, stockage.Interfaces.get());
    stockage.Purger();
    EXPECT_EQ(stockage.Donnee(), principal);
}

TEST(InterfaceList, KeepsInterfacesByIdentityInOrder) {
    TObjetInterfacable a, b;
    TInterfaceList liste;
    EXPECT_EQ(liste.Add(&a), 0);
    EXPECT_EQ(liste.Add(&b), 1);
    IInterface* parRequete = nullptr;
    // Obtained through Supports, b's IInterface is the same pointer Add stored, so IndexOf finds
    // it at 1.
    ASSERT_TRUE(Supports(static_cast<TObject*>(&b), parRequete));
    EXPECT_EQ(liste.IndexOf(parRequete), 1);
    EXPECT_EQ(liste.Remove(&a), 0);
    EXPECT_EQ(liste.Remove(&a), -1);
    EXPECT_EQ(liste.Count(), 1);
    EXPECT_EQ(liste.Items(0), static_cast<IInterface*>(&b));
    // Out-of-range Items and Delete throw and leave the single entry in place.
    EXPECT_THROW(liste.Items(1), std::out_of_range);
    EXPECT_THROW(liste.Delete(-1), std::out_of_range);
    EXPECT_EQ(liste.Count(), 1);
}

}  // namespace

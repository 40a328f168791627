/*
 * Tests the publisher/subscriber machinery. TEmetteur exposes a publisher's subscription table,
 * and TEcouteur logs each handler call as "<event>:<name>" in a shared Journal before running an
 * optional action. The AbonnementTest fixture subscribes s[1] to s[4] to events 1 and 2. The cases
 * cover how lists merge over repeated Abonner calls and which lists match an event. They also
 * check that handlers run in ascending address order, and that false or an exception ends a walk.
 * Others cover subscriptions changed or subscribers destroyed mid-walk, and nested walks.
 */
#include "foundation/object/abonnement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/containers/associations/association_objet_type_liste_event_id.h"

namespace {

// A publisher whose table the tests can read.
class TEmetteur : public TObjetAbonnant {
  public:
    using TObjetAbonnant::TObjetAbonnant;
    // The tests expect no table before the first Abonner, and a table after any Abonner, even one
    // with an empty list.
    bool ATable() const { return Abonnements != nullptr; }
    int32_t NombreAbonnes() const { return Abonnements ? Abonnements->NombreCles() : 0; }
    std::vector<TypeEventId> Liste(TObject* abonne) const {
        // A subscriber with no entry reads as an empty list. The tests treat empty as "no entry".
        return Abonnements ? Abonnements->Lire(abonne).Ids : std::vector<TypeEventId>{};
    }
};

// Calls of handlers, as "<event>:<subscriber name>".
using Journal = std::vector<std::string>;

// A subscriber that logs each call and then runs its action (none: answers true).
class TEcouteur : public TObjetAbonne {
  public:
    using Action = std::function<bool(TEcouteur& moi, TObject* emetteur, TypeEventId id)>;
    TEcouteur() = default;
    // The controller is passed to TObjetAbonne. The controller test relies on it so that interface
    // queries on this object reach the controller.
    TEcouteur(std::string n, Journal* j, IInterface* controleur = nullptr)
        : TObjetAbonne(controleur), nom(std::move(n)), journal(j) {}
    bool TraiterEvenement(TObject* Emetteur, TypeEventId EventId, TObject* Parametre) override {
        // Recorded before the action runs, so a test can check that Notifier passed its parameter
        // through.
        dernierParametre = Parametre;
        if (journal != nullptr) journal->push_back(std::to_string(EventId) + ":" + nom);
        // The default answer true lets the walk go on to the next subscriber.
        return action ? action(*this, Emetteur, EventId) : true;
    }
    std::string nom;
    Journal* journal = nullptr;
    Action action;
    TObject* dernierParametre = nullptr;
};

// Six subscribers laid out in one array, so that their address order is their index order. s[1] to s[4] are
// subscribed to events 1 and 2; s[0] and s[5] are newcomers, below and above them.
class AbonnementTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int i = 0; i < 6; ++i) {
            s[i].nom = "s" + std::to_string(i);
            s[i].journal = &journal;
        }
        // Subscribed in index order. Tests such as the scrambled-order one show the call order
        // does not depend on this.
        for (int i = 1; i <= 4; ++i)
            emetteur.Abonner(&s[i], {1, 2});
    }
    // All six are unsubscribed, including those never subscribed. Desabonner of a non-subscriber
    // is expected to do nothing.
    void TearDown() override {
        for (auto& abonne : s)
            emetteur.Desabonner(&abonne);
    }

  public:
    TEmetteur emetteur;
    // One array, so s[i] has a lower address than s[i+1]. The expected journals rely on this.
    TEcouteur s[6];
    Journal journal;
};

}  // namespace

TEST(NouvelEventId, CountsFromOneInCallOrder) {
    // The process-wide counter is saved and restored, so the reset to 0 does not affect ids other
    // tests draw.
    const TypeEventId sauve = detail::CompteurEventId();
    detail::CompteurEventId() = 0;
    EXPECT_EQ(TObjetAbonnant::NouvelEventId(), 1);
    EXPECT_EQ(TObjetAbonnant::NouvelEventId(), 2);
    // TObjetEvent draws from the same counter, so it continues at 3.
    EXPECT_EQ(TObjetEvent::NouvelEventId(), 3);  // one counter for every class
    detail::CompteurEventId() = sauve;
}

TEST(Abonner, ListsAfterSuccessiveSubscriptions) {
    using Ids = std::vector<TypeEventId>;
    struct Cas {
        const char* nom;
        std::vector<TypeListeEventId> abonnements;
        Ids attendu;  // empty: no entry
    };
    // Repeated calls merge by union, except that an all-events list is replaced by the next list.
    // An empty list removes the entry or never creates one.
    const Cas cas[] = {
        {"union keeps the order", {{3, 5}, {5, 7}}, {3, 5, 7}},
        {"an empty list changes nothing", {{3, 5}, {5, 7}, {}}, {3, 5, 7}},
        {"all events replaced", {TousLesEvenements(), {4}}, {4}},
        {"all events added to a list", {{4}, TousLesEvenements()}, {4, -1}},
        {"empty list makes no entry", {{}}, {}},
        {"all events replaced by the empty list", {TousLesEvenements(), {}}, {}},
        {"duplicates of a new list dropped", {{2, 2, 3}}, {2, 3}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // A fresh publisher per case, so ATable starts false.
        TEmetteur emetteur;
        TEcouteur abonne;
        EXPECT_FALSE(emetteur.ATable());
        for (const auto& ids : c.abonnements)
            emetteur.Abonner(&abonne, ids);
        EXPECT_TRUE(emetteur.ATable());
        EXPECT_EQ(emetteur.Liste(&abonne), c.attendu);
        EXPECT_EQ(emetteur.NombreAbonnes(), c.attendu.empty() ? 0 : 1);
    }
}

TEST(Notifier, WhichListsMatch) {
    struct Cas {
        TypeListeEventId liste;
        TypeEventId evenement;
        bool appele;
    };
    // Only the exact list [-1] matches every event. [4,-1] matches 4 and -1 as plain ids, but not
    // 5.
    const Cas cas[] = {
        {{4}, 4, true},
        {{4}, 5, false},
        {TousLesEvenements(), 5, true},
        {TousLesEvenements(), -1, true},
        {{4, -1}, 4, true},
        {{4, -1}, 5, false},
        {{4, -1}, -1, true},
        {{3, 5, 7}, 7, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::PrintToString(c.liste.Ids) + " <- " + std::to_string(c.evenement));
        Journal journal;
        TEmetteur emetteur;
        TEcouteur abonne("a", &journal);
        emetteur.Abonner(&abonne, c.liste);
        TObjetInterfacable parametre;
        emetteur.Notifier(c.evenement, &parametre);
        EXPECT_EQ(journal.size(), c.appele ? 1u : 0u);
        if (c.appele) {
            EXPECT_EQ(abonne.dernierParametre, &parametre);
        }
        // Unsubscribed before both objects leave scope at the end of the iteration.
        emetteur.Desabonner(&abonne);
    }
}

TEST(Notifier, PublisherWithoutSubscribersDoesNothing) {
    TEmetteur emetteur;
    // A publisher with no table can unsubscribe anything, itself included, and notify, all without
    // creating a table.
    emetteur.Desabonner(&emetteur);
    emetteur.Notifier(1, nullptr);
    EXPECT_FALSE(emetteur.ATable());
    TEcouteur abonne;
    emetteur.Abonner(&abonne, {1});
    emetteur.Desabonner(&abonne);
    // A second Desabonner of the same subscriber is harmless.
    emetteur.Desabonner(&abonne);
    emetteur.Notifier(1, nullptr);
    EXPECT_EQ(emetteur.NombreAbonnes(), 0);
}

TEST_F(AbonnementTest, AscendingAddressOrderWhateverTheSubscriptionOrder) {
    TEmetteur autre;
    // Subscribed in scrambled order, yet the walk at 319 calls them in ascending address order,
    // which is index order here.
    for (int i : {5, 2, 0, 4})
        autre.Abonner(&s[i], {9});
    autre.Notifier(9, nullptr);
    EXPECT_EQ(journal, (Journal{"9:s0", "9:s2", "9:s4", "9:s5"}));
    for (int i : {5, 2, 0, 4})
        autre.Desabonner(&s[i]);
}

TEST_F(AbonnementTest, FalseStopsTheWalkAndTheNextStartsAgain) {
    // s2 answers false: s3 and s4 are not called. The next Notifier starts again from the first
    // subscriber.
    s[2].action = [](TEcouteur&, TObject*, TypeEventId) { return false; };
    emetteur.Notifier(1, nullptr);
    EXPECT_EQ(journal, (Journal{"1:s1", "1:s2"}));
    journal.clear();
    s[2].action = nullptr;
    emetteur.Notifier(1, nullptr);
    EXPECT_EQ(journal, (Journal{"1:s1", "1:s2", "1:s3", "1:s4"}));
}

// The walk behaves as if it holds a position in the address-ordered table. Removing an entry at or
// below the current one shifts the rest down, so one subscriber is skipped. Inserting below shifts
// them up, so the current one is visited again. Entries added above are reached in the same walk.
TEST_F(AbonnementTest, ChangesDuringTheWalkActByPosition) {
    struct Cas {
        const char* nom;
        std::function<void(AbonnementTest&)> parS2;  // what s2's handler does on event 1, once
        Journal attendu;
        std::function<void(AbonnementTest&)> avant = nullptr;  // set-up before the walk
    };
    const Cas cas[] = {
        {"unsubscribes itself: the next one is skipped",
         [](AbonnementTest& t) { t.emetteur.Desabonner(&t.s[2]); },
         {"1:s1", "1:s2", "1:s4"}},
        {"unsubscribes an earlier one: the next one is skipped",
         [](AbonnementTest& t) { t.emetteur.Desabonner(&t.s[1]); },
         {"1:s1", "1:s2", "1:s4"}},
        {"unsubscribes a later one: it is not called",
         [](AbonnementTest& t) { t.emetteur.Desabonner(&t.s[3]); },
         {"1:s1", "1:s2", "1:s4"}},
        {"unsubscribes the last one",
         [](AbonnementTest& t) { t.emetteur.Desabonner(&t.s[4]); },
         {"1:s1", "1:s2", "1:s3"}},
        {"subscribes one below: the current one is visited again",
         [](AbonnementTest& t) { t.emetteur.Abonner(&t.s[0], {1}); },
         {"1:s1", "1:s2", "1:s2", "1:s3", "1:s4"}},
        {"subscribes one above: it is called in this walk",
         [](AbonnementTest& t) { t.emetteur.Abonner(&t.s[5], {1}); },
         {"1:s1", "1:s2", "1:s3", "1:s4", "1:s5"}},
        {"subscribes one above for another event: not called",
         [](AbonnementTest& t) { t.emetteur.Abonner(&t.s[5], {3}); },
         {"1:s1", "1:s2", "1:s3", "1:s4"}},
        {"replaces a later list in place: the new list applies, nobody moves",
         [](AbonnementTest& t) { t.emetteur.Abonner(&t.s[3], {2}); },
         {"1:s1", "1:s2", "1:s4"},
         [](AbonnementTest& t) {
             // Desabonner first, because Abonner with [-1] on the existing {1,2} would union into
             // {1,2,-1}. The list must be exactly [-1] for s2's {2} to replace it.
             t.emetteur.Desabonner(&t.s[3]);
             t.emetteur.Abonner(&t.s[3], TousLesEvenements());
         }},
        {"subscribes one above to all events",
         [](AbonnementTest& t) { t.emetteur.Abonner(&t.s[5], TousLesEvenements()); },
         {"1:s1", "1:s2", "1:s3", "1:s4", "1:s5"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Each case changes subscriptions, so the fixture is rebuilt. TearDown then SetUp restores
        // s1 to s4 on {1,2}.
        TearDown();
        SetUp();
        if (c.avant) c.avant(*this);
        journal.clear();
        // s2 may be visited twice (the case that adds s0 below), so its change runs only on the
        // first visit.
        bool fait = false;
        s[2].action = [&](TEcouteur&, TObject*, TypeEventId) {
            if (!fait) {
                fait = true;
                c.parS2(*this);
            }
            return true;
        };
        emetteur.Notifier(1, nullptr);
        EXPECT_EQ(journal, c.attendu);
        // The action captures c and fait by reference, and both end with this iteration.
        s[2].action = nullptr;
    }
}

TEST_F(AbonnementTest, NestedNotificationWalksWithItsOwnPosition) {
    // s2 notifies event 2 from its handler of event 1; the inner walk runs whole, then the outer one goes on.
    s[2].action = [&](TEcouteur&, TObject* e, TypeEventId id) {
        // Emetteur is the fixture's publisher, so the inner walk runs over the same table while
        // the outer walk is paused at s2.
        if (id == 1) static_cast<TEmetteur*>(e)->Notifier(2, nullptr);
        return true;
    };
    emetteur.Notifier(1, nullptr);
    EXPECT_EQ(journal, (Journal{"1:s1", "1:s2", "2:s1", "2:s2", "2:s3", "2:s4", "1:s3", "1:s4"}));

    // A subscriber leaving during the inner walk: the inner walk skips the one that followed it, the outer
    // walk, whose position is below, does not.
    journal.clear();
    s[3].action = [&](TEcouteur& moi, TObject*, TypeEventId id) {
        if (id == 2) emetteur.Desabonner(&moi);
        return true;
    };
    emetteur.Notifier(1, nullptr);
    // The inner walk, standing on s3, skips s4 after s3 leaves. The outer walk stands on s2, below
    // the removal, so it still reaches s4, now in s3's place.
    EXPECT_EQ(journal, (Journal{"1:s1", "1:s2", "2:s1", "2:s2", "2:s3", "1:s4"}));

    // An inner walk stopped by false leaves the outer one going.
    journal.clear();
    s[3].action = nullptr;
    // s3 left during the previous walk, so it is subscribed again before the next check.
    emetteur.Abonner(&s[3], {1, 2});
    // s1 answers false only for event 2. That ends the inner walk at its first subscriber, while
    // the outer walk goes on to s3 and s4.
    s[1].action = [&](TEcouteur&, TObject*, TypeEventId id) { return id != 2; };
    emetteur.Notifier(1, nullptr);
    EXPECT_EQ(journal, (Journal{"1:s1", "1:s2", "2:s1", "1:s3", "1:s4"}));
}

TEST_F(AbonnementTest, HandlersThatDestroySubscribersStayMemorySafe) {
    // Heap subscribers that unsubscribe and destroy themselves, or the next one, during the walk; and one
    // that notifies the same publisher again from inside. AddressSanitizer checks every access.
    TEmetteur e;
    std::vector<std::unique_ptr<TEcouteur>> tas;
    for (int i = 0; i < 8; ++i)
        tas.push_back(std::make_unique<TEcouteur>("h" + std::to_string(i), &journal));
    // Sorting the unique_ptrs by their pointers puts tas in walk order, so the indices match the
    // expected call order.
    std::sort(tas.begin(), tas.end());  // address order
    for (auto& a : tas)
        e.Abonner(a.get(), {7, 8});
    tas[1]->action = [&](TEcouteur& moi, TObject*, TypeEventId) {
        e.Desabonner(&moi);
        tas[1].reset();  // destroys itself
        return true;
    };
    // tas[3] removes and destroys the two subscribers just after it, before the walk reaches them.
    tas[3]->action = [&](TEcouteur&, TObject*, TypeEventId) {
        e.Desabonner(tas[4].get());
        tas[4].reset();
        e.Desabonner(tas[5].get());
        tas[5].reset();
        return true;
    };
    int profondeur = 0;
    tas[6]->action = [&](TEcouteur&, TObject*, TypeEventId id) {
        // profondeur++ < 3 lets event 7 re-enter from tas[6] three times, at depths 0, 1 and 2,
        // then stops.
        if (id == 7 && profondeur++ < 3) e.Notifier(7, nullptr);
        return true;
    };
    e.Notifier(7, nullptr);
    e.Notifier(8, nullptr);
    // Eight subscribers minus the three destroyed (tas[1], tas[4], tas[5]) leaves 5.
    EXPECT_EQ(e.NombreAbonnes(), 5);
    for (auto& a : tas)
        if (a) e.Desabonner(a.get());
    EXPECT_EQ(e.NombreAbonnes(), 0);
    EXPECT_FALSE(journal.empty());
}

TEST(Notifier, ExceptionFromAHandlerEndsTheWalk) {
    Journal journal;
    TEcouteur s[3] = {{"a", &journal}, {"b", &journal}, {"c", &journal}};
    TEmetteur e;
    for (auto& a : s)
        e.Abonner(&a, {1});
    s[1].action = [](TEcouteur&, TObject*, TypeEventId) -> bool { throw std::runtime_error("handler"); };
    EXPECT_THROW(e.Notifier(1, nullptr), std::runtime_error);
    // The exception from b leaves c uncalled. The next walk at 469 runs completely, so no state is
    // left over from the interrupted one.
    EXPECT_EQ(journal, (Journal{"1:a", "1:b"}));
    s[1].action = nullptr;
    journal.clear();
    e.Notifier(1, nullptr);
    EXPECT_EQ(journal, (Journal{"1:a", "1:b", "1:c"}));
    for (auto& a : s)
        e.Desabonner(&a);
}

TEST(Notifier, SubscriberInterfaceFoundThroughItsController) {
    Journal journal;
    TEcouteur controleur("controleur", &journal);
    // Queries on agrege go through its controller, so the controller's handler answers even though
    // only agrege is subscribed.
    TEcouteur agrege("agrege", &journal, &controleur);  // its IAbonne is the controller's
    // Accepted as a subscriber, but it offers no IAbonne, so the walk passes over it and the
    // journal gets one entry.
    TObjetInterfacable sansInterface;                   // skipped
    TEmetteur e;
    e.Abonner(&agrege, {1});
    e.Abonner(&sansInterface, {1});
    e.Notifier(1, nullptr);
    EXPECT_EQ(journal, (Journal{"1:controleur"}));
    e.Desabonner(&agrege);
    e.Desabonner(&sansInterface);
}

TEST(TObjetEvent, PublisherAndSubscriberAtOnce) {
    TObjetEvent a, b;
    TObjetAbonne c;
    IAbonne* commeAbonne = nullptr;
    IAbonnable* commeAbonnable = nullptr;
    // TObjetEvent offers both interfaces, while TObjetAbonne (497) is not a publisher.
    ASSERT_TRUE(Supports(&a, commeAbonne));
    ASSERT_TRUE(Supports(&b, commeAbonnable));
    IAbonnable* rien = nullptr;
    EXPECT_FALSE(Supports(&c, rien));
    commeAbonne->AbonnerA(commeAbonnable, {3});
    c.AbonnerA(commeAbonnable, {3});
    // The default handler of TObjetEvent answers true.
    EXPECT_TRUE(a.TraiterEvenement(&b, 3, nullptr));
    b.Notifier(3, nullptr);
    commeAbonne->DesabonnerDe(commeAbonnable);
    c.DesabonnerDe(commeAbonnable);
    EXPECT_EQ(TObjetEvent::Classe()->Parent, TObjetAbonnant::Classe());
    // The blank instance made from the class record also offers IAbonne.
    std::unique_ptr<TObject> vierge(TObjetEvent::Classe()->CreerVierge());
    EXPECT_TRUE(Supports(vierge.get(), IAbonne::IID));
}

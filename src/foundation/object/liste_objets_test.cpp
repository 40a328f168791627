/*
 * Tests TObjectList with TTemoin objects that log their id to a shared journal when destroyed, so
 * each test can check which objects were freed and in what order. When given its list, a TTemoin
 * also checks that it is no longer in it.
 */
#include "foundation/object/liste_objets.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// Records its destruction, and what its list held at that moment.
class TTemoin : public TObject {
  public:
    TTemoin(int id, std::vector<int>& journal, const TObjectList* liste = nullptr)
        : id_(id), journal_(journal), liste_(liste) {}
    ~TTemoin() override {
        journal_.push_back(id_);
        if (liste_ != nullptr) {
            // Fails if the list destroys an object before detaching it.
            EXPECT_EQ(liste_->IndexOf(this), -1);
        }
    }

  private:
    int id_;
    std::vector<int>& journal_;
    const TObjectList* liste_;
};

}  // namespace

TEST(TObjectList, OwningListDestroysWhatLeavesExceptExtract) {
    std::vector<int> detruits;
    TObjectList liste;
    EXPECT_TRUE(liste.OwnsObjects());
    TTemoin* objets[5];
    for (int i = 0; i < 5; ++i) {
        objets[i] = new TTemoin(i, detruits, &liste);
        EXPECT_EQ(liste.Add(objets[i]), i);
    }
    liste.Delete(1);                                 // 0 2 3 4
    // After Delete(1) the list is 0 2 3 4, so object 3 sits at index 2.
    EXPECT_EQ(liste.Remove(objets[3]), 2);           // 0 2 4
    EXPECT_EQ(liste.Remove(objets[3]), -1);          // already gone: nothing
    EXPECT_EQ(liste.Extract(objets[0]), objets[0]);  // 2 4, 0 handed back
    EXPECT_EQ(liste.Extract(objets[0]), nullptr);
    EXPECT_EQ(detruits, (std::vector<int>{1, 3}));
    // Index 0 holds object 2 after the extraction, so replacing it destroys 2 and puts 0 back in
    // the list.
    liste.SetItem(0, objets[0]);  // 0 4, 2 replaced
    liste.SetItem(0, objets[0]);  // same object: kept
    EXPECT_EQ(detruits, (std::vector<int>{1, 3, 2}));
    liste.Insert(1, new TTemoin(5, detruits, &liste));  // 0 5 4
    EXPECT_EQ(liste.Count(), 3);
    EXPECT_EQ(liste.Items(2), objets[4]);
    liste.Clear();
    // The list was 0 5 4; Clear frees from the back, logging 4, 5, then 0.
    EXPECT_EQ(detruits, (std::vector<int>{1, 3, 2, 4, 5, 0}));
    EXPECT_EQ(liste.Count(), 0);
}

TEST(TObjectList, ExtraireHandsAnOwnedObjectOver) {
    std::vector<int> detruits;
    TObjectList liste;
    auto* a = new TTemoin(0, detruits, &liste);
    liste.Add(a);
    liste.Add(new TTemoin(1, detruits, &liste));
    // Index 2 equals Count(), which Extraire refuses because it only accepts existing slots.
    EXPECT_THROW(liste.Extraire(2), std::out_of_range);
    std::unique_ptr<TObject> extrait = liste.Extraire(0);
    EXPECT_EQ(extrait.get(), a);
    EXPECT_EQ(liste.Count(), 1);
    EXPECT_TRUE(detruits.empty());
    extrait.reset();
    EXPECT_EQ(detruits, (std::vector<int>{0}));

    TObjectList sansPossession(false);
    // Lives on the stack: the non-owning list must never delete it, and the refused Extraire
    // leaves it listed.
    TTemoin b(2, detruits);
    sansPossession.Add(&b);
    EXPECT_THROW(sansPossession.Extraire(0), std::logic_error);
    EXPECT_EQ(sansPossession.Count(), 1);
}

TEST(TObjectList, NonOwningListNeverDestroys) {
    std::vector<int> detruits;
    TTemoin a(1, detruits), b(2, detruits);
    {
        TObjectList liste(false);
        liste.Add(&a);
        liste.Add(&b);
        // A nullptr counts as an element; after Delete(0) removes a, b moves to index 0.
        liste.Add(nullptr);
        liste.Delete(0);
        EXPECT_EQ(liste.Remove(&b), 0);
        EXPECT_EQ(liste.Count(), 1);
    }
    EXPECT_TRUE(detruits.empty());
}

TEST(TObjectList, DestructionFreesLastToFirst) {
    std::vector<int> detruits;
    {
        TObjectList liste;
        for (int i = 0; i < 3; ++i)
            liste.Add(new TTemoin(i, detruits, &liste));
    }
    // Destruction goes through Clear, so the ids come out in reverse insertion order.
    EXPECT_EQ(detruits, (std::vector<int>{2, 1, 0}));
}

TEST(TObjectList, IndexOutOfRangeThrowsAndChangesNothing) {
    std::vector<int> detruits;
    TObjectList liste;
    liste.Add(new TTemoin(0, detruits));
    EXPECT_THROW(liste.Items(1), std::out_of_range);
    EXPECT_THROW(liste.Items(-1), std::out_of_range);
    EXPECT_THROW(liste.Delete(1), std::out_of_range);
    EXPECT_THROW(liste.SetItem(-1, nullptr), std::out_of_range);
    // Insert accepts indices up to Count(), which is 1 here, so 2 is the first refused index.
    EXPECT_THROW(liste.Insert(2, nullptr), std::out_of_range);
    EXPECT_EQ(liste.Count(), 1);
    EXPECT_TRUE(detruits.empty());
}

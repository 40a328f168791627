#include "foundation/object/comparable.h"

#include <gtest/gtest.h>

namespace {

// Compares by a number, then by the parameter's sign; records the parameter it was given.
class TNombre : public TCustomComparable {
  public:
    explicit TNombre(int v, IInterface* controleur = nullptr) : TCustomComparable(controleur), valeur(v) {}
    int8_t CompareTo(TObject* Autre, intptr_t Parametre) override {
        dernierParametre = Parametre;
        const int autre = static_cast<TNombre*>(Autre)->valeur;
        return static_cast<int8_t>(valeur < autre ? -1 : (valeur > autre ? 1 : 0));
    }
    int valeur;
    intptr_t dernierParametre = 0;
};

// A controller that offers no IComparable.
class TControleurMuet : public TObjetInterfacable {};

}  // namespace

TEST(TCustomComparable, ComparerUsesCompareToOnlyWhenBothProvideIt) {
    // Laid out in one array so that the address order is known: brut[0] < brut[1].
    TObject brut[2];
    TNombre grand(9), petit(1);

    struct Cas {
        const char* nom;
        TObject* a;
        TObject* b;
        int attendu;
    };
    const Cas cas[] = {
        {"both comparable", &grand, &petit, 1},
        {"both comparable, reversed", &petit, &grand, -1},
        {"only A", &grand, &brut[0], std::less<TObject*>()(&grand, &brut[0]) ? -1 : 1},
        {"only B", &brut[1], &petit, std::less<TObject*>()(&brut[1], &petit) ? -1 : 1},
        {"neither, lower first", &brut[0], &brut[1], -1},
        {"neither, higher first", &brut[1], &brut[0], 1},
        {"same object without IComparable", &brut[0], &brut[0], 0},
        {"nil and nil", nullptr, nullptr, 0},
        {"nil first", nullptr, &brut[0], -1},
        {"nil second", &grand, nullptr, 1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(TCustomComparable::Comparer(c.a, c.b, 7), c.attendu);
    }
    EXPECT_EQ(grand.dernierParametre, 7);
}

TEST(TCustomComparable, ComparableFoundThroughTheControllerFirst) {
    // The controller's IComparable answers for the aggregated object: 100 against 6.
    TNombre controleur(100);
    TNombre agrege(5, &controleur), autre(6);
    EXPECT_EQ(TCustomComparable::Comparer(&agrege, &autre, 0), 1);
    // A controller without IComparable: the aggregated object's own table is the fallback, 5 against 6.
    TControleurMuet muet;
    TNombre cache(5, &muet);
    void* out = nullptr;
    EXPECT_EQ(cache.QueryInterface(IComparable::IID, &out), E_NOINTERFACE);
    EXPECT_EQ(TCustomComparable::Comparer(&cache, &autre, 0), -1);
    EXPECT_EQ(TCustomComparable::Comparer(&autre, &cache, 0), 1);
}

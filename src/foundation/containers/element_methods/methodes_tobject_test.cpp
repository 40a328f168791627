/*
 * Tests the object element methods. The criterion is passed to comparable objects, raw differences
 * are brought back to -1, 0 or 1, and objects that are not comparable fall back to address order.
 * Other tests cover the empty value and copying a reference, the object stream form with an
 * unknown class rejected, and a dump that wraps the object's own dump and restores the traceur
 * level.
 */
#include "foundation/containers/element_methods/methodes_tobject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "foundation/containers/arrays/array_of_tobject.h"
#include "foundation/parameters/parametre.h"
#include "foundation/serialization/binary_formatter.h"
#include "foundation/trace/traceur.h"
#include "platform/streams/flux_erreurs.h"

namespace {

using Octets = std::vector<uint8_t>;

// Copies what the formatter has written into its memory; a nullptr memory is taken as no bytes.
Octets Contenu(TCustomFormatter& f) {
    const uint8_t* m = f.GetMemoire();
    return m == nullptr ? Octets{} : Octets(m, m + f.GetTaille());
}

// Builds the formatter's string form: a little-endian Int32 count, then the bytes. It holds only
// for texts shorter than 256 bytes, because only the low count byte is set.
Octets Chaine(std::string_view s) {
    Octets o{static_cast<uint8_t>(s.size()), 0, 0, 0};
    o.insert(o.end(), s.begin(), s.end());
    return o;
}

Octets operator+(Octets a, const Octets& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Compares by Valeur; a comparison parameter of 1 reverses the order. The difference itself is answered, so
// that the element methods have to bring it back to -1, 0 or 1.
class TValeurComparable : public TCustomComparable {
  public:
    explicit TValeurComparable(int Valeur_) : Valeur(Valeur_) {}
    // The difference is clamped to [-100, 100] so that it fits int8_t. With values 1 and 100 it
    // answers -99, which Comparer has to bring to -1.
    int8_t CompareTo(TObject* Autre, intptr_t Parametre) override {
        const int d = Valeur - static_cast<TValeurComparable*>(Autre)->Valeur;
        return static_cast<int8_t>(std::clamp(Parametre == 1 ? -d : d, -100, 100));
    }
    int Valeur;
};

TEST(TMethodesTObject, ComparesThroughTheComparableObjectsWithTheCriterion) {
    TValeurComparable un(1), deux(2), autreDeux(2), cent(100);
    struct Cas {
        TObject *a, *b;
        intptr_t critere;
        int8_t attendu;
    };
    // Criterion 1 reverses the order: un against deux gives d = -1, negated to 1. Parameter 99 is
    // passed throughout to show that ParametreComparaison is unused. Two nullptrs compare equal.
    const Cas cas[] = {
        {&un, &deux, 0, -1}, {&deux, &un, 0, 1}, {&deux, &autreDeux, 0, 0}, {&un, &cent, 0, -1},
        {&cent, &un, 0, 1},  {&un, &deux, 1, 1}, {&cent, &un, 1, -1},       {nullptr, nullptr, 0, 0},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(TMethodesTObject::Comparer(c.a, c.b, c.critere, 99), c.attendu);

    // Objects that are not comparable: their addresses, nullptr first.
    TObject objets[2];
    // min and max order two pointers into the same array, which C++ defines, so bas is the lower
    // address.
    TObject* bas = std::min(&objets[0], &objets[1]);
    TObject* haut = std::max(&objets[0], &objets[1]);
    EXPECT_EQ(TMethodesTObject::Comparer(bas, haut, 0, 0), -1);
    EXPECT_EQ(TMethodesTObject::Comparer(haut, bas, 0, 0), 1);
    EXPECT_EQ(TMethodesTObject::Comparer(bas, bas, 0, 0), 0);
    EXPECT_EQ(TMethodesTObject::Comparer(nullptr, bas, 0, 0), -1);
    // bas does not answer IComparable, so address order decides and the criterion cannot change
    // the result.
    EXPECT_EQ(TMethodesTObject::Comparer(&un, bas, 0, 0), TMethodesTObject::Comparer(&un, bas, 1, 0));
}

TEST(TMethodesTObject, EmptyValueCopyAndCreation) {
    EXPECT_EQ(TMethodesTObject::ValeurVide(), nullptr);
    TObject o;
    TObject* destination = nullptr;
    TMethodesTObject::Copier(&o, destination, nullptr);
    EXPECT_EQ(destination, &o);
    auto a = TMethodesTObject::CreerArray(32, true, true, false);
    EXPECT_EQ(a->ClassName(), "TArrayOfTObject");
    EXPECT_TRUE(a->GetLibererElements());
}

TEST(TMethodesTObject, OneElementIsTheObjectInItsOwnForm) {
    TParametreInteger p("p", false);
    p.Valeur = 7;
    struct Cas {
        TObject* objet;
        Octets octets;
    };
    const Cas cas[] = {
        {nullptr, Chaine("NIL")},
        {&p, Chaine("TParametreInteger") + Chaine("NIL") + Chaine("p") + Octets{0, 0, 0, 0, 0, 7, 0, 0, 0}},
    };
    for (const Cas& c : cas) {
        TBinaryFormatter f(nullptr, nullptr, false);
        TMethodesTObject::Ecrire(c.objet, &f, nullptr);
        EXPECT_EQ(Contenu(f), c.octets);
        f.SetPosition(0);
        // The caller owns the object Lire answers, so unique_ptr frees it at the end of each case.
        std::unique_ptr<TObject> relu(TMethodesTObject::Lire(&f, nullptr));
        if (c.objet == nullptr) {
            EXPECT_EQ(relu, nullptr);
            continue;
        }
        auto* parametre = dynamic_cast<TParametreInteger*>(relu.get());
        ASSERT_NE(parametre, nullptr);
        EXPECT_EQ(parametre->Nom, "p");
        EXPECT_EQ(parametre->Valeur, 7);
    }

    // The class name is not in the registry, so LireObjet cannot build the object and raises.
    TBinaryFormatter inconnu(nullptr, nullptr, false);
    inconnu.EcrireChaine("TClasseQuiNExistePas");
    inconnu.EcrireChaine("NIL");
    inconnu.SetPosition(0);
    EXPECT_THROW(TMethodesTObject::Lire(&inconnu, nullptr), plateforme::EReadError);
}

TEST(TMethodesTObject, DumpHoldsTheObjectsOwnDump) {
    TParametreInteger p("p", false);
    p.Valeur = 7;
    TObject muet;
    struct Cas {
        TObject* objet;
        bool detail;
        std::string dump;
    };
    // A nullptr and a plain TObject have no traceable dump, so only the block header line is left.
    // The parameter's dump nests two levels deeper even with Detail false.
    const Cas cas[] = {
        {nullptr, true, "TObject\r\n"},
        {&muet, true, "TObject\r\n"},
        {&p, false, "TObject\r\n  TParametreInteger\r\n    INTEGER\r\n      Valeur = 7\r\n"},
    };
    for (const Cas& c : cas) {
        TCustomTraceur traceur;
        EXPECT_EQ(TMethodesTObject::Tracer(c.objet, c.detail, &traceur), c.dump);
        // Raising and lowering the level in Tracer must leave the traceur where it started.
        EXPECT_EQ(traceur.Niveau(), 0);
    }
}

}  // namespace

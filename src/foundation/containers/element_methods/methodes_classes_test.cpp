/*
 * Tests the class-reference element methods with class records built here: the ASCII-only
 * case-insensitive order, TObject as the empty value of an array, the name-based stream form read
 * back through the registry, and the dump.
 */
#include "foundation/containers/element_methods/methodes_classes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/containers/arrays/array_of_classes.h"
#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/serialization/binary_formatter.h"
#include "foundation/trace/traceur.h"
#include "platform/streams/flux_bloc.h"
#include "platform/streams/flux_erreurs.h"

namespace {

using Octets = std::vector<uint8_t>;

// Class records of our own, with the names the cases need.
const TClassInfo kAbc{"TAbc", TObject::Classe(), nullptr};
const TClassInfo kABC{"TABC", TObject::Classe(), nullptr};
const TClassInfo kAb{"TAb", TObject::Classe(), nullptr};
const TClassInfo kSouligne{"T_", TObject::Classe(), nullptr};
const TClassInfo kEteMinuscule{"T\xE9t\xE9", TObject::Classe(), nullptr};
const TClassInfo kEteMajuscule{"T\xC9T\xC9", TObject::Classe(), nullptr};
const TClassInfo kVide{"", TObject::Classe(), nullptr};

TEST(TMethodesClasses, ComparesTheNamesWithAsciiCaseIgnored) {
    struct Cas {
        TClass a, b;
        int8_t attendu;
    };
    // "TAbc" and "TABC" tie; the null class has the empty name, so it ties with kVide and sorts
    // before any named class; TObject against TAbc gives 1 because O comes after A.
    const Cas cas[] = {
        {&kAbc, &kABC, 0},       {&kABC, &kAbc, 0},
        {&kAb, &kAbc, -1},       {&kAbc, &kAb, 1},
        {&kAbc, &kSouligne, -1},                                       // "A" (0x41) before "_" (0x5F)
        {&kSouligne, &kAb, 1},   {&kEteMinuscule, &kEteMajuscule, 1},  // no folding beyond ASCII
        {nullptr, &kVide, 0},    {nullptr, &kAb, -1},
        {&kAbc, &kAbc, 0},       {TObject::Classe(), &kAbc, 1},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(TMethodesClasses::Comparer(c.a, c.b, 1, 2), c.attendu)
            << TMethodesClasses::NomClasse(c.a) << " / " << TMethodesClasses::NomClasse(c.b);
}

TEST(TMethodesClasses, EmptyValueIsTheClassTObject) {
    EXPECT_EQ(TMethodesClasses::ValeurVide(), TObject::Classe());
    TClass destination = nullptr;
    TMethodesClasses::Copier(&kAb, destination, nullptr);
    EXPECT_EQ(destination, &kAb);

    // Four elements per page, not dynamic; slot 2 is never written and Effacer(0, true) empties
    // slot 0, and both read back as TObject.
    TArrayOfClasses a(4, false, false, false);
    a.EcrirePlace(&kAb, 0);
    a.EcrirePlace(&kAbc, 1);
    EXPECT_EQ(a.LirePlace(2), TObject::Classe()) << "an empty slot reads as the empty value";
    a.Effacer(0, true);
    EXPECT_EQ(a.LirePlace(0), TObject::Classe());
}

TEST(TMethodesClasses, OneElementIsTheClassNameReadBackThroughTheRegistry) {
    // Only TArrayOfClasses is registered here, so it is the one case that reads back as itself;
    // the others give nullptr.
    EnregistrerClasse(TArrayOfClasses::Classe());
    struct Cas {
        TClass classe;
        Octets octets;
        TClass relue;
    };
    // Each name is written as a four-byte little-endian length followed by its bytes: 7 for
    // "TObject", 15 for "TArrayOfClasses", 0 for the null class.
    const Cas cas[] = {
        {TObject::Classe(), {7, 0, 0, 0, 'T', 'O', 'b', 'j', 'e', 'c', 't'}, nullptr},
        {TArrayOfClasses::Classe(),
         {15, 0, 0, 0, 'T', 'A', 'r', 'r', 'a', 'y', 'O', 'f', 'C', 'l', 'a', 's', 's', 'e', 's'},
         TArrayOfClasses::Classe()},
        {&kAb, {3, 0, 0, 0, 'T', 'A', 'b'}, nullptr},  // never registered
        {nullptr, {0, 0, 0, 0}, nullptr},
    };
    for (const Cas& c : cas) {
        // A fresh formatter for each case keeps every byte check to one element.
        TBinaryFormatter f(nullptr, nullptr, false);
        TMethodesClasses::Ecrire(c.classe, &f, nullptr);
        EXPECT_EQ(Octets(f.GetMemoire(), f.GetMemoire() + f.GetTaille()), c.octets);
        f.SetPosition(0);
        EXPECT_EQ(TMethodesClasses::Lire(&f, nullptr), c.relue) << TMethodesClasses::NomClasse(c.classe);
    }

    // Registered names are found exactly, case included.
    TBinaryFormatter g(nullptr, nullptr, false);
    // The registered name in capitals finds nothing, since Trouver matches case exactly.
    g.EcrireChaine("TARRAYOFCLASSES");
    g.SetPosition(0);
    EXPECT_EQ(TMethodesClasses::Lire(&g, nullptr), nullptr);

    // The length says 5 but only 2 name bytes follow, so the read is incomplete and raises.
    const uint8_t court[] = {5, 0, 0, 0, 'T', 'A'};
    plateforme::TMemoryBlockStream flux(court, sizeof court);
    TBinaryFormatter h(&flux, nullptr, false);
    EXPECT_THROW(TMethodesClasses::Lire(&h, nullptr), plateforme::EReadError);
}

TEST(TMethodesClasses, DumpHasTheClassLine) {
    struct Cas {
        TClass classe;
        std::string dump;
    };
    // The null class still dumps a Classe line, with an empty name.
    const Cas cas[] = {
        {TObject::Classe(), "TClass\r\n  Classe = TObject\r\n"},
        {&kAbc, "TClass\r\n  Classe = TAbc\r\n"},
        {nullptr, "TClass\r\n  Classe = \r\n"},
    };
    for (const Cas& c : cas) {
        TCustomTraceur traceur;
        EXPECT_EQ(TMethodesClasses::Tracer(c.classe, true, &traceur), c.dump);
    }
}

}  // namespace

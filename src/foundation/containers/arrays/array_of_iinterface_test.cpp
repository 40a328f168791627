/*
 * Tests the interface element methods one by one, then shows that a TArrayOfIInterface writes its
 * slots but no interface and is missing from the class-name registry.
 */
#include "foundation/containers/arrays/array_of_iinterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/object/objet_interfacable.h"
#include "foundation/serialization/binary_formatter.h"
#include "foundation/trace/traceur.h"

namespace {

using Octets = std::vector<uint8_t>;

TEST(TArrayOfIInterface, ElementMethods) {
    TObjetInterfacable objets[2];
    IInterface* a = &objets[0];
    IInterface* b = &objets[1];
    // Ordering the two objects with std::less keeps the expected signs independent of where the
    // objects lie in memory.
    IInterface* bas = std::min(a, b, std::less<IInterface*>());
    IInterface* haut = std::max(a, b, std::less<IInterface*>());
    struct Cas {
        IInterface *a, *b;
        int8_t attendu;
    };
    // References compare by address, and nullptr compares below any object.
    for (const Cas c : {Cas{bas, haut, -1}, Cas{haut, bas, 1}, Cas{bas, bas, 0}, Cas{nullptr, bas, -1},
                        Cas{nullptr, nullptr, 0}})
        EXPECT_EQ(TMethodesIInterface::Comparer(c.a, c.b, 1, 1), c.attendu);

    EXPECT_EQ(TMethodesIInterface::ValeurVide(), nullptr);
    IInterface* destination = nullptr;
    TMethodesIInterface::Copier(a, destination, nullptr);
    EXPECT_EQ(destination, a);

    TCustomTraceur traceur;
    EXPECT_EQ(TMethodesIInterface::Tracer(a, true, &traceur), "IInterface\r\n");
    // The trace text is the same for any reference, nullptr included, and leaves the tracer's
    // level at 0.
    EXPECT_EQ(TMethodesIInterface::Tracer(nullptr, false, &traceur), "IInterface\r\n");
    EXPECT_EQ(traceur.Niveau(), 0);

    TBinaryFormatter f(nullptr, nullptr, false);
    TMethodesIInterface::Ecrire(a, &f, nullptr);
    EXPECT_EQ(f.GetTaille(), 0);
    // Ecrire writes nothing and Lire reads nothing, so the size and the position both stay 0.
    EXPECT_EQ(TMethodesIInterface::Lire(&f, nullptr), nullptr);
    EXPECT_EQ(f.GetPosition(), 0);

    auto tableau = TMethodesIInterface::CreerArray(32, true, false, false);
    EXPECT_EQ(tableau->ClassName(), "TArrayOfIInterface");
}

TEST(TArrayOfIInterface, WritesItsSlotsButNoInterfaceAndIsNotRegistered) {
    TObjetInterfacable objets[2];
    TArrayOfIInterface a(2, true, false, false);
    a.EcrirePlace(&objets[0], 1);
    a.EcrirePlace(&objets[1], 0);
    // Emptying slot 0 leaves slot 1 as the only element.
    a.Effacer(0, true);
    EXPECT_EQ(a.LirePlace(0), nullptr);

    TBinaryFormatter f(nullptr, nullptr, false);
    a.Serialiser(&f, nullptr);
    const Octets attendu = {0, 2,    0,    0,    0,    1, 0, 2, 0, 0, 0, 1, 0, 0, 0,
                            0, 0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0};
    EXPECT_EQ(Octets(f.GetMemoire(), f.GetMemoire() + f.GetTaille()), attendu);

    f.SetPosition(0);
    TArrayOfIInterface relu(TConstructionVierge{});
    relu.Deserialiser(&f, nullptr);
    EXPECT_EQ(relu.GetNombreElements(), 1);
    EXPECT_FALSE(relu.EstPlaceLibre(1));
    // Slot 1 comes back occupied but holding nullptr, since the interface itself was never
    // written.
    EXPECT_EQ(relu.LirePlace(1), nullptr);

    EXPECT_EQ(TGestionnaireNomsDeClasse::Trouver("TArrayOfIInterface"), nullptr);
}

}  // namespace

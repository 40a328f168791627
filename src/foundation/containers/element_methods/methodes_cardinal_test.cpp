/*
 * Tests the Cardinal element methods: unsigned ordering, copy and empty value, array creation, the
 * four-byte stream form and the element dump.
 */
#include "foundation/containers/element_methods/methodes_cardinal.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/containers/arrays/array_of_cardinal.h"
#include "foundation/serialization/binary_formatter.h"
#include "foundation/trace/traceur.h"
#include "platform/streams/flux_bloc.h"
#include "platform/streams/flux_erreurs.h"

namespace {

TEST(TMethodesCardinal, ComparesAsUnsigned) {
    struct Cas {
        uint32_t a, b;
        int8_t attendu;
    };
    // The extra arguments 5 and 6 stand for Critere and Parametre and must change nothing;
    // 2147483648 against 2147483647 gives 1, which a signed comparison would reverse.
    for (const Cas c : {Cas{1, 2, -1}, Cas{2, 1, 1}, Cas{7, 7, 0}, Cas{4294967295u, 1, 1},
                        Cas{0, 4294967295u, -1}, Cas{2147483648u, 2147483647u, 1}})
        EXPECT_EQ(TMethodesCardinal::Comparer(c.a, c.b, 5, 6), c.attendu) << c.a << " " << c.b;
}

TEST(TMethodesCardinal, CopyEmptyValueAndCreation) {
    uint32_t destination = 0;
    TMethodesCardinal::Copier(42, destination, nullptr);
    EXPECT_EQ(destination, 42u);
    EXPECT_EQ(TMethodesCardinal::ValeurVide(), 0u);
    auto a = TMethodesCardinal::CreerArray(8, false, true, false);
    EXPECT_EQ(a->GetElementsParPage(), 8);
    EXPECT_FALSE(a->GetDynamique());
    EXPECT_TRUE(a->GetLibererElements());
}

TEST(TMethodesCardinal, OneElementIsFourBytesLittleEndian) {
    // With no stream the formatter writes into its own memory, which GetMemoire and GetTaille
    // expose; 0x01020304 is stored low byte first as 4 3 2 1.
    TBinaryFormatter f(nullptr, nullptr, false);
    TMethodesCardinal::Ecrire(4294967295u, &f, nullptr);
    TMethodesCardinal::Ecrire(0x01020304u, &f, nullptr);
    const std::vector<uint8_t> attendu = {0xFF, 0xFF, 0xFF, 0xFF, 4, 3, 2, 1};
    EXPECT_EQ(std::vector<uint8_t>(f.GetMemoire(), f.GetMemoire() + f.GetTaille()), attendu);
    f.SetPosition(0);
    EXPECT_EQ(TMethodesCardinal::Lire(&f, nullptr), 4294967295u);
    EXPECT_EQ(TMethodesCardinal::Lire(&f, nullptr), 0x01020304u);
    // The position now sits after the eight bytes, so a third read finds nothing and raises.
    EXPECT_THROW(TMethodesCardinal::Lire(&f, nullptr), plateforme::EReadError);

    const uint8_t court[3] = {1, 2, 3};
    plateforme::TMemoryBlockStream flux(court, 3);
    TBinaryFormatter g(&flux, nullptr, false);
    EXPECT_THROW(TMethodesCardinal::Lire(&g, nullptr), plateforme::EReadError);
}

TEST(TMethodesCardinal, DumpOfOneElement) {
    TCustomTraceur traceur;
    EXPECT_EQ(TMethodesCardinal::Tracer(4294967295u, true, &traceur),
              "CARDINAL\r\n  Valeur = 4294967295\r\n");
    // Each level adds two spaces before every line, and Tracer leaves the tracer's level as it
    // found it.
    traceur.SetNiveau(1);
    EXPECT_EQ(TMethodesCardinal::Tracer(0, false, &traceur), "  CARDINAL\r\n    Valeur = 0\r\n");
    EXPECT_EQ(traceur.Niveau(), 1);
    EXPECT_FALSE(TMethodesCardinal::Tracer(3, false, nullptr).empty()) << "the default tracer";
}

}  // namespace

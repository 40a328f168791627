/*
 * Tests identifier comparison on hand-built halves, then walks an owning association to check key
 * order and how many objects are released.
 */
#include "foundation/containers/associations/association_identifiant_object.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/object/objet_compte_test.h"

namespace {

// The identifier whose halves, read least-significant byte first, are these two numbers.
TypeIdentifiantReseau Identifiant(std::int64_t premiere, std::int64_t seconde) {
    TypeIdentifiantReseau id;
    for (int i = 0; i < 8; ++i) {
        // Splits each half into bytes, least significant first: 0x0100 gives byte 0 as 0x00 and
        // byte 1 as 0x01.
        id.Octets[i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(premiere) >> (8 * i));
        id.Octets[8 + i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(seconde) >> (8 * i));
    }
    return id;
}

}  // namespace

TEST(TAssociationIdentifiantObject, IdentifiersCompareBySignedHalvesFirstHalfFirst) {
    struct Cas {
        const char* nom;
        TypeIdentifiantReseau a;
        TypeIdentifiantReseau b;
        int attendu;
    };
    const std::vector<Cas> cas = {
        {"null and null", {}, {}, 0},
        {"negative first half sorts first", Identifiant(-1, 0), Identifiant(0, 0), -1},
        {"first half decides", Identifiant(1, -100), Identifiant(2, -200), -1},
        {"second half when the first are equal", Identifiant(5, 9), Identifiant(5, -9), 1},
        {"high byte is the most significant", Identifiant(0x0100, 0), Identifiant(0x00FF, 0), 1},
        {"minimum against maximum", Identifiant(INT64_MIN, 0), Identifiant(INT64_MAX, 0), -1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(ComparerIdentifiantsReseau(c.a, c.b), c.attendu);
        // Each case is also checked with its operands swapped, so the sign must flip.
        EXPECT_EQ(ComparerIdentifiantsReseau(c.b, c.a), -c.attendu);
    }
    TypeIdentifiantReseau octet7;
    octet7.Octets[7] = 0x80;  // sign bit of the first half
    // Only byte 7 at 0x80 makes the first half INT64_MIN, so it sorts before the null identifier.
    EXPECT_EQ(ComparerIdentifiantsReseau(octet7, TypeIdentifiantReseau{}), -1);
}

TEST(TAssociationIdentifiantObject, KeysWalkInIdentifierOrderAndOwnedObjectsAreReleased) {
    int liberes = 0;
    {
        TAssociationIdentifiantObject a(true, false);
        const std::vector<TypeIdentifiantReseau> ids = {Identifiant(3, 0), Identifiant(-3, 0),
                                                        Identifiant(0, 7), Identifiant(0, -7)};
        for (const auto& id : ids)
            a.Ecrire(id, new TObjetCompte(liberes));
        std::vector<TypeIdentifiantReseau> ordre;
        TypeIdentifiantReseau id;
        for (bool encore = a.PremiereCle(id); encore; encore = a.CleSuivante(id))
            ordre.push_back(id);
        // Expected order is (-3,0), (0,-7), (0,7), (3,0): the first half decides, and the second
        // breaks the tie at 0.
        EXPECT_EQ(ordre, (std::vector<TypeIdentifiantReseau>{ids[1], ids[3], ids[2], ids[0]}));
        // The null identifier was never written, so it reads nullptr.
        EXPECT_EQ(a.Lire(TypeIdentifiantReseau{}), nullptr);
        // Removing an owned entry destroys its object at once.
        a.Ecrire(ids[0], nullptr);
        EXPECT_EQ(liberes, 1);
    }
    // Leaving the scope destroys the association, which releases the three objects it still held.
    EXPECT_EQ(liberes, 4);
}

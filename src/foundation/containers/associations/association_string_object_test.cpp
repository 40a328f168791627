/*
 * Checks the text-to-object association. Keys walk in unsigned byte order, case-sensitive, with a
 * proper prefix before its extensions. An owning instance destroys an object when its key is
 * written nullptr, and destroys the rest when it goes out of scope.
 */
#include "foundation/containers/associations/association_string_object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/object/objet_compte_test.h"

namespace {

// Collects the keys with the cursor walk, PremiereCle then CleSuivante until either answers false.
std::vector<std::string> ClesChaines(TAssociationStringObject& a) {
    std::vector<std::string> cles;
    std::string cle;
    for (bool encore = a.PremiereCle(cle); encore; encore = a.CleSuivante(cle))
        cles.push_back(cle);
    return cles;
}

}  // namespace

TEST(TAssociationStringObject, KeysOrderByUnsignedBytesCaseSensitivePrefixFirst) {
    using namespace std::string_literals;
    TAssociationStringObject a(false, false);
    TObject o;
    // The s suffix keeps the embedded zero byte, so "a\0b" is a three-byte key distinct from "a".
    // The key starting with byte 0xE9 sorts after every ASCII key because bytes compare unsigned.
    const std::vector<std::string> ecrites = {"abc", "ABC", "ab", "", "abd", "\xE9t\xE9", "a\0b"s, "a", "Z"};
    for (const std::string& k : ecrites)
        a.Ecrire(k, &o);
    // Uppercase letters come before lowercase ones. "a" precedes "a\0b", which precedes "ab",
    // since zero is the smallest byte.
    EXPECT_EQ(ClesChaines(a),
              (std::vector<std::string>{"", "ABC", "Z", "a", "a\0b"s, "ab", "abc", "abd", "\xE9t\xE9"}));
    EXPECT_EQ(a.NombreCles(), 9);
    EXPECT_TRUE(a.Existe("abc"));
    EXPECT_TRUE(a.Existe("ABC"));
    EXPECT_FALSE(a.Existe("Abc"));
    EXPECT_EQ(a.Supprimer("ABC"), 1);
    EXPECT_TRUE(a.Existe("abc"));
}

TEST(TAssociationStringObject, OwnsItsObjects) {
    int liberes = 0;
    {
        TAssociationStringObject a(true, false);
        a.Ecrire("un", new TObjetCompte(liberes));
        a.Ecrire("deux", new TObjetCompte(liberes));
        // Writing nullptr to an owned key destroys its object at once and frees the key.
        a.Ecrire("un", nullptr);
        EXPECT_EQ(liberes, 1);
        EXPECT_EQ(a.Lire("un"), nullptr);
    }
    // The second object is destroyed with the association at the end of the block.
    EXPECT_EQ(liberes, 2);
}

#include "clientserver/codec/buffer_dynamique.h"

#include <gtest/gtest.h>

namespace {

TEST(BufferDynamiqueTest, LectureAChevalEtMarque) {
    TBufferDynamique b;
    const std::uint8_t a[] = {1, 2, 3}, c[] = {4, 5}, d[] = {6};
    b.Ajouter(a, 3);
    b.Ajouter(c, 0);  // nothing appended
    b.Ajouter(c, 2);
    b.Ajouter(d, 1);
    EXPECT_EQ(b.NombreMorceaux(), 3u);
    EXPECT_EQ(b.Disponible(), 6u);

    std::uint8_t lu[8] = {};
    b.SauverPosition();
    ASSERT_TRUE(b.Lire(lu, 4));
    EXPECT_EQ(lu[3], 4);
    EXPECT_FALSE(b.Lire(lu, 3));  // only 2 left: nothing moves
    EXPECT_EQ(b.Disponible(), 2u);
    b.RevenirPosition();
    EXPECT_EQ(b.Disponible(), 6u);
    b.RevenirPosition();  // no saved position any more: no effect
    EXPECT_EQ(b.Disponible(), 6u);

    ASSERT_TRUE(b.Lire(lu, 4));
    b.Valider();  // the first chunk is wholly read: freed; the second is half read: kept
    EXPECT_EQ(b.NombreMorceaux(), 2u);
    EXPECT_EQ(b.Disponible(), 2u);
    ASSERT_TRUE(b.Lire(lu, 2));
    EXPECT_EQ(lu[0], 5);
    EXPECT_EQ(lu[1], 6);
    b.Valider();
    EXPECT_EQ(b.NombreMorceaux(), 0u);
    EXPECT_TRUE(b.EstVide());

    b.Ajouter(std::vector<std::uint8_t>{7, 8});
    b.Vider();
    EXPECT_TRUE(b.EstVide());
    EXPECT_EQ(b.NombreMorceaux(), 0u);
}

}  // namespace

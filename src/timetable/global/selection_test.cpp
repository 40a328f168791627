// The selection packers: only the rows that still exist, in the selection's order, the current row kept;
// the buffer form, the prefix, and the rows a buffer names back (a hostile count refused).
#include "timetable/global/selection.h"

#include <gtest/gtest.h>

#include "timetable/reference/champs_reference.h"
#include "timetable/reference/civilites.h"
#include "timetable/reference/essai_reference_test.h"

namespace {

using namespace essai_reference;

class Selection : public TEssaiReference {
  protected:
    void SetUp() override {
        TEssaiReference::SetUp();
        for (const char* n : {"A", "B", "C", "D"})
            ASSERT_TRUE(CreerCivilite(n));  // numbers 6 to 24
    }
};

TEST_F(Selection, ADeletedRowIsNotPacked) {
    TypeTableXi t = UniteCivilites::Table;
    ASSERT_TRUE(XiLireNumero(t, 2));
    ASSERT_TRUE(XiSupprimer(t));
    ASSERT_TRUE(XiLireNumero(t, 4));
    const TSelection s{3, {3, 2, 1, 4}};  // the count limits it to three; record 2 is gone
    TypeListeNumeros l;
    RemplirSelectionNumeros(s, t, l);
    EXPECT_EQ(std::vector<std::uint32_t>(l.Elements, l.Elements + l.Nombre),
              (std::vector<std::uint32_t>{18, 6}));
    ListeNumerosLiberer(l);
    EXPECT_EQ(XiNumeroCourant(t), 4u);  // kept

    const Octets attendu{2, 0, 0, 0, 18, 0, 0, 0, 6, 0, 0, 0};
    EXPECT_EQ(SerialiserSelection(s, t), attendu);
    const std::uint8_t prefixe[3] = {9, 8, 7};
    Octets avecPrefixe{9, 8, 7};
    avecPrefixe.insert(avecPrefixe.end(), attendu.begin(), attendu.end());
    EXPECT_EQ(ConstruireTamponAvecSelection(t, prefixe, 3, s), avecPrefixe);
    EXPECT_EQ(SerialiserSelection(s, nullptr), (Octets{0, 0, 0, 0}));

    // Back to rows: 12 names no row any more.
    const Octets tampon{3, 0, 0, 0, 18, 0, 0, 0, 12, 0, 0, 0, 6, 0, 0, 0};
    EXPECT_EQ(DeserialiserSelection(tampon.data(), tampon.size(), 0), (std::vector<std::uint32_t>{3, 1}));
    const Octets hostile{0xFF, 0xFF, 0xFF, 0x7F, 6, 0, 0, 0};
    EXPECT_TRUE(DeserialiserSelection(hostile.data(), hostile.size(), 0).empty());
    EXPECT_TRUE(DeserialiserSelection(tampon.data(), tampon.size(), 99).empty());
}

}  // namespace

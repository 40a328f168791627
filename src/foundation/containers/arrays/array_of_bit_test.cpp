/*
 * Unit tests for TArrayOfBit. Fixed cases pin the edge answers of each operation: the empty
 * vector, positions outside the word array, full and empty words, carries across word boundaries,
 * and bits past NombreBits. A randomized test drives TArrayOfBit and Modele, a
 * one-bool-per-position model of the whole word array, with the same calls and requires equal
 * answers after every step. Poser and BitsUn are helpers shared by the cases.
 */
#include "foundation/containers/arrays/array_of_bit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

constexpr std::int32_t kMinInt = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMaxInt = std::numeric_limits<std::int32_t>::max();

// Sets or clears de..a inclusive one bit at a time through SetBit, so positions outside the word
// array are skipped just as SetBit skips them.
void Poser(TArrayOfBit& v, std::int32_t de, std::int32_t a, bool valeur = true) {
    for (std::int32_t i = de; i <= a; ++i)
        v.SetBit(i, valeur);
}

std::vector<std::int32_t> BitsUn(const TArrayOfBit& v) {
    std::vector<std::int32_t> uns;
    // The bound is 32 * NombreMots, not NombreBits, so set bits in the last word past the count
    // are listed too.
    for (std::int32_t i = 0; i < v.GetNombreMots() * 32; ++i)
        if (v.GetBit(i)) uns.push_back(i);
    return uns;
}

TEST(TArrayOfBit, EmptyVectorHasNoWord) {
    TArrayOfBit v;
    EXPECT_EQ(v.GetNombreBits(), 0);
    EXPECT_EQ(v.GetNombreMots(), 0);
    EXPECT_EQ(v.PremierBitNul(), 0);
    EXPECT_EQ(v.DernierBitUn(), -1);
    // With no set bit, NiemeBitUn falls through to the cap and answers NombreBits, which is 0
    // here.
    EXPECT_EQ(v.NiemeBitUn(1), 0);
    EXPECT_EQ(v.NiemeBitNulApres(1, -1), -1);
    // kMinInt at both ends stands for the whole range 0..NombreBits-1.
    EXPECT_EQ(v.CompterBitsUn(kMinInt, kMinInt), 0);
    v.SupprimerBit(0);
    v.InsererBit(0);
    v.SetBit(0, true);
    EXPECT_FALSE(v.GetBit(0));
    EXPECT_EQ(v.GetNombreMots(), 0);
    EXPECT_EQ(v.ClassName(), "TArrayOfBit");
}

TEST(TArrayOfBit, SetNombreBitsResizesByWholeWords) {
    struct Cas {
        std::int32_t bits;
        std::int32_t mots;
    };
    TArrayOfBit v;
    // The order mixes growing, shrinking to 0 and regrowing; ending at 31 gives the refused resize
    // below a known count to keep.
    for (const Cas c : {Cas{33, 2}, Cas{64, 2}, Cas{65, 3}, Cas{1, 1}, Cas{0, 0}, Cas{32, 1}, Cas{31, 1}}) {
        v.SetNombreBits(c.bits);
        EXPECT_EQ(v.GetNombreBits(), c.bits);
        EXPECT_EQ(v.GetNombreMots(), c.mots) << c.bits;
        EXPECT_TRUE(BitsUn(v).empty()) << "new words are clear";
    }
    TArrayOfBit cree(70);
    EXPECT_EQ(cree.GetNombreMots(), 3);
    EXPECT_THROW(v.SetNombreBits(-1), std::out_of_range);
    EXPECT_THROW(TArrayOfBit(-40), std::out_of_range);
    EXPECT_EQ(v.GetNombreBits(), 31) << "a refused size changes nothing";
}

TEST(TArrayOfBit, KeptWordsKeepTheirBitsAndBitsCrossingTheEndAreCleared) {
    TArrayOfBit v(96);
    Poser(v, 0, 95);
    // bord = 70, so word 2 keeps positions 64..69 and loses 70..95.
    v.SetNombreBits(70);  // shrink inside the third word
    EXPECT_EQ(v.CompterBitsUn(kMinInt, kMinInt), 70);
    EXPECT_EQ(v.DernierBitUn(), 69) << "bits 70..95 were cleared";
    // Shrinking to 40 drops word 2 and clears positions 40..63 of word 1; the regrowth to 90 then
    // adds a zero word.
    v.SetNombreBits(40);  // drop the third word
    v.SetNombreBits(90);  // grow again: nothing comes back
    EXPECT_EQ(v.DernierBitUn(), 39);
    EXPECT_EQ(v.CompterBitsUn(kMinInt, kMinInt), 40);

    // A bit set past the count in the last word (the word array allows it) does not survive growth.
    TArrayOfBit w(40);
    // Position 45 is bit 13 of word 1, which exists because 40 bits need 2 words.
    w.SetBit(45, true);
    EXPECT_TRUE(w.GetBit(45));
    EXPECT_EQ(w.DernierBitUn(), 45);
    // bord = 40 keeps bits 0..7 of word 1, so bit 13 (position 45) is cleared.
    w.SetNombreBits(50);
    EXPECT_FALSE(w.GetBit(45));
}

TEST(TArrayOfBit, PositionsOutsideTheWordArrayAreIgnored) {
    TArrayOfBit v(40);
    Poser(v, 0, 39);
    // -1 / 32 is 0 under truncating division, so the i < 0 test, not the word test, keeps -1 out;
    // 64 is the first position of a third word that a 40-bit vector lacks.
    for (std::int32_t i : {-1, -32, -33, kMinInt, 64, 1000, kMaxInt}) {
        v.SetBit(i, true);
        EXPECT_FALSE(v.GetBit(i)) << i;
        v.SupprimerBit(i);
        v.InsererBit(i);
    }
    EXPECT_EQ(BitsUn(v).size(), 40u);
    EXPECT_EQ(v.DernierBitUn(), 39);
}

TEST(TArrayOfBit, PremierBitNul) {
    struct Cas {
        std::int32_t bits;
        std::int32_t de, a;  // bits set
        std::int32_t attendu;
    };
    // {64, 0, 40, 41} finds the clear bit inside word 1, {10, 1, 9, 0} finds bit 0 itself, and
    // {33, 0, 31, 32} finds it in a last word holding one position of the vector.
    const Cas cas[] = {
        {40, 0, 31, 32},  // first word full
        {40, 0, 39, 40},  // all set: the count, not a position in the second word
        {64, 0, 63, 64}, {64, 0, 40, 41}, {10, 1, 9, 0}, {100, 0, 69, 70}, {33, 0, 31, 32},
    };
    for (const Cas& c : cas) {
        TArrayOfBit v(c.bits);
        Poser(v, c.de, c.a);
        EXPECT_EQ(v.PremierBitNul(), c.attendu) << c.bits << " bits, set " << c.de << ".." << c.a;
    }
}

TEST(TArrayOfBit, DernierBitUn) {
    TArrayOfBit v(100);
    EXPECT_EQ(v.DernierBitUn(), -1);
    for (std::int32_t i : {0, 31, 32, 63, 99}) {
        v.SetBit(i, true);
        EXPECT_EQ(v.DernierBitUn(), i);
    }
    // 100 bits take 4 words, so position 100 is bit 4 of word 3 and exists in the word array.
    v.SetBit(100, true);  // past the count, inside the last word: not capped
    EXPECT_EQ(v.DernierBitUn(), 100);
}

TEST(TArrayOfBit, NiemeBitUn) {
    TArrayOfBit v(96);
    for (std::int32_t i : {5, 9, 70})
        v.SetBit(i, true);
    struct Cas {
        std::int32_t n;
        std::int32_t attendu;
    };
    // Only three bits are set, so N = 4 and N = 100 both fall through to the cap of 96.
    for (const Cas c : {Cas{1, 5}, Cas{2, 9}, Cas{3, 70}, Cas{4, 96}, Cas{100, 96}, Cas{0, -1}, Cas{-5, -1},
                        Cas{kMinInt, -1}}) {
        EXPECT_EQ(v.NiemeBitUn(c.n), c.attendu) << c.n;
    }

    // Full words are passed over whole only while more than 32 bits remain to be found.
    TArrayOfBit plein(100);
    Poser(plein, 0, 99);
    // n = 32, 64 and 96 land on bit 31 of a full word through the popcount path; 33, 65 and 97
    // first skip full words whole.
    for (std::int32_t n : {1, 32, 33, 64, 65, 96, 97, 100})
        EXPECT_EQ(plein.NiemeBitUn(n), n - 1) << n;
    // Bits 100..127 are clear, so N = 101 runs past all 4 words to 128, capped to 100.
    EXPECT_EQ(plein.NiemeBitUn(101), 100);
    EXPECT_EQ(plein.NiemeBitUn(kMaxInt), 100);
}

TEST(TArrayOfBit, NiemeBitNulApres) {
    TArrayOfBit v(64);
    Poser(v, 0, 63);
    v.SetBit(4, false);
    v.SetBit(5, false);
    v.SetBit(40, false);
    struct Cas {
        std::int32_t n, depart, attendu;
    };
    // The clear bits are 4, 5 and 40 only: {4, -1} asks for a fourth that does not exist, {1, -2}
    // starts at -1, and kMaxInt as Depart lands past the end without wrapping.
    const Cas cas[] = {
        {1, -1, 4},  {2, 3, 5},   {2, -1, 5},   {3, -1, 40}, {1, 4, 5},        {1, 5, 40},       {4, -1, -1},
        {1, 63, -1}, {0, -1, -1}, {-1, -1, -1}, {1, -2, -1}, {1, kMaxInt, -1}, {1, kMinInt, -1}, {1, 64, -1},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(v.NiemeBitNulApres(c.n, c.depart), c.attendu) << c.n << " after " << c.depart;

    // Bits past the count are never counted, even when clear in the last word.
    TArrayOfBit w(40);
    Poser(w, 0, 37);
    // Positions 38 and 39 are the only clear bits below the count; positions 40..63 are clear in
    // the word but outside the vector.
    EXPECT_EQ(w.NiemeBitNulApres(1, -1), 38);
    EXPECT_EQ(w.NiemeBitNulApres(2, -1), 39);
    EXPECT_EQ(w.NiemeBitNulApres(3, -1), -1);
    EXPECT_EQ(w.NiemeBitNulApres(1, 39), -1) << "NombreBits - 1 as Depart";
}

TEST(TArrayOfBit, SupprimerBitShiftsDownWithCarry) {
    TArrayOfBit v(64);
    // Position 32 is bit 0 of word 1 and crosses into bit 31 of word 0 as the carry.
    v.SetBit(32, true);
    v.SetBit(63, true);
    v.SupprimerBit(31);
    EXPECT_EQ(BitsUn(v), (std::vector<std::int32_t>{31, 62})) << "bit 32 moves to 31, the top bit clears";

    TArrayOfBit w(96);
    for (std::int32_t i : {0, 3, 4, 31, 32, 64, 95})
        w.SetBit(i, true);
    // 4 moves into 3, and 31, 32, 64 and 95 each move down one, 32 and 64 through a carry.
    w.SupprimerBit(3);
    EXPECT_EQ(BitsUn(w), (std::vector<std::int32_t>{0, 3, 30, 31, 63, 94}));
    w.SupprimerBit(0);
    EXPECT_EQ(BitsUn(w), (std::vector<std::int32_t>{2, 29, 30, 62, 93}));
    // Position 95 is bit 31 of the last word and is clear, so removing it changes no reported bit.
    w.SupprimerBit(95);
    EXPECT_EQ(BitsUn(w), (std::vector<std::int32_t>{2, 29, 30, 62, 93}));
    EXPECT_EQ(w.GetNombreBits(), 96);
}

TEST(TArrayOfBit, InsererBitShiftsUpWithCarry) {
    TArrayOfBit v(64);
    v.SetBit(31, true);
    // The old bit 31 of word 0 is carried into bit 0 of word 1 before word 0 is rewritten.
    v.InsererBit(31);
    EXPECT_EQ(BitsUn(v), (std::vector<std::int32_t>{32})) << "bit 31 moves to 32 and 31 clears";

    TArrayOfBit w(96);
    for (std::int32_t i : {0, 3, 4, 31, 63, 95})
        w.SetBit(i, true);
    // 3 moves to 4 and 4 to 5; 31 and 63 cross into the next word, and 95, bit 31 of the last
    // word, is shifted out.
    w.InsererBit(3);
    EXPECT_EQ(BitsUn(w), (std::vector<std::int32_t>{0, 4, 5, 32, 64}))
        << "the top bit of the last word is lost";
    w.InsererBit(0);
    EXPECT_EQ(BitsUn(w), (std::vector<std::int32_t>{1, 5, 6, 33, 65}));
    EXPECT_EQ(w.GetNombreBits(), 96);
}

TEST(TArrayOfBit, CompterBitsUn) {
    TArrayOfBit v(64);
    Poser(v, 0, 31);
    // Only word 0 is set at this point, so 0..5 counts 6.
    EXPECT_EQ(v.CompterBitsUn(0, 5), 6);
    Poser(v, 0, 63);
    struct Cas {
        std::int32_t premier, dernier, attendu;
    };
    // {31, 32, 2} spans the word boundary, {60, kMinInt, 4} counts 60..63, and {64, 70, 0} starts
    // past the count.
    const Cas cas[] = {
        {3, 40, 38},      {kMinInt, kMinInt, 64},
        {kMinInt, 9, 10}, {60, kMinInt, 4},
        {0, 0, 1},        {5, 4, 0},
        {40, 3, 0},       {-5, 2, 3},
        {0, 1000, 64},    {-1, -1, 0},
        {63, 63, 1},      {64, 70, 0},
        {32, 63, 32},     {31, 32, 2},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(v.CompterBitsUn(c.premier, c.dernier), c.attendu) << c.premier << ".." << c.dernier;

    TArrayOfBit w(40);
    Poser(w, 0, 39);
    // Position 45 lies in the last word past the 40-bit count; Dernier is clamped to 39, so it
    // stays out even when 63 is asked.
    w.SetBit(45, true);  // past the count: never counted
    EXPECT_EQ(w.CompterBitsUn(kMinInt, kMinInt), 40);
    EXPECT_EQ(w.CompterBitsUn(0, 63), 40);
}

// The same operations on a plain model of the whole word array: positions 0..32*NombreMots-1.
class Modele {
  public:
    // Modele keeps Taille() = 32 * word count positions, beyond nombre_ like the last word's tail;
    // resizing goes by whole words and clears everything from min(n, nombre_) up, matching
    // SetNombreBits, where crossing bits are cleared and new words come in zero.
    void SetNombreBits(std::int32_t n) {
        const std::int32_t mots = (n + 31) / 32;
        bits_.resize(static_cast<std::size_t>(mots) * 32, false);
        for (std::size_t i = static_cast<std::size_t>(std::min(n, nombre_)); i < bits_.size(); ++i)
            bits_[i] = false;
        nombre_ = n;
    }
    // Accepts the whole word array, not just 0..nombre_-1, matching the word test in GetBit and
    // SetBit.
    bool Dedans(std::int32_t i) const { return i >= 0 && i < Taille(); }
    bool GetBit(std::int32_t i) const { return Dedans(i) && bits_[i]; }
    void SetBit(std::int32_t i, bool v) {
        if (Dedans(i)) bits_[i] = v;
    }
    std::int32_t PremierBitNul() const {
        std::int32_t i = 0;
        while (i < Taille() && bits_[i])
            ++i;
        return std::min(i, nombre_);
    }
    std::int32_t DernierBitUn() const {
        for (std::int32_t i = Taille() - 1; i >= 0; --i)
            if (bits_[i]) return i;
        return -1;
    }
    std::int32_t NiemeBitUn(std::int32_t n) const {
        if (n < 1) return -1;
        for (std::int32_t i = 0; i < Taille(); ++i)
            if (bits_[i] && --n == 0) return std::min(i, nombre_);
        return nombre_;
    }
    std::int32_t NiemeBitNulApres(std::int32_t n, std::int32_t depart) const {
        if (n < 1) return -1;
        // A 64-bit index so that depart = kMaxInt cannot wrap; stopping at nombre_ keeps tail bits
        // out.
        for (std::int64_t i = std::int64_t{depart} + 1; i >= 0 && i < nombre_; ++i)
            if (!bits_[i] && --n == 0) return static_cast<std::int32_t>(i);
        return -1;
    }
    void SupprimerBit(std::int32_t i) {
        if (!Dedans(i)) return;
        bits_.erase(bits_.begin() + i);
        // erase then push_back(false) is the shift down with the top bit cleared.
        bits_.push_back(false);
    }
    void InsererBit(std::int32_t i) {
        if (!Dedans(i)) return;
        bits_.insert(bits_.begin() + i, false);
        // insert(false) then pop_back is the shift up with the top bit lost.
        bits_.pop_back();
    }
    std::int32_t CompterBitsUn(std::int32_t premier, std::int32_t dernier) const {
        const std::int64_t p = premier == kMinInt ? 0 : premier;
        const std::int64_t d = dernier == kMinInt ? nombre_ - 1 : dernier;
        std::int32_t total = 0;
        // Starting at max(p, 0) and stopping at nombre_ gives the same clamping as CompterBitsUn.
        for (std::int64_t i = std::max<std::int64_t>(p, 0); i <= d && i < nombre_; ++i)
            total += bits_[i];
        return total;
    }
    std::int32_t Taille() const { return static_cast<std::int32_t>(bits_.size()); }
    std::int32_t Nombre() const { return nombre_; }

  private:
    std::vector<bool> bits_;
    std::int32_t nombre_ = 0;
};

TEST(TArrayOfBit, RandomSequencesAgreeWithAPlainModel) {
    // A fixed seed replays the same 40 sequences of 5000 steps on every run.
    std::mt19937 alea(20240611);
    auto entre = [&](std::int32_t a, std::int32_t b) {
        return std::uniform_int_distribution<std::int32_t>(a, b)(alea);
    };
    for (int sequence = 0; sequence < 40; ++sequence) {
        TArrayOfBit v;
        Modele m;
        for (int pas = 0; pas < 5000; ++pas) {
            // Read once per step, before the operation, so position() draws from the size at the
            // start of the step.
            const std::int32_t taille = m.Taille();
            // Positions mostly inside the word array, sometimes just outside or far away.
            auto position = [&] {
                // 7 draws in 10 fall inside the array (or in -2..2 when it is empty); the others
                // hit negatives, just past the end, or the int32 extremes.
                switch (entre(0, 9)) {
                    case 0:
                        return entre(-40, -1);
                    case 1:
                        return taille + entre(0, 40);
                    case 2:
                        return entre(0, 1) ? kMinInt : kMaxInt;
                    default:
                        return taille == 0 ? entre(-2, 2) : entre(0, taille - 1);
                }
            };
            switch (entre(0, 12)) {
                case 0:
                    // Resizing on a quarter of these draws keeps vectors long enough to fill
                    // words; sizes 0..300 reach up to 10 words.
                    if (entre(0, 3) == 0) {
                        const std::int32_t n = entre(0, 300);
                        v.SetNombreBits(n);
                        m.SetNombreBits(n);
                    }
                    break;
                case 1:
                case 2: {
                    // Runs of equal bits, so that whole words fill and empty.
                    const std::int32_t de = position();
                    const std::int32_t longueur = entre(1, 70);
                    // Two runs in three set bits, so full words build up as well as empty ones.
                    const bool valeur = entre(0, 2) != 0;
                    // A 64-bit index with i <= kMaxInt makes a run starting near kMaxInt stop
                    // instead of overflowing.
                    for (std::int64_t i = de; i < std::int64_t{de} + longueur && i <= kMaxInt; ++i) {
                        v.SetBit(static_cast<std::int32_t>(i), valeur);
                        m.SetBit(static_cast<std::int32_t>(i), valeur);
                    }
                    break;
                }
                case 3: {
                    const std::int32_t i = position();
                    const bool valeur = entre(0, 1) != 0;
                    v.SetBit(i, valeur);
                    m.SetBit(i, valeur);
                    break;
                }
                case 4: {
                    const std::int32_t i = position();
                    v.SupprimerBit(i);
                    m.SupprimerBit(i);
                    break;
                }
                case 5: {
                    const std::int32_t i = position();
                    v.InsererBit(i);
                    m.InsererBit(i);
                    break;
                }
                case 6:
                    ASSERT_EQ(v.PremierBitNul(), m.PremierBitNul());
                    ASSERT_EQ(v.DernierBitUn(), m.DernierBitUn());
                    break;
                case 7:
                case 8: {
                    const std::int32_t n =
                        entre(0, 9) == 0 ? entre(-3, 0) : entre(1, std::max(1, taille + 5));
                    ASSERT_EQ(v.NiemeBitUn(n), m.NiemeBitUn(n)) << n;
                    break;
                }
                case 9:
                case 10: {
                    const std::int32_t n = entre(0, 9) == 0 ? entre(-3, 0) : entre(1, 40);
                    const std::int32_t depart =
                        entre(0, 9) == 0 ? position() : entre(-1, std::max(0, m.Nombre()));
                    ASSERT_EQ(v.NiemeBitNulApres(n, depart), m.NiemeBitNulApres(n, depart))
                        << n << " after " << depart;
                    break;
                }
                default: {
                    // kMinInt turns up at each end 1 time in 6, covering the whole-range sentinel.
                    const std::int32_t premier = entre(0, 5) == 0 ? kMinInt : position();
                    const std::int32_t dernier = entre(0, 5) == 0 ? kMinInt : position();
                    ASSERT_EQ(v.CompterBitsUn(premier, dernier), m.CompterBitsUn(premier, dernier))
                        << premier << ".." << dernier;
                    break;
                }
            }
            // The counts are checked after every step, including the ones that only read.
            ASSERT_EQ(v.GetNombreBits(), m.Nombre());
            ASSERT_EQ(v.GetNombreMots() * 32, m.Taille());
        }
        // A final bit-by-bit comparison over the whole word array, the tail past NombreBits
        // included.
        for (std::int32_t i = 0; i < m.Taille(); ++i)
            ASSERT_EQ(v.GetBit(i), m.GetBit(i)) << i;
    }
}

}  // namespace

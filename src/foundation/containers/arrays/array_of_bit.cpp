/*
 * Implements the bit vector: SetNombreBits alone sets the layout of Bits, NombreBits and
 * NombreMots, while the searches, counts and shifts read or rewrite words in place and change
 * neither count. Searches and counts work a 32-bit word at a time with std::popcount,
 * std::countr_one, std::countl_zero and std::countr_zero. Single bits are looked at only through
 * NiemeUnDuMot, in the word that holds the answer. The last word may hold set bits past
 * NombreBits, so the searches cap or mask their results against NombreBits.
 */
#include "foundation/containers/arrays/array_of_bit.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <stdexcept>
#include <string>

// Pairs with TV_DECLARER_CLASSE in the class body and names TObject as the base; the tests expect
// ClassName() to return "TArrayOfBit".
TV_DEFINIR_CLASSE(TArrayOfBit, TObject)

namespace {

constexpr BitSet kMotPlein = 0xFFFFFFFFu;

// Bits 0..b-1 of a word.
constexpr BitSet MasqueSous(int b) noexcept {
    // b comes from a position mod 32, so it is 0..31; b = 0 gives an empty mask, b = 5 gives 0x1F.
    return (BitSet{1} << b) - 1;
}

// Position (0..31) of the n-th set bit of mot, counting from 1. REQUIRES: 1 <= n <= popcount(mot).
int NiemeUnDuMot(BitSet mot, std::int32_t n) noexcept {
    // Each pass clears the lowest set bit, so after n-1 passes the wanted bit is the lowest one
    // left; for mot = 0b10110 and n = 2, one pass leaves 0b10100 and countr_zero gives 2.
    while (--n > 0)
        mot &= mot - 1;
    return std::countr_zero(mot);
}

}  // namespace

TArrayOfBit::TArrayOfBit(std::int32_t NombreBits) {
    SetNombreBits(NombreBits);
}

void TArrayOfBit::SetNombreBits(std::int32_t N) {
    // The check comes before any change, so a refused count leaves the vector as it was.
    if (N < 0)
        throw std::out_of_range("TArrayOfBit.SetNombreBits : nombre de bits négatif (" + std::to_string(N) +
                                ")");
    const std::int32_t ancien = NombreBits;
    // Computed in 64 bits so that N near the int32 maximum cannot overflow before the division; 33
    // bits give 2 words, 64 give 2, 65 give 3.
    const auto mots = static_cast<std::int32_t>((std::int64_t{N} + 31) / 32);
    if (mots != NombreMots) {
        Bits.resize(static_cast<std::size_t>(mots));
        NombreMots = mots;
    }
    NombreBits = N;
    // The bits that cross the end, whichever way, are cleared in the one kept word that can hold them;
    // words added above it are new and zero.
    const std::int32_t bord = std::min(ancien, N);
    // For 96 bits shrunk to 70, bord = 70 and word 2 keeps only its bits 0..5 (positions 64..69);
    // for 40 grown to 50 with bit 45 set, word 1 keeps bits 0..7, so bit 45 is cleared.
    if (bord % 32 != 0 && bord / 32 < NombreMots)
        Bits[static_cast<std::size_t>(bord / 32)] &= MasqueSous(bord % 32);
}

std::int32_t TArrayOfBit::PremierBitNul() const noexcept {
    for (std::int32_t w = 0; w < NombreMots; ++w) {
        const BitSet mot = Bits[static_cast<std::size_t>(w)];
        // A full word has no clear bit; the first other word holds the answer, since every word
        // below it was full.
        if (mot == kMotPlein) continue;
        const std::int64_t position = std::int64_t{w} * 32 + std::countr_one(mot);
        // With 40 bits all set, word 1 has a countr_one of 8 or more, depending on the set bits
        // past the count, and the cap turns either into 40.
        return static_cast<std::int32_t>(std::min<std::int64_t>(position, NombreBits));
    }
    return NombreBits;
}

std::int32_t TArrayOfBit::DernierBitUn() const noexcept {
    for (std::int32_t w = NombreMots - 1; w >= 0; --w) {
        const BitSet mot = Bits[static_cast<std::size_t>(w)];
        if (mot == 0) continue;
        // 31 - countl_zero is the index of the highest set bit; there is no cap, so a bit set past
        // NombreBits in the last word is reported.
        return w * 32 + 31 - std::countl_zero(mot);
    }
    return -1;
}

std::int32_t TArrayOfBit::NiemeBitUn(std::int32_t N) const noexcept {
    if (N < 1) return -1;
    std::int64_t position = 0;
    for (std::int32_t w = 0; w < NombreMots; ++w, position += 32) {
        const BitSet mot = Bits[static_cast<std::size_t>(w)];
        if (mot == 0) continue;
        // A full word with N exactly 32 is not skipped here: its answer is bit 31, found by the
        // popcount path below.
        if (mot == kMotPlein && N > 32) {
            N -= 32;
            continue;
        }
        const auto uns = static_cast<std::int32_t>(std::popcount(mot));
        if (uns < N) {
            N -= uns;
            continue;
        }
        // Set bits past NombreBits count towards N as well, so a hit among them is capped to
        // NombreBits.
        return static_cast<std::int32_t>(std::min<std::int64_t>(position + NiemeUnDuMot(mot, N), NombreBits));
    }
    // Fewer than N set bits: position ends at 32 * NombreMots and is capped; 96 bits with bits 5,
    // 9 and 70 set answer 96 for N = 4.
    return static_cast<std::int32_t>(std::min<std::int64_t>(position, NombreBits));
}

std::int32_t TArrayOfBit::NiemeBitNulApres(std::int32_t N, std::int32_t Depart) const noexcept {
    if (N <= 0) return -1;
    // 64 bits so that Depart = INT32_MAX gives 2^31 instead of wrapping; any debut outside
    // 0..NombreBits-1, an empty vector included, answers -1.
    const std::int64_t debut = std::int64_t{Depart} + 1;
    if (debut < 0 || debut >= NombreBits) return -1;
    const std::int64_t fin = NombreBits - 1;
    const auto premierMot = static_cast<std::int32_t>(debut / 32);
    const auto dernierMot = static_cast<std::int32_t>(fin / 32);
    for (std::int32_t w = premierMot; w <= dernierMot; ++w) {
        BitSet nuls = ~Bits[static_cast<std::size_t>(w)];
        // The two masks limit the clear bits to debut..fin; for fin = 39 the right shift by 31 - 7
        // keeps bits 0..7 of word 1, so clear bits past the count are never counted.
        if (w == premierMot) nuls &= kMotPlein << (debut % 32);
        if (w == dernierMot) nuls &= kMotPlein >> (31 - fin % 32);
        const auto nombre = static_cast<std::int32_t>(std::popcount(nuls));
        if (nombre < N) {
            N -= nombre;
            continue;
        }
        return w * 32 + NiemeUnDuMot(nuls, N);
    }
    return -1;
}

void TArrayOfBit::SupprimerBit(std::int32_t i) noexcept {
    if (i < 0 || i / 32 >= NombreMots) return;
    const std::int32_t motI = i / 32;
    const int b = i % 32;
    // Bit 0 that the word above held before its own shift; clear above the last word.
    BitSet retenue = 0;
    // Walks from the top word down, so each word is read before its own shift and hands its old
    // bit 0 to the word below; after the loop retenue is the old bit 0 of word motI + 1.
    for (std::int32_t w = NombreMots - 1; w > motI; --w) {
        const BitSet mot = Bits[static_cast<std::size_t>(w)];
        Bits[static_cast<std::size_t>(w)] = (mot >> 1) | (retenue << 31);
        retenue = mot & 1u;
    }
    const BitSet mot = Bits[static_cast<std::size_t>(motI)];
    const BitSet bas = MasqueSous(b);
    // Bits below b stay, bit b takes the old bit b+1, and bit 31 takes the carry; removing 31 from
    // a 64-bit vector with bits 32 and 63 set leaves bits 31 and 62.
    Bits[static_cast<std::size_t>(motI)] = (mot & bas) | ((mot >> 1) & ~bas) | (retenue << 31);
}

void TArrayOfBit::InsererBit(std::int32_t i) noexcept {
    if (i < 0 || i / 32 >= NombreMots) return;
    const std::int32_t motI = i / 32;
    const int b = i % 32;
    // Bit 31 that the word below held before its own shift.
    BitSet retenue = Bits[static_cast<std::size_t>(motI)] >> 31;
    // Walks upward, each word taking the old bit 31 of the word below as its bit 0; the last
    // word's old bit 31 is shifted out.
    for (std::int32_t w = motI + 1; w < NombreMots; ++w) {
        const BitSet mot = Bits[static_cast<std::size_t>(w)];
        Bits[static_cast<std::size_t>(w)] = (mot << 1) | retenue;
        retenue = mot >> 31;
    }
    const BitSet mot = Bits[static_cast<std::size_t>(motI)];
    const BitSet bas = MasqueSous(b);
    const BitSet dessus = ~bas & ~(BitSet{1} << b);
    // Bits below b stay, bit b becomes clear and bits b..30 move to b+1..31; the old bit 31 was
    // already carried into the next word.
    Bits[static_cast<std::size_t>(motI)] = (mot & bas) | ((mot << 1) & dessus);
}

std::int32_t TArrayOfBit::CompterBitsUn(std::int32_t Premier, std::int32_t Dernier) const noexcept {
    constexpr std::int32_t kMinInt = std::numeric_limits<std::int32_t>::min();
    if (NombreMots == 0) return 0;
    // Positions before 0 or past the vector hold no bit of it.
    const std::int64_t premier = Premier == kMinInt ? 0 : std::max<std::int32_t>(Premier, 0);
    const std::int64_t dernier =
        Dernier == kMinInt ? NombreBits - 1 : std::min<std::int64_t>(Dernier, std::int64_t{NombreBits} - 1);
    // Also answers 0 for a reversed range and for a Premier at or past NombreBits.
    if (dernier < premier) return 0;
    const auto premierMot = static_cast<std::int32_t>(premier / 32);
    const auto dernierMot = static_cast<std::int32_t>(dernier / 32);
    std::int32_t nombre = 0;
    for (std::int32_t w = premierMot; w <= dernierMot; ++w) {
        BitSet mot = Bits[static_cast<std::size_t>(w)];
        if (w == premierMot) mot &= kMotPlein << (premier % 32);
        // For dernier = 39 the shift by 31 - 7 keeps bits 0..7 of word 1, so set bits past the
        // count are left out.
        if (w == dernierMot) mot &= kMotPlein >> (31 - dernier % 32);
        nombre += std::popcount(mot);
    }
    return nombre;
}

// A resizable vector of bits.
//
// TArrayOfBit holds NombreBits bits numbered from 0 in 32-bit words: bit i is bit (i mod 32) of word
// (i div 32), bit 0 of a word its least significant bit. Bits holds exactly NombreMots = (NombreBits + 31)
// div 32 words. The sparse arrays keep one as their occupancy map; other code uses one as a flag set.
//
// The searches and counts decide whole words at a time (a word of 0 or 0xFFFFFFFF is passed over whole)
// and look at single bits only in the word where the answer lies:
//   PremierBitNul        lowest clear bit, capped at NombreBits (NombreBits when every bit is set);
//   DernierBitUn         highest set bit of the whole word array, -1 when none (not capped);
//   NiemeBitUn(N)        the N-th set bit counting from 1, capped at NombreBits; -1 when N < 1;
//   NiemeBitNulApres     the N-th clear bit strictly after Depart, among bits below NombreBits; -1 when none;
//   CompterBitsUn        set bits in Premier..Dernier (MinInt32 as Premier means 0, as Dernier NombreBits-1).
// SupprimerBit and InsererBit shift the bits above a position down or up by one across the whole word
// array, with a carry between neighbouring words; NombreBits does not change.
//
// Positions outside the word array (negative ones included) read as clear and are never written: GetBit
// answers False, SetBit, SupprimerBit and InsererBit do nothing. Bits of the last word at or beyond
// NombreBits are kept in the word (the shifts move them like the others) but are never reported by the
// searches and counts, except DernierBitUn. SetNombreBits clears every bit that it moves across the end, so
// that a bit that becomes part of the vector by growing is always clear.
//
// Not shared between threads.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/object/tobject.h"

// One 32-bit word seen as a set of TypeBitSetInterval (0..31).
using BitSet = std::uint32_t;
using TypeBitSetInterval = std::uint8_t;

class TArrayOfBit : public TObject {
    TV_DECLARER_CLASSE(TArrayOfBit)

  public:
    // A vector of NombreBits clear bits. REQUIRES: NombreBits >= 0 (else std::out_of_range).
    explicit TArrayOfBit(std::int32_t NombreBits = 0);

    std::int32_t GetNombreBits() const noexcept { return NombreBits; }
    std::int32_t GetNombreMots() const noexcept { return NombreMots; }

    // Sets the bit count to N, the word array to (N + 31) div 32 words (kept words keep their bits, new
    // words are zero). Bits between the old and the new count are clear afterwards. REQUIRES: N >= 0
    // (else std::out_of_range).
    void SetNombreBits(std::int32_t N);

    bool GetBit(std::int32_t i) const noexcept {
        if (i < 0 || i / 32 >= NombreMots) return false;
        return (Bits[static_cast<std::size_t>(i / 32)] >> (i % 32)) & 1u;
    }

    void SetBit(std::int32_t i, bool Valeur) noexcept {
        if (i < 0 || i / 32 >= NombreMots) return;
        BitSet& mot = Bits[static_cast<std::size_t>(i / 32)];
        const BitSet masque = BitSet{1} << (i % 32);
        mot = Valeur ? (mot | masque) : (mot & ~masque);
    }

    std::int32_t PremierBitNul() const noexcept;
    std::int32_t DernierBitUn() const noexcept;
    std::int32_t NiemeBitUn(std::int32_t N) const noexcept;
    std::int32_t NiemeBitNulApres(std::int32_t N, std::int32_t Depart) const noexcept;

    // Removes bit i: the bits above it move down by one, the top bit of the last word becomes clear.
    void SupprimerBit(std::int32_t i) noexcept;

    // Opens a clear bit at i: the bits from i up move up by one, the top bit of the last word is lost.
    void InsererBit(std::int32_t i) noexcept;

    std::int32_t CompterBitsUn(std::int32_t Premier, std::int32_t Dernier) const noexcept;

  private:
    std::vector<BitSet> Bits;
    std::int32_t NombreBits = 0;
    std::int32_t NombreMots = 0;
};

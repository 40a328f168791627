// Week sets of the timetable year and the timetable model's two services on them.
//
// TypeDomaineHebdomadaire holds weeks 1 to 52 in 7 bytes, packed with no padding: bit n of the 56 (bit n mod
// 8, least significant first, of byte n div 8) stands for week n. Week 0 and weeks 53 to 55 have bits but are
// never members in this system; the set operations below still store them, so that 7 bytes read from
// storage come back unchanged.
//
// TMethodesDomaine:
//   - Comparer(A, B) orders week sets by their highest differing week, from 52 down to 1, then week 0: -1
//     when A holds it, 1 when B holds it, 0 when none differs. A set holding a later week sorts first. Weeks
//     53 to 55 are not compared.
//   - EnChaineIntervalles(Ensemble, N) writes the members 1 to N of a 256-member set as runs of consecutive
//     numbers: "[]" for none, "[1..3,7]" for 1, 2, 3 and 7 (a run of one is its number, a longer run is
//     "first..last", runs separated by ","). Member 0 is ignored; members above N are not written.
//   - EnveloppeDomaine, PremiereSemaine, DerniereSemaine, NombreSemaines, PremieresSemaines and
//     EnChaineBinaire look at weeks 1 to 52 only: week 0 and weeks 53 to 55 count as absent (EnveloppeDomaine
//     and PremieresSemaines answer sets without them). The texts of dates of a set need the translated names
//     and are the timetable model's (EnChaineDates, timetable/calendar/dates_domaine.h).
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>

#include "foundation/object/classe_finalisable.h"

struct TypeDomaineHebdomadaire {
    static constexpr std::int32_t NombreBits = 56;

    std::array<std::uint8_t, 7> Octets{};

    // False for n outside 0 to 55.
    bool Contient(std::int32_t n) const noexcept {
        return n >= 0 && n < NombreBits && (Octets[n >> 3] >> (n & 7) & 1) != 0;
    }
    // n outside 0 to 55: nothing.
    void Inclure(std::int32_t n) noexcept {
        if (n >= 0 && n < NombreBits)
            Octets[n >> 3] = static_cast<std::uint8_t>(Octets[n >> 3] | 1u << (n & 7));
    }
    void Exclure(std::int32_t n) noexcept {
        if (n >= 0 && n < NombreBits)
            Octets[n >> 3] = static_cast<std::uint8_t>(Octets[n >> 3] & ~(1u << (n & 7)));
    }
    bool EstVide() const noexcept {
        for (std::uint8_t o : Octets)
            if (o != 0) return false;
        return true;
    }
    // The same set as one of 256 members (member n = bit n), as EnChaineIntervalles takes it.
    std::bitset<256> Elargir() const noexcept {
        std::bitset<256> ensemble;
        for (std::int32_t n = 0; n < NombreBits; ++n)
            if (Contient(n)) ensemble.set(static_cast<std::size_t>(n));
        return ensemble;
    }

    // Intersection.
    friend TypeDomaineHebdomadaire operator*(const TypeDomaineHebdomadaire& a,
                                             const TypeDomaineHebdomadaire& b) noexcept {
        TypeDomaineHebdomadaire r;
        for (std::size_t i = 0; i < r.Octets.size(); ++i)
            r.Octets[i] = static_cast<std::uint8_t>(a.Octets[i] & b.Octets[i]);
        return r;
    }
    // Union.
    friend TypeDomaineHebdomadaire operator+(const TypeDomaineHebdomadaire& a,
                                             const TypeDomaineHebdomadaire& b) noexcept {
        TypeDomaineHebdomadaire r;
        for (std::size_t i = 0; i < r.Octets.size(); ++i)
            r.Octets[i] = static_cast<std::uint8_t>(a.Octets[i] | b.Octets[i]);
        return r;
    }
    friend bool operator==(const TypeDomaineHebdomadaire&, const TypeDomaineHebdomadaire&) = default;
};

static_assert(sizeof(TypeDomaineHebdomadaire) == 7, "week sets are stored 7 bytes apart");

class TMethodesDomaine : public TClasseNonInstanciable {
    TV_DECLARER_CLASSE(TMethodesDomaine)

    static std::int32_t Comparer(const TypeDomaineHebdomadaire& A, const TypeDomaineHebdomadaire& B) noexcept;

    // N above 255 is taken as 255; N below 1 gives "[]".
    static std::string EnChaineIntervalles(const std::bitset<256>& Ensemble, std::int32_t N);

    // Every week from the first to the last week of the set (the empty set stays empty).
    static void EnveloppeDomaine(TypeDomaineHebdomadaire& Ensemble) noexcept;
    // The smallest / largest week 1..52 of the set, 0 when none.
    static std::int32_t PremiereSemaine(const TypeDomaineHebdomadaire& Ensemble) noexcept;
    static std::int32_t DerniereSemaine(const TypeDomaineHebdomadaire& Ensemble) noexcept;
    static std::int32_t NombreSemaines(const TypeDomaineHebdomadaire& Ensemble) noexcept;
    // The first N weeks of the set, in ascending order (N <= 0: the empty set).
    static TypeDomaineHebdomadaire PremieresSemaines(const TypeDomaineHebdomadaire& Ensemble,
                                                     std::int32_t N) noexcept;
    // 52 characters "1" or "0", weeks 1 to 52.
    static std::string EnChaineBinaire(const TypeDomaineHebdomadaire& Ensemble);
};

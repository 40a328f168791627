// Scopes and options of verification and collection runs, their sets, and the options object of one
// verification run.
//
// Enumerations (the order is part of the contract: a value's position is its bit in a set):
//   TypePorteeVerification  OV_Globale, OV_Partielle
//   TypeOptionVerification  OV_AvecCorrection, OV_ArretSurErreur, OV_AvecTrace, OV_AvecMessage
//   TypeOptionCollecte      OC_Globale, OC_AvecDestruction, OC_AvecTrace, OC_AvecMessage
//
// TypeOptionsVerification and TypeOptionsCollecte are sets of these options held in one byte, bit n for the
// value n. Only the four bits of the four values are ever set: a value outside the enumeration is never a
// member (adding it changes nothing). + is the union, - the difference, * the intersection.
//
// Of the options, the composite verifiers give a meaning only to OV_ArretSurErreur (stop at the first child
// that reports an error); the others travel to the concrete verifiers and collectables, which decide what
// they do.
//
// TOptionsVerification (a temporary object, objet_temporaire.h) carries one verification run: its scope, its
// options and the stop flag Arret (false at creation), which a verifier sets to stop the run; composite
// verifiers stop their loop when they see it and hand it back to the options object they were given.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "foundation/object/objet_temporaire.h"

enum TypePorteeVerification : uint8_t { OV_Globale, OV_Partielle };
inline constexpr int32_t kNombrePorteesVerification = 2;

enum TypeOptionVerification : uint8_t { OV_AvecCorrection, OV_ArretSurErreur, OV_AvecTrace, OV_AvecMessage };

enum TypeOptionCollecte : uint8_t { OC_Globale, OC_AvecDestruction, OC_AvecTrace, OC_AvecMessage };

// The number of values of each option enumeration (the bits a set may hold).
inline constexpr int32_t kNombreOptions = 4;

namespace detail {

// A set of the values 0..kNombreOptions-1 of the enumeration E, one bit per value.
template <class E>
struct TEnsembleOptions {
    static constexpr uint8_t kMasque = (1u << kNombreOptions) - 1;

    uint8_t Octet = 0;

    constexpr TEnsembleOptions() = default;
    constexpr TEnsembleOptions(std::initializer_list<E> Valeurs) {
        for (E v : Valeurs)
            Octet |= Bit(v);
    }
    // The set whose bits are those of Octet that stand for a value.
    static constexpr TEnsembleOptions DeOctet(uint8_t Octet) {
        TEnsembleOptions e;
        e.Octet = Octet & kMasque;
        return e;
    }
    // Every value of the enumeration.
    static constexpr TEnsembleOptions Toutes() { return DeOctet(kMasque); }

    constexpr bool Contient(E Valeur) const { return (Octet & Bit(Valeur)) != 0; }
    constexpr bool Vide() const { return Octet == 0; }

    friend constexpr TEnsembleOptions operator+(TEnsembleOptions A, TEnsembleOptions B) {
        return DeOctet(A.Octet | B.Octet);
    }
    friend constexpr TEnsembleOptions operator-(TEnsembleOptions A, TEnsembleOptions B) {
        return DeOctet(A.Octet & ~B.Octet);
    }
    friend constexpr TEnsembleOptions operator*(TEnsembleOptions A, TEnsembleOptions B) {
        return DeOctet(A.Octet & B.Octet);
    }
    friend constexpr bool operator==(TEnsembleOptions, TEnsembleOptions) = default;

  private:
    static constexpr uint8_t Bit(E Valeur) {
        return static_cast<uint32_t>(Valeur) < static_cast<uint32_t>(kNombreOptions)
                   ? static_cast<uint8_t>(1u << static_cast<uint32_t>(Valeur))
                   : 0;
    }
};

}  // namespace detail

using TypeOptionsVerification = detail::TEnsembleOptions<TypeOptionVerification>;
using TypeOptionsCollecte = detail::TEnsembleOptions<TypeOptionCollecte>;

class TOptionsVerification : public TObjetTemporaire {
    TV_DECLARER_CLASSE(TOptionsVerification)

    // Temporaire: the object joins the calling thread's collector list.
    TOptionsVerification(TypePorteeVerification APortee, TypeOptionsVerification AOptions, bool Temporaire)
        : TObjetTemporaire(Temporaire), Portee(APortee), Options(AOptions) {}

    TypePorteeVerification Portee;
    TypeOptionsVerification Options;
    bool Arret = false;
};

// Durations stored as a number of days, with tolerant comparisons, and their debugging text.
//
// TypeDureeStockee: Valeur, a binary64 number of days (1.0 is 24 hours; negative values, NaN and both
// infinities allowed), then an interface reference that the foundation never sets. Copier carries only
// Valeur and leaves the destination's reference empty; the array family handles the reference itself.
//
// Tolerance: two finite durations A and B are equal when |A - B| <= max(min(|A|, |B|) x 1e-12, 1e-12); so
// 1.0 equals 1.0 + 1e-13 but not 1.0 + 1e-11, and anything within 1e-12 of 0 equals 0. Otherwise the smaller
// sorts first. The order is total: an infinity equals itself only, and NaN equals NaN and sorts after every
// number, +infinity included.
//
// Debugging text (TFormateurDureePourDebogage::EnChaine), with "." as decimal separator whatever the locale:
//   NaN           "NAN"
//   +/-infinity   "+ infini" / "- infini"
//   ~0            "0"  (equal to 0 within the tolerance)
//   otherwise     the value in the general number format (15 significant digits, trailing zeros removed,
//                 fixed notation from 0.0001 up to 15 integer digits, else d.dddE[-]x), then " soit", then
//                 "- " for a negative value, then the absolute value split into days, hours, minutes,
//                 seconds and milliseconds (each part truncated, the rest carried down): a part of 0 is left
//                 out, 1 is " 1 jour", n is " n jours" (heure(s), minute(s), seconde(s),
//                 milli-seconde(s)).
//   1.5 -> "1.5 soit 1 jour 12 heures";  -0.25 -> "-0.25 soit-  6 heures" (two spaces).
//
// Reading back (EssayerLireDuree): "NAN", "+ infini" and "- infini" give those values; any other text is read
// up to its first space as [+|-]digits[.digits][(E|e)[+|-]digits] (digits on at least one side of the ".");
// so a text written by EnChaine reads back as its leading number and the split after " soit" is ignored. A
// number above 1.79769313486232E308 (the text of the largest double) in magnitude does not read; one between
// the largest double and that text reads as the largest double; one too small for a double reads as 0. On
// failure the duration is NaN. DepuisChaine does the same reading and answers nullptr on success, else a
// new temporary TErreurChaineEnDuree(Texte, "") (erreur_chaine_en_duree.h) whose message quotes the text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/object/interface.h"
#include "foundation/object/tobject.h"
#include "foundation/text/texte_nombre.h"
#include "platform/text/chaine_ressource.h"

class TResultat;

struct TypeDureeStockee {
    double Valeur = 0.0;
    IInterface* Reference = nullptr;  // not owned; never set by the foundation
};

void Initialiser(TypeDureeStockee& D, double Valeur) noexcept;
double Valeur(const TypeDureeStockee& D) noexcept;
// Destination.Valeur = Source.Valeur; Destination.Reference becomes nullptr.
void Copier(const TypeDureeStockee& Source, TypeDureeStockee& Destination) noexcept;
bool EstNaN(const TypeDureeStockee& D) noexcept;
// True for +infinity and -infinity.
bool EstInfinie(const TypeDureeStockee& D) noexcept;
// -1, 0 or 1 with the tolerance above.
std::int8_t Comparer(const TypeDureeStockee& D1, const TypeDureeStockee& D2) noexcept;
std::int8_t ComparerA(const TypeDureeStockee& D, double X) noexcept;
bool EgaleA(const TypeDureeStockee& D, double X) noexcept;
bool SuperieureA(const TypeDureeStockee& D, double X) noexcept;
// N x Valeur, rounded to a double.
double Multiplier(const TypeDureeStockee& D, std::int32_t N) noexcept;

// Converts durations to text and back.
class TCustomFormateurDuree : public TObject {
    TV_DECLARER_CLASSE(TCustomFormateurDuree)

    virtual std::string EnChaine(const TypeDureeStockee& D) const = 0;
    // Reads Texte into D; nullptr on success, else the error of the failed reading (temporary: the collector
    // owns it).
    virtual TResultat* DepuisChaine(std::string_view Texte, TypeDureeStockee& D) const = 0;
};

class TFormateurDureePourDebogage : public TCustomFormateurDuree {
    TV_DECLARER_CLASSE(TFormateurDureePourDebogage)

    std::string EnChaine(const TypeDureeStockee& D) const override;
    TResultat* DepuisChaine(std::string_view Texte, TypeDureeStockee& D) const override;

    // Reads Texte as described above into D (its reference left as it was). Answers false, with D.Valeur
    // NaN, when the text is not a duration.
    static bool EssayerLireDuree(std::string_view Texte, TypeDureeStockee& D);
};

// Message of the error of a failed reading; %s is the text that was read.
TV_CHAINE_RESSOURCE(FormateurDuree_RS_ErreurChaineEnDuree_S,
                    "Impossible de convertir en durée la chaîne \"%s\".");

namespace detail {

// The message of a failed reading of Texte: the resource string (CP1252) formatted with Texte, then, when
// Complement is not empty, a space and Complement.
std::string MessageErreurChaineEnDuree(std::string_view Texte, std::string_view Complement);

}  // namespace detail

// TMethodesWideString: the element methods of the wide text array family (elements: std::u16string, UTF-16
// units in host order). What an element-methods class provides is listed in methodes_cardinal.h.
//
// Empty value: the empty text. Critere, Parametre and Contexte are not used; Copier gives the destination a
// copy of its own. The value text of the dump is the text converted to the ANSI code page (CP1252; a
// character the code page lacks gives "?").
//
// Order: the same locale word sort, case ignored, as the 8-bit texts (plateforme::ComparerTexteLocaleMots),
// so that both text families sort alike and "abc" equals "ABC":
//   1. each text is read as CP1252, every character that CP1252 lacks (a surrogate pair counting as one
//      character) read as "?", and the two are compared in the word sort;
//   2. when they are equal, the two sequences of the characters that CP1252 lacks (their UTF-16 units, in
//      text order) are compared unit by unit, a sequence that is the beginning of the other first.
// For texts that CP1252 holds whole (every text of this system), step 2 always finds two empty sequences and
// the result is exactly the locale comparison. For other texts the result is still a total order (step 1 is
// the locale order, step 2 a fixed order on what step 1 could not see), but the case of letters outside
// CP1252 is significant ("Ω" and "ω" differ). The comparison reads both texts in place and allocates nothing.
//
// One element on a stream is EcrireChaineWide: Int32 unit count N, then N UTF-16 units little-endian. Lire
// raises plateforme::EReadError when the stream ends inside the count or the units.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/serialization/formatter.h"

class TArrayOfWideString;
class TCustomParametre;
class TCustomTraceur;

struct TMethodesWideString {
    using Type = std::u16string;
    using TypeArray = TArrayOfWideString;

    static constexpr std::string_view TexteType = "WideString";

    static Type ValeurVide() { return {}; }

    static std::unique_ptr<TArrayOfWideString> CreerArray(int32_t ElementsParPage, bool Dynamique,
                                                          bool LibererElements, bool Temporaire);

    static void Copier(const Type& Source, Type& Destination, TCustomParametre*) { Destination = Source; }

    static int8_t Comparer(const Type& A, const Type& B, std::intptr_t, std::intptr_t) noexcept;

    static std::string Tracer(const Type& Valeur, bool Detail, TCustomTraceur* Traceur);

    static void Ecrire(const Type& Valeur, IFormatter* Formatter, TClasseFormat ClasseFormat);
    static Type Lire(IFormatter* Formatter, TClasseFormat ClasseFormat);
};

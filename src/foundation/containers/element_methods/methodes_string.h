// TMethodesString: the element methods of the 8-bit text array family (elements: std::string, bytes in the
// program's ANSI code page, CP1252). What an element-methods class provides is listed in methodes_cardinal.h.
//
// Empty value: the empty text (which is also what storage that an array grows holds). Order: the locale word
// sort, case ignored (plateforme::ComparerTexteLocaleMots): "abc" and "ABC" are equal, so an array refusing
// duplicates refuses "ABC" after "abc", and a sorted array searched for "ABC" finds "abc"; hyphens and
// apostrophes only decide between texts otherwise equal ("mise" < "mitemps" < "mi-temps").
// Critere, Parametre and Contexte are not used; Copier gives the destination the same text. The value text of
// the dump is the text itself.
//
// One element on a stream is EcrireChaine: Int32 byte count N, then the N bytes as held (a zero byte is kept
// like any other). Lire raises plateforme::EReadError when the stream ends inside the count or the bytes
// (the formatter never allocates more than the stream holds).
//
// Each slot holds its own std::string: overwriting or emptying a slot, cutting the capacity and destroying
// the array free the slot's text. Nothing holds state; any thread may call them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/serialization/formatter.h"
#include "platform/text/texte_locale.h"

class TArrayOfString;
class TCustomParametre;
class TCustomTraceur;

struct TMethodesString {
    using Type = std::string;
    using TypeArray = TArrayOfString;

    static constexpr std::string_view TexteType = "STRING";

    static Type ValeurVide() { return {}; }

    static std::unique_ptr<TArrayOfString> CreerArray(int32_t ElementsParPage, bool Dynamique,
                                                      bool LibererElements, bool Temporaire);

    static void Copier(const Type& Source, Type& Destination, TCustomParametre*) { Destination = Source; }

    static int8_t Comparer(const Type& A, const Type& B, std::intptr_t, std::intptr_t) noexcept {
        return static_cast<int8_t>(plateforme::ComparerTexteLocaleMots(A, B));
    }

    static std::string Tracer(const Type& Valeur, bool Detail, TCustomTraceur* Traceur);

    static void Ecrire(const Type& Valeur, IFormatter* Formatter, TClasseFormat ClasseFormat);
    static Type Lire(IFormatter* Formatter, TClasseFormat ClasseFormat);
};

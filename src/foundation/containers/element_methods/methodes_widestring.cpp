/*
 * Defines the out-of-line element methods of the UTF-16 text array family. They create the array
 * and compare through the same locale word sort as the 8-bit texts. They dump the text after
 * converting it to the ANSI code page, and write or read one element as a unit-counted wide
 * string.
 */
#include "foundation/containers/element_methods/methodes_widestring.h"

#include "foundation/containers/element_methods/array_element.h"
#include "foundation/containers/arrays/array_of_widestring.h"
#include "foundation/containers/arrays/array_stream.h"
#include "foundation/text/chaine_unicode.h"
#include "platform/text/texte_locale.h"

std::unique_ptr<TArrayOfWideString> TMethodesWideString::CreerArray(int32_t ElementsParPage, bool Dynamique,
                                                                    bool LibererElements, bool Temporaire) {
    return std::make_unique<TArrayOfWideString>(ElementsParPage, Dynamique, LibererElements, Temporaire);
}

int8_t TMethodesWideString::Comparer(const Type& A, const Type& B, std::intptr_t, std::intptr_t) noexcept {
    // The same comparison function as the 8-bit family, here given UTF-16 texts. The criterion and
    // parameter are ignored.
    return static_cast<int8_t>(plateforme::ComparerTexteLocaleMots(A, B));
}

std::string TMethodesWideString::Tracer(const Type& Valeur, bool, TCustomTraceur* Traceur) {
    // The trace holds 8-bit text, so the value is converted to ANSI before the shared element dump
    // builds its lines.
    return detail::TracerElement(TexteType, TChaineUnicode::WideVersAnsi(Valeur, 0), Traceur);
}

void TMethodesWideString::Ecrire(const Type& Valeur, IFormatter* Formatter, TClasseFormat) {
    Formatter->EcrireChaineWide(Valeur);
}

TMethodesWideString::Type TMethodesWideString::Lire(IFormatter* Formatter, TClasseFormat) {
    Type valeur;
    Formatter->LireChaineWide(valeur);
    // As for 8-bit texts, a short read reported only through the flag is turned into the array
    // read error.
    if (Formatter->GetLectureIncomplete()) detail::ErreurLectureArray("élément WideString tronqué");
    return valeur;
}

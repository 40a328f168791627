/*
 * Defines the out-of-line element methods of the std::string array family. They create the
 * matching array, dump one element through the shared element dump helper, and write or read one
 * element as a length-counted byte string through the formatter.
 */
#include "foundation/containers/element_methods/methodes_string.h"

#include "foundation/containers/element_methods/array_element.h"
#include "foundation/containers/arrays/array_of_string.h"
#include "foundation/containers/arrays/array_stream.h"

std::unique_ptr<TArrayOfString> TMethodesString::CreerArray(int32_t ElementsParPage, bool Dynamique,
                                                            bool LibererElements, bool Temporaire) {
    return std::make_unique<TArrayOfString>(ElementsParPage, Dynamique, LibererElements, Temporaire);
}

// The Detail flag is unnamed and ignored, because a text has no deeper form to show.
std::string TMethodesString::Tracer(const Type& Valeur, bool, TCustomTraceur* Traceur) {
    return detail::TracerElement(TexteType, Valeur, Traceur);
}

void TMethodesString::Ecrire(const Type& Valeur, IFormatter* Formatter, TClasseFormat) {
    Formatter->EcrireChaine(Valeur);
}

// The text is read into a local first. A formatter that does not raise on a short stream leaves
// only its incomplete-read flag set, and that flag is turned into the array read error so that no
// partial text is answered.
TMethodesString::Type TMethodesString::Lire(IFormatter* Formatter, TClasseFormat) {
    Type valeur;
    Formatter->LireChaine(valeur);
    // The formatter reports a short count or short bytes only through this flag when it does not raise.
    if (Formatter->GetLectureIncomplete()) detail::ErreurLectureArray("élément STRING tronqué");
    return valeur;
}

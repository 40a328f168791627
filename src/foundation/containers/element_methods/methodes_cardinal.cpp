/*
 * Out-of-line parts of the Cardinal element methods: array creation, and the dump and stream
 * reading that every 32-bit unsigned family shares through TMethodesFamilleCardinal.
 */
#include "foundation/containers/element_methods/methodes_cardinal.h"

#include "foundation/containers/arrays/array_of_cardinal.h"
#include "foundation/containers/arrays/array_stream.h"
#include "foundation/containers/element_methods/array_element.h"

std::unique_ptr<TArrayOfCardinal> TMethodesCardinal::CreerArray(int32_t ElementsParPage, bool Dynamique,
                                                                bool LibererElements, bool Temporaire) {
    return std::make_unique<TArrayOfCardinal>(ElementsParPage, Dynamique, LibererElements, Temporaire);
}

namespace detail {

std::string TracerCardinal(std::string_view TexteType, uint32_t Valeur, TCustomTraceur* Traceur) {
    return TracerElement(TexteType, std::to_string(Valeur), Traceur);
}

uint32_t LireCardinal(IFormatter* Formatter, std::string_view NomElement) {
    uint32_t valeur = 0;
    // A count other than 4 from the formatter means the stream ended inside the element, and the
    // error text names the family's element.
    if (Formatter->LireCardinal(valeur) != 4) {
        std::string texte = "élément ";
        texte += NomElement;
        texte += " tronqué";
        ErreurLectureArray(texte);
    }
    return valeur;
}

}  // namespace detail

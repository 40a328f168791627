#include "foundation/containers/element_methods/methodes_cardinal.h"

#include "foundation/containers/element_methods/array_element.h"
#include "foundation/containers/arrays/array_of_cardinal.h"
#include "foundation/containers/arrays/array_stream.h"

std::unique_ptr<TArrayOfCardinal> TMethodesCardinal::CreerArray(int32_t ElementsParPage, bool Dynamique,
                                                                bool LibererElements, bool Temporaire) {
    return std::make_unique<TArrayOfCardinal>(ElementsParPage, Dynamique, LibererElements, Temporaire);
}

std::string TMethodesCardinal::Tracer(Type Valeur, bool, TCustomTraceur* Traceur) {
    return detail::TracerElement(TexteType, std::to_string(Valeur), Traceur);
}

void TMethodesCardinal::Ecrire(Type Valeur, IFormatter* Formatter, TClasseFormat) {
    Formatter->EcrireCardinal(Valeur);
}

TMethodesCardinal::Type TMethodesCardinal::Lire(IFormatter* Formatter, TClasseFormat) {
    Type valeur = 0;
    if (Formatter->LireCardinal(valeur) != 4) detail::ErreurLectureArray("élément Cardinal tronqué");
    return valeur;
}

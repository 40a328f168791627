/*
 * Implements array creation and the element dump for the interface family; the dump shows only the
 * type, never the referenced object.
 */
#include "foundation/containers/element_methods/methodes_iinterface.h"

#include "foundation/containers/arrays/array_of_iinterface.h"
#include "foundation/trace/traceur.h"
#include "foundation/trace/traceur_par_defaut.h"

std::unique_ptr<TArrayOfIInterface> TMethodesIInterface::CreerArray(int32_t ElementsParPage, bool Dynamique,
                                                                    bool LibererElements, bool Temporaire) {
    return std::make_unique<TArrayOfIInterface>(ElementsParPage, Dynamique, LibererElements, Temporaire);
}

// The value is ignored, so the level needs no raising: the block opens and closes with nothing
// between.
std::string TMethodesIInterface::Tracer(Type, bool, TCustomTraceur* Traceur) {
    if (Traceur == nullptr) Traceur = TraceurParDefaut();
    std::string texte = Traceur->OuvrirBloc("Element", TexteType);
    texte += Traceur->FermerBloc("Element");
    return texte;
}

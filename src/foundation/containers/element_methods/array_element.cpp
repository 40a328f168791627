/*
 * Builds one element's dump: an "Element" block around one "Valeur" line, with the default tracer
 * standing in for nil.
 */
#include "foundation/containers/element_methods/array_element.h"

#include "foundation/trace/traceur.h"
#include "foundation/trace/traceur_par_defaut.h"

namespace detail {

std::string TracerElement(std::string_view TexteType, std::string_view TexteValeur, TCustomTraceur* Traceur) {
    if (Traceur == nullptr) Traceur = TraceurParDefaut();
    std::string texte = Traceur->OuvrirBloc("Element", TexteType);
    // Raised only around the value line, then lowered again, so the caller's level is unchanged.
    Traceur->SetNiveau(Traceur->Niveau() + 1);
    texte += Traceur->TracerValeur("Valeur", TexteValeur);
    Traceur->SetNiveau(Traceur->Niveau() - 1);
    texte += Traceur->FermerBloc("Element");
    return texte;
}

}  // namespace detail

/*
 * Supplies the out-of-line parts of the two network arrays: their class records, factories that
 * build a fresh array of the same kind, and a trace that shows only the element's type name, never
 * its value. InitialiserModuleArraysReseau registers both classes by name.
 */
#include "clientserver/network/arrays_reseau.h"

#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/trace/traceur.h"
#include "foundation/trace/traceur_par_defaut.h"

TV_DEFINIR_CLASSE_VIERGE(TArrayOfInterlocuteur, TCustomArray)
TV_DEFINIR_CLASSE_VIERGE(TArrayOfIConnecteurDeDonnee, TCustomArray)

namespace {

// Both element types trace alike: an empty "Element" block labelled with the type text. It falls
// back to the default tracer when none is given, and the pointer itself never appears.
std::string TracerSansValeur(std::string_view TexteType, TCustomTraceur* Traceur) {
    if (Traceur == nullptr) Traceur = TraceurParDefaut();
    std::string texte = Traceur->OuvrirBloc("Element", TexteType);
    texte += Traceur->FermerBloc("Element");
    return texte;
}

}  // namespace

// Builds a new array with the given page size and flags, owned by the caller through the
// unique_ptr.
std::unique_ptr<TArrayOfInterlocuteur> TMethodesInterlocuteur::CreerArray(int32_t ElementsParPage,
                                                                          bool Dynamique,
                                                                          bool LibererElements,
                                                                          bool Temporaire) {
    return std::make_unique<TArrayOfInterlocuteur>(ElementsParPage, Dynamique, LibererElements, Temporaire);
}

std::string TMethodesInterlocuteur::Tracer(Type, bool, TCustomTraceur* Traceur) {
    return TracerSansValeur(TexteType, Traceur);
}

std::unique_ptr<TArrayOfIConnecteurDeDonnee> TMethodesIConnecteurDeDonnee::CreerArray(int32_t ElementsParPage,
                                                                                      bool Dynamique,
                                                                                      bool LibererElements,
                                                                                      bool Temporaire) {
    return std::make_unique<TArrayOfIConnecteurDeDonnee>(ElementsParPage, Dynamique, LibererElements,
                                                         Temporaire);
}

std::string TMethodesIConnecteurDeDonnee::Tracer(Type, bool, TCustomTraceur* Traceur) {
    return TracerSansValeur(TexteType, Traceur);
}

void InitialiserModuleArraysReseau() {
    EnregistrerClasse(TArrayOfInterlocuteur::Classe());
    EnregistrerClasse(TArrayOfIConnecteurDeDonnee::Classe());
}

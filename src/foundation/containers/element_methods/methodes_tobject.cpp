/*
 * Defines the out-of-line element methods of the object array family. They create the array, and
 * wrap an object's own dump in an "Element" block one level deeper. They write and read an element
 * through the formatter's object form, and destroy an object that a failed read gives up.
 */
#include "foundation/containers/element_methods/methodes_tobject.h"

#include "foundation/containers/arrays/array_of_tobject.h"
#include "foundation/trace/tracable.h"
#include "foundation/trace/traceur.h"
#include "foundation/trace/traceur_par_defaut.h"

std::unique_ptr<TArrayOfTObject> TMethodesTObject::CreerArray(int32_t ElementsParPage, bool Dynamique,
                                                              bool LibererElements, bool Temporaire) {
    return std::make_unique<TArrayOfTObject>(ElementsParPage, Dynamique, LibererElements, Temporaire);
}

std::string TMethodesTObject::Tracer(Type Valeur, bool Detail, TCustomTraceur* Traceur) {
    // With no traceur given, the default one is used, so callers may pass nullptr.
    if (Traceur == nullptr) Traceur = TraceurParDefaut();
    std::string texte = Traceur->OuvrirBloc("Element", TexteType);
    // The level is raised before the object's dump and lowered after it, so the object's lines sit
    // under the block header.
    Traceur->SetNiveau(Traceur->Niveau() + 1);
    texte += TCustomTracable::TracerObjet(Valeur, Detail, Traceur);
    Traceur->SetNiveau(Traceur->Niveau() - 1);
    texte += Traceur->FermerBloc("Element");
    return texte;
}

void TMethodesTObject::Ecrire(Type Valeur, IFormatter* Formatter, TClasseFormat ClasseFormat) {
    Formatter->EcrireObjet(Valeur, ClasseFormat);
}

TMethodesTObject::Type TMethodesTObject::Lire(IFormatter* Formatter, TClasseFormat ClasseFormat) {
    return Formatter->LireObjet(ClasseFormat);
}

void TMethodesTObject::LibererLu(Type& Valeur) {
    LibererObjetLu(Valeur);
    // Cleared so that the caller's reference no longer points at the destroyed object.
    Valeur = nullptr;
}

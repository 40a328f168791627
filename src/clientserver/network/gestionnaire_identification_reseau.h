// TGestionnaireIdentificationReseau: the process-wide registry from network identifiers to the live objects
// that carry them (objet_reseau.h), so that an object written by reference is found again when read.
//
// Class operations only, over one TAssociationIdentifiantObject that does not own its objects, created by the
// first registration (the class then joins the finalisation list) and destroyed by Finaliser:
//   Enregistrer(Objet)  False for an object without IObjetReseau. Otherwise an object whose identifier is
//                       null first gets a fresh one; the identifier then designates the object (a different
//                       object registered under it is replaced); True.
//   Retirer(Objet)      False when nothing was ever registered, for an object without IObjetReseau or with a
//                       null identifier. Otherwise the entry is removed when it designates this very object
//                       (True) and left alone when it designates another (False); either way the object is
//                       given the null identifier.
//   Chercher(Id)        the object registered under Id, or nullptr.
// A registered object is never destroyed by the registry; network objects withdraw when destroyed.
// Main thread only; nothing is locked.
#pragma once

#include "clientserver/network/objet_reseau.h"
#include "foundation/object/classe_finalisable.h"

class TGestionnaireIdentificationReseau : public TClasseFinalisable {
    TV_DECLARER_CLASSE(TGestionnaireIdentificationReseau)

    static bool Enregistrer(TObject* Objet);
    static bool Retirer(TObject* Objet);
    static TObject* Chercher(const TypeIdentifiantReseau& Identifiant);
    static void Finaliser();
};

/*
 * Keeps the process-wide registry from network identifier to object. Enregistrer creates it on
 * first use and registers this class for finalisation at that moment, and Finaliser releases it.
 * Before creation or after release, Retirer answers false and Chercher nullptr. Objects without
 * IObjetReseau are refused everywhere, and a null identifier is replaced by a fresh one on
 * registration.
 */
#include "clientserver/network/gestionnaire_identification_reseau.h"

#include <memory>

#include "platform/non_detruit.h"

TV_DEFINIR_CLASSE(TGestionnaireIdentificationReseau, TClasseFinalisable)

namespace {

// Left alive through static destruction: the registry is released by Finaliser, at shutdown, and network
// objects destroyed after it still withdraw safely.
std::unique_ptr<TAssociationIdentifiantObject>& RegistreIdentifiants() {
    static plateforme::TNonDetruit<std::unique_ptr<TAssociationIdentifiantObject>> registre;
    return *registre;
}

// nullptr for any object that does not answer IObjetReseau, including a null pointer handed to
// Supports.
IObjetReseau* ObjetReseau(TObject* Objet) {
    IObjetReseau* objet = nullptr;
    Supports(Objet, objet);
    return objet;
}

}  // namespace

bool TGestionnaireIdentificationReseau::Enregistrer(TObject* Objet) {
    IObjetReseau* objet = ObjetReseau(Objet);
    // A refused object creates no registry.
    if (objet == nullptr) return false;
    auto& registre = RegistreIdentifiants();
    if (!registre) {
        registre = std::make_unique<TAssociationIdentifiantObject>(false, false);
        // The finalisation registration sits inside the creation branch, so it is made again if
        // the registry is created anew after Finaliser.
        TClasseFinalisable::Enregistrer<TGestionnaireIdentificationReseau>();
    }
    TypeIdentifiantReseau identifiant;
    objet->GetIdentifiant(identifiant);
    // An object that already carries an identifier keeps it, which is how Appliquer moves an
    // object to a declared identifier.
    if (EstIdentifiantNul(identifiant)) {
        identifiant = NouvelIdentifiantReseau();
        objet->SetIdentifiant(identifiant);
    }
    registre->Ecrire(identifiant, Objet);
    return true;
}

bool TGestionnaireIdentificationReseau::Retirer(TObject* Objet) {
    auto& registre = RegistreIdentifiants();
    if (!registre) return false;
    IObjetReseau* objet = ObjetReseau(Objet);
    if (objet == nullptr) return false;
    TypeIdentifiantReseau identifiant;
    objet->GetIdentifiant(identifiant);
    if (EstIdentifiantNul(identifiant)) return false;
    // Another object registered under the same identifier is left in place. Only an entry that
    // designates this object is cleared.
    const bool retire = registre->Lire(identifiant) == Objet;
    if (retire) registre->Ecrire(identifiant, nullptr);
    // The identifier is nulled even when nothing was withdrawn, so the object now counts as
    // unidentified.
    objet->SetIdentifiant(IdentifiantReseauNul);
    return retire;
}

TObject* TGestionnaireIdentificationReseau::Chercher(const TypeIdentifiantReseau& Identifiant) {
    auto& registre = RegistreIdentifiants();
    // With no registry, before any registration or after Finaliser, every lookup answers nullptr.
    return registre ? registre->Lire(Identifiant) : nullptr;
}

void TGestionnaireIdentificationReseau::Finaliser() {
    // Later Retirer calls stop at the empty registry and answer false.
    RegistreIdentifiants().reset();
}

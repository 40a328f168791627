/*
 * Implements the request and response formats of the network orders. Each format forwards to
 * EcrireRequete/LireRequete or EcrireReponse/LireReponse only when the object answers the matching
 * interface, and skips it otherwise. CreerEtLire creates a blank instance of the class named in
 * the stream, reads it in the chosen mode, runs its after-construction step and hands ownership to
 * the caller.
 */
#include "clientserver/network/format_ordre_reseau.h"

#include <memory>

#include "clientserver/network/format_objet_reseau.h"

TV_DEFINIR_CLASSE_FORMAT(TFSModeRequete, TCustomFormatSerialisation)
TV_DEFINIR_CLASSE_FORMAT(TFSModeReponse, TCustomFormatSerialisation)

void TFSModeRequete::Ecrire(TObject* Objet, IInterface* Formatter) {
    ISerialisationRequete* requete = nullptr;
    // The formatter is resolved only once the object answers the interface, so an object without
    // it needs no IFormatter.
    if (Supports(Objet, requete)) requete->EcrireRequete(&detail::FormatterDe(Formatter));
}

void TFSModeRequete::Lire(TObject* Objet, IInterface* Formatter) {
    ISerialisationRequete* requete = nullptr;
    if (Supports(Objet, requete)) requete->LireRequete(&detail::FormatterDe(Formatter));
}

TObject* TFSModeRequete::CreerEtLire(TClass Classe, IInterface* Formatter) {
    // Held by unique_ptr so that a throw during reading frees the blank instance. Ownership passes
    // to the caller only after AfterConstruction.
    std::unique_ptr<TObject> objet(detail::CreerVierge(Classe));
    Lire(objet.get(), Formatter);
    objet->AfterConstruction();
    return objet.release();
}

void TFSModeReponse::Ecrire(TObject* Objet, IInterface* Formatter) {
    ISerialisationReponse* reponse = nullptr;
    if (Supports(Objet, reponse)) reponse->EcrireReponse(&detail::FormatterDe(Formatter));
}

void TFSModeReponse::Lire(TObject* Objet, IInterface* Formatter) {
    ISerialisationReponse* reponse = nullptr;
    if (Supports(Objet, reponse)) reponse->LireReponse(&detail::FormatterDe(Formatter));
}

TObject* TFSModeReponse::CreerEtLire(TClass Classe, IInterface* Formatter) {
    std::unique_ptr<TObject> objet(detail::CreerVierge(Classe));
    Lire(objet.get(), Formatter);
    objet->AfterConstruction();
    return objet.release();
}

void InitialiserModuleFormatsOrdreReseau() {
    // Registered by name, so streams naming these formats can be read.
    EnregistrerClasseFormat(TFSModeRequete::ClasseFormat());
    EnregistrerClasseFormat(TFSModeReponse::ClasseFormat());
}

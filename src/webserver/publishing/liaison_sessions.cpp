/*
 * Adapts the session layer to the HTTP module's interfaces by forwarding each call to the
 * analyser, buffer or writer thread held by reference.
 */
#include "webserver/publishing/liaison_sessions.h"

#include "webserver/publishing/fiche_serveur_http.h"
#include "webserver/publishing/sessions/analyse_requete_xml.h"
#include "webserver/publishing/sessions/buffer_requetes_torvendalique.h"
#include "webserver/publishing/sessions/thread_ecriture_sur_serveur.h"

std::string TAppelsFonctionSessions::TraiterAppelFonction(const TAppelFonction& Appel,
                                                          std::int64_t& SessionTraitee) {
    // Starts at -1 so SessionTraitee keeps the caller's value unless the analyser reports a slot
    // of 0 or more.
    std::int32_t traitee = -1;
    std::string reponse =
        analyse_.TraiterAppelFonction(Appel.Adresse, Appel.Session, Appel.Cryptage, Appel.Parametre,
                                      Appel.NomDeFonction, Appel.NumeroOrdre, &traitee);
    if (traitee >= 0) SessionTraitee = traitee;
    return reponse;
}

std::string TAppelsFonctionSessions::ComposerPageCommune(const std::string& Parametre) {
    return analyse_.RepondrePageCommune(Parametre);
}

void TFileEcrituresSessions::Ouvrir() {
    buffer_.Ouvrir();
}

void TFileEcrituresSessions::Fermer() {
    buffer_.Fermer();
}

std::int32_t TFileEcrituresSessions::NombreEnAttente() {
    return buffer_.NombreEnAttente();
}

void TFileEcrituresSessions::ReveillerThreadEcriture() {
    // With no writer thread given, waking does nothing.
    if (thread_ != nullptr) thread_->Reveiller();
}

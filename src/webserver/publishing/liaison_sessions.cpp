#include "webserver/publishing/liaison_sessions.h"

#include "webserver/publishing/fiche_serveur_http.h"
#include "webserver/publishing/sessions/analyse_requete_xml.h"
#include "webserver/publishing/sessions/buffer_requetes_torvendalique.h"
#include "webserver/publishing/sessions/thread_ecriture_sur_serveur.h"

std::string TAppelsFonctionSessions::TraiterAppelFonction(THttpConnection& Connexion, std::int64_t Session,
                                                          const std::string& Cryptage,
                                                          const std::string& Parametre,
                                                          const std::string& NomDeFonction,
                                                          const std::string& NumeroOrdre,
                                                          std::int64_t& SessionTraitee) {
    std::string reponse = analyse_.TraiterAppelFonction(Connexion.AdresseClient(), Session, Cryptage,
                                                        Parametre, NomDeFonction, NumeroOrdre);
    SessionTraitee = analyse_.SessionCourante();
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
    if (thread_ != nullptr) thread_->Reveiller();
}

// The French texts of the plain message form: the kind words of its caption and its button captions,
// read through the translation layer (CP1252).
#pragma once

#include <string>

#include "platform/text/chaine_ressource.h"

TV_CHAINE_RESSOURCE(MessagesKrn_RS_MsgDlgInformation, "Information");
TV_CHAINE_RESSOURCE(MessagesKrn_RS_MsgDlgConfirmation, "Confirmation");
TV_CHAINE_RESSOURCE(MessagesKrn_RS_MsgDlgConseil, "Conseil");
TV_CHAINE_RESSOURCE(MessagesKrn_RS_MsgDlgAideFenetre, "Aide");
TV_CHAINE_RESSOURCE(MessagesKrn_RS_MsgDlgAlerte, "Alerte");
TV_CHAINE_RESSOURCE(MessagesKrn_RS_MsgDlgYes, "&Oui");
TV_CHAINE_RESSOURCE(MessagesKrn_RS_MsgDlgNo, "&Non");
TV_CHAINE_RESSOURCE(MessagesKrn_RS_MsgDlgCancel, "Annuler");
TV_CHAINE_RESSOURCE(MessagesKrn_RS_MsgDlgValidate, "Valider");
TV_CHAINE_RESSOURCE(MessagesKrn_RS_MsgDlgOK, "Fermer");
TV_CHAINE_RESSOURCE(MessagesKrn_RS_MsgDlgYesToAll, "Oui pour tous");
TV_CHAINE_RESSOURCE(MessagesKrn_RS_MsgDlgNoToAll, "Non pour tous");

inline std::string ChaineMessageKrn(const plateforme::TChaineRessource& Chaine) {
    return plateforme::ChargerChaineRessource(Chaine);
}

// The French texts of the pick list's buttons, read through the translation layer (CP1252).
#pragma once

#include "platform/text/chaine_ressource.h"

TV_CHAINE_RESSOURCE(KSSelec_RS_Annuler, "Annuler");
TV_CHAINE_RESSOURCE(KSSelec_RS_Valider, "Valider");
TV_CHAINE_RESSOURCE(KSSelec_RS_Nouveau, "Nouveau");

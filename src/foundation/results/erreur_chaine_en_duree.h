// TErreurChaineEnDuree: the error of a failed reading of a duration text (TCustomFormateurDuree::
// DepuisChaine, duree_stockee.h). Its message is "Impossible de convertir en durée la chaîne "<Texte>".",
// followed, when Complement is not empty, by a space and Complement. Otherwise a TErreur (erreur.h):
// temporary from its construction, written and read as one.
#pragma once

#include <string>

#include "foundation/results/erreur.h"

class TErreurChaineEnDuree : public TErreur {
    TV_DECLARER_CLASSE(TErreurChaineEnDuree)

    TErreurChaineEnDuree(const std::string& Texte, const std::string& Complement);
    explicit TErreurChaineEnDuree(TConstructionVierge v) : TErreur(v) {}
};

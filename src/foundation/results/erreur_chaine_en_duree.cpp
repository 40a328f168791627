/*
 * Registers TErreurChaineEnDuree and builds its message from Texte and Complement through
 * detail::MessageErreurChaineEnDuree before handing it to TErreur.
 */
#include "foundation/results/erreur_chaine_en_duree.h"

#include "foundation/system/duree_stockee.h"

TV_DEFINIR_CLASSE_VIERGE(TErreurChaineEnDuree, TErreur)

TErreurChaineEnDuree::TErreurChaineEnDuree(const std::string& Texte, const std::string& Complement)
    : TErreur(detail::MessageErreurChaineEnDuree(Texte, Complement)) {}

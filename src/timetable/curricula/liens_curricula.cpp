/*
 * Forwards the curriculum units' questions to the rights, request-client, grid and resource parts
 * of the model, so those units depend only on these five calls.
 */
#include "timetable/curricula/liens_curricula.h"

#include "clientserver/dataclient/ks_client_donnees.h"
#include "clientserver/dataclient/ordre_modification.h"
#include "timetable/global/autorisations.h"
#include "timetable/parameters/grille.h"
#include "timetable/resources/recherche_ressources.h"

namespace curricula {

bool DroitCreerMatieres() {
    return AutorisationCreerMatieres();
}

bool DroitModifierCursus() {
    return AutorisationModifierCursus();
}

std::string CodeUtilisateurConnecte() {
    const TKsClientDonnees* client = ClientRequetes();
    return client != nullptr ? client->CodeUtilisateurCourant() : std::string();
}

int32_t PlacesParHeureCourantes() {
    return Grille().PlacesParHeure;
}

int32_t GenreRessourceDe(uint32_t Enregistrement) {
    // The existence check comes first, so an absent row answers -1 instead of reaching
    // GenreDeRessource.
    if (!RessourceExiste(Enregistrement)) return -1;
    return GenreDeRessource(Enregistrement);
}

}  // namespace curricula

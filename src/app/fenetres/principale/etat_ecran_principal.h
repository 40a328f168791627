// What the main window shows for each connection state, and its caption, as plain values (no widget).
//
// AffichageEtatClient(Etat), one row per state 0..30 (any other value: a row that changes nothing):
//   states 0, 1, 2       sentence "ZrServeurPrincipalNouveauRechercherSuspendue"; the window locked;
//   states 9, 20, 21     "EcrClientNouveauRechercheServeur";
//   states 8, 10         "EcrParametresServeurConnecteControleur";
//   states 22 to 30      "EcrHttpPrincipalBasePubliee" while the web service is active, else
//                        "EcrHttpPrincipalServiceArrete";
//   the lock button and the tabs PLANGS and UTLS are enabled in states 8, 10 and 22 to 30; in every other
//   state both tabs are disabled and the display PRM_CNX/LISTE is shown. The states without a sentence
//   (3 to 7, 11 to 19) keep the sentence shown.
// LegendeEcranPrincipal: the edition label followed by the year and every version part, and, while a user is
// connected, " - ", the user's code, a blank and the text given for "connected".
// TitreBarreDesTaches: the window's title the desktop shows (its task bar, its window list): the
// application's title (the open planning's name, else the edition title), " - " and the caption, or the
// caption alone when it already starts with that title; the title's blanks at either end left out. The
// program gives the toolkit no application display name, which it would append to every window's title after
// a dash of its own.
#pragma once

#include <cstdint>
#include <string>

struct TAffichageEtatClient {
    const char* CleTexte = nullptr;        // the sentence's key (nullptr: the sentence is kept)
    const char* CleTextePublie = nullptr;  // its key while the web service is active
    bool BoutonVerrouActif = false;
    bool OngletsActifs = false;                // PLANGS and UTLS
    bool Verrouille = false;                   // the window is locked in this state
    bool AfficherParametresConnexion = false;  // the display PRM_CNX/LISTE is shown
};

TAffichageEtatClient AffichageEtatClient(std::uint8_t Etat);

// The key of the state sentence; empty when the state keeps the sentence shown.
std::string CleTexteEtat(std::uint8_t Etat, bool ServiceWebActif);

std::string LegendeEcranPrincipal(const std::string& LibelleVersion, const std::string& Utilisateur,
                                  const std::string& TexteConnecte);
std::string TitreBarreDesTaches(const std::string& Legende, const std::string& TitreApplication);

// The tabs the connection state makes available: the publication settings tab PRM_PUB in states 29 and 30,
// the connection settings tab PRM_CNX outside states 20 to 30 (and unavailable in 22 to 30; states 20 and
// 21 leave it as it is). From what is available now, what is to be: AfficherPublication when PRM_PUB
// becomes available (its display PUB_HTTP_ADRESSE is then shown, except in service mode).
struct TOngletsEtat {
    bool Publication = false;
    bool Connexion = false;
    bool AfficherPublication = false;
    bool Change = false;
};
TOngletsEtat OngletsSelonEtat(std::uint8_t Etat, bool Publication, bool Connexion);

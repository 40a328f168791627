// The page shown in place of a web space to a browser that the space does not support (recognition and the
// minimum-version table: http/navigateurs.h).
//
// ComposePageNavigateurNonSupporte(record, space, context): an HTML page, lines separated by CR LF, in the
// colours and texts of the publication parameters (spacesettings/lecteur_parametres_publication.h):
//   home page (space 3): folder "PageAccueil" 0: header background "Entete.CouleurFond", body background
//     "Corps.CouleurFond", header height "EnteteHauteurFixe" + "px" when "AvecEnteteHauteurFixe" is true,
//     else "EnteteHauteurPourcentage" + "%"; no left header text; the establishment name "NomEtablissement"
//     of "Divers" 0 in the colour "NomEtablissementCouleurTexte" and size "NomEtablissementTailleTexte";
//   a space (0 to 2): folder "Espace" <space>: header background "Entete.CouleurFond", body background
//     "CouleurFond", header height "30px"; the left header text is the space's name ("AccesEspace[<space>]/
//     NomEspace" of "PageAccueil" 0); the establishment name only when "EnteteRappelNom" is true; its colour
//     "Entete.CouleurTexte" and size "EnteteNomTailleTexte".
// A size that is a plain number is given in pixels. The body of the page, when the browser is not supported
// (NavigateurNonSupporte with space 3): the translated texts of "VelHttpNavigateurNavigateurpasgarantie" and
// "VelHttpNavigateurNavigateurListeNavigateursConseil", the list of the supported browsers of the visitor's
// system (ComposerListeNavigateursSupportes, space 3), and, for each space 0 to 2 that is active and is the
// one asked (or any, when the home page was asked), the translated "VelHttpNavigateurNavigateurAccederTout
// DeMeme" and a link to the space's keyword followed by "?FD=1" showing the space's name. The footer links
// the maker's site and gives the program's version. Texts are CP1252.
//
// Main thread only.
#pragma once

#include <array>
#include <string>

#include "webserver/http/navigateurs.h"

class ILecteurParametresPublication;

struct TContextePageNavigateur {
    ILecteurParametresPublication* Parametres = nullptr;  // not owned; required
    std::array<std::string, 3> MotsClesEspaces;           // the page names of the spaces 0, 1 and 2
    std::string VersionProgramme;                         // " Version : " follows the product's name
};

inline constexpr const char* kSiteEditeur = "https://www.ombrelys.fr/";

void ComposePageNavigateurNonSupporte(const TypeUserAgent& UserAgent, int Espace,
                                      const TContextePageNavigateur& Contexte, std::string& Page);

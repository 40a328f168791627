// The shipped web files: the table of the 45 files, their registration at start-up and the process-wide
// registry (gestion_fichier_js.h).
//
// kFichiersWeb lists each file by its logical path ("\" separators), its served name (empty: the logical
// path) and the list of the spaces whose page shell includes it (EspacesDeListe). Its expected digest is the
// one the build computed from resources/wwwroot for its served name (empreintes_fichiers_web.h).
//
// InitialiserFichiersWeb creates the registry, registers the 45 files (EnregistrerFichierWeb: the row, then
// GET of the served name allowed in the web service's whitelist with an empty tag), checks them
// (ListerFichiersAlteres and ListerFichiersManquants of kind 1) and registers the keywords of the service
// (EnregistrerMotsCles). When the check finds altered or missing files, it shows the information message
//   text:  "Fichiers altérés :" CR <list> CR (when altered) "Fichiers manquants :" CR <list> CR (when
//   missing) title: "Des fichiers fournis par OMBRELYS ont été altérés ou supprimés." CR "Pour des raisons de
//   sécurité,
//          TORVENDALIQUE.net ne peut fonctionner qu'avec les fichiers d'origine. " CR "Veuillez réinstaller
//          TORVENDALIQUE.net."
// (platform/interface_utilisateur.h; headless, a line on stderr), asks the application to terminate when it
// exists, and answers false.
//
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "webserver/publishing/gestion_fichier_js.h"

class TServiceWeb;

struct TFichierWebLivre {
    std::string_view Chemin;
    std::string_view Url;
    std::string_view Espaces;
};

inline constexpr std::size_t kNombreFichiersWeb = 45;
extern const std::array<TFichierWebLivre, kNombreFichiersWeb> kFichiersWeb;

// The registry created by InitialiserFichiersWeb; nullptr before it and after LibererFichiersWeb.
TGestionFichierjs* GestionFichierjs();

// The expected digest of a served name ("/" form); the build's table (EmpreinteFichierLivre) unless a test
// gives its own.
using TSourceEmpreintes = std::function<std::string(std::string_view Url)>;
bool InitialiserFichiersWeb(TServiceWeb& Service, const TSourceEmpreintes& Empreintes = {});
void EnregistrerFichierWeb(TServiceWeb& Service, TEnsembleEspaces Espaces, std::string_view Chemin,
                           std::string_view Empreinte, std::string_view Url);
void EnregistrerMotCle(TServiceWeb& Service, std::uint8_t Methode, std::string_view MotCle);
void EnregistrerMotsCles(TServiceWeb& Service);
void LibererFichiersWeb();

// The check message of the start-up (see above), for altered and missing lists.
std::string TexteFichiersAlteres(const std::string& Alteres, const std::string& Manquants);
extern const char* const kTitreFichiersAlteres;

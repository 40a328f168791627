// TRegistre: the accessor of the application's own settings key, over the settings store
// (platform/files/magasin_reglages.h: the machine scope stands for HKEY_LOCAL_MACHINE, the user scope for
// HKEY_CURRENT_USER).
//
// Every operation clears the error flag first; a failure sets it and stores the message, and never raises:
//   EcrireMachine(Chemin, Nom, Valeur): writes a text value in the machine scope, its folder created when
//     missing (each folder made on the way takes its parent's owner and group, platform/files/
//     proprietaire_herite.h); a folder that cannot be had fails with 'CreateKey failed for path "<Chemin>"',
//     a write the store refuses with 'RegSetValueEx failed for path "<Chemin>" key "<Nom>"'. Either failure
//     is also reported to the error sink (origin "Reglages": "Impossible d'écrire le fichier "<file>" :
//     <reason> ; ..."), once in a run of failures of the file for one reason (the store's
//     EchecReglagesADire), so that the write-back at start (LireNombreBasesMemorisees) never fails unseen.
//   LireMachine / LireUtilisateur(Chemin, Nom): the text value (at most 16383 bytes) of the machine or user
//     scope; empty on failure: 'OpenKey failed for path "<Chemin>"' when the scope has no settings file,
//     'Key "<Nom>" not found in path "<Chemin>"' when the value is absent.
//   EcrireSession(Nom, Valeur) / LireSession(Nom): under the application key followed by "Session"; the
//     read takes the machine value, or when it is empty the user's, and is empty when the last read failed.
//   LireNombreBasesMemorisees(Defaut): "NombreBasesMemorisees" of the session values; absent (or not a
//     number), Defaut div 2; the count is then written back to the machine scope unless it holds that count
//     already (a value read as it stands is no change: another copy's save of it stays). The application
//     starts with 10, so a new installation remembers 5 bases.
// The application key: "Software\Ombrelys\" + the product name of the version record + "\" + major + "." +
// minor + "\".
//
// One process-wide instance: CreerRegistreApplication(Version, Defaut) creates it (replacing any earlier
// one), builds the key and reads the count of remembered bases; LibererRegistreApplication frees it.
//
// Everything here lies in namespace registre_application: the application shell has a registry component
// of the same class name (app/registre.h), and both are linked into the program.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/system/version.h"

namespace registre_application {

class TRegistre {
  public:
    bool EcrireMachine(std::string_view Chemin, std::string_view Nom, std::string_view Valeur);
    std::string LireMachine(std::string_view Chemin, std::string_view Nom);
    std::string LireUtilisateur(std::string_view Chemin, std::string_view Nom);
    bool EcrireSession(std::string_view Nom, std::string_view Valeur);
    std::string LireSession(std::string_view Nom);
    std::int32_t LireNombreBasesMemorisees(std::int32_t Defaut);

    bool Erreur = false;
    std::string MessageErreur;
    std::string CleApplication;
    std::int32_t NombreBasesMemorisees = 0;

  private:
    std::string Lire(bool Machine, std::string_view Chemin, std::string_view Nom);
};

inline constexpr std::size_t kTailleMaxValeurRegistre = 16383;
inline constexpr const char* kValeurNombreBasesMemorisees = "NombreBasesMemorisees";

std::string CleApplicationDeVersion(const TypeVersion& Version);
TRegistre& CreerRegistreApplication(const TypeVersion& Version, std::int32_t Defaut);
// The instance, nullptr before its creation.
TRegistre* RegistreApplication();
void LibererRegistreApplication();

}  // namespace registre_application

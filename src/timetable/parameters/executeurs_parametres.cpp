/*
 * Fills the executor slots of the three parameter families and, for the full setup, adds the
 * weightings unit and the places-per-week reader used when the replica opens. Registration only
 * stores function pointers, so nothing runs until a request of the matching family arrives.
 */
#include "timetable/parameters/executeurs_parametres.h"

#include <cstdint>

#include "timetable/base/requete_parametres.h"
#include "timetable/base/vel_ouver.h"
#include "timetable/parameters/grille.h"

bool ExecuterRequeteParametresBase(std::uint32_t Code, std::uint32_t Parametre, std::uint32_t Taille,
                                   const std::uint8_t* Donnees);
bool ExecuterRequeteLibellesHeures(std::uint32_t Code, std::uint32_t Parametre, std::uint32_t Taille,
                                   const std::uint8_t* Donnees);
bool ExecuterRequeteJoursOuvres(std::uint32_t Code, std::uint32_t Parametre, std::uint32_t Taille,
                                const std::uint8_t* Donnees);
void InstallerUnitePonderations();

// Each slot is written through the pointer ExecuteurParametres returns, replacing whatever routine
// it held.
void InstallerExecuteursParametres() {
    *ExecuteurParametres(kFamilleParametresBase) = &ExecuterRequeteParametresBase;
    *ExecuteurParametres(kFamilleJoursOuvres) = &ExecuterRequeteJoursOuvres;
    *ExecuteurParametres(kFamilleLibellesHeures) = &ExecuterRequeteLibellesHeures;
}

void InstallerUnitesParametres() {
    InstallerUnitePonderations();
    InstallerExecuteursParametres();
    // The function itself is handed over, so the opening reads the grid value in force when it
    // asks, not the value at installation.
    DefinirLecturePlacesParSemaine(&PlacesParSemaine);
}

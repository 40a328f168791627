// Family 03's executor slot.
#include <cstdint>

#include "timetable/base/requete_parametres.h"

bool ExecuterRequeteStatuts(uint32_t Code, uint32_t Parametre, uint32_t Taille, const uint8_t* Donnees);

// Stores ExecuterRequeteStatuts in the executor slot of the statuses parameter family, replacing
// whatever was there.
void InstallerExecuteurStatuts() {
    *ExecuteurParametres(kFamilleParametresStatuts) = &ExecuterRequeteStatuts;
}

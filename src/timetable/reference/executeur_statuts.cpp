// Family 03's executor slot. Kept apart from statuts.cpp: requete_parametres.h and code_traitement.h
// declare family constants of the same names with different values and cannot be included together.
#include <cstdint>

#include "timetable/base/requete_parametres.h"

bool ExecuterRequeteStatuts(uint32_t Code, uint32_t Parametre, uint32_t Taille, const uint8_t* Donnees);

void InstallerExecuteurStatuts() {
    *ExecuteurParametres(kFamilleParametresStatuts) = &ExecuterRequeteStatuts;
}

/*
 * Holds one executor slot for each of the five parameter families. Each server request is routed
 * to the slot of its family, which is read from bits 16 to 27 of the code.
 */
#include "timetable/base/requete_parametres.h"

namespace {
TExecuteurParametres gBase = nullptr, gJours = nullptr, gStatuts = nullptr, gHeures = nullptr,
                     gSites = nullptr;
}  // namespace

TExecuteurParametres* ExecuteurParametres(uint32_t Famille) {
    switch (Famille) {
        case kFamilleParametresBase:
            return &gBase;
        case kFamilleJoursOuvres:
            return &gJours;
        case kFamilleParametresStatuts:
            return &gStatuts;
        case kFamilleLibellesHeures:
            return &gHeures;
        case kFamilleParametresSites:
            return &gSites;
        default:
            return nullptr;
    }
}

bool ExecuterRequeteParametres(uint32_t Code, uint32_t Parametre, uint32_t Taille, const uint8_t* Donnees) {
    TExecuteurParametres* executeur = ExecuteurParametres((Code & kMasqueFamilleParametres) >> 16);
    // An unknown family or an empty slot answers True and does nothing. For example, code
    // 0x00050001 gives family 5, which has no slot.
    if (executeur == nullptr || *executeur == nullptr) return true;
    return (*executeur)(Code, Parametre, Taille, Donnees);
}

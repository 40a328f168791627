// The sites table ".SIT" (table 16, counter index 15) and the travel-times table ".TSI" (table 17, counter
// index 16) of the replica.
//
// Site row TypeArticleSite (44 bytes): Numero, Identifiant (unique; references to a site on the wire use
// it), Nom (unique, case-insensitive), Couleur. Keys: 1 Identifiant unique unsigned, 2 Numero signed, 3 Nom
// unique (ComparerChaineCourte). Network record, 40 bytes: +0 identifier, +4 name (31 bytes), +36 colour.
//
// Travel row TypeArticleTrajetSite (20 bytes): Numero, Identifiant, SiteA and SiteB (site record numbers),
// Valeur (minutes when >= 0; a ban: 0x80000001 within 1 week, 0x80000002 within 2 weeks, 0x80000003 within 4
// weeks, another -n within n days). Keys: 1 Identifiant unique unsigned, 2 Numero signed, 3 (SiteA, SiteB)
// unique unsigned, 4 (SiteB, SiteA) unsigned. Network record, 16 bytes: +0 identifier, +4 identifier of site
// A, +8 identifier of site B, +12 value; a record naming an unknown site is refused by its conversion.
//
// Both network-to-row conversions raise their table's counter to at least the identifier read.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "clientserver/data/custom_net_donnee.h"
#include "dataengines/xi/xi.h"
#include "timetable/resources/texte_court.h"
#include "timetable/resources/unite_ligne.h"

struct TypeArticleSite {
    std::int32_t Numero;
    std::int32_t Identifiant;
    TTexteCourt<30> Nom;
    std::int32_t Couleur;
};
static_assert(sizeof(TypeArticleSite) == 44, "a site row is 44 bytes");

struct TypeArticleTrajetSite {
    std::int32_t Numero;
    std::int32_t Identifiant;
    std::int32_t SiteA;
    std::int32_t SiteB;
    std::int32_t Valeur;
};
static_assert(sizeof(TypeArticleTrajetSite) == 20, "a travel row is 20 bytes");

inline constexpr std::int32_t kIndiceTableSites = 16;
inline constexpr std::int32_t kIndiceTableTrajets = 17;
inline constexpr std::int32_t kIndiceCompteurSites = 15;
inline constexpr std::int32_t kIndiceCompteurTrajets = 16;
inline constexpr std::int32_t kCouleurSiteParDefaut = static_cast<std::int32_t>(0xFF00000Fu);

// Travel values that ban travelling within 1, 2 or 4 weeks.
inline constexpr std::int32_t kTrajetInterditUneSemaine = static_cast<std::int32_t>(0x80000001u);
inline constexpr std::int32_t kTrajetInterditDeuxSemaines = static_cast<std::int32_t>(0x80000002u);
inline constexpr std::int32_t kTrajetInterditQuatreSemaines = static_cast<std::int32_t>(0x80000003u);

// A travel value as places of the grid (minutes x places per hour / 60, rounded down); 0 for a ban.
std::int32_t PlacesDuTrajet(std::int32_t Valeur, std::int32_t PlacesParHeure);
// The number of days within which a ban forbids travelling (7, 14, 28 or n); 0 for a duration.
std::int32_t JoursDInterdiction(std::int32_t Valeur);

struct USite : TRoutinesUnite<USite, TypeArticleSite, kIndiceTableSites> {
    static constexpr std::int32_t TailleNet = 40;
    static constexpr std::int32_t NombreCles = 3;
    static constexpr std::int32_t CleNumero = 2;

    static void Creer();
    static bool NetVersLigne(const void* Net, void* Ligne, std::uint32_t Numero, TypeGenreModif Genre);
    static bool LigneVersNet(const void* Ligne, void* Net, std::uint32_t Numero, TypeGenreModif Genre);
    static bool ApresChargement();
};

struct UTrajetSite : TRoutinesUnite<UTrajetSite, TypeArticleTrajetSite, kIndiceTableTrajets> {
    static constexpr std::int32_t TailleNet = 16;
    static constexpr std::int32_t NombreCles = 4;
    static constexpr std::int32_t CleNumero = 2;

    static void Creer();
    static bool NetVersLigne(const void* Net, void* Ligne, std::uint32_t Numero, TypeGenreModif Genre);
    static bool LigneVersNet(const void* Ligne, void* Net, std::uint32_t Numero, TypeGenreModif Genre);
    static bool ApresChargement();
};

// The site record number whose identifier is Identifiant (key 1), 0 when none; the current row is kept.
std::uint32_t SiteDeIdentifiant(std::int32_t Identifiant);

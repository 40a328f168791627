// The resources table of the replica, ".RES" (table 18, counter index 17): every teacher, group, diploma,
// part of a partition, option and room, one row each, told apart by Genre (TypeGenreRessource).
//
// Row TypeArticleRessource (below). Texts are TTexteCourt; references to other tables hold the referenced
// row's record number (0: none) and travel on the network as its Numero. Three fields depend on the kind:
//   A: teacher Civilite (.CIV), room NombreSalles, kinds 1 to 4 Calendrier (.CAL);
//   B: teacher Statut (.STP), room SalleProtegee (byte), kinds 1 to 4 Cursus (.CUR);
//   C: teacher Service, room Site (a site record number of the sites table), kinds 1 to 4 IndicateurEnsemble
//      (byte).
//
// Keys (the Xi table holds 15, unlimited rows; a unique key refuses a duplicate with status -2 / -5):
//   1 Genre, IdentifiantPartition, Nom, Prenom, Code (unique)   2 Genre, IdentifiantPartition, Code, Nom
//   3 Numero   4 Genre, Prenom, Nom   5 Genre, ChampEnseignant1   6 NumeroExterne (unique)   7 Nom
//   8 IdentifiantPartition, Nom   9 Genre, Nom   10 Genre, Numero   11 Genre   12 Genre, Code
//   13 Identifiant   14 Genre, Identifiant   15 CodeUtilisateur
// Bytes compare unsigned; Numero and IdentifiantPartition signed (unsigned in key 8); NumeroExterne
// unsigned; texts case-insensitively in the locale order (ComparerChaineCourte).
//
// Network record, 560 bytes (offsets in ressource.cpp, beside the code that reads them). Reading
// (NetVersLigne) resolves the references: a teacher's civility only when the name is not empty (unknown: 0
// and the unknown-reference signal), its status (unknown: the status nearest the ratio 0.4887, then the
// signal); a room's site by identifier (unknown: the default site); kinds 1 to 4 their calendar (unknown:
// record 1 and the signal) and curriculum (unknown: 0 and the signal). NumeroExterne raises the table's
// counter. Writing (LigneVersNet) leaves the first name empty for every kind but teachers, and writes a
// civility only for a teacher with a name.
//
// The teacher's web password (MotDePasse) is a secret: nothing here writes it to a log, trace or journal.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "clientserver/data/custom_net_donnee.h"
#include "dataengines/xi/xi.h"
#include "foundation/system/domaine_hebdomadaire.h"
#include "timetable/resources/texte_court.h"
#include "timetable/resources/unite_ligne.h"

using TypeGenreRessource = std::uint8_t;
inline constexpr TypeGenreRessource GR_Enseignant = 0;
inline constexpr TypeGenreRessource GR_Groupe = 1;
inline constexpr TypeGenreRessource GR_Diplome = 2;
inline constexpr TypeGenreRessource GR_Partie = 3;
inline constexpr TypeGenreRessource GR_Option = 4;
inline constexpr TypeGenreRessource GR_Salle = 5;
inline constexpr std::int32_t kNombreGenresRessources = 6;

struct TypeArticleRessource {
    std::int32_t Numero;
    TTexteCourt<80> Identifiant;
    TTexteCourt<16> Code;
    TTexteCourt<30> Nom;
    std::int32_t IdentifiantPartition;
    std::int32_t LimiteContrainte1;
    std::int32_t LimiteContrainte2;
    std::int32_t EffectifSaisi;
    std::int32_t EffectifCalcule;
    std::uint8_t Publie;
    std::uint8_t IndicateurPartie;
    TypeDomaineHebdomadaire Domaine;
    TTexteCourt<3> CodeUtilisateur;
    std::uint32_t NumeroExterne;
    TypeGenreRessource Genre;
    union {
        std::int32_t Civilite;
        std::int32_t NombreSalles;
        std::int32_t Calendrier;
    };
    union {
        std::int32_t Statut;
        std::uint8_t SalleProtegee;
        std::int32_t Cursus;
    };
    union {
        std::int32_t Service;
        std::int32_t Site;
        std::uint8_t IndicateurEnsemble;
    };
    std::int32_t DetailService[7];
    std::uint8_t IndicateurService;
    TTexteCourt<30> MotDePasse;
    TTexteCourt<30> Prenom;
    TTexteCourt<50> ChampEnseignant1;
    TTexteCourt<30> ChampEnseignant2;
    TTexteCourt<60> ChampEnseignant3;
    TTexteCourt<60> ChampEnseignant4;
    TTexteCourt<5> ChampEnseignant5;
    std::int32_t Lieu;
    TTexteCourt<20> ChampEnseignant6;
    TTexteCourt<20> ChampEnseignant7;
    std::int32_t ValeurEnseignant1;
    std::int32_t ValeurEnseignant2;
};

inline constexpr std::int32_t kIndiceTableRessources = 18;
inline constexpr std::int32_t kIndiceCompteurRessources = 17;
inline constexpr std::int32_t kTailleNetRessource = 560;

// The unit of ".RES": its Xi table (the current-row buffer), the table pattern's routines and the
// conversions.
struct URessource : TRoutinesUnite<URessource, TypeArticleRessource, kIndiceTableRessources> {
    static constexpr std::int32_t TailleNet = kTailleNetRessource;
    static constexpr std::int32_t NombreCles = 15;
    static constexpr std::int32_t CleNumero = 3;

    static void Creer();
    static void Liberer();
    // ChercherRessourceParNumeroReseau: the find-by-number routine.
    static bool NetVersLigne(const void* Net, void* Ligne, std::uint32_t Numero, TypeGenreModif Genre);
    static bool LigneVersNet(const void* Ligne, void* Net, std::uint32_t Numero, TypeGenreModif Genre);
    static bool ApresChargement();
};

// SauverRessourceCourante / RestaurerRessourceCourante: the unit's own stack of current rows.
void SauverRessourceCourante();
void RestaurerRessourceCourante();

// Installs the unit's routines in place of the stand-in's.
void InstallerUnitesRessources();

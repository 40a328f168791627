// The protection rows of rooms (".RRU", table 33, unit VelProtectionRessource) and of courses (".PRC",
// table 34, unit VelProtectionCours), and the access checks that read them. No operation here creates,
// changes or deletes a protection row: they arrive with the base and the server's modification orders.
//
// .RRU row (48 bytes): Numero; Genre (kind of the protected resource); Ressource (record number in .RES);
// Mode (1: Nom is a user code; 0: Nom is a user-profile name); Nom (up to 32 characters).
// Keys: 1 Numero (signed, not unique); 2 (Genre, Ressource unsigned, Mode, Nom without regard to case),
// unique. Network record by base version: below 3.0.4, 12 bytes (+0 kind, +4 resource's Numero, +8 user
// code of up to 3 characters; the mode is 1); from 3.0.4, 44 bytes (+0 kind, +4 resource's Numero, +8 Mode,
// +9 Nom in 33 bytes). Writing: always the 44-byte layout, the kind taken from the resource.
//
// .PRC row (44 bytes): Numero; Cours (record number in .CRS); Mode; Nom. Keys: 1 Numero; 2 (Cours, Mode, Nom
// without regard to case), unique. Network record, 40 bytes: +0 course's Numero, +4 Mode, +5 Nom.
//
// Reading either record looks its resource or course up by Numero (that table's current row kept) and
// refuses a record whose resource or course is unknown (the row would otherwise keep the previous row's
// values).
//
// Operations: 0x80200000 ReinitialiserProtectionsRessources (the bare code, sent in either mode; nothing
// locally), 0x80210000 ReinitialiserProtectionsCours (request mode only).
//
// Access checks (a name longer than 32 characters is cut to 32):
//   ProtectionRessourceExiste(Mode, Nom): a .RRU row of the current resource with that mode and name (the
//     row then current).
//   RessourceAutorisee(Mode, Nom): the current resource is not a protected room; or Mode 1 and Nom
//     administers the connected server profile or equals the room's CodeUtilisateur (case included); or a
//     row (Mode, Nom) of the room; or Mode 1 and the user Nom has an assignment on the connected server
//     profile whose user profile has a row (0, its name). The .RRU position is kept.
//   RessourceCouranteInterdite: not RessourceAutorisee(1, the connected user's code).
//   RessourceInterdite(Enregistrement): that resource exists and RessourceCouranteInterdite (the current
//     resource kept).
//   CoursAutorise(Mode, Nom): the current course (LireProtectionCoursCourant) is allowed when it is not
//     protected; else by the rules of RessourceAutorisee with its CodeProtection as the creator and the .PRC
//     rows of the course or, for a child course, of its parent. CoursAutorise(Cours, Mode, Nom) checks the
//     protection given instead of the current course's.
//
// The user base is reached through ServicesAcces() (defaults beside each).
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "clientserver/data/custom_net_donnee.h"
#include "dataengines/xi/xi.h"
#include "timetable/base/code_traitement.h"
#include "timetable/base/declarations_table.h"
#include "timetable/base/tables_replique.h"
#include "timetable/resources/texte_court.h"

struct TypeArticleProtectionRessource {
    std::int32_t Numero;
    std::uint8_t Genre;
    std::uint8_t Inutilise[3];
    std::uint32_t Ressource;
    std::uint8_t Mode;
    TTexteCourt<32> Nom;
    std::uint8_t Fin[2];
};
static_assert(sizeof(TypeArticleProtectionRessource) == 48);

struct TypeArticleProtectionCours {
    std::int32_t Numero;
    std::uint32_t Cours;
    std::uint8_t Mode;
    TTexteCourt<32> Nom;
    std::uint8_t Fin[2];
};
static_assert(sizeof(TypeArticleProtectionCours) == 44);

inline constexpr std::int32_t kIndiceProtectionsRessources = 33;
inline constexpr std::int32_t kIndiceProtectionsCours = 34;
inline constexpr std::int32_t kCleProtectionNumero = 1;
inline constexpr std::int32_t kCleProtection = 2;
inline constexpr std::uint8_t kModeCodeUtilisateur = 1;
inline constexpr std::uint8_t kModeProfilUtilisateur = 0;

inline constexpr TypeCodeTraitement kReinitialiserProtectionsRessources =
    CodeTraitement(kFamilleAccesSallesProtegees, 0, 0);
inline constexpr TypeCodeTraitement kReinitialiserProtectionsCours =
    CodeTraitement(kFamilleAccesCoursProteges, 0, 0);

struct VelProtectionRessource
    : TDeclarationsTable<TypeArticleProtectionRessource, kIndiceProtectionsRessources> {
    static inline std::int32_t TailleNet = 44;
    static constexpr std::int32_t NombreCles = 2;
    static void (*const Reinitialiser)();
    static void DefinirCles();
    static void Declarer();
    static bool NetVersLigne(const void* Net, void* Ligne, std::uint32_t Numero, TypeGenreModif Genre);
    static bool LigneVersNet(const void* Ligne, void* Net, std::uint32_t Numero, TypeGenreModif Genre);
};

struct VelProtectionCours : TDeclarationsTable<TypeArticleProtectionCours, kIndiceProtectionsCours> {
    static constexpr std::int32_t TailleNet = 40;
    static constexpr std::int32_t NombreCles = 2;
    static void (*const Reinitialiser)();
    static void DefinirCles();
    static bool NetVersLigne(const void* Net, void* Ligne, std::uint32_t Numero, TypeGenreModif Genre);
    static bool LigneVersNet(const void* Ligne, void* Net, std::uint32_t Numero, TypeGenreModif Genre);
};

// The protection of the current course, as the courses unit gives it.
struct TProtectionCoursCourant {
    std::uint32_t Cours = 0;   // record number, 0: no current course
    std::uint8_t Protege = 0;  // 0: not protected
    std::string CodeProtection;
    std::uint32_t Parent = 0;  // record number of the parent course, 0: none
};

struct TServicesAcces {
    // Code administers the connected server profile (UtilisateurEstAdministrateurDuServeur). Unset: False,
    // reported to the error sink.
    std::function<bool(std::string_view Code)> AdministrateurDuServeur;
    // The user of that code exists and has an assignment on the connected server profile: the name of the
    // assignment's user profile (ChercherUtilisateurParCode, ChercherAffectationUtilisateur), the user
    // base's positions kept. Unset: False, reported to the error sink.
    std::function<bool(std::string_view Code, std::string& Profil)> ProfilAffecte;
};
TServicesAcces& ServicesAcces();

// Sets AdministrateurDuServeur and ProfilAffecte over a user base (UtilisateurEstAdministrateurDuServeur; the
// user of that code, its assignment on ProfilServeurConnecte() and that assignment's user profile), the
// positions of the users, user-profiles and assignments tables kept. The base must outlive the services (or
// ServicesAcces() is reset first).
class TBaseUtilisateurs;
void BrancherAccesUtilisateurs(TBaseUtilisateurs& Base);

// Find-by-number: .RRU stays where the search left it when the number is absent; .PRC returns to the
// previous row.
bool TrouverProtectionRessourceParNumero(std::uint32_t Numero);
bool TrouverProtectionCoursParNumero(std::uint32_t Numero);

void ReinitialiserProtectionsRessources();
void ReinitialiserProtectionsCours();

bool ProtectionRessourceExiste(std::uint8_t Mode, std::string_view Nom);
bool ProtectionCoursExiste(std::uint32_t Cours, std::uint8_t Mode, std::string_view Nom);
bool RessourceAutorisee(std::uint8_t Mode, std::string_view Nom);
bool RessourceCouranteInterdite();
bool RessourceInterdite(std::uint32_t Enregistrement);
// The current course's protection: the current row of the courses table, a child's parent through its
// kinship row (PositionnerSurParentCours); False when no course is current.
bool LireProtectionCoursCourant(TProtectionCoursCourant& Cours);
bool CoursAutorise(std::uint8_t Mode, std::string_view Nom);
bool CoursAutorise(const TProtectionCoursCourant& Cours, std::uint8_t Mode, std::string_view Nom);

void InstallerUnitesProtections();

// The publication settings of the web spaces: a tree of named, typed nodes kept in the replica as the network
// table ".PSI" (table 38 of network base 0).
//
// Row (TNoeudPublication, the current-row buffer of the table's Xi variable): the record number (first word,
// set by the network layer), the node number (second word, the identifier: unique, highest + 1 for a new
// node), the parent's node number (0 for a top node), the index that tells siblings of one name apart, the
// name (length byte and at most 30 characters, compared without regard to case), the value and the default
// value (length byte and at most 255 characters each), the kind (TypeGenreNoeud), the active flag (a folder
// that is not active is skipped with its subtree) and the modified flag (a user changed the value: the
// default tree leaves it alone).
//
// Keys: 1 record number, 2 node number (unique), 3 parent, name and index (unique), 4 parent, 5 parent and
// name.
//
// Network row (560 bytes, little-endian): 0 node number, 4 parent, 8 name (31 bytes), 39 padding, 40 index,
// 44 value (256 bytes), 300 default value (256 bytes), 556 kind, 557 active, 558 modified, 559 padding.
// Length bytes read from a row are clamped to their field. Reading a row raises the highest node number when
// the row's is higher.
//
// Table management: InstallerTablePublication installs the table's routines in the replica's slots (the
// replica base then declares, creates and releases it with the other tables); DeclarerTablePublication,
// CreerTablePublication (empty; the highest node number back to 0), LibererTablePublication,
// TablePublicationExiste. TGardePositionPublication saves the current row and restores it when it goes (every
// writer keeps the caller's current row that way; the readers go through NoeudLu and LecteurPublication,
// which move nothing); EmpilerPositionTablePublication and DepilerPositionTablePublication are the same pair
// as calls.
//
// The table's reset step (after a load, not while merging or reading a whole-base stream) builds the default
// tree (arbre_publication.h) unless network base 0 carries the option bit 0x20.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dataengines/xi/xi.h"
#include "foundation/serialization/texte_court_fixe.h"
#include "timetable/base/lecteur_lignes.h"

enum TypeGenreNoeud : std::uint8_t {
    gnDossier = 0,
    gnCardinal = 1,
    gnBooleen = 2,
    gnChaine = 3,
    gnCouleur = 4,
    gnDomaine = 8,
    gnTexteTraduit = 9,
};

inline constexpr std::int32_t kTailleNomNoeud = 30;
inline constexpr std::int32_t kTailleValeurNoeud = 255;
inline constexpr std::int32_t kTailleReseauPublication = 560;
// Node numbers the default tree can mark as seen; no node above it is created.
inline constexpr std::int32_t kNumeroNoeudMax = 20000;
// The option of network base 0 under which the reset step leaves the tree alone.
inline constexpr std::uint8_t kOptionSansArbrePublication = 0x20;

struct TNoeudPublication {
    std::int32_t Numero;
    std::int32_t NumeroNoeud;
    std::int32_t Parent;
    std::int32_t Index;
    std::uint8_t Nom[1 + kTailleNomNoeud];
    std::uint8_t Valeur[1 + kTailleValeurNoeud];
    std::uint8_t ValeurDefaut[1 + kTailleValeurNoeud];
    std::uint8_t Genre;
    std::uint8_t Actif;
    std::uint8_t Modifie;
};

// The current row (the table's buffer), nullptr while the table is not created; the Xi handle of the table.
TNoeudPublication* TablePublication();
TypeTableXi TableXiPublication();

void InstallerTablePublication();
void DeclarerTablePublication();
void CreerTablePublication();
void LibererTablePublication();
bool TablePublicationExiste();
void EmpilerPositionTablePublication();
void DepilerPositionTablePublication();

class TGardePositionPublication {
  public:
    TGardePositionPublication() { EmpilerPositionTablePublication(); }
    ~TGardePositionPublication() { DepilerPositionTablePublication(); }
    TGardePositionPublication(const TGardePositionPublication&) = delete;
    TGardePositionPublication& operator=(const TGardePositionPublication&) = delete;
};

// The highest node number met (read, created) since the table was created.
std::int32_t NumeroNoeudLePlusHaut();
void NoterNumeroNoeud(std::int32_t Numero);

// Conversions between a network row and a row (as the network layer calls them).
bool ReseauVersNoeud(const void* Net, void* Ligne, std::uint32_t Numero, std::uint8_t Genre);
bool NoeudVersReseau(const void* Ligne, void* Net, std::uint32_t Numero, std::uint8_t Genre);

// Makes the row of record number Numero current (False, the previous row kept, when there is none).
bool TrouverNoeudParNumero(std::uint32_t Numero);

// Makes the row of node (Parent, Nom, Index) current; with an empty name and index 0, Parent is the node
// number itself. Answers False (no row current) when there is none.
bool PositionnerNoeud(std::int32_t Parent, std::string_view Nom, std::int32_t Index);

// The same search as PositionnerNoeud through the row readers, leaving the table's cursor and buffer alone:
// the row and its record number, valid until the table next changes; no row when there is none (or no
// table).
TLigneLue<TNoeudPublication> NoeudLu(std::int32_t Parent, std::string_view Nom, std::int32_t Index);
// Typed reads of the table's rows that leave its cursor alone (lecteur_lignes.h).
TLecteurLignes<TNoeudPublication> LecteurPublication();

// The reset step installed on the table; replaced in tests.
void DefinirEtapeReinitialisationPublication(void (*Etape)());

// The course memos of the replica (".MCR", table 26, counter index 25, unit VelMemoCours): free texts of at
// most 255 characters that courses refer to.
//
// Row (TypeArticleMemoCours, 264 bytes): Numero; IdentifiantMemo (unique; courses refer to a memo by it on
// the network); Texte (length byte and 255 characters). Keys: 1 = IdentifiantMemo unique (unsigned), 2 =
// Numero (signed), 3 = Texte (case-insensitive). Network record (264 bytes, one version): +0 four bytes not
// used (written 0), +4 IdentifiantMemo, +8 Texte (256 bytes). Reading a record raises the base's counter of
// memo identifiers (CompteursTables, index 25) to the identifier read; writing one sets the row's Numero to
// the article number.
//
// Cursor save and restore go through the unit's own stack (SauverMemoCourant / RestaurerMemoCourant).
// ChercherMemoParNumero (key 2) and ChercherMemoParIdentifiant (key 1): True when found; otherwise the
// previous current row is read again (the buffer cleared when there was none) and the answer is False.
//
// Operations (change path; the row acted on is the current memo):
//   0x80270000 reset: nothing (the table's reset callback, unless network base 0 is merging).
//   0x80270001 CreerMemo (text): request body the 256-byte text, parameter 0; the answered memo becomes
//     current. Local: IdentifiantMemo := counter + 1, the text; on success the counter is raised.
//   0x80270002 ModifierMemo (text): request body the 256-byte text, parameter the memo's IdentifiantMemo
//     (the receiving side finds the memo by it, as for a deletion). Local: the text, update.
//   0x80270003 SupprimerMemo: no body, parameter the memo's IdentifiantMemo. Local: delete.
// Texts longer than 255 characters are cut to 255.
//
// DefinirMemo (reference, text): sets the memo a row refers to (its record number, 0 = none), as a course
// does: with a memo and an empty text the memo is deleted and the reference cleared; with a memo and a text
// the memo is modified; without a memo a non-empty text creates one and the reference becomes the new memo's
// record number (0 when the creation failed). A failed deletion or modification keeps the memo and the
// reference. An empty text without a memo changes nothing (a reference to a memo that is gone is cleared).
// The memo acted on is current afterwards. Answers whether the change succeeded.
//
// Memo texts by mode (TexteMemoSelonMode): mode 1 replaces every line break ("\n\r", then "\r\n", then "\n",
// then "\r") by the separator; mode 2 cuts the text before its first "\r" or "\n" and reports whether it
// did; mode 3 answers line Ligne (0-based) of the text split at its line breaks, or the whole text when it
// has fewer lines; any other mode answers the text as it stands.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "clientserver/data/custom_net_donnee.h"
#include "dataengines/xi/xi.h"
#include "timetable/base/code_traitement.h"
#include "timetable/resources/texte_court.h"
#include "timetable/resources/unite_ligne.h"

struct TypeArticleMemoCours {
    std::int32_t Numero;
    std::uint32_t IdentifiantMemo;
    TTexteCourt<255> Texte;
};
static_assert(sizeof(TypeArticleMemoCours) == 264, "a memo row is 264 bytes");

inline constexpr std::int32_t kCleMemoIdentifiant = 1;
inline constexpr std::int32_t kCleMemoNumero = 2;
inline constexpr std::int32_t kCleMemoTexte = 3;

inline constexpr TypeCodeTraitement kReinitialiserMemos = CodeTraitement(kFamilleMemosCours, 0, 0);
inline constexpr TypeCodeTraitement kCreerMemo = CodeTraitement(kFamilleMemosCours, kOperationCreer, 0);
inline constexpr TypeCodeTraitement kModifierMemo = CodeTraitement(kFamilleMemosCours, kOperationModifier, 0);
inline constexpr TypeCodeTraitement kSupprimerMemo =
    CodeTraitement(kFamilleMemosCours, kOperationSupprimer, 0);

struct VelMemoCours : TRoutinesUnite<VelMemoCours, TypeArticleMemoCours, 26> {
    static constexpr std::int32_t IndiceCompteur = 25;
    static constexpr std::int32_t TailleNet = 264;
    static constexpr std::int32_t NombreCles = 3;
    static constexpr std::int32_t CleNumero = kCleMemoNumero;

    static void Creer();
    static bool NetVersLigne(const void* Net, void* Ligne, std::uint32_t Numero, TypeGenreModif Genre);
    static bool LigneVersNet(const void* Ligne, void* Net, std::uint32_t Numero, TypeGenreModif Genre);
    static bool ApresChargement();
};

inline TypeArticleMemoCours* LigneMemo() {
    return VelMemoCours::Ligne();
}

// The base's counter of memo identifiers.
std::int32_t& CompteurMemos();

bool ChercherMemoParNumero(std::uint32_t Numero);
bool ChercherMemoParIdentifiant(std::uint32_t Identifiant);
void SauverMemoCourant();
void RestaurerMemoCourant();
void ReinitialiserMemo();

// The identifier of memo record Enregistrement and back (0 when none); the current memo is kept.
std::uint32_t IdentifiantDuMemo(std::uint32_t Enregistrement);
std::uint32_t MemoDeIdentifiant(std::uint32_t Identifiant);
// The text of memo record Enregistrement, empty when none; the current memo is kept.
std::string TexteDuMemo(std::uint32_t Enregistrement);

void ReinitialiserTableMemos();
bool CreerMemo(std::string_view Texte);
bool ModifierMemo(std::string_view Texte);
bool SupprimerMemo();

bool DefinirMemo(std::int32_t& Memo, std::string_view Texte);

// For the reading of an older course record that carries its memo as a text: inserts a memo row with that
// text (cut to 255 characters) and the identifier counter + 1 straight into the table (a network record
// being read is no operation: nothing is sent, noted or signalled), raises the counter and answers the new
// row's record number; 0 for an empty text or when the insertion fails. The current memo is kept.
std::uint32_t CreerMemoDepuisLecture(std::string_view Texte);

// The memo services of the courses. CreerMemoCours: the memo created for a course's memo text (while
// network base 0 reads a whole-base stream, an older course record carrying its memo as a text, the row
// inserted as read by CreerMemoDepuisLecture; otherwise by its operation, CreerMemo); its record number, 0
// on failure. ModifierMemoCours / SupprimerMemoCours: the operation on memo record Memo (False when absent).
std::uint32_t CreerMemoCours(const std::string& Texte);
bool ModifierMemoCours(std::uint32_t Memo, const std::string& Texte);
bool SupprimerMemoCours(std::uint32_t Memo);

std::string TexteMemoSelonMode(std::string_view Texte, std::int32_t Mode, std::string_view Separateur,
                               std::int32_t Ligne, bool* Coupe);

void InstallerUniteMemos();

// The change path: how every operation routine of the timetable model applies its change, either as a
// request to the database server (request mode) or to the local table (local mode).
//
// Mode. ModificationsParRequetes answers ModificationsParRequetes of the data client registered for the
// request routines (ClientRequetes); with no data client it answers True, and the request then answers
// False (nothing is sent, nothing changes). The data client answers local mode while its TCP communication
// holds the exclusive mode.
//
// ExecuterChangementLigne (create, modify or delete one row): pushes the code (popped on every path,
// exceptions included), then
//   - request mode: sends Code with the request that ConstruireRequete builds (parameter: the network number
//     of the row acted on, 0 for a create; data: the network record or the operation's own small record);
//     touches no table. A create passes a 4-byte reply that receives the new row's network number (little
//     endian) and, when the server accepts, answers whether TrouverParNumero makes that row current (the
//     server's creating order reaches the replica while the request waits).
//   - local mode: a create clears the row buffer (TailleArticle bytes), a modify or delete takes the current
//     row; Remplir fills the new values (a modify keeps the row's leading 32-bit Numero); then XiAjouter,
//     XiModifier or XiSupprimer. On success (status 1, 0, 0) the table's after-change operation runs
//     (NoterModificationTable, when network base 0 holds table NumeroTable) and SignalerModification; on
//     failure (duplicate key, no current row) nothing is noted and the answer is False.
// ExecuterReinitialisation: request mode sends the bare code; local mode calls RemplirDefauts, which creates
// the default rows through the table's own create routine (each a nested operation).
// ModifierParametre (parameter setters): compares first and answers False with nothing pushed when the value
// is unchanged; Local (or local mode) assigns the value and calls SignalerModification (no table is noted);
// request mode sends the request and leaves the value as it is (it comes back as a server-pushed request).
//
// SignalerModification tells the work session of network base 0 that the timetable data changed, through the
// hook that the global data module installs (nothing when none).
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "dataengines/xi/xi.h"
#include "timetable/base/code_traitement.h"

bool ModificationsParRequetes();

void DefinirCrochetSignalerModification(std::function<void()> Crochet);
bool CrochetSignalerModificationDefini();
void SignalerModification();

struct TRequeteTraitement {
    std::int32_t Parametre = 0;
    std::vector<std::uint8_t> Donnees;
    bool AfficherAttente = false;
};

enum class TypeChangementLigne : std::uint8_t { Creation, Modification, Suppression };

struct TChangementLigne {
    TypeCodeTraitement Code = 0;
    TypeChangementLigne Genre = TypeChangementLigne::Creation;
    TypeTableXi Table = nullptr;
    std::int32_t TailleArticle = 0;
    std::int32_t NumeroTable = -1;
    std::function<TRequeteTraitement()> ConstruireRequete;
    std::function<void()> Remplir;
    std::function<bool(std::uint32_t Numero)> TrouverParNumero;
};

bool ExecuterChangementLigne(const TChangementLigne& Changement);

void ExecuterReinitialisation(TypeCodeTraitement Code, const std::function<void()>& RemplirDefauts);

// The setter's path once the value is known to change.
bool ExecuterReglage(TypeCodeTraitement Code, bool Local,
                     const std::function<TRequeteTraitement()>& ConstruireRequete,
                     const std::function<void()>& Affecter);

template <typename T>
bool ModifierParametre(TypeCodeTraitement Code, T& Courant, const T& Nouveau, bool Local,
                       const std::function<TRequeteTraitement()>& ConstruireRequete) {
    if (Courant == Nouveau) return false;
    return ExecuterReglage(Code, Local, ConstruireRequete, [&Courant, &Nouveau] { Courant = Nouveau; });
}

// The table pattern's routines for a table unit whose row type is its own struct L and whose number key is
// U::CleNumero (the keys are numbered as the table's description gives them, so the number key need not be
// key 1), as the unit's base: struct U : TRoutinesUnite<U, L, Indice>. With the declarations of
// TDeclarationsTable (declarations_table.h), U gives TailleNet, NombreCles, CleNumero, NetVersLigne and
// LigneVersNet, and declares again only the routines it does otherwise (its own Creer calls this Creer, which
// makes the empty table, then defines the keys); U's own routines are the ones Declarer passes on.
//
// TrouverParNumero: makes the row with that Numero current; when there is none the previous current row is
// read again (the buffer cleared when there was none) and the answer is False. ApresChargement: nothing to
// reset, answers False (no failure).
#pragma once

#include <cstdint>
#include <cstring>

#include "clientserver/data/net_base.h"
#include "clientserver/data/net_xi.h"
#include "dataengines/xi/xi.h"
#include "timetable/base/declarations_table.h"
#include "timetable/base/tables_replique.h"
#include "timetable/base/unite_table.h"
#include "timetable/base/vel_net_base.h"

template <class U, class L, std::int32_t Indice>
struct TRoutinesUnite : TDeclarationsTable<L, Indice> {
    static void Vider() {
        if (U::Table != nullptr) std::memset(U::Table, 0, sizeof(L));
    }
    static void Liberer() { TUniteTable<U>::Liberer(); }
    static void Creer() {
        Liberer();
        XiCreerTable(U::Table, 0, static_cast<std::int32_t>(sizeof(L)), U::NombreCles);
    }
    static bool TrouverParNumero(std::uint32_t Numero) {
        const auto remplir = [Numero] { U::Ligne()->Numero = static_cast<std::int32_t>(Numero); };
        return ChercherSurCle(U::Table, U::CleNumero, remplir, &Vider);
    }
    // The reset callback's test: False when network base 0 is merging or reading a whole-base stream.
    static bool ReinitialisationPermise() { return ::ReinitialisationPermise(); }
    static bool ApresChargement() { return false; }
    static void Declarer() {
        NumerosTables()[U::IndiceTable] =
            DeclarerNetXi(nullptr, &U::Table, U::TailleNet, kTablesReplique[U::IndiceTable].Tag,
                          &U::NetVersLigne, &U::LigneVersNet, &U::ApresChargement, nullptr, nullptr, nullptr,
                          nullptr, nullptr, nullptr, &U::TrouverParNumero, nullptr, nullptr);
    }
};

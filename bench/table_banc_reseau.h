// The network table the client/server benchmarks load and modify: records of 100 bytes in an Xi table with
// three keys (article number; the identifier in the record's first 4 bytes, unique; a 16-byte field at 8),
// converted by copying. One table per benchmark program (gTable); CreerTable makes it anew.
#pragma once

#include <cstdint>
#include <cstring>

#include "clientserver/data/net_xi.h"
#include "dataengines/xi/comparateurs_xi.h"
#include "dataengines/xi/xi.h"

namespace banc {

constexpr std::int32_t kTaille = 100;

struct Ligne {
    std::uint32_t Numero;
    std::uint8_t Enregistrement[kTaille];  // Ident in its first 4 bytes, a 16-byte key field at 8
};

inline TypeTableXi gTable = nullptr;

inline Ligne* Courante() {
    return static_cast<Ligne*>(gTable);
}

inline void CreerTable() {
    if (gTable != nullptr) XiDetruireTable(gTable);
    gTable = nullptr;
    XiCreerTable(gTable, 0, sizeof(Ligne), 3);
    XiDefinirCle(gTable, 1, 1, false);
    XiDefinirChampCle(gTable, 1, 1, &Courante()->Numero, 4, ComparerCardinal);
    XiDefinirCle(gTable, 2, 1, true);
    XiDefinirChampCle(gTable, 2, 1, &Courante()->Enregistrement[0], 4, ComparerCardinal);
    XiDefinirCle(gTable, 3, 1, false);
    XiDefinirChampCle(gTable, 3, 1, &Courante()->Enregistrement[8], 16, ComparerOctets);
}

inline bool NetVersLigne(const void* S, void* D, std::uint32_t Numero, TypeGenreModif) {
    auto* l = static_cast<Ligne*>(D);
    l->Numero = Numero;
    std::memcpy(l->Enregistrement, S, kTaille);
    return true;
}

inline bool LigneVersNet(const void* S, void* D, std::uint32_t, TypeGenreModif) {
    std::memcpy(D, static_cast<const Ligne*>(S)->Enregistrement, kTaille);
    return true;
}

inline bool Existe(std::uint32_t N) {
    Courante()->Numero = N;
    XiChercherParCle(gTable, 1);
    return XiStatut == 1;
}

// Declares the table on a network base, under the extension ".PON".
inline TNetXi* DeclarerTable(TNetBase& Base) {
    TNetXi* t = Base.AjouterNetXi<TNetXi>(&gTable, kTaille, ".PON", ".PON", false, false);
    t->ProcConvertionNetXiToXi = &NetVersLigne;
    t->ProcConvertionXiToNetXi = &LigneVersNet;
    t->ProcArticleExiste = &Existe;
    return t;
}

}  // namespace banc

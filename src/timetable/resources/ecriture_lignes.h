// Writes of replica rows by record number, the counterpart of the row readers (base/lecteur_lignes.h): a
// routine that found a row by a walk or a read changes or deletes it by its record number instead of making
// it current, so the table's cursor (current row, current key and rank, position stack) stays where it was.
//
// EcrireLigneNumero<L>(Table, Indice, Enregistrement, Ligne): stores Ligne as record Enregistrement
// (XiModifierArticle) and notes the modification for the row's network number, its first field
// (NoterChangementReplique); SupprimerLigneNumero<L>(Table, Indice, Enregistrement) deletes the record
// (XiSupprimerArticle) and notes the deletion. Both answer False, noting nothing, when the table refuses
// (no such record, a duplicate unique key). When the record written is the table's current row, the row
// buffer is read again (XiLireNumero), so that the current row shows what is stored, as it did when the
// walk restored a saved position; a current row deleted leaves none, its buffer cleared.
//
// Main thread only, as every change of the replica.
#pragma once

#include <cstdint>
#include <cstring>

#include "clientserver/data/net_xi.h"
#include "dataengines/xi/xi.h"
#include "timetable/resources/references_reseau.h"

template <class L>
bool EcrireLigneNumero(TypeTableXi Table, std::int32_t Indice, std::uint32_t Enregistrement, const L& Ligne) {
    if (!XiModifierArticle(Table, Enregistrement, &Ligne)) return false;
    if (XiNumeroCourant(Table) == Enregistrement) XiLireNumero(Table, Enregistrement);
    std::int32_t numero = 0;
    std::memcpy(&numero, &Ligne, sizeof numero);
    NoterChangementReplique(GM_Modification, Indice, static_cast<std::uint32_t>(numero));
    return true;
}

template <class L>
bool SupprimerLigneNumero(TypeTableXi Table, std::int32_t Indice, std::uint32_t Enregistrement) {
    const void* stockee = XiVoirArticle(Table, Enregistrement);
    if (stockee == nullptr) return false;
    std::int32_t numero = 0;
    std::memcpy(&numero, stockee, sizeof numero);
    const bool courant = XiNumeroCourant(Table) == Enregistrement;
    if (!XiSupprimerArticle(Table, Enregistrement)) return false;
    if (courant) std::memset(Table, 0, sizeof(L));
    NoterChangementReplique(GM_Suppression, Indice, static_cast<std::uint32_t>(numero));
    return true;
}

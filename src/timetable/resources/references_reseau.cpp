/*
 * Resolves a replica table index to network base 0's table and converts between network article
 * numbers and record numbers. It also notes changes and reports unknown references. Each entry
 * point maps the index through NumerosTables(). It rejects an index outside 0 to
 * kNombreTablesReplique - 1, or a table number beyond the base's count, and then answers null or
 * 0, or does nothing.
 */
#include "timetable/resources/references_reseau.h"

#include "clientserver/data/net_base.h"
#include "clientserver/data/net_xi.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/base/tables_replique.h"

// Null also when the base's table at that number is not a TNetXi.
TNetXi* TableReseauReplique(std::int32_t Indice) {
    TNetBase* base = NetBaseZero();
    if (base == nullptr || Indice < 0 || Indice >= kNombreTablesReplique) return nullptr;
    const std::int32_t numero = NumerosTables()[static_cast<std::size_t>(Indice)];
    if (numero < 0 || numero >= base->NombreTables()) return nullptr;
    return dynamic_cast<TNetXi*>(base->GetDonnee(numero));
}

// 0 in gives 0 out. A failed conversion or a table without records also gives 0.
std::uint32_t EnregistrementDeReference(std::int32_t Indice, std::uint32_t NumeroReseau) {
    if (NumeroReseau == 0) return 0;
    TNetXi* t = TableReseauReplique(Indice);
    if (t == nullptr || t->Table() == nullptr) return 0;
    std::uint32_t enregistrement = 0;
    if (!t->ArticleVersEnregistrement(NumeroReseau, enregistrement)) return 0;
    return enregistrement;
}

std::uint32_t ReferenceDEnregistrement(std::int32_t Indice, std::uint32_t Enregistrement) {
    if (Enregistrement == 0) return 0;
    TNetXi* t = TableReseauReplique(Indice);
    if (t == nullptr || t->Table() == nullptr) return 0;
    std::uint32_t article = 0;
    if (!t->EnregistrementVersArticle(Enregistrement, article)) return 0;
    return article;
}

// An unknown reference is signalled as a modification only while base 0 is in the EB_Chargement
// state.
void SignalerReferenceInconnue() {
    TNetBase* base = NetBaseZero();
    if (base != nullptr && base->AEtat(EB_Chargement)) SignalerModification();
}

namespace {

// The network base 0's table number of the table of index Indice; -1 when none (no base, not declared).
std::int32_t NumeroTableReplique(std::int32_t Indice) {
    TNetBase* base = NetBaseZero();
    if (base == nullptr || Indice < 0 || Indice >= kNombreTablesReplique) return -1;
    const std::int32_t numero = NumerosTables()[static_cast<std::size_t>(Indice)];
    return numero < 0 || numero >= base->NombreTables() ? -1 : numero;
}

}  // namespace

// Nothing is noted when the index does not resolve to a table.
void NoterChangementReplique(TypeGenreModif Genre, std::int32_t Indice) {
    const std::int32_t table = NumeroTableReplique(Indice);
    if (table >= 0) NoterModificationTable(Genre, table);
}

void NoterChangementReplique(TypeGenreModif Genre, std::int32_t Indice, std::uint32_t NumeroReseau) {
    const std::int32_t table = NumeroTableReplique(Indice);
    if (table >= 0) NoterModificationTable(Genre, table, NumeroReseau);
}

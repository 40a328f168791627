/*
 * Exposes the fixed table descriptions and two process-wide arrays, one of table numbers and one
 * of counters. Both arrays are zeroed on first use.
 */
#include "timetable/base/tables_replique.h"

#include <cstring>

const std::array<TDescriptionTable, kNombreTablesReplique>& DescriptionsTables() {
    return kTablesReplique;
}

std::array<int32_t, kNombreTablesReplique>& NumerosTables() {
    static std::array<int32_t, kNombreTablesReplique> numeros{};
    return numeros;
}

std::array<int32_t, kNombreTablesReplique>& CompteursTables() {
    static std::array<int32_t, kNombreTablesReplique> compteurs{};
    return compteurs;
}

// Searches linearly for an exact, case-sensitive tag match. It answers the number stored at that
// position, which reads 0 until the table is declared.
int32_t NumeroTableDuTag(const char* Tag) {
    for (int32_t i = 0; i < kNombreTablesReplique; ++i)
        if (std::strcmp(kTablesReplique[static_cast<size_t>(i)].Tag, Tag) == 0)
            return NumerosTables()[static_cast<size_t>(i)];
    return -1;
}

// TMethodesBaseEtTable: the element methods of the base-and-table family (elements: TypeBaseEtTable, base.h),
// and TArrayOfBaseEtTable, its sparse array, in which each node of the referential keeps its pairs.
//
// Empty value: {no base, no table}. Order: the bases' addresses only (no base first); the tables never take
// part, so an array without duplicates holds one pair per base. Copier copies the whole record. Dump:
// OuvrirBloc("Element", "TypeBaseEtTable"), one level deeper the lines "Base" (the base's Description, or
// "NIL") and "Table" ("<table class> de <article class>", or "NIL"), then FermerBloc("Element"). Nothing is
// written to a stream for an element and Lire reads nothing (a read element is the empty value). The family
// registers nothing at start-up.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "dataengines/objectdb/tables/base.h"
#include "foundation/containers/arrays/array_template.h"

class TArrayOfBaseEtTable;

struct TMethodesBaseEtTable {
    using Type = TypeBaseEtTable;
    using TypeArray = TArrayOfBaseEtTable;

    static constexpr std::string_view TexteType = "TypeBaseEtTable";

    static Type ValeurVide() noexcept { return Type{}; }
    static std::unique_ptr<TArrayOfBaseEtTable> CreerArray(int32_t ElementsParPage, bool Dynamique,
                                                           bool LibererElements, bool Temporaire);
    static void Copier(const Type& Source, Type& Destination, TCustomParametre*) { Destination = Source; }
    static int8_t Comparer(const Type& A, const Type& B, std::intptr_t, std::intptr_t);
    static std::string Tracer(const Type& Valeur, bool Detail, TCustomTraceur* Traceur);
    static void Ecrire(const Type&, IFormatter*, TClasseFormat) {}
    static Type Lire(IFormatter*, TClasseFormat) { return Type{}; }
};

class TArrayOfBaseEtTable : public TTemplateArray<TMethodesBaseEtTable> {
    TV_DECLARER_CLASSE(TArrayOfBaseEtTable)

    TArrayOfBaseEtTable(int32_t ElementsParPage, bool Dynamique, bool LibererElements, bool Temporaire)
        : TTemplateArray(ElementsParPage, Dynamique, LibererElements, Temporaire) {}
    explicit TArrayOfBaseEtTable(TConstructionVierge v) : TTemplateArray(v) {}
};

// TArrayOfTableDeTransitoires: the sparse array of the transient tables of article classes (element methods
// TMethodesTableDeTransitoires; elements TypeClasseEtTableDeTransitoires {Classe, Table},
// table_de_transitoires.h).
//
// Empty value: {TArticle, no table}. Comparison: the same class is equal; otherwise the class names as
// ASCII text with case ignored, then, for names that differ only by case or are the same name of two
// classes, the exact names and the class records' addresses, so that two different classes are never equal
// and the order is strict (-1 or +1 only). The dump of an element is empty. Nothing is written to a stream
// for an element and Lire reads nothing (a read element is the empty value). Copier stores nothing (a
// copied slot holds the empty value): a table belongs to one array only. LibererElement does nothing; the
// array's destructor destroys the table of every element. The family registers nothing at start-up.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "dataengines/objectdb/tables/table_de_transitoires.h"
#include "foundation/containers/arrays/array_template.h"

class TArrayOfTableDeTransitoires;

struct TMethodesTableDeTransitoires {
    using Type = TypeClasseEtTableDeTransitoires;
    using TypeArray = TArrayOfTableDeTransitoires;

    static constexpr std::string_view TexteType = "TypeClasseEtTableDeTransitoires";

    static Type ValeurVide() noexcept;
    static std::unique_ptr<TArrayOfTableDeTransitoires> CreerArray(int32_t ElementsParPage, bool Dynamique,
                                                                   bool LibererElements, bool Temporaire);
    static void Copier(const Type&, Type& Destination, TCustomParametre*) noexcept {
        Destination = ValeurVide();
    }
    static int8_t Comparer(const Type& A, const Type& B, std::intptr_t, std::intptr_t);
    static std::string Tracer(const Type&, bool, TCustomTraceur*) { return {}; }
    static void Ecrire(const Type&, IFormatter*, TClasseFormat) {}
    static Type Lire(IFormatter*, TClasseFormat) { return ValeurVide(); }
};

class TArrayOfTableDeTransitoires : public TTemplateArray<TMethodesTableDeTransitoires> {
    TV_DECLARER_CLASSE(TArrayOfTableDeTransitoires)

    TArrayOfTableDeTransitoires(int32_t ElementsParPage, bool Dynamique, bool LibererElements,
                                bool Temporaire)
        : TTemplateArray(ElementsParPage, Dynamique, LibererElements, Temporaire) {}
    explicit TArrayOfTableDeTransitoires(TConstructionVierge v) : TTemplateArray(v) {}
    ~TArrayOfTableDeTransitoires() override;
};

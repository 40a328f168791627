// TMethodesItemInfoAcces: the element methods of the access-path steps (TypeItemInfoAcces: {ClasseArticle,
// NumeroChamp, Filtre}), and TArrayOfItemInfoAcces, their sparse array, from which an access path
// (TInfosAcces) derives.
//
// Empty value: {TArticle, 2147483647, no filter}. Comparison: the class names as ASCII text with case
// ignored, then NumeroChamp as unsigned 32-bit; the filter never takes part. One element on a stream: the
// class name (EcrireChaine), then NumeroChamp (EcrireEntier); Lire looks the class up by name (no class
// when none is registered under it) and reads no filter. Copier copies the whole record (the filter is
// shared, never owned by the array). The dump has the lines "ClasseArticle" and "NumeroChamp".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "dataengines/objectdb/articles/type_reference_article.h"
#include "foundation/containers/arrays/array_template.h"

class TCustomFiltreArticle;
class TArrayOfItemInfoAcces;

struct TypeItemInfoAcces {
    TClass ClasseArticle = nullptr;
    int32_t NumeroChamp = kAucunArticle;
    TCustomFiltreArticle* Filtre = nullptr;
};

struct TMethodesItemInfoAcces {
    using Type = TypeItemInfoAcces;
    using TypeArray = TArrayOfItemInfoAcces;

    static constexpr std::string_view TexteType = "TypeItemInfoAcces";

    static Type ValeurVide() noexcept;
    static std::unique_ptr<TArrayOfItemInfoAcces> CreerArray(int32_t ElementsParPage, bool Dynamique,
                                                             bool LibererElements, bool Temporaire);
    static void Copier(const Type& Source, Type& Destination, TCustomParametre*) { Destination = Source; }
    static int8_t Comparer(const Type& A, const Type& B, std::intptr_t, std::intptr_t);
    static std::string Tracer(const Type& Valeur, bool Detail, TCustomTraceur* Traceur);
    static void Ecrire(const Type& Valeur, IFormatter* Formatter, TClasseFormat ClasseFormat);
    static Type Lire(IFormatter* Formatter, TClasseFormat ClasseFormat);
};

class TArrayOfItemInfoAcces : public TTemplateArray<TMethodesItemInfoAcces> {
    TV_DECLARER_CLASSE(TArrayOfItemInfoAcces)

    TArrayOfItemInfoAcces(int32_t ElementsParPage, bool Dynamique, bool LibererElements, bool Temporaire)
        : TTemplateArray(ElementsParPage, Dynamique, LibererElements, Temporaire) {}
    explicit TArrayOfItemInfoAcces(TConstructionVierge v) : TTemplateArray(v) {}
};

// An access path: its steps in index order. Owned by the property's descriptor (TChampPublie); destroying
// it destroys the filter of every step. Filters are created temporary: GarderFiltres takes them out of the
// garbage collector, so that a collector pass cannot free a filter the path still holds; the descriptor calls
// it when it receives the path.
class TInfosAcces : public TArrayOfItemInfoAcces {
    TV_DECLARER_CLASSE(TInfosAcces)

    using TArrayOfItemInfoAcces::TArrayOfItemInfoAcces;
    ~TInfosAcces() override;
    void GarderFiltres();
};

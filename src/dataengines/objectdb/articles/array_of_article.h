// TArrayOfArticle: the sparse array of article handles (element methods TMethodesArticle). Elements are
// references to TArticle, never owned here.
//
// Empty value: no article. Comparison by CritereComparaison: 0, the articles' own order (B->Comparer(A):
// same handle equal, same class the rows column by column, else the class names without case); 1, the same
// handle is equal, else the creation serial numbers (NumeroSerie) as signed numbers; any other value, equal.
// A missing article sorts before any article under criteria 0 and 1. The dump of an element is the
// article's own dump (empty for no article). Nothing is written to a stream for an element and Lire gives
// no article. Copier stores nothing: a copied slot holds no article. The family registers nothing at
// start-up.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/containers/arrays/array_template.h"

class TArticle;
class TArrayOfArticle;

struct TMethodesArticle {
    using Type = TArticle*;
    using TypeArray = TArrayOfArticle;

    static constexpr std::string_view TexteType = "TArticle";

    static constexpr Type ValeurVide() noexcept { return nullptr; }
    static std::unique_ptr<TArrayOfArticle> CreerArray(int32_t ElementsParPage, bool Dynamique,
                                                       bool LibererElements, bool Temporaire);
    static void Copier(const Type&, Type& Destination, TCustomParametre*) noexcept { Destination = nullptr; }
    static int8_t Comparer(Type A, Type B, std::intptr_t Critere, std::intptr_t Parametre);
    static std::string Tracer(Type Valeur, bool Detail, TCustomTraceur* Traceur);
    static void Ecrire(Type, IFormatter*, TClasseFormat) {}
    static Type Lire(IFormatter*, TClasseFormat) { return nullptr; }
};

class TArrayOfArticle : public TTemplateArray<TMethodesArticle> {
    TV_DECLARER_CLASSE(TArrayOfArticle)

    TArrayOfArticle(int32_t ElementsParPage, bool Dynamique, bool LibererElements, bool Temporaire)
        : TTemplateArray(ElementsParPage, Dynamique, LibererElements, Temporaire) {}
    explicit TArrayOfArticle(TConstructionVierge v) : TTemplateArray(v) {}
};

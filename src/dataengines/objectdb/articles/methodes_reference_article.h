// TMethodesReferenceArticle: the element methods of the article-reference family (elements:
// TypeReferenceArticle, type_reference_article.h), and TArrayOfReferenceArticle, its sparse array, from which
// the lists of articles derive (liste_articles.h).
//
// Empty value: the null reference {nullptr, 2147483647, nullptr}. The interface reference is counted: the
// element copies of the array take and give back references through the record's own copy.
// Copier: IndiceArticle and Table of Source; with the copy parameter of a table copy
// (TParametreAssignationChamp) the table becomes the table of Source's article class in the base receiving
// the copy (BaseCible), so a copied base refers to its own tables; Destination's interface is kept.
// Comparer: without Parametre, the tables in address order, then IndiceArticle as unsigned 32-bit numbers;
// the interface never takes part. With Parametre, a TParametreInteger (EInvalidCast otherwise) naming a
// column n: the comparison of column n's values for A's and B's articles (both of A's table).
// Tracer: empty for a null reference; with Detail the referenced article's trace by its table; without, the
// "classe" block "_DATA_CLASS_METHODS_" with "IndiceArticle" and "Table" (the table's dump).
// VersTexte: the referenced article's one-line description. Ecrire writes nothing and Lire reads nothing
// (a read element is the null reference).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "dataengines/objectdb/articles/type_reference_article.h"
#include "foundation/containers/arrays/array_template.h"

class TArrayOfReferenceArticle;

struct TMethodesReferenceArticle {
    using Type = TypeReferenceArticle;
    using TypeArray = TArrayOfReferenceArticle;

    static constexpr std::string_view TexteType = "TypeReferenceArticle";

    static Type ValeurVide() noexcept { return Type{}; }
    static std::unique_ptr<TArrayOfReferenceArticle> CreerArray(int32_t ElementsParPage, bool Dynamique,
                                                                bool LibererElements, bool Temporaire);
    static void Copier(const Type& Source, Type& Destination, TCustomParametre* Contexte);
    // The plain order is inline: indexes and sorts of reference columns compare with it at every step.
    static int8_t Comparer(const Type& A, const Type& B, std::intptr_t Critere, std::intptr_t Parametre) {
        (void)Critere;
        if (Parametre != 0) return ComparerSelonChamp(A, B, Parametre);
        const auto a = reinterpret_cast<std::uintptr_t>(A.Table),
                   b = reinterpret_cast<std::uintptr_t>(B.Table);
        if (a != b) return a < b ? -1 : 1;
        const auto ia = static_cast<uint32_t>(A.IndiceArticle), ib = static_cast<uint32_t>(B.IndiceArticle);
        return ia < ib ? -1 : (ia > ib ? 1 : 0);
    }
    // Comparer with a column number in Parametre.
    static int8_t ComparerSelonChamp(const Type& A, const Type& B, std::intptr_t Parametre);
    static std::string Tracer(const Type& Valeur, bool Detail, TCustomTraceur* Traceur);
    static std::string VersTexte(const Type& Valeur);
    static void Ecrire(const Type&, IFormatter*, TClasseFormat) {}
    static Type Lire(IFormatter*, TClasseFormat) { return Type{}; }
};

class TArrayOfReferenceArticle : public TTemplateArray<TMethodesReferenceArticle> {
    TV_DECLARER_CLASSE(TArrayOfReferenceArticle)

    TArrayOfReferenceArticle(int32_t ElementsParPage, bool Dynamique, bool LibererElements, bool Temporaire)
        : TTemplateArray(ElementsParPage, Dynamique, LibererElements, Temporaire) {}
    explicit TArrayOfReferenceArticle(TConstructionVierge v) : TTemplateArray(v) {}
};

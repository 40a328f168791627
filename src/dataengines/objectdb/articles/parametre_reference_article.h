// TParametreReferenceArticle: the typed parameter (foundation/parameters/parametre.h) whose value is a
// TypeReferenceArticle, copied as a record (the interface reference is counted). It differs from the other
// members of the family only here:
//   trace   for a valid reference the block "Parametre" "TypeReferenceArticle" with the lines "Table" (the
//           referenced table's full trace) and "IndiceArticle" (decimal); for a null reference nothing;
//   stream  the inherited part (Nom, Indice, Temporaire) only: the value is not written, and reading gives
//           the null reference.
// InitialiserModuleParametreReferenceArticle registers the class in the class-name registry (no parameter
// type name); calling it again registers nothing new.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "dataengines/objectdb/articles/type_reference_article.h"
#include "foundation/parameters/parametre.h"

namespace detail {
struct TraitsParametreReferenceArticle {
    using Type = TypeReferenceArticle;
    static constexpr std::string_view TexteType = "TypeReferenceArticle";
    static void Ecrire(IFormatter&, const Type&, TClasseFormat) {}
    static void Lire(IFormatter&, Type& v, TClasseFormat) { v = ReferenceArticleNulle(); }
    // The member's own TracerProprietes writes the value lines.
    static std::string TracerValeur(const Type&, TCustomTraceur&) { return {}; }
};
}  // namespace detail

class TParametreReferenceArticle : public TTemplateParametre<detail::TraitsParametreReferenceArticle> {
    TV_DECLARER_CLASSE(TParametreReferenceArticle)

    explicit TParametreReferenceArticle(bool Temporaire = false) : TTemplateParametre(Temporaire) {}
    TParametreReferenceArticle(std::string NomParametre, bool Temporaire)
        : TTemplateParametre(std::move(NomParametre), Temporaire) {}
    explicit TParametreReferenceArticle(TConstructionVierge v) : TTemplateParametre(v) {}

    std::string TracerProprietes(TCustomTraceur* Traceur) override;
};

void InitialiserModuleParametreReferenceArticle();

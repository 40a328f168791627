#include "dataengines/objectdb/columns/champ_template.h"

#include "dataengines/objectdb/articles/methodes_reference_article.h"
#include "dataengines/objectdb/tables/custom_table.h"

namespace detail {

TCustomChamp* ChampDuPremierArticle(TArrayOfReferenceArticle* Articles, int32_t NumeroChamp,
                                    int32_t& Indice) {
    if (Articles == nullptr || Articles->GetNombreElements() == 0) return nullptr;
    const TypeReferenceArticle r = Articles->Lire(0);
    if (r.Table == nullptr || NumeroChamp < 0 || NumeroChamp >= r.Table->NombreChamps()) return nullptr;
    Indice = r.IndiceArticle;
    return r.Table->GetChamp(NumeroChamp);
}

}  // namespace detail

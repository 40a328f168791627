#include "dataengines/objectdb/tables/array_of_table_de_transitoires.h"

#include <functional>

#include "dataengines/objectdb/articles/article.h"
#include "foundation/text/comparaison_ascii.h"

TV_DEFINIR_CLASSE_VIERGE(TArrayOfTableDeTransitoires, TCustomArray)

TypeClasseEtTableDeTransitoires TMethodesTableDeTransitoires::ValeurVide() noexcept {
    return TypeClasseEtTableDeTransitoires{TArticle::Classe(), nullptr};
}

std::unique_ptr<TArrayOfTableDeTransitoires> TMethodesTableDeTransitoires::CreerArray(int32_t ElementsParPage,
                                                                                      bool Dynamique,
                                                                                      bool LibererElements,
                                                                                      bool Temporaire) {
    return std::make_unique<TArrayOfTableDeTransitoires>(ElementsParPage, Dynamique, LibererElements,
                                                         Temporaire);
}

int8_t TMethodesTableDeTransitoires::Comparer(const Type& A, const Type& B, std::intptr_t, std::intptr_t) {
    if (A.Classe == B.Classe) return 0;
    const std::string a(A.Classe ? A.Classe->NomClasse : ""), b(B.Classe ? B.Classe->NomClasse : "");
    if (const int r = ComparerSansCasseAscii(a, b); r != 0) return r < 0 ? -1 : 1;
    if (const int r = a.compare(b); r != 0) return r < 0 ? -1 : 1;
    return std::less<TClass>()(A.Classe, B.Classe) ? -1 : 1;
}

TArrayOfTableDeTransitoires::~TArrayOfTableDeTransitoires() {
    const int32_t total = GetNombreTotalElements();
    for (int32_t p = 0; p < total; ++p) {
        if (EstPlaceLibre(p)) continue;
        delete LirePlace(p).Table;
    }
}

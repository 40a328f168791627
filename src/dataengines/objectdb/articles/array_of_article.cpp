#include "dataengines/objectdb/articles/array_of_article.h"

#include "dataengines/objectdb/articles/article.h"

TV_DEFINIR_CLASSE_VIERGE(TArrayOfArticle, TCustomArray)

std::unique_ptr<TArrayOfArticle> TMethodesArticle::CreerArray(int32_t ElementsParPage, bool Dynamique,
                                                              bool LibererElements, bool Temporaire) {
    return std::make_unique<TArrayOfArticle>(ElementsParPage, Dynamique, LibererElements, Temporaire);
}

int8_t TMethodesArticle::Comparer(Type A, Type B, std::intptr_t Critere, std::intptr_t) {
    if (Critere != 0 && Critere != 1) return 0;
    if (A == B) return 0;
    // An emptied slot holds no article; it sorts first rather than being dereferenced.
    if (A == nullptr) return -1;
    if (B == nullptr) return 1;
    if (Critere == 0) {
        // TArticle::Comparer tells how its argument orders against the article itself.
        const int32_t r = B->Comparer(A);
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
    }
    return A->NumeroSerie < B->NumeroSerie ? -1 : (A->NumeroSerie > B->NumeroSerie ? 1 : 0);
}

std::string TMethodesArticle::Tracer(Type Valeur, bool Detail, TCustomTraceur* Traceur) {
    return Valeur == nullptr ? std::string() : Valeur->Tracer(Detail, Traceur);
}

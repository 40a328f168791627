#include "dataengines/objectdb/indexes/array_of_index.h"

#include "dataengines/objectdb/indexes/index.h"
#include "foundation/text/comparaison_ascii.h"

TV_DEFINIR_CLASSE_VIERGE(TArrayOfIndex, TCustomArray)

std::unique_ptr<TArrayOfIndex> TMethodesIndex::CreerArray(int32_t ElementsParPage, bool Dynamique,
                                                          bool LibererElements, bool Temporaire) {
    return std::make_unique<TArrayOfIndex>(ElementsParPage, Dynamique, LibererElements, Temporaire);
}

void TMethodesIndex::Copier(const Type& Source, Type& Destination, TCustomParametre* Contexte) {
    if (Contexte == nullptr || Source == nullptr) {
        Destination = Source;
        return;
    }
    auto* p = dynamic_cast<TParametreAssignationIndex*>(Contexte);
    if (p == nullptr) throw EInvalidCast();
    TClass classe = Source->ClassType();
    if (classe->CreerVierge == nullptr) throw EInvalidCast();
    std::unique_ptr<TIndex> copie(static_cast<TIndex*>(classe->CreerVierge()));
    copie->Assigner(Source, p->TableCible);
    Destination = copie.release();
}

int8_t TMethodesIndex::Comparer(Type A, Type B, std::intptr_t, std::intptr_t) {
    return static_cast<int8_t>(
        ComparerSansCasseAscii(A ? A->Nom : std::string_view(), B ? B->Nom : std::string_view()));
}

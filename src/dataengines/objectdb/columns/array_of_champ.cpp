#include "dataengines/objectdb/columns/array_of_champ.h"

#include "dataengines/objectdb/columns/custom_champ.h"
#include "dataengines/objectdb/columns/parametre_assignation_champ.h"
#include "foundation/text/comparaison_ascii.h"

TV_DEFINIR_CLASSE_VIERGE(TArrayOfChamp, TCustomArray)

std::unique_ptr<TArrayOfChamp> TMethodesChamp::CreerArray(int32_t ElementsParPage, bool Dynamique,
                                                          bool LibererElements, bool Temporaire) {
    auto tableau = std::make_unique<TArrayOfChamp>(ElementsParPage, Dynamique, LibererElements, Temporaire);
    return tableau;
}

void TMethodesChamp::Copier(const Type& Source, Type& Destination, TCustomParametre* Contexte) {
    if (Contexte == nullptr || Source == nullptr) {
        Destination = Source;
        return;
    }
    auto* p = dynamic_cast<TParametreAssignationChamp*>(Contexte);
    if (p == nullptr) throw EInvalidCast();
    TClass classe = Source->ClassType();
    if (classe->CreerVierge == nullptr) throw EInvalidCast();
    auto* copie = static_cast<TCustomChamp*>(classe->CreerVierge());
    copie->Assigner(Source, p->BaseSource, p->BaseCible, p->TableSource, p->TableCible);
    // The target table takes ownership of the copy through its column array.
    Destination = copie;
}

int8_t TMethodesChamp::Comparer(Type A, Type B, std::intptr_t Critere, std::intptr_t) {
    switch (Critere) {
        case 0: {
            return static_cast<int8_t>(
                ComparerSansCasseAscii(A ? A->Nom : std::string_view(), B ? B->Nom : std::string_view()));
        }
        case 1: {
            const auto a = reinterpret_cast<std::uintptr_t>(A), b = reinterpret_cast<std::uintptr_t>(B);
            return a < b ? -1 : (a > b ? 1 : 0);
        }
        default:
            return 0;
    }
}

std::string TMethodesChamp::Tracer(Type Valeur, bool Detail, TCustomTraceur* Traceur) {
    return Valeur == nullptr ? std::string() : Valeur->Tracer(Detail, Traceur);
}

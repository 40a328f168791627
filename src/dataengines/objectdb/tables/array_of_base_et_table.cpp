#include "dataengines/objectdb/tables/array_of_base_et_table.h"

#include <functional>

#include "dataengines/objectdb/tables/custom_table.h"
#include "foundation/trace/traceur.h"
#include "foundation/trace/traceur_par_defaut.h"

TV_DEFINIR_CLASSE_VIERGE(TArrayOfBaseEtTable, TCustomArray)

std::unique_ptr<TArrayOfBaseEtTable> TMethodesBaseEtTable::CreerArray(int32_t ElementsParPage, bool Dynamique,
                                                                      bool LibererElements, bool Temporaire) {
    return std::make_unique<TArrayOfBaseEtTable>(ElementsParPage, Dynamique, LibererElements, Temporaire);
}

int8_t TMethodesBaseEtTable::Comparer(const Type& A, const Type& B, std::intptr_t, std::intptr_t) {
    if (A.Base == B.Base) return 0;
    return std::less<TBase*>()(A.Base, B.Base) ? -1 : 1;
}

std::string TMethodesBaseEtTable::Tracer(const Type& Valeur, bool, TCustomTraceur* Traceur) {
    if (Traceur == nullptr) Traceur = TraceurParDefaut();
    std::string texte = Traceur->OuvrirBloc("Element", TexteType);
    Traceur->SetNiveau(Traceur->Niveau() + 1);
    texte += Traceur->TracerValeur("Base", Valeur.Base != nullptr ? Valeur.Base->Description() : "NIL");
    std::string table = "NIL";
    if (Valeur.Table != nullptr)
        table = std::string(Valeur.Table->ClassName()) + " de " +
                std::string(Valeur.Table->GetClasseArticle() != nullptr
                                ? Valeur.Table->GetClasseArticle()->NomClasse
                                : std::string_view("NIL"));
    texte += Traceur->TracerValeur("Table", table);
    Traceur->SetNiveau(Traceur->Niveau() - 1);
    texte += Traceur->FermerBloc("Element");
    return texte;
}

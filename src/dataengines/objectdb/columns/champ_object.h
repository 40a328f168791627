// TChampObject: the column of a class-typed property whose class is not an article class, the member of
// the column family (champ_template.h) over object references (TArrayOfTObject). Type name "TOBJECT";
// ValeurEnTexte is the constant "objet" whatever the value, nil included. The values go through
// TParametreObject.
//
// Ownership. A stored object column owns its objects only when its creator says so (a table passes
// LibererValeurs false: the objects stay their owners'). A computed column (one with an access path) owns
// the objects it holds whatever it is told: its value array is created owning.
//   EcrireValeur(Indice, Objet): when the value array owns its objects and Objet answers IObjetTemporaire,
//     Objet is made permanent first (the column takes it over from the garbage collector), then stored.
//   CalculerValeur(Articles, NumeroChamp): no object for an empty list; when column NumeroChamp of the
//     first article's table is a reference column, the list itself (made permanent: the column owns it);
//     otherwise a new array of that column's value type holding, in list order, the value of column
//     NumeroChamp of each article of the list (the caller owns it).
// InitialiserModuleChampObject passes "Initialisation du module ChampObject." to the trace hook, then
// registers the class in the column-class registry and the class-name registry.
#pragma once

#include <string>
#include <vector>

#include "dataengines/objectdb/columns/champ_template.h"
#include "foundation/containers/arrays/array_of_tobject.h"
#include "foundation/parameters/parametre.h"

namespace detail {
struct DescChampObject {
    using Parametre = TParametreObject;
    static std::vector<std::string> NomsTypes() { return {"TOBJECT"}; }
    static std::string Texte(TObject*) { return "objet"; }
};
}  // namespace detail

class TChampObject : public TTemplateChamp<TMethodesTObject, detail::DescChampObject> {
    TV_DECLARER_CLASSE(TChampObject)
    explicit TChampObject(TConstructionVierge v) : TTemplateChamp(v) {}

    void Create(const std::string& Nom_, TCustomTable* Table_, const std::vector<int32_t>& Parametres,
                bool LibererValeurs) override;
    void EcrireValeur(int32_t Indice, TObject* const& Objet) override;
    TObject* CalculerValeur(TArrayOfReferenceArticle* Articles, int32_t NumeroChamp) override;
};

void InitialiserModuleChampObject();

// The rule by which a table turns the published properties of its article class into columns, in property
// order (inherited properties first):
//   - a class-typed property whose class descends from TArticle: a reference column (TChampReference) with
//     the descriptor's ReferenceNulle, RegleSuppressionReference and ReferenceIndexee;
//   - any other class-typed property: an object column (TChampObject);
//   - an interface-typed property: an interface column (TChampInterface);
//   - any other property: the column class registered for its type name (custom_champ.h); a type name that
//     no column class registered is refused (std::invalid_argument naming the property and the type), so
//     that no table is built with a column missing.
// ChoisirChamp answers the kind and, for a value column, the class.
#pragma once

#include <string>

#include "dataengines/objectdb/columns/champ_publie.h"

enum class TypeGenreChamp : uint8_t { Valeur, Reference, Objet, Interface };

struct TypeChoixChamp {
    TypeGenreChamp Genre = TypeGenreChamp::Valeur;
    TClass Classe = nullptr;  // the value column class; for a reference column the referenced article class
};

TypeChoixChamp ChoisirChamp(const TChampPublie& Champ);

// TypeIdent: the 32-bit unsigned identifier of a network article (table_reseau.h), traced as its unsigned
// decimal value. Its families, each a named instance of the foundation's or the object database's
// template, with its own class record:
//   TArrayOfIdent    sparse array of TypeIdent: the Cardinal family's element methods (methodes_cardinal.h):
//                    unsigned order, one element on a stream is EcrireCardinal (4 bytes little-endian),
//                    traced as an "Element" block of type "Ident" with the line "Valeur".
//   TParametreIdent  parameter holding a TypeIdent, as TParametreCardinal: after the parameter fields,
//                    EcrireCardinal; traced as a "Parametre" block of type "Ident" with the line "Valeur".
//   TChampIdent      column of TypeIdent values kept in a TArrayOfIdent of 1024 per page, for the type name
//                    "TypeIdent".
// InitialiserModuleIdent registers the three by name, TParametreIdent as the parameter class of "TypeIdent"
// and TChampIdent as the column class of "TypeIdent" (module text "Initialisation du module Ident.").
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dataengines/objectdb/columns/champ_template.h"
#include "foundation/containers/arrays/array_template.h"
#include "foundation/containers/element_methods/methodes_cardinal.h"
#include "foundation/object/rtti.h"
#include "foundation/parameters/parametre.h"

using TypeIdent = uint32_t;

// The published type of an Ident property: a Cardinal under its own name.
inline constexpr TTypePropriete TypePublieIdent = TypesPublies::Alias("TypeIdent", TypesPublies::Cardinal);

class TArrayOfIdent;

// The Cardinal family's element methods (TMethodesFamilleCardinal) under the family's own names.
struct TMethodesIdent : TMethodesFamilleCardinal<TMethodesIdent> {
    using TypeArray = TArrayOfIdent;
    static constexpr std::string_view TexteType = "Ident";
    static constexpr std::string_view NomElement = "Ident";
    static std::unique_ptr<TArrayOfIdent> CreerArray(int32_t ElementsParPage, bool Dynamique,
                                                     bool LibererElements, bool Temporaire);
};

class TArrayOfIdent : public TTemplateArray<TMethodesIdent> {
    TV_DECLARER_CLASSE(TArrayOfIdent)
    TArrayOfIdent(int32_t ElementsParPage, bool Dynamique, bool LibererElements, bool Temporaire)
        : TTemplateArray(ElementsParPage, Dynamique, LibererElements, Temporaire) {}
    explicit TArrayOfIdent(TConstructionVierge v) : TTemplateArray(v) {}
};

namespace detail {
// The Cardinal parameter's traits under the type text "Ident".
struct TraitsParametreIdent : TraitsParametreCardinal {
    static constexpr std::string_view TexteType = "Ident";
};
}  // namespace detail

TV_DECLARER_PARAMETRE(TParametreIdent, detail::TraitsParametreIdent)

namespace detail {
struct DescChampIdent {
    using Parametre = TParametreIdent;
    static std::vector<std::string> NomsTypes() { return {"TypeIdent"}; }
    static std::string Texte(TypeIdent V) { return std::to_string(V); }
};
}  // namespace detail

class TChampIdent : public TTemplateChamp<TMethodesIdent, detail::DescChampIdent> {
    TV_DECLARER_CLASSE(TChampIdent)
    explicit TChampIdent(TConstructionVierge v) : TTemplateChamp(v) {}
};

void InitialiserModuleIdent();

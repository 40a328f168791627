// TArrayOfTypeNomTypeEtClasseChamp: the sparse array of the column-type registry's entries (element methods
// TMethodesTypeNomTypeEtClasseChamp; elements TypeNomTypeEtClasseChamp {Nom, Classe}, custom_champ.h).
//
// Empty value: the empty name with the class TCustomChamp. Copier copies both fields. Comparison: the names
// as ASCII text with case ignored; the classes never take part. One element on a stream: EcrireChaine of
// the name, then EcrireChaine of the class name (the empty text for no class); Lire looks the class up by
// name in the class-name registry and gives no class when the name is not registered or names a class that
// is not a column class; a stream that ends inside the element raises plateforme::EReadError. Dump:
// OuvrirBloc("Element", "TypeNomTypeEtClasseChamp"), one level deeper the lines "Nom" and "Classe" (the
// class name, or "NIL"), then FermerBloc("Element"). The family registers nothing at start-up.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "dataengines/objectdb/columns/custom_champ.h"
#include "foundation/containers/arrays/array_template.h"

class TArrayOfTypeNomTypeEtClasseChamp;

struct TMethodesTypeNomTypeEtClasseChamp {
    using Type = TypeNomTypeEtClasseChamp;
    using TypeArray = TArrayOfTypeNomTypeEtClasseChamp;

    static constexpr std::string_view TexteType = "TypeNomTypeEtClasseChamp";

    static Type ValeurVide() noexcept;
    static std::unique_ptr<TArrayOfTypeNomTypeEtClasseChamp> CreerArray(int32_t ElementsParPage,
                                                                        bool Dynamique, bool LibererElements,
                                                                        bool Temporaire);
    static void Copier(const Type& Source, Type& Destination, TCustomParametre*) { Destination = Source; }
    static int8_t Comparer(const Type& A, const Type& B, std::intptr_t, std::intptr_t);
    static std::string Tracer(const Type& Valeur, bool Detail, TCustomTraceur* Traceur);
    static void Ecrire(const Type& Valeur, IFormatter* Formatter, TClasseFormat ClasseFormat);
    static Type Lire(IFormatter* Formatter, TClasseFormat ClasseFormat);
};

class TArrayOfTypeNomTypeEtClasseChamp : public TTemplateArray<TMethodesTypeNomTypeEtClasseChamp> {
    TV_DECLARER_CLASSE(TArrayOfTypeNomTypeEtClasseChamp)

    TArrayOfTypeNomTypeEtClasseChamp(int32_t ElementsParPage, bool Dynamique, bool LibererElements,
                                     bool Temporaire)
        : TTemplateArray(ElementsParPage, Dynamique, LibererElements, Temporaire) {}
    explicit TArrayOfTypeNomTypeEtClasseChamp(TConstructionVierge v) : TTemplateArray(v) {}
};

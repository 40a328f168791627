// TMethodesIInterface: the element methods of the interface array family (elements: IInterface*). What an
// element-methods class provides is listed in methodes_cardinal.h.
//
// The object model's interfaces carry no reference count (interface.h: an object's lifetime stays with its
// one owner, _AddRef and _Release change nothing), so a slot holds the plain reference and storing, emptying
// or dropping it calls nothing on the object, which may already be gone by then.
//
// Empty value: no interface (nullptr). Copier copies the reference; Critere, Parametre and Contexte are not
// used. Order: the addresses as unsigned numbers, nullptr first.
// Dump: OuvrirBloc("Element", "IInterface"), FermerBloc("Element"), and no value line between them.
// Stream: nothing is written for an element, and Lire reads nothing and answers nullptr, so an array read
// back keeps its slots and loses its interfaces.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/object/interface.h"
#include "foundation/serialization/formatter.h"

class TArrayOfIInterface;
class TCustomParametre;
class TCustomTraceur;

struct TMethodesIInterface {
    using Type = IInterface*;
    using TypeArray = TArrayOfIInterface;

    static constexpr std::string_view TexteType = "IInterface";

    static constexpr Type ValeurVide() noexcept { return nullptr; }

    static std::unique_ptr<TArrayOfIInterface> CreerArray(int32_t ElementsParPage, bool Dynamique,
                                                          bool LibererElements, bool Temporaire);

    static void Copier(Type Source, Type& Destination, TCustomParametre*) noexcept { Destination = Source; }

    static int8_t Comparer(Type A, Type B, std::intptr_t, std::intptr_t) noexcept {
        if (A == B) return 0;
        return std::less<Type>()(A, B) ? -1 : 1;
    }

    static std::string Tracer(Type Valeur, bool Detail, TCustomTraceur* Traceur);

    static void Ecrire(Type, IFormatter*, TClasseFormat) noexcept {}
    static Type Lire(IFormatter*, TClasseFormat) noexcept { return nullptr; }
};

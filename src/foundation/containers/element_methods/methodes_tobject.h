// TMethodesTObject: the element methods of the object array family (elements: TObject*). What an
// element-methods class provides is listed in methodes_cardinal.h.
//
// Empty value: no object (nullptr). Copier copies the reference. Order: TCustomComparable::Comparer of A and
// B with the array's CritereComparaison as its parameter (comparable.h: CompareTo when both objects answer
// IComparable, else address order, nullptr first), brought back to -1, 0 or 1; ParametreComparaison is not
// used.
//
// Dump: OuvrirBloc("Element", "TObject"), the level raised by one, the object's own dump
// (TCustomTracable::TracerObjet with Detail: nothing for nullptr or an object that is not traceable), the
// level lowered by one, FermerBloc("Element").
//
// One element on a stream is EcrireObjet(element, ClasseFormat): "NIL" for nullptr, else the object's class
// name, its format marker and its own form (formatter.h). Lire is LireObjet: the object is built from the
// class-name registry; an unknown class, a class that cannot be read or a short stream raise
// plateforme::EReadError. The object read belongs to the array when the array owns its elements
// (LibererElements), else to whoever reads the array (array_of_tobject.h). A reading that fails destroys
// the objects it read (LibererLu) before it raises.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/object/comparable.h"
#include "foundation/serialization/formatter.h"

class TArrayOfTObject;
class TCustomParametre;
class TCustomTraceur;

struct TMethodesTObject {
    using Type = TObject*;
    using TypeArray = TArrayOfTObject;

    static constexpr std::string_view TexteType = "TObject";

    static constexpr Type ValeurVide() noexcept { return nullptr; }

    static std::unique_ptr<TArrayOfTObject> CreerArray(int32_t ElementsParPage, bool Dynamique,
                                                       bool LibererElements, bool Temporaire);

    static void Copier(Type Source, Type& Destination, TCustomParametre*) noexcept { Destination = Source; }

    static int8_t Comparer(Type A, Type B, std::intptr_t Critere, std::intptr_t) {
        const int8_t r = TCustomComparable::Comparer(A, B, Critere);
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
    }

    static std::string Tracer(Type Valeur, bool Detail, TCustomTraceur* Traceur);

    static void Ecrire(Type Valeur, IFormatter* Formatter, TClasseFormat ClasseFormat);
    // The caller owns the object answered.
    static Type Lire(IFormatter* Formatter, TClasseFormat ClasseFormat);
    // Destroys an object that Lire answered and that a failed reading gives up (LibererObjetLu of
    // array_of_tobject.h, so that an object array read keeps no element alive either); Valeur becomes
    // nullptr.
    static void LibererLu(Type& Valeur);
};

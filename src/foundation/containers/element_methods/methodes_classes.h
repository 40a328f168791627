// TMethodesClasses: the element methods of the class-reference array family (elements: TClass, the address
// of a class record, tobject.h). What an element-methods class provides is listed in methodes_cardinal.h.
//
// Empty value: the class TObject (what an emptied slot holds); storage that an array grows or opens holds
// nullptr, the null class reference. Copier copies the reference; Critere, Parametre and Contexte are not
// used.
//
// Order: the class names compared byte by byte with the letters a to z taken as A to Z (no other folding, no
// locale); the first differing byte decides and a name that is the beginning of the other comes first. Two
// records with names that differ only in ASCII case compare equal. The null class has the empty name.
//
// Dump: OuvrirBloc("Element", "TClass"), the level raised by one, the line "Classe = <class name>", the
// level lowered by one, FermerBloc("Element").
//
// One element on a stream is EcrireChaine of the class name (the null class: the empty text). Lire reads the
// name and answers the class registered under exactly that name (TGestionnaireNomsDeClasse::Trouver), or
// nullptr when none is; a stream that ends inside the name raises plateforme::EReadError.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/object/tobject.h"
#include "foundation/serialization/formatter.h"

class TArrayOfClasses;
class TCustomParametre;
class TCustomTraceur;

struct TMethodesClasses {
    using Type = TClass;
    using TypeArray = TArrayOfClasses;

    static constexpr std::string_view TexteType = "TClass";

    static Type ValeurVide() noexcept { return TObject::Classe(); }

    static void Copier(Type Source, Type& Destination, TCustomParametre*) noexcept { Destination = Source; }

    static int8_t Comparer(Type A, Type B, std::intptr_t, std::intptr_t) noexcept;

    // The class's name, the empty text for nullptr.
    static std::string_view NomClasse(Type Classe) noexcept {
        return Classe == nullptr ? std::string_view() : Classe->NomClasse;
    }

    static std::string Tracer(Type Valeur, bool Detail, TCustomTraceur* Traceur);

    static void Ecrire(Type Valeur, IFormatter* Formatter, TClasseFormat ClasseFormat);
    static Type Lire(IFormatter* Formatter, TClasseFormat ClasseFormat);
};

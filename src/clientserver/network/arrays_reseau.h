// The arrays of the network object model, named instances of the array family (array_template.h), each with
// its own class record:
//   TArrayOfInterlocuteur        interlocutors (interlocuteur.h), compared by identity, never written nor
//                                read by the array's stream form, traced as "Element" of type
//                                "TInterlocuteur"; never owning (their type destroys them).
//   TArrayOfIConnecteurDeDonnee  data connectors (objet_reseau.h), copied by reference, all comparing equal,
//                                never written nor read, traced as "Element" of type "IConnecteurDeDonnee".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "clientserver/network/objet_reseau.h"
#include "foundation/containers/arrays/array_template.h"

class TInterlocuteur;
class TArrayOfInterlocuteur;
class TArrayOfIConnecteurDeDonnee;
class TCustomParametre;
class TCustomTraceur;

struct TMethodesInterlocuteur {
    using Type = TInterlocuteur*;
    using TypeArray = TArrayOfInterlocuteur;
    static constexpr std::string_view TexteType = "TInterlocuteur";
    static constexpr Type ValeurVide() noexcept { return nullptr; }
    static std::unique_ptr<TArrayOfInterlocuteur> CreerArray(int32_t ElementsParPage, bool Dynamique,
                                                             bool LibererElements, bool Temporaire);
    static void Copier(Type Source, Type& Destination, TCustomParametre*) noexcept { Destination = Source; }
    static int8_t Comparer(Type A, Type B, std::intptr_t, std::intptr_t) noexcept {
        const auto a = reinterpret_cast<std::uintptr_t>(A);
        const auto b = reinterpret_cast<std::uintptr_t>(B);
        return a < b ? -1 : (b < a ? 1 : 0);
    }
    static std::string Tracer(Type Valeur, bool Detail, TCustomTraceur* Traceur);
    static void Ecrire(Type, IFormatter*, TClasseFormat) noexcept {}
    static Type Lire(IFormatter*, TClasseFormat) noexcept { return nullptr; }
};

class TArrayOfInterlocuteur : public TTemplateArray<TMethodesInterlocuteur> {
    TV_DECLARER_CLASSE(TArrayOfInterlocuteur)
    TArrayOfInterlocuteur(int32_t ElementsParPage, bool Dynamique, bool LibererElements, bool Temporaire)
        : TTemplateArray(ElementsParPage, Dynamique, LibererElements, Temporaire) {}
    explicit TArrayOfInterlocuteur(TConstructionVierge v) : TTemplateArray(v) {}
};

struct TMethodesIConnecteurDeDonnee {
    using Type = IConnecteurDeDonnee*;
    using TypeArray = TArrayOfIConnecteurDeDonnee;
    static constexpr std::string_view TexteType = "IConnecteurDeDonnee";
    static constexpr Type ValeurVide() noexcept { return nullptr; }
    static std::unique_ptr<TArrayOfIConnecteurDeDonnee> CreerArray(int32_t ElementsParPage, bool Dynamique,
                                                                   bool LibererElements, bool Temporaire);
    static void Copier(Type Source, Type& Destination, TCustomParametre*) noexcept { Destination = Source; }
    static int8_t Comparer(Type, Type, std::intptr_t, std::intptr_t) noexcept { return 0; }
    static std::string Tracer(Type Valeur, bool Detail, TCustomTraceur* Traceur);
    static void Ecrire(Type, IFormatter*, TClasseFormat) noexcept {}
    static Type Lire(IFormatter*, TClasseFormat) noexcept { return nullptr; }
};

class TArrayOfIConnecteurDeDonnee : public TTemplateArray<TMethodesIConnecteurDeDonnee> {
    TV_DECLARER_CLASSE(TArrayOfIConnecteurDeDonnee)
    TArrayOfIConnecteurDeDonnee(int32_t ElementsParPage, bool Dynamique, bool LibererElements,
                                bool Temporaire)
        : TTemplateArray(ElementsParPage, Dynamique, LibererElements, Temporaire) {}
    explicit TArrayOfIConnecteurDeDonnee(TConstructionVierge v) : TTemplateArray(v) {}
};

// Registers both arrays by name.
void InitialiserModuleArraysReseau();

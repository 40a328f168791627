// The table unit of a reference table: the routines of TUniteTable (base/unite_table.h) for a unit whose
// keys are numbered as its format gives them, the number key among them. The unit description U gives (all
// static):
//   TypeTableXi Table; int32_t IndiceTable, TailleLigne, NombreCles, CleNumero (the number key);
//   const char* Tag; void DefinirCles() (every key, the number key included);
//   int32_t TailleNet() (the network record size for the version of network base 0);
//   NetVersLigne / LigneVersNet (TProcConvertion); void (*Reinitialiser)() (nullptr: none);
//   optionally TProcModification AvantModification, ApresModification and TProcSignalement Signalement2,
//   passed to DeclarerNetXi when U declares them.
//
// NouvelleLigne, in a local create's filler, clears the row and numbers it after the highest number.
// TrouverParNumero seeks the number key; on no exact match the previous row is read again (the buffer
// cleared when there was none) and the answer is False. ApresChargement runs Reinitialiser unless network
// base 0 is merging or reading a whole-base stream, and answers False (no failure).
//
// InstallerUniteReference<U>() installs the routines at U's table number (RoutinesTables, vel_net_base.h).
// Main thread only.
#pragma once

#include <cstdint>
#include <cstring>

#include "clientserver/data/net_base.h"
#include "clientserver/data/net_xi.h"
#include "dataengines/xi/xi.h"
#include "timetable/base/tables_replique.h"
#include "timetable/base/unite_table.h"
#include "timetable/base/vel_net_base.h"

// Ligne, Vider, Liberer, SauverCurseur, RestaurerCurseur and ApresChargement are TUniteTable's.
template <class U>
struct TUniteReference : TUniteTable<U> {
    using TUniteTable<U>::Ligne;
    using TUniteTable<U>::Vider;
    using TUniteTable<U>::Liberer;
    using TUniteTable<U>::SauverCurseur;
    using TUniteTable<U>::RestaurerCurseur;
    using TUniteTable<U>::ApresChargement;

    static void Creer() {
        Liberer();
        XiCreerTable(U::Table, 0, U::TailleLigne, U::NombreCles);
        U::DefinirCles();
    }

    static bool TrouverParNumero(std::uint32_t Numero) {
        const auto remplir = [Numero] {
            Vider();
            std::memcpy(Ligne(), &Numero, 4);
        };
        return ChercherSurCle(U::Table, U::CleNumero, remplir, &TUniteTable<U>::Vider);
    }

    // In a local create's filler: clears the row buffer and gives it the number after the highest one (a
    // multiple of the network record size, as the numbers the network layer gives by file offset).
    static void NouvelleLigne() {
        XiSauverPointeur(U::Table);
        std::int32_t numero = U::TailleNet();
        if (XiDernier(U::Table, U::CleNumero)) {
            std::int32_t dernier;
            std::memcpy(&dernier, Ligne(), 4);
            if (dernier > 0) numero = (dernier / U::TailleNet() + 1) * U::TailleNet();
        }
        XiRestaurerPointeur(U::Table);
        Vider();
        std::memcpy(Ligne(), &numero, 4);
    }

    static void Declarer() {
        TProcModification avant = nullptr, apres = nullptr;
        TProcSignalement signalement2 = nullptr;
        if constexpr (requires { U::AvantModification; }) avant = U::AvantModification;
        if constexpr (requires { U::ApresModification; }) apres = U::ApresModification;
        if constexpr (requires { U::Signalement2; }) signalement2 = U::Signalement2;
        NumerosTables()[U::IndiceTable] = DeclarerNetXi(
            nullptr, &U::Table, U::TailleNet(), U::Tag, &U::NetVersLigne, &U::LigneVersNet, &ApresChargement,
            nullptr, avant, apres, nullptr, signalement2, nullptr, &TrouverParNumero, nullptr, nullptr);
    }
};

template <class U>
void InstallerUniteReference() {
    using T = TUniteReference<U>;
    RoutinesTables()[U::IndiceTable] =
        TRoutinesTable{&T::Declarer, &T::Creer, &T::Liberer, &T::SauverCurseur, &T::RestaurerCurseur};
}

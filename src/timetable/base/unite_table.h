// The table unit of the replica: the routines every table of network base 0 shares, as one template over a
// unit description U, which gives (all static; the first four from its base TDeclarationsTable,
// declarations_table.h):
//   TypeTableXi Table          the Xi table variable, at the same time the current-row buffer (nil when no
//                              base is open);
//   int32_t TailleLigne        the row size; the row's first field is its signed 32-bit network number;
//   const char* Tag            the table's file extension (".CIV" ...);
//   int32_t IndiceTable        the table's position in the declaration order (its table number);
//   int32_t TailleNet          the network record size of the base version being read;
//   void DefinirCles()         the keys after the number key (key 1), may define none;
//   int32_t NombreCles         1 + the keys DefinirCles defines;
//   bool NetVersLigne(...)     / bool LigneVersNet(...): the conversions, as TProcConvertion;
//   void (*Reinitialiser)()    the table's reset operation (nullptr: none).
//
// Routines: Vider (row clear: zeros), Creer (Liberer, then an unlimited Xi table with the number key on
// ComparerLongInt and U's keys), Liberer (destroys the table when set, clears the variable), TrouverParNumero
// (seeks the number key; on no exact match the previous row is read again, or the buffer cleared when there
// was none, and the answer is False), SauverCurseur / RestaurerCurseur (the record store's position stack),
// ApresChargement (the reset callback: runs Reinitialiser unless network base 0 is merging, state 5, or
// reading a whole-base stream, state 7; answers False, that is no failure) and Declarer (DeclarerNetXi into
// network base 0, the table number stored in NumerosTables).
//
// ChercherSurCle is that search on any key, for every unit's own searches.
//
// InstallerUnite<U>() installs U's routines in RoutinesTables (vel_net_base.h) at U's table number, in place
// of the stand-in's.
//
// TLigneBrute<Indice, Taille> is the stand-in row of a table whose own unit is not built yet: the number,
// then the network record kept raw, so that a base reads and writes back whole.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <cstring>

#include "clientserver/data/net_base.h"
#include "clientserver/data/net_xi.h"
#include "dataengines/xi/comparateurs_xi.h"
#include "dataengines/xi/xi.h"
#include "timetable/base/declarations_table.h"
#include "timetable/base/tables_replique.h"
#include "timetable/base/vel_net_base.h"

// Seeks key Cle of Table once Remplir has put the key's fields in the row buffer: True on an exact match.
// Otherwise the answer is False and the row current before is read again (XiLireNumero); when there was none
// (record 0) and Vider is given, Vider clears the buffer instead.
template <class F>
bool ChercherSurCle(TypeTableXi Table, int32_t Cle, F&& Remplir, void (*Vider)() = nullptr) {
    if (Table == nullptr) return false;
    const uint32_t avant = XiNumeroCourant(Table);
    Remplir();
    XiChercherParCle(Table, Cle);
    if (XiStatut == 1) return true;
    if (avant != 0 || Vider == nullptr)
        XiLireNumero(Table, avant);
    else
        Vider();
    return false;
}

template <class U>
struct TUniteTable {
    static uint8_t* Ligne() { return static_cast<uint8_t*>(U::Table); }

    static void Vider() {
        if (U::Table != nullptr) std::memset(U::Table, 0, static_cast<size_t>(U::TailleLigne));
    }

    static void Liberer() {
        if (U::Table != nullptr) XiDetruireTable(U::Table);
        U::Table = nullptr;
    }

    static void Creer() {
        Liberer();
        XiCreerTable(U::Table, 0, U::TailleLigne, U::NombreCles);
        XiDefinirCle(U::Table, 1, 1, false);
        XiDefinirChampCle(U::Table, 1, 1, Ligne(), 4, ComparerLongInt);
        U::DefinirCles();
    }

    static bool TrouverParNumero(uint32_t Numero) {
        return ChercherSurCle(
            U::Table, 1, [Numero] { std::memcpy(Ligne(), &Numero, 4); }, &Vider);
    }

    static void SauverCurseur() {
        if (U::Table != nullptr) XiSauverPointeur(U::Table);
    }
    static void RestaurerCurseur() {
        if (U::Table != nullptr) XiRestaurerPointeur(U::Table);
    }

    static bool ApresChargement() {
        if (!::ReinitialisationPermise()) return false;
        if (U::Reinitialiser != nullptr) U::Reinitialiser();
        return false;
    }

    static void Declarer() {
        NumerosTables()[U::IndiceTable] = DeclarerNetXi(
            nullptr, &U::Table, U::TailleNet, U::Tag, &U::NetVersLigne, &U::LigneVersNet, &ApresChargement,
            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &TrouverParNumero, nullptr, nullptr);
    }
};

template <class U>
void InstallerUnite() {
    using T = TUniteTable<U>;
    RoutinesTables()[U::IndiceTable] =
        TRoutinesTable{&T::Declarer, &T::Creer, &T::Liberer, &T::SauverCurseur, &T::RestaurerCurseur};
}

// The stand-in's row: its own type, so that its table variable is never the one of the table's own unit.
template <int32_t N>
struct TOctetsLigneBrute {
    uint8_t Octets[N];
};

// The stand-in unit of table Indice: row {Numero, the network record of Taille bytes as read}.
template <int32_t Indice, int32_t Taille>
struct TLigneBrute : TDeclarationsTable<TOctetsLigneBrute<4 + Taille>, Indice> {
    static constexpr int32_t TailleNet = Taille;
    static constexpr int32_t NombreCles = 1;
    static inline void (*Reinitialiser)() = nullptr;

    static void DefinirCles() {}

    static bool NetVersLigne(const void* Net, void* Ligne, uint32_t Numero, TypeGenreModif Genre) {
        if (Genre == GM_Suppression) return true;
        auto* l = static_cast<uint8_t*>(Ligne);
        std::memcpy(l, &Numero, 4);
        std::memcpy(l + 4, Net, static_cast<size_t>(Taille));
        return true;
    }
    static bool LigneVersNet(const void* Ligne, void* Net, uint32_t Numero, TypeGenreModif Genre) {
        if (Genre == GM_Suppression) return true;
        (void)Numero;  // the network layer numbers the written record itself
        std::memcpy(Net, static_cast<const uint8_t*>(Ligne) + 4, static_cast<size_t>(Taille));
        return true;
    }
};

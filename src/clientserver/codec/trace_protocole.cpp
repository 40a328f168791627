/*
 * Keeps the protocol trace table in a mutex-guarded deque that is never destroyed, and passes
 * changes on to the registered window. Each function takes the lock only to read or change the
 * table and the window pointer, and calls the window after releasing it. A window that reads rows
 * back through NombreTracesProtocole or TexteCelluleTraceProtocole therefore does not block on the
 * same non-recursive mutex.
 */
#include "clientserver/codec/trace_protocole.h"

#include <deque>
#include <mutex>

#include "clientserver/codec/communication_ip.h"
#include "clientserver/codec/horloge.h"
#include "platform/non_detruit.h"
#include "platform/network/reseau_ipv4.h"

namespace {

struct Table {
    std::mutex verrou;
    std::deque<TEntreeTraceProtocole> entrees;
    // Not owned; set by DefinirFicheProtocole.
    IFicheProtocole* fiche = nullptr;
};

// Outlives static destruction, like the communications' traces.
Table& LaTable() {
    static plateforme::TNonDetruit<Table> table;
    return *table;
}

}  // namespace

void AjouterTraceProtocole(const TEntreeOrdre& Entree, const sockaddr_in& Emetteur,
                           const TypeInfosEchange& Infos, std::uint8_t Sens, std::uint32_t Code) {
    Table& t = LaTable();
    IFicheProtocole* fiche;
    std::size_t nombre;
    {
        std::lock_guard<std::mutex> v(t.verrou);
        // Trims to 1999 entries before the push, so the table holds at most 2000. The trim runs
        // even when the codes below differ and nothing is added.
        while (t.entrees.size() > kNombreMaxTracesProtocole - 1)
            t.entrees.pop_front();
        // When the entry's own code differs from Code, no row is added and the window is not
        // notified.
        if (Entree.Code != Code) return;
        TEntreeTraceProtocole e;
        e.Heure = MaintenantDateHeure();
        e.Code = Code;
        e.Nom = Entree.Nom;
        e.Pair = Emetteur;
        e.NumeroConnexion = Infos.aIdentConnexion;
        e.Sens = Sens;
        t.entrees.push_back(std::move(e));
        fiche = t.fiche;
        nombre = t.entrees.size();
    }
    if (fiche != nullptr && fiche->Visible()) fiche->DefinirNombreLignes(nombre);
}

void AfficherFicheProtocole() {
    Table& t = LaTable();
    IFicheProtocole* fiche;
    std::size_t nombre;
    {
        std::lock_guard<std::mutex> v(t.verrou);
        fiche = t.fiche;
        nombre = t.entrees.size();
    }
    if (fiche == nullptr) return;
    fiche->DefinirNombreLignes(nombre);
    fiche->Afficher();
}

void DefinirFicheProtocole(IFicheProtocole* Fiche) {
    Table& t = LaTable();
    std::lock_guard<std::mutex> v(t.verrou);
    t.fiche = Fiche;
}

IFicheProtocole* FicheProtocole() {
    Table& t = LaTable();
    std::lock_guard<std::mutex> v(t.verrou);
    return t.fiche;
}

std::size_t NombreTracesProtocole() {
    Table& t = LaTable();
    std::lock_guard<std::mutex> v(t.verrou);
    return t.entrees.size();
}

TEntreeTraceProtocole TraceProtocole(std::size_t Ligne) {
    Table& t = LaTable();
    std::lock_guard<std::mutex> v(t.verrou);
    // Ligne 0 wraps to the largest size_t, so, like any row past the end, at throws
    // std::out_of_range.
    return t.entrees.at(Ligne - 1);
}

std::string TexteCelluleTraceProtocole(std::size_t Ligne, int Colonne) {
    if (Ligne == 0 || Ligne > NombreTracesProtocole()) return {};
    const TEntreeTraceProtocole e = TraceProtocole(Ligne);
    switch (Colonne) {
        case 0:
            return TexteHeure(e.Heure);
        case 1:
            return e.Nom + " (" + std::to_string(e.Code) + ")";
        case 2:
            return e.Sens != 0 ? "-->" : "<--";
        case 3:
            return "???";
        case 4:
            return plateforme::TexteAdresseIPv4(e.Pair.sin_addr.s_addr);
        case 5:
            return std::to_string(e.NumeroConnexion);
        default:
            return {};
    }
}

void ViderTracesProtocole() {
    Table& t = LaTable();
    std::lock_guard<std::mutex> v(t.verrou);
    // The window is not told the new count here.
    t.entrees.clear();
}

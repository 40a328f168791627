// The protocol trace: the last 2000 orders that the communications dispatched, kept in memory for the
// protocol trace window.
//
// One process-wide table, in time order (the order of arrival). Each dispatched order whose size was accepted
// adds an entry before its handler runs (AjouterTraceProtocole); while the table holds 2000 entries, the
// oldest is deleted first. The window belongs to the user interface: it registers itself with
// DefinirFicheProtocole, is told the new count after each addition while it is visible, and reads the rows
// (1 = the oldest kept order) and their cell texts from here. AfficherFicheProtocole asks the registered
// window to show itself; without a window (headless) it does nothing.
//
// Main thread only, as the dispatch that fills it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/network/adresse_socket.h"

struct TypeInfosEchange;
struct TEntreeOrdre;

struct TEntreeTraceProtocole {
    double Heure = 0;  // TDateTime
    std::uint32_t Code = 0;
    std::string Nom;
    sockaddr_in Pair{};
    std::uint32_t NumeroConnexion = 0;
    std::uint8_t Sens = 0;  // 1 sent, 0 received
};

// The window's columns: title and width; the cell texts come from TexteCelluleTraceProtocole.
struct TColonneTraceProtocole {
    const char* Titre;
    int Largeur;
};
inline constexpr TColonneTraceProtocole kColonnesTraceProtocole[] = {
    {"Heure", 50}, {"Ordre", 220}, {"Sens", 50}, {"Proto.", 70}, {"IP", 100}, {"Processus", 100},
};
inline constexpr std::size_t kNombreMaxTracesProtocole = 2000;
inline constexpr const char* kTitreFicheProtocole = "Trace protocole de communication";

// The window, as the user interface implements it.
class IFicheProtocole {
  public:
    virtual ~IFicheProtocole() = default;
    virtual bool Visible() const = 0;
    virtual void Afficher() = 0;
    virtual void DefinirNombreLignes(std::size_t Nombre) = 0;
};

void AjouterTraceProtocole(const TEntreeOrdre& Entree, const sockaddr_in& Emetteur,
                           const TypeInfosEchange& Infos, std::uint8_t Sens, std::uint32_t Code);
void AfficherFicheProtocole();
// Registers the window (not owned; nullptr removes it).
void DefinirFicheProtocole(IFicheProtocole* Fiche);
// The registered window, nullptr without one.
IFicheProtocole* FicheProtocole();

std::size_t NombreTracesProtocole();
// Row 1 is the oldest kept entry. REQUIRES: 1 <= Ligne <= NombreTracesProtocole().
TEntreeTraceProtocole TraceProtocole(std::size_t Ligne);
// The text of a cell: "hh:nn:ss"; "name (code in decimal)"; "-->" or "<--"; "???"; the dotted IPv4
// address; the connection number in decimal. Empty outside the table.
std::string TexteCelluleTraceProtocole(std::size_t Ligne, int Colonne);
// Empties the table (tests).
void ViderTracesProtocole();

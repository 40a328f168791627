// What the main window and the frames it hosts ask of each other.
//
// IFrameAffichage: a frame shown for the current display of the main window. Actualiser refreshes it from the
// replica and the settings: once after the window creates it, after every state change of the window, and
// whenever the window is asked to refresh its current frame (a user-base order that changed a row, a setting
// changed elsewhere). It never sends anything to the database server by itself.
//
// IEcranPrincipal: what a hosted frame reads of the main window or asks it to do: the connection state and
// its sentence, the code of the user who unlocked the window (empty while locked), and a change of planning
// (the window's own checks, questions and messages apply). AutoriserReglage(Controle): asked before the
// frame's control of that name changes a setting; true when it may now. The main window, locked, answers
// from its lock table (an administrator's login asked first for what changes where the program connects);
// a host without a lock answers true. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class IFrameAffichage {
  public:
    virtual ~IFrameAffichage() = default;
    virtual void Actualiser() = 0;
};

class IEcranPrincipal {
  public:
    virtual ~IEcranPrincipal() = default;
    virtual std::uint8_t EtatClient() const = 0;
    virtual std::string TexteEtat() const = 0;
    virtual std::string UtilisateurConnecte() const = 0;
    virtual void ChangerPlanning(std::int32_t Numero) = 0;
    virtual bool AutoriserReglage(std::string_view /*Controle*/) { return true; }
};

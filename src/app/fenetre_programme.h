// Whether the program runs with a window: chosen once, before any module starts, from the command line and
// the environment, and the platform application made accordingly.
//
// ChoisirFenetre(Ligne, Display): Ligne is the whole command line (the program's path first), Display the
// value of DISPLAY (nullptr when unset).
//   "--sans-fenetre", or the service switch ("-svc" or "/svc", any letter case), anywhere after the path:
//     no window, nothing said (today's headless run);
//   otherwise DISPLAY unset or empty: no window, and Message holds the one line the program writes on the
//     standard error stream (the window runs on X11 or XWayland through the xcb platform, which cannot start
//     without a display);
//   otherwise: a window (a widget application).
//
// CreerApplicationProgramme(argc, argv): the choice made from the process's command line and DISPLAY, the
// message written, and the platform application made: a widget application with a window, a core
// application (no window library initialised) without.
// InstallerServicesFenetre (the application's start-up, once the translation loaders are installed: a
// window's first picture asks for the resource module once and for all): with a window, the message
// services of the window toolkit are installed (services_interface_fenetre.h), the protocol trace window
// is registered with the client/server layer (fiche_protocole.h) and the windowed login check installed;
// headless, or a second time, nothing.
//
// ProgrammeAvecFenetre: true when the platform application is a windowed one and the caller runs on its
// thread, where the toolkit's windows may be made; false headless, before the platform application exists,
// and on any other thread.
#pragma once

#include <string>
#include <vector>

namespace plateforme {
class TApplicationPlateforme;
}

inline constexpr const char* kCommutateurSansFenetre = "--sans-fenetre";

struct TChoixFenetre {
    bool Fenetre = false;
    std::string Message;
};

TChoixFenetre ChoisirFenetre(const std::vector<std::string>& Ligne, const char* Display);

// True for the switches that only choose the kind of run (the service switch, "--sans-fenetre").
bool EstCommutateurDeLancement(const std::string& Argument);

plateforme::TApplicationPlateforme& CreerApplicationProgramme(int& argc, char** argv);
void InstallerServicesFenetre();

bool ProgrammeAvecFenetre();

// Test helper of the program's start: makes the platform application exactly as the program does (from its
// command line and environment) and writes the kind of the Qt application object it got on the standard
// output: "fenetre" for a widget application, "console" for a core application; then on a second line
// whether the protocol trace has a window registered: "fiche protocole" or "sans fiche protocole".
#include <QApplication>

#include <cstdio>

#include "app/fenetre_programme.h"
#include "clientserver/codec/trace_protocole.h"

int main(int argc, char** argv) {
    CreerApplicationProgramme(argc, argv);
    const bool fenetre = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    std::puts(fenetre ? "fenetre" : "console");
    std::puts(FicheProtocole() != nullptr ? "fiche protocole" : "sans fiche protocole");
    return 0;
}

// Test helper of the program's start: makes the platform application exactly as the program does (from its
// command line and environment) and writes the kind of the Qt application object it got on the standard
// output: "fenetre" for a widget application, "console" for a core application.
#include <QApplication>

#include <cstdio>

#include "app/fenetre_programme.h"

int main(int argc, char** argv) {
    CreerApplicationProgramme(argc, argv);
    const bool fenetre = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    std::puts(fenetre ? "fenetre" : "console");
    return 0;
}

// The Qt application object of a windowed run: a widget application that, like the core application of a
// headless run, keeps every exception of an event handler inside the loop (passed to the platform's
// TraiterException). It also installs the answers of the toolkit's in-place entry fields behind
// EntreeEnCours and TerminerSaisie (ui/lists/saisie_en_cours.h), and frees the toolkit's printer (made on
// first use, ui/printing/krn_printer.h) when it ends; it maps the designed fonts onto the installed fonts of
// the same metrics (ui/polices_conception.h). On an X server its windows take the screen's default colormap
// (ui/palettes_x11.h). Given to
// plateforme::TApplicationPlateforme::Creer as its factory.
#pragma once

#include "platform/application_plateforme.h"

QCoreApplication* CreerApplicationFenetree(int& argc, char** argv,
                                           plateforme::TApplicationPlateforme& Plateforme);

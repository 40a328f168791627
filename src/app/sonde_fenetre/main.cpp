// Test helper of the program's start: makes the platform application exactly as the program does (from its
// command line and environment) and writes the kind of the Qt application object it got on the standard
// output: "fenetre" for a widget application, "console" for a core application; then on a second line
// whether the protocol trace has a window registered: "fiche protocole" or "sans fiche protocole"; on a third
// line whether the global data module is paired with the toolkit's components, with their settings (canvas
// destination without zoom at 90, colour dialog black, popup list empty): "composants globaux" or "sans
// composants globaux" (any other mix: "composants globaux incomplets").
#include <QApplication>

#include <cstdio>

#include "app/fenetre_programme.h"
#include "app/publication/hote_globales.h"
#include "clientserver/codec/trace_protocole.h"
#include "ui/controls/menus/popup_menu.h"
#include "ui/dialogs/skin_color_dialog.h"
#include "ui/printing/canvas_destination.h"

int main(int argc, char** argv) {
    CreerApplicationProgramme(argc, argv);
    const bool fenetre = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    std::puts(fenetre ? "fenetre" : "console");
    std::puts(FicheProtocole() != nullptr ? "fiche protocole" : "sans fiche protocole");
    THoteGlobales hote;
    const TKrnCanvasDestination* canvas = hote.KrnCanvasDestination();
    const TKSbsSkinColorDialog* couleur = hote.ColorDialog();
    TKSSkinPopupMenu* popup = hote.PopUpListe();
    const bool complets = canvas != nullptr && !canvas->AvecZoom() && canvas->Zoom() == 90 &&
                          couleur != nullptr && couleur->Color == kCouleurNoire && popup != nullptr &&
                          popup->Items().Count() == 0;
    const bool aucun = canvas == nullptr && couleur == nullptr && popup == nullptr;
    std::puts(complets ? "composants globaux"
              : aucun  ? "sans composants globaux"
                       : "composants globaux incomplets");
    return 0;
}

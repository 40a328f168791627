// Test helper of the program's start: makes the platform application exactly as the program does (from its
// command line and environment) and writes the kind of the Qt application object it got on the standard
// output: "fenetre" for a widget application, "console" for a core application; then on a second line
// whether the protocol trace has a window registered: "fiche protocole" or "sans fiche protocole"; on a third
// line whether the global data module is paired with the toolkit's components, with their settings (canvas
// destination without zoom at 90, colour dialog black, popup list empty): "composants globaux" or "sans
// composants globaux" (any other mix: "composants globaux incomplets").
//
// With "--demarrage" as its first argument it runs the application's start-up as the program does (every
// module's start-up step, the application object's Initialiser; the factory of the modules makes none),
// with a stand-in login dialog registered, writes the first two lines, then one line per windowed step it
// finds done, then runs Finaliser and writes what is left of the desktop layer.
#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <cstring>
#include <memory>

#include "app/application_serveur_http.h"
#include "app/demarrage.h"
#include "app/fenetre_programme.h"
#include "app/fenetres/bureau_application.h"
#include "app/publication/hote_globales.h"
#include "clientserver/codec/trace_protocole.h"
#include "foundation/object/classe_finalisable.h"
#include "ui/controls/menus/popup_menu.h"
#include "ui/dialogs/patience/patience.h"
#include "ui/dialogs/patience/progression.h"
#include "ui/dialogs/skin_color_dialog.h"
#include "ui/printing/canvas_destination.h"

namespace {

void Ligne(const char* Texte, bool Oui) {
    std::printf("%s %s\n", Texte, Oui ? "oui" : "non");
}

void Genre() {
    const bool fenetre = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    std::puts(fenetre ? "fenetre" : "console");
    std::puts(FicheProtocole() != nullptr ? "fiche protocole" : "sans fiche protocole");
}

int Demarrage() {
    InitialiserModules();
    DefinirCreateurEcranLicence([](TApplicationServeurHttp& Application) {
        return std::unique_ptr<QWidget>(Application.CreerFicheSkinee<QWidget>());
    });
    auto* application = dynamic_cast<TApplicationServeurHttp*>(ObtenirApplication());
    if (application == nullptr) return 2;
    application->Initialiser();
    Genre();
    TKSbsSkinData* jeu1 = application->DonneesSkin(1);
    bool jeux = true;
    for (int i = 0; i < 4; ++i)
        jeux = jeux && application->DonneesSkin(i) != nullptr;
    Ligne("jeux de skin", jeux);
    Ligne("bulles", application->Bureau() != nullptr && application->Bureau()->GestionnaireBulles() != nullptr);
    Ligne("images lettres",
          application->Bureau() != nullptr && !application->Bureau()->ClesImagesLettres().empty());
    // The wait windows are drawn with set 1: the skins existed before the global wait window was made.
    Ligne("patience jeu 1", jeu1 != nullptr && DonneesSkinPatience() == jeu1 &&
                                application->FenetrePatience != nullptr &&
                                FenetrePatienceGlobale() == application->FenetrePatience.get());
    Ligne("icone", !QApplication::windowIcon().isNull());
    QWidget* licence = application->EcranLicenceFenetre();
    Ligne("licence cachee", licence != nullptr && !licence->isVisible());
    application->Finaliser();
    Ligne("fin jeux", application->DonneesSkin(1) != nullptr);
    Ligne("fin patience", DonneesSkinPatience() != nullptr || FenetrePatienceGlobale() != nullptr);
    Ligne("fin licence", application->EcranLicenceFenetre() != nullptr);
    DefinirCreateurEcranLicence(nullptr);
    FinaliserModules();
    FinaliserClassesFinalisables();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool demarrage = argc > 1 && std::strcmp(argv[1], "--demarrage") == 0;
    CreerApplicationProgramme(argc, argv);
    if (demarrage) {
        const int code = Demarrage();
        std::fflush(stdout);
        return code;
    }
    InstallerServicesFenetre();
    Genre();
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

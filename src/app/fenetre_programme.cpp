/*
 * Decides once at start-up whether the program gets a window, from its command-line switches and
 * DISPLAY, then creates the platform application with or without the widget-application maker. The
 * program's path is kept for the message boxes. InstallerServicesFenetre installs the windowed
 * services only once, and only for a windowed application on the toolkit's thread.
 */
#include "app/fenetre_programme.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include <QCoreApplication>
#include <QString>
#include <QThread>

#include "app/fenetres/dialogue_mot_de_passe.h"
#include "platform/application_plateforme.h"
#include "ui/application_fenetree.h"
#include "ui/dialogs/formes/fiche_protocole.h"
#include "ui/dialogs/messages/services_interface_fenetre.h"

namespace {

bool EstCommutateurService(const std::string& a) {
    // Only four characters with a leading '-' or '/' can match: "-svc" and "/SVC" pass, while
    // "-svcx" and "svc" do not.
    if (a.size() != 4 || (a[0] != '-' && a[0] != '/')) return false;
    std::string s = a.substr(1);
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s == "svc";
}

// The program's path, given to the message services (the caption of their boxes).
QString& CheminProgramme() {
    // Allocated once and never deleted, so it is not destroyed at exit.
    static QString* chemin = new QString;
    return *chemin;
}

}  // namespace

bool EstCommutateurDeLancement(const std::string& Argument) {
    return Argument == kCommutateurSansFenetre || EstCommutateurService(Argument);
}

TChoixFenetre ChoisirFenetre(const std::vector<std::string>& Ligne, const char* Display) {
    TChoixFenetre choix;
    // Starts at 1 to skip the program's path. A launch switch anywhere wins over DISPLAY, and the
    // result then has no window and no message.
    for (std::size_t i = 1; i < Ligne.size(); ++i)
        if (EstCommutateurDeLancement(Ligne[i])) return choix;
    // An empty DISPLAY counts as unset. Both give no window and the single standard-error line.
    if (Display == nullptr || *Display == '\0') {
        choix.Message =
            "Aucun affichage graphique (DISPLAY n'est pas d\xC3\xA9"
            "fini) : le programme fonctionne sans fen\xC3\xAAtre.";
        return choix;
    }
    choix.Fenetre = true;
    return choix;
}

plateforme::TApplicationPlateforme& CreerApplicationProgramme(int& argc, char** argv) {
    std::vector<std::string> ligne;
    for (int i = 0; i < argc; ++i)
        ligne.emplace_back(argv[i]);
    const TChoixFenetre choix = ChoisirFenetre(ligne, std::getenv("DISPLAY"));
    if (!choix.Message.empty()) std::fprintf(stderr, "%s\n", choix.Message.c_str());
    plateforme::TApplicationPlateforme& application = plateforme::TApplicationPlateforme::Creer(
        argc, argv, choix.Fenetre ? &CreerApplicationFenetree : nullptr);
    // The path is kept only with a window, where it captions the message boxes; with argc 0 it
    // stays empty.
    if (choix.Fenetre) CheminProgramme() = argc > 0 ? QString::fromLocal8Bit(argv[0]) : QString();
    return application;
}

void InstallerServicesFenetre() {
    static bool installes = false;
    // The guard is set only after the checks pass. A headless or off-thread call therefore leaves
    // a later windowed call free to install the services.
    if (installes || !ProgrammeAvecFenetre()) return;
    installes = true;
    // With a window, the lower layers' messages become message boxes (headless they stay stderr lines) and
    // the protocol trace has its window (headless AfficherFicheProtocole does nothing).
    InstallerServicesInterfaceFenetre(CheminProgramme());
    InstallerFicheProtocole();
    InstallerControleUtilisateursFenetre();
}

bool ProgrammeAvecFenetre() {
    const plateforme::TApplicationPlateforme* application = plateforme::TApplicationPlateforme::Instance();
    const QCoreApplication* qt = QCoreApplication::instance();
    // Both applications must exist, and the caller must be on the toolkit application's thread,
    // the only one where widgets may be made.
    return application != nullptr && application->EstFenetree() && qt != nullptr &&
           QThread::currentThread() == qt->thread();
}

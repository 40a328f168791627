/*
 * Ends the settings store at program exit and tells the user which values were not saved. When a
 * window may be shown and saves are kept, AttendreAvecFenetre runs the store's end on a worker
 * thread, while the main thread's event loop shows and updates a wait window through posted calls.
 * Afterwards one message box lists the unsaved user values. ArretFinProgramme shares arretSignale
 * and boiteAffichee with that box, to skip it or to close it.
 */
#include "app/fin_reglages.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/fenetres/fenetres_qt.h"
#include "app/reglages_saisis.h"
#include "platform/application_plateforme.h"
#include "platform/files/magasin_reglages.h"
#include "platform/interface_utilisateur.h"
#include "platform/text/texte_cp1252.h"

namespace {

// A stop signal came (any thread); the end's box shows (main thread).
std::atomic<bool> arretSignale{false};
// Main thread only; true just while AfficherMessage runs, so FermerBoiteFin acts on nothing else.
bool boiteAffichee = false;

// Closes the end's box while it shows; a box not yet modal (being shown) is looked at again shortly.
void FermerBoiteFin() {
    // Requires a widget application, not just a core one, since it touches modal widgets.
    if (!boiteAffichee || qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
    if (QApplication::activeModalWidget() != nullptr) {
        FermerToutesFenetresQt();
        return;
    }
    // Retries every 20 ms until the box is modal or no longer showing.
    QTimer::singleShot(20, [] { FermerBoiteFin(); });
}

// The wait on a thread of its own, the wait window on the main thread, updated by calls posted to it.
bool AttendreAvecFenetre(plateforme::TSuiviFinReglages& Suivi) {
    plateforme::TApplicationPlateforme* plateforme = plateforme::TApplicationPlateforme::Instance();
    struct TEtat {
        std::unique_ptr<plateforme::TKSSkinPatience> Fenetre;
        QEventLoop* Boucle = nullptr;
        bool Fini = false;
    };
    // Shared, so that the posted calls and SurAttente, which may outlive this function's frame,
    // keep the state alive.
    const auto etat = std::make_shared<TEtat>();
    Suivi.SurAttente = [etat, plateforme](const std::string& Attente) {
        plateforme->PosterAppel([etat, texte = plateforme::Utf8VersCp1252(Attente)] {
            // Fini stops an update that runs after the end from opening the window again.
            if (etat->Fini) return;
            if (etat->Fenetre == nullptr) {
                etat->Fenetre = std::make_unique<plateforme::TKSSkinPatience>(nullptr, nullptr,
                                                                              plateforme::PO_Infinie, texte);
                etat->Fenetre->Afficher();
            } else {
                etat->Fenetre->SetTexte(texte);
            }
        });
    };
    bool tout = true;
    // tout is written here and read only after the join, which orders the two accesses.
    std::thread fil([&] {
        tout = plateforme::TerminerReglages(nullptr, &Suivi);
        // After every update posted before it.
        plateforme->PosterAppel([etat] {
            etat->Fini = true;
            if (etat->Boucle != nullptr) etat->Boucle->quit();
        });
    });
    QEventLoop boucle;
    etat->Boucle = &boucle;
    // The loop is skipped when the end has already run, because a quit() issued before exec()
    // would not end it.
    if (!etat->Fini) boucle.exec();
    etat->Boucle = nullptr;
    fil.join();
    if (etat->Fenetre != nullptr) etat->Fenetre->Masquer();
    etat->Fenetre.reset();
    return tout;
}

}  // namespace

bool TerminerReglagesProgramme(bool AvecFenetre, const TReglagesSaisis& Saisis) {
    std::vector<plateforme::TReglageAbandonne> abandonnes;
    plateforme::TSuiviFinReglages suivi;
    suivi.Abandonnes = &abandonnes;
    // A window needs both the platform application and a Qt application. Without either,
    // everything stays on the calling thread and no box is shown.
    const bool fenetre = AvecFenetre && plateforme::TApplicationPlateforme::Instance() != nullptr &&
                         QCoreApplication::instance() != nullptr;
    // With nothing kept there is nothing to wait for: no loop runs.
    const bool tout = fenetre && plateforme::ReglagesGardes() ? AttendreAvecFenetre(suivi)
                                                              : plateforme::TerminerReglages(nullptr, &suivi);
    const std::vector<std::string> lignes = Saisis.NonEnregistres(abandonnes);
    // The box is skipped without a window, when nothing is unsaved, or once a stop signal has
    // come.
    if (!fenetre || lignes.empty() || arretSignale.load()) return tout;
    std::string texte = plateforme::Utf8VersCp1252(
        "Ces r\xc3\xa9glages n'ont \xc3\xa9t\xc3\xa9 enregistr\xc3\xa9s dans aucun fichier de "
        "r\xc3\xa9glages (le "
        "journal dit pourquoi) ; ils sont \xc3\xa0 saisir de nouveau :");
    for (const std::string& ligne : lignes)
        texte += "\r\n" + ligne;
    // Set around the blocking box, so that a stop posted meanwhile can close it.
    boiteAffichee = true;
    plateforme::AfficherMessage(1, texte,
                                plateforme::Utf8VersCp1252("R\xc3\xa9glages non enregistr\xc3\xa9s"),
                                plateforme::GM_Alerte, plateforme::BM_Ok);
    boiteAffichee = false;
    return tout;
}

void ArretFinProgramme() {
    // Stored before posting, so a box not yet shown is skipped by the check in
    // TerminerReglagesProgramme. With no platform application, only the flag changes.
    arretSignale.store(true);
    if (plateforme::TApplicationPlateforme* plateforme = plateforme::TApplicationPlateforme::Instance())
        plateforme->PosterAppel([] { FermerBoiteFin(); });
}

void OublierArretFinProgramme() {
    arretSignale.store(false);
}

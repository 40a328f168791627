// The probe's driver of the main window's lock ("sonde_fenetre --verrou CODE MOTDEPASSE"): once the program
// runs (the login dialog typed as with --connexion), it reads commands on its standard input, one per line,
// runs them one at a time in the program's event loop, and answers each on the standard output with the
// window's state line
//   "etat <client state> verrou <oui|non> utilisateur <code|-> frame <oui|non> accueil <oui|non>
//    affichage <tab>/<display>"
// (the main window's lock, its connected user, whether a frame is hosted, whether the home picture shows,
// the current display; "etat absente" before the main window exists). Commands:
//   etat                        the line at once;
//   attendre N                  once the connection state is N and the step that entered it has ended (the
//                               tabs follow the state), or after the probe's ceiling;
//   verrouiller bouton          a click on the lock button;
//   verrouiller inactivite      the inactivity controller's expiry (what 180 s without input do);
//   connecter                   a click on the connection settings' connect button (BtnConnecter), once it
//                               shows, enabled, with no message box over the window, the window active;
//   deverrouiller CODE MDP      a click on the lock button; the password dialog that shows meanwhile is
//                               typed CODE and MDP and validated, as a user would, once on the display.
//                               While another window's modality blocks the main window, the click does
//                               not reach it, as the window system's would not: "bloque", then the line;
//   attente                     once a wait window ("Veuillez patienter") shows: "attente <modale|libre>"
//                               (whether it blocks the other windows), then the line;
//   capture FICHIER             the main window as the display shows it (its rendering where the platform
//                               gives no screen picture) saved as PNG, then the line;
//   publier                     as a user who clicks "Publier la base" right after the login dialog,
//                               while the program is still loading the base: the click reaches the program
//                               as it publishes by itself. The press is made (with the X server's mouse on a
//                               real X server, else queued as the X server's would be) on the main window's
//                               publication button as the state machine's step in state 29 begins (state 30
//                               set, publication not yet started): it waits in the queue while the step
//                               works, as a user's does. On a real X server its delivery is held back, as a
//                               busy program's reading of the X events would hold it, until the button has
//                               painted its new caption and the event loop has come round twice after that
//                               paint (TRetenueAppui); then, as the second click of a double click made
//                               slowly, another click of the X server's mouse on the new caption (within
//                               the double-click interval, set as long as the probe's ceiling meanwhile).
//                               Once the button has handled the (last) release and the step is over, the
//                               line "publier legende <the caption the user saw first> publication
//                               <oui|non>" (whether the web service publishes), then the state line
//                               ("publier absent" when the button cannot be clicked then).
//   titre                       "titre <the main window's name as the desktop shows it>" (its _NET_WM_NAME on
//                               a real X server; "titre -" without one), then the state line.
//   ligne                       "ligne <the main window's state line, as it reads, in UTF-8>", then the
//                               state line;
//   quitter                     the state line, then the File menu's "Quitter" (the program ends);
//   ctrl+q                      the state line, then Ctrl+Q pressed as a user's key in the active window
//                               (its focus widget, else the window; the shortcuts tried first, as the
//                               keyboard's are);
//   alt+f4                      the state line, then what the window manager does at Alt+F4: the window
//                               system's close of the active window (a spontaneous close event to it);
//   fermer bouton               the state line, then a click of the X server's mouse on the main window's
//   band
//                               close button, as a user's ("fermer absent" first, and no click, without a
//                               real X server or the button);
//   session fin                 the state line, then what the desktop's session manager does at a log-out
//                               once the session is saved: its order to end, a Quit event sent to the
//                               application object (the program ends);
//   arreter                     as a user who stops the publication: a click on the main window's publication
//                               button once it says "Arrêter la publication", shows enabled, with no box over
//                               the window, the window active; clicked again while the click did nothing (the
//                               caption pressed was not yet the one on the screen); the state line once the
//                               web service no longer publishes (or after the probe's ceiling).
//   placements                  where the program's boxes open over the main window: the about box (its menu
//                               entry), an information box, then the password dialog (the lock button
//                               locks, a second press asks for a user); each, once on the display and
//                               placed, writes "placement <apropos|message|connexion> <dx> <dy> ..." (from
//                               the main window's centre to its own, as the window system placed it, with
//                               both frames: placement_x.h) and is closed; then
//                               "actions <minimiser|sans minimiser|->" (whether the window manager offers to
//                               minimise the main window: its _NET_WM_ALLOWED_ACTIONS; "-" without one), then
//                               the state line.
// An unknown command answers "inconnue <command>". Each message box that shows meanwhile is written "boite"
// and closed, as a user reading it would (the connection state machine takes no step while one shows),
// unless the probe answers the boxes itself (TV_SONDE_QUESTION, main.cpp), which then has them.
// Main thread only.
//
// Included by the probe's entry point only (a unit beside it would go into the application's library).
#pragma once

#include <QtTest/qtestspontaneevent.h>
#include <QApplication>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QSocketNotifier>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/application_serveur_http.h"
#include "app/fabrique_fiches.h"
#include "app/fenetres/a_propos.h"
#include "app/fenetres/controleur_activite.h"
#include "app/fenetres/dialogue_mot_de_passe.h"
#include "app/fenetres/principale/etat_ecran_principal.h"
#include "app/fenetres/principale/fenetre_client_nouveau.h"
#include "app/fenetres/principale/navigation_principale.h"
#include "app/fenetres/principale/regles_ecran_principal.h"
#include "app/publication/ecran_client_nouveau.h"
#include "app/publication/fabrique_publication.h"
#include "app/publication/fiche_net_client_http.h"
#include "app/sonde_fenetre/placement_x.h"
#include "app/sonde_fenetre/souris_x.h"
#include "i18n/dictionnaire.h"
#include "platform/interface_utilisateur.h"
#include "platform/text/texte_cp1252.h"
#include "ui/controls/bouton_image_plat.h"
#include "ui/controls/menus/menu_utilitaires.h"
#include "ui/controls/panel_titre.h"
#include "ui/controls/skinnes/bouton_skin.h"
#include "ui/controls/skinnes/controles_skin.h"
#include "ui/dialogs/boite_dialogue.h"
#include "ui/dialogs/messages/message_en_cours.h"
#include "ui/dialogs/patience/patience.h"
#include "webserver/publishing/fiche_serveur_http.h"

class TPiloteVerrou : public QObject {
  public:
    TPiloteVerrou();

  protected:
    bool eventFilter(QObject* Objet, QEvent* Evenement) override;

  private:
    void Lire();
    void Suivante();
    void Executer(const std::string& Ligne);
    void Repondre();
    void Attendre(int Etat);
    void Publier();
    void ArreterPublication();
    // Runs Suite once Condition holds, looked at every 20 ms, or after the probe's ceiling.
    void Quand(std::function<bool()> Condition, std::function<void()> Suite);

    QFile Entree_;
    std::unique_ptr<QSocketNotifier> Notification_;
    std::deque<std::string> Commandes_;
    bool EnCours_ = false;
    // The code and password to type in the password dialog while unlocking.
    std::string Code_, MotDePasse_;
    bool Deverrouillage_ = false;
    // While "placements" runs: the placements written so far.
    bool Placements_ = false;
    int PlacementsEcrits_ = 0;
    TSourisX Souris_;
};

// Runs Suite (once) after Bouton has handled a left button's release; frees itself then, or with the button.
class TFiltreRelache : public QObject {
  public:
    TFiltreRelache(QWidget* Bouton, std::function<void()> Suite) : QObject(Bouton), Suite_(std::move(Suite)) {
        Bouton->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* Objet, QEvent* Evenement) override {
        if (Evenement->type() == QEvent::MouseButtonRelease && !Vu_) {
            Vu_ = true;
            // After the button's own handling of the release.
            QTimer::singleShot(0, this, [this, Objet] {
                Objet->removeEventFilter(this);
                if (Suite_) Suite_();
                deleteLater();
            });
        }
        return QObject::eventFilter(Objet, Evenement);
    }

  private:
    std::function<void()> Suite_;
    bool Vu_ = false;
};

// Holds the mouse's presses and releases the X server sends Bouton (the events the window system made, their
// times kept) until Bouton has painted a caption other than the one it had when the hold began and the event
// loop has come round twice after that paint; then delivers them in their order and lets the next ones
// through. Frees itself then, or with the button. Installed after the button's other filters, it sees the
// events first.
class TRetenueAppui : public QObject {
  public:
    explicit TRetenueAppui(QWidget* Bouton, QString Legende)
        : QObject(Bouton), Bouton_(Bouton), Legende_(std::move(Legende)) {
        Bouton->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* Objet, QEvent* Evenement) override {
        if (Objet != Bouton_ || Liberee_) return QObject::eventFilter(Objet, Evenement);
        const QEvent::Type type = Evenement->type();
        if (Evenement->spontaneous() &&
            (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
             type == QEvent::MouseButtonDblClick)) {
            Retenus_.emplace_back(static_cast<QMouseEvent*>(Evenement)->clone());
            return true;
        }
        if (type == QEvent::Paint && !Peinte_ && Legende() != Legende_) {
            Peinte_ = true;
            // Posted before the button's own handling of the paint posts anything: the second turn comes
            // after what the paint posted has run.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    QMetaObject::invokeMethod(
                        this, [this] { Liberer(); }, Qt::QueuedConnection);
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(Objet, Evenement);
    }

  private:
    QString Legende() const {
        const auto* b = dynamic_cast<const TKSbsSkinButton*>(Bouton_);
        return b != nullptr ? b->Caption() : QString();
    }

    void Liberer() {
        Liberee_ = true;
        Bouton_->removeEventFilter(this);
        QPointer<QWidget> bouton(Bouton_);
        std::vector<std::unique_ptr<QMouseEvent>> retenus = std::move(Retenus_);
        for (const auto& e : retenus) {
            if (bouton == nullptr) break;
            QSpontaneKeyEvent::setSpontaneous(e.get());
            QCoreApplication::sendEvent(bouton, e.get());
        }
        deleteLater();
    }

    QWidget* Bouton_;
    QString Legende_;
    bool Peinte_ = false, Liberee_ = false;
    std::vector<std::unique_ptr<QMouseEvent>> Retenus_;
};

namespace pilote_verrou {

// The ceiling of a command's wait (a state, a dialog on the display): each wait ends on its event; two
// busy processors beside a crowd of browser pages gave the program's steps tens of seconds.
inline constexpr int kPlafondMs = 300000;

inline TFenetreClientNouveau* Fenetre() {
    auto* application = ObtenirApplicationServeurHttp();
    return application != nullptr ? dynamic_cast<TFenetreClientNouveau*>(application->FenetrePrincipale)
                                  : nullptr;
}

inline TEcranClientNouveau* Ecran() {
    auto* application = ObtenirApplicationServeurHttp();
    return application != nullptr && application->Modules != nullptr ? application->Modules->Ecran()
                                                                     : nullptr;
}

// Whether the web service publishes.
inline bool Publiee() {
    auto* application = ObtenirApplicationServeurHttp();
    auto* modules =
        application != nullptr ? dynamic_cast<TRacinePublication*>(application->Modules) : nullptr;
    return modules != nullptr && modules->ServeurHttp().ServiceWeb().Activation();
}

// A wait window on the display, nullptr when none shows.
inline QWidget* AttenteVisible() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (dynamic_cast<TKSCustomPatience*>(w) != nullptr && w->isVisible()) return w;
    return nullptr;
}

inline const char* OuiNon(bool Oui) {
    return Oui ? "oui" : "non";
}

}  // namespace pilote_verrou

inline TPiloteVerrou::TPiloteVerrou() {
    // The standard input, read a line at a time as it comes (unbuffered: what is not read yet stays in the
    // pipe, and the notifier tells again).
    Entree_.open(0, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle);
    Notification_ = std::make_unique<QSocketNotifier>(0, QSocketNotifier::Read);
    QObject::connect(Notification_.get(), &QSocketNotifier::activated, this, [this] { Lire(); });
}

inline void TPiloteVerrou::Lire() {
    const QByteArray ligne = Entree_.readLine();
    if (ligne.isEmpty()) {
        // The input closed: nothing more comes.
        Notification_->setEnabled(false);
        return;
    }
    Commandes_.push_back(ligne.trimmed().toStdString());
    Suivante();
}

inline void TPiloteVerrou::Suivante() {
    if (EnCours_ || Commandes_.empty()) return;
    EnCours_ = true;
    const std::string ligne = Commandes_.front();
    Commandes_.pop_front();
    // From the event loop: a command may open a modal box, which runs its own loop meanwhile.
    QTimer::singleShot(0, this, [this, ligne] { Executer(ligne); });
}

inline void TPiloteVerrou::Repondre() {
    TFenetreClientNouveau* f = pilote_verrou::Fenetre();
    TEcranClientNouveau* e = pilote_verrou::Ecran();
    if (f == nullptr || e == nullptr) {
        std::puts("etat absente");
    } else {
        const std::string utilisateur = e->UtilisateurConnecte();
        std::printf("etat %d verrou %s utilisateur %s frame %s accueil %s affichage %s/%s\n", e->EtatClient(),
                    pilote_verrou::OuiNon(f->Regles().Verrouille()),
                    utilisateur.empty() ? "-" : utilisateur.c_str(),
                    pilote_verrou::OuiNon(f->FrameCourante() != nullptr),
                    pilote_verrou::OuiNon(f->ImageAccueil->isVisible()),
                    f->Navigation().OngletCourant().c_str(), f->Navigation().AffichageCourant().c_str());
    }
    std::fflush(stdout);
    EnCours_ = false;
    Suivante();
}

inline void TPiloteVerrou::Quand(std::function<bool()> Condition, std::function<void()> Suite) {
    auto* sonde = new QTimer(this);
    auto limite = std::make_shared<QDeadlineTimer>(pilote_verrou::kPlafondMs);
    QObject::connect(sonde, &QTimer::timeout, this,
                     [sonde, limite, Condition = std::move(Condition), Suite = std::move(Suite)] {
                         if (!Condition() && !limite->hasExpired()) return;
                         sonde->stop();
                         sonde->deleteLater();
                         Suite();
                     });
    sonde->start(20);
}

inline void TPiloteVerrou::Attendre(int Etat) {
    // The state, and the end of the step that entered it: the tabs follow the state.
    Quand(
        [Etat] {
            TEcranClientNouveau* e = pilote_verrou::Ecran();
            TFenetreClientNouveau* f = pilote_verrou::Fenetre();
            return e != nullptr && f != nullptr && e->EtatClient() == Etat &&
                   !OngletsSelonEtat(static_cast<std::uint8_t>(Etat), f->OngletDisponible("PRM_PUB"),
                                     f->OngletDisponible("PRM_CNX"))
                        .Change;
        },
        [this] { Repondre(); });
}

inline void TPiloteVerrou::Publier() {
    TEcranClientNouveau* e = pilote_verrou::Ecran();
    if (e == nullptr) {
        Repondre();
        return;
    }
    // The press as the step that publishes by itself begins: the state machine's step in state 29 sets 30,
    // then starts publication. The press made there waits in the queue, as a user's does while the program
    // works, and reaches the button once the step is over, before the button has painted its new caption.
    auto precedent = std::make_shared<std::function<void(std::uint8_t, std::uint8_t)>>(e->SurChangementEtat);
    e->SurChangementEtat = [this, precedent](std::uint8_t Ancien, std::uint8_t Nouveau) {
        if (*precedent) (*precedent)(Ancien, Nouveau);
        if (Ancien != 29 || Nouveau != 30) return;
        if (TEcranClientNouveau* ecran = pilote_verrou::Ecran()) ecran->SurChangementEtat = *precedent;
        TFenetreClientNouveau* f = pilote_verrou::Fenetre();
        TKSbsSkinButton* b = f != nullptr ? f->BtnMettreEnServiceBase : nullptr;
        if (b == nullptr || !b->isVisible() || !b->isEnabled()) {
            std::puts("publier absent");
            QTimer::singleShot(0, this, [this] { Repondre(); });
            return;
        }
        const std::string vu = "publier legende " + b->Caption().toStdString();
        QPointer<TKSbsSkinButton> bouton(b);
        // Once the step that entered state 30 is over.
        const auto fin = [this, vu, bouton] {
            Quand(
                [bouton] {
                    TEcranClientNouveau* e = pilote_verrou::Ecran();
                    TFenetreClientNouveau* f = pilote_verrou::Fenetre();
                    return bouton == nullptr || (e != nullptr && f != nullptr && e->EtatClient() == 30 &&
                                                 !OngletsSelonEtat(30, f->OngletDisponible("PRM_PUB"),
                                                                   f->OngletDisponible("PRM_CNX"))
                                                      .Change);
                },
                [this, vu] {
                    std::printf("%s publication %s\n", vu.c_str(),
                                pilote_verrou::OuiNon(pilote_verrou::Publiee()));
                    Repondre();
                });
        };
        const QPoint centre = b->mapToGlobal(b->rect().center());
        if (Souris_.Prete()) {
            // Once the button has handled the release, the second click of a double click made slowly, on
            // the new caption: the desktop's double-click interval set as long as the probe's ceiling for it,
            // so that the click falls within it however slow the machine, then given back.
            new TFiltreRelache(b, [this, fin, bouton, centre] {
                if (bouton == nullptr) {
                    fin();
                    return;
                }
                const int intervalle = QGuiApplication::styleHints()->mouseDoubleClickInterval();
                QGuiApplication::styleHints()->setMouseDoubleClickInterval(pilote_verrou::kPlafondMs);
                new TFiltreRelache(bouton, [fin, intervalle] {
                    QGuiApplication::styleHints()->setMouseDoubleClickInterval(intervalle);
                    fin();
                });
                Souris_.Cliquer(centre);
            });
            // Delivered once the new caption has shown, as a busy program's X event reading would: the
            // press was made on the caption before.
            new TRetenueAppui(b, b->Caption());
            Souris_.Cliquer(centre);
        } else {
            // Once the button has handled the release.
            new TFiltreRelache(b, fin);
            // Without an X server: the press and the release queued, as the X server's would be.
            const QPoint local = b->rect().center();
            QCoreApplication::postEvent(b, new QMouseEvent(QEvent::MouseButtonPress, local, centre,
                                                           Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
            QCoreApplication::postEvent(b, new QMouseEvent(QEvent::MouseButtonRelease, local, centre,
                                                           Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        }
    };
}

inline void TPiloteVerrou::ArreterPublication() {
    std::string arreter;
    Traduire("VelConstArr\xeater_la_publication4", arreter);
    const QString legende = QString::fromStdString(plateforme::Cp1252VersUtf8(arreter));
    auto clic = std::make_shared<bool>(false);
    // Looked at every 20 ms: the button clicked when it can be, until the publication has stopped.
    Quand(
        [legende, clic] {
            if (!pilote_verrou::Publiee()) return true;
            TFenetreClientNouveau* f = pilote_verrou::Fenetre();
            TKSbsSkinButton* b = f != nullptr ? f->BtnMettreEnServiceBase : nullptr;
            if (*clic || b == nullptr || !b->isVisible() || !b->isEnabled() || b->Caption() != legende ||
                MessageEnCoursAffichage() || QApplication::activeModalWidget() != nullptr)
                return false;
            if (!f->isActiveWindow()) {
                f->activateWindow();
                return false;
            }
            // The click runs the command (and any box it opens) before it returns.
            *clic = true;
            QTest::mouseClick(b, Qt::LeftButton);
            *clic = false;
            return !pilote_verrou::Publiee();
        },
        [this] { Repondre(); });
}

inline void TPiloteVerrou::Executer(const std::string& Ligne) {
    std::istringstream mots(Ligne);
    std::string commande, argument;
    mots >> commande >> argument;
    TFenetreClientNouveau* f = pilote_verrou::Fenetre();
    if (commande == "etat") {
        Repondre();
    } else if (commande == "attendre") {
        Attendre(std::atoi(argument.c_str()));
    } else if (commande == "verrouiller" && argument == "bouton") {
        if (f != nullptr) QTest::mouseClick(f->BoutonVerrou, Qt::LeftButton);
        Repondre();
    } else if (commande == "verrouiller" && argument == "inactivite") {
        if (auto* controleur = TControleurActiviteUtilisateur::EnUsage()) controleur->SurExpiration();
        Repondre();
    } else if (commande == "connecter") {
        // Once the button can be clicked: shown, enabled, no message box over the window (the lost
        // connection's is read and closed first, as a user would) and the window active (the button takes
        // the focus as it is pressed, which only an active window gives).
        const auto bouton = []() -> TKSbsSkinButton* {
            TFenetreClientNouveau* fenetre = pilote_verrou::Fenetre();
            auto* b = fenetre != nullptr
                          ? fenetre->findChild<TKSbsSkinButton*>(QStringLiteral("BtnConnecter"))
                          : nullptr;
            if (b == nullptr || !b->isVisible() || !b->isEnabled() || MessageEnCoursAffichage())
                return nullptr;
            if (!fenetre->isActiveWindow()) fenetre->activateWindow();
            return fenetre->isActiveWindow() ? b : nullptr;
        };
        Quand([bouton] { return bouton() != nullptr; },
              [this, bouton] {
                  if (TKSbsSkinButton* b = bouton()) QTest::mouseClick(b, Qt::LeftButton);
                  Repondre();
              });
    } else if (commande == "attente") {
        Quand([] { return pilote_verrou::AttenteVisible() != nullptr; },
              [this] {
                  QWidget* attente = pilote_verrou::AttenteVisible();
                  std::printf("attente %s\n", attente != nullptr && attente->windowModality() != Qt::NonModal
                                                  ? "modale"
                                                  : "libre");
                  Repondre();
              });
    } else if (commande == "deverrouiller" && f != nullptr && QGuiApplication::modalWindow() != nullptr &&
               QGuiApplication::modalWindow() != f->windowHandle()) {
        std::printf("bloque\n");
        Repondre();
    } else if (commande == "deverrouiller") {
        Code_ = argument;
        mots >> MotDePasse_;
        Deverrouillage_ = true;
        // The click returns once the password dialog it opened has closed.
        if (f != nullptr) QTest::mouseClick(f->BoutonVerrou, Qt::LeftButton);
        Deverrouillage_ = false;
        Repondre();
    } else if (commande == "titre") {
        const std::string nom = f != nullptr && Souris_.Prete()
                                    ? Souris_.NomFenetre(static_cast<std::uint32_t>(f->winId()))
                                    : std::string();
        std::printf("titre %s\n", nom.empty() ? "-" : nom.c_str());
        Repondre();
    } else if (commande == "ligne") {
        std::printf("ligne %s\n", f != nullptr ? f->LabelTitre->text().toUtf8().constData() : "-");
        Repondre();
    } else if (commande == "placements") {
        Placements_ = true;
        PlacementsEcrits_ = 0;
        // Each returns once its box has closed.
        if (TKSMenuItem* entree = f != nullptr ? f->Entree("CmdAPropos") : nullptr; entree && entree->OnClick)
            entree->OnClick();
        // Shown at once, alone over the main window (not later, over the password dialog).
        plateforme::AfficherMessage(1, "Placement", std::string(), plateforme::GM_Information,
                                    plateforme::BM_Ok, nullptr, 0, 0, 0, true);
        if (f != nullptr && !f->Regles().Verrouille()) QTest::mouseClick(f->BoutonVerrou, Qt::LeftButton);
        if (f != nullptr) QTest::mouseClick(f->BoutonVerrou, Qt::LeftButton);
        Quand([this] { return PlacementsEcrits_ >= 3; },
              [this] {
                  Placements_ = false;
                  TFenetreClientNouveau* fenetre = pilote_verrou::Fenetre();
                  const int minimiser =
                      fenetre != nullptr && Souris_.Prete()
                          ? Souris_.ActionPermise(static_cast<std::uint32_t>(fenetre->winId()),
                                                  "_NET_WM_ACTION_MINIMIZE")
                          : -1;
                  std::printf("actions %s\n", minimiser < 0   ? "-"
                                              : minimiser > 0 ? "minimiser"
                                                              : "sans minimiser");
                  Repondre();
              });
    } else if (commande == "publier") {
        Publier();
    } else if (commande == "arreter") {
        ArreterPublication();
    } else if (commande == "quitter") {
        Repondre();
        QTimer::singleShot(0, [] {
            TFenetreClientNouveau* fenetre = pilote_verrou::Fenetre();
            if (TKSMenuItem* entree = fenetre != nullptr ? fenetre->Entree("CmdQuitter") : nullptr;
                entree != nullptr && entree->OnClick)
                entree->OnClick();
        });
    } else if (commande == "ctrl+q") {
        Repondre();
        QTimer::singleShot(0, [] {
            QWidget* active = QApplication::activeWindow();
            QWidget* cible =
                active != nullptr && active->focusWidget() != nullptr ? active->focusWidget() : active;
            if (cible != nullptr) QTest::keyClick(cible, Qt::Key_Q, Qt::ControlModifier);
        });
    } else if (commande == "alt+f4") {
        Repondre();
        QTimer::singleShot(0, [] {
            QWidget* active = QApplication::activeWindow();
            if (active == nullptr || active->windowHandle() == nullptr) return;
            QCloseEvent fermeture;
            QSpontaneKeyEvent::setSpontaneous(&fermeture);
            QCoreApplication::sendEvent(active->windowHandle(), &fermeture);
        });
    } else if (commande == "fermer" && argument == "bouton") {
        TKSFlatBoutonImage* b =
            f != nullptr && f->Titre() != nullptr ? f->Titre()->BoutonFermerControle() : nullptr;
        if (b == nullptr || !b->isVisible() || !Souris_.Prete()) {
            std::puts("fermer absent");
            Repondre();
        } else {
            const QPoint centre = b->mapToGlobal(b->rect().center());
            Repondre();
            QTimer::singleShot(0, [this, centre] { Souris_.Cliquer(centre); });
        }
    } else if (commande == "session" && argument == "fin") {
        Repondre();
        QTimer::singleShot(0, [] {
            QEvent fin(QEvent::Quit);
            QCoreApplication::sendEvent(QCoreApplication::instance(), &fin);
        });
    } else if (commande == "capture") {
        QPixmap image;
        if (f != nullptr) {
            if (QScreen* ecran = f->screen()) image = ecran->grabWindow(f->winId());
            if (image.isNull()) image = f->grab();
        }
        if (image.isNull() || !image.save(QString::fromStdString(argument), "PNG"))
            std::puts("capture impossible");
        Repondre();
    } else {
        std::printf("inconnue %s\n", Ligne.c_str());
        std::fflush(stdout);
        EnCours_ = false;
        Suivante();
    }
}

inline bool TPiloteVerrou::eventFilter(QObject* Objet, QEvent* Evenement) {
    if (Evenement->type() != QEvent::Show) return QObject::eventFilter(Objet, Evenement);
    auto* boite = dynamic_cast<TKSCustomBoiteDeDialogue*>(Objet);
    if (boite != nullptr && Placements_) {
        const char* nom = dynamic_cast<TAboutBox*>(Objet)            ? "apropos"
                          : dynamic_cast<TPasswordDlgSkinee*>(Objet) ? "connexion"
                                                                     : "message";
        QPointer<TKSCustomBoiteDeDialogue> garde(boite);
        // Once on the display, where the window system placed it (TMesurePlacement); then closed (cancelled).
        TMesurePlacement::Apres(boite, pilote_verrou::Fenetre(), nom, [this, garde] {
            ++PlacementsEcrits_;
            if (garde != nullptr) garde->close();
        });
        return QObject::eventFilter(Objet, Evenement);
    }
    const char* repondeur = std::getenv("TV_SONDE_QUESTION");
    if (boite != nullptr && dynamic_cast<TPasswordDlgSkinee*>(Objet) == nullptr &&
        (repondeur == nullptr || *repondeur == 0)) {
        // A message box (the lost connection's, for one): read and closed, as a user would; the connection
        // state machine takes no step while one shows.
        std::puts("boite");
        std::fflush(stdout);
        QTimer::singleShot(300, boite, [boite] { boite->close(); });
        return QObject::eventFilter(Objet, Evenement);
    }
    if (Deverrouillage_)
        if (auto* dialogue = dynamic_cast<TPasswordDlgSkinee*>(Objet)) {
            // Typed once the dialog is on the display, as a user would (on a real X server input sent
            // before the window is mapped is lost).
            QPointer<TPasswordDlgSkinee> garde(dialogue);
            auto* sonde = new QTimer(this);
            auto limite = std::make_shared<QDeadlineTimer>(pilote_verrou::kPlafondMs);
            const std::string code = Code_, motDePasse = MotDePasse_;
            QObject::connect(sonde, &QTimer::timeout, this, [sonde, limite, garde, code, motDePasse] {
                QWindow* fenetre = garde != nullptr ? garde->windowHandle() : nullptr;
                // On the display and active (its OK button takes the focus as it is pressed).
                const bool pret =
                    garde != nullptr && fenetre != nullptr && fenetre->isExposed() && garde->isActiveWindow();
                if (garde != nullptr && !garde->isActiveWindow()) garde->activateWindow();
                if (garde != nullptr && !pret && !limite->hasExpired()) return;
                sonde->stop();
                sonde->deleteLater();
                if (garde == nullptr || !garde->isVisible()) return;
                garde->EditLogin->clear();
                QTest::keyClicks(garde->EditLogin, QString::fromStdString(code));
                QTest::keyClicks(garde->EditMotDePasse, QString::fromStdString(motDePasse));
                if (TKSbsSkinButton* ok = garde->Bouton(KSBOK)) QTest::mouseClick(ok, Qt::LeftButton);
            });
            sonde->start(20);
        }
    return QObject::eventFilter(Objet, Evenement);
}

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
//
// With "--connexion CODE MOTDEPASSE" or "--modale message|dialogue" as its first arguments it runs the
// program itself (ExecuterProgramme, the rest of the command line given to it) and acts as the user at the
// login dialog: when the dialog the start-up made is shown, it writes "licence <state> <oui|non>" (the
// connection state then, and whether the dialog shown is the one the start-up made), then, once it is on
// the display, "planning <the dialog's planning line>" (UTF-8) and, once the window system has placed it,
// "placement <dx> <dy> ..." (from the main window's centre to the dialog's, with both frames: placement_x.h),
// then either types the code and password in the dialog and clicks "Valider" (once the dialog is on the
// display; again, writing
// "reprise", while the dialog still waits five seconds later), or opens a modal box over it (a message box,
// or the password dialog of the local users), writing "modale" when it opens and "modale finie" when it
// returns. With "--annuler" it runs the program the same way and, each time the login dialog shows, writes
// "licence <state>" and clicks its cancel button ("annule"); each message box that shows is written "boite"
// and closed, as a user reading it would.
// With "--verrou CODE MOTDEPASSE" it acts at the login dialog as with --connexion, then drives the main
// window's lock from commands read on its standard input (pilote_verrou.h).
// With "--attente-verrou-longue" it runs the program itself (ExecuterProgramme, the rest of the command line
// given to it), a settings save waiting for its lock at most ten minutes instead of a second
// (TBorneVerrouEssai), so that a test finds the start in that wait and stops it there.
// With TV_SONDE_QUESTION set to "oui" or "non" it answers the message boxes (the password dialog aside) as a
// user reading them: each box shown writes "boite <caption> | <its buttons left to right> | <the first line
// of its message> | etat <connection state> | <oui when it is counted as a message box shown modally, else
// non>" (UTF-8); once the box is on the display (and, with TV_SONDE_QUESTION_FEU naming a file, once that
// file exists: the user who takes a while) its "&Oui" (or "&Non") is clicked, writing "reponse oui" (or
// "reponse non") once, and clicked again while the box stays (a click too soon after a question the program
// asked by itself showed answers nothing), or, without that button, the box is closed. The program's exit
// code is the probe's. With TV_SONDE_CAPTURE naming a PNG file, once the connection reaches state 30 (the
// base published) and the main window shows, the probe takes that window as the display shows it (the
// screen's picture of the window, so that its shape and frame are the real ones) into the file and writes
// "capture faite <width>x<height>" (or "capture impossible"). With TV_SONDE_FENETRES naming a folder, the
// probe compares windows as a screen picture shows them with what they render: the login dialog (before
// typing), then, once the base is published, the main window, the first drop-down of the main menu, a
// confirmation box (Yes / No), the drag ghost and the bubble of the lists; each window, and the capture
// above, is taken once it has painted on the display (exposed, then a repaint asked and ended), never after a
// fixed delay. The screen picture is the X window dump of the root window
// ("xwd -root", which reads each window through its colormap, as the capture and sharing tools do); for each
// window it writes "fenetre <name> <width>x<height> <share in percent of the pixels inside the window's shape
// equal to its rendering> <uniforme|variee>" (or "fenetre <name> absente : <why>": "detruite" when it went
// away, "cachee apres sa peinture", "fermee avant sa peinture" when it no longer shows and had not painted
// (or never painted within the ceiling), "sans barre de menu" for a main window without its menu strip,
// "pas ouverte" for a drop-down that did not open within the ceiling; or "fenetre <name> sans xwd : <why>")
// and keeps <name>_ecran.png and <name>_rendu.png in the folder (a drop-down that the application's loss of
// the activation closed before it painted is opened again, writing "menu rouvert"); then "fenetres faites".
// Then, with the mouse of the X server's test extension (real presses and releases, as a user's): with the
// main window active, a confirmation box is opened and its "Non" clicked; once it has closed, "activation
// rendue oui" when the main window is the active window again ("non" after a ceiling); then, with no window
// of the program active (a window of the probe's own took the activation and hid), one click on the main
// window's publication button: "premier clic <the clicks its handler got>" (once one came, or after a
// ceiling; "premier clic absent : <sans fenetre principale|bouton absent|bouton cache|bouton inactif>"
// without the window or a button to click, "premier clic sans xtest" without the extension); then "activation
// faite".
#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/application_serveur_http.h"
#include "app/demarrage.h"
#include "app/fenetre_programme.h"
#include "app/fenetres/bureau_application.h"
#include "app/fenetres/dialogue_mot_de_passe.h"
#include "app/fenetres/ecran_licence.h"
#include "app/fenetres/principale/fenetre_client_nouveau.h"
#include "app/options_asan.h"
#include "app/publication/ecran_client_nouveau.h"
#include "app/publication/fiche_net_client_http.h"
#include "app/publication/hote_globales.h"
#include "app/sonde_fenetre/pilote_verrou.h"
#include "app/sonde_fenetre/placement_x.h"
#include "app/sonde_fenetre/souris_x.h"
#include "clientserver/codec/trace_protocole.h"
#include "clientserver/dataclient/fiche_net_client.h"
#include "foundation/object/classe_finalisable.h"
#include "platform/files/fichier_verrou.h"
#include "platform/interface_utilisateur.h"
#include "ui/controls/menus/fenetre_menu.h"
#include "ui/controls/menus/main_menu.h"
#include "ui/controls/menus/popup_menu.h"
#include "ui/controls/skinnes/bouton_skin.h"
#include "ui/controls/skinnes/controles_skin.h"
#include "ui/dialogs/boite_dialogue.h"
#include "ui/dialogs/messages/boites_n_check_box.h"
#include "ui/dialogs/messages/message_en_cours.h"
#include "ui/dialogs/patience/patience.h"
#include "ui/dialogs/patience/progression.h"
#include "ui/dialogs/skin_color_dialog.h"
#include "ui/lists/fantome.h"
#include "ui/printing/canvas_destination.h"

namespace {

// The ceiling of the probe's waits for a window's paint, a window's appearance or the screen dump. Each wait
// ends on its event; on two processors shared with a crowd of browser pages, the X server and the probe
// get a small share of them, and waits of more than 20 s were seen there.
constexpr int kPlafondMs = 120000;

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
    Ligne("bulles",
          application->Bureau() != nullptr && application->Bureau()->GestionnaireBulles() != nullptr);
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

// The screen as the X window dump of the root window shows it ("xwd -root": a header of 25 big-endian
// 32-bit fields, the window's name, 12 bytes per colour, then the rows of 24- or 32-bit pixels); a null
// image, and why in Raison, when xwd is missing, fails or its output cannot be read. The dump takes a
// fraction of a second on its own; it is given the probe's ceiling.
QImage ImageEcranXwd(std::string& Raison) {
    QProcess xwd;
    xwd.start(QStringLiteral("xwd"), {QStringLiteral("-root"), QStringLiteral("-silent")});
    if (!xwd.waitForStarted(kPlafondMs)) {
        Raison = "ne démarre pas (" + xwd.errorString().toStdString() + ")";
        return {};
    }
    if (!xwd.waitForFinished(kPlafondMs)) {
        Raison = "pas finie en " + std::to_string(kPlafondMs / 1000) + " s";
        xwd.kill();
        xwd.waitForFinished(10000);
        return {};
    }
    if (xwd.exitStatus() != QProcess::NormalExit || xwd.exitCode() != 0) {
        Raison = "code " + std::to_string(xwd.exitCode()) + " : " +
                 xwd.readAllStandardError().left(200).simplified().toStdString();
        return {};
    }
    Raison = "image illisible";
    const QByteArray d = xwd.readAllStandardOutput();
    const auto champ = [&d](int i) -> std::uint32_t {
        const auto* o = reinterpret_cast<const unsigned char*>(d.constData()) + 4 * i;
        return std::uint32_t{o[0]} << 24 | std::uint32_t{o[1]} << 16 | std::uint32_t{o[2]} << 8 | o[3];
    };
    if (d.size() < 100) return {};
    const std::uint32_t entete = champ(0), largeur = champ(4), hauteur = champ(5), ordre = champ(7),
                        bits = champ(11), ligne = champ(12), couleurs = champ(19);
    const std::uint64_t debut = std::uint64_t{entete} + 12ull * couleurs;
    if ((bits != 24 && bits != 32) || largeur == 0 || largeur > 16384 || hauteur > 16384 ||
        ligne < largeur * (bits / 8) || debut + std::uint64_t{ligne} * hauteur > std::uint64_t(d.size()))
        return {};
    QImage image(static_cast<int>(largeur), static_cast<int>(hauteur), QImage::Format_RGB32);
    const auto* pixels = reinterpret_cast<const unsigned char*>(d.constData()) + debut;
    const std::uint32_t n = bits / 8;
    for (std::uint32_t y = 0; y < hauteur; ++y)
        for (std::uint32_t x = 0; x < largeur; ++x) {
            const unsigned char* p = pixels + std::uint64_t{y} * ligne + x * n;
            // LSB first: blue, green, red (then the unused byte); MSB first: the other way round.
            const unsigned char* q = ordre == 0 ? p : p + n - 3;
            image.setPixel(static_cast<int>(x), static_cast<int>(y),
                           ordre == 0 ? qRgb(q[2], q[1], q[0]) : qRgb(q[0], q[1], q[2]));
        }
    return image;
}

// Compares a window as the screen picture shows it with what it renders, inside its shape (see above).
void ComparerFenetre(const std::string& Dossier, const char* Nom, QWidget* Fenetre, bool Peinte = true) {
    if (Fenetre == nullptr || !Fenetre->isVisible()) {
        std::printf("fenetre %s absente : %s\n", Nom,
                    Fenetre == nullptr ? "detruite"
                    : Peinte           ? "cachee apres sa peinture"
                                       : "fermee avant sa peinture");
        std::fflush(stdout);
        return;
    }
    std::string raison;
    const QImage ecran = ImageEcranXwd(raison);
    if (ecran.isNull()) {
        std::printf("fenetre %s sans xwd : %s\n", Nom, raison.c_str());
        std::fflush(stdout);
        return;
    }
    const QRect r(Fenetre->mapToGlobal(QPoint(0, 0)), Fenetre->size());
    const QImage vu = ecran.copy(r);
    const QImage rendu = Fenetre->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRegion forme = Fenetre->mask().isEmpty() ? QRegion(Fenetre->rect()) : Fenetre->mask();
    long egaux = 0, total = 0;
    bool uniforme = true;
    QRgb premier = 0;
    for (const QRect& bande : forme.intersected(QRect(QPoint(0, 0), vu.size().boundedTo(rendu.size()))))
        for (int y = bande.top(); y <= bande.bottom(); ++y)
            for (int x = bande.left(); x <= bande.right(); ++x) {
                const QRgb v = vu.pixel(x, y);
                if (total == 0) premier = v;
                uniforme = uniforme && v == premier;
                egaux += v == rendu.pixel(x, y) ? 1 : 0;
                ++total;
            }
    const QString base = QString::fromStdString(Dossier) + QLatin1Char('/') + QLatin1String(Nom);
    vu.save(base + QStringLiteral("_ecran.png"), "PNG");
    rendu.save(base + QStringLiteral("_rendu.png"), "PNG");
    std::printf("fenetre %s %dx%d %ld %s\n", Nom, r.width(), r.height(), total > 0 ? egaux * 100 / total : 0,
                uniforme ? "uniforme" : "variee");
    std::fflush(stdout);
}

// Runs Suite once Fenetre has painted on the display: the window exposed, then a repaint asked and its
// paint ended (the backing store flushed to the server), so that the screen picture taken next shows what
// the window draws, however busy the machine. A window that never paints, or goes away, runs Suite after
// a generous ceiling (the comparison then tells what the screen showed). The object frees itself.
class TAttentePeinture : public QObject {
  public:
    // Suite is told whether the window painted (false: the ceiling, or the window went away).
    static void Apres(QWidget* Fenetre, std::function<void(bool Peinte)> Suite) {
        new TAttentePeinture(Fenetre, std::move(Suite));
    }

  protected:
    bool eventFilter(QObject* Objet, QEvent* Evenement) override {
        // The paint runs inside the update request's handling: once it returns, the window is flushed.
        if (Demande_ && Objet == Fenetre_ &&
            (Evenement->type() == QEvent::UpdateRequest || Evenement->type() == QEvent::Paint))
            QTimer::singleShot(0, this, [this] { Finir(true); });
        return QObject::eventFilter(Objet, Evenement);
    }

  private:
    TAttentePeinture(QWidget* Fenetre, std::function<void(bool)> Suite)
        : Fenetre_(Fenetre), Suite_(std::move(Suite)) {
        if (Fenetre_ != nullptr) Fenetre_->installEventFilter(this);
        QObject::connect(&Sonde_, &QTimer::timeout, this, [this] { Regarder(); });
        Sonde_.start(20);
        Plafond_.setSingleShot(true);
        QObject::connect(&Plafond_, &QTimer::timeout, this, [this] { Finir(false); });
        Plafond_.start(kPlafondMs);
        Regarder();
    }

    void Regarder() {
        if (Fenetre_ == nullptr) {
            Finir(false);
            return;
        }
        if (Demande_ || !Fenetre_->isVisible() || Fenetre_->windowHandle() == nullptr ||
            !Fenetre_->windowHandle()->isExposed())
            return;
        Demande_ = true;
        Sonde_.stop();
        Fenetre_->update();
    }

    void Finir(bool Peinte) {
        if (Fini_) return;
        Fini_ = true;
        Sonde_.stop();
        Plafond_.stop();
        if (Fenetre_ != nullptr) Fenetre_->removeEventFilter(this);
        deleteLater();
        if (Suite_) Suite_(Peinte);
    }

    QPointer<QWidget> Fenetre_;
    std::function<void(bool)> Suite_;
    QTimer Sonde_, Plafond_;
    bool Demande_ = false, Fini_ = false;
};

// Compares Fenetre once it has painted (TAttentePeinture), then runs Suite.
void ComparerApresPeinture(const std::string& Dossier, const char* Nom, QWidget* Fenetre,
                           std::function<void()> Suite = {}) {
    QPointer<QWidget> fenetre(Fenetre);
    TAttentePeinture::Apres(Fenetre, [Dossier, Nom, fenetre, Suite = std::move(Suite)](bool Peinte) {
        ComparerFenetre(Dossier, Nom, fenetre, Peinte);
        if (Suite) Suite();
    });
}

// The user at the login dialog of the running program (see above).
class TUtilisateurLogin : public QObject {
  public:
    TUtilisateurLogin(std::string Action, std::string Code, std::string MotDePasse)
        : Action_(std::move(Action)), Code_(std::move(Code)), MotDePasse_(std::move(MotDePasse)) {}

  protected:
    bool eventFilter(QObject* Objet, QEvent* Evenement) override {
        if (Evenement->type() == QEvent::Show && Action_ == "--annuler") {
            if (auto* dialogue = dynamic_cast<TEcranLicence*>(Objet)) {
                Annuler(dialogue);
            } else if (auto* boite = dynamic_cast<TKSCustomBoiteDeDialogue*>(Objet)) {
                // A message box the user reads and closes.
                std::puts("boite");
                std::fflush(stdout);
                QTimer::singleShot(300, boite, [boite] { boite->close(); });
            }
            return QObject::eventFilter(Objet, Evenement);
        }
        if (Evenement->type() == QEvent::Show && !Vu_)
            if (auto* dialogue = dynamic_cast<TEcranLicence*>(Objet)) {
                Vu_ = true;
                auto* application = ObtenirApplicationServeurHttp();
                TEcranClientNouveau* ecran = application != nullptr && application->Modules != nullptr
                                                 ? application->Modules->Ecran()
                                                 : nullptr;
                std::printf(
                    "licence %d %s\n", ecran != nullptr ? ecran->EtatClient() : -1,
                    application != nullptr && application->EcranLicenceFenetre() == dialogue ? "oui" : "non");
                std::fflush(stdout);
                // Once the dialog is on the display, as a user would: on a real X server the window is
                // mapped some time after Show, and input sent before that is lost.
                AttendreAffichage(dialogue);
            }
        return QObject::eventFilter(Objet, Evenement);
    }

  private:
    // "--annuler": each time the login dialog shows, writes "licence <state>" and, once it is on the display,
    // clicks its cancel button, writing "annule".
    void Annuler(TEcranLicence* Dialogue) {
        auto* application = ObtenirApplicationServeurHttp();
        TEcranClientNouveau* ecran = application != nullptr && application->Modules != nullptr
                                         ? application->Modules->Ecran()
                                         : nullptr;
        std::printf("licence %d\n", ecran != nullptr ? ecran->EtatClient() : -1);
        std::fflush(stdout);
        QPointer<TEcranLicence> dialogue(Dialogue);
        QTimer::singleShot(200, Dialogue, [dialogue] {
            if (dialogue == nullptr || !dialogue->isVisible()) return;
            QTest::mouseClick(dialogue->BtnAnnuler, Qt::LeftButton);
            std::puts("annule");
            std::fflush(stdout);
        });
    }

    void AttendreAffichage(TEcranLicence* Dialogue) {
        QWindow* fenetre = Dialogue->windowHandle();
        if (fenetre != nullptr && fenetre->isExposed()) {
            Agir(*Dialogue);
            return;
        }
        QTimer::singleShot(20, Dialogue, [this, Dialogue] { AttendreAffichage(Dialogue); });
    }

    void Agir(TEcranLicence& Dialogue) {
        std::printf("planning %s\n", Dialogue.LabelNomPlanning->text().toUtf8().constData());
        std::fflush(stdout);
        // Where the dialog is, from the main window's centre to its own, once the window system has placed
        // it (TMesurePlacement); then the user's action.
        auto* application = ObtenirApplicationServeurHttp();
        QWidget* principale = application != nullptr ? application->FenetrePrincipale : nullptr;
        if (principale == nullptr) {
            Continuer(Dialogue);
            return;
        }
        QPointer<TEcranLicence> dialogue(&Dialogue);
        TMesurePlacement::Apres(&Dialogue, principale, std::string(), [this, dialogue] {
            if (dialogue != nullptr) Continuer(*dialogue);
        });
    }

    // What the user does at the dialog once it is on the display and placed.
    void Continuer(TEcranLicence& Dialogue) {
        if (Action_ == "--connexion" || Action_ == "--verrou") {
            const char* dossier = std::getenv("TV_SONDE_FENETRES");
            if (dossier == nullptr || *dossier == 0) {
                Saisir(Dialogue);
                return;
            }
            // The dialog as the screen shows it once it has painted, then the login.
            QPointer<TEcranLicence> dialogue(&Dialogue);
            ComparerApresPeinture(dossier, "login", &Dialogue, [this, dialogue] {
                if (dialogue != nullptr) Saisir(*dialogue);
            });
            return;
        }
        std::puts("modale");
        std::fflush(stdout);
        if (Code_ == "dialogue") {
            auto* application = ObtenirApplicationServeurHttp();
            TFicheNetClientHttp* client = application->Modules->NetClient();
            TPasswordDlgSkinee mots(client->Fiche().BaseUtilisateurs());
            mots.Saisir("", true, false, false);
        } else {
            plateforme::AfficherMessage(1, "Bo\xEEte modale", "Sonde", plateforme::GM_Information,
                                        plateforme::BM_Ok);
        }
        std::puts("modale finie");
        std::fflush(stdout);
    }

    // Types the code and password and clicks "Valider". On a loaded machine a real X server can lose that
    // input (the dialog still waits a few seconds later): then, as a user would, the probe empties the fields
    // and types again, writing "reprise", at most four more times.
    void Saisir(TEcranLicence& Dialogue) {
        Dialogue.EditLogin->clear();
        Dialogue.EditMotDePasse->clear();
        QTest::keyClicks(Dialogue.EditLogin, QString::fromStdString(Code_));
        QTest::keyClick(Dialogue.EditLogin, Qt::Key_Return);
        QTest::keyClicks(Dialogue.EditMotDePasse, QString::fromStdString(MotDePasse_));
        QTest::mouseClick(Dialogue.BtnValider, Qt::LeftButton);
        QPointer<TEcranLicence> dialogue(&Dialogue);
        QTimer::singleShot(5000, this, [this, dialogue] {
            if (dialogue == nullptr || !dialogue->isVisible() || ++Reprises_ > 4) return;
            std::puts("reprise");
            std::fflush(stdout);
            Saisir(*dialogue);
        });
    }

    std::string Action_, Code_, MotDePasse_;
    bool Vu_ = false;
    int Reprises_ = 0;
};

// The program's main window once the base is published (state 30) and the window shows; nullptr before.
QWidget* FenetrePrincipalePubliee() {
    auto* application = ObtenirApplicationServeurHttp();
    TEcranClientNouveau* ecran =
        application != nullptr && application->Modules != nullptr ? application->Modules->Ecran() : nullptr;
    QWidget* fenetre = application != nullptr ? application->FenetrePrincipale : nullptr;
    if (ecran == nullptr || ecran->EtatClient() != 30 || fenetre == nullptr || !fenetre->isVisible())
        return nullptr;
    return fenetre;
}

// Takes the main window into Fichier once the base is published and the window shows (see above).
class TCaptureFenetre : public QObject {
  public:
    explicit TCaptureFenetre(std::string Fichier) : Fichier_(std::move(Fichier)) {
        QObject::connect(&Minuteur_, &QTimer::timeout, this, [this] { Regarder(); });
        Minuteur_.start(100);
    }

  private:
    void Regarder() {
        QWidget* fenetre = FenetrePrincipalePubliee();
        if (fenetre == nullptr) return;
        Minuteur_.stop();
        // Once the window manager-less server has mapped the window and the window has painted.
        QPointer<QWidget> garde(fenetre);
        TAttentePeinture::Apres(fenetre, [this, garde](bool) {
            QWidget* fenetre = garde;
            QScreen* ecranX = fenetre != nullptr ? fenetre->screen() : nullptr;
            const QPixmap image = ecranX != nullptr ? ecranX->grabWindow(fenetre->winId()) : QPixmap();
            if (!image.isNull() && image.save(QString::fromStdString(Fichier_), "PNG"))
                std::printf("capture faite %dx%d\n", image.width(), image.height());
            else
                std::puts("capture impossible");
            std::fflush(stdout);
        });
    }

    std::string Fichier_;
    QTimer Minuteur_;
};

// Once the base is published (and the main window's capture taken): the main window, a drop-down of the
// main menu, a confirmation box, the drag ghost and the bubble, each compared (ComparerFenetre).
class TControleFenetres : public QObject {
  public:
    explicit TControleFenetres(std::string Dossier) : Dossier_(std::move(Dossier)) {
        QObject::connect(&Minuteur_, &QTimer::timeout, this, [this] { Regarder(); });
        Minuteur_.start(100);
    }

  private:
    void Regarder() {
        QWidget* fenetre = FenetrePrincipalePubliee();
        if (fenetre == nullptr) return;
        Minuteur_.stop();
        QPointer<QWidget> principale(fenetre);
        ComparerApresPeinture(Dossier_, "principale", fenetre, [this, principale] {
            if (principale) Menu(*principale);
        });
    }

    // The first drop-down, opened and compared. The toolkit closes every drop-down when the application
    // loses the activation: as the drop-down takes the focus, the X server's focus passes through no window
    // of the program, and on busy processors the program can see that before the drop-down's focus. A
    // drop-down so closed before it painted is opened again, as a user would, writing "menu rouvert" (at most
    // kOuverturesMenu times).
    void Menu(QWidget& Principale, int Ouverture = 1) {
        TKSBarreMenu* barre = nullptr;
        for (QWidget* w : Principale.findChildren<QWidget*>())
            if (barre == nullptr) barre = dynamic_cast<TKSBarreMenu*>(w);
        if (barre == nullptr) {
            std::puts("fenetre menu absente : sans barre de menu");
            std::fflush(stdout);
            Boite();
            return;
        }
        auto desactivee = std::make_shared<bool>(false);
        auto suivi = std::make_shared<QMetaObject::Connection>(
            QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
                             [desactivee](Qt::ApplicationState Etat) {
                                 if (Etat != Qt::ApplicationActive) *desactivee = true;
                             }));
        barre->Ouvrir(0);
        QPointer<TKSBarreMenu> garde(barre);
        QPointer<QWidget> principale(&Principale);
        Quand([garde] { return garde == nullptr || garde->DropDown() != nullptr; },
              [this, garde, principale, desactivee, suivi, Ouverture] {
                  QPointer<QWidget> menu(garde ? garde->DropDown() : nullptr);
                  if (menu == nullptr) {
                      QObject::disconnect(*suivi);
                      std::puts(garde == nullptr ? "fenetre menu absente : sans barre de menu"
                                                 : "fenetre menu absente : pas ouverte");
                      std::fflush(stdout);
                      QTimer::singleShot(0, this, [this] { Boite(); });
                      return;
                  }
                  TAttentePeinture::Apres(
                      menu, [this, menu, principale, desactivee, suivi, Ouverture](bool Peinte) {
                          QObject::disconnect(*suivi);
                          if (menu == nullptr && *desactivee && principale != nullptr &&
                              Ouverture < kOuverturesMenu) {
                              std::puts("menu rouvert");
                              std::fflush(stdout);
                              QTimer::singleShot(0, this, [this, principale, Ouverture] {
                                  if (principale != nullptr) Menu(*principale, Ouverture + 1);
                              });
                              return;
                          }
                          ComparerFenetre(Dossier_, "menu", menu, Peinte);
                          if (menu != nullptr) menu->close();
                          QTimer::singleShot(0, this, [this] { Boite(); });
                      });
              });
    }

    static constexpr int kOuverturesMenu = 5;

    // The box visible among the top-level windows, nullptr when none is.
    static TKSCustomBoiteDeDialogue* BoiteVisible() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* b = dynamic_cast<TKSCustomBoiteDeDialogue*>(w); b != nullptr && b->isVisible())
                return b;
        return nullptr;
    }

    // The box runs its own loop: the comparison and the answer come from timers inside it.
    void Boite() {
        Quand([] { return BoiteVisible() != nullptr; },
              [this] {
                  QPointer<TKSCustomBoiteDeDialogue> boite(BoiteVisible());
                  ComparerApresPeinture(Dossier_, "confirmation", boite, [boite] {
                      if (boite != nullptr) boite->close();
                  });
              });
        plateforme::AfficherMessage(1, "Publier la base ?", "Sonde", plateforme::GM_Confirmation,
                                    plateforme::BM_Oui | plateforme::BM_Non);
        Fantome(false);
    }

    // Runs Suite once Condition holds, looked at every 20 ms, or after a generous ceiling.
    void Quand(std::function<bool()> Condition, std::function<void()> Suite) {
        auto* sonde = new QTimer(this);
        auto debut = std::make_shared<QDeadlineTimer>(kPlafondMs);
        QObject::connect(sonde, &QTimer::timeout, this,
                         [sonde, debut, Condition = std::move(Condition), Suite = std::move(Suite)] {
                             if (!Condition() && !debut->hasExpired()) return;
                             sonde->stop();
                             sonde->deleteLater();
                             Suite();
                         });
        sonde->start(20);
    }

    void Fantome(bool Bulle) {
        TFantome& fantome = CreerFantome();
        fantome.Skinne = true;
        fantome.Bulle = Bulle;
        fantome.resize(132, 23);
        fantome.SetTexte(Bulle ? QStringLiteral("Ajouter des utilisateurs") : QStringLiteral("Dupont Marie"));
        fantome.SetCouleurs(0xE1FFFF, 0);
        fantome.Placer(QPoint(300, 300));
        fantome.show();
        fantome.raise();
        ComparerApresPeinture(Dossier_, Bulle ? "bulle" : "fantome", &fantome, [this, Bulle] {
            DetruireFantome();
            if (!Bulle) {
                Fantome(true);
                return;
            }
            std::puts("fenetres faites");
            std::fflush(stdout);
            Activation();
        });
    }

    // The main window made active, then a confirmation box opened over it and its "Non" clicked with the X
    // mouse; once the box has closed, whether the main window is active again.
    void Activation() {
        QPointer<QWidget> principale(FenetrePrincipalePubliee());
        if (principale == nullptr || !Souris_.Prete()) {
            std::puts(principale == nullptr ? "premier clic absent : sans fenetre principale"
                                            : "premier clic sans xtest");
            std::puts("activation faite");
            std::fflush(stdout);
            return;
        }
        principale->activateWindow();
        Quand([principale] { return principale == nullptr || principale->isActiveWindow(); },
              [this, principale] {
                  // The box runs its own loop: the click comes from a timer inside it, once it is active.
                  Quand(
                      [] {
                          TKSCustomBoiteDeDialogue* b = BoiteVisible();
                          return b != nullptr && b->isActiveWindow() && b->Bouton(KSBNo) != nullptr;
                      },
                      [this] {
                          if (TKSCustomBoiteDeDialogue* b = BoiteVisible()) {
                              TKSbsSkinButton* non = b->Bouton(KSBNo);
                              if (non == nullptr || !Souris_.Cliquer(non->mapToGlobal(non->rect().center())))
                                  b->close();
                          }
                      });
                  plateforme::AfficherMessage(1, "Publier la base ?", "Sonde", plateforme::GM_Confirmation,
                                              plateforme::BM_Oui | plateforme::BM_Non);
                  Quand([principale] { return principale == nullptr || principale->isActiveWindow(); },
                        [this, principale] {
                            std::printf(
                                "activation rendue %s\n",
                                principale != nullptr && principale->isActiveWindow() ? "oui" : "non");
                            std::fflush(stdout);
                            PremierClic(principale);
                        });
              });
    }

    // With no window of the program active (a plain window of the probe's takes the activation and hides,
    // which gives it to no one), one X click on the publication button of the main window: the press that
    // activates the window must act too.
    void PremierClic(QPointer<QWidget> Principale) {
        auto* fenetre = dynamic_cast<TFenetreClientNouveau*>(Principale.data());
        QPointer<TKSbsSkinButton> bouton(fenetre != nullptr ? fenetre->BtnMettreEnServiceBase : nullptr);
        if (bouton == nullptr || !bouton->isVisible() || !bouton->isEnabled()) {
            std::printf("premier clic absent : bouton %s\n", bouton == nullptr      ? "absent"
                                                             : !bouton->isVisible() ? "cache"
                                                                                    : "inactif");
            std::puts("activation faite");
            std::fflush(stdout);
            return;
        }
        auto* autre = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint);
        autre->setGeometry(QRect(Principale->geometry().bottomRight() + QPoint(10, 10), QSize(40, 40)));
        autre->show();
        autre->activateWindow();
        QPointer<QWidget> garde(autre);
        Quand([garde] { return garde == nullptr || garde->isActiveWindow(); },
              [this, garde, bouton] {
                  if (garde != nullptr) garde->hide();
                  Quand([] { return QApplication::activeWindow() == nullptr; },
                        [this, garde, bouton] {
                            if (garde != nullptr) garde->deleteLater();
                            if (bouton == nullptr) return;
                            auto clics = std::make_shared<int>(0);
                            auto action = bouton->OnClick;
                            bouton->OnClick = [clics](QWidget*) { ++*clics; };
                            Souris_.Cliquer(bouton->mapToGlobal(bouton->rect().center()));
                            Quand([clics] { return *clics > 0; },
                                  [clics, bouton, action] {
                                      if (bouton != nullptr) bouton->OnClick = action;
                                      std::printf("premier clic %d\n", *clics);
                                      std::puts("activation faite");
                                      std::fflush(stdout);
                                  });
                        });
              });
    }

    std::string Dossier_;
    QTimer Minuteur_;
    TSourisX Souris_;
};

// The user answering the message boxes (TV_SONDE_QUESTION, see above).
class TRepondeurBoites : public QObject {
  public:
    explicit TRepondeurBoites(std::string Reponse) : Reponse_(std::move(Reponse)) {}

  protected:
    bool eventFilter(QObject* Objet, QEvent* Evenement) override {
        if (Evenement->type() != QEvent::Show) return QObject::eventFilter(Objet, Evenement);
        auto* boite = dynamic_cast<TKSCustomBoiteDeDialogue*>(Objet);
        // The password dialog is the lock driver's (pilote_verrou.h), which types in it.
        if (boite == nullptr || !boite->isWindow() || dynamic_cast<TPasswordDlgSkinee*>(boite) != nullptr)
            return QObject::eventFilter(Objet, Evenement);
        QStringList boutons;
        std::vector<TKSbsSkinButton*> presents;
        for (int i = 1; i < kNombreBoutonsBD; ++i)
            if (TKSbsSkinButton* b = boite->Bouton(static_cast<TKSBDBouton>(i))) presents.push_back(b);
        std::sort(presents.begin(), presents.end(), [](auto* x, auto* y) { return x->x() < y->x(); });
        for (auto* b : presents)
            boutons << b->Caption();
        QString message;
        if (auto* avec = dynamic_cast<IAvecNCheckBox*>(boite))
            message = avec->MessageNCheckBox().GetMessage().section(QLatin1Char('\n'), 0, 0);
        auto* application = ObtenirApplicationServeurHttp();
        TEcranClientNouveau* ecran = application != nullptr && application->Modules != nullptr
                                         ? application->Modules->Ecran()
                                         : nullptr;
        std::printf("boite %s | %s | %s | etat %d | %s\n", boite->Caption().toUtf8().constData(),
                    boutons.join(QLatin1Char(' ')).toUtf8().constData(), message.toUtf8().constData(),
                    ecran != nullptr ? ecran->EtatClient() : -1,
                    NombreMessagesAffiches() > 0 ? "oui" : "non");
        std::fflush(stdout);
        Repondre(QPointer<TKSCustomBoiteDeDialogue>(boite));
        return QObject::eventFilter(Objet, Evenement);
    }

  private:
    // Once the box is on the display, as a user would.
    void Repondre(QPointer<TKSCustomBoiteDeDialogue> Boite) {
        if (Boite == nullptr || !Boite->isVisible()) return;
        if (Boite->windowHandle() == nullptr || !Boite->windowHandle()->isExposed()) {
            QTimer::singleShot(20, Boite, [this, Boite] { Repondre(Boite); });
            return;
        }
        TKSbsSkinButton* bouton = Boite->Bouton(Reponse_ == "oui" ? KSBYes : KSBNo);
        const char* feu = std::getenv("TV_SONDE_QUESTION_FEU");
        if (feu != nullptr && *feu != 0 && !QFile::exists(QString::fromLocal8Bit(feu))) {
            QTimer::singleShot(20, Boite, [this, Boite] { Repondre(Boite); });
            return;
        }
        if (bouton == nullptr) {
            Boite->close();
            return;
        }
        if (!Boite->property("tv_sonde_repondu").toBool()) {
            Boite->setProperty("tv_sonde_repondu", true);
            std::printf("reponse %s\n", Reponse_.c_str());
            std::fflush(stdout);
        }
        QTest::mouseClick(bouton, Qt::LeftButton);
        // The box of a question the program asks by itself takes no click within the double-click interval
        // after it showed: the user, seeing it still there, clicks again.
        if (Boite != nullptr && Boite->isVisible())
            QTimer::singleShot(20, Boite, [this, Boite] { Repondre(Boite); });
    }

    std::string Reponse_;
};

int Programme(int argc, char** argv) {
    // The probe's own arguments leave the command line the program reads.
    const std::string action = argv[1];
    const int propres = action == "--connexion" || action == "--verrou" ? 3 : action == "--annuler" ? 1 : 2;
    if (argc <= propres) return 2;
    TUtilisateurLogin utilisateur(action, propres >= 2 ? argv[2] : "", propres == 3 ? argv[3] : "");
    std::vector<char*> ligne{argv[0]};
    for (int i = propres + 1; i < argc; ++i)
        ligne.push_back(argv[i]);
    ligne.push_back(nullptr);
    int n = static_cast<int>(ligne.size()) - 1;
    CreerApplicationProgramme(n, ligne.data());
    QCoreApplication::instance()->installEventFilter(&utilisateur);
    std::unique_ptr<TRepondeurBoites> repondeur;
    if (const char* reponse = std::getenv("TV_SONDE_QUESTION"); reponse != nullptr && *reponse != 0) {
        repondeur = std::make_unique<TRepondeurBoites>(reponse);
        QCoreApplication::instance()->installEventFilter(repondeur.get());
    }
    std::unique_ptr<TPiloteVerrou> verrou;
    if (action == "--verrou") {
        verrou = std::make_unique<TPiloteVerrou>();
        QCoreApplication::instance()->installEventFilter(verrou.get());
    }
    std::unique_ptr<TCaptureFenetre> capture;
    if (const char* fichier = std::getenv("TV_SONDE_CAPTURE"); fichier != nullptr && *fichier != 0)
        capture = std::make_unique<TCaptureFenetre>(fichier);
    std::unique_ptr<TControleFenetres> controle;
    if (const char* dossier = std::getenv("TV_SONDE_FENETRES"); dossier != nullptr && *dossier != 0)
        controle = std::make_unique<TControleFenetres>(dossier);
    const int code = ExecuterProgramme(n, ligne.data());
    std::fflush(stdout);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--attente-verrou-longue") == 0) {
        const plateforme::TBorneVerrouEssai borne(10 * 60 * 1000);
        std::vector<char*> ligne{argv[0]};
        for (int i = 2; i < argc; ++i)
            ligne.push_back(argv[i]);
        ligne.push_back(nullptr);
        int n = static_cast<int>(ligne.size()) - 1;
        return ExecuterProgramme(n, ligne.data());
    }
    if (argc > 1 && (std::strcmp(argv[1], "--connexion") == 0 || std::strcmp(argv[1], "--modale") == 0 ||
                     std::strcmp(argv[1], "--annuler") == 0 || std::strcmp(argv[1], "--verrou") == 0))
        return Programme(argc, argv);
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

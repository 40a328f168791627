/*
 * Adapts the controller to a Qt application. Installer makes a QTimer whose timeout calls
 * SurExpiration, and it installs an application-wide event filter that sorts each event with
 * ClasserEvenementActivite and forwards it to MessageRecu. Starting, stopping and the running
 * state map onto the QTimer, and Maintenant reads a clock the caller can supply. Desinstaller
 * removes the filter and destroys both objects, and it runs again in the platform's destructor.
 */
#include "app/fenetres/controleur_activite_qt.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QObject>
#include <QTimer>
#include <QWheelEvent>

namespace {

class TFiltreActivite : public QObject {
  public:
    TFiltreActivite(TControleurActiviteUtilisateur& Controleur, std::function<bool()> ApplicationActive)
        : Controleur_(Controleur), ApplicationActive_(std::move(ApplicationActive)) {}

    bool eventFilter(QObject* Objet, QEvent* Evenement) override {
        TGenreMessageActivite genre{};
        int x = 0;
        int y = 0;
        // The active state is queried only for mouse moves; every other kind is passed as active,
        // since MessageRecu checks it only for moves.
        if (ClasserEvenementActivite(*Evenement, genre, x, y))
            Controleur_.MessageRecu(
                genre, x, y, genre != TGenreMessageActivite::DeplacementSouris || ApplicationActive_());
        // The event always goes on to its target; the filter only observes.
        return QObject::eventFilter(Objet, Evenement);
    }

  private:
    TControleurActiviteUtilisateur& Controleur_;
    std::function<bool()> ApplicationActive_;
};

class TPlateformeActiviteQt : public IPlateformeActivite {
  public:
    TPlateformeActiviteQt(std::function<TInstant()> Horloge, std::function<bool()> ApplicationActive)
        : Horloge_(std::move(Horloge)), ApplicationActive_(std::move(ApplicationActive)) {
        // Empty functions from the caller are replaced by the steady clock and by the
        // application's own state.
        if (!Horloge_) Horloge_ = [] { return std::chrono::steady_clock::now(); };
        if (!ApplicationActive_)
            ApplicationActive_ = [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; };
    }
    ~TPlateformeActiviteQt() override { Desinstaller(); }

    void Installer(TControleurActiviteUtilisateur& Controleur) override {
        // Reinstalling first drops the previous timer and filter, so one platform never holds two
        // of each.
        Desinstaller();
        Minuterie_ = std::make_unique<QTimer>();
        // The lambda holds the controller by reference; the controller's destructor calls
        // Desinstaller, which destroys the timer before the reference dangles.
        QObject::connect(Minuterie_.get(), &QTimer::timeout, [&Controleur] { Controleur.SurExpiration(); });
        Filtre_ = std::make_unique<TFiltreActivite>(Controleur, ApplicationActive_);
        // Without an application object the filter is made but not installed, so no message
        // reaches the controller.
        if (QCoreApplication* application = QCoreApplication::instance())
            application->installEventFilter(Filtre_.get());
    }
    void Desinstaller() override {
        // The filter is removed from the application before the filter object is deleted.
        if (Filtre_ != nullptr)
            if (QCoreApplication* application = QCoreApplication::instance())
                application->removeEventFilter(Filtre_.get());
        Filtre_.reset();
        Minuterie_.reset();
    }
    void Demarrer(int Millisecondes) override {
        // QTimer::start restarts a running timer with the new interval; with no timer installed
        // this does nothing.
        if (Minuterie_ != nullptr) Minuterie_->start(Millisecondes);
    }
    void Arreter() override {
        if (Minuterie_ != nullptr) Minuterie_->stop();
    }
    // False when nothing is installed.
    bool EnMarche() const override { return Minuterie_ != nullptr && Minuterie_->isActive(); }
    TInstant Maintenant() const override { return Horloge_(); }

  private:
    std::function<TInstant()> Horloge_;
    std::function<bool()> ApplicationActive_;
    std::unique_ptr<QTimer> Minuterie_;
    std::unique_ptr<TFiltreActivite> Filtre_;
};

}  // namespace

bool ClasserEvenementActivite(const QEvent& Evenement, TGenreMessageActivite& Genre, int& X, int& Y) {
    switch (Evenement.type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            Genre = TGenreMessageActivite::Touche;
            return true;
        case QEvent::MouseMove: {
            // The screen position, rounded to int, so moves inside different widgets compare in
            // one coordinate system.
            const QPoint position = static_cast<const QMouseEvent&>(Evenement).globalPosition().toPoint();
            Genre = TGenreMessageActivite::DeplacementSouris;
            X = position.x();
            Y = position.y();
            return true;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            Genre = TGenreMessageActivite::AutreSouris;
            return true;
        // Other events leave Genre, X and Y untouched.
        default:
            return false;
    }
}

std::unique_ptr<IPlateformeActivite> PlateformeActiviteQt(
    std::function<IPlateformeActivite::TInstant()> Horloge, std::function<bool()> ApplicationActive) {
    return std::make_unique<TPlateformeActiviteQt>(std::move(Horloge), std::move(ApplicationActive));
}

/*
 * Builds the inactivity controller of the HTTP server window. Its SurInactivite runs the two
 * fall-back actions, then the lock action, then stops the countdown.
 * CreerControleurActiviteServeurHttp ties a Qt-backed controller's lifetime to the widget
 * application through a holder child object.
 */
#include "app/fenetres/controleur_activite_serveur.h"

#include <QApplication>
#include <QObject>

#include "app/fenetres/controleur_activite_qt.h"
#include "app/fenetres/fenetres_qt.h"
#include "ui/lists/saisie_en_cours.h"

namespace {

// Holds the application's controller as a child of the widget application.
class TPorteurControleur : public QObject {
  public:
    // Because the controller lives in a child QObject, destroying the application or deleting this
    // child destroys the controller and uninstalls its timer and filter.
    TPorteurControleur(QObject* Parent, std::unique_ptr<TControleurActiviteUtilisateurServeurHttp> Controleur)
        : QObject(Parent), Controleur_(std::move(Controleur)) {
        setObjectName(QStringLiteral("ControleurActiviteUtilisateur"));
    }

  private:
    std::unique_ptr<TControleurActiviteUtilisateurServeurHttp> Controleur_;
};

}  // namespace

TActionsInactivite ActionsInactiviteFenetrees() {
    return {[] { TerminerSaisie(true); }, [] { FermerToutesFenetresQt(); }};
}

TControleurActiviteUtilisateurServeurHttp::TControleurActiviteUtilisateurServeurHttp(
    std::unique_ptr<IPlateformeActivite> Plateforme, TActionsInactivite Actions)
    : TControleurActiviteUtilisateur(std::move(Plateforme)), Actions_(std::move(Actions)) {}

TControleurActiviteUtilisateurServeurHttp* TControleurActiviteUtilisateurServeurHttp::EnUsage() {
    // Null when no controller is in use or when the one in use is of another class.
    return dynamic_cast<TControleurActiviteUtilisateurServeurHttp*>(
        TControleurActiviteUtilisateur::EnUsage());
}

void TControleurActiviteUtilisateurServeurHttp::SurInactivite() {
    if (Actions_.AnnulerSaisie) Actions_.AnnulerSaisie();
    if (Actions_.FermerFenetres) Actions_.FermerFenetres();
    // A copy: the lock may replace the action.
    if (const std::function<void()> verrouiller = Verrouiller_) verrouiller();
    // This comes last, so the countdown still runs with its delay while the lock runs;
    // SurExpiration stops the timer again afterwards.
    DefinirDelai(0);
}

TControleurActiviteUtilisateurServeurHttp* CreerControleurActiviteServeurHttp() {
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    // A bare QCoreApplication or QGuiApplication gives null here, so nothing is made.
    if (application == nullptr) return nullptr;
    auto controleur = std::make_unique<TControleurActiviteUtilisateurServeurHttp>(PlateformeActiviteQt());
    TControleurActiviteUtilisateurServeurHttp* brut = controleur.get();
    // The application, as parent, owns the holder; the returned raw pointer stays valid while the
    // holder lives.
    new TPorteurControleur(application, std::move(controleur));
    return brut;
}

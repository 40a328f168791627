// The message services of a run with a window: the implementation of plateforme::IServicesInterface that
// turns the lower layers' messages into the toolkit's message boxes (messages_krn.h, through its procedure
// variables, so the skinned boxes answer once they are installed).
//
// Boxes are shown on the main thread only: a call made on another thread, or while no widget application
// exists, gets the headless answer and line (plateforme::TServicesInterfaceSansEcran). A message asked
// without Immediat is queued; the queues (the plain one and the boxes') are then worked off when the event
// loop is next idle and no message shows, and again once a box shown at once has closed, so that a message
// never waits for an unrelated later one. On the main thread, progress goes to the global progress
// window (progression.h), a gauge wait window is a skinned wait window with the caller's options
// (fenetre_attente_patience.h) and a message wait window is the small blue TPatience2
// (fenetre_attente_message.h); any call from another thread keeps the headless forms.
//
// InstallerServicesInterfaceFenetre: initialises the message module for the program, installs the skinned
// message procedures (procedures_skin.h), the skinned run-under-a-wait-window procedure (progression.h) and
// one process-wide instance (kept until the process ends). The program calls it once its widget application
// exists; a headless run never does, and keeps the stderr lines.
#pragma once

#include <QString>

#include <memory>

#include "platform/interface_utilisateur.h"

class QTimer;
class QWidget;

class TServicesInterfaceFenetre : public plateforme::IServicesInterface {
  public:
    TServicesInterfaceFenetre();
    ~TServicesInterfaceFenetre() override;

    int AfficherMessage(const plateforme::TDemandeMessage& Demande) override;
    int AfficherMessageAvecDelai(const plateforme::TDemandeMessage& Demande, int DelaiMs) override;
    void ActualiserProgression(const std::string& Texte, int Valeur, int Maximum, bool Afficher) override;
    // The global progress window, owned by the main window when the plain form has to be made.
    void AfficherProgression(const std::string& Texte) override;
    void MasquerProgression() override;
    std::unique_ptr<plateforme::IFenetreAttente> CreerFenetreAttente(plateforme::EGenreFenetreAttente Genre,
                                                                     const std::string& Texte,
                                                                     std::uint32_t Options = 0) override;

  private:
    static bool SurLeFilPrincipal();
    void PlanifierFileAuRepos();

    plateforme::TServicesInterfaceSansEcran SansEcran_;
    std::unique_ptr<QTimer> Repos_;
};

void InstallerServicesInterfaceFenetre(const QString& CheminProgramme);

// The box of a question the program asks by itself (AfficherQuestionSansCommande) while it shows, the
// innermost when such questions nest; nullptr when none shows. Main thread only. Such a box may show up
// under the pointer in the place of another: its buttons take no press made before it showed, nor one within
// the double-click interval after (TKSbsSkinButton::ApparitionCommeChangement).
QWidget* QuestionSansCommandeAffichee();

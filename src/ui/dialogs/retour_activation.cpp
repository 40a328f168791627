#include "ui/dialogs/retour_activation.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <array>

#include "ui/application_boite_outils.h"

int ChoisirRetourActivation(bool DialogueActif, std::span<const TCandidatRetourActivation> Candidats) {
    if (!DialogueActif) return -1;
    for (std::size_t i = 0; i < Candidats.size(); ++i) {
        const TCandidatRetourActivation& c = Candidats[i];
        if (c.Existe && c.Visible && !c.Minimisee) return static_cast<int>(i);
    }
    return -1;
}

void TRetourActivation::Attacher(QWidget& Dialogue) {
    // Its classes have no meta-object of their own: the child is recognised by its type.
    for (QObject* enfant : Dialogue.children())
        if (dynamic_cast<TRetourActivation*>(enfant) != nullptr) return;
    new TRetourActivation(Dialogue);
}

TRetourActivation::TRetourActivation(QWidget& Dialogue) : QObject(&Dialogue), Dialogue_(&Dialogue) {
    Dialogue.installEventFilter(this);
}

bool TRetourActivation::eventFilter(QObject* Objet, QEvent* Evenement) {
    if (Objet != Dialogue_) return QObject::eventFilter(Objet, Evenement);
    switch (Evenement->type()) {
        case QEvent::WindowActivate:
            Actif_ = true;
            break;
        // Qt takes the activation from a window as it hides it, before its hide event: that deactivation
        // leaves the note that the dialog held the activation.
        case QEvent::WindowDeactivate:
            if (!Dialogue_->isHidden()) Actif_ = false;
            break;
        // A spontaneous show or hide is the window system's (a minimisation and its end), not the program's.
        case QEvent::Show:
            if (!Evenement->spontaneous()) Montre();
            break;
        case QEvent::Hide:
            if (!Evenement->spontaneous()) Cache();
            break;
        default:
            break;
    }
    return QObject::eventFilter(Objet, Evenement);
}

void TRetourActivation::Montre() {
    QWidget* active = QApplication::activeWindow();
    Ouvrante_ = active != nullptr && active != Dialogue_ ? active : nullptr;
    Actif_ = active == Dialogue_;
}

void TRetourActivation::Cache() {
    const bool actif = Actif_;
    Actif_ = false;
    IKSApplicationBoiteOutils* application = ApplicationBoiteOutils();
    const std::array<QWidget*, 3> fenetres{
        Ouvrante_.data(),
        Dialogue_->parentWidget() != nullptr ? Dialogue_->parentWidget()->window() : nullptr,
        application != nullptr ? application->FenetrePrincipale() : nullptr};
    std::array<TCandidatRetourActivation, 3> candidats;
    for (std::size_t i = 0; i < fenetres.size(); ++i) {
        QWidget* f = fenetres[i];
        if (f == nullptr || f == Dialogue_) continue;
        candidats[i] = {true, f->isVisible(), f->isMinimized()};
    }
    const int choix = ChoisirRetourActivation(actif, candidats);
    if (choix >= 0) fenetres[static_cast<std::size_t>(choix)]->activateWindow();
}

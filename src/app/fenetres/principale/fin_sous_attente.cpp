#include "app/fenetres/principale/fin_sous_attente.h"

#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <utility>

#include "ui/dialogs/formes/patienter.h"
#include "ui/dialogs/patience/patience.h"

TFinSousAttente::TFinSousAttente(QKeySequence Sequence, std::function<void()> Quitter, QObject* Parent)
    : QObject(Parent), Sequence_(std::move(Sequence)), Quitter_(std::move(Quitter)) {}

bool TFinSousAttente::EstFenetreAttente(const QObject* Objet) {
    return dynamic_cast<const TKSCustomPatience*>(Objet) != nullptr ||
           dynamic_cast<const TPatience2*>(Objet) != nullptr ||
           dynamic_cast<const TPatienter*>(Objet) != nullptr;
}

bool TFinSousAttente::eventFilter(QObject* Objet, QEvent* Evenement) {
    const QEvent::Type type = Evenement->type();
    if (type != QEvent::KeyPress && type != QEvent::Close) return false;
    const auto* widget = qobject_cast<const QWidget*>(Objet);
    if (widget == nullptr) return false;
    if (type == QEvent::Close) {
        if (!Evenement->spontaneous() || !EstFenetreAttente(widget)) return false;
        Evenement->ignore();
        Demander();
        return true;
    }
    if (!EstFenetreAttente(widget->window())) return false;
    const auto* touche = static_cast<const QKeyEvent*>(Evenement);
    if (QKeySequence(touche->keyCombination()) != Sequence_) return false;
    Demander();
    return true;
}

void TFinSousAttente::Demander() {
    // After the event: the close or the key press ends first, then the program.
    QTimer::singleShot(0, this, [this] {
        if (Quitter_) Quitter_();
    });
}

/*
 * Swaps a control's accelerator: the old shortcut is deleted and the slot nulled before the
 * caption's mnemonic is read, so a caption without one leaves none.
 */
#include "ui/controls/accelerateur.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

void DefinirAccelerateur(QWidget* Controle, QShortcut*& Raccourci, const QString& Caption,
                         std::function<void()> Action) {
    delete Raccourci;
    Raccourci = nullptr;
    const QKeySequence touche = QKeySequence::mnemonic(Caption);
    if (touche.isEmpty()) return;
    Raccourci = new QShortcut(touche, Controle);
    Raccourci->setContext(Qt::WindowShortcut);
    QObject::connect(Raccourci, &QShortcut::activated, Controle, std::move(Action));
}

/*
 * Disables the other visible top-level windows and later enables them again through QPointer.
 */
#include "ui/dialogs/formes/desactivation_fenetres.h"

#include <QApplication>

void TDesactivationFenetres::Desactiver(const QWidget* Sauf) {
    for (QWidget* fenetre : QApplication::topLevelWidgets()) {
        // Windows that are already disabled are left out, so Reactiver never enables a window this
        // object did not disable.
        if (fenetre == Sauf || !fenetre->isVisible() || !fenetre->isEnabled()) continue;
        fenetre->setEnabled(false);
        Fenetres_.emplace_back(fenetre);
    }
}

void TDesactivationFenetres::Reactiver() {
    for (const QPointer<QWidget>& fenetre : Fenetres_)
        if (fenetre) fenetre->setEnabled(true);
    Fenetres_.clear();
}

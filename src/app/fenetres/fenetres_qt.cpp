/*
 * Adapts Qt's top-level widgets and platform windows to the window-closing interface that
 * FermerToutesFenetres drives. Fiches lists the top-level widgets that are real windows with a
 * handle, name, visibility and modality. The handle is the widget's QWindow address when it has
 * one, so FicheDe can map it back to the widget and FenetresVisibles, which lists QWindow
 * addresses, yields the same value for the same form, letting the second pass skip forms already
 * treated. FermerToutesFenetresQt builds a fresh adapter for each call and returns false outside a
 * QApplication.
 */
#include "app/fenetres/fenetres_qt.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "ui/application_boite_outils.h"
#include "ui/dialogs/boite_dialogue.h"

namespace {

using TPoignee = IFenetresProcessus::TPoignee;

// A form's handle is its top-level platform window when it has one, so that the second pass recognises it.
TPoignee PoigneeDe(QWidget* Fiche) {
    // A widget with no platform window yet uses its own address instead; that handle then matches
    // no entry of FenetresVisibles.
    QWindow* w = Fiche->windowHandle();
    return w != nullptr ? reinterpret_cast<TPoignee>(w) : reinterpret_cast<TPoignee>(Fiche);
}

bool EstFiche(QWidget* w) {
    if (!w->isWindow()) return false;
    // Tool tips, popups and the desktop widget are top-level but are not forms, so menus and hints
    // stay out of the closing pass.
    const Qt::WindowType genre = w->windowType();
    return genre != Qt::ToolTip && genre != Qt::Popup && genre != Qt::Desktop;
}

// A skinned dialog box runs its own modal loop (Executer); a dialog shown modally runs Qt's.
bool EstModale(QWidget* w) {
    // A skinned dialog box counts as modal only while its Executer loop runs, whatever Qt's
    // modality flag says; any other widget must be both shown and modal.
    if (auto* boite = dynamic_cast<TKSCustomBoiteDeDialogue*>(w)) return boite->EnExecution();
    return w->isVisible() && w->isModal();
}

// Linear scan; nullptr when the form has gone since its handle was listed, so every caller ignores
// stale handles.
QWidget* FicheDe(TPoignee Poignee) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (EstFiche(w) && PoigneeDe(w) == Poignee) return w;
    return nullptr;
}

}  // namespace

std::vector<IFenetresProcessus::TFiche> TFenetresProcessusQt::Fiches() {
    std::vector<TFiche> fiches;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!EstFiche(w)) continue;
        TFiche f;
        f.Poignee = PoigneeDe(w);
        // FermerToutesFenetres compares this name with "FicheProfile" and "AttenteReponseServeur".
        f.Nom = w->objectName().toStdString();
        f.Visible = w->isVisible();
        f.Modale = EstModale(w);
        fiches.push_back(std::move(f));
    }
    return fiches;
}

void TFenetresProcessusQt::DefinirResultatModal(TPoignee Fiche, int Resultat) {
    QWidget* w = FicheDe(Fiche);
    if (w == nullptr) return;
    // Set on every form found, dialog or not, before any ending.
    w->setProperty("ResultatModal", Resultat);
    if (auto* boite = dynamic_cast<TKSCustomBoiteDeDialogue*>(w)) {
        // Its loop ends when it closes, on the choice of no button (cancel).
        if (boite->EnExecution()) boite->close();
    } else if (auto* dialogue = qobject_cast<QDialog*>(w)) {
        // A QDialog running modally is ended by done, so its exec returns Resultat; otherwise the
        // result is only recorded and the dialog is left as it is.
        if (dialogue->isVisible() && dialogue->isModal())
            dialogue->done(Resultat);
        else
            dialogue->setResult(Resultat);
    }
}

void TFenetresProcessusQt::Cacher(TPoignee Fiche) {
    if (QWidget* w = FicheDe(Fiche)) w->hide();
}

std::vector<TPoignee> TFenetresProcessusQt::FenetresVisibles() {
    std::vector<TPoignee> fenetres;
    // QWindow addresses, as in PoigneeDe, so a form with a platform window has the same handle in
    // both lists.
    for (QWindow* w : QGuiApplication::topLevelWindows())
        if (w->isVisible()) fenetres.push_back(reinterpret_cast<TPoignee>(w));
    return fenetres;
}

void TFenetresProcessusQt::EnvoyerEchapEtFermer(TPoignee Fenetre) {
    QWindow* cible = nullptr;
    for (QWindow* w : QGuiApplication::topLevelWindows())
        if (reinterpret_cast<TPoignee>(w) == Fenetre) cible = w;
    if (cible == nullptr) return;
    // Posted rather than sent: they run on a later pass of the event loop, and Qt discards posted
    // events of an object deleted before then.
    QCoreApplication::postEvent(cible, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    QCoreApplication::postEvent(cible, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
    QCoreApplication::postEvent(cible, new QCloseEvent());
}

TPoignee TFenetresProcessusQt::FenetrePrincipale() {
    IKSApplicationBoiteOutils* application = ApplicationBoiteOutils();
    QWidget* principale = application != nullptr ? application->FenetrePrincipale() : nullptr;
    // 0 without a toolkit application or a main window; FermerToutesFenetres then keeps nothing
    // through Garder.
    return principale != nullptr ? PoigneeDe(principale) : 0;
}

bool FermerToutesFenetresQt(QWidget* Garder, QWidget* GarderAussi) {
    // Without a widget application there are no widgets to close, so false means nothing was asked
    // to close.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return false;
    TFenetresProcessusQt fenetres;
    return FermerToutesFenetres(fenetres, Garder != nullptr ? PoigneeDe(Garder) : 0,
                                GarderAussi != nullptr ? PoigneeDe(GarderAussi) : 0);
}

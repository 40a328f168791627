/*
 * Builds the global data module and, only in a windowed run, the canvas destination, colour dialog
 * and popup menu beside it. The no-argument constructor counts a run as windowed when the running
 * application is a QApplication. The module's timer start and progress callback come before the
 * headless return, so both hold in either mode. The destructor frees the components before the
 * module.
 */
#include "app/publication/hote_globales.h"

#include <QApplication>

#include "platform/interface_utilisateur.h"
#include "timetable/global/fiche_globales.h"
#include "ui/controls/menus/popup_menu.h"
#include "ui/dialogs/skin_color_dialog.h"
#include "ui/printing/canvas_destination.h"

THoteGlobales::THoteGlobales()
    : THoteGlobales(qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {}

THoteGlobales::THoteGlobales(bool AvecFenetre) : fiche_(std::make_unique<TFicheGlobales>()) {
    fiche_->TimerClotureAuto->start();
    // The base's reading and writing progress shows in the global progress window (nothing headless).
    fiche_->AfficherProgression = [](const std::string& Texte, std::int32_t Valeur, std::int32_t Maximum) {
        plateforme::ActualiserProgression(Texte, Valeur, Maximum, true);
    };
    // Headless: the three components stay null, so their accessors answer nullptr.
    if (!AvecFenetre) return;
    canvas_ = std::make_unique<TKrnCanvasDestination>();
    canvas_->SetAvecZoom(false);
    canvas_->SetZoom(90);
    couleur_ = std::make_unique<TKSbsSkinColorDialog>();
    couleur_->Color = kCouleurNoire;
    popup_ = std::make_unique<TKSSkinPopupMenu>();
    popup_->OnInitBeforePopup = [](TKSPopupMenu&) {};
    popup_->OnPopupClosed = [](TKSPopupMenu&) {};
}

THoteGlobales::~THoteGlobales() {
    // Reset in reverse order of creation, so the module outlives the components made beside it.
    popup_.reset();
    couleur_.reset();
    canvas_.reset();
    fiche_.reset();
}

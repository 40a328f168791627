/*
 * Each setter stores its value and calls Recalculer, which chooses the printer's canvas or the
 * preview image's QImage and sizes the image with CalculerApercu. The printer is reached only
 * through Imprimante(), which falls back to the process printer when none was given. While a job
 * runs, Recalculer subscribes once to the printer's end-of-job callbacks and recomputes from
 * there. The destructor drops that subscription, so the printer never calls back into a destroyed
 * destination.
 */
#include "ui/printing/canvas_destination.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QStyle>

#include "ui/printing/krn_printer.h"
#include "ui/printing/regles_destination.h"

void TImageApercu::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    peintre.drawImage(0, 0, Graphique_);
}

TKrnCanvasDestination::TKrnCanvasDestination(QObject* Owner, TKrnPrinter* Imprimante)
    : QObject(Owner), Imprimante_(Imprimante) {}

TKrnCanvasDestination::~TKrnCanvasDestination() {
    if (Abonnement_ != nullptr) Abonnement_->RetirerFinImpression(NumeroAbonnement_);
}

TKrnPrinter& TKrnCanvasDestination::Imprimante() {
    return Imprimante_ != nullptr ? *Imprimante_ : Printer();
}

void TKrnCanvasDestination::SetSurImprimante(bool Valeur) {
    SurImprimante_ = Valeur;
    Recalculer();
}

void TKrnCanvasDestination::SetSurEmail(bool Valeur) {
    SurEmail_ = Valeur;
    Recalculer();
}

void TKrnCanvasDestination::SetAvecZoom(bool Valeur) {
    AvecZoom_ = Valeur;
    Recalculer();
}

void TKrnCanvasDestination::SetPleinePage(bool Valeur) {
    PleinePage_ = Valeur;
    Recalculer();
}

void TKrnCanvasDestination::SetZoom(unsigned Valeur) {
    Zoom_ = Valeur;
    Recalculer();
}

QAbstractScrollArea* TKrnCanvasDestination::ConteneurApercu() const {
    return Conteneur_.data();
}

void TKrnCanvasDestination::SetConteneurApercu(QAbstractScrollArea* Conteneur) {
    Conteneur_ = Conteneur;
}

TKrnPrinterCanvas& TKrnCanvasDestination::CanvasImprimante() {
    return Imprimante().Canvas();
}

QImage* TKrnCanvasDestination::CanvasImage() const {
    // Null while the printer's canvas is in use, and also once the preview widget has been
    // destroyed, because the QPointer then reads null.
    if (CanvasImprimante_ || !Image_) return nullptr;
    return &Image_->Graphique();
}

void TKrnCanvasDestination::Recalculer() {
    if (SurImprimante_) {
        CanvasImprimante_ = true;
        Echelle_ = 100;
        return;
    }
    if (!Image_) return;
    // A job is running: the recomputation comes once it has ended.
    if (TKrnPrinter& imprimante = Imprimante(); imprimante.Printing()) {
        // EnAttente_ keeps a single subscription however many settings change during the job; the
        // values current when the job ends are the ones used.
        if (!EnAttente_) {
            EnAttente_ = true;
            Abonnement_ = &imprimante;
            NumeroAbonnement_ = imprimante.AjouterFinImpression([this] {
                // The callback removes itself first. EndDoc loops over a copy of its list, so this
                // removal during the call is allowed.
                Abonnement_->RetirerFinImpression(NumeroAbonnement_);
                Abonnement_ = nullptr;
                EnAttente_ = false;
                Recalculer();
            });
        }
        return;
    }
    CanvasImprimante_ = false;
    TImageApercu& image = *Image_;
    if (!Conteneur_) {
        Echelle_ = 100;
        Zoom_ = 100;
        // The graphic takes the widget's current size; the widget itself is not resized.
        image.Graphique() = QImage(image.size(), QImage::Format_RGB32);
        image.Graphique().fill(Qt::white);
        image.update();
        return;
    }
    QAbstractScrollArea& conteneur = *Conteneur_;
    TKrnPrinter& imprimante = Imprimante();
    TEntreeApercu e;
    e.ResolutionImprimante = imprimante.ResolutionX();
    e.ResolutionEcran = conteneur.logicalDpiX();
    e.LargeurPage = imprimante.PageWidth();
    e.HauteurPage = imprimante.PageHeight();
    e.Paysage = imprimante.Orientation() == TPrinterOrientation::poLandscape;
    e.AvecZoom = AvecZoom_;
    e.Zoom = Zoom_;
    e.PleinePage = PleinePage_;
    e.LargeurConteneur = conteneur.viewport()->width();
    e.HauteurConteneur = conteneur.viewport()->height();
    // The same style extent is used for the horizontal bar's height and for the vertical bar's
    // width.
    const int extent = conteneur.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &conteneur);
    e.HauteurAscenseurHorizontal = extent;
    e.LargeurAscenseurVertical = extent;
    const TApercuCalcule r = CalculerApercu(e);
    Echelle_ = r.Echelle;
    image.resize(r.Largeur, r.Hauteur);
    image.Graphique() = QImage(r.Largeur, r.Hauteur, QImage::Format_RGB32);
    image.Graphique().fill(Qt::white);
    image.update();
}

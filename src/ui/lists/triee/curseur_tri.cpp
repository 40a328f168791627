/*
 * Builds a draggable sort cursor that sits on the band of a TKrnSortedStringList and shows a
 * picture with an optional label to its right. Mouse events on the picture pass through an event
 * filter to the list's Regles. Regles decides on press whether a drag starts, on move where the
 * cursor's centre goes, and on release or double-click what changes. After a drop or double-click,
 * the list's PlacerCurseurs repositions the cursors through Placer. Glissement_ and Decalage_
 * carry the drag state from press to release.
 */
#include "ui/lists/triee/curseur_tri.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

#include "ui/images/images_module.h"
#include "ui/lists/triee/krn_sorted_string_list.h"

namespace {

// The picture with its bottom-left pixel's colour made transparent, as a transparent bitmap shows.
QImage ImageCurseurTri(int Numero) {
    // Numero 2 selects the second bitmap resource; any other value selects the first.
    QImage image =
        ChargerImageRessource(TClasseGraphique::Bitmap, Numero == 2 ? "CURSEURTRI2" : "CURSEURTRI1")
            .convertToFormat(QImage::Format_ARGB32);
    // A null image is returned unchanged, so the picture width and height later read as 0.
    if (image.isNull()) return image;
    const QRgb transparente = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        // Indexing the scan line as QRgb is valid because the image was converted to a 32-bit ARGB
        // format; writing 0 makes a pixel fully transparent.
        auto* ligne = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (ligne[x] == transparente) ligne[x] = 0;
    }
    return image;
}

}  // namespace

namespace triee {

// Numero is normalised to 1 or 2, so the object name and the picture always agree.
TCurseurTri::TCurseurTri(TKrnSortedStringList& Liste, int Numero, QWidget* Bande)
    : TKrnCustomPanel(Bande), Liste_(Liste), Numero_(Numero == 2 ? 2 : 1), Image_(new QLabel(this)),
      Libelle_(new QLabel(this)) {
    SetBevelOuter(TBiseauPanel::bvNone);
    SetBevelInner(TBiseauPanel::bvNone);
    setObjectName(QStringLiteral("CurseurTri%1").arg(Numero_));
    const QImage image = ImageCurseurTri(Numero_);
    // The picture size is stored because layout, width and drag arithmetic all use the picture
    // rather than the panel.
    LargeurImage_ = image.width();
    HauteurImage_ = image.height();
    Image_->setPixmap(QPixmap::fromImage(image));
    Image_->resize(LargeurImage_, HauteurImage_);
    // Only the picture is filtered, so presses on the label do not start a drag.
    Image_->installEventFilter(this);
    Libelle_->resize(0, 0);
    DisposerEnfants();
}

QWidget* TCurseurTri::Image() const { return Image_; }

QString TCurseurTri::Libelle() const { return Libelle_->text(); }

void TCurseurTri::SetLibelle(const QString& Texte) {
    Libelle_->setText(Texte);
    // An empty label is sized to 0 so that LargeurCurseur falls back to the picture width alone.
    Libelle_->resize(Texte.isEmpty() ? QSize(0, 0) : Libelle_->sizeHint());
    DisposerEnfants();
}

int TCurseurTri::LargeurCurseur() const { return LargeurImage_ + Libelle_->width(); }

void TCurseurTri::Placer(int Gauche, int HauteurBande) {
    // The cursor is inset by one pixel at the top and bottom, with the height clamped at 0. For
    // example, a band of height 20 gives y 1 and height 18.
    const QRect limites(Gauche, 1, LargeurCurseur(), std::max(HauteurBande - 2, 0));
    // Geometry is set only when it differs, which avoids redundant resize events and relayouts.
    if (geometry() != limites) setGeometry(limites);
}

void TCurseurTri::resizeEvent(QResizeEvent* Evenement) {
    TKrnCustomPanel::resizeEvent(Evenement);
    DisposerEnfants();
}

// The picture at x = 0 and the label right of it, both centred vertically.
void TCurseurTri::DisposerEnfants() {
    // For example, a height of 18 with a picture of height 12 places the picture at y 3.
    Image_->move(0, (height() - HauteurImage_) / 2);
    Libelle_->move(LargeurImage_, (height() - Libelle_->height()) / 2);
}

int TCurseurTri::XBande(const QMouseEvent& Evenement) const {
    // The press position is relative to the picture, which moves during a drag, so the global
    // position is mapped into the band instead.
    return Liste_.Bande().mapFromGlobal(Evenement.globalPosition().toPoint()).x();
}

bool TCurseurTri::eventFilter(QObject* Objet, QEvent* Evenement) {
    if (Objet != Image_) return TKrnCustomPanel::eventFilter(Objet, Evenement);
    switch (Evenement->type()) {
        case QEvent::MouseButtonPress:
            Appuyer(static_cast<QMouseEvent&>(*Evenement));
            return true;
        case QEvent::MouseMove:
            Deplacer(static_cast<QMouseEvent&>(*Evenement));
            return true;
        case QEvent::MouseButtonRelease:
            Relacher(static_cast<QMouseEvent&>(*Evenement));
            return true;
        case QEvent::MouseButtonDblClick:
            // A double-click is ignored while dragging.
            if (static_cast<QMouseEvent&>(*Evenement).button() == Qt::LeftButton && !Glissement_) {
                Liste_.Regles().DoubleClic(Numero_);
                Liste_.PlacerCurseurs();
            }
            return true;
        default:
            return TKrnCustomPanel::eventFilter(Objet, Evenement);
    }
}

void TCurseurTri::Appuyer(const QMouseEvent& Evenement) {
    if (Evenement.button() != Qt::LeftButton || Glissement_) return;
    int decalage = 0;
    // Regles receives the press x inside the picture and sets the offset; when it declines, no
    // drag starts and nothing changes.
    if (!Liste_.Regles().Appuyer(Evenement.position().toPoint().x(), LargeurImage_, decalage)) return;
    Decalage_ = decalage;
    // Raising the cursor keeps it drawn above the other cursor during the drag, and the mouse
    // pointer is hidden until release.
    raise();
    Image_->setCursor(Qt::BlankCursor);
    Glissement_ = true;
}

void TCurseurTri::Deplacer(const QMouseEvent& Evenement) {
    if (!Glissement_) return;
    const int centre = Liste_.Regles().Glisser(XBande(Evenement), Decalage_, Liste_.Bande().width(), LargeurImage_);
    // Glisser returns a centre in band coordinates, and subtracting half the picture width gives
    // the left edge. For example, a centre of 50 with width 16 gives a left edge of 42.
    move(centre - LargeurImage_ / 2, y());
}

void TCurseurTri::Relacher(const QMouseEvent& Evenement) {
    if (Evenement.button() != Qt::LeftButton || !Glissement_) return;
    Glissement_ = false;
    Image_->unsetCursor();
    // The drop x is the band x plus the press offset; PlacerCurseurs then lays the cursors out
    // again from the result in Regles.
    Liste_.Regles().Deposer(Numero_, XBande(Evenement) + Decalage_, Liste_.Bande().width(), LargeurImage_);
    Liste_.PlacerCurseurs();
}

}  // namespace triee

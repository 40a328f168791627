/*
 * Implements a picture button that shows one of five equal frames cut from a strip, chosen from
 * its disabled, down, pressed and hovered flags. DefinirImage stores the strip and sizes the
 * button. Redessiner copies the current frame and the caption into a cached image that paintEvent
 * draws, and ImageEtat rebuilds that cache when a setter has dropped it. Mouse events change the
 * pressed and hovered flags and redraw. A release inside the button calls Cliquer, which moves the
 * down flag, tells the sibling buttons through PrevenirGroupe and GroupeChange, and then calls
 * OnClick.
 */
#include "ui/controls/bouton_image_plat.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/controls/dessin.h"
#include "ui/images/images_module.h"

TKSFlatBoutonImage::TKSFlatBoutonImage(QWidget* Parent) : QWidget(Parent) {
    resize(20, 20);
    // Hover is tracked only through enterEvent and leaveEvent, not through Qt's hover attribute.
    setAttribute(Qt::WA_Hover, false);
}

TKSFlatBoutonImage::~TKSFlatBoutonImage() = default;

int TKSFlatBoutonImage::IndexImage(bool Desactive, bool Bas, bool Enfonce, bool Survole) {
    if (Desactive) return 1;
    if (Bas) return 3;
    if (Enfonce) return 2;
    if (Survole) return 4;
    return 0;
}

void TKSFlatBoutonImage::ChargerImage(const std::string& Nom) {
    const QImage image = ChargerImageRessource(TClasseGraphique::Png, Nom);
    DefinirImage(&image);
}

void TKSFlatBoutonImage::DefinirImage(const QImage* Image) {
    // A missing or null image empties both the strip and the cache but leaves the button's size as
    // it was.
    if (Image == nullptr || Image->isNull()) {
        Bande_ = QImage();
        Cache_ = QImage();
        update();
        return;
    }
    if (Transparent_) {
        QImage bande;
        PeindreSurBitmapTransparent(*Image, bande, TransparentColor_);
        Bande_ = bande;
    } else {
        Bande_ = Image->convertToFormat(QImage::Format_ARGB32);
    }
    // The frames sit side by side, so a 90 x 18 strip gives an 18 x 18 button.
    resize(Bande_.width() / 5, Bande_.height());
    Cache_ = QImage();
    Redessiner();
}

void TKSFlatBoutonImage::RechargerImage() {
    // Reruns DefinirImage on the stored strip so the current Transparent setting and sizing apply
    // again. A copy is passed so that the image being read is not the member being replaced.
    const QImage bande = Bande_;
    DefinirImage(bande.isNull() ? nullptr : &bande);
}

const QImage& TKSFlatBoutonImage::ImageEtat() {
    // Setters such as SetTransparent only drop the cache, and it is rebuilt here. With no strip,
    // the empty cache is returned.
    if (Cache_.isNull() && !Bande_.isNull()) Redessiner();
    return Cache_;
}

void TKSFlatBoutonImage::Redessiner() {
    if (Bande_.isNull()) return;
    // An empty widget size still gets a valid 1 x 1 image.
    const QSize taille = size().isEmpty() ? QSize(1, 1) : size();
    if (Cache_.size() != taille) Cache_ = QImage(taille, QImage::Format_ARGB32);
    Cache_.fill(Transparent_ ? Qt::transparent : CouleurQt(TransparentColor_));
    {
        QPainter p(&Cache_);
        // Source mode copies the frame's pixels, alpha included, over the fill. SourceOver is then
        // restored so the caption blends.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        const int largeur = Bande_.width() / 5;
        // Frame i starts at i x frame width: on an 18-wide frame, hovered (4) starts at x 72.
        p.drawImage(QPoint(0, 0), Bande_, QRect(IndexCourant() * largeur, 0, largeur, Bande_.height()));
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        if (!Caption_.isEmpty()) {
            p.setFont(font());
            p.setPen(palette().color(QPalette::WindowText));
            TKSEcrireTexte::EcrireTexte(p, Cache_.rect(), Qt::AlignCenter, Caption_);
        }
    }
    update();
}

void TKSFlatBoutonImage::SetCaption(const QString& Valeur) {
    if (Valeur == Caption_) return;
    Caption_ = Valeur;
    Redessiner();
}

void TKSFlatBoutonImage::SetTransparent(bool Valeur) {
    if (Valeur == Transparent_) return;
    Transparent_ = Valeur;
    // The strip keeps the processing it had at load time. Only the fill under the frame changes
    // until the picture is set again.
    Cache_ = QImage();
    update();
}

void TKSFlatBoutonImage::SetTransparentColor(TCouleur Valeur) {
    TransparentColor_ = Valeur;
    Cache_ = QImage();
    update();
}

void TKSFlatBoutonImage::SetAllowAllUp(bool Valeur) {
    if (Valeur == AllowAllUp_) return;
    AllowAllUp_ = Valeur;
    PrevenirGroupe();
}

void TKSFlatBoutonImage::SetDown(bool Valeur) {
    // Only a grouped button can be put down. SetDown(false) lifts any button and tells no one. A
    // repeated SetDown(true) returns without notifying.
    if (GroupIndex_ != 0 && Valeur) {
        if (Bas_) return;
        Bas_ = true;
        Redessiner();
        PrevenirGroupe();
    } else if (Bas_) {
        Bas_ = false;
        Redessiner();
    }
}

void TKSFlatBoutonImage::Cliquer() {
    if (GroupIndex_ == 0)
        Bas_ = false;
    else if (!Bas_)
        Bas_ = true;
    else if (AllowAllUp_)
        Bas_ = false;
    Redessiner();
    // The group is told on every click, even when the down flag did not change.
    PrevenirGroupe();
    if (OnClick) OnClick(this);
}

void TKSFlatBoutonImage::PrevenirGroupe() {
    if (GroupIndex_ == 0 || parentWidget() == nullptr) return;
    // Only the parent's direct children are scanned.
    for (QObject* o : parentWidget()->children())
        if (auto* b = dynamic_cast<TKSFlatBoutonImage*>(o); b != nullptr && b != this) b->GroupeChange(this);
}

void TKSFlatBoutonImage::GroupeChange(TKSFlatBoutonImage* Emetteur) {
    if (Emetteur->GroupIndex_ != GroupIndex_) return;
    if (Bas_ && Emetteur->Bas_) {
        Bas_ = false;
        Redessiner();
    }
    // The flag is copied even when neither button is down, which is how SetAllowAllUp spreads to
    // the group.
    AllowAllUp_ = Emetteur->AllowAllUp_;
}

void TKSFlatBoutonImage::paintEvent(QPaintEvent*) {
    const QImage& image = ImageEtat();
    if (image.isNull()) return;
    QPainter p(this);
    p.drawImage(0, 0, image);
}

void TKSFlatBoutonImage::enterEvent(QEnterEvent* Evenement) {
    Survole_ = true;
    Redessiner();
    if (OnMouseEnter) OnMouseEnter(this);
    QWidget::enterEvent(Evenement);
}

void TKSFlatBoutonImage::leaveEvent(QEvent* Evenement) {
    Survole_ = false;
    Redessiner();
    if (OnMouseLeave) OnMouseLeave(this);
    QWidget::leaveEvent(Evenement);
}

void TKSFlatBoutonImage::mousePressEvent(QMouseEvent* Evenement) {
    // A button that is already down is not drawn pressed, but it can still be clicked.
    if (Evenement->button() == Qt::LeftButton && isEnabled() && !Bas_) {
        Enfonce_ = true;
        Survole_ = false;
        Redessiner();
    }
    // Any press other than an enabled left one clears Presse_, so its release does nothing.
    Presse_ = Evenement->button() == Qt::LeftButton && isEnabled();
}

void TKSFlatBoutonImage::mouseReleaseEvent(QMouseEvent* Evenement) {
    if (Evenement->button() != Qt::LeftButton || !Presse_) return;
    Presse_ = false;
    if (Enfonce_) {
        Enfonce_ = false;
        Redessiner();
    }
    // Releasing outside the button cancels the click.
    if (rect().contains(Evenement->position().toPoint())) Cliquer();
}

void TKSFlatBoutonImage::changeEvent(QEvent* Evenement) {
    if (Evenement->type() == QEvent::EnabledChange) Redessiner();
    QWidget::changeEvent(Evenement);
}

/*
 * Holds the rounded-corner settings of one widget and turns them into its window region and
 * painted outline. Each setter that changes the shape marks the region stale and schedules a
 * repaint. The radius and corners can follow the nearest ancestor offering IKSArrondi, and every
 * change is pushed down to the descendants that still follow. At paint time the region is rebuilt
 * only when stale, optionally set as the widget's mask, then framed in the outline colour.
 */
#include "ui/controls/arrondi.h"

#include <QPainter>
#include <QWidget>

#include "ui/controls/dessin.h"

namespace {

// The nearest ancestor offering IKSArrondi, or nullptr.
IKSArrondi* AncetreArrondi(QWidget* Control) {
    // The search starts at the parent, so the control's own interface is never returned.
    for (QWidget* p = Control ? Control->parentWidget() : nullptr; p != nullptr; p = p->parentWidget())
        if (auto* a = dynamic_cast<IKSArrondi*>(p)) return a;
    return nullptr;
}

}  // namespace

TKSCustomArrondi::TKSCustomArrondi(QWidget* Control) : Control_(Control), CouleurBordure_(Control) {
    CouleurBordure_.SetCouleurActive(kCouleurInactiveParDefaut);
}

TKSCustomArrondi::~TKSCustomArrondi() = default;

// Once detached, Invalider, AssurerRegion and PeindreContour do nothing, and propagation from a
// null control stops at once.
void TKSCustomArrondi::DetacherControle() noexcept {
    Control_ = nullptr;
    CouleurBordure_.DetacherControle();
}

void TKSCustomArrondi::Invalider() {
    if (Control_ != nullptr) Control_->update();
}

void TKSCustomArrondi::SetRayonCourbure(int Valeur) {
    if (Valeur == RayonCourbure_) return;
    if (ParentRayonCourbure_ && !Chargement) {
        int rayon = 0;
        // With an ancestor radius of 8, setting 8 keeps following and setting 10 stops it; a
        // missing ancestor also stops it.
        if (!RayonParent(Control_, rayon) || rayon != Valeur) ParentRayonCourbure_ = false;
    }
    RayonCourbure_ = Valeur;
    // Values are passed down even when this control no longer follows its own ancestor.
    PropagerRayon(Control_, Valeur);
    RegionAJour_ = true;
    Invalider();
}

void TKSCustomArrondi::SetCoinsArrondis(TCoinsArrondis Valeur) {
    if (Valeur == CoinsArrondis_) return;
    if (ParentCoinsArrondis_ && !Chargement) {
        TCoinsArrondis coins;
        if (CoinsParent(Control_, coins) && coins != Valeur) ParentCoinsArrondis_ = false;
    }
    CoinsArrondis_ = Valeur;
    PropagerCoins(Control_, Valeur);
    RegionAJour_ = true;
    Invalider();
}

void TKSCustomArrondi::SetParentRayonCourbure(bool Valeur) {
    ParentRayonCourbure_ = Valeur;
    int rayon = 0;
    // No early return on an unchanged flag, so setting true again pulls the ancestor's current
    // value; setting false keeps the value held.
    if (Valeur && !Chargement && RayonParent(Control_, rayon)) {
        RayonCourbure_ = rayon;
        PropagerRayon(Control_, rayon);
        RegionAJour_ = true;
        Invalider();
    }
}

void TKSCustomArrondi::SetParentCoinsArrondis(bool Valeur) {
    ParentCoinsArrondis_ = Valeur;
    TCoinsArrondis coins;
    if (Valeur && !Chargement && CoinsParent(Control_, coins)) {
        CoinsArrondis_ = coins;
        PropagerCoins(Control_, coins);
        RegionAJour_ = true;
        Invalider();
    }
}

void TKSCustomArrondi::SetBordure(bool Valeur) {
    if (Valeur == Bordure_) return;
    Bordure_ = Valeur;
    RegionAJour_ = true;
    Invalider();
}

void TKSCustomArrondi::SetLargeurBordure(unsigned Valeur) {
    if (Valeur == LargeurBordure_) return;
    LargeurBordure_ = Valeur;
    RegionAJour_ = true;
    Invalider();
}

void TKSCustomArrondi::PropagerRayon(QWidget* Control, int Rayon) {
    if (Control == nullptr) return;
    // A following child takes the value through its own setter, which carries it further down; one
    // already holding it returns early and its subtree is not visited.
    for (QObject* o : Control->children()) {
        auto* enfant = qobject_cast<QWidget*>(o);
        if (enfant == nullptr) continue;
        if (auto* a = dynamic_cast<IKSArrondi*>(enfant)) {
            if (a->Arrondi().ParentRayonCourbure()) a->Arrondi().SetRayonCourbure(Rayon);
        } else {
            PropagerRayon(enfant, Rayon);
        }
    }
}

void TKSCustomArrondi::PropagerCoins(QWidget* Control, TCoinsArrondis Coins) {
    if (Control == nullptr) return;
    for (QObject* o : Control->children()) {
        auto* enfant = qobject_cast<QWidget*>(o);
        if (enfant == nullptr) continue;
        if (auto* a = dynamic_cast<IKSArrondi*>(enfant)) {
            if (a->Arrondi().ParentCoinsArrondis()) a->Arrondi().SetCoinsArrondis(Coins);
        } else {
            PropagerCoins(enfant, Coins);
        }
    }
}

// Returns false with Rayon left untouched when no ancestor offers the interface.
bool TKSCustomArrondi::RayonParent(QWidget* Control, int& Rayon) {
    IKSArrondi* a = AncetreArrondi(Control);
    if (a == nullptr) return false;
    Rayon = a->Arrondi().RayonCourbure();
    return true;
}

bool TKSCustomArrondi::CoinsParent(QWidget* Control, TCoinsArrondis& Coins) {
    IKSArrondi* a = AncetreArrondi(Control);
    if (a == nullptr) return false;
    Coins = a->Arrondi().CoinsArrondis();
    return true;
}

QRegion TKSCustomArrondi::RegionQt(const TRegionArrondie& Region) {
    QRegion region;
    for (const TRectangleRegion& r : Region.Bandes)
        region += QRect(r.Gauche, r.Haut, r.Droite - r.Gauche, r.Bas - r.Haut);
    return region;
}

void TKSCustomArrondi::AssurerRegion(bool AppliquerRegion, const QRect& Rect) {
    if (EnCours_ || Control_ == nullptr) return;
    // An empty region is rebuilt even when not stale, so the first call always builds one.
    if (!RegionAJour_ && !Region_.isEmpty()) return;
    const TRegionArrondie r =
        CreerRegion({Rect.left(), Rect.top(), Rect.left() + Rect.width(), Rect.top() + Rect.height()},
                    RayonCourbure_, CoinsArrondis_);
    Region_ = RegionQt(r);
    // The region counts as fresh even without AppliquerRegion, so a later call with it does not
    // set the mask until a setter marks it stale again.
    RegionAJour_ = false;
    if (AppliquerRegion) {
        // Giving the mask repaints the window: the flag keeps that paint from coming back here.
        EnCours_ = true;
        Control_->setMask(Region_);
        EnCours_ = false;
    }
}

void TKSCustomArrondi::PeindreContour(bool AppliquerRegion, QPainter& Peintre, const QRect& Rect) {
    if (EnCours_ || Control_ == nullptr) return;
    const QColor couleur = CouleurQt(CouleurBordure_.Couleur(Control_->isEnabled()));
    AssurerRegion(AppliquerRegion, Rect);
    // The region and mask are kept up to date even when no outline is drawn.
    if (!Bordure_ || LargeurBordure_ == 0) return;
    // The frame: the region less the region shrunk by the width, filled in the outline colour.
    const int l = static_cast<int>(LargeurBordure_);
    // With l = 2, a row spanning x 0..99 shifted by +2 and -2 covers 2..101 and -2..97, leaving
    // 2..97 inside, so 0..1 and 98..99 become the frame.
    const QRegion interieur = Region_.intersected(Region_.translated(l, 0))
                                  .intersected(Region_.translated(-l, 0))
                                  .intersected(Region_.translated(0, l))
                                  .intersected(Region_.translated(0, -l));
    // Saving and restoring keeps the frame clip from limiting the caller's later drawing.
    Peintre.save();
    Peintre.setClipRegion(Region_.subtracted(interieur));
    // Under the clip, filling the bounding rectangle paints only the frame.
    Peintre.fillRect(Region_.boundingRect(), couleur);
    Peintre.restore();
}

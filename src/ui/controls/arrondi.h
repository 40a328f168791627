// Rounded corners of a windowed control: the settings (radius, rounded corners, outline), the region they
// give the control's window, and the outline drawn along it.
//
// IKSArrondi is offered by every control with rounded corners (through its TKSCustomArrondi). The radius and
// the corners follow the nearest ancestor offering IKSArrondi while ParentRayonCourbure / ParentCoinsArrondis
// are on; setting a value that differs from the ancestor's (or with no ancestor, for the radius) turns the
// flag off, except while the control is being loaded (Chargement). Every change passes down to the
// descendants that still follow (a descendant without the interface is looked through).
//
// PeindreContour(AppliquerRegion, Peintre, Rect): with AppliquerRegion the region (region_arrondie.h) is
// rebuilt when out of date and given to the window as its mask; with Bordure and a non-zero width the outline
// is framed along the region, LargeurBordure pixels wide, in CouleurBordure for the enabled state.
#pragma once

#include <QRegion>

#include "ui/controls/couleur_active.h"
#include "ui/controls/region_arrondie.h"

class QPainter;
class QRect;
class QWidget;

class IKSArrondi {
  public:
    virtual ~IKSArrondi() = default;
    virtual class TKSCustomArrondi& Arrondi() = 0;
};

class TKSCustomArrondi {
  public:
    explicit TKSCustomArrondi(QWidget* Control);
    ~TKSCustomArrondi();

    int RayonCourbure() const noexcept { return RayonCourbure_; }
    void SetRayonCourbure(int Valeur);
    bool ParentRayonCourbure() const noexcept { return ParentRayonCourbure_; }
    void SetParentRayonCourbure(bool Valeur);
    TCoinsArrondis CoinsArrondis() const noexcept { return CoinsArrondis_; }
    void SetCoinsArrondis(TCoinsArrondis Valeur);
    bool ParentCoinsArrondis() const noexcept { return ParentCoinsArrondis_; }
    void SetParentCoinsArrondis(bool Valeur);
    bool Bordure() const noexcept { return Bordure_; }
    void SetBordure(bool Valeur);
    unsigned LargeurBordure() const noexcept { return LargeurBordure_; }
    void SetLargeurBordure(unsigned Valeur);
    TKSCouleurActive& CouleurBordure() noexcept { return CouleurBordure_; }
    bool RegionAJour() const noexcept { return RegionAJour_; }
    void SetRegionAJour(bool Valeur) noexcept { RegionAJour_ = Valeur; }

    // While on, stored values are being loaded: the parent flags are left as they are.
    bool Chargement = false;

    void PeindreContour(bool AppliquerRegion, QPainter& Peintre, const QRect& Rect);
    // Rebuilds the region for Rect when out of date (and with AppliquerRegion gives it to the window as its
    // mask); a paint calls it first, so that what it paints is already clipped to the region.
    void AssurerRegion(bool AppliquerRegion, const QRect& Rect);
    // The region last built (empty before the first paint).
    const QRegion& Region() const noexcept { return Region_; }
    void DetacherControle() noexcept;

    static void PropagerRayon(QWidget* Control, int Rayon);
    static void PropagerCoins(QWidget* Control, TCoinsArrondis Coins);
    static bool RayonParent(QWidget* Control, int& Rayon);
    static bool CoinsParent(QWidget* Control, TCoinsArrondis& Coins);
    static QRegion RegionQt(const TRegionArrondie& Region);

  private:
    void Invalider();

    QWidget* Control_;
    int RayonCourbure_ = kRayonCourbureParDefaut;
    bool ParentRayonCourbure_ = true;
    TCoinsArrondis CoinsArrondis_ = kCoinsArrondisParDefaut;
    bool ParentCoinsArrondis_ = true;
    bool Bordure_ = false;
    unsigned LargeurBordure_ = 2;
    TKSCouleurActive CouleurBordure_;
    bool RegionAJour_ = true;
    bool EnCours_ = false;
    QRegion Region_;
};

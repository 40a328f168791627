// The indeterminate gauge of the wait windows: cells (the picture "ImageJaugeInfinie" repeated NbImage
// times, or NbImage rounded cells of Couleur when there is no picture) sliding from left to right, one
// pixel every 10 ms, starting again from the left once past the right edge.
//
// TAnimationThread (one per gauge, made stopped with the gauge, joined when it goes): from Demarrer on,
// every 10 ms, it takes the gauge's lock, draws one frame into the gauge's frame image (DessinerFrameJauge,
// a pure drawing routine) and releases the lock. It never touches a widget: the main thread paints the
// latest frame image under the same lock on a repaint timer (IKSHorloge, so tests drive it). Stopping sets
// a flag and wakes the thread; it never waits on the main thread.
//
// Defaults: StartAuto on, Couleur #FF0000, CouleurFond white, NbImage 3, ChangeCouleurPicture off, size
// 100 x 17, rounded corners of radius 2 without outline. A picture sets the height to its height + 4 and
// rebuilds the strip (width NbImage x (picture width + 2) - 2); with ChangeCouleurPicture, changing Couleur
// maps the picture's dominant colour to Couleur. Demarrer starts once the gauge is shown (StartAuto starts on
// show); cells are gauge height - 4 square.
#pragma once

#include <QImage>
#include <QWidget>

#include <memory>

#include "foundation/colour/utilitaires_couleur.h"
#include "ui/controls/arrondi.h"

class IKSHorloge;
class IKSMinuterie;

// The parameters of one frame.
struct TParametresFrame {
    int LargeurJauge = 100, HauteurCellule = 13, LargeurCellule = 13, NbImage = 3;
    TCouleur Couleur = 0x0000FF, CouleurFond = 0xFFFFFF;
};
// One frame: (gauge width - 4) x cell height filled with CouleurFond, then the strip at (Position, 0) (its
// transparent pixels left out) or, without a strip, NbImage rounded cells of Couleur, cell k from x =
// Position + k x (cell width + 2) over cell width + 1, from y = 0 over cell height + 1.
QImage DessinerFrameJauge(const TParametresFrame& Parametres, int Position, const QImage& Bande);

class TKSGaugeInfinie : public QWidget, public IKSArrondi {
  public:
    explicit TKSGaugeInfinie(QWidget* Parent = nullptr, IKSHorloge* Horloge = nullptr);
    ~TKSGaugeInfinie() override;

    TKSCustomArrondi& Arrondi() override { return *Arrondi_; }

    bool StartAuto() const noexcept { return StartAuto_; }
    void SetStartAuto(bool Valeur);
    TCouleur Couleur() const noexcept { return Couleur_; }
    void SetCouleur(TCouleur Valeur);
    TCouleur CouleurFond() const noexcept { return CouleurFond_; }
    void SetCouleurFond(TCouleur Valeur);
    int NbImage() const noexcept { return NbImage_; }
    void SetNbImage(int Valeur);
    bool ChangeCouleurPicture() const noexcept { return ChangeCouleurPicture_; }
    void SetChangeCouleurPicture(bool Valeur);
    TCouleur CouleurTransparente() const noexcept { return CouleurTransparente_; }
    void SetCouleurTransparente(TCouleur Valeur) { CouleurTransparente_ = Valeur; }
    const QImage& Picture() const noexcept { return Picture_; }
    void SetPicture(const QImage& Valeur);

    // Starts the animation (once; again after it stopped does nothing).
    void Demarrer();
    bool Anime() const;
    // The number of frames drawn so far and a copy of the latest frame, read under the lock.
    long long Frames() const;
    QImage FrameCourante() const;
    // The strip (a copy, under the lock).
    QImage Bande() const;

  protected:
    void paintEvent(QPaintEvent* Evenement) override;
    void resizeEvent(QResizeEvent* Evenement) override;
    void showEvent(QShowEvent* Evenement) override;

  private:
    class TAnimationThread;
    void ConstruireBande();
    void Recolorer();
    void MettreAJourParametres();

    std::unique_ptr<TKSCustomArrondi> Arrondi_;
    bool StartAuto_ = true, ChangeCouleurPicture_ = false;
    TCouleur Couleur_ = 0x0000FF, CouleurFond_ = 0xFFFFFF, CouleurTransparente_ = 0xFF00FF;
    int NbImage_ = 3;
    QImage Picture_;
    std::unique_ptr<TAnimationThread> Thread_;
    std::unique_ptr<IKSMinuterie> Repeint_;
};

// TKSFlatBoutonImage: a small picture button of title bands, tab strips and toolbars. Its look is one
// picture strip of five equal frames (normal, disabled, pressed, down, hovered) from the resource module; it
// may carry a caption, act as a toggle in a group, and report the mouse entering and leaving.
//
// IndexImage: disabled 1; otherwise down 3, else pressed 2, else hovered 4, else normal 0.
// DefinirImage(Image): a null image drops the strip. Otherwise the strip is the image (with Transparent, the
// image painted on TransparentColor whose pixels then become transparent), and the button takes the
// strip's height and a fifth of its width. TransparentColor applies when the picture is loaded: changing it
// later only drops the cached frame.
// Redraw: the state's frame (x from i x width) copied to the cached image, the caption written over it
// centred on one line; then a repaint.
// Mouse: entering sets hovered and calls OnMouseEnter, leaving clears it and calls OnMouseLeave. A left
// press on an enabled button that is not down sets pressed and clears hovered; the release clears pressed
// and, inside the button, clicks.
// Click: without a group the button is up; in a group a button that is up goes down, a down one goes up
// only with AllowAllUp; then the group is told and OnClick called.
// Group: the parent's other buttons of the same non-zero GroupIndex go up when both they and the sender are
// down, and take the sender's AllowAllUp (told on a click, on SetDown and when AllowAllUp changes).
// Defaults: 20 x 20, Transparent, TransparentColor #FF00FF, no caption, group 0.
#pragma once

#include <QFont>
#include <QImage>
#include <QWidget>

#include <functional>
#include <string>

#include "foundation/colour/utilitaires_couleur.h"

class TKSFlatBoutonImage : public QWidget {
  public:
    explicit TKSFlatBoutonImage(QWidget* Parent = nullptr);
    ~TKSFlatBoutonImage() override;

    static int IndexImage(bool Desactive, bool Bas, bool Enfonce, bool Survole);

    void ChargerImage(const std::string& Nom);
    void DefinirImage(const QImage* Image);
    void RechargerImage();
    const QImage* Image() const { return Bande_.isNull() ? nullptr : &Bande_; }
    // The cached picture of the current state (built when missing).
    const QImage& ImageEtat();
    int IndexCourant() const { return IndexImage(!isEnabled(), Bas_, Enfonce_, Survole_); }

    QString Caption() const { return Caption_; }
    void SetCaption(const QString& Valeur);
    bool Transparent() const noexcept { return Transparent_; }
    void SetTransparent(bool Valeur);
    TCouleur TransparentColor() const noexcept { return TransparentColor_; }
    void SetTransparentColor(TCouleur Valeur);
    int GroupIndex() const noexcept { return GroupIndex_; }
    void SetGroupIndex(int Valeur) { GroupIndex_ = Valeur; }
    bool AllowAllUp() const noexcept { return AllowAllUp_; }
    void SetAllowAllUp(bool Valeur);
    bool Down() const noexcept { return Bas_; }
    void SetDown(bool Valeur);
    bool Survole() const noexcept { return Survole_; }
    bool Enfonce() const noexcept { return Enfonce_; }

    void Cliquer();

    std::function<void(QWidget* Emetteur)> OnClick, OnMouseEnter, OnMouseLeave;

  protected:
    void paintEvent(QPaintEvent* Evenement) override;
    void enterEvent(QEnterEvent* Evenement) override;
    void leaveEvent(QEvent* Evenement) override;
    void mousePressEvent(QMouseEvent* Evenement) override;
    void mouseReleaseEvent(QMouseEvent* Evenement) override;
    void changeEvent(QEvent* Evenement) override;

  private:
    void Redessiner();
    void PrevenirGroupe();
    void GroupeChange(TKSFlatBoutonImage* Emetteur);

    QImage Bande_, Cache_;
    QString Caption_;
    bool Transparent_ = true;
    TCouleur TransparentColor_ = 0xFF00FF;
    int GroupIndex_ = 0;
    bool AllowAllUp_ = false;
    bool Bas_ = false, Enfonce_ = false, Survole_ = false, Presse_ = false;
};

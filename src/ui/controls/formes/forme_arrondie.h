// The borderless rounded window of the application: a frameless top-level widget with rounded corners (its
// region given to the window as its mask, 2-pixel outline #737373 active, #B3B3B3 inactive), a title band in
// the top margin standing for the caption strip, moving by the band, resizing by its edges (Resizeable),
// Escape to close, and the band's buttons.
//
// The zones (zones_forme.h) drive the window system's own move and resize: a left press answered zObjet
// starts a system move, one answered with an edge starts a system resize on that edge. The contents margins
// are the client area (BorderWidth around it, and band height + 4 above it with AvecTitre), so that a layout
// set on the form fills the client area.
// Defaults (Initialiser): radius 8 not following parents, default corners, outline on 2 pixels; 424 x 211,
// colour #F2F2F2, BorderWidth 4 (LargeurBordureForme), not resizeable, band shown: help off, close on,
// configuration off, centred, VertAutoSize; the plain band Arial 9 bold white on #737373.
// AvecTitre keeps the client height. A change of the band's height changes the form's height by as much.
// Every change of the band's caption, buttons or picture asks for a band repaint, posted as a queued call
// (RepeintsBande counts the repaints done). Resizing lays out the band again and rebuilds the region.
// Band buttons: help: with an IdentifiantAide the application shows its help, else OnBoutonAideTitreClick;
// close: OnBoutonFermerTitreClick then close(); configuration: OnBoutonConfigurationTitreClick.
// TKSSkinFormArrondie: the skinned dialog band; a skin gives the form colour 0 and the active outline colour
// 5, then OnPostInitSkinData; the band is Active while the window is the active one.
#pragma once

#include <QWidget>

#include <functional>
#include <memory>

#include "ui/controls/arrondi.h"
#include "ui/controls/formes/zones_forme.h"
#include "ui/skin/skinnable.h"

class IKSHorloge;
class TKSCustomPanelTitre;
class TKSSkinPanelTitreDlg;

class TKSCustomFormArrondie : public QWidget, public IKSArrondi {
  public:
    using TEvenement = std::function<void(QWidget* Emetteur)>;

    explicit TKSCustomFormArrondie(QWidget* Parent = nullptr, IKSHorloge* Horloge = nullptr);
    ~TKSCustomFormArrondie() override;

    TKSCustomArrondi& Arrondi() override { return *Arrondi_; }
    TKSCustomPanelTitre* Titre() const { return Titre_; }

    bool AvecTitre() const noexcept { return AvecTitre_; }
    void SetAvecTitre(bool Valeur);
    bool Resizeable() const noexcept { return Resizeable_; }
    void SetResizeable(bool Valeur) { Resizeable_ = Valeur; }
    int BorderWidth() const noexcept { return BorderWidth_; }
    void SetBorderWidth(int Valeur);
    QString IdentifiantAide() const { return IdentifiantAide_; }
    void SetIdentifiantAide(const QString& Valeur);
    void SetCaption(const QString& Valeur);
    void SetAide(bool Valeur);
    void SetFermer(bool Valeur);
    void SetConfiguration(bool Valeur);
    void SetImage(const QImage& Valeur);
    void AjouterBoutonTitre(int Position, const QString& Nom);
    void SupprimerBoutonTitre(const QString& Nom);

    TGeometrieForme Geometrie() const;
    // The zone of a point in window coordinates.
    TZoneForme Zone(QPoint Point) const;
    // Lays out the band and the client area, and marks the region for rebuilding.
    void Disposer();
    void DemanderRepeintBande();
    int RepeintsBande() const noexcept { return RepeintsBande_; }

    TEvenement OnBoutonAideTitreClick, OnBoutonFermerTitreClick, OnBoutonConfigurationTitreClick;

  protected:
    struct SansTitre {};
    // For a derived form that makes its own band: it calls Initialiser itself.
    TKSCustomFormArrondie(QWidget* Parent, IKSHorloge* Horloge, SansTitre);
    void Initialiser();
    virtual TKSCustomPanelTitre* CreerTitre();
    IKSHorloge* Horloge() const noexcept { return Horloge_; }

    void paintEvent(QPaintEvent* Evenement) override;
    void resizeEvent(QResizeEvent* Evenement) override;
    void keyPressEvent(QKeyEvent* Evenement) override;
    void mousePressEvent(QMouseEvent* Evenement) override;
    void mouseMoveEvent(QMouseEvent* Evenement) override;

  private:
    void CliquerAide();
    void ChangerHauteurBande(int Ancienne, int Nouvelle);

    std::unique_ptr<TKSCustomArrondi> Arrondi_;
    IKSHorloge* Horloge_;
    TKSCustomPanelTitre* Titre_ = nullptr;
    bool AvecTitre_ = true, Resizeable_ = false, RepeintDemande_ = false;
    int BorderWidth_ = 4, RepeintsBande_ = 0;
    QString IdentifiantAide_;
};

class TKSFormArrondie : public TKSCustomFormArrondie {
  public:
    using TKSCustomFormArrondie::TKSCustomFormArrondie;
};

class TKSSkinFormArrondie : public TKSCustomFormArrondie, public TKSSkinnableDelegue {
  public:
    explicit TKSSkinFormArrondie(QWidget* Parent = nullptr, IKSHorloge* Horloge = nullptr);
    ~TKSSkinFormArrondie() override;

    TKSSkinPanelTitreDlg* TitreDlg() const;
    std::function<void(TKSbsSkinData*)> OnPostInitSkinData;

    void SetKSSkinData(TKSbsSkinData* SkinData) override;

  protected:
    TKSCustomPanelTitre* CreerTitre() override;
    void changeEvent(QEvent* Evenement) override;

  private:
    void AppliquerSkin(TKSbsSkinData* SkinData);
};

// The skinned modal dialog box from which the toolkit's message boxes and dialogs derive: a borderless
// rounded window (radius 8, 2-pixel outline) with a title band on top, an optional hosted frame in the
// middle and a row of standard buttons at the bottom (regles_boite_dialogue.h gives the buttons, the row and
// the geometry). It moves by any point of its surface (a left press starts the window system's move, or
// moves it by hand where the window system offers none) and Escape closes it. Each time the program shows
// it, it opens centred over the main window (centrage_fenetre.h).
//
// Construction (Construire): 424 x 211, form colour = colour 2 and outline colour = colour 5 of predefined
// colour set 8, title band (CreerTitre: close button only, Arial 9 bold white on colour 5 of set 8, no
// gradient, vertical auto-size, centred), client panel without rounded corners in the form's colour, button
// panel; then the buttons (SetBoutons), the band's picture, the hosted frame (DefinirCadre) or 300 x 100
// (AjusterTaille). A class that overrides Construire or CreerTitre builds through the SansConstruction
// constructor and calls Construire itself (a constructor reaches only its own class's overrides), then, in
// the skinned classes, InstallerSkin.
//
// Buttons: TKSbsSkinButton on the button panel, captions read through the translation layer once at
// construction, widths the graphic charter's, tab order by enumeration value, enabled by their flags
// (BoutonActif, all on at construction). A click on button n chooses n, calls OnClickBouton[n] when set,
// then closes the box. The band's close button chooses BoutonFermetureTitre(Boutons), calls
// OnBoutonFermerTitreClick, then closes; help and configuration call their events. Enter presses the
// focused button (the button's own key handling). Escape or a close by the window system keeps the choice
// KSBAucun, whose result is 0.
//
// Executer runs the box modally on a nested event loop (under the collector's nested-wait mark) in which
// the program's idle step, services, timers and sockets keep running; it starts with the choice KSBAucun and
// answers ResultatModal(ChoixBouton()) once the box closed or was hidden by the program (a box destroyed
// meanwhile answers 0). ChoixBouton keeps the last choice afterwards.
//
// Client size: ClientWidth and ClientHeight are the hosted area's; setting them resizes the window. A change
// of the band's height keeps the hosted height. Color, BorderWidth, BorderIcons and BorderStyle read
// "Inutilisé" and ignore writes. The box offers IKSSkinnable and IKSArrondi through its own link and rounded
// object.
//
// TKSCustomSkinBoiteDeDialogue: the skinned dialog band (TKSSkinPanelTitreDlg, active while the box is the
// active window); a skin gives the form colour 0 and the outline colour 5 of the skin's colour set and
// arranges the buttons again.
//
// Main thread only.
#pragma once

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

#include "ui/controls/arrondi.h"
#include "ui/dialogs/regles_boite_dialogue.h"
#include "ui/skin/skinnable.h"

class QEventLoop;
struct TClasseCadre;
class TKSCustomPanelArrondi;
class TKSCustomPanelTitre;
class TKSFrame;
class TKSbsSkinButton;
class TKSSkinPanelTitreDlg;

class TKSCustomBoiteDeDialogue : public QWidget, public TKSSkinnableDelegue, public IKSArrondi {
  public:
    using TEvenement = std::function<void(QWidget* Emetteur)>;

    // An empty box: no button, no skin data, no picture, no frame, an empty caption.
    explicit TKSCustomBoiteDeDialogue(QWidget* Proprietaire = nullptr);
    TKSCustomBoiteDeDialogue(QWidget* Proprietaire, TKSBDBoutons Boutons, TKSbsSkinData* SkinData,
                             const QImage& Image, const TClasseCadre* ClasseCadre, const QString& Caption);
    ~TKSCustomBoiteDeDialogue() override;

    TKSCustomArrondi& Arrondi() override { return *Arrondi_; }
    int RayonInitial() const noexcept { return RayonInitial_; }
    TKSCustomPanelTitre* Titre() const noexcept { return Titre_; }
    TKSCustomPanelArrondi* PanelClient() const noexcept { return PanelClient_; }
    QWidget* PanelBoutons() const noexcept { return PanelBoutons_; }
    TKSFrame* Cadre() const noexcept { return Cadre_; }
    // The button's control, or nullptr when it does not exist.
    TKSbsSkinButton* Bouton(TKSBDBouton Bouton) const;

    TKSBDBoutons Boutons() const noexcept { return Boutons_; }
    // The set without KSBAucun; every button is made again.
    void SetBoutons(TKSBDBoutons Valeur);
    bool BoutonActif(TKSBDBouton Bouton) const;
    void SetBoutonActif(TKSBDBouton Bouton, bool Valeur);
    QString CaptionBouton(TKSBDBouton Bouton) const;
    // The focus to that button, or to the button panel when it does not exist.
    void FocaliserBouton(TKSBDBouton Bouton);
    TKSBDBouton ChoixBouton() const noexcept { return Choix_; }
    // Presses button n (1 to 10) as a click does.
    void CliquerBouton(TKSBDBouton Bouton);

    // Frees the hosted frame; with a class, hosts a new frame of it (CreerCadre: EResNotFound passes on)
    // filling the client panel, and fits the box to it.
    void DefinirCadre(const TClasseCadre* Classe);
    // The hosted size becomes the frame's size, or 300 x 100 without a frame; then lays out.
    void AjusterTaille();
    int ClientHeight() const;
    void SetClientHeight(int Valeur);
    int ClientWidth() const;
    void SetClientWidth(int Valeur);
    bool TitreAffiche() const noexcept { return TitreAffiche_; }

    QString Caption() const;
    void SetCaption(const QString& Valeur);
    bool Aide() const;
    void SetAide(bool Valeur);
    bool Configuration() const;
    void SetConfiguration(bool Valeur);
    bool BoutonFermerTitre() const;
    void SetBoutonFermerTitre(bool Valeur);
    QImage Image() const;
    void SetImage(const QImage& Valeur);

    static QString Inutilise();
    QString Color() const { return Inutilise(); }
    void SetColor(const QString&) {}
    QString BorderWidth() const { return Inutilise(); }
    void SetBorderWidth(const QString&) {}
    QString BorderIcons() const { return Inutilise(); }
    void SetBorderIcons(const QString&) {}
    QString BorderStyle() const { return Inutilise(); }
    void SetBorderStyle(const QString&) {}

    virtual void AjouterBoutonTitre(int Position, const QString& Nom);
    virtual void SupprimerBoutonTitre(const QString& Nom);
    // Shows the box modally; the base ignores Immediat.
    virtual int Executer(bool Immediat = false);
    bool EnExecution() const noexcept { return Boucle_ != nullptr; }

    // Per button (1 to 10), called on its click before the box closes.
    std::array<TEvenement, kNombreBoutonsBD> OnClickBouton;
    TEvenement OnBoutonAideTitreClick, OnBoutonFermerTitreClick, OnBoutonConfigutationTitreClick;

  protected:
    struct SansConstruction {};
    TKSCustomBoiteDeDialogue(QWidget* Proprietaire, SansConstruction);

    virtual void Construire(TKSBDBoutons Boutons, const QString& Caption, TKSbsSkinData* SkinData,
                            const QImage& Image, const TClasseCadre* ClasseCadre);
    virtual TKSCustomPanelTitre* CreerTitre();
    // The band's settings and handlers shared by every box.
    void ReglerTitre(TKSCustomPanelTitre& Titre);
    // Sizes the button panel, sets the minimum width, fits the size and places the buttons.
    void ArrangerBoutons();
    void Disposer();
    TGeometrieBoiteDialogue Geometrie() const;

    void paintEvent(QPaintEvent* Evenement) override;
    void resizeEvent(QResizeEvent* Evenement) override;
    void showEvent(QShowEvent* Evenement) override;
    void closeEvent(QCloseEvent* Evenement) override;
    void hideEvent(QHideEvent* Evenement) override;
    void keyPressEvent(QKeyEvent* Evenement) override;
    void mousePressEvent(QMouseEvent* Evenement) override;
    void mouseMoveEvent(QMouseEvent* Evenement) override;
    void mouseReleaseEvent(QMouseEvent* Evenement) override;

  private:
    void CreerBoutons();
    void LibererBoutons();
    void FermerParTitre();
    void ChangerHauteurTitre(int Ancienne, int Nouvelle);

    std::unique_ptr<TKSCustomArrondi> Arrondi_;
    int RayonInitial_ = 8;
    TKSCustomPanelTitre* Titre_ = nullptr;
    TKSCustomPanelArrondi* PanelClient_ = nullptr;
    TKSFrame* Cadre_ = nullptr;
    TKSBDBoutons Boutons_;
    QWidget* PanelBoutons_ = nullptr;
    int XSuivant_ = 0;
    std::array<TKSbsSkinButton*, kNombreBoutonsBD> Controles_{};
    std::array<int, kNombreBoutonsBD> Largeurs_{};
    std::array<bool, kNombreBoutonsBD> Actifs_{};
    std::array<QString, kNombreBoutonsBD> Captions_;
    TKSBDBoutons Construits_;
    TKSBDBouton Choix_ = KSBAucun;
    bool TitreAffiche_ = true, ChangementHauteur_ = false, ChangementLargeur_ = false;
    bool DeplacementManuel_ = false;
    QPoint DepartDeplacement_;
    QEventLoop* Boucle_ = nullptr;
};

class TKSBoiteDeDialogueGenerale : public TKSCustomBoiteDeDialogue {
  public:
    using TKSCustomBoiteDeDialogue::TKSCustomBoiteDeDialogue;
};

class TKSCustomSkinBoiteDeDialogue : public TKSBoiteDeDialogueGenerale {
  public:
    explicit TKSCustomSkinBoiteDeDialogue(QWidget* Proprietaire = nullptr);
    TKSCustomSkinBoiteDeDialogue(QWidget* Proprietaire, TKSBDBoutons Boutons, TKSbsSkinData* SkinData,
                                 const QImage& Image, const TClasseCadre* ClasseCadre,
                                 const QString& Caption);
    ~TKSCustomSkinBoiteDeDialogue() override;

    TKSSkinPanelTitreDlg* TitreDlg() const;

  protected:
    TKSCustomSkinBoiteDeDialogue(QWidget* Proprietaire, SansConstruction);
    // Registers the skin-change handler and applies the skin data already attached.
    void InstallerSkin();
    TKSCustomPanelTitre* CreerTitre() override;
    void changeEvent(QEvent* Evenement) override;

  private:
    void AppliquerSkin(TKSbsSkinData* SkinData);
};

class TKSSkinBoiteDeDialogue : public TKSCustomSkinBoiteDeDialogue {
  public:
    using TKSCustomSkinBoiteDeDialogue::TKSCustomSkinBoiteDeDialogue;
};

// The nearest ancestor of Controle that is a dialog box, within its window; nullptr when none.
TKSCustomBoiteDeDialogue* BoiteDeDialogueParente(QWidget* Controle);

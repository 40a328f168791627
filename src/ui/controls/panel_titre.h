// Title bands: a rounded panel with a word-wrapped title, an optional picture at the left and small picture
// buttons at the right (close "CroixPourFermetureFenetre", configuration "OutilsPourBandeauTitre", help
// "MonsieurFiche", the course toggle "AfficherCoursSelection" / "AfficherCoursTous", then named extra
// buttons). It is the caption of the rounded forms and a header inside frames and dialogs.
//
// Layout (disposition_titre.h) after every change and on resize; with VertAutoSize the band takes the height
// it gives and SurHauteurChange(old, new) is called when it changed. Painting: the rounded panel, with
// Degrade a horizontal gradient from CouleurDebutDegrade to CouleurFinDegrade.
// Buttons: their setters create (18 x 18, picture from the module) or free them, then lay out; a failure
// while creating frees the button again (and turns BasculeCours off for the toggle pair) and is passed on.
// AjouterBouton(Position, Nom) inserts a flat image button at Position, or appends it when Position is
// negative or past the end; SupprimerBouton(Nom) frees it; the list goes when emptied. The caller loads the
// extra button's picture and sets its hint and click handler.
// Clicks: help: with a help button and an IdentifiantAide, the application shows that help, else
// OnAideClick; close OnFermerClick; configuration OnConfigurationClick; toggle (BasculeCours): inverts
// AfficherCoursSelection (the other toggle button shows) then OnBasculeCoursClick. IdentifiantAide asks the
// application for its help text, which becomes HintBoutonAide (the help button's hint, shown when not empty).
// Clicks and presses on the title's label are the band's own OnClick and OnMouseDown, the label as sender.
// Image: an empty picture removes the picture control; otherwise the picture is painted on
// ImageTransparentColor, whose pixels become transparent, shown 18 x 18.
// Hover tracking (for a band in a window frame, which gets no ordinary hover handling): Survoler(X, Y) finds
// the child under the point (ControleEn); for a new one it tells the old one the mouse left, stops both
// timers and releases the hint window, then tells the new one the mouse entered and starts the show timer;
// it answers whether the band must be repainted. The show timer (the application's hint pause) shows the
// hint of the control under the last point given to Survoler, when it is visible and has one, in a window
// of ClasseHint (the balloon by default) of the application's hint colour, at most 250 pixels wide, at that
// point on the screen, and starts the hide timer (the application's hide pause, at most 2500 ms), which
// releases it. Timers run on the clock given at construction.
// Enabling or disabling the band passes the state to its children (TKSTransmetteurActivation).
// Defaults: border 0, title at the top and left, font Arial 8 bold white, colour #737373, no button, no
// toggle, VertAutoSize, Degrade, AfficherCoursSelection, ImageTransparentColor #FF00FF; gradient #FF0000 to
// #008000 (colour values 0xBBGGRR).
//
// TKSSkinPanelTitre (TypeTitre principal or secondary) and TKSSkinPanelTitreDlg (Active; no gradient) take
// their colours and fonts from the skin: principal: colour and gradient start = colour 5, gradient end =
// colour 3, skin font 3; secondary: colour 3 throughout, skin font 5. Dialog band: active: colour 5 and skin
// font 3; inactive: colour 3, skin font 6 and colour 0 for the text; both gradient colours = the band colour.
#pragma once

#include <QImage>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/colour/utilitaires_couleur.h"
#include "ui/controls/disposition_titre.h"
#include "ui/controls/hints.h"
#include "ui/controls/panel_arrondi.h"
#include "ui/skin/skinnable.h"

class QLabel;
class IKSHorloge;
class IKSMinuterie;
class TKSFlatBoutonImage;
class TKSTransmetteurActivation;

class TKSCustomPanelTitre : public TKSCustomPanelArrondi {
  public:
    using TEvenement = std::function<void(QWidget* Emetteur)>;
    using TChangementHauteurTitreEvent = std::function<void(QWidget* Emetteur, int Ancienne, int Nouvelle)>;

    // Horloge (not owned) runs the hint timers; nullptr: the event loop's.
    explicit TKSCustomPanelTitre(QWidget* Parent = nullptr, IKSHorloge* Horloge = nullptr);
    ~TKSCustomPanelTitre() override;

    QString Caption() const;
    void SetCaption(const QString& Valeur);
    Qt::Alignment Alignment() const;
    void SetAlignment(Qt::Alignment Valeur);
    TAlignementVerticalTitre VerticalAlignment() const noexcept { return VerticalAlignment_; }
    void SetVerticalAlignment(TAlignementVerticalTitre Valeur);
    bool VertAutoSize() const noexcept { return VertAutoSize_; }
    void SetVertAutoSize(bool Valeur);
    const QImage& Image() const noexcept { return Image_; }
    void SetImage(const QImage& Valeur);
    TCouleur ImageTransparentColor() const noexcept { return ImageTransparentColor_; }
    void SetImageTransparentColor(TCouleur Valeur);

    bool BoutonFermer() const { return Fermer_ != nullptr; }
    void SetBoutonFermer(bool Valeur);
    bool BoutonAide() const { return Aide_ != nullptr; }
    void SetBoutonAide(bool Valeur);
    bool BoutonConfiguration() const { return Configuration_ != nullptr; }
    void SetBoutonConfiguration(bool Valeur);
    bool BoutonConfigurationEnabled() const noexcept { return ConfigurationActif_; }
    void SetBoutonConfigurationEnabled(bool Valeur);
    bool BasculeCours() const noexcept { return BasculeCours_; }
    void SetBasculeCours(bool Valeur);
    bool AfficherCoursSelection() const noexcept { return AfficherCoursSelection_; }
    void SetAfficherCoursSelection(bool Valeur);
    QString IdentifiantAide() const { return IdentifiantAide_; }
    void SetIdentifiantAide(const QString& Valeur);
    QString HintBoutonAide() const { return HintBoutonAide_; }
    void SetHintBoutonAide(const QString& Valeur);
    bool Degrade() const noexcept { return Degrade_; }
    void SetDegrade(bool Valeur);
    TCouleur CouleurDebutDegrade() const noexcept { return CouleurDebutDegrade_; }
    void SetCouleurDebutDegrade(TCouleur Valeur);
    TCouleur CouleurFinDegrade() const noexcept { return CouleurFinDegrade_; }
    void SetCouleurFinDegrade(TCouleur Valeur);
    TCouleur Color() const noexcept { return Couleur_; }
    void SetColor(TCouleur Valeur);

    TKSFlatBoutonImage* AjouterBouton(int Position, const QString& Nom);
    void SupprimerBouton(const QString& Nom);
    TKSFlatBoutonImage* Bouton(const QString& Nom) const;
    // The extra buttons in display order; nullptr while there is none.
    const std::vector<std::pair<QString, TKSFlatBoutonImage*>>* BoutonsSupplementaires() const {
        return Supplementaires_.get();
    }

    TKSFlatBoutonImage* BoutonFermerControle() const { return Fermer_; }
    TKSFlatBoutonImage* BoutonAideControle() const { return Aide_; }
    TKSFlatBoutonImage* BoutonConfigurationControle() const { return Configuration_; }
    TKSFlatBoutonImage* BoutonCoursSelection() const { return CoursSelection_; }
    TKSFlatBoutonImage* BoutonCoursTous() const { return CoursTous_; }
    QLabel* Label() const { return Label_; }
    QWidget* ImageControle() const { return ImageControle_; }

    QWidget* ControleEn(int X, int Y) const;
    bool Survoler(int X, int Y);
    QWidget* ControleSurvole() const { return Survole_; }
    TKSHint* HintAffiche() const { return Hint_.get(); }
    TClasseHint ClasseHint = ::ClasseHint<TKSHintBulle>();
    TKSHintProprietes& HintProprietes() noexcept { return HintProprietes_; }

    void Disposer();

    TEvenement OnClick, OnMouseDown, OnFermerClick, OnAideClick, OnConfigurationClick, OnBasculeCoursClick;
    TChangementHauteurTitreEvent SurHauteurChange;

  protected:
    void resizeEvent(QResizeEvent* Evenement) override;
    void changeEvent(QEvent* Evenement) override;
    bool eventFilter(QObject* Objet, QEvent* Evenement) override;
    void PeindreFond(QPainter& Peintre) override;

  private:
    TKSFlatBoutonImage* CreerBouton(const char* Image, TEvenement Clic);
    void LibererBouton(TKSFlatBoutonImage*& Bouton);
    void AppliquerImage();
    void AfficherHint();
    void CacherHint();
    void CliquerAide();
    void CliquerBascule();

    QLabel* Label_ = nullptr;
    QImage Image_;
    TCouleur ImageTransparentColor_ = 0xFF00FF;
    QWidget* ImageControle_ = nullptr;
    TKSFlatBoutonImage *Fermer_ = nullptr, *Aide_ = nullptr, *Configuration_ = nullptr;
    TKSFlatBoutonImage *CoursSelection_ = nullptr, *CoursTous_ = nullptr;
    std::unique_ptr<std::vector<std::pair<QString, TKSFlatBoutonImage*>>> Supplementaires_;
    std::unique_ptr<TKSTransmetteurActivation> Transmetteur_;
    TAlignementVerticalTitre VerticalAlignment_ = TAlignementVerticalTitre::Haut;
    bool VertAutoSize_ = true, ConfigurationActif_ = true, BasculeCours_ = false,
         AfficherCoursSelection_ = true;
    bool Degrade_ = true, EnDisposition_ = false;
    QString IdentifiantAide_, HintBoutonAide_;
    TCouleur CouleurDebutDegrade_ = 0x0000FF, CouleurFinDegrade_ = 0x008000, Couleur_ = 0x737373;
    QPointer<QWidget> Survole_;
    QPoint DernierPoint_;
    std::unique_ptr<IKSMinuterie> MinuterieAfficher_, MinuterieCacher_;
    std::unique_ptr<TKSHint> Hint_;
    TKSHintProprietes HintProprietes_;
};

class TKSPanelTitre : public TKSCustomPanelTitre {
  public:
    using TKSCustomPanelTitre::TKSCustomPanelTitre;
};

enum class EnumTypeTitre { TT_Principal, TT_Secondaire };

class TKSSkinPanelTitre : public TKSCustomPanelTitre, public TKSSkinnableDelegue {
  public:
    explicit TKSSkinPanelTitre(QWidget* Parent = nullptr, IKSHorloge* Horloge = nullptr);
    ~TKSSkinPanelTitre() override;

    EnumTypeTitre TypeTitre() const noexcept { return TypeTitre_; }
    void SetTypeTitre(EnumTypeTitre Valeur);

  protected:
    void PeindreFond(QPainter& Peintre) override;

  private:
    void AppliquerSkin(TKSbsSkinData* SkinData);
    EnumTypeTitre TypeTitre_ = EnumTypeTitre::TT_Principal;
};

class TKSSkinPanelTitreDlg : public TKSCustomPanelTitre, public TKSSkinnableDelegue {
  public:
    explicit TKSSkinPanelTitreDlg(QWidget* Parent = nullptr, IKSHorloge* Horloge = nullptr);
    ~TKSSkinPanelTitreDlg() override;

    bool Active() const noexcept { return Active_; }
    void SetActive(bool Valeur);

  protected:
    void PeindreFond(QPainter& Peintre) override;

  private:
    void AppliquerSkin(TKSbsSkinData* SkinData);
    bool Active_ = true;
};

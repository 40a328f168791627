// The skinned push button of the windows: the skin's "button" entry (normal, hovered, pressed, disabled
// pictures) or a plain look, an optional glyph strip and a caption (regles_bouton_skin.h places them).
//
// Roles: Default (Enter anywhere in the window clicks it unless another skinned button has the focus, which
// Enter then clicks), Cancel (Escape without shift keys clicks it). Keyboard when CanFocused: Space presses,
// its release raises and clicks; Enter clicks. An accelerator "&x" of the caption focuses and clicks.
// Cliquer: with CanFocused, a dialog window ends with ModalResult when it is not 0; then OnClick.
// The caption seen (LegendeVue): a click started by the user (a mouse press, Space, Enter, Escape, the
// accelerator) keeps the caption the button showed on the screen when the user pressed, not the caption the
// program set since (a press that waited in the queue while the program worked). The caption on the screen
// is the one last painted, once the event loop has come round after that paint; a change of it is placed in
// time (regle_clic_legende.h) and a press against it: on an X server (the xcb platform) in the X server's
// time, the press's own (its event's timestamp, when the X server sent it) against the server's time at
// which the new caption was on the screen (a zero-length append to a property of the button's window, sent
// once the paint is out, answered by a PropertyNotify that carries the server's time: the server handled
// the paint before it); elsewhere, or for a press the program made itself, the program's clock at the
// press's arrival against the change. A press made before the change was made on the caption before it; one
// within the double-click interval (QStyleHints::mouseDoubleClickInterval) after it does nothing: it was
// aimed at what the button meant before, or is the second click of a double click whose first click changed
// it. A click made by code (Cliquer) sees the caption. With ClicSelonLegendeVue (a button whose caption
// names its command, a toggle's two captions), a click whose caption seen is no longer the caption, or made
// within that interval, does nothing: the program has meanwhile done what that caption asked (or its
// opposite), and the click would do what the user did not see. Only such a button asks the X server's time.
// With ApparitionCommeChangement too (a button that shows up by itself where the pointer may be, in the place
// of another: the buttons of a question the program asks by itself), its first caption shown counts as a
// change from none: a press made before the button showed, or within the double-click interval after, does
// nothing.
// Groups: a non-zero GroupIndex turns CanFocused off; a button put down raises the others of its group under
// the same parent unless AllowAllUp. Mouse: with CanFocused a press first makes the button its window's
// focused control, and is dropped when it could not (whether the window is active yet does not matter); a
// press puts the button down (a group button clicks at once), a release inside raises and clicks (a group
// button only goes up with AllowAllUp).
// Graphic charter: with CharteGraphique a caption or font change sets the width to LargeurCharte; a right-
// justified button keeps its right edge, then its alignment group (same parent, same GroupeAlignementIndex
// other than -1) is packed again; a button in its parent's layout only takes that width as its fixed width
// and the layout places it. Margin takes -1 and above and ignores smaller values.
// The plain look (no skin entry): pressed #000080 frame on #8592B5, hovered or focused #000080 on #B6BDD2,
// otherwise the button shadow and face colours. Defaults: 75 x 26, Arial 8.
#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>

#include "ui/controls/dessin.h"
#include "ui/controls/skinnes/regle_clic_legende.h"
#include "ui/controls/skinnes/regles_bouton_skin.h"
#include "ui/skin/skinnable.h"

class QInputEvent;
class QShortcut;

enum class TLeftRight { taLeftJustify, taRightJustify };

class TKSbsSkinButton : public QWidget, public TKSSkinnableDelegue {
  public:
    explicit TKSbsSkinButton(QWidget* Parent = nullptr);
    ~TKSbsSkinButton() override;

    QString Caption() const { return Caption_; }
    void SetCaption(const QString& Valeur);
    bool Down() const noexcept { return Down_; }
    void SetDown(bool Valeur);
    int GroupIndex() const noexcept { return GroupIndex_; }
    void SetGroupIndex(int Valeur);
    bool CanFocused() const noexcept { return CanFocused_; }
    void SetCanFocused(bool Valeur);
    bool Default() const noexcept { return Default_; }
    void SetDefault(bool Valeur);
    bool Cancel() const noexcept { return Cancel_; }
    void SetCancel(bool Valeur) { Cancel_ = Valeur; }
    int Margin() const noexcept { return Margin_; }
    void SetMargin(int Valeur);
    const QImage& Glyph() const noexcept { return Glyph_; }
    void SetGlyph(const QImage& Valeur);
    int NumGlyphs() const noexcept { return NumGlyphs_; }
    void SetNumGlyphs(int Valeur);
    void SetLayout(TbsButtonLayout Valeur);
    void SetSpacing(int Valeur);
    void SetGroupeAlignementIndex(int Valeur);
    int GroupeAlignementIndex() const noexcept { return GroupeAlignementIndex_; }
    void SetGroupeAlignement(TLeftRight Valeur);
    TLeftRight GroupeAlignement() const noexcept { return GroupeAlignement_; }
    void SetButtonFont(const QFont& Valeur);

    int LargeurCharte() const;
    // This button answers Enter: it has the focus, or it is the default one and no skinned button has it.
    bool DefautActif() const;
    bool Survol() const noexcept { return Survol_; }
    void Cliquer();
    // The caption the click under way (or the last one) was started on.
    QString LegendeVue() const { return LegendeVue_; }

    bool AllowAllUp = false, CharteGraphique = true, UseSkinSize = true, ClicSelonLegendeVue = false;
    // Set before the button first shows.
    bool ApparitionCommeChangement = false;
    int ModalResult = 0;
    TMesureurTexte Mesureur = MesureurPolice();
    std::function<void(QWidget* Emetteur)> OnClick;

  protected:
    void paintEvent(QPaintEvent* Evenement) override;
    void keyPressEvent(QKeyEvent* Evenement) override;
    void keyReleaseEvent(QKeyEvent* Evenement) override;
    void mousePressEvent(QMouseEvent* Evenement) override;
    void mouseDoubleClickEvent(QMouseEvent* Evenement) override;
    void mouseReleaseEvent(QMouseEvent* Evenement) override;
    void enterEvent(QEnterEvent* Evenement) override;
    void leaveEvent(QEvent* Evenement) override;
    void focusInEvent(QFocusEvent* Evenement) override;
    void focusOutEvent(QFocusEvent* Evenement) override;
    void changeEvent(QEvent* Evenement) override;
    bool event(QEvent* Evenement) override;
    bool eventFilter(QObject* Objet, QEvent* Evenement) override;

  private:
    void AppliquerCharte();
    void ChangerLargeur(int Largeur);
    void Packer();
    void EcouterFenetre();
    void DessinerContenu(QPainter& Peintre, const QRect& Contenu, bool Enfonce, bool Survol);
    // The caption on the screen: the one last painted, a loop's turn after its paint (the caption before).
    QString LegendeAffichee() const { return Peinte_ ? LegendePeinte_ : Caption_; }
    // Caption painted and the loop come round: the caption on the screen; a change is noted and, with
    // ClicSelonLegendeVue on an X server, its server time asked.
    void Montree(const QString& Peinte);
    // A press the user made (Evenement, nullptr for one without an event: the accelerator): the caption it
    // was made on, and whether it may act.
    void NoterAppui(const QInputEvent* Evenement);
    // A click the user started on the caption shown.
    void CliquerVu(const QInputEvent* Evenement);
    // The click's action (ModalResult, OnClick).
    void Actionner();
    void AppliquerSkin(TKSbsSkinData* SkinData);

    QString Caption_, LegendePeinte_, LegendePrecedente_, LegendeVue_;
    // A caption painted; one shown before the last change (none before an appearance counted as a change).
    bool Peinte_ = false, PrecedenteMontree_ = false;
    // The last change of the caption on the screen; the press under way came too soon: within the
    // double-click interval after it, or before the button showed (ApparitionCommeChangement).
    TRegleClicLegende Regle_;
    bool AppuiTropTot_ = false;
    QImage Glyph_;
    int NumGlyphs_ = 1, Margin_ = -1, Spacing_ = 0, GroupIndex_ = 0, GroupeAlignementIndex_ = -1;
    TbsButtonLayout Layout_ = TbsButtonLayout::blGlyphLeft;
    TLeftRight GroupeAlignement_ = TLeftRight::taRightJustify;
    bool Down_ = false, Default_ = false, Cancel_ = false, CanFocused_ = true;
    bool Survol_ = false, Tenu_ = false, CliqueBas_ = false;
    QShortcut* Accelerateur_ = nullptr;
    QPointer<QWidget> Fenetre_;
};

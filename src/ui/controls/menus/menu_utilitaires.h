// Owner-drawn menus, without their windows: the items, the look shared by the popup and main menus, and the
// measuring and drawing of one item.
//
// TKSMenuItem: caption ("-" makes a separator), shortcut text, click handler, enabled, visible, checked,
// default, an image (drawn at the item's left) or a bitmap, sub-items (owned). A title item has no click
// handler, no sub-items and a caption other than "-": it is drawn centred in the title font and never
// highlighted. Mesurer and Dessiner are the item's owner-draw handlers; an item added under a root whose
// SurInsertion is set calls it (the menus give their handlers to items added later). Captions are plain text.
// TMenuUtilitaires: AffecterEvenements (handlers on an item and all its sub-items), RemplirRect,
// EncadrerRect, DessinerSeparateur (a line at the vertical middle, from left + bar + 4 to right - 2, or
// from left + 2 to right - bar - 4 right to left), PoliceMenuSysteme, PremierVisible / DernierVisible (the
// menu index of the first / last visible sub-item, 0 when none).
// MesurerItem: a separator SeparatorHeight high, others MenuItemHeight, the first item of its menu 4 more;
// width: caption + shortcut + BarWidth + MargeLargeur (a bar item of the main menu: its caption alone).
// DessinerItem: the side bar on the left, or on the right when the application's layout is right to left
// (the menus pass QGuiApplication::isRightToLeft()); see PeindreItem in menu_utilitaires.cpp; the last visible item's background goes
// ExtensionDernier (7) pixels lower when not selected; the first one's content starts 4 pixels lower.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "foundation/colour/utilitaires_couleur.h"
#include "ui/controls/dessin.h"

class QPainter;

// A colour from its #RRGGBB text form.
constexpr TCouleur CouleurHex(std::uint32_t RRGGBB) {
    return TUtilitairesCouleur::InverserRougeBleu(RRGGBB);
}

class TKSMenuItem {
  public:
    using TMesurer = std::function<QSize(TKSMenuItem& Item)>;
    using TDessiner = std::function<void(TKSMenuItem& Item, QPainter& Peintre, const QRect& Rect, bool Selectionne)>;

    explicit TKSMenuItem(QString Caption = {}, std::function<void()> OnClick = {});
    ~TKSMenuItem();

    QString Caption, ShortCut;
    std::function<void()> OnClick;
    bool Enabled = true, Visible = true, Checked = false, Default = false;
    // The caption names the command (a toggle's two captions, changed by the program): chosen in a menu
    // window that shows another caption (not yet repainted), the item does nothing (fenetre_menu.h).
    bool ChoixSelonLegendeVue = false;
    QImage Image, Bitmap;
    TMesurer Mesurer;
    TDessiner Dessiner;
    // On a root: called for every item added anywhere below it.
    std::function<void(TKSMenuItem& Ajoute)> SurInsertion;

    TKSMenuItem* Ajouter(std::unique_ptr<TKSMenuItem> Item);
    TKSMenuItem* Ajouter(const QString& Caption, std::function<void()> OnClick = {});
    void Vider();
    int Count() const { return static_cast<int>(Items_.size()); }
    TKSMenuItem* Items(int Index) const { return Items_[static_cast<std::size_t>(Index)].get(); }
    TKSMenuItem* Parent() const noexcept { return Parent_; }
    int MenuIndex() const;
    bool EstSeparateur() const { return Caption == QStringLiteral("-"); }
    bool EstTitre() const { return !OnClick && !EstSeparateur() && Items_.empty(); }
    // Walks the items in turn: next / previous visible item that can be selected (not a separator nor a
    // title), wrapping; -1 when none.
    int Suivant(int Depuis, int Sens) const;

  private:
    TKSMenuItem* Parent_ = nullptr;
    std::vector<std::unique_ptr<TKSMenuItem>> Items_;
};

struct TStyleMenu {
    int MenuItemHeight = 21, SeparatorHeight = 21, BarWidth = 20, MargeLargeur = 20;
    TCouleur BarColor = 0, Color = CouleurHex(0x008000), EndGradientColor = 0, SeparatorColor = CouleurHex(0x0000FF);
    TCouleur CheckedColor = 0, SelectedBorderColor = CouleurHex(0xFF00FF), SelectedColor = CouleurHex(0xFF0000);
    TCouleur SelectedFontColor = CouleurHex(0xFFFFFF), FontColor = 0, BorderColor = CouleurHex(0xFFFF00);
    bool FlatMenu = true, UseSystemFont = true, Degrade = true;
    // The popup menu paints its gradient across the whole item and left to right; the main menu beside the
    // side bar and top to bottom.
    bool DegradeSurBarre = true, DegradeVertical = false;
    QString FontName = QStringLiteral("Arial");
    int FontSize = 9, RayonCourbure = 8;
    QFont FontMenuTitre;
    std::function<TCouleur(const TKSMenuItem&)> OnCustomFontColorNonSelected;
    std::function<bool(const TKSMenuItem&)> OnCustomStyleColorNonSelected;  // true: bold
    std::function<QString(const TKSMenuItem&)> OnCustomText;

    TStyleMenu();
    static TStyleMenu Popup();
    static TStyleMenu Principal();
    QFont PoliceItem() const;
};

inline constexpr int kExtensionDernierItem = 7;

struct TContexteItem {
    bool Selectionne = false;
    bool ItemBarre = false;  // an item of the main menu's bar
    bool DroiteAGauche = false;
};

class TMenuUtilitaires {
  public:
    TMenuUtilitaires() = delete;
    static void AffecterEvenements(TKSMenuItem& Item, const TKSMenuItem::TMesurer& Mesurer,
                                   const TKSMenuItem::TDessiner& Dessiner);
    static void RemplirRect(QPainter& Peintre, const QRect& Rect, TCouleur Couleur);
    static void EncadrerRect(QPainter& Peintre, const QRect& Rect, TCouleur Couleur);
    static void DessinerSeparateur(QPainter& Peintre, const QRect& Rect, bool GaucheADroite, int LargeurBarre,
                                   TCouleur Couleur);
    static QFont PoliceMenuSysteme();
    static int PremierVisible(const TKSMenuItem& Item);
    static int DernierVisible(const TKSMenuItem& Item);
    // The 13 x 13 check mark drawn for a checked item without picture.
    static const QImage& ImageCoche();
};

QSize MesurerItem(const TStyleMenu& Style, const TKSMenuItem& Item, bool ItemBarre,
                  const TMesureurTexte& Mesureur = MesureurPolice());
// Paints the item into Peintre at Rect (the background of the last item goes 7 pixels lower when it is not
// selected).
void DessinerItem(QPainter& Peintre, const TStyleMenu& Style, const TKSMenuItem& Item, const QRect& Rect,
                  const TContexteItem& Contexte);
// The colours a skinned popup menu takes from colours 0, 3 and 5 of the skin's set.
void AppliquerCouleursSkin(TStyleMenu& Style, TCouleur C0, TCouleur C3, TCouleur C5);

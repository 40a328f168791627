/*
 * Builds and walks the menu item tree, sets up the popup and main-menu looks, and measures and
 * paints one item with QPainter. Items own their sub-items through unique_ptr and keep a raw
 * pointer to their parent. MenuIndex, the first and last visible checks in DessinerItem and the
 * SurInsertion chain all rely on that pointer. DessinerItem works out whether the item is first or
 * last visible and how tall its background is, then hands the painting to PeindreItem, either
 * straight onto the target or through an off-screen image when the style uses a gradient.
 * AppliquerCouleursSkin rewrites a style's colours in place before it is used to draw.
 */
#include "ui/controls/menus/menu_utilitaires.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>
#include <QPainter>

#include <algorithm>

#include "ui/controls/dessin_texte.h"

TKSMenuItem::TKSMenuItem(QString Caption_, std::function<void()> OnClick_)
    : Caption(std::move(Caption_)), OnClick(std::move(OnClick_)) {}

TKSMenuItem::~TKSMenuItem() = default;

TKSMenuItem* TKSMenuItem::Ajouter(std::unique_ptr<TKSMenuItem> Item) {
    // The parent is set before the item is stored and the hooks run, so a SurInsertion handler
    // already sees the item linked (Parent, MenuIndex).
    Item->Parent_ = this;
    Items_.push_back(std::move(Item));
    TKSMenuItem* ajoute = Items_.back().get();
    // Walks from this item up to the root and calls every ancestor's SurInsertion, nearest first,
    // so an item added under a sub-menu also reaches the root's handler. Only the added item is
    // reported, not sub-items it already carries.
    for (TKSMenuItem* racine = this; racine; racine = racine->Parent_)
        if (racine->SurInsertion) racine->SurInsertion(*ajoute);
    return ajoute;
}

TKSMenuItem* TKSMenuItem::Ajouter(const QString& Caption_, std::function<void()> OnClick_) {
    return Ajouter(std::make_unique<TKSMenuItem>(Caption_, std::move(OnClick_)));
}

// Destroys every sub-item, so pointers returned earlier by Ajouter for them no longer point to
// live items.
void TKSMenuItem::Vider() {
    Items_.clear();
}

// Linear search by pointer identity among the parent's items; -1 for a root.
int TKSMenuItem::MenuIndex() const {
    if (Parent_ == nullptr) return -1;
    for (int i = 0; i < Parent_->Count(); ++i)
        if (Parent_->Items(i) == this) return i;
    return -1;
}

// Each of the n offsets is tried once, so every item is checked at most once. With no items the
// loop does not run and the modulo by zero is never reached.
int TKSMenuItem::Suivant(int Depuis, int Sens) const {
    const int n = Count();
    for (int pas = 1; pas <= n; ++pas) {
        // Depuis -1 going backwards starts from n, so the first step lands on n - 1, the last
        // item. Going forwards from -1, the first step gives 0.
        const int depart = Depuis < 0 && Sens < 0 ? n : Depuis;
        // The double modulo keeps negative sums in range: n = 4, depart = 0, Sens = -1, pas = 1
        // gives (-1 % 4) = -1, then (-1 + 4) % 4 = 3.
        const int i = (((depart + Sens * pas) % n) + n) % n;
        const TKSMenuItem* item = Items(i);
        if (item->Visible && !item->EstSeparateur() && !item->EstTitre()) return i;
    }
    return -1;
}

TStyleMenu::TStyleMenu() {
    FontMenuTitre = QFont(QStringLiteral("Arial"));
    FontMenuTitre.setPointSize(8);
    FontMenuTitre.setBold(true);
    const QColor face = CouleurFaceBouton();
    // The side bar takes the button face colour, converted to this code's colour form.
    BarColor = TUtilitairesCouleur::CouleurRGB(face.red(), face.green(), face.blue());
}

TStyleMenu TStyleMenu::Popup() {
    return TStyleMenu();
}

// Starts from the popup defaults and changes only the sizes and colours below: separators 10 high,
// bar 26 and width margin 40, so a measured width gains 66 instead of 40.
TStyleMenu TStyleMenu::Principal() {
    TStyleMenu s;
    s.SeparatorHeight = 10;
    s.BarWidth = 26;
    s.MargeLargeur = 40;
    s.Color = kCouleurBlanche;
    s.SeparatorColor = CouleurHex(0x808080);
    const QColor surligne = QApplication::palette().color(QPalette::Highlight);
    s.SelectedColor = s.SelectedBorderColor =
        TUtilitairesCouleur::CouleurRGB(surligne.red(), surligne.green(), surligne.blue());
    s.SelectedFontColor = kCouleurBlanche;
    s.FontColor = kCouleurBlanche;
    s.BorderColor = kCouleurNoire;
    s.FlatMenu = false;
    s.DegradeSurBarre = false;
    s.DegradeVertical = true;
    return s;
}

QFont TStyleMenu::PoliceItem() const {
    // UseSystemFont is true by default, so FontName and FontSize only count once it is turned off.
    if (UseSystemFont) return TMenuUtilitaires::PoliceMenuSysteme();
    QFont police(FontName);
    police.setPointSize(FontSize);
    return police;
}

void TMenuUtilitaires::AffecterEvenements(TKSMenuItem& Item, const TKSMenuItem::TMesurer& Mesurer,
                                          const TKSMenuItem::TDessiner& Dessiner) {
    Item.Mesurer = Mesurer;
    Item.Dessiner = Dessiner;
    // Recurses to every depth; each item gets its own copy of the two handlers.
    for (int i = 0; i < Item.Count(); ++i) AffecterEvenements(*Item.Items(i), Mesurer, Dessiner);
}

void TMenuUtilitaires::RemplirRect(QPainter& Peintre, const QRect& Rect, TCouleur Couleur) {
    Peintre.fillRect(Rect, CouleurQt(Couleur));
}

void TMenuUtilitaires::EncadrerRect(QPainter& Peintre, const QRect& Rect, TCouleur Couleur) {
    Peintre.save();
    Peintre.setPen(CouleurQt(Couleur));
    Peintre.setBrush(Qt::NoBrush);
    // Shrunk by one pixel because a stroked rectangle covers its size plus the pen width. The
    // frame then lies on Rect's last row and column instead of past them.
    Peintre.drawRect(Rect.adjusted(0, 0, -1, -1));
    Peintre.restore();
}

void TMenuUtilitaires::DessinerSeparateur(QPainter& Peintre, const QRect& Rect, bool GaucheADroite,
                                          int LargeurBarre, TCouleur Couleur) {
    // For a rectangle at top 46 and 21 high, the line is drawn on row 56.
    const int y = Rect.top() + Rect.height() / 2;
    const int debut = GaucheADroite ? Rect.left() + LargeurBarre + 4 : Rect.left() + 2;
    const int fin = GaucheADroite ? Rect.left() + Rect.width() - 2 : Rect.left() + Rect.width() - LargeurBarre - 4;
    // No line when the rectangle is too narrow for the bar and the margins.
    if (fin > debut) Peintre.fillRect(debut, y, fin - debut, 1, CouleurQt(Couleur));
}

QFont TMenuUtilitaires::PoliceMenuSysteme() {
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont);
}

int TMenuUtilitaires::PremierVisible(const TKSMenuItem& Item) {
    for (int i = 0; i < Item.Count(); ++i)
        if (Item.Items(i)->Visible) return i;
    // A menu with no visible item also gives 0, the same as one whose first item is visible.
    return 0;
}

int TMenuUtilitaires::DernierVisible(const TKSMenuItem& Item) {
    for (int i = Item.Count() - 1; i >= 0; --i)
        if (Item.Items(i)->Visible) return i;
    return 0;
}

const QImage& TMenuUtilitaires::ImageCoche() {
    // Built once, on the first call, and shared by every later call.
    static const QImage coche = [] {
        QImage image(13, 13, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setPen(QPen(Qt::black, 2));
        p.drawPolyline(QPolygon({QPoint(2, 6), QPoint(5, 9), QPoint(10, 3)}));
        return image;
    }();
    return coche;
}

QSize MesurerItem(const TStyleMenu& Style, const TKSMenuItem& Item, bool ItemBarre, const TMesureurTexte& Mesureur) {
    int hauteur = Item.EstSeparateur() ? Style.SeparatorHeight : Style.MenuItemHeight;
    // This uses the position in the list, not the first visible item: a first item 21 high is
    // measured 25. DessinerItem instead shifts the first visible item.
    if (Item.MenuIndex() == 0) hauteur += 4;
    const QFont police = Item.EstTitre() ? Style.FontMenuTitre : Style.PoliceItem();
    const int texte = TKSRetaillageObjet::LargeurTexte(police, Item.Caption, Mesureur);
    // A bar item of the main menu is as wide as its caption; the shortcut and margins are ignored.
    if (ItemBarre) return {texte, hauteur};
    const int raccourci = Item.ShortCut.isEmpty() ? 0 : TKSRetaillageObjet::LargeurTexte(police, Item.ShortCut, Mesureur);
    // With 6 pixels per character, "Copier" and "Ctrl+C" give 36 + 36 + 20 + 20 = 112 in the popup
    // style.
    return {texte + raccourci + Style.BarWidth + Style.MargeLargeur, hauteur};
}

namespace {

QImage ImageGrisee(const QImage& Image) {
    // Converted to non-premultiplied ARGB32, so the colour read by pixel() can be written back
    // with a new alpha.
    QImage grise = Image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grise.height(); ++y)
        for (int x = 0; x < grise.width(); ++x) {
            const QRgb p = grise.pixel(x, y);
            const int g = qGray(p);
            // Each pixel becomes its grey value, and its opacity is halved.
            grise.setPixel(x, y, qRgba(g, g, g, qAlpha(p) / 2));
        }
    return grise;
}

// One item in R; its background HauteurFond high (the last item's extension included). A highlighted
// enabled item that is not a title is filled with SelectedColor and framed with SelectedBorderColor;
// otherwise the side bar (BarWidth, or the picture's width + 2) gets BarColor and the rest Color or the
// gradient. A separator adds its line. Then the check mark or its box and the picture at x = left + 4
// (right - 20 right to left), and the text: a title centred in the title font without "&"; others in the
// item font, grey when disabled, SelectedFontColor when highlighted, bold for the default item, from 4
// pixels after the bar; the shortcut text ends 16 pixels before the far edge. The first item's content
// starts 4 pixels lower. A bar item of the main menu has no side bar, no gradient and centred text.
void PeindreItem(QPainter& Peintre, const TStyleMenu& S, const TKSMenuItem& Item, const QRect& R, int HauteurFond,
                 const TContexteItem& C, bool Premier) {
    const bool gauche = !C.DroiteAGauche;
    int barre = C.ItemBarre ? 0 : S.BarWidth;
    // A picture wider than the bar widens it: a 24-pixel picture gives a 26-pixel bar.
    if (!C.ItemBarre && !Item.Image.isNull() && Item.Image.width() + 2 > barre) barre = Item.Image.width() + 2;
    const QRect fond(R.left(), R.top(), R.width(), HauteurFond);
    const QRect rectBarre = gauche ? QRect(R.left(), R.top(), barre, HauteurFond)
                                   : QRect(R.left() + R.width() - barre, R.top(), barre, HauteurFond);
    const QRect aCote = gauche ? QRect(R.left() + barre, R.top(), R.width() - barre, HauteurFond)
                               : QRect(R.left(), R.top(), R.width() - barre, HauteurFond);
    const bool titre = Item.EstTitre() && !C.ItemBarre;
    // Disabled items, titles and separators are never highlighted, even when the context says
    // selected.
    const bool surligne = C.Selectionne && Item.Enabled && !titre && !Item.EstSeparateur();
    if (surligne) {
        TMenuUtilitaires::RemplirRect(Peintre, R, S.SelectedColor);
        TMenuUtilitaires::EncadrerRect(Peintre, R, S.SelectedBorderColor);
    } else {
        if (barre > 0) TMenuUtilitaires::RemplirRect(Peintre, rectBarre, S.BarColor);
        if (S.Degrade && !C.ItemBarre)
            TKSDessinerObjet::DessinerDegrade(Peintre, S.DegradeSurBarre ? fond : aCote, {S.Color, S.EndGradientColor},
                                              !S.DegradeVertical);
        else
            TMenuUtilitaires::RemplirRect(Peintre, C.ItemBarre ? fond : aCote, S.Color);
    }
    if (Item.EstSeparateur()) {
        TMenuUtilitaires::DessinerSeparateur(Peintre, R, gauche, barre, S.SeparatorColor);
        return;
    }
    const int haut = R.top() + (Premier ? 4 : 0);
    // The height is chosen so that the content rectangle still ends at R's bottom edge.
    const QRect contenu(R.left(), haut, R.width(), R.top() + R.height() - haut);
    // Check mark and picture.
    const int x = gauche ? R.left() + 4 : R.left() + R.width() - 20;
    if (!C.ItemBarre) {
        if (Item.Checked) {
            if (!Item.Bitmap.isNull()) {
                Peintre.fillRect(QRect(QPoint(x - 2, haut + 1), QPoint(x + Item.Bitmap.width() + 1,
                                                                      contenu.bottom() - 1)),
                                 CouleurQt(S.CheckedColor));
            } else if (!Item.Image.isNull()) {
                TMenuUtilitaires::EncadrerRect(Peintre, QRect(QPoint(x - 2, haut + 1), QPoint(x + 16, haut + 19)),
                                               kCouleurNoire);
                Peintre.fillRect(QRect(QPoint(x - 1, haut + 2), QPoint(x + 15, haut + 18)), CouleurQt(S.CheckedColor));
            } else {
                const QImage& coche = TMenuUtilitaires::ImageCoche();
                // The grey copy is rebuilt on every paint of a disabled item.
                Peintre.drawImage(x, haut + 3, Item.Enabled ? coche : ImageGrisee(coche));
            }
        }
        if (!Item.Image.isNull())
            Peintre.drawImage(x, haut + 3, Item.Enabled ? Item.Image : ImageGrisee(Item.Image));
        else if (!Item.Bitmap.isNull())
            Peintre.drawImage(x, contenu.top() + (contenu.height() - Item.Bitmap.height()) / 2,
                              Item.Enabled ? Item.Bitmap : ImageGrisee(Item.Bitmap));
    }
    // Text.
    QString texte = S.OnCustomText ? S.OnCustomText(Item) : Item.Caption;
    Peintre.save();
    if (titre) {
        Peintre.setFont(S.FontMenuTitre);
        Peintre.setPen(CouleurQt(S.FontColor));
        // Titles are drawn without the mnemonic flag, so the ampersand is removed rather than
        // shown.
        texte.remove(QLatin1Char('&'));
        const QRect r = C.ItemBarre ? contenu : QRect(gauche ? aCote.left() : contenu.left(), haut, aCote.width(),
                                                      contenu.height());
        Peintre.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, texte);
        Peintre.restore();
        return;
    }
    QFont police = S.PoliceItem();
    TCouleur couleur = S.FontColor;
    if (!Item.Enabled)
        couleur = CouleurHex(0x808080);
    else if (surligne)
        couleur = S.SelectedFontColor;
    else if (S.OnCustomFontColorNonSelected)
        couleur = S.OnCustomFontColorNonSelected(Item);
    if (Item.Default || (!surligne && S.OnCustomStyleColorNonSelected && S.OnCustomStyleColorNonSelected(Item)))
        police.setBold(true);
    Peintre.setFont(police);
    Peintre.setPen(CouleurQt(couleur));
    const int drapeaux = Qt::TextSingleLine | Qt::AlignVCenter | Qt::TextShowMnemonic;
    if (C.ItemBarre) {
        Peintre.drawText(contenu, drapeaux | Qt::AlignHCenter, texte);
    } else if (gauche) {
        Peintre.drawText(contenu.adjusted(barre + 4, 0, 0, 0), drapeaux | Qt::AlignLeft, texte);
    } else {
        // Right to left, the text box starts 4 pixels lower, on top of the first item's 4-pixel
        // shift.
        Peintre.drawText(QRect(contenu.left(), contenu.top() + 4, contenu.width() - barre, contenu.height() - 4),
                         drapeaux | Qt::AlignRight, texte);
    }
    if (!Item.ShortCut.isEmpty() && !C.ItemBarre) {
        // Measured with the font just set, bold included, so the shortcut's box matches the text
        // drawn in it.
        const int l = Peintre.fontMetrics().horizontalAdvance(Item.ShortCut);
        const QRect r = gauche ? QRect(R.left() + R.width() - 16 - l, contenu.top(), l, contenu.height())
                               : QRect(R.left() + 16, contenu.top(), l, contenu.height());
        Peintre.drawText(r, Qt::TextSingleLine | Qt::AlignVCenter, Item.ShortCut);
    }
    Peintre.restore();
}

}  // namespace

void DessinerItem(QPainter& Peintre, const TStyleMenu& Style, const TKSMenuItem& Item, const QRect& Rect,
                  const TContexteItem& Contexte) {
    const TKSMenuItem* parent = Item.Parent();
    // Hidden items before the first visible one do not matter: the first visible item gets the
    // 4-pixel shift.
    const bool premier = !Contexte.ItemBarre && parent && Item.MenuIndex() == TMenuUtilitaires::PremierVisible(*parent);
    const bool dernier = !Contexte.ItemBarre && parent && Item.MenuIndex() == TMenuUtilitaires::DernierVisible(*parent);
    // Only the last visible item, when not selected, gets the extension: a 21-pixel item gets a
    // 28-pixel background.
    const int hauteurFond = Rect.height() + (dernier && !Contexte.Selectionne ? kExtensionDernierItem : 0);
    if (Style.Degrade && !Contexte.ItemBarre) {
        // Drawn off-screen, then copied.
        QImage image(Rect.width(), hauteurFond, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // Text takes the size it would have on the target device, which the item was measured for.
        if (const QPaintDevice* cible = Peintre.device()) {
            // Logical DPI becomes dots per metre, rounded: 96 dpi gives 96 / 0.0254 = 3779.5,
            // stored as 3780.
            image.setDotsPerMeterX(static_cast<int>(cible->logicalDpiX() / 0.0254 + 0.5));
            image.setDotsPerMeterY(static_cast<int>(cible->logicalDpiY() / 0.0254 + 0.5));
        }
        {
            QPainter p(&image);
            // The item is painted at the image's origin with its own height; the background alone
            // goes down to hauteurFond.
            PeindreItem(p, Style, Item, QRect(0, 0, Rect.width(), Rect.height()), hauteurFond, Contexte, premier);
        }
        // Pixels left transparent in the image do not cover what is already on the target.
        Peintre.drawImage(Rect.topLeft(), image);
    } else {
        PeindreItem(Peintre, Style, Item, Rect, hauteurFond, Contexte, premier);
    }
}

void AppliquerCouleursSkin(TStyleMenu& Style, TCouleur C0, TCouleur C3, TCouleur C5) {
    if (Style.Degrade) {
        const THSL debut = TUtilitairesCouleur::RGBVersHSL(C0);
        const THSL fin = TUtilitairesCouleur::RGBVersHSL(C3);
        // The gradient runs from colour 0, with saturation lowered by 0.3 and lightness by 0.07,
        // to colour 3, with both raised by the same amounts. The bar shares the start colour.
        const TCouleur c = TUtilitairesCouleur::HSLVersRGB(debut.H, debut.S - 0.3, debut.L - 0.07);
        Style.BarColor = Style.Color = c;
        Style.EndGradientColor = TUtilitairesCouleur::HSLVersRGB(fin.H, fin.S + 0.3, fin.L + 0.07);
    } else {
        Style.Color = Style.BarColor = C3;
    }
    // The bar width becomes 10 whatever the style had, gradient or not.
    Style.BarWidth = 10;
    Style.SelectedColor = C5;
    Style.SelectedBorderColor = C3;
    Style.SeparatorColor = C5;
}

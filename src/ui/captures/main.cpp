// Writes pictures of the toolkit's screens for looking at (never compared by the tests: fonts differ between
// machines): build/<dir>/captures/ next to build/<dir>/bin/captures, or the folder given as argument.
//   jeux_couleurs.png       the 21 colour sets, one row each, colour 0 to 6 from left to right;
//   skin_jeu_<n>.png        the skin package's pictures recoloured to sets 3, 0 and 17;
//   panneaux_arrondis.png   rounded panels: default corners, all four, one, outlined, disabled, skinned;
//   boutons_speed.png       speed buttons: up, pressed, latched, disabled (rows), over four layouts (glyph
//                           left, right, top, bottom), then a flat one, with and without the mouse over it;
//   boutons_plats.png       flat image buttons of the title bands: normal, hovered, pressed, down, disabled;
//   panneaux_biseautes.png  bevelled panels with captions: raised, lowered, both bevels with a border,
//                           window border, disabled with its own colour;
//   hints.png               a balloon hint with its tail at each corner, a rounded and a white rounded hint;
//   bandeaux_titre.png      title bands: picture, close, configuration and help buttons; a word-wrapped title
//                           with the course toggle and an extra button; the skinned principal and secondary
//                           bands; the dialog band active and inactive;
//   formes_arrondies.png    rounded forms: plain, skinned active, skinned inactive (clipped by their region);
//   boutons_skin.png        skinned buttons from the skin (top row) and in the plain look (bottom row):
//                           normal, hovered, pressed, disabled, focused default;
//   menus.png               a popup menu (title, separator, checked, disabled, pictured, shortcut, selected
//                           item) plain and skinned, and a main menu's strip over its open drop-down;
//   barres_skin.png         skinned scroll bars enabled and disabled, gauges #33FF33 and #FF0000, a slider,
//                           an edit, a password edit and a panel edit, skinned and without a skin;
//   cases.png               check boxes unchecked, checked and grayed, enabled (left) and disabled (right),
//                           a skinned radio group, a right-to-left box, a group box holding a check box and
//                           a radio button, the same group box disabled;
//   memo.png                a skinned memo with more lines than it shows, its outer bar, and its menu;
//   boite_dialogue.png      a skinned dialog box taken while it runs modally: its band, a hosted frame and
//                           the button row "&Oui" "&Non" "&Annuler";
//   listes.png              list grids with two header rows, a creation line and its marks, fixed columns
//                           left and right and a multi-row selection, plain and skinned (with its creation
//                           caption); under them the drag ghost (delete, move, skinned) and the header bubble
//                           (plain, skinned with its tail on the left and on the right);
//   saisies_en_place.png    in-place entry fields open over a list's cell (text, then password) and a number
//                           field with its spin button over a rectangle;
//   messages_simples.png    the plain message form: an information, a question with the four "yes/no (to
//                           all)" buttons, a long text behind its scroll bar;
//   messages_skin.png       the skinned message boxes: an information, a confirmation with check boxes and
//                           a bottom check box, the help assistant;
//   cadre_editeur.png       the rich-text frame in viewing mode: a short sample document with a link, and a
//                           long one with both bars;
//   fenetres_patience.png   the wait windows: skinned with a progress gauge and with the animated gauge, the
//                           plain progress form;
//   liste_colonnes.png      a named-column list drawn through its columns' routines (header, creation line
//                           with its marks, data rows) with its second record selected;
//   formes_patience.png     the plain wait forms, the report window with its trace, and the dialog-text
//                           editor on a confirmation;
//   liste_triee.png         sorted string lists: two cursors over their columns, then one cursor with the
//                           list scrolled (the cursor follows its column);
//   fiche_protocole.png     the protocol trace window over a few received orders;
//   liste_skinnee.png       skinned lists: the key, deploy, statistics and level buttons over the vertical bar,
//                           the counters, the sort band with both cursors placed (reference colours, then
//                           set 17), and one without bars, square-cornered;
//   aides_module.png        two help descriptions of the French translation module, each loaded by the
//                           dialog-text editor into its help box;
//   choix.png               the pick list in check mode, the planning chooser and the administrators'
//                           selection screen;
//   saisies_port.png        a port typed over a list's cell with a blank in it, then the warnings of a
//                           reserved port, an invalid port and an unknown service name;
//   fiche_memo.png          the memo entry dialog: editable with its focus in the memo, then read-only at
//                           a larger size with its focus on "Annuler".
#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "i18n/module_rcc.h"
#include "platform/application_plateforme.h"
#include "platform/files/modules.h"
#include "ui/application_fenetree.h"
#include "ui/controls/bouton_image_plat.h"
#include "ui/controls/cases/cases_a_cocher.h"
#include "ui/controls/cases/groupe_box.h"
#include "ui/lists/liste_saisie.h"
#include "ui/lists/saisie/saisie_en_place.h"
#include "ui/texte_riche/cadre_editeur.h"
#include "ui/controls/dessin.h"
#include "ui/controls/dessin_texte.h"
#include "ui/controls/hints.h"
#include "ui/controls/panel_krn.h"
#include "ui/controls/panel_titre.h"
#include "ui/controls/speed_button.h"
#include "ui/controls/formes/forme_arrondie.h"
#include "ui/controls/menus/fenetre_menu.h"
#include "ui/controls/menus/main_menu.h"
#include "ui/controls/menus/popup_menu.h"
#include "ui/controls/panel_arrondi.h"
#include "ui/controls/skinnes/bouton_skin.h"
#include "ui/controls/skinnes/controles_skin.h"
#include "ui/controls/skinnes/memo_skin.h"
#include "ui/controls/skin_panel_arrondi.h"
#include "ui/lists/fantome.h"
#include "ui/lists/krn_custom_list.h"
#include "ui/lists/krn_string_list.h"
#include "ui/skin/paquet_skin.h"
#include "ui/skin/skin_data.h"
#include "ui/dialogs/boite_dialogue.h"
#include "ui/dialogs/cadre.h"
#include "ui/dialogs/messages/boites_n_check_box.h"
#include "ui/dialogs/messages/fiche_message_krn.h"
#include "ui/dialogs/messages/messages_krn.h"
#include <QLabel>
#include <QTimer>
#include <QEventLoop>

#include "ui/dialogs/patience/patience.h"
#include "ui/dialogs/formes/fiche_patience.h"
#include "ui/dialogs/formes/patienter.h"
#include "ui/dialogs/formes/traduction_editeur.h"
#include "ui/dialogs/formes/fiche_protocole.h"
#include "ui/lists/triee/krn_sorted_string_list.h"
#include "clientserver/codec/communication_ip.h"
#include "platform/network/adresse_socket.h"
#include "platform/network/reseau_ipv4.h"
#include "ui/lists/skinnee/skin_liste.h"
#include "clientserver/userbase/base_utilisateurs.h"
#include "clientserver/userbase/operations_utilisateurs.h"
#include "i18n/dictionnaire.h"
#include "ui/navigation/choix_planning.h"
#include "ui/navigation/ecran_selec.h"
#include "ui/navigation/fenetre_selec.h"
#include <cstring>
#include "ui/application_boite_outils.h"
#include "ui/dialogs/messages/procedures_skin.h"
#include "ui/navigation/fiche_memo.h"
#include "ui/navigation/saisie_port.h"
#include <QLineEdit>

namespace {

// Saves the picture as PNG. On failure it prints the path on stderr and returns false without
// stopping, so main still writes the other pictures and only its exit code turns to 1. The message
// literal is split after the escape because a hex escape keeps reading hex digits, and the next
// letter, c, is one.
bool Ecrire(const QImage& Image, const QString& Chemin) {
    if (!Image.save(Chemin, "PNG")) {
        std::fprintf(stderr,
                     "captures: impossible d'\xC3\xA9"
                     "crire %s\n",
                     Chemin.toLocal8Bit().constData());
        return false;
    }
    return true;
}

// One 24-pixel square per colour: column k holds colour k (0 to 6) of set j, in row j. The square
// of set 2, colour 5 starts at (120, 48), and with N sets the picture is 168 by 24·N.
QImage JeuxCouleurs() {
    const int cote = 24;
    QImage image(7 * cote, kNombreJeuxPredefinis * cote, QImage::Format_RGB32);
    QPainter p(&image);
    for (int j = 0; j < kNombreJeuxPredefinis; ++j)
        for (int k = 0; k < 7; ++k)
            p.fillRect(k * cote, j * cote, cote, cote,
                       CouleurQt(JeuPredefini(j)[static_cast<std::size_t>(k)]));
    return image;
}

// Stacks the skin's images top to bottom with a 4-pixel margin around and between them. The width
// is the widest image plus 8; the height is 4 plus each image's height plus 4. Two images of 30 ×
// 10 and 20 × 20 give 38 × 42.
QImage ImagesDuSkin(const TKSbsSkinData& Skin) {
    int largeur = 0, hauteur = 4;
    for (const QImage& i : Skin.Images) {
        largeur = std::max(largeur, i.width() + 8);
        hauteur += i.height() + 4;
    }
    // The floor of 8 keeps the width above zero when the skin has no images, which gives an 8 × 4
    // white picture.
    QImage image(std::max(largeur, 8), hauteur, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    int y = 4;
    for (const QImage& i : Skin.Images) {
        p.drawImage(4, y, i);
        y += i.height() + 4;
    }
    return image;
}

// Six 80 × 60 slots, 90 pixels apart from x = 10: five plain rounded panels, then the skinned one
// at x = 460. They sit on a 550 × 80 white background that is never shown, only rendered.
QImage PanneauxArrondis(TKSbsSkinData& Skin) {
    QWidget fond;
    fond.resize(6 * 90 + 10, 80);
    QPalette palette = fond.palette();
    palette.setColor(fond.backgroundRole(), Qt::white);
    fond.setPalette(palette);
    fond.setAutoFillBackground(true);
    using K = TCoinsArrondisKind;
    // One corner setting per plain panel, in the same order as the panels. The last two share the
    // second's setting and differ from it only by their border and their state.
    const TCoinsArrondis coins[] = {kCoinsArrondisParDefaut, TCoinsArrondis(0x0F),
                                    TCoinsArrondis{K::akHautDroit}, TCoinsArrondis(0x0F),
                                    TCoinsArrondis(0x0F)};
    for (int i = 0; i < 5; ++i) {
        auto* panel = new TKSPanelArrondi(&fond);
        panel->setGeometry(10 + i * 90, 10, 80, 60);
        QPalette p = panel->palette();
        p.setColor(panel->backgroundRole(), CouleurQt(JeuPredefini(3)[1]));
        panel->setPalette(p);
        panel->setAutoFillBackground(false);
        panel->Arrondi().SetCoinsArrondis(coins[i]);
        // Panels 3 and 4 get a 2-pixel border in colour 5 of set 3. Panel 4 is then disabled, so
        // the outlined look appears both enabled and disabled.
        if (i >= 3) {
            panel->Arrondi().SetBordure(true);
            panel->Arrondi().SetLargeurBordure(2);
            panel->Arrondi().CouleurBordure().SetCouleurActive(JeuPredefini(3)[5]);
        }
        if (i == 4) panel->setEnabled(false);
    }
    // The skinned panel keeps its default corners and gets a border. It takes its look from the
    // skin passed by pointer, which lives in main for the whole run.
    auto* skinne = new TKSSkinPanelArrondi(&fond);
    skinne->setGeometry(10 + 5 * 90, 10, 80, 60);
    skinne->Arrondi().SetBordure(true);
    skinne->SetKSSkinData(&Skin);
    // render paints the widget and its children off-screen, so no window has to be shown. The
    // children, parented to fond, are deleted with it on return.
    QImage image(fond.size(), QImage::Format_RGB32);
    fond.render(&image);
    return image;
}

// A white background widget of the given size.
std::unique_ptr<QWidget> FondBlanc(int Largeur, int Hauteur) {
    // Children created with the returned widget as parent are owned by it under Qt's parent-child
    // rule. They are deleted with it when the caller's unique_ptr goes out of scope.
    auto fond = std::make_unique<QWidget>();
    fond->resize(Largeur, Hauteur);
    QPalette palette = fond->palette();
    palette.setColor(fond->backgroundRole(), Qt::white);
    fond->setPalette(palette);
    fond->setAutoFillBackground(true);
    return fond;
}

// The picture takes the widget's current size, so any resize or Disposer must come before this
// call.
QImage Rendre(QWidget& Fond) {
    QImage image(Fond.size(), QImage::Format_RGB32);
    Fond.render(&image);
    return image;
}

// Sends a left-button event at (3, 3) synchronously; for a press the button is also reported as
// held. No release follows, so a pressed button is still pressed when the picture is rendered.
void Souris(QWidget* Cible, QEvent::Type Type) {
    QMouseEvent e(Type, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton,
                  Type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Cible, &e);
}

// A synchronous enter event at (3, 3) gives the hovered look without moving a real cursor.
void Entrer(QWidget* Cible) {
    QEnterEvent e(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
    QApplication::sendEvent(Cible, &e);
}

// A 16 x 16 glyph: a green disc with a white tick on the transparent olive.
QImage GlypheEssai() {
    // The background colour fills the whole 16 × 16 image first. The disc and the four small white
    // rectangles that make the tick are painted over it.
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(QColor(0x80, 0x80, 0x00));
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3D, 0x99, 0x50));
    p.drawEllipse(1, 1, 14, 14);
    p.fillRect(4, 7, 3, 2, Qt::white);
    p.fillRect(6, 9, 2, 2, Qt::white);
    p.fillRect(8, 5, 2, 4, Qt::white);
    p.fillRect(10, 3, 2, 2, Qt::white);
    return image;
}

// A 4 × 4 grid, with layouts in columns 96 pixels apart and states in rows 52 apart. A row of two
// flat buttons follows at y = 8 + 4·52 = 216. The 392 × 268 background takes the button face
// colour instead of white.
QImage BoutonsSpeed() {
    auto fond = FondBlanc(4 * 96 + 8, 4 * 52 + 60);
    QPalette palette = fond->palette();
    palette.setColor(fond->backgroundRole(), CouleurFaceBouton());
    fond->setPalette(palette);
    const TKrnButtonLayout layouts[] = {TKrnButtonLayout::blGlyphLeft, TKrnButtonLayout::blGlyphRight,
                                        TKrnButtonLayout::blGlyphTop, TKrnButtonLayout::blGlyphBottom};
    for (int etat = 0; etat < 4; ++etat)
        for (int l = 0; l < 4; ++l) {
            auto* b = new TKrnSpeedButton(fond.get());
            b->setGeometry(8 + l * 96, 8 + etat * 52, 88, 44);
            b->SetCaption(QStringLiteral("&Valider"));
            b->SetGlyph(GlypheEssai());
            b->Layout = layouts[l];
            // State 1 is pressed by a press event with no release.
            if (etat == 1) Souris(b, QEvent::MouseButtonPress);
            // State 2 gives each column its own group index, 10 to 13, before SetDown, so no two
            // latched buttons share a group.
            if (etat == 2) {
                b->SetGroupIndex(10 + l);
                b->SetDown(true);
            }
            // State 3 is disabled; state 0 stays as created.
            if (etat == 3) b->setEnabled(false);
        }
    // The flat buttons are 26 high. Only the second gets an enter event, which gives the pair
    // without and with the mouse over it.
    for (int i = 0; i < 2; ++i) {
        auto* b = new TKrnSpeedButton(fond.get());
        b->setGeometry(8 + i * 96, 8 + 4 * 52, 88, 26);
        b->SetCaption(QStringLiteral("Plat"));
        b->SetGlyph(GlypheEssai());
        b->Flat = true;
        if (i == 1) Entrer(b);
    }
    return Rendre(*fond);
}

// The five names are resource names passed to ChargerImage: one picture per row, rows 26 pixels
// apart. The five states go in columns 28 apart on a mid-grey 148 × 138 background.
QImage BoutonsPlats() {
    const char* noms[] = {"CroixPourFermetureFenetre", "OutilsPourBandeauTitre", "MonsieurFiche",
                          "AfficherCoursSelection", "AfficherCoursTous"};
    auto fond = FondBlanc(5 * 28 + 8, 5 * 26 + 8);
    QPalette palette = fond->palette();
    palette.setColor(fond->backgroundRole(), QColor(0x73, 0x73, 0x73));
    fond->setPalette(palette);
    for (int n = 0; n < 5; ++n)
        for (int etat = 0; etat < 5; ++etat) {
            auto* b = new TKSFlatBoutonImage(fond.get());
            b->ChargerImage(noms[n]);
            b->move(8 + etat * 28, 8 + n * 26);
            if (etat == 1) Entrer(b);
            if (etat == 2) Souris(b, QEvent::MouseButtonPress);
            // The down state gives each row its own group index, 1 to 5, before SetDown, as for
            // the latched speed buttons.
            if (etat == 3) {
                b->SetGroupIndex(1 + n);
                b->SetDown(true);
            }
            if (etat == 4) b->setEnabled(false);
        }
    return Rendre(*fond);
}

// Five 120 × 50 panels 130 pixels apart on a 660 × 70 background. Each panel changes only the
// settings its index selects, so panel 0 shows the defaults.
QImage PanneauxBiseautes() {
    auto fond = FondBlanc(5 * 130 + 10, 70);
    for (int i = 0; i < 5; ++i) {
        auto* p = new TKrnPanel(fond.get());
        p->setGeometry(10 + i * 130, 10, 120, 50);
        p->SetCaption(QStringLiteral("&Panneau %1").arg(i + 1));
        if (i == 1) p->SetBevelOuter(TBiseauPanel::bvLowered);
        if (i == 2) {
            p->SetBevelInner(TBiseauPanel::bvLowered);
            p->SetBevelWidth(2);
            p->SetBorderWidth(3);
            p->SetAlignment(Qt::AlignLeft);
        }
        if (i == 3) p->SetBorderStyle(TBordurePanel::bsSingle);
        if (i == 4) {
            p->SetDisabledColor(QColor(0xD6, 0xD9, 0x8D));
            p->setEnabled(false);
        }
    }
    return Rendre(*fond);
}

// A hint window as the screen shows it: its painting clipped to its region.
void DessinerHint(QPainter& Peintre, TKSHint& Hint, QPoint Position) {
    // The hint is rendered into a transparent ARGB image first, so the pixels outside its mask can
    // be clipped away instead of landing on the picture.
    QImage image(Hint.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    Hint.render(&image);
    Peintre.save();
    Peintre.translate(Position);
    // The clip is set after translate, so the mask, in the widget's own coordinates, lines up with
    // the image drawn at (0, 0). An empty mask means no clipping, and the whole rectangle is
    // drawn.
    if (!Hint.mask().isEmpty()) Peintre.setClipRegion(Hint.mask());
    Peintre.drawImage(0, 0, image);
    Peintre.restore();
}

// Four balloons in 260-pixel columns on the top row. The rounded hint goes at (10, 110), and the
// white rounded hint at (200, 110) on a grey block. The picture is 1050 × 190.
QImage Hints() {
    QImage image(4 * 260 + 10, 190, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    const QString texte = QStringLiteral("Cliquez pour fermer la fen\u00EAtre <b>sans</b> enregistrer & quitter");
    // The balloon's tail follows where it stands against its control: below right, below left, above
    // right, above left of a control in the middle of the screen.
    QWidget fenetre;
    // The host window is shown so that mapToGlobal gives its control's screen position, which each
    // balloon is placed against.
    fenetre.setGeometry(300, 300, 200, 100);
    auto* controle = new QWidget(&fenetre);
    controle->setGeometry(75, 40, 50, 20);
    fenetre.show();
    // The control's centre in screen coordinates: (25, 10) is the middle of its 50 × 20 rectangle.
    const QPoint centre = controle->mapToGlobal(QPoint(25, 10));
    const QPoint decalages[] = {{0, 30}, {-230, 30}, {0, -90}, {-230, -90}};
    TKSHintProprietes proprietes;
    for (int i = 0; i < 4; ++i) {
        TKSHintBulle bulle;
        // CalcHintRect sizes the hint for a 250-pixel width and the text, and translated puts its
        // top-left at the centre plus the offset. With (-230, -90), a hint up to 230 wide lies
        // wholly left of the centre, with its top 90 above it.
        const QRect r = bulle.CalcHintRect(250, texte).translated(centre + decalages[i]);
        // The hint data gives the balloon the properties and the control, and its ownership is
        // moved into the balloon. The properties object is declared before the loop, so it
        // outlives every balloon.
        auto data = std::make_unique<TKSHintData>();
        data->Proprietes = &proprietes;
        data->Control = controle;
        bulle.ActivateHintData(r, texte, std::move(data));
        DessinerHint(p, bulle, QPoint(10 + i * 260, 10));
    }
    TKSHintArrondi arrondi;
    // Each rounded hint is activated at a 170-wide rectangle whose top-left is where it is drawn.
    arrondi.ActivateHint(arrondi.CalcHintRect(170, texte).translated(10, 110), texte);
    DessinerHint(p, arrondi, QPoint(10, 110));
    TKSHintArrondiBlanc blanc;
    blanc.ActivateHint(blanc.CalcHintRect(170, texte).translated(200, 110), texte);
    // A 200 × 90 grey block goes behind the white hint so its white body stands out from the white
    // picture.
    p.fillRect(190, 100, 200, 90, QColor(0x73, 0x73, 0x73));
    DessinerHint(p, blanc, QPoint(200, 110));
    return image;
}

// Six bands stacked from y = 10 on a 420 × 310 background: the plain band with its picture and
// three buttons, the long wrapped one, the skinned principal and secondary bands, then the dialog
// band active and inactive.
QImage BandeauxTitre(TKSbsSkinData& Skin) {
    auto fond = FondBlanc(420, 6 * 50 + 10);
    QImage image(18, 18, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 255));
    {
        // The painter lives in its own block, so it has finished with the 18 × 18 picture before
        // SetImage takes it.
        QPainter p(&image);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xC9, 0xCC, 0x66));
        p.drawEllipse(1, 1, 16, 16);
        p.fillRect(8, 4, 2, 10, QColor(0x63, 0x66, 0x0A));
    }
    // Bands are kept in creation order, which is also the order in which they are laid out below.
    std::vector<TKSCustomPanelTitre*> bandes;
    auto* simple = new TKSPanelTitre(fond.get());
    simple->SetImage(image);
    simple->SetCaption(QStringLiteral("Salles et \u00E9quipements"));
    simple->SetBoutonFermer(true);
    simple->SetBoutonConfiguration(true);
    simple->SetBoutonAide(true);
    bandes.push_back(simple);
    auto* long_ = new TKSPanelTitre(fond.get());
    long_->SetCaption(QStringLiteral("Un titre assez long pour passer \u00E0 la ligne dans ce bandeau de titre"));
    long_->SetBoutonFermer(true);
    long_->SetBasculeCours(true);
    // AjouterBouton returns the added button, whose picture is then loaded by name.
    long_->AjouterBouton(-1, QStringLiteral("Imprimer"))->ChargerImage("OutilsPourBandeauTitre");
    bandes.push_back(long_);
    for (EnumTypeTitre type : {EnumTypeTitre::TT_Principal, EnumTypeTitre::TT_Secondaire}) {
        auto* skinne = new TKSSkinPanelTitre(fond.get());
        skinne->SetTypeTitre(type);
        skinne->SetKSSkinData(&Skin);
        skinne->SetCaption(type == EnumTypeTitre::TT_Principal ? QStringLiteral("Bandeau principal")
                                                               : QStringLiteral("Bandeau secondaire"));
        skinne->SetBoutonAide(true);
        bandes.push_back(skinne);
    }
    for (bool actif : {true, false}) {
        auto* dialogue = new TKSSkinPanelTitreDlg(fond.get());
        dialogue->SetKSSkinData(&Skin);
        dialogue->SetActive(actif);
        dialogue->SetCaption(actif ? QStringLiteral("Fen\u00EAtre active") : QStringLiteral("Fen\u00EAtre inactive"));
        dialogue->SetBoutonFermer(true);
        bandes.push_back(dialogue);
    }
    // Each band is placed, then laid out by Disposer, and only then is its height read. Band 1,
    // only 260 wide, wraps its title and may grow past 22. y advances by that height plus 14.
    int y = 10;
    for (std::size_t i = 0; i < bandes.size(); ++i) {
        bandes[i]->setGeometry(10, y, i == 1 ? 260 : 400, 22);
        bandes[i]->Disposer();
        y += bandes[i]->height() + 14;
    }
    return Rendre(*fond);
}

// A window as the screen shows it: its painting clipped to its mask.
void DessinerFenetre(QPainter& Peintre, QWidget& Fenetre, QPoint Position) {
    // Rendered into a transparent image, then drawn clipped to the mask after translate, as
    // DessinerHint does; a window without a mask is drawn whole. Menus, forms and dialogs all go
    // through this.
    QImage image(Fenetre.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    Fenetre.render(&image);
    Peintre.save();
    Peintre.translate(Position);
    if (!Fenetre.mask().isEmpty()) Peintre.setClipRegion(Fenetre.mask());
    Peintre.drawImage(0, 0, image);
    Peintre.restore();
}

// Three 260 × 170 forms in columns 270 apart on a dark 820 × 190 picture, so the clipped corners
// show against the background.
QImage FormesArrondies(TKSbsSkinData& Skin) {
    QImage image(3 * 270 + 10, 190, QImage::Format_RGB32);
    image.fill(QColor(0x40, 0x40, 0x40));
    QPainter p(&image);
    TKSFormArrondie simple;
    simple.resize(260, 170);
    simple.SetCaption(QStringLiteral("Identification"));
    simple.SetAide(true);
    auto* bouton = new TKSbsSkinButton(&simple);
    bouton->SetCaption(QStringLiteral("&Valider"));
    bouton->move(170, 130);
    // Disposer runs after the child button is added and the caption and help are set, and before
    // the form is drawn.
    simple.Disposer();
    DessinerFenetre(p, simple, QPoint(10, 10));
    // i = 0 makes the dialog band active and i = 1 inactive. Each form is local to the loop and
    // destroyed after it is drawn.
    for (int i = 0; i < 2; ++i) {
        TKSSkinFormArrondie skinne;
        skinne.resize(260, 170);
        skinne.SetKSSkinData(&Skin);
        skinne.SetCaption(i == 0 ? QStringLiteral("Fen\u00EAtre active") : QStringLiteral("Fen\u00EAtre inactive"));
        skinne.SetConfiguration(true);
        skinne.TitreDlg()->SetActive(i == 0);
        auto* ok = new TKSbsSkinButton(&skinne);
        ok->SetCaption(QStringLiteral("OK"));
        ok->move(170, 130);
        auto* edit = new TKSbsSkinEdit(&skinne);
        edit->setGeometry(20, 60, 220, 20);
        edit->setText(QStringLiteral("Salle B 204"));
        skinne.Disposer();
        DessinerFenetre(p, skinne, QPoint(10 + (i + 1) * 270, 10));
    }
    return image;
}

// Two rows of five states 90 pixels apart; the top row takes the skin and the bottom keeps the
// plain look. State 2 is set down directly rather than by an event, and state 4 is the default
// button with a glyph.
QImage BoutonsSkin(TKSbsSkinData& Skin) {
    auto fond = FondBlanc(5 * 90 + 10, 2 * 40 + 10);
    for (int ligne = 0; ligne < 2; ++ligne)
        for (int etat = 0; etat < 5; ++etat) {
            auto* b = new TKSbsSkinButton(fond.get());
            b->move(10 + etat * 90, 10 + ligne * 40);
            if (ligne == 0) b->SetKSSkinData(&Skin);
            b->SetCaption(QStringLiteral("&Valider"));
            if (etat == 1) Entrer(b);
            if (etat == 2) b->SetDown(true);
            if (etat == 3) b->setEnabled(false);
            if (etat == 4) {
                b->SetDefault(true);
                b->SetGlyph(GlypheEssai());
            }
        }
    return Rendre(*fond);
}

// Adds, in this order: a caption without an action, an item with a shortcut, a separator given by
// the caption "-", a checked item, a disabled one, one with a picture and a default one. The menus
// below select among them by index.
void RemplirMenu(TKSMenuItem& Racine) {
    Racine.Ajouter(QStringLiteral("&Salles"));
    Racine.Ajouter(QStringLiteral("&Ouvrir"), [] {})->ShortCut = QStringLiteral("Ctrl+O");
    Racine.Ajouter(QStringLiteral("-"));
    Racine.Ajouter(QStringLiteral("Afficher les cours"), [] {})->Checked = true;
    Racine.Ajouter(QStringLiteral("Imprimer"), [] {})->Enabled = false;
    TKSMenuItem* image = Racine.Ajouter(QStringLiteral("Exporter"), [] {});
    image->Image = GlypheEssai();
    Racine.Ajouter(QStringLiteral("Fermer"), [] {})->Default = true;
}

// Three menus on a 670 × 240 white picture: the plain popup at x = 10, the skinned popup at x =
// 230, and the main menu's strip with its drop-down at x = 450.
QImage Menus(TKSbsSkinData& Skin) {
    QImage image(3 * 220 + 10, 240, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    TKSPopupMenu simple;
    RemplirMenu(simple.Items());
    // The plain popup's window is built straight from its items and style, without popping the
    // menu up.
    TKSFenetreMenu f1(simple.Items(), simple.Style);
    f1.Selectionner(1);
    DessinerFenetre(p, f1, QPoint(10, 10));
    auto porteur = FondBlanc(10, 10);
    // The skinned popup is given a skinned panel as its popup component. The panel lives in a 10 ×
    // 10 holder that is never shown.
    auto* skinne = new TKSbsSkinPanel(porteur.get());
    skinne->SetKSSkinData(&Skin);
    TKSSkinPopupMenu menuSkin;
    RemplirMenu(menuSkin.Items());
    menuSkin.PopupComponent = skinne;
    // Popup creates the window that Fenetre then returns. When there is no window, nothing is
    // drawn for this menu; otherwise the window is closed after drawing.
    menuSkin.Popup(0, 0);
    if (TKSFenetreMenu* f2 = menuSkin.Fenetre()) {
        f2->Selectionner(5);
        DessinerFenetre(p, *f2, QPoint(230, 10));
        f2->close();
    }
    // The main menu: its strip in a title area, and the drop-down of its first item below it.
    QWidget titre;
    titre.resize(200, 22);
    QPalette palette = titre.palette();
    palette.setColor(titre.backgroundRole(), QColor(0x73, 0x73, 0x73));
    titre.setPalette(palette);
    titre.setAutoFillBackground(true);
    TKSMainMenu principal;
    // The main menu's colours are set on its style, and the drop-down window built below takes
    // that same style.
    principal.Style.Color = CouleurHex(0x737373);
    principal.Style.EndGradientColor = CouleurHex(0xD9D9D9);
    principal.Style.FontColor = CouleurHex(0x000000);
    TKSMenuItem* fichier = principal.Items().Ajouter(QStringLiteral("&Fichier"));
    RemplirMenu(*fichier);
    principal.Items().Ajouter(QStringLiteral("&Edition"))->Ajouter(QStringLiteral("Copier"), [] {});
    // The bar is created in the 200 × 22 title area and moved 4 pixels right. The area, with its
    // strip, is drawn at (450, 10).
    TKSBarreMenu* barre = principal.CreerBarre(&titre);
    barre->move(4, 0);
    DessinerFenetre(p, titre, QPoint(450, 10));
    // The item is measured before its drop-down window is built. The window is drawn at (454, 33):
    // 4 to the right, like the bar, and 23 below the area's top, one past its 22-pixel height.
    principal.MesurerItem(*fichier);
    TKSFenetreMenu f3(*fichier, principal.Style);
    f3.Selectionner(3);
    DessinerFenetre(p, f3, QPoint(454, 33));
    return image;
}

// Two columns 240 apart: skinned on the left, without a skin (nullptr) on the right. Each holds
// eight 220 × 17 controls 26 apart: two scroll bars (enabled, then disabled), two gauges at 60, a
// slider, an edit, a password edit and a panel edit. The background is 490 × 218.
QImage BarresSkin(TKSbsSkinData& Skin) {
    auto fond = FondBlanc(2 * 240 + 10, 8 * 26 + 10);
    for (int colonne = 0; colonne < 2; ++colonne) {
        const int x = 10 + colonne * 240;
        TKSbsSkinData* skin = colonne == 0 ? &Skin : nullptr;
        std::vector<QWidget*> controles;
        for (int i = 0; i < 2; ++i) {
            auto* b = new TKSbsSkinScrollBar(Qt::Horizontal, fond.get());
            b->setRange(0, 100);
            b->setValue(30);
            b->setEnabled(i == 0);
            b->SetKSSkinData(skin);
            controles.push_back(b);
        }
        for (TCouleur c : {CouleurHex(0x33FF33), CouleurHex(0xFF0000)}) {
            auto* g = new TKSbsSkinGauge(fond.get());
            g->SetKSSkinData(skin);
            g->SetKSCouleur(c);
            g->setValue(60);
            controles.push_back(g);
        }
        auto* curseur = new TKSbsSkinSlider(fond.get());
        curseur->SetKSSkinData(skin);
        curseur->setValue(40);
        controles.push_back(curseur);
        auto* edit = new TKSbsSkinEdit(fond.get());
        edit->setText(QStringLiteral("Amphith\u00E9\u00E2tre A"));
        edit->SetKSSkinData(skin);
        controles.push_back(edit);
        auto* mot = new TKSbsSkinPasswordEdit(fond.get());
        mot->setText(QStringLiteral("secret"));
        mot->SetKSSkinData(skin);
        controles.push_back(mot);
        auto* zone = new TKSbsSkinPanelEdit(fond.get());
        zone->setFrameStyle(QFrame::Box);
        zone->SetKSSkinData(skin);
        controles.push_back(zone);
        // Rows follow the order of creation, so a control added to the vector takes the next
        // 26-pixel row, and the background height must grow with it.
        for (std::size_t i = 0; i < controles.size(); ++i) controles[i]->setGeometry(x, 10 + static_cast<int>(i) * 26, 220, 17);
    }
    // The background is shown and pending events are processed before rendering, so layout and
    // polish events have run when the picture is taken.
    fond->show();
    QApplication::processEvents();
    return Rendre(*fond);
}

// Check boxes in two columns 150 apart, enabled then disabled. A skinned radio group sits at x =
// 310, a right-to-left box at (10, 80), and two group boxes 225 apart, the second disabled. The
// background is 460 × 250.
QImage Cases(TKSbsSkinData& Skin) {
    auto fond = FondBlanc(460, 250);
    for (int colonne = 0; colonne < 2; ++colonne) {
        const TCheckBoxState etats[] = {cbUnchecked, cbChecked, cbGrayed};
        const char* noms[] = {"Salles libres", "Cours du matin", "Semaines paires"};
        for (int i = 0; i < 3; ++i) {
            auto* cb = new TKSCustomCheckBox(fond.get());
            cb->SetCaption(QString::fromLatin1(noms[i]));
            cb->AllowGrayed = true;
            cb->SetState(etats[i]);
            cb->setEnabled(colonne == 0);
            cb->move(10 + colonne * 150, 10 + i * 22);
        }
    }
    auto* panneau = new TKSSkinPanel(fond.get());
    panneau->SetKSSkinData(&Skin);
    panneau->setGeometry(310, 10, 140, 90);
    const char* radios[] = {"&Jour", "&Semaine", "&Mois"};
    for (int i = 0; i < 3; ++i) {
        auto* rb = new TKSSkinRadioButton(panneau);
        rb->SetCaption(QString::fromLatin1(radios[i]));
        rb->move(8, 8 + i * 22);
        // Only the second radio button is checked.
        if (i == 1) rb->SetChecked(true);
    }
    auto* miroir = new TKSCustomCheckBox(fond.get());
    miroir->setLayoutDirection(Qt::RightToLeft);
    miroir->SetCaption(QStringLiteral("De droite \u00E0 gauche"));
    miroir->SetChecked(true);
    miroir->move(10, 80);
    for (int i = 0; i < 2; ++i) {
        auto* box = new TKSCustomGroupBox(fond.get());
        box->SetCaption(QStringLiteral("P\u00E9riode"));
        box->setGeometry(10 + i * 225, 110, 215, 130);
        // The children are placed from the box's client zone: the check box at its top-left, the
        // radio button 24 lower, and the wrapped check box 48 lower across the full client width.
        const QRect zone = box->ZoneClient();
        auto* cb = new TKSCustomCheckBox(box);
        cb->SetCaption(QStringLiteral("Vacances comprises"));
        cb->SetChecked(true);
        cb->move(zone.topLeft());
        auto* rb = new TKSCustomRadioButton(box);
        rb->SetCaption(QStringLiteral("Toute l'ann\u00E9e"));
        rb->SetChecked(true);
        rb->move(zone.left(), zone.top() + 24);
        auto* wrap = new TKSCustomCheckBox(box);
        wrap->setGeometry(zone.left(), zone.top() + 48, zone.width(), 17);
        wrap->SetWordWrap(true);
        wrap->SetCaption(QStringLiteral("Un libell\u00E9 assez long pour passer sur deux lignes"));
        // The box is disabled after its children are added; in Qt that also disables the children,
        // so the second box shows them in their disabled look.
        box->setEnabled(i == 0);
    }
    fond->show();
    QApplication::processEvents();
    return Rendre(*fond);
}

// A skinned panel filling a 420 × 230 background holds a 180 × 100 memo and a separate vertical
// skinned bar just right of it, which SetVScrollBar ties to the memo. The twelve lines are more
// than the memo can show.
QImage Memo(TKSbsSkinData& Skin) {
    auto fond = FondBlanc(420, 230);
    auto* panneau = new TKSSkinPanel(fond.get());
    panneau->SetKSSkinData(&Skin);
    panneau->setGeometry(0, 0, 420, 230);
    auto* memo = new TKSSkinMemo(panneau);
    auto* barre = new TKSbsSkinScrollBar(Qt::Vertical, panneau);
    memo->setGeometry(10, 10, 180, 100);
    barre->setGeometry(192, 10, 17, 100);
    memo->SetVScrollBar(barre);
    QStringList lignes;
    for (int i = 1; i <= 12; ++i) lignes << QStringLiteral("Salle %1 : amphith\u00E9\u00E2tre").arg(i);
    memo->setPlainText(lignes.join(QLatin1Char('\n')));
    // Events are processed after showing, and again after scrolling the bar to 3 and selecting all
    // the text, before the picture is rendered.
    fond->show();
    QApplication::processEvents();
    barre->setValue(3);
    memo->selectAll();
    QApplication::processEvents();
    QImage image = Rendre(*fond);
    QPainter p(&image);
    // The memo's menu is opened. Its window, when there is one, is drawn at (230, 10) over the
    // rendered picture with item 3 selected, then closed.
    memo->OuvrirMenu({}, true);
    if (TKSSkinPopupMenu* menu = memo->MenuEdition(); menu && menu->Fenetre()) {
        menu->Fenetre()->Selectionner(3);
        DessinerFenetre(p, *menu->Fenetre(), QPoint(230, 10));
        menu->Fenetre()->close();
    }
    return image;
}

// The frame hosted by the captured dialog box: a question in a label.
class TCadreCaptureQuestion : public TKSFrame {
  public:
    // BoiteDialogue passes this class's Classe_() to the dialog box as the frame it hosts.
    TV_CLASSE_CADRE(TCadreCaptureQuestion, TKSFrame)
    using TKSFrame::TKSFrame;
};

// Registers how the frame is built: 320 × 70, with a two-line label. The skinned box then gets
// Yes, No and Cancel, the skin, an empty picture and the frame's class. The picture is the box's
// size plus a 10-pixel margin on each side.
QImage BoiteDialogue(TKSbsSkinData& Skin) {
    EnregistrerConstructeurCadre<TCadreCaptureQuestion>([](TCadreCaptureQuestion& c) {
        c.resize(320, 70);
        auto* texte = new QLabel(QStringLiteral("La salle B 204 a \u00E9t\u00E9 modifi\u00E9e.\n"
                                                "Voulez-vous enregistrer les modifications ?"),
                                 &c);
        texte->setGeometry(12, 10, 296, 50);
    });
    TKSSkinBoiteDeDialogue boite(nullptr, {KSBYes, KSBNo, KSBCancel}, &Skin, QImage(),
                                 &TCadreCaptureQuestion::Classe_(), QStringLiteral("Enregistrement"));
    QImage image(boite.width() + 20, boite.height() + 20, QImage::Format_RGB32);
    image.fill(QColor(0x40, 0x40, 0x40));
    // Taken from inside the modal run, then closed.
    QTimer::singleShot(10, &boite, [&] {
        boite.FocaliserBouton(KSBYes);
        QPainter p(&image);
        DessinerFenetre(p, boite, QPoint(10, 10));
        boite.close();
    });
    // Executer runs the modal loop. In it, the 10 ms timer tied to the box focuses Yes, draws the
    // box and closes it, which ends the loop. The image and box the timer captured by reference
    // stay in scope, because Executer returns only after that close.
    boite.Executer();
    return image;
}

// A list of users answered from a vector through the owner's positioning events.
void RemplirListeCapture(TKrnDrawList& Liste, bool Skinnee) {
    static const char* const kNoms[][5] = {
        {"MARTIN", "Paul", "Enseignant", "Salle 12", "Oui"},  {"DURAND", "Marie", "Enseignant", "Amphi A", "Non"},
        {"PETIT", "Louis", "Administratif", "Bureau 3", "Oui"}, {"BERNARD", "Julie", "Enseignant", "Salle 4", "Oui"},
        {"ROUX", "Hugo", "Invit\u00E9", "-", "Non"},              {"MOREAU", "Emma", "Enseignant", "Salle 7", "Oui"},
        {"LAURENT", "Nina", "Administratif", "Bureau 1", "Non"}, {"SIMON", "L\u00E9o", "Enseignant", "Labo 2", "Oui"}};
    static const char* const kEntetes[] = {"", "Nom", "Pr\u00E9nom", "Profil", "Salle", "Actif"};
    // Six columns (the row number and five fields, the last fixed on the right) and three fixed
    // rows over eight records. The list holds no data itself: before drawing a data row it calls
    // the positioning events, which set the shared record index that OnDrawCell reads.
    TKrnListeNoyau& n = Liste.Noyau();
    n.SetColCount(6);
    n.SetFixedRows(3);
    n.SetKrnOptions(OptionKrn(AvecMultiSelec) | OptionKrn(AvecCreation) | OptionKrn(AvecSuppression));
    n.SetRightFixedCols(1);
    n.SetColWidth(0, 22);
    n.SetColWidth(3, 90);
    n.SetColWidth(5, 44);
    n.SetDefaultRowHeight(20);
    // Only the skinned list gets the skin colours and the creation captions.
    if (Skinnee) {
        n.SetSkinne(true);
        n.SetCouleurFondSelection(0xB07030);
        n.SetCouleurLignesDonnees(0xE0E0E0);
        n.SetCouleurLignesFixes(0x808080);
        n.SetCouleurTexteCreation(0x404040);
        n.LibelleCreationCourt = QStringLiteral("Nouveau");
        n.LibelleCreationLong = QStringLiteral("Cliquez ici pour cr\u00E9er un utilisateur");
    }
    Liste.DefinirNombreLignes(8, 0, 0);
    // Rows 2, 3 and 5 are selected, giving the multi-row selection.
    for (std::uint32_t e : {2u, 3u, 5u}) n.SelectionnerLigne(e);
    // Held by shared_ptr and captured by value, so every copy of the events shares one index and
    // it outlives this function. The events refer to the list's core by reference, so the list
    // must outlive them.
    auto courant = std::make_shared<int>(0);
    // Turns a row into a record index: with three fixed rows, row 5 gives record 2. SurAvancer is
    // the same routine, so moving on to the next row updates the index too.
    n.SurAccederAuPremier = [courant, &n](TListCoord c) {
        *courant = c.Y - n.FixedRows();
        return true;
    };
    n.SurAvancer = n.SurAccederAuPremier;
    // Row 0 shows the header captions centred, and row 1 the column number in brackets. Column 0
    // of a data row shows its 1-based number (row 5 shows 3), and the other data cells show field
    // Colonne − 1 of the current record. Any other cell stays blank.
    n.OnDrawCell = [courant, &n](std::int32_t Colonne, std::int32_t Ligne, TRectListe& R, QPainter& P,
                                 TListKrnDrawState) {
        const QRect r(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top);
        QString texte;
        unsigned format = kFormatGauche | kFormatCentreVertical;
        if (Ligne == 0 && Colonne > 0)
            texte = QString::fromUtf8(kEntetes[Colonne]), format = kFormatCentre | kFormatCentreVertical;
        else if (Ligne == 1 && Colonne > 0)
            texte = QStringLiteral("(%1)").arg(Colonne), format = kFormatCentre | kFormatCentreVertical;
        else if (n.EstLigneDonnees(Ligne) && Colonne == 0)
            texte = QString::number(Ligne - n.FixedRows() + 1);
        else if (n.EstLigneDonnees(Ligne))
            texte = QString::fromUtf8(kNoms[*courant][Colonne - 1]);
        if (!texte.isEmpty()) DessinerTexteCellule(P, r, 3, format, texte, 0);
    };
}

// Two 380 × 230 lists, plain then skinned, 390 apart, each shown and grabbed after its events run.
// Then come the ghosts on the row at y = 250 and the bubbles on the row at y = 278, each placed
// after the previous one's width plus 14.
QImage Listes() {
    QImage image(2 * 380 + 30, 230 + 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    for (int i = 0; i < 2; ++i) {
        TKrnDrawList liste;
        liste.resize(380, 230);
        RemplirListeCapture(liste, i == 1);
        liste.show();
        QApplication::processEvents();
        p.drawImage(10 + i * 390, 10, liste.grab().toImage());
    }
    // Ghosts: delete, move, skinned; bubbles: plain, skinned tail left and right.
    struct Modele {
        bool Skinne, Bulle, Droite;
        TCouleur Fond, Forme;
        const char* Texte;
    };
    const Modele modeles[] = {{false, false, false, 0x0000FF, 0xFFFFFF, "DURAND Marie"},
                              {false, false, false, 0x008000, 0xFFFFFF, "PETIT Louis"},
                              {true, false, false, 0x800000, 0xFFFFFF, "MARTIN Paul"},
                              {false, true, false, 0xE1FFFF, 0x000000, "Profil de l'utilisateur"},
                              {true, true, false, 0xFFFFFF, 0x000000, "Salle de cours habituelle"},
                              {true, true, true, 0xFFFFFF, 0x000000, "Compte actif"}};
    int x = 10;
    bool bulles = false;
    for (const Modele& m : modeles) {
        TFantome f;
        f.Skinne = m.Skinne;
        f.Bulle = m.Bulle;
        // The bubbles take another font family, set before the text is measured, so the width
        // given to PlacerFantome matches what is drawn.
        QFont police = f.font();
        if (m.Bulle) police.setFamily(QStringLiteral("Arial"));
        f.setFont(police);
        f.resize(90, 22);
        f.SetTexte(QString::fromUtf8(m.Texte));
        f.SetCouleurs(m.Fond, m.Forme);
        // Placed near the right edge of a 1024-wide desktop for the tail on the right.
        const QRect zone(0, 0, 1024, 768);
        // Placement takes a cursor point, the ghost's size, its text width, its kind and the
        // desktop zone. The point at x = 1000 leaves less than 24 pixels before the zone's right
        // edge.
        const TPlacementFantome pl = PlacerFantome(m.Droite ? QPoint(1000, 100) : QPoint(100, 100), f.size(),
                                                   QFontMetrics(police).horizontalAdvance(f.Texte()), m.Skinne,
                                                   m.Bulle, zone);
        // Only the plain ghosts take the size of the placed rectangle; the bubbles are not resized
        // here.
        if (!m.Bulle) f.resize(pl.Rect.size());
        if (m.Droite) f.Placer(QPoint(100000, 100));
        QImage vignette(f.size(), QImage::Format_ARGB32);
        vignette.fill(Qt::transparent);
        QPainter pv(&vignette);
        // The skinned ones are clipped to their shape, which depends on whether they are a bubble
        // and on which side the tail is, so the pixels outside it stay transparent.
        if (m.Skinne) pv.setClipPath(FormeFantome(f.size(), m.Bulle, f.QueueADroite()));
        f.Dessiner(pv);
        pv.end();
        // x goes back to 10 at the first bubble, which starts the second row.
        if (m.Bulle && !bulles) x = 10;  // the bubbles on a second row
        bulles = bulles || m.Bulle;
        p.drawImage(x, m.Bulle ? 278 : 250, vignette);
        x += f.width() + 14;
    }
    return image;
}

// A named-column list whose columns draw their own cells (header, creation line and data routines).
QImage ListeColonnes() {
    static const char* const kLignes[][3] = {
        {"MARTIN", "Enseignant", "Salle 12"}, {"DURAND", "Enseignant", "Amphi A"}, {"PETIT", "Administratif", "Bureau 3"}};
    // A named-column list of three records under two fixed rows. Each column brings its own data,
    // creation-line and header routines, and the positioning events set the shared record index
    // that the data routines read.
    TKrnStringList liste;
    liste.resize(330, 140);
    TKrnStringListeNoyau& n = liste.Colonnes();
    n.SetDefaultRowHeight(20);
    n.SetRowCount(5);
    n.SetFixedRows(2);
    n.SetKrnOptions(OptionKrn(AvecCreation) | OptionKrn(AvecModification));
    auto courant = std::make_shared<int>(0);
    // Same mapping as in RemplirListeCapture: the row minus the two fixed rows gives the record,
    // so row 2 is record 0.
    n.SurAccederAuPremier = [courant, &n](TListCoord c) {
        *courant = c.Y - n.FixedRows();
        return true;
    };
    n.SurAvancer = n.SurAccederAuPremier;
    // Builds a column's pair of routines. The data routine draws field Indice of the current
    // record left-aligned; the header routine centres the title.
    const auto colonne = [courant](int Indice, const char* Titre) {
        return std::pair<TProcDessinColonne, TProcDessinColonne>{
            [courant, Indice](TKrnStringListeNoyau&, QPainter& P, std::int32_t, std::int32_t, TListKrnDrawState,
                              const TRectListe& R) {
                DessinerTexteCellule(P, QRect(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top), 3,
                                     kFormatGauche | kFormatCentreVertical,
                                     QString::fromUtf8(kLignes[*courant][Indice]), 0);
            },
            [Titre](TKrnStringListeNoyau&, QPainter& P, std::int32_t, std::int32_t, TListKrnDrawState,
                    const TRectListe& R) {
                DessinerTexteCellule(P, QRect(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top), 3,
                                     kFormatCentre | kFormatCentreVertical, QString::fromUtf8(Titre), 0);
            }};
    };
    const TProcDessinColonne creation = [](TKrnStringListeNoyau&, QPainter& P, std::int32_t, std::int32_t,
                                           TListKrnDrawState, const TRectListe& R) {
        DessinerTexteCellule(P, QRect(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top), 3,
                             kFormatGauche | kFormatCentreVertical, QStringLiteral("..."), 0);
    };
    // An entry routine that does nothing, given to every column.
    const TProcSaisieColonne saisie = [](TKrnStringListeNoyau&, std::int32_t, std::int32_t, bool&,
                                         TypeToucheDeValidation&) {};
    const char* const titres[] = {"Nom", "Profil", "Salle"};
    const int largeurs[] = {100, 110, 90};
    for (int i = 0; i < 3; ++i) {
        auto [donnees, entete] = colonne(i, titres[i]);
        n.AjouterColonne(QString::fromUtf8(titres[i]), largeurs[i], {}, saisie, donnees, creation, entete);
    }
    // The fixed columns are set to zero after the columns are added.
    n.SetFixedCols(0);
    liste.DefinirNombreLignes(3, 0, 0);
    n.SelectionnerLigne(2);
    liste.show();
    QApplication::processEvents();
    return liste.grab().toImage();
}

// A plain grid of cells standing for a list, under the in-place entry fields.
class TListeCapture final : public QWidget, public IListeSaisie {
  public:
    using QWidget::QWidget;
    QWidget* WidgetListe() override { return this; }
    // Cell (column 2, row 1) is (180, 18, 90, 18). Three columns and five rows fill 270 × 90 of
    // the 272 × 92 area that the captures give the grid.
    QRect RectangleCellules(int Colonne, int Ligne) const override { return {Colonne * 90, Ligne * 18, 90, 18}; }
    QFont PoliceCellules() const override { return font(); }

  protected:
    // Borders are drawn only on each cell's right and bottom edges, in light grey. Row 0 is a grey
    // header, and data cells show a name with the column number appended.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        const char* const noms[] = {"Martin", "Durand", "Petit", "Bernard", "Moreau"};
        for (int ligne = 0; ligne < 5; ++ligne)
            for (int colonne = 0; colonne < 3; ++colonne) {
                const QRect cellule = RectangleCellules(colonne, ligne);
                p.fillRect(cellule, ligne == 0 ? QColor(0xD4, 0xD0, 0xC8) : QColor(Qt::white));
                p.setPen(QColor(0xC0, 0xC0, 0xC0));
                p.drawLine(cellule.topRight(), cellule.bottomRight());
                p.drawLine(cellule.bottomLeft(), cellule.bottomRight());
                p.setPen(Qt::black);
                const QString texte = ligne == 0 ? QStringLiteral("Colonne %1").arg(colonne + 1)
                                                 : QString::fromLatin1(noms[ligne - 1]) + QString::number(colonne);
                p.drawText(cellule.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft, texte);
            }
    }
};

// Opens three entry fields in turn over the grid in a shown, active 280 × 130 window. Each capture
// takes a 130-pixel band of a 280 × 390 picture.
QImage SaisiesEnPlace() {
    auto fond = FondBlanc(280, 130);
    auto* liste = new TListeCapture(fond.get());
    liste->setGeometry(4, 4, 272, 92);
    // The window is shown and activated before any field opens over it.
    fond->show();
    fond->activateWindow();
    QApplication::processEvents();
    QImage image(280, 3 * 130, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    int rang = 0;
    // Each entry runs its nested loop: a timer draws the screen with the field open, then cancels it.
    const auto capturer = [&] {
        // capturer must be called before each entry call, because the entry blocks in its nested
        // loop. The zero timer fires inside that loop, renders the window into band rang (0, then
        // 130, then 260), and cancels the entry with ChampsTerminerSaisie(true).
        QTimer::singleShot(0, fond.get(), [&] {
            p.drawImage(0, rang++ * 130, Rendre(*fond));
            ChampsTerminerSaisie(true);
        });
    };
    QString texte = QStringLiteral("Durand1");
    TypeToucheDeValidation genre = tvAucune;
    capturer();
    // The text and the validation kind are passed by reference and reused for the entries that
    // follow.
    SaisirTexteDansCellule(*liste, 0, 1, texte, genre, nullptr, true, true, 30, 2);
    texte = QStringLiteral("secret");
    capturer();
    SaisirMotDePasseDansCellule(*liste, 0, 1, texte, genre, nullptr, true, 30, 3);
    texte = QStringLiteral("8080");
    capturer();
    // The number field opens over the rectangle (4, 102, 80 × 20) of the background, below the
    // grid, not over a cell.
    SaisirNombreDansRectangle(*fond, 5, QRect(4, 102, 80, 20), false, texte, genre, nullptr, true, true, true,
                              QStringLiteral("99999"));
    return image;
}


// The plain message form: an information, a question with the four "yes/no (to all)" buttons, a long text
// behind its scroll bar.
QImage MessagesSimples() {
    // Message settings are initialised for this run and finalised at the end. Every form is
    // created from the shared model that ModeleMessageKrn returns.
    InitialiserMessagesKrn(QStringLiteral("captures"));
    TKrnMessageJPEG& modele = *ModeleMessageKrn();
    std::string long_;
    // Forty lines joined by the text's line marker, more than the form shows. The message texts
    // here are Latin-1 byte strings, such as \xE9 for é, not UTF-8.
    for (int i = 1; i <= 40; ++i) long_ += "Cours " + std::to_string(i) + " d\xE9plac\xE9\\crlf\\";
    // "publi\xE9" "e." is split because the hex escape would otherwise take the following e, a hex
    // digit, into its value.
    const TParametresFicheMessage cas[] = {
        {"La base a \xE9t\xE9 publi\xE9" "e.", "Publication", 3, 8, 0, nullptr, QStringLiteral("captures")},
        {"Remplacer le fichier existant ?", "Fichier", 1, 195, 0, nullptr, QStringLiteral("captures")},
        {long_, "Modifications", 0, 12, 0, nullptr, QStringLiteral("captures")},
    };
    QImage image(3 * 510 + 10, 475, QImage::Format_RGB32);
    image.fill(QColor(0x40, 0x40, 0x40));
    QPainter p(&image);
    int x = 10;
    // Each form is drawn 510 pixels right of the previous one. RendrePanneaux is called on the
    // model after each form is drawn and before the next one is created.
    for (const auto& c : cas) {
        auto fiche = CreerFicheMessage(modele, c);
        DessinerFenetre(p, *fiche, QPoint(x, 10));
        modele.RendrePanneaux();
        x += 510;
    }
    FinaliserMessagesKrn();
    return image;
}

// The skinned message boxes: an information, a confirmation with check boxes and a bottom check box, the
// help assistant.
QImage MessagesSkin(TKSbsSkinData& Skin) {
    // Three skinned boxes built without a parent: an information, a confirmation with Yes, No and
    // Cancel and its checks, and the help assistant. Each is shown, its events are run, it is
    // drawn at 460-pixel steps on a dark picture, then hidden.
    QImage image(3 * 460 + 10, 330, QImage::Format_RGB32);
    image.fill(QColor(0x40, 0x40, 0x40));
    QPainter p(&image);
    TKSInformationNCheckBox information(nullptr, &Skin);
    information.MessageNCheckBox().SetTitreMessage(QStringLiteral("Publication"));
    information.MessageNCheckBox().SetMessage(QStringLiteral("La base a \u00E9t\u00E9 publi\u00E9e."));
    TKSConfirmationNCheckBox confirmation(nullptr, &Skin, {KSBYes, KSBNo, KSBCancel});
    IMessageNCheckBox& m = confirmation.MessageNCheckBox();
    m.SetTitreMessage(QStringLiteral("Fichiers"));
    m.SetMessage(QStringLiteral("Trois fichiers existent d\u00E9j\u00E0."));
    m.SetQuestion(QStringLiteral("Lesquels remplacer ?"));
    // The check and radio boxes are added with their captions and initial states; the check box at
    // the bottom comes from SetTexteCheckBoxBas.
    m.AjouterCheckBox(QStringLiteral("planning.xml"), QString(), nullptr, true, 0, -1);
    m.AjouterCheckBox(QStringLiteral("salles.xml"), QString(), nullptr, false, 0, -1);
    m.AjouterRadioButton(QStringLiteral("Garder une copie"), QString(), nullptr, true, 1, -1);
    m.SetTexteCheckBoxBas(QStringLiteral("Ne plus poser la question"));
    TKSMrFicheNCheckBox aide(nullptr, &Skin, QStringLiteral("Assistant"));
    aide.MessageNCheckBox().SetMessage(QStringLiteral("Double-cliquez sur un cours pour l'ouvrir."));
    int x = 10;
    for (QWidget* boite : {static_cast<QWidget*>(&information), static_cast<QWidget*>(&confirmation),
                           static_cast<QWidget*>(&aide)}) {
        boite->show();
        QApplication::processEvents();
        DessinerFenetre(p, *boite, QPoint(x, 10));
        boite->hide();
        x += 460;
    }
    return image;
}

// The rich-text frame in viewing mode: a short sample document with a link, and a long one with both bars.
QImage CadresEditeur(TKSbsSkinData& Skin) {
    // Two 330 × 180 rich-text frames 340 apart: the short sample, then twenty lines for rooms 201
    // to 220, long enough to need both bars. Each frame's two bars take the skin.
    auto fond = FondBlanc(2 * 330 + 30, 200);
    const std::string echantillon =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}"
        "{\\colortbl ;\\red0\\green0\\blue255;\\red192\\green0\\blue0;}"
        "{\\b\\fs28 Publication des emplois du temps}\\par "
        "Les espaces {\\i enseignants} et {\\i \\'e9tudiants} sont mis \\'e0 jour \\'e0 chaque "
        "modification.\\par {\\cf2\\ul Important :}\\tab v\\'e9rifiez les salles.\\par "
        "Aide en ligne : {\\field{\\*\\fldinst{HYPERLINK \"https://exemple.fr/aide\"}}"
        "{\\fldrslt{\\ul\\cf1 exemple.fr/aide}}}}";
    std::string long_ = "{\\rtf1{\\b Liste des salles}\\par ";
    for (int i = 1; i <= 20; ++i) long_ += "Salle B " + std::to_string(200 + i) + "\\tab 30 places\\par ";
    long_ += "}";
    for (int i = 0; i < 2; ++i) {
        TKSSkinCadreEditeur* cadre = CreerCadre<TKSSkinCadreEditeur>(fond.get());
        cadre->FScrollBarVert()->SetKSSkinData(&Skin);
        cadre->FScrollBarHor()->SetKSSkinData(&Skin);
        cadre->setGeometry(10 + i * 340, 10, 330, 180);
        cadre->SetRtf(i == 0 ? echantillon : long_);
    }
    fond->show();
    QApplication::processEvents();
    return Rendre(*fond);
}

// The plain wait forms, the report window with its trace, and the dialog-text editor on a confirmation.
QImage FormesPatience(TKSbsSkinData& Skin) {
    // Builds the four windows and draws each one alone as it shows. They are then laid out on a
    // dark picture: the report on the left, the three others stacked 10 apart on the right.
    TPatienter patienter(nullptr, QStringLiteral("Chargement de la base"));
    TPatience2 patience2(nullptr, QStringLiteral("Connexion au serveur"));
    std::unique_ptr<TFichePatience> rapport(CreerFichePatience(&Skin, QStringLiteral("Rapport d'import"),
                                                               QStringLiteral("Import des salles"), true, true,
                                                               true, false));
    // Trace lines are separated by CR LF.
    rapport->AjouterTrace(QStringLiteral("Salle B 204 : import\u00E9e\r\nSalle B 205 : d\u00E9j\u00E0 pr\u00E9sente\r\n"));
    TKSTraductionEditeur editeur(nullptr, false, &Skin);
    editeur.ChargerDescription("object E: TKSTraductionEditeur\r\n  Titre = 'Supprimer'\r\n"
                               "  TexteRiche = '{\\rtf1 Supprimer la salle B 204 ?\\par}'\r\n"
                               "  Confirmation.Possible = True\r\n  TypeCourant = KSConfirmation\r\nend\r\n");
    // Each wait form disables the other windows: each is drawn while it is the only one shown.
    const auto dessiner = [](QWidget& Fenetre) {
        Fenetre.show();
        QApplication::processEvents();
        QImage image(Fenetre.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        DessinerFenetre(p, Fenetre, QPoint());
        p.end();
        Fenetre.hide();
        return image;
    };
    // The windows are drawn in the order of this array: report, first wait form, second wait form,
    // editor.
    const QImage images[] = {dessiner(*rapport), dessiner(patienter), dessiner(patience2), dessiner(editeur)};
    // The height is the taller of the report and the right-hand stack (three heights plus two
    // 10-pixel gaps), plus the 10-pixel top and bottom margins.
    QImage image(images[0].width() + images[3].width() + 30,
                 std::max(images[0].height(), images[1].height() + images[2].height() + images[3].height() + 20) +
                     20,
                 QImage::Format_RGB32);
    image.fill(QColor(0x40, 0x40, 0x40));
    QPainter p(&image);
    p.drawImage(10, 10, images[0]);
    const int x = images[0].width() + 20;
    // The right-hand windows go at y = 10, at h1 + 20 below the first, and at h1 + h2 + 30 below
    // the second.
    p.drawImage(x, 10, images[1]);
    p.drawImage(x, images[1].height() + 20, images[2]);
    p.drawImage(x, images[1].height() + images[2].height() + 30, images[3]);
    return image;
}

// Installs the French translation module beside the program as its resource module (pictures, cursors).
void InstallerModuleFrancais(const QString& Programme) {
    // A missing file reads as no bytes, which LireModuleRcc is then given. When it returns
    // nothing, the message is printed and no module is installed, so the later captures run
    // without its resources.
    std::ifstream f((Programme + "/Traduction-fr.rcc").toStdString(), std::ios::binary);
    const std::string octets((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    auto ressources = LireModuleRcc(octets);
    if (!ressources) {
        std::fprintf(stderr, "captures: module Traduction-fr.rcc illisible\n");
        return;
    }
    // The parsed resources are loaded as a data module under the file's path, then set as the
    // resource module of the program's instance.
    const auto module = plateforme::ChargerModuleDonnees(
        (Programme + "/Traduction-fr.rcc").toStdString(),
        std::make_shared<plateforme::TRessourcesModule>(std::move(*ressources)));
    plateforme::DefinirModuleDeRessources(plateforme::HInstance(), module);
}

// Two of the module's help descriptions as the dialog-text editor shows them.
QImage AidesModule(TKSbsSkinData& Skin) {
    // Each editor loads a help description by name. A missing one is reported on stderr, but its
    // editor is still shown and drawn. The two views go side by side on a dark picture.
    std::vector<QImage> images;
    for (const char* nom : {"MFicheUtilisateurs", "MFicheProfilsUtilisation"}) {
        TKSTraductionEditeur editeur(nullptr, false, &Skin);
        if (!editeur.ChargerFiche(QString::fromLatin1(nom))) std::fprintf(stderr, "captures: %s absente\n", nom);
        editeur.show();
        QApplication::processEvents();
        QImage vue(editeur.size(), QImage::Format_ARGB32);
        vue.fill(Qt::transparent);
        QPainter p(&vue);
        DessinerFenetre(p, editeur, QPoint());
        p.end();
        images.push_back(vue);
    }
    QImage image(images[0].width() + images[1].width() + 30, std::max(images[0].height(), images[1].height()) + 20,
                 QImage::Format_RGB32);
    image.fill(QColor(0x40, 0x40, 0x40));
    QPainter p(&image);
    p.drawImage(10, 10, images[0]);
    p.drawImage(images[0].width() + 20, 10, images[1]);
    return image;
}

// A 2 × 2 grid, 470 pixels across and 160 down. Even indices take the skin; odd ones take none and
// have an infinite gauge. Each window shows value 30 of 80 and is hidden after drawing.
QImage FenetresPatience(TKSbsSkinData& Skin) {
    QImage image(2 * 460 + 30, 2 * 150 + 30, QImage::Format_RGB32);
    image.fill(QColor(0x40, 0x40, 0x40));
    QPainter peintre(&image);
    const TKSPatienceOptions options[] = {
        OptionPatience(KSPOPourcentageProgression),
        OptionPatience(KSPOInfinie) | OptionPatience(KSPOAvecInterruption),
        OptionPatience(KSPOChiffreProgression) | OptionPatience(KSPODecroissant),
        OptionPatience(KSPOInfinie) | OptionPatience(KSPOInfoSecondaire),
    };
    for (int i = 0; i < 4; ++i) {
        TKSSkinPatience fenetre(nullptr, i % 2 == 0 ? &Skin : nullptr, options[i],
                                QStringLiteral("Chargement du fichier en cours..."));
        fenetre.SetTexteInfoProgression(QStringLiteral("planning_2026.zr"));
        fenetre.SetValeurMax(80);
        fenetre.SetValeur(30);
        fenetre.Afficher();
        // A 60 ms nested loop lets the indeterminate gauge's timers run for a few frames before
        // the picture is taken.
        if (i % 2 == 1) {  // a few frames of the indeterminate gauge
            QEventLoop boucle;
            QTimer::singleShot(60, &boucle, &QEventLoop::quit);
            boucle.exec();
        }
        DessinerFenetre(peintre, fenetre, QPoint(10 + (i % 2) * 470, 10 + (i / 2) * 160));
        fenetre.Masquer();
    }
    return image;
}

// Sorted string lists: two cursors (main key "Salle", secondary "Nom"), then one cursor over a list
// scrolled by one column.
QImage ListeTriee() {
    static const char* const kLignes[][4] = {{"Amphi A", "MARTIN", "Lundi", "08:00"},
                                             {"Salle 12", "DURAND", "Mardi", "10:00"},
                                             {"Salle 14", "PETIT", "Jeudi", "14:00"}};
    const char* const titres[] = {"Salle", "Nom", "Jour", "Heure"};
    // Two sorted lists of four columns (90 wide, then three of 70) over three records. The second
    // is only 200 wide and is scrolled so column 1 is its first visible one. The picture is
    // grabbed from their shown 690 × 150 parent.
    QWidget fond;
    fond.resize(2 * 330 + 30, 150);
    fond.setAutoFillBackground(true);
    fond.setPalette(QColor(0x40, 0x40, 0x40));
    for (int i = 0; i < 2; ++i) {
        auto* liste = new TKrnSortedStringList(&fond);
        liste->setGeometry(10 + i * 340, 10, i == 0 ? 330 : 200, 130);
        TKrnStringListeNoyau& n = liste->Colonnes();
        n.SetDefaultRowHeight(18);
        for (int c = 0; c < 4; ++c) {
            const QString titre = QString::fromLatin1(titres[c]);
            liste->AjouterColonne(
                titre, c == 0 ? 90 : 70, {}, {},
                [c](TKrnStringListeNoyau& L, QPainter& P, std::int32_t, std::int32_t Ligne, TListKrnDrawState,
                    const TRectListe& R) {
                    // Each data row shows record (row − fixed rows) mod 3, so the index always
                    // stays within the three records.
                    DessinerTexteCellule(P, QRect(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top), 2,
                                         kFormatGauche | kFormatCentreVertical,
                                         QString::fromLatin1(kLignes[(Ligne - L.FixedRows()) % 3][c]), 0);
                },
                {},
                [titre](TKrnStringListeNoyau&, QPainter& P, std::int32_t, std::int32_t, TListKrnDrawState,
                        const TRectListe& R) {
                    DessinerTexteCentre(P, QRect(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top), titre, true);
                });
        }
        n.SetFixedCols(0);
        liste->DefinirNombreLignes(3, 0, 0);
        // The first list keeps two sorts, with cursor 1 on column 1. The second keeps one sort,
        // with cursor 1 on column 3. Both set cursor 2 on column 2.
        liste->SetNombreTris(i == 0 ? 2 : 1);
        liste->DefinirColonneCurseur(1, i == 0 ? 1 : 3);
        liste->DefinirColonneCurseur(2, 2);
        if (i == 1) n.SetLeftCol(1);
    }
    fond.show();
    QApplication::processEvents();
    return fond.grab().toImage();
}

// The protocol trace window over a few orders received from the database server.
QImage FicheProtocoleCapture() {
    struct Ordre {
        std::uint32_t Code;
        const char* Nom;
        std::uint32_t Connexion;
    };
    const Ordre ordres[] = {{65537, "CM_IDENTIFICATION", 1}, {458753, "CM_ENVOYER_REQUETE", 1},
                            {458754, "CM_REPONSE_REQUETE", 1}, {131075, "CM_MODIFICATION_BASE", 4},
                            {65538, "CM_DECONNEXION", 4}};
    // The trace is emptied before the five orders are added and again at the end, so it holds only
    // these orders and nothing carries into later captures.
    ViderTracesProtocole();
    for (const Ordre& o : ordres) {
        TEntreeOrdre entree;
        entree.Code = o.Code;
        entree.Nom = o.Nom;
        // Every order comes from the same IPv4 sender on port 5000; only the connection
        // identifier, 1 or 4, differs.
        const sockaddr_in emetteur = plateforme::AdresseSocketIPv4(*plateforme::LireAdresseIPv4("192.168.1.20"), 5000);
        TypeInfosEchange infos;
        infos.aIdentConnexion = o.Connexion;
        AjouterTraceProtocole(entree, emetteur, infos, 0, o.Code);
    }
    // The window is registered before AfficherFicheProtocole and unregistered before it goes out
    // of scope.
    TFicheProtocole fiche;
    DefinirFicheProtocole(&fiche);
    AfficherFicheProtocole();
    QApplication::processEvents();
    QImage image(fiche.size(), QImage::Format_RGB32);
    image.fill(QColor(0x40, 0x40, 0x40));
    QPainter p(&image);
    DessinerFenetre(p, fiche, QPoint());
    p.end();
    DefinirFicheProtocole(nullptr);
    ViderTracesProtocole();
    return image;
}


// Three lists 340 apart: set 3, set 17, and, for -1, one without a skin, scroll bars or its two
// labels. The skin's colour set changes for each skinned list and is put back to set 3 at the end,
// because later captures share the same skin.
QImage ListeSkinnee(TKSbsSkinData& Skin) {
    static const char* const kLignes[][3] = {{"MARTIN", "Enseignant", "Salle 12"},
                                             {"DURAND", "Enseignant", "Amphi A"},
                                             {"PETIT", "Administratif", "Bureau 3"},
                                             {"BERNARD", "Enseignant", "Salle 7"}};
    // Fills a list with 40 rows that cycle over four records and selects two rows. When asked, it
    // also adds the buttons, three levels and two sort cursors on columns 1 and 3, then lets
    // Disposer lay them out.
    const auto remplir = [](TKSSkinListe& L, bool Boutons) {
        L.resize(330, 170);
        TKrnStringListeNoyau& n = L.Noyau();
        n.SetDefaultRowHeight(18);
        auto courant = std::make_shared<int>(0);
        // The record is (row − fixed rows) mod 4, so data row 5 shows record 1.
        L.SurAccederAuPremier = [courant](TKSSkinListe& S, TListCoord c) {
            *courant = (c.Y - S.Noyau().FixedRows()) % 4;
            return true;
        };
        L.SurAvancer = L.SurAccederAuPremier;
        const char* const titres[] = {"Nom", "Profil", "Salle"};
        const int largeurs[] = {100, 110, 90};
        for (int i = 0; i < 3; ++i) {
            const TProcDessinColonne donnees = [courant, i](TKrnStringListeNoyau&, QPainter& P, std::int32_t,
                                                            std::int32_t, TListKrnDrawState, const TRectListe& R) {
                DessinerTexteCellule(P, QRect(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top), 3,
                                     kFormatGauche | kFormatCentreVertical, QString::fromUtf8(kLignes[*courant][i]), 0);
            };
            const char* titre = titres[i];
            const TProcDessinColonne entete = [titre](TKrnStringListeNoyau&, QPainter& P, std::int32_t, std::int32_t,
                                                      TListKrnDrawState, const TRectListe& R) {
                DessinerTexteCellule(P, QRect(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top), 3,
                                     kFormatCentre | kFormatCentreVertical, QString::fromUtf8(titre), 0);
            };
            L.AjouterColonne(QString::fromUtf8(titres[i]), largeurs[i], {}, {}, donnees, {}, entete);
        }
        n.SetFixedCols(0);
        L.DefinirNombreLignes(40, 0, 0);
        n.SelectionnerLigne(2);
        n.SelectionnerLigne(3);
        if (!Boutons) return;
        L.SetAvecBoutonCle(true);
        L.SetAvecBoutonDeploiement(true);
        L.SetAvecBoutonStat(true);
        L.SetAvecBoutonSansCumul(true);
        L.SetNombreNiveaux(3);
        L.SetNombreTris(2);
        L.ReglesTri().DefinirColonneCurseur(1, 1);
        L.ReglesTri().DefinirColonneCurseur(2, 3);
        L.Disposer();
    };
    QImage image(3 * 340 + 10, 190, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter peintre(&image);
    int x = 10;
    for (int jeu : {3, 17, -1}) {
        TKSSkinListe liste;
        remplir(liste, jeu >= 0);
        if (jeu >= 0) {
            // The colour set is applied to the shared skin before the list takes it.
            Skin.SetSkinJeuxCouleurs(JeuPredefini(jeu));
            liste.SetKSSkinData(&Skin);
        } else {
            liste.SetScrollBars(TScrollStyle::ssNone);
            liste.LibelleExtraction().SetVisible(false);
            liste.LibelleSelection().SetVisible(false);
        }
        liste.show();
        QApplication::processEvents();
        peintre.drawImage(x, 10, liste.grab().toImage());
        x += 340;
    }
    Skin.SetSkinJeuxCouleurs(JeuPredefini(3));
    return image;
}
}  // namespace

// The pick list in check mode, the planning chooser and the administrators' selection screen, each grabbed
// inside its own loop.
namespace {
// Answers the pick list. Charger reports 5 rows, the initial selection and a single 120-pixel
// column width, and returns false. EtatLigne gives state 1 to row 1, state 2 to row 3 and 0 to the
// others. Valider accepts any selection.
class CochesCapture : public INotifiableSelec {
  public:
    bool Valider(TKSSelec&, const std::vector<std::int32_t>&) override { return true; }
    bool Charger(TKSSelec& D, std::vector<std::int32_t>& S, bool, int& N) override {
        N = 5;
        S = {0, ~1};
        D.DefinirLargeursColonnes({120});
        return false;
    }
    void Preparer(TKSSelec&) override {}
    int EtatLigne(TKSSelec&, int L) override { return L == 1 ? 1 : L == 3 ? 2 : 0; }
    bool Nouveau(TKSSelec&) override { return false; }
    void SelectionChangee(TKSSelec&, const std::vector<std::int32_t>&) override {}
    bool LigneSelectionnable(TKSSelec&, int, int) override { return true; }
    int ClicCellule(TKSSelec&, int, const QRect&, int) override { return 0; }
    int ChercherTexte(TKSSelec&, const QString&) override { return -2; }
};

// Grabs the modal window that the next loop shows, then closes it.
void CapturerModal(QImage& Image) {
    // The timer has no context object, so it fires in whatever loop is running 150 ms later, which
    // must be the modal loop of the call made right after. If no modal widget is active then, the
    // picture stays null and nothing is closed.
    QTimer::singleShot(150, [&Image] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            Image = w->grab().toImage();
            w->close();
        }
    });
}

// Runs three modal screens one after the other, arming CapturerModal just before each blocking
// call, then puts the three grabs side by side. The width is their sum plus four 10-pixel gaps.
QImage Choix() {
    const char* noms[] = {"Albert", "Durand", "Dupont", "Martin", "Petit"};
    CochesCapture coches;
    // The cell text routine gives the header (a negative row) the group caption, and row L the
    // L-th of the five names, matching the five rows that Charger reports.
    TKSSelecAvecHandlers d({}, {}, [&](TKSSelec&, int, int L, QString& T, int&, QRect&, QBrush*, QFont*, bool) {
        T = L < 0 ? QStringLiteral("Enseignants") : QString::fromLatin1(noms[L]);
    }, {}, nullptr, QStringLiteral("Choix"));
    d.DefinirHauteursEntete({0});
    TFenetreSelec f(d);
    QImage cochage;
    CapturerModal(cochage);
    // The list runs modal and in check mode, and this call returns once CapturerModal has closed
    // it.
    d.Executer(&coches, selec::kSelecModal | selec::kSelecCochage);

    TBaseUtilisateurs base;
    // "Rentr\xE9" "e" is split so the hex escape stops before the e.
    const char* profils[] = {"Principal", "Examens", ("Rentr\xE9" "e")};
    for (std::int32_t i = 0; i < 3; ++i) {
        // Each server profile is a byte line, initialised first. It then gets its number in the
        // first 4 bytes in host byte order, its name as a length byte followed by the characters,
        // and a one-character port that is the digit of its number. Profile 2 gets the port "2".
        std::vector<std::uint8_t> l(kTailleLigneProfilServeur);
        InitialiserProfilServeur(l.data());
        const std::int32_t n = i + 1;
        std::memcpy(l.data(), &n, 4);
        const std::string nom = profils[i];
        l[champs_profil_serveur::Nom] = static_cast<std::uint8_t>(nom.size());
        std::memcpy(l.data() + champs_profil_serveur::Nom + 1, nom.data(), nom.size());
        l[champs_profil_serveur::Port] = 1;
        l[champs_profil_serveur::Port + 1] = static_cast<std::uint8_t>('0' + n);
        base.CreerLigneProfilServeur(l.data());
    }
    QImage planning;
    CapturerModal(planning);
    ChoisirPlanning(base, 1, QRect(40, 40, 20, 20), false, false);

    std::string administration;
    // The user profile, number 1, is named with the translated administration group name, written
    // as a length byte followed by the characters.
    Traduire("GroupeUtilisateursAdministration", administration);
    std::uint8_t p[kTailleProfilUtilisateur] = {};
    const std::int32_t un = 1;
    std::memcpy(p, &un, 4);
    p[champs_profil_utilisateur::Nom] = static_cast<std::uint8_t>(administration.size());
    std::memcpy(p + champs_profil_utilisateur::Nom + 1, administration.data(), administration.size());
    base.CreerLigneProfilUtilisateur(p);
    const char* utilisateurs[][2] = {{"MOR", "Morel"}, {"BLA", "Blanc"}, {"AUB", "Aubert"}};
    // Users 3 to 5; each identifier is "id" followed by the user's code.
    for (std::int32_t i = 0; i < 3; ++i) {
        TUtilisateur u;
        u.Numero = i + 3;
        u.Code = utilisateurs[i][0];
        u.Nom = utilisateurs[i][1];
        u.Identifiant = "id" + u.Code;
        base.CreerLigneUtilisateur(u);
    }
    std::uint8_t a[kTailleAffectation] = {};
    // The assignment, number 9, links server profile 1, user profile 1 and user 3.
    const std::int32_t numero = 9, profilServeur = 1, utilisateur = 3;
    std::memcpy(a + champs_affectation::Numero, &numero, 4);
    std::memcpy(a + champs_affectation::ProfilServeur, &profilServeur, 4);
    std::memcpy(a + champs_affectation::ProfilUtilisateur, &un, 4);
    std::memcpy(a + champs_affectation::Utilisateur, &utilisateur, 4);
    base.CreerLigneAffectation(a);
    QImage ecran;
    CapturerModal(ecran);
    ChoisirAdministrateurs(base, nullptr, 1, true);

    QImage image(cochage.width() + planning.width() + ecran.width() + 40,
                 std::max({cochage.height(), planning.height(), ecran.height()}) + 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter peintre(&image);
    int x = 10;
    for (const QImage* i : {&cochage, &planning, &ecran}) {
        peintre.drawImage(x, 10, *i);
        x += i->width() + 10;
    }
    return image;
}
// Draws each modal window as it shows (from inside its nested loop), side by side, then closes it.
class TVeilleModaleCapture {
  public:
    // Checks every 5 ms for the active modal widget. A property marks each window once it is
    // drawn, so a window still visible while its close is pending is not drawn twice. Pending
    // events run before drawing; then the position moves right by the window's width plus 20 and
    // the window is closed. The timer stops when the object is destroyed at the end of its block.
    TVeilleModaleCapture(QPainter& Peintre, QPoint Depart) : Peintre_(Peintre), Position_(Depart) {
        Minuteur_.setInterval(5);
        QObject::connect(&Minuteur_, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (w == nullptr || !w->isVisible() || w->property("tv_capture_vue").toBool()) return;
            w->setProperty("tv_capture_vue", true);
            QApplication::processEvents();
            DessinerFenetre(Peintre_, *w, Position_);
            Position_.rx() += w->width() + 20;
            w->close();
        });
        Minuteur_.start();
    }

  private:
    // Held by reference, so the painter must outlive the object.
    QPainter& Peintre_;
    QPoint Position_;
    QTimer Minuteur_;
};

// Captures the port typed into a cell, then the warnings of three port entries. The watcher draws
// each warning box from inside its modal loop, along the row at y = 120.
QImage SaisiesPort() {
    auto fond = FondBlanc(280, 100);
    auto* liste = new TListeCapture(fond.get());
    liste->setGeometry(4, 4, 272, 92);
    fond->show();
    fond->activateWindow();
    QApplication::processEvents();
    QImage image(3 * 480 + 10, 100 + 20 + 240, QImage::Format_RGB32);
    image.fill(QColor(0x40, 0x40, 0x40));
    QPainter p(&image);
    // The field with the port typed, drawn from inside the entry's loop, then validated.
    QTimer::singleShot(0, fond.get(), [&] {
        // Queued before the entry opens, so it runs inside the entry's loop. If a field is open,
        // it types "8 080", with its blank, draws the window at (10, 10) and validates with
        // ChampsTerminerSaisie(false); otherwise nothing happens.
        if (QLineEdit* champ = ChampSaisieOuvert()) {
            champ->setText(QStringLiteral("8 080"));
            p.drawImage(10, 10, Rendre(*fond));
            ChampsTerminerSaisie(false);
        }
    });
    // The skinned message procedures are installed for the warnings; both procedures are reset to
    // nullptr at the end.
    InstallerProceduresMessageSkin();
    {
        // The watcher lives only in this block, so it stops once the three entries are done.
        TVeilleModaleCapture veille(p, QPoint(10, 120));
        QString texte = QStringLiteral("49300");
        TypeToucheDeValidation genre = tvAucune;
        SaisirPortDansCellule(texte, kProtocoleTcp, *liste, true, genre, 1, 1);
        texte = QStringLiteral("70000");
        // 70000 is above 65535, the highest TCP port. The next text is a service name rather than
        // a number.
        ConclureSaisiePort(texte, kProtocoleTcp);
        texte = QStringLiteral("serveurplanning");
        ConclureSaisiePort(texte, kProtocoleTcp);
    }
    ProcedureAfficherMessage = nullptr;
    ProcedureAfficherMessageAvecDelai = nullptr;
    return image;
}

// The application the memo dialog asks for its skin.
class TApplicationCaptureMemo final : public IKSApplicationBoiteOutils {
  public:
    // Every skin index gives the same skin; there is no help text and no skinned form.
    explicit TApplicationCaptureMemo(TKSbsSkinData& Skin) : Skin_(Skin) {}
    QString NomApplication() const override { return QStringLiteral("captures"); }
    QString TexteAide(const QString&) override { return {}; }
    void AfficherAide(const QString&) override {}
    TKSbsSkinData* DonneesSkin(int) override { return &Skin_; }
    QWidget* CreerFicheSkinnee(QWidget*) override { return nullptr; }

  private:
    TKSbsSkinData& Skin_;
};

// Opens the memo dialog twice while the watcher draws each one, first at (10, 10) and then beside
// it: editable first, then read-only at the remembered size of 620 × 260. The picture's width, 539
// + 620 + 40, fits both dialogs with the margins and the 20-pixel gap.
QImage FicheMemoCapture(TKSbsSkinData& Skin) {
    QImage image(539 + 620 + 40, 300, QImage::Format_RGB32);
    image.fill(QColor(0x40, 0x40, 0x40));
    QPainter p(&image);
    TApplicationCaptureMemo application(Skin);
    // The application is a local, so it is removed with nullptr before returning.
    DefinirApplicationBoiteOutils(&application);
    {
        TVeilleModaleCapture veille(p, QPoint(10, 10));
        QString texte = QStringLiteral("Salle B 204 r\u00E9serv\u00E9e le matin.\r\n"
                                       "Pr\u00E9voir le vid\u00E9oprojecteur.");
        SaisirMemo(QStringLiteral("M\u00E9mo du cours"), QStringLiteral("M\u00E9mo :"), 0, true, texte, 0, 0);
        TFicheMemo::DefinirTailleMemorisee(QSize(620, 260));
        SaisirMemo(QStringLiteral("M\u00E9mo de la salle"), QStringLiteral("Remarque :"), 0, false, texte, 0, 0);
        // The remembered size is set back to 539 × 155 after the second dialog, so later dialogs
        // do not open at the larger size.
        TFicheMemo::DefinirTailleMemorisee(QSize(539, 155));
    }
    DefinirApplicationBoiteOutils(nullptr);
    return image;
}

}  // namespace

#include "ui/images/images_module.h"
#include "ui/navigation/affichages/affichage.h"
#include "ui/navigation/affichages/controle_onglets_affichages.h"
#include "ui/navigation/affichages/groupe_de_travail.h"

namespace {

// The main window's tab strip over a work group of four tabs (the first current with its second display,
// a view button hovered, the fourth tab disabled), the same strip too narrow for the long captions with the
// second tab current, and the strip of displays over the first tab's displays, one tab hovered.
QImage OngletsEtAffichagesCapture() {
    // The first group uses set 3: four tabs with 3, 2, 1 and 2 displays, their pictures
    // alternating between two loaded by name. Each tab's current display is its second when it has
    // more than one. The fourth tab is inactive and the first is current.
    TGroupeDeTravail groupe("PRNCP");
    groupe.SetJeuxCouleurs(JeuPredefini(3));
    const QImage images[] = {ChargerImageRessource(TClasseGraphique::Png, "AfficherCoursTous"),
                             ChargerImageRessource(TClasseGraphique::Png, "AfficherCoursSelection")};
    struct {
        const char *nom, *libelle, *court;
        int affichages;
    } onglets[] = {{"PLANNINGS", "Plannings publi\u00E9s", "Plannings", 3},
                   {"UTILISATEURS", "Utilisateurs et profils", "Utilisateurs", 2},
                   {"PRM_CNX", "Param\u00E8tres de connexion", "Connexion", 1},
                   {"PRM_PUB", "Param\u00E8tres de publication", "Publication", 2}};
    for (const auto& o : onglets) {
        TOnglet* onglet = groupe.GetOnglets().Creer(o.nom);
        onglet->Libelle = QString(o.libelle).toStdString();
        onglet->LibelleCourt = o.court;
        for (int i = 0; i < o.affichages; ++i) {
            TAffichage* affichage = onglet->GetAffichages().Creer(std::string(o.nom) + std::to_string(i));
            affichage->Libelle = "Vue " + std::to_string(i + 1);
            *affichage->ImageModifiable() = images[i % 2];
        }
        onglet->GetAffichages().SetCourant(onglet->GetAffichages().Objet(o.affichages > 1 ? 1 : 0));
    }
    groupe.GetOnglets().Objet(3)->Actif = false;
    groupe.GetOnglets().SetCourant(groupe.GetOnglets().Objet(0));

    // Three strips 64 apart on a 660 × 202 background: the wide tabs at y = 10, the narrow ones at
    // 74, and the first tab's displays at 138.
    auto fond = FondBlanc(660, 3 * 64 + 10);
    auto* large = new TKSControleOngletsEtAffichages(fond.get());
    large->SetHauteurOnglet(22);
    large->SetRayonCourbure(7);
    large->setGeometry(10, 10, 640, large->height());
    large->SetOnglets(&groupe.GetOnglets());
    Entrer(large->Boutons()[0]);

    // The second group, on set 17, names its displays by index only and makes its second tab
    // current, so the 420-wide strip has to fit the long captions in less room.
    TGroupeDeTravail etroit("PRNCP2");
    etroit.SetJeuxCouleurs(JeuPredefini(17));
    for (const auto& o : onglets) {
        TOnglet* onglet = etroit.GetOnglets().Creer(o.nom);
        onglet->Libelle = QString(o.libelle).toStdString();
        onglet->LibelleCourt = o.court;
        for (int i = 0; i < o.affichages; ++i)
            *onglet->GetAffichages().Creer(std::to_string(i))->ImageModifiable() = images[i % 2];
        onglet->GetAffichages().SetCourant(onglet->GetAffichages().Objet(0));
    }
    etroit.GetOnglets().SetCourant(etroit.GetOnglets().Objet(1));
    auto* court = new TKSControleOngletsEtAffichages(fond.get());
    court->SetHauteurOnglet(22);
    court->SetRayonCourbure(7);
    court->setGeometry(10, 74, 420, court->height());
    court->SetOnglets(&etroit.GetOnglets());

    auto* vues = new TKSControleCollectionAffichage(fond.get());
    vues->SetHauteurOnglet(20);
    vues->setGeometry(10, 138, 640, vues->height());
    vues->SetOnglets(&groupe.GetOnglets().Objet(0)->GetAffichages());
    fond->show();
    // The hover is entered after showing and left once the picture has been taken.
    vues->Onglets()[0]->SourisEntre();
    QImage image = Rendre(*fond);
    vues->Onglets()[0]->QuitterSurvol();
    return image;
}

}  // namespace

// The offscreen platform is set before the application exists, so the run needs no display.
// Pictures go to the folder given as the first argument, or to ../captures beside the program. If
// the folder can't be created, the program exits with 1.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    plateforme::TApplicationPlateforme::Creer(argc, argv, &CreerApplicationFenetree);
    const QString programme = QCoreApplication::applicationDirPath();
    const QString dossier =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : programme + QStringLiteral("/../captures");
    if (!QDir().mkpath(dossier)) return 1;
    bool ok = Ecrire(JeuxCouleurs(), dossier + "/jeux_couleurs.png");

    // The skin package is read from beside the program, and each loading message is printed on
    // stderr. A missing file gives no bytes.
    TKSbsSkinData skin;
    std::ifstream f((programme + "/" + kFichierSkin).toStdString(), std::ios::binary);
    const std::string octets((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    ChargerPaquetSkin(octets, skin, [](const std::string& l) { std::fprintf(stderr, "%s\n", l.c_str()); });
    // The skin's pictures are written for sets 3, 0 and 17, then set 3 is restored for the
    // captures that follow.
    for (int jeu : {3, 0, 17}) {
        skin.SetSkinJeuxCouleurs(JeuPredefini(jeu));
        // Ecrire comes before && ok, so it still runs after an earlier failure. With ok first,
        // short-circuiting would skip every later picture.
        ok = Ecrire(ImagesDuSkin(skin), dossier + QStringLiteral("/skin_jeu_%1.png").arg(jeu)) && ok;
    }
    skin.SetSkinJeuxCouleurs(JeuPredefini(3));
    ok = Ecrire(PanneauxArrondis(skin), dossier + "/panneaux_arrondis.png") && ok;
    // The resource module is installed after the colour, skin and rounded-panel pictures, and
    // before all the other captures.
    InstallerModuleFrancais(programme);
    ok = Ecrire(BoutonsSpeed(), dossier + "/boutons_speed.png") && ok;
    ok = Ecrire(BoutonsPlats(), dossier + "/boutons_plats.png") && ok;
    ok = Ecrire(PanneauxBiseautes(), dossier + "/panneaux_biseautes.png") && ok;
    ok = Ecrire(Hints(), dossier + "/hints.png") && ok;
    ok = Ecrire(BandeauxTitre(skin), dossier + "/bandeaux_titre.png") && ok;
    ok = Ecrire(FormesArrondies(skin), dossier + "/formes_arrondies.png") && ok;
    ok = Ecrire(BoutonsSkin(skin), dossier + "/boutons_skin.png") && ok;
    ok = Ecrire(Menus(skin), dossier + "/menus.png") && ok;
    ok = Ecrire(BarresSkin(skin), dossier + "/barres_skin.png") && ok;
    ok = Ecrire(SaisiesEnPlace(), dossier + "/saisies_en_place.png") && ok;
    ok = Ecrire(Listes(), dossier + "/listes.png") && ok;
    ok = Ecrire(Cases(skin), dossier + "/cases.png") && ok;
    ok = Ecrire(Memo(skin), dossier + "/memo.png") && ok;
    ok = Ecrire(BoiteDialogue(skin), dossier + "/boite_dialogue.png") && ok;
    ok = Ecrire(MessagesSimples(), dossier + "/messages_simples.png") && ok;
    ok = Ecrire(MessagesSkin(skin), dossier + "/messages_skin.png") && ok;
    ok = Ecrire(CadresEditeur(skin), dossier + "/cadre_editeur.png") && ok;
    ok = Ecrire(FenetresPatience(skin), dossier + "/fenetres_patience.png") && ok;
    ok = Ecrire(ListeColonnes(), dossier + "/liste_colonnes.png") && ok;
    ok = Ecrire(FormesPatience(skin), dossier + "/formes_patience.png") && ok;
    ok = Ecrire(ListeTriee(), dossier + "/liste_triee.png") && ok;
    ok = Ecrire(FicheProtocoleCapture(), dossier + "/fiche_protocole.png") && ok;
    ok = Ecrire(ListeSkinnee(skin), dossier + "/liste_skinnee.png") && ok;
    ok = Ecrire(AidesModule(skin), dossier + "/aides_module.png") && ok;
    ok = Ecrire(Choix(), dossier + "/choix.png") && ok;
    ok = Ecrire(SaisiesPort(), dossier + "/saisies_port.png") && ok;
    ok = Ecrire(FicheMemoCapture(skin), dossier + "/fiche_memo.png") && ok;
    ok = Ecrire(OngletsEtAffichagesCapture(), dossier + "/onglets_affichages.png") && ok;
    return ok ? 0 : 1;
}

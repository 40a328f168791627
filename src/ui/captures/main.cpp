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
//   boite_dialogue.png      a skinned dialog box taken while it runs modally: its band, a hosted frame and
//                           the button row "&Oui" "&Non" "&Annuler".
#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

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
#include "ui/controls/skin_panel_arrondi.h"
#include "ui/skin/paquet_skin.h"
#include "ui/skin/skin_data.h"
#include "ui/dialogs/boite_dialogue.h"
#include "ui/dialogs/cadre.h"
#include <QLabel>
#include <QTimer>
#include "ui/texte_riche/cadre_editeur.h"

namespace {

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

QImage ImagesDuSkin(const TKSbsSkinData& Skin) {
    int largeur = 0, hauteur = 4;
    for (const QImage& i : Skin.Images) {
        largeur = std::max(largeur, i.width() + 8);
        hauteur += i.height() + 4;
    }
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

QImage PanneauxArrondis(TKSbsSkinData& Skin) {
    QWidget fond;
    fond.resize(6 * 90 + 10, 80);
    QPalette palette = fond.palette();
    palette.setColor(fond.backgroundRole(), Qt::white);
    fond.setPalette(palette);
    fond.setAutoFillBackground(true);
    using K = TCoinsArrondisKind;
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
        if (i >= 3) {
            panel->Arrondi().SetBordure(true);
            panel->Arrondi().SetLargeurBordure(2);
            panel->Arrondi().CouleurBordure().SetCouleurActive(JeuPredefini(3)[5]);
        }
        if (i == 4) panel->setEnabled(false);
    }
    auto* skinne = new TKSSkinPanelArrondi(&fond);
    skinne->setGeometry(10 + 5 * 90, 10, 80, 60);
    skinne->Arrondi().SetBordure(true);
    skinne->SetKSSkinData(&Skin);
    QImage image(fond.size(), QImage::Format_RGB32);
    fond.render(&image);
    return image;
}

// A white background widget of the given size.
std::unique_ptr<QWidget> FondBlanc(int Largeur, int Hauteur) {
    auto fond = std::make_unique<QWidget>();
    fond->resize(Largeur, Hauteur);
    QPalette palette = fond->palette();
    palette.setColor(fond->backgroundRole(), Qt::white);
    fond->setPalette(palette);
    fond->setAutoFillBackground(true);
    return fond;
}

QImage Rendre(QWidget& Fond) {
    QImage image(Fond.size(), QImage::Format_RGB32);
    Fond.render(&image);
    return image;
}

void Souris(QWidget* Cible, QEvent::Type Type) {
    QMouseEvent e(Type, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton,
                  Type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Cible, &e);
}

void Entrer(QWidget* Cible) {
    QEnterEvent e(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
    QApplication::sendEvent(Cible, &e);
}

// A 16 x 16 glyph: a green disc with a white tick on the transparent olive.
QImage GlypheEssai() {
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
            if (etat == 1) Souris(b, QEvent::MouseButtonPress);
            if (etat == 2) {
                b->SetGroupIndex(10 + l);
                b->SetDown(true);
            }
            if (etat == 3) b->setEnabled(false);
        }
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
            if (etat == 3) {
                b->SetGroupIndex(1 + n);
                b->SetDown(true);
            }
            if (etat == 4) b->setEnabled(false);
        }
    return Rendre(*fond);
}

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
    QImage image(Hint.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    Hint.render(&image);
    Peintre.save();
    Peintre.translate(Position);
    if (!Hint.mask().isEmpty()) Peintre.setClipRegion(Hint.mask());
    Peintre.drawImage(0, 0, image);
    Peintre.restore();
}

QImage Hints() {
    QImage image(4 * 260 + 10, 190, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    const QString texte = QStringLiteral("Cliquez pour fermer la fen\u00EAtre <b>sans</b> enregistrer & quitter");
    // The balloon's tail follows where it stands against its control: below right, below left, above
    // right, above left of a control in the middle of the screen.
    QWidget fenetre;
    fenetre.setGeometry(300, 300, 200, 100);
    auto* controle = new QWidget(&fenetre);
    controle->setGeometry(75, 40, 50, 20);
    fenetre.show();
    const QPoint centre = controle->mapToGlobal(QPoint(25, 10));
    const QPoint decalages[] = {{0, 30}, {-230, 30}, {0, -90}, {-230, -90}};
    TKSHintProprietes proprietes;
    for (int i = 0; i < 4; ++i) {
        TKSHintBulle bulle;
        const QRect r = bulle.CalcHintRect(250, texte).translated(centre + decalages[i]);
        auto data = std::make_unique<TKSHintData>();
        data->Proprietes = &proprietes;
        data->Control = controle;
        bulle.ActivateHintData(r, texte, std::move(data));
        DessinerHint(p, bulle, QPoint(10 + i * 260, 10));
    }
    TKSHintArrondi arrondi;
    arrondi.ActivateHint(arrondi.CalcHintRect(170, texte).translated(10, 110), texte);
    DessinerHint(p, arrondi, QPoint(10, 110));
    TKSHintArrondiBlanc blanc;
    blanc.ActivateHint(blanc.CalcHintRect(170, texte).translated(200, 110), texte);
    p.fillRect(190, 100, 200, 90, QColor(0x73, 0x73, 0x73));
    DessinerHint(p, blanc, QPoint(200, 110));
    return image;
}

QImage BandeauxTitre(TKSbsSkinData& Skin) {
    auto fond = FondBlanc(420, 6 * 50 + 10);
    QImage image(18, 18, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 255));
    {
        QPainter p(&image);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xC9, 0xCC, 0x66));
        p.drawEllipse(1, 1, 16, 16);
        p.fillRect(8, 4, 2, 10, QColor(0x63, 0x66, 0x0A));
    }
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
    QImage image(Fenetre.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    Fenetre.render(&image);
    Peintre.save();
    Peintre.translate(Position);
    if (!Fenetre.mask().isEmpty()) Peintre.setClipRegion(Fenetre.mask());
    Peintre.drawImage(0, 0, image);
    Peintre.restore();
}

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
    simple.Disposer();
    DessinerFenetre(p, simple, QPoint(10, 10));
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

QImage Menus(TKSbsSkinData& Skin) {
    QImage image(3 * 220 + 10, 240, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    TKSPopupMenu simple;
    RemplirMenu(simple.Items());
    TKSFenetreMenu f1(simple.Items(), simple.Style);
    f1.Selectionner(1);
    DessinerFenetre(p, f1, QPoint(10, 10));
    auto porteur = FondBlanc(10, 10);
    auto* skinne = new TKSbsSkinPanel(porteur.get());
    skinne->SetKSSkinData(&Skin);
    TKSSkinPopupMenu menuSkin;
    RemplirMenu(menuSkin.Items());
    menuSkin.PopupComponent = skinne;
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
    principal.Style.Color = CouleurHex(0x737373);
    principal.Style.EndGradientColor = CouleurHex(0xD9D9D9);
    principal.Style.FontColor = CouleurHex(0x000000);
    TKSMenuItem* fichier = principal.Items().Ajouter(QStringLiteral("&Fichier"));
    RemplirMenu(*fichier);
    principal.Items().Ajouter(QStringLiteral("&Edition"))->Ajouter(QStringLiteral("Copier"), [] {});
    TKSBarreMenu* barre = principal.CreerBarre(&titre);
    barre->move(4, 0);
    DessinerFenetre(p, titre, QPoint(450, 10));
    principal.MesurerItem(*fichier);
    TKSFenetreMenu f3(*fichier, principal.Style);
    f3.Selectionner(3);
    DessinerFenetre(p, f3, QPoint(454, 33));
    return image;
}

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
        for (std::size_t i = 0; i < controles.size(); ++i) controles[i]->setGeometry(x, 10 + static_cast<int>(i) * 26, 220, 17);
    }
    fond->show();
    QApplication::processEvents();
    return Rendre(*fond);
}

// The frame hosted by the captured dialog box: a question in a label.
class TCadreCaptureQuestion : public TKSFrame {
  public:
    TV_CLASSE_CADRE(TCadreCaptureQuestion, TKSFrame)
    using TKSFrame::TKSFrame;
};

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
    boite.Executer();
    return image;
}

// The rich-text frame in viewing mode: a short sample document with a link, and a long one with both bars.
QImage CadresEditeur(TKSbsSkinData& Skin) {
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

// Installs the French translation module beside the program as its resource module (pictures, cursors).
void InstallerModuleFrancais(const QString& Programme) {
    std::ifstream f((Programme + "/Traduction-fr.rcc").toStdString(), std::ios::binary);
    const std::string octets((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    auto ressources = LireModuleRcc(octets);
    if (!ressources) {
        std::fprintf(stderr, "captures: module Traduction-fr.rcc illisible\n");
        return;
    }
    const auto module = plateforme::ChargerModuleDonnees(
        (Programme + "/Traduction-fr.rcc").toStdString(),
        std::make_shared<plateforme::TRessourcesModule>(std::move(*ressources)));
    plateforme::DefinirModuleDeRessources(plateforme::HInstance(), module);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    plateforme::TApplicationPlateforme::Creer(argc, argv, &CreerApplicationFenetree);
    const QString programme = QCoreApplication::applicationDirPath();
    const QString dossier =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : programme + QStringLiteral("/../captures");
    if (!QDir().mkpath(dossier)) return 1;
    bool ok = Ecrire(JeuxCouleurs(), dossier + "/jeux_couleurs.png");

    TKSbsSkinData skin;
    std::ifstream f((programme + "/" + kFichierSkin).toStdString(), std::ios::binary);
    const std::string octets((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    ChargerPaquetSkin(octets, skin, [](const std::string& l) { std::fprintf(stderr, "%s\n", l.c_str()); });
    for (int jeu : {3, 0, 17}) {
        skin.SetSkinJeuxCouleurs(JeuPredefini(jeu));
        ok = Ecrire(ImagesDuSkin(skin), dossier + QStringLiteral("/skin_jeu_%1.png").arg(jeu)) && ok;
    }
    skin.SetSkinJeuxCouleurs(JeuPredefini(3));
    ok = Ecrire(PanneauxArrondis(skin), dossier + "/panneaux_arrondis.png") && ok;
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
    ok = Ecrire(BoiteDialogue(skin), dossier + "/boite_dialogue.png") && ok;
    ok = Ecrire(CadresEditeur(skin), dossier + "/cadre_editeur.png") && ok;
    return ok ? 0 : 1;
}

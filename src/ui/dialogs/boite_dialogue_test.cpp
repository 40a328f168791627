// Dialog boxes: the buttons' results and the band's close choice, the button row and the geometry (without
// widgets); then the box: captions left to right and the minimum width, [None], the hosted area with and
// without a frame, a missing frame description, modal runs driven by timers (Escape, Enter on the focused
// button, the band's close button, a button's event, the idle step running), the move by any point, the skin.
#include "ui/dialogs/boite_dialogue.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <memory>

#include "platform/application_plateforme.h"
#include "platform/text/chaine_ressource.h"
#include "ui/controls/bouton_image_plat.h"
#include "ui/controls/dessin.h"
#include "ui/controls/panel_arrondi.h"
#include "ui/controls/panel_titre.h"
#include "ui/controls/skinnes/bouton_skin.h"
#include "ui/dialogs/cadre.h"
#include "ui/skin/jeux_couleurs.h"

namespace {

TEST(RegleBoiteDialogue, ResultsAndTheBandsCloseChoice) {
    // Expected results indexed by enumeration value; index 0 is KSBAucun.
    const int attendus[kNombreBoutonsBD] = {0, 6, 10, 7, 9, 2, 1, 4, 1, 0, 0};
    for (int b = 0; b < kNombreBoutonsBD; ++b)
        EXPECT_EQ(ResultatModal(static_cast<TKSBDBouton>(b)), attendus[b]) << b;
    // A value past the array also answers 0.
    EXPECT_EQ(ResultatModal(static_cast<TKSBDBouton>(11)), 0);

    struct Cas {
        TKSBDBoutons Boutons;
        TKSBDBouton Choix;
    };
    const Cas cas[] = {
        {{KSBYes, KSBNo}, KSBNo},
        {{KSBOK}, KSBFermer},
        {{KSBYes, KSBNo, KSBCancel}, KSBCancel},
        {{KSBYesToAll, KSBNoToAll, KSBNo}, KSBNoToAll},
        {{}, KSBFermer},
    };
    // In these cases Cancel wins over No, NoToAll wins over No, and a set with neither, including
    // the empty set, gives KSBFermer.
    for (const Cas& c : cas)
        EXPECT_EQ(BoutonFermetureTitre(c.Boutons), c.Choix) << c.Boutons.Bits();
}

TEST(RegleBoiteDialogue, ButtonRowInEnumerationOrder) {
    std::array<int, kNombreBoutonsBD> largeurs{};
    largeurs[KSBYes] = 75;
    largeurs[KSBNo] = 80;
    largeurs[KSBCancel] = 90;
    const TKSBDBoutons trois{KSBYes, KSBNo, KSBCancel};

    // With skin data the row is 30 high and 1 + 75 + 80 + 90 = 246 wide. Left positions are
    // counted back from the right end: Cancel at 246 − 90 = 156, No at 76, Yes at 1.
    TRangeeBoutons r = ArrangerBoutons(trois, largeurs, true);
    EXPECT_EQ(r.HauteurPanel, 30);
    EXPECT_EQ(r.LargeurPanel, 1 + 75 + 80 + 90);
    EXPECT_EQ(r.LargeurMinimale, r.LargeurPanel + 16);
    EXPECT_EQ(r.Gauche[KSBCancel], 246 - 90);
    EXPECT_EQ(r.Gauche[KSBNo], 246 - 90 - 80);
    EXPECT_EQ(r.Gauche[KSBYes], 1);

    // Without skin data: 2 more per button, and 2 between neighbours.
    r = ArrangerBoutons(trois, largeurs, false);
    // Widths 77, 82 and 92 plus 1 sum to 252. Each left also skips the 2-pixel gap, so Yes lands
    // at 252 − 90 − 2 − 80 − 2 − 75 = 3.
    EXPECT_EQ(r.LargeurPanel, 1 + 77 + 82 + 92);
    EXPECT_EQ(r.Gauche[KSBCancel], 252 - 90);
    EXPECT_EQ(r.Gauche[KSBNo], 252 - 90 - 2 - 80);
    EXPECT_EQ(r.Gauche[KSBYes], 252 - 90 - 2 - 80 - 2 - 75);

    // A set holding only KSBAucun arranges as empty: height 0, width 0, and a minimum width of
    // just 16.
    r = ArrangerBoutons({KSBAucun}, largeurs, true);
    EXPECT_EQ(r.HauteurPanel, 0);
    EXPECT_EQ(r.LargeurPanel, 0);
    EXPECT_EQ(r.LargeurMinimale, 16);
}

TEST(RegleBoiteDialogue, GeometryOfTheHostedArea) {
    TGeometrieBoiteDialogue g;
    g.AvecTitre = true;
    g.HauteurTitre = 22;
    g.AvecBoutons = true;
    g.HauteurPanelBoutons = 30;
    // A 300 x 100 hosted area with a 22-high band and a 30-high row needs a 316 x 176 window, and
    // TailleHebergee inverts that.
    g.Taille = TailleFenetrePour(g, {300, 100});
    EXPECT_EQ(g.Taille, QSize(316, 100 + 16 + 26 + 34));
    EXPECT_EQ(TailleHebergee(g), QSize(300, 100));
    EXPECT_EQ(RectangleTitreBD(g), QRect(8, 8, 300, 22));
    // 4 below the band and 4 more with buttons; the panel 12 above the bottom of the client area's reach.
    EXPECT_EQ(RectangleClientBD(g), QRect(8, 8 + 22 + 8, 300, 100));
    EXPECT_EQ(RectanglePanelBoutonsBD(g), QRect(8, g.Taille.height() - 30 - 4, 300, 30));
    // Client bottom 137 + 1 + 4 = 142, which is also 176 − 30 − 4, the row's top.
    EXPECT_EQ(RectangleClientBD(g).bottom() + 1 + 4, RectanglePanelBoutonsBD(g).top());

    // No band and no buttons: the border only; a rounded client panel counts its border twice.
    TGeometrieBoiteDialogue nu;
    nu.AvecTitre = false;
    nu.BordureClientArrondie = 1;
    nu.Taille = {200, 150};
    // A rounded border of 1 takes 2 from each axis beyond the 16 of the outer border, giving 182 x
    // 132. The client panel itself, border included, stays 184 x 134.
    EXPECT_EQ(TailleHebergee(nu), QSize(200 - 16 - 2, 150 - 16 - 2));
    EXPECT_EQ(TailleFenetrePour(nu, TailleHebergee(nu)), nu.Taille);
    EXPECT_EQ(RectangleClientBD(nu), QRect(8, 8, 184, 134));
    // Without buttons, the row's rectangle is null.
    EXPECT_TRUE(RectanglePanelBoutonsBD(nu).isNull());
}

// A frame class whose description each test registers when needed. Enfant lets the parent lookup
// start from a control inside the frame.
class TCadreBoiteEssai : public TKSFrame {
  public:
    TV_CLASSE_CADRE(TCadreBoiteEssai, TKSFrame)
    using TKSFrame::TKSFrame;
    QWidget* Enfant = nullptr;
};

// Never registered, so hosting it raises EResNotFound.
class TCadreBoiteSansDescription : public TKSFrame {
  public:
    TV_CLASSE_CADRE(TCadreBoiteSansDescription, TKSFrame)
    using TKSFrame::TKSFrame;
};

TEST(BoiteDialogue, YesNoCancelLeftToRightAndTheMinimumWidth) {
    TKSSkinBoiteDeDialogue boite(nullptr, {KSBYes, KSBNo, KSBCancel}, nullptr, QImage(), nullptr,
                                 QStringLiteral("Question"));
    TKSbsSkinButton* oui = boite.Bouton(KSBYes);
    TKSbsSkinButton* non = boite.Bouton(KSBNo);
    TKSbsSkinButton* annuler = boite.Bouton(KSBCancel);
    ASSERT_TRUE(oui && non && annuler);
    EXPECT_EQ(boite.Bouton(KSBOK), nullptr);
    // The captions come from the build's default strings.
    EXPECT_EQ(oui->Caption(), QStringLiteral("&Oui"));
    EXPECT_EQ(non->Caption(), QStringLiteral("&Non"));
    EXPECT_EQ(annuler->Caption(), QStringLiteral("&Annuler"));
    // Neighbours may be up to 2 pixels apart, since without skin data the row puts a gap between
    // them.
    EXPECT_LT(oui->x() + oui->width(), non->x() + 1 + 2);
    EXPECT_LT(non->x() + non->width(), annuler->x() + 1 + 2);
    // The last against the panel's right edge, the panel as wide as the client area.
    EXPECT_EQ(annuler->x() + annuler->width(), boite.PanelBoutons()->width());
    // The panel is as wide as the window minus the 16 pixels of the two borders.
    EXPECT_EQ(boite.PanelBoutons()->width(), boite.width() - 16);
    const int boutons = oui->width() + non->width() + annuler->width();
    EXPECT_GE(boite.width(), boutons + 16);
    EXPECT_GE(boite.minimumWidth(), boutons + 16);
    EXPECT_EQ(boite.Caption(), QStringLiteral("Question"));
    // Tab order by enumeration value.
    EXPECT_EQ(oui->nextInFocusChain(), non);

    // A narrower hosted width than the buttons need leaves the box at its minimum.
    boite.SetClientWidth(50);
    // The hosted width then stays at least the buttons' total width.
    EXPECT_EQ(boite.width(), boite.minimumWidth());
    EXPECT_GE(boite.ClientWidth(), boutons);
}

TEST(BoiteDialogue, CaptionsAreReadThroughTheTranslationLayerOnceAtConstruction) {
    static const std::int32_t oui = plateforme::IdentifiantChaineRessource("SYesButton");
    ASSERT_NE(oui, 0) << "the build's map knows the caption";
    // The custom loader answers only the Yes caption's identifier and is removed right after
    // construction. The box keeps that caption even through SetBoutons, because captions are read
    // only once.
    plateforme::DefinirChargeurChaineRessource([](const plateforme::TResStringRec& Rec) -> std::string {
        return Rec.Identifiant == oui ? std::string("&Yes") : plateforme::LoadResStringParDefaut(Rec);
    });
    TKSSkinBoiteDeDialogue boite(nullptr, {KSBYes, KSBNo}, nullptr, QImage(), nullptr, QString());
    plateforme::DefinirChargeurChaineRessource(nullptr);
    EXPECT_EQ(boite.Bouton(KSBYes)->Caption(), QStringLiteral("&Yes"));
    EXPECT_EQ(boite.Bouton(KSBNo)->Caption(), QStringLiteral("&Non"));
    boite.SetBoutons({KSBYes, KSBOK});
    EXPECT_EQ(boite.Bouton(KSBYes)->Caption(), QStringLiteral("&Yes"));
    EXPECT_EQ(boite.Bouton(KSBOK)->Caption(), QStringLiteral("&Valider"));
    // CaptionBouton also answers for a button outside the set, since every caption was read at
    // construction.
    EXPECT_EQ(boite.CaptionBouton(KSBRetry), QStringLiteral("&R\u00E9essayer"));
}

TEST(BoiteDialogue, NoneLeavesNoButtonAndAPanelOfHeight0) {
    TKSSkinBoiteDeDialogue boite(nullptr, {KSBYes, KSBNo}, nullptr, QImage(), nullptr, QString());
    // SetBoutons drops KSBAucun, leaving an empty set, which deletes every control.
    boite.SetBoutons({KSBAucun});
    EXPECT_TRUE(boite.Boutons().Vide());
    for (int b = KSBYes; b <= KSBInterrompre; ++b)
        EXPECT_EQ(boite.Bouton(static_cast<TKSBDBouton>(b)), nullptr);
    EXPECT_TRUE(boite.PanelBoutons()->findChildren<TKSbsSkinButton*>().isEmpty());
    EXPECT_EQ(boite.PanelBoutons()->height(), 0);
    // The hosted area keeps its 300 x 100 without the row.
    EXPECT_EQ(boite.ClientWidth(), 300);
    EXPECT_EQ(boite.ClientHeight(), 100);
}

TEST(BoiteDialogue, HostedAreaWithAndWithoutFrame) {
    // Default construction: no skin, no buttons, and the default 300 x 100 hosted area.
    TKSBoiteDeDialogueGenerale boite;
    EXPECT_EQ(boite.ClientWidth(), 300);
    EXPECT_EQ(boite.ClientHeight(), 100);
    EXPECT_EQ(boite.PanelClient()->size(), QSize(300, 100));
    EXPECT_EQ(boite.Cadre(), nullptr);
    // Reads the placeholder text; writes to these properties are ignored.
    EXPECT_EQ(boite.Color(), QStringLiteral("Inutilis\u00E9"));
    boite.SetBorderStyle(QStringLiteral("bsSizeable"));
    EXPECT_EQ(boite.BorderStyle(), QStringLiteral("Inutilis\u00E9"));

    // The band's height changes keep the hosted height.
    const int avant = boite.ClientHeight();
    boite.SetCaption(
        QStringLiteral("Un titre assez long pour tenir sur plusieurs lignes dans une bande "
                       "qui ne fait que trois cents pixels de large, et même un peu plus"));
    // A long caption can make the band taller. The hosted height must still match its earlier
    // value.
    boite.AjusterTaille();
    EXPECT_EQ(boite.ClientHeight(), avant);

    // Registers how the test frame is made: 250 x 150 with one child. The box then fits its hosted
    // area to that size.
    EnregistrerConstructeurCadre<TCadreBoiteEssai>([](TCadreBoiteEssai& c) {
        c.resize(250, 150);
        c.Enfant = new QWidget(&c);
    });
    boite.DefinirCadre(&TCadreBoiteEssai::Classe_());
    auto* cadre = dynamic_cast<TCadreBoiteEssai*>(boite.Cadre());
    ASSERT_NE(cadre, nullptr);
    EXPECT_EQ(boite.ClientWidth(), 250);
    EXPECT_EQ(boite.ClientHeight(), 150);
    EXPECT_EQ(cadre->parentWidget(), boite.PanelClient());
    // With no rounded client border, the frame fills the panel exactly.
    EXPECT_EQ(cadre->geometry(), boite.PanelClient()->rect());
    EXPECT_EQ(BoiteDeDialogueParente(cadre->Enfant), &boite);
    // Neither the box itself nor a child of a plain window has a dialog ancestor.
    EXPECT_EQ(BoiteDeDialogueParente(&boite), nullptr);
    QWidget seul;
    EXPECT_EQ(BoiteDeDialogueParente(new QWidget(&seul)), nullptr);

    // Setting the hosted size resizes the frame with the client panel.
    boite.SetClientHeight(180);
    EXPECT_EQ(cadre->height(), 180);

    // No class: the frame goes and the box is 300 x 100 again.
    boite.DefinirCadre(nullptr);
    EXPECT_EQ(boite.Cadre(), nullptr);
    EXPECT_EQ(boite.ClientWidth(), 300);
    EXPECT_EQ(boite.ClientHeight(), 100);
    // Unregisters the constructor so later tests start without it.
    EnregistrerConstructeurCadre("TCadreBoiteEssai", nullptr);
}

TEST(BoiteDialogue, MissingFrameDescriptionRaises) {
    TKSSkinBoiteDeDialogue boite;
    try {
        boite.DefinirCadre(&TCadreBoiteSansDescription::Classe_());
        FAIL() << "no error";
    } catch (const EResNotFound& e) {
        // The message names the class.
        EXPECT_EQ(std::string(e.what()), "Ressource TCadreBoiteSansDescription non trouv\u00E9e");
    }
    // The frame was never made, so the box has no frame and the client panel has no child.
    EXPECT_EQ(boite.Cadre(), nullptr);
    EXPECT_TRUE(boite.PanelClient()->findChildren<QWidget*>().isEmpty());
    // The same failure escapes from the constructor.
    EXPECT_THROW(TKSSkinBoiteDeDialogue(nullptr, {KSBOK}, nullptr, QImage(),
                                        &TCadreBoiteSansDescription::Classe_(), QString()),
                 EResNotFound);
}

// Runs Action from the box's nested loop, once it shows.
void PendantExecution(std::function<void()> Action) {
    // The single shot is queued on the application and fires once Executer has shown the box and
    // entered its nested loop.
    QTimer::singleShot(5, qApp, std::move(Action));
}

TEST(BoiteDialogueModale, EscapeClosesWithZeroEvenAfterAChoice) {
    TKSSkinBoiteDeDialogue boite(nullptr, {KSBYes, KSBNo}, nullptr, QImage(), nullptr, QString());
    PendantExecution([&] { boite.CliquerBouton(KSBYes); });
    // A click on Yes during the run answers 6 and hides the box.
    EXPECT_EQ(boite.Executer(), 6);
    EXPECT_EQ(boite.ChoixBouton(), KSBYes);
    EXPECT_FALSE(boite.isVisible());

    PendantExecution([&] {
        EXPECT_TRUE(boite.EnExecution());
        EXPECT_TRUE(boite.isVisible());
        // Escape closes the box with the choice KSBAucun, even though the previous run chose Yes.
        QTest::keyClick(&boite, Qt::Key_Escape);
    });
    EXPECT_EQ(boite.Executer(), 0);
    EXPECT_EQ(boite.ChoixBouton(), KSBAucun);
    EXPECT_FALSE(boite.EnExecution());

    // Hidden by the program, or destroyed, the box ends its run instead of waiting unseen.
    PendantExecution([&] { boite.hide(); });
    EXPECT_EQ(boite.Executer(), 0);
    auto* detruite = new TKSSkinBoiteDeDialogue(nullptr, {KSBYes}, nullptr, QImage(), nullptr, QString());
    // The box is deleted inside its own run. Executer's guard returns 0 without touching the box.
    PendantExecution([&] { delete detruite; });
    EXPECT_EQ(detruite->Executer(), 0);
}

TEST(BoiteDialogueModale, EnterPressesTheFocusedButton) {
    TKSSkinBoiteDeDialogue boite(nullptr, {KSBYes, KSBNo, KSBCancel}, nullptr, QImage(), nullptr, QString());
    PendantExecution([&] {
        boite.activateWindow();
        boite.FocaliserBouton(KSBNo);
        // Return on the focused No button clicks it through the button's own key handling; No
        // answers 7.
        QTest::keyClick(boite.Bouton(KSBNo), Qt::Key_Return);
    });
    EXPECT_EQ(boite.Executer(), 7);
    EXPECT_EQ(boite.ChoixBouton(), KSBNo);
}

TEST(BoiteDialogueModale, BandCloseButtonAnswersTheCautiousChoice) {
    struct Cas {
        TKSBDBoutons Boutons;
        int Resultat;
        TKSBDBouton Choix;
    };
    const Cas cas[] = {
        {{KSBYes, KSBNo}, 7, KSBNo}, {{KSBOK}, 1, KSBFermer}, {{KSBYes, KSBNo, KSBCancel}, 2, KSBCancel}};
    for (const Cas& c : cas) {
        TKSSkinBoiteDeDialogue boite(nullptr, c.Boutons, nullptr, QImage(), nullptr, QString());
        int fermetures = 0;
        boite.OnBoutonFermerTitreClick = [&](QWidget*) { ++fermetures; };
        TKSFlatBoutonImage* fermer = boite.Titre()->BoutonFermerControle();
        ASSERT_NE(fermer, nullptr);
        // The point (5, 5) lies inside the band's close button.
        PendantExecution([&] { QTest::mouseClick(fermer, Qt::LeftButton, {}, QPoint(5, 5)); });
        EXPECT_EQ(boite.Executer(), c.Resultat) << c.Boutons.Bits();
        EXPECT_EQ(boite.ChoixBouton(), c.Choix);
        // The band's close event fires exactly once per close.
        EXPECT_EQ(fermetures, 1);
    }
}

TEST(BoiteDialogueModale, ButtonEventsAndTheIdleStepRunInTheLoop) {
    TKSSkinBoiteDeDialogue boite(nullptr, {KSBOK, KSBCancel}, nullptr, QImage(), nullptr, QString());
    int clics = 0;
    // A click counts only when the sender is the box itself.
    boite.OnClickBouton[KSBOK] = [&](QWidget* Emetteur) { clics += Emetteur == &boite; };
    int repos = 0;
    auto& plateforme = *plateforme::TApplicationPlateforme::Instance();
    plateforme.SetSurRepos([&](bool&) { ++repos; });
    PendantExecution([&] {
        const int avant = repos;
        // Ten milliseconds after the first timer, this checks that the idle handler has run in
        // between, then clicks OK, which answers 1.
        QTimer::singleShot(10, qApp, [&, avant] {
            EXPECT_GT(repos, avant) << "the idle step runs while the box waits";
            QTest::mouseClick(boite.Bouton(KSBOK), Qt::LeftButton);
        });
    });
    EXPECT_EQ(boite.Executer(), 1);
    plateforme.SetSurRepos(nullptr);
    EXPECT_EQ(clics, 1);
    EXPECT_EQ(boite.ChoixBouton(), KSBOK);

    // A disabled button does not answer.
    boite.SetBoutonActif(KSBOK, false);
    EXPECT_FALSE(boite.Bouton(KSBOK)->isEnabled());
    // Rebuilding the buttons keeps OK's disabled flag.
    boite.SetBoutons({KSBOK, KSBCancel});
    EXPECT_FALSE(boite.Bouton(KSBOK)->isEnabled());
}

TEST(BoiteDialogue, MovesByAnyPointOfItsSurface) {
    TKSSkinBoiteDeDialogue boite(nullptr, {KSBOK}, nullptr, QImage(), nullptr, QString());
    EnregistrerConstructeurCadre<TCadreBoiteEssai>([](TCadreBoiteEssai& c) { c.resize(200, 80); });
    boite.DefinirCadre(&TCadreBoiteEssai::Classe_());
    // The constructor is unregistered as soon as the frame exists.
    EnregistrerConstructeurCadre("TCadreBoiteEssai", nullptr);
    boite.show();
    boite.move(100, 100);
    // The hosted frame, the client panel's border, the band's title: each passes the press to the box.
    QWidget* surfaces[] = {boite.Cadre(), &boite, boite.Titre()};
    for (QWidget* surface : surfaces) {
        const QPoint depart = boite.pos();
        const QPoint point(20, 5);
        QTest::mousePress(surface, Qt::LeftButton, {}, point);
        QTest::mouseMove(surface, point + QPoint(30, 12));
        QTest::mouseRelease(surface, Qt::LeftButton, {}, point + QPoint(30, 12));
        // After each press, move and release, the box must have moved exactly by the drag, 30
        // across and 12 down.
        EXPECT_EQ(boite.pos(), depart + QPoint(30, 12)) << surface->metaObject()->className();
    }
}

TEST(BoiteDialogue, PaintsTheOutlineAndTheFormColourInsideItsRoundedRegion) {
    TKSBoiteDeDialogueGenerale boite;
    boite.show();
    QImage image(boite.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // The box's own painting only (no window background from the renderer).
    boite.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const QColor contour = CouleurQt(JeuPredefini(8)[5]), fond = CouleurQt(JeuPredefini(8)[2]);
    const int l = boite.width(), h = boite.height();
    // The 2-pixel outline along the region, which passes the window's right and bottom edges by one pixel
    // (the rounded region's own extent), then the form's colour in the 8-pixel border.
    for (QPoint p : {QPoint(l / 2, 0), QPoint(l / 2, 1), QPoint(0, h / 2), QPoint(1, h / 2),
                     QPoint(l - 1, h / 2), QPoint(l / 2, h - 1)})
        EXPECT_EQ(image.pixelColor(p), contour) << p.x() << "," << p.y();
    // Pixels 2 in from each edge, and 7 in on the left, lie inside the outline in the form's
    // colour.
    for (QPoint p :
         {QPoint(l / 2, 2), QPoint(2, h / 2), QPoint(l - 2, h / 2), QPoint(l / 2, h - 2), QPoint(7, h / 2)})
        EXPECT_EQ(image.pixelColor(p), fond) << p.x() << "," << p.y();
    // The rounded bottom-right corner leaves its tip unpainted.
    EXPECT_EQ(image.pixelColor(l - 1, h - 1).alpha(), 0);
}

TEST(BoiteDialogue, SkinGivesTheColoursAndTheDialogBand) {
    TKSbsSkinData skin;
    skin.SetSkinJeuxCouleurs(JeuPredefini(3));
    TKSSkinBoiteDeDialogue boite(nullptr, {KSBYes, KSBNo}, &skin, QImage(), nullptr, QString());
    ASSERT_NE(boite.TitreDlg(), nullptr);
    EXPECT_EQ(boite.GetKSSkinData(), &skin);
    // Skin set 3 gives the box colour 0 and the outline colour 5, and the buttons share the skin
    // data.
    EXPECT_EQ(boite.palette().color(QPalette::Window), CouleurQt(JeuPredefini(3)[0]));
    EXPECT_EQ(boite.Arrondi().CouleurBordure().CouleurActive(), JeuPredefini(3)[5]);
    EXPECT_EQ(boite.Bouton(KSBYes)->GetKSSkinData(), &skin);
    // With skin data the buttons touch.
    EXPECT_EQ(boite.Bouton(KSBYes)->x() + boite.Bouton(KSBYes)->width(), boite.Bouton(KSBNo)->x());

    // The dialog band follows the box's activation.
    QEvent activation(QEvent::ActivationChange);
    QApplication::sendEvent(&boite, &activation);
    // Sent while the box is not active, the event makes the band inactive, shown in colour 3 of
    // the set.
    EXPECT_FALSE(boite.TitreDlg()->Active());
    EXPECT_EQ(boite.TitreDlg()->Color(), JeuPredefini(3)[3]);
    boite.show();
    QApplication::setActiveWindow(&boite);
    QApplication::sendEvent(&boite, &activation);
    ASSERT_TRUE(boite.isActiveWindow());
    // Once the box is the active window, the band turns active, shown in colour 5.
    EXPECT_TRUE(boite.TitreDlg()->Active());
    EXPECT_EQ(boite.TitreDlg()->Color(), JeuPredefini(3)[5]);

    // Unskinned: colours 2 and 5 of set 8, the plain band.
    TKSBoiteDeDialogueGenerale simple;
    // The plain box has no dialog band, uses colours 2 and 5 of set 8, and shows only the band's
    // close button.
    EXPECT_EQ(dynamic_cast<TKSSkinPanelTitreDlg*>(simple.Titre()), nullptr);
    EXPECT_EQ(simple.palette().color(QPalette::Window), CouleurQt(JeuPredefini(8)[2]));
    EXPECT_EQ(simple.Arrondi().CouleurBordure().CouleurActive(), JeuPredefini(8)[5]);
    EXPECT_EQ(simple.Titre()->Color(), JeuPredefini(8)[5]);
    EXPECT_TRUE(simple.BoutonFermerTitre());
    EXPECT_FALSE(simple.Aide());
    EXPECT_FALSE(simple.Configuration());
}

}  // namespace

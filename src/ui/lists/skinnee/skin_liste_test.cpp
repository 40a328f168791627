// The skinned list on the offscreen platform: its parts placed by the layout table, the sort cursors and the
// level buttons, the bars' ranges, scroll codes and thumb tracking, the counters, the truncated-cell hint,
// the hint windows (one, the application's; the header's hint on hover), the context-menu rule, the
// redirected drag events, the forwarded events with their defaults, the skin's colours, the widths, and the
// keyboard through the inner list (search, the modification chain).
#include "ui/module_francais_essai_test.h"
#include "ui/lists/skinnee/skin_liste.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <typeindex>

#include "i18n/module_rcc.h"
#include "platform/files/modules.h"
#include "ui/controls/bouton_image_plat.h"
#include "ui/controls/hints.h"
#include "ui/controls/menus/fenetre_menu.h"
#include "ui/controls/menus/popup_menu.h"
#include "ui/controls/skinnes/controles_skin.h"
#include "ui/lists/saisie/saisie_en_place.h"
#include "ui/skin/jeux_couleurs.h"

namespace {

QRect RectSkinQt(const TRectSkin& R) { return QRect(R.Left, R.Top, R.Width, R.Height); }

// A list of three named 60-pixel columns and records of 18 pixels under one header row.
struct ListeSkinEssai {
    TKSSkinListe Liste;
    ListeSkinEssai(int Lignes = 4) {
        Liste.resize(240, 160);
        TKrnStringListeNoyau& n = Liste.Noyau();
        n.SetFixedCols(0);
        Liste.AjouterColonne(QStringLiteral("A"), 60, {});
        Liste.AjouterColonne(QStringLiteral("B"), 60, {});
        Liste.AjouterColonne(QStringLiteral("C"), 60, {});
        n.SetDefaultRowHeight(18);
        Liste.SetRowCount(Lignes);
        Liste.show();
        Liste.Disposer();
    }
};

class MenuSkinEssai : public TKSPopupMenu {
  public:
    void Popup(int X, int Y) override {
        ++Ouvertures;
        Point = QPoint(X, Y);
    }
    int Ouvertures = 0;
    QPoint Point;
};

}  // namespace

TEST(SkinListe, LayoutFollowsBarsBandAndButtons) {
    ListeSkinEssai e;
    TKSSkinListe& l = e.Liste;
    struct Cas {
        TScrollStyle Barres;
        int Tris;
        bool Cle;
    };
    for (const Cas c : {Cas{TScrollStyle::ssBoth, 0, false}, Cas{TScrollStyle::ssNone, 0, false},
                        Cas{TScrollStyle::ssVertical, 1, false}, Cas{TScrollStyle::ssNone, 2, true},
                        Cas{TScrollStyle::ssHorizontal, 0, true}}) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.Barres) << " " << c.Tris << " " << c.Cle);
        l.SetScrollBars(c.Barres);
        l.SetNombreTris(c.Tris);
        l.SetAvecBoutonCle(c.Cle);
        EXPECT_EQ(l.ScrollBars(), c.Barres);
        // A button keeps the vertical bar; the counters keep the horizontal one.
        const bool v = c.Barres == TScrollStyle::ssVertical || c.Barres == TScrollStyle::ssBoth || c.Cle;
        const TDispositionSkinListe d = DisposerSkinListe(240, 160, v, true, c.Tris > 0);
        EXPECT_EQ(l.Liste().geometry(), RectSkinQt(d.Liste));
        EXPECT_EQ(l.BarreVerticale().isVisibleTo(&l), v);
        if (v) {
            EXPECT_EQ(l.BarreVerticale().geometry(), RectSkinQt(d.BarreVerticale));
        }
        EXPECT_EQ(l.BarreHorizontale().geometry(), RectSkinQt(d.BarreHorizontale));
        EXPECT_EQ(l.BandeTri().isVisibleTo(&l), c.Tris > 0);
        EXPECT_EQ(l.Arrondi().CoinsArrondis().Contient(TCoinsArrondisKind::akBasDroit), v);
    }
    // Without counters and bars the corner is square.
    l.SetAvecBoutonCle(false);
    l.SetScrollBars(TScrollStyle::ssNone);
    l.LibelleExtraction().SetVisible(false);
    l.LibelleSelection().SetVisible(false);
    EXPECT_FALSE(l.BarreHorizontale().isVisibleTo(&l));
    EXPECT_FALSE(l.Arrondi().CoinsArrondis().Contient(TCoinsArrondisKind::akBasDroit));
    EXPECT_EQ(l.Liste().geometry(), QRect(1, 1, 238, 158));
    EXPECT_EQ(l.Arrondi().RayonCourbure(), 8);
}

TEST(SkinListe, LevelButtonsAndCounts) {
    ListeSkinEssai e;
    TKSSkinListe& l = e.Liste;
    l.SetNombreTris(5);
    EXPECT_EQ(l.NombreTris(), 2);
    l.SetNombreTris(-1);
    EXPECT_EQ(l.NombreTris(), 0);

    l.SetNombreNiveaux(6);
    EXPECT_EQ(l.NombreNiveaux(), 0);
    l.SetNombreNiveaux(3);
    ASSERT_EQ(l.BarreVerticale().Niveaux.size(), 3u);
    EXPECT_EQ(l.NiveauCourant(), 1);
    EXPECT_EQ(l.BarreVerticale().SansCumul, nullptr);
    l.SetNiveauCourant(0);  // no without-cumulation button
    EXPECT_EQ(l.NiveauCourant(), 1);
    l.SetAvecBoutonSansCumul(true);
    ASSERT_NE(l.BarreVerticale().SansCumul, nullptr);
    // The first created button is captioned 3 and sits lowest.
    EXPECT_GT(l.BarreVerticale().Niveaux[0]->y(), l.BarreVerticale().Niveaux[2]->y());
    int clics = 0;
    l.OnBoutonNiveauClick = [&](TKSSkinListe& S) {
        EXPECT_EQ(&S, &l);
        ++clics;
    };
    l.BarreVerticale().Niveaux[0]->Cliquer();
    EXPECT_EQ(l.NiveauCourant(), 3);
    l.BarreVerticale().SansCumul->Cliquer();
    EXPECT_EQ(l.NiveauCourant(), 0);
    EXPECT_EQ(clics, 2);
    l.SetNombreNiveaux(0);
    EXPECT_TRUE(l.BarreVerticale().Niveaux.empty());
    EXPECT_EQ(l.BarreVerticale().SansCumul, nullptr);

    // The deploy and statistics buttons are toggles that may be released.
    l.SetAvecBoutonDeploiement(true);
    l.SetAvecBoutonStat(true);
    int deploiements = 0;
    l.OnBoutonDeploiementClick = [&](TKSSkinListe&) { ++deploiements; };
    l.BarreVerticale().Deploiement->Cliquer();
    EXPECT_TRUE(l.EstDeployee());
    l.BarreVerticale().Deploiement->Cliquer();
    EXPECT_FALSE(l.EstDeployee());
    EXPECT_EQ(deploiements, 2);
    l.SetEstStatistique(true);
    EXPECT_TRUE(l.EstStatistique());
    l.SetAvecBoutonStat(false);
    EXPECT_FALSE(l.EstStatistique());
}

TEST(SkinListe, BarsScrollTheInnerList) {
    ListeSkinEssai petite;
    // Three data rows of 18 pixels and 1-pixel lines: a range of 56.
    EXPECT_EQ(petite.Liste.BarreVerticale().Plage().Maximum, 56);

    ListeSkinEssai e(201);  // 200 records
    TKSSkinListe& l = e.Liste;
    TKrnStringListeNoyau& n = l.Noyau();
    TKSAscenseurListe& v = l.BarreVerticale();
    QScrollBar& barre = v.Barre();
    EXPECT_EQ(v.Plage().Maximum, 200 * 19 - 1);
    EXPECT_TRUE(barre.isEnabled());
    EXPECT_EQ(barre.value(), 1);

    barre.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(n.TopRow(), 2);
    EXPECT_EQ(barre.value(), 20);  // 1 + the row above
    barre.triggerAction(QAbstractSlider::SliderPageStepAdd);
    const std::int32_t apresPage = n.TopRow();
    EXPECT_GT(apresPage, 3);
    EXPECT_EQ(barre.value(), 1 + (apresPage - 1) * 19);
    barre.triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(n.TopRow(), apresPage - 1);

    // The thumb: the row whose extent reaches the position; the bar follows the list only once released.
    v.DebutGlissement();
    v.SuivrePouce(1 + 19 * 50 + 1);  // past row 50's end: row 51
    EXPECT_EQ(n.TopRow(), 51);
    EXPECT_TRUE(v.Glissement());
    v.SuivrePouce(barre.maximum());
    EXPECT_EQ(n.TopRow(), n.TopRowMax());
    v.FinGlissement();
    EXPECT_EQ(barre.value(), std::min(barre.maximum(), 1 + (n.TopRow() - 1) * 19));
    // At the end a line down sends nothing.
    barre.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(n.TopRow(), n.TopRowMax());

    // The list scrolled from elsewhere: both bars follow.
    n.SetTopRow(10);
    EXPECT_EQ(barre.value(), 1 + 9 * 19);
    // Fewer rows keep the end in view.
    n.SetTopRow(n.TopRowMax());
    l.DefinirNombreLignes(20, 0, 0);
    EXPECT_LE(n.TopRow(), std::max(n.FixedRows(), n.TopRowMax()));
    EXPECT_EQ(v.Plage().Maximum, 20 * 19 - 1);

    // Horizontal: columns of 60 + 1.
    l.resize(100, 160);
    EXPECT_EQ(l.BarreHorizontale().Plage().Maximum, 3 * 61 - 1);
}

TEST(SkinListe, CountersHintsAndContextMenu) {
    ListeSkinEssai e(6);
    TKSSkinListe& l = e.Liste;
    TKrnStringListeNoyau& n = l.Noyau();
    int infos = 0;
    l.SurAfficherInfos = [&](TKSSkinListe&) { ++infos; };
    QWidget* vue = l.Liste().viewport();
    QTest::mouseClick(vue, Qt::LeftButton, {}, QPoint(10, 19 * 2 + 5));  // record 2
    EXPECT_EQ(l.LibelleExtraction().Caption(), QStringLiteral("5"));
    EXPECT_EQ(l.LibelleSelection().Caption(), QStringLiteral("1"));
    EXPECT_GE(infos, 1);
    // Not automatic: the owner writes it.
    l.LibelleSelection().Automatique = false;
    l.LibelleSelection().SetCaption(QStringLiteral("x"));
    QTest::mouseClick(vue, Qt::LeftButton, Qt::ControlModifier, QPoint(10, 19 * 3 + 5));
    EXPECT_EQ(n.NombreLignesSelectionnees(), 2u);
    EXPECT_EQ(l.LibelleSelection().Caption(), QStringLiteral("x"));
    // Autosize: the text width + 10 and a new layout.
    l.LibelleExtraction().SetAutosize(true);
    l.LibelleExtraction().SetCaption(QStringLiteral("123456"));
    const int texte = QFontMetrics(l.LibelleExtraction().Font()).horizontalAdvance(QStringLiteral("123456"));
    EXPECT_EQ(l.LibelleExtraction().Width(), texte + 10);
    l.LibelleExtraction().SetWidth(5);
    EXPECT_EQ(l.LibelleExtraction().Width(), texte + 10);

    // Hints: a text that fits shows none; a longer one shows; the same cell answers at once.
    l.SetShowHint(true);
    QString texteHint = QStringLiteral("a");
    int appels = 0;
    QPoint demandee;
    l.SurAccederHint = [&](TKSSkinListe&, std::int32_t C, std::int32_t R, QString& Nom, int& Sup) {
        ++appels;
        demandee = QPoint(C, R);
        Nom = QStringLiteral("B");
        Sup = 0;
        return texteHint;
    };
    const int y = 19 + 5;  // record 1
    EXPECT_EQ(l.HintCellule(61 + 10, y), QString());
    EXPECT_EQ(l.DerniereCelluleHint(), QPoint());
    texteHint = QString(40, QLatin1Char('W'));
    EXPECT_EQ(l.HintCellule(61 + 10, y), texteHint);
    EXPECT_EQ(l.DerniereCelluleHint(), QPoint(2, 1));
    EXPECT_EQ(demandee, QPoint(2, 1));
    EXPECT_EQ(l.HintCellule(61 + 12, y), texteHint);
    EXPECT_EQ(appels, 2);
    // SurAutoriserHint keeps even a short one; the header row clears it.
    texteHint = QStringLiteral("a");
    l.SurAutoriserHint = [](TKSSkinListe&, std::int32_t, const QString& Nom) { return Nom == QLatin1String("B"); };
    EXPECT_EQ(l.HintCellule(61 + 10, y + 19), texteHint);
    EXPECT_EQ(l.DerniereCelluleHint(), QPoint(2, 2));
    EXPECT_EQ(l.HintCellule(10, 5), QString());
    EXPECT_EQ(l.DerniereCelluleHint(), QPoint());

    // The free-standing routine: the same rule, with columns whose hint always shows.
    const TRoutineHintCellule routine = [&](TKrnStringList& L, std::int32_t, std::int32_t, QString& Nom) {
        L.setToolTip(texteHint);
        Nom = QStringLiteral("B");
    };
    std::bitset<104> toujours;
    EXPECT_EQ(AfficherBulleCelluleTronquee(l, QPoint(71, y), toujours, routine), 0);  // fits
    toujours.set(2);
    EXPECT_EQ(AfficherBulleCelluleTronquee(l, QPoint(71, y), toujours, routine), 1);
    EXPECT_EQ(AfficherBulleCelluleTronquee(l, QPoint(72, y), {}, {}), 1);  // the same cell answers at once
    EXPECT_EQ(AfficherBulleCelluleTronquee(l, QPoint(71, 5), toujours, routine), 0);  // header row

    // Context menu: the handler first; then only a keyboard request or a selected row opens the menu.
    MenuSkinEssai menu;
    l.PopupMenu = &menu;
    n.ViderSelection();
    n.SelectionnerLigne(1);
    QContextMenuEvent surNonSelectionnee(QContextMenuEvent::Mouse, QPoint(10, 19 * 3 + 5), vue->mapToGlobal(QPoint(10, 62)));
    QApplication::sendEvent(vue, &surNonSelectionnee);
    EXPECT_EQ(menu.Ouvertures, 0);
    QContextMenuEvent surSelectionnee(QContextMenuEvent::Mouse, QPoint(10, 19 + 5), vue->mapToGlobal(QPoint(10, 24)));
    QApplication::sendEvent(vue, &surSelectionnee);
    EXPECT_EQ(menu.Ouvertures, 1);
    QContextMenuEvent clavier(QContextMenuEvent::Keyboard, QPoint(50, 50), vue->mapToGlobal(QPoint(50, 50)));
    QApplication::sendEvent(vue, &clavier);
    EXPECT_EQ(menu.Ouvertures, 2);
    EXPECT_EQ(menu.Point, l.mapToGlobal(QPoint(0, 0)));
    l.OnContextPopup = [](TKSSkinListe&, QPoint) { return true; };
    QApplication::sendEvent(vue, &clavier);
    EXPECT_EQ(menu.Ouvertures, 2);
    l.PopupMenu = nullptr;
}

// The hint windows shown, of every kind (the application's, the platform's tool tip).
int FenetresHint() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() == Qt::ToolTip) ++n;
    return n;
}

// With the application's hint manager: one hint window for the list, the manager's, which a cell's hint
// shown at once and then asked for again by the tool-tip timer leaves as it is, which moves under the next
// cell of the same hint (the padlocks of a column), and which goes when the pointer moves to a cell without a
// hint; over a header cell whose column has a hint (header hints on), the list's hint is the column's and
// shows on the tool-tip event.
TEST(SkinListe, OneHintWindowThatFollowsTheCellAndTheHeaderHintOnHover) {
    THintManager gestionnaire;
    gestionnaire.ClassesParClasse[std::type_index(typeid(TKrnStringList))] = ClasseHint<TKSHintArrondiBlanc>();
    gestionnaire.Installer();
    ListeSkinEssai e(4);
    TKSSkinListe& l = e.Liste;
    const QString verrou = QStringLiteral("Mot de passe non modifiable");
    l.SupprimerColonnes();
    l.AjouterColonne(QStringLiteral("A"), 60, {});
    l.AjouterColonne(QStringLiteral("B"), 60, verrou);
    l.AjouterColonne(QStringLiteral("C"), 60, {});
    l.SetShowHint(true);
    l.SetShowKrnHint(true);
    // Column B's picture says what it means on every row; the other columns have no hint.
    l.SurAccederHint = [&](TKSSkinListe& L, std::int32_t C, std::int32_t, QString& Nom, int&) {
        Nom = L.NomColonneAffichee(C);
        return Nom == QLatin1String("B") ? verrou : QString();
    };
    l.SurAutoriserHint = [](TKSSkinListe&, std::int32_t, const QString& Nom) {
        return Nom == QLatin1String("B");
    };
    QWidget* vue = l.Liste().viewport();
    const auto infobulle = [vue](QPoint P) {
        QHelpEvent aide(QEvent::ToolTip, P, vue->mapToGlobal(P));
        QApplication::sendEvent(vue, &aide);
    };
    const QPoint b1(61 + 10, 19 + 5), b2(61 + 10, 2 * 19 + 5), a1(10, 19 + 5), enteteB(61 + 10, 5),
        enteteA(10, 5);

    EXPECT_EQ(l.HintCellule(b1.x(), b1.y()), verrou);
    TKSHint* affiche = gestionnaire.HintAffiche();
    ASSERT_NE(affiche, nullptr);
    EXPECT_TRUE(affiche->isVisible());
    EXPECT_EQ(affiche->Control(), &l.Liste());
    EXPECT_EQ(FenetresHint(), 1);
    infobulle(b1);
    EXPECT_EQ(gestionnaire.HintAffiche(), affiche);
    EXPECT_EQ(FenetresHint(), 1);
    // The cell below, with the same hint: the same window, moved under it by the row's height; the tool-tip
    // event there leaves it so.
    const QRect sousB1 = affiche->geometry();
    EXPECT_EQ(l.HintCellule(b2.x(), b2.y()), verrou);
    EXPECT_EQ(gestionnaire.HintAffiche(), affiche);
    EXPECT_EQ(affiche->geometry(), sousB1.translated(0, 19));
    infobulle(b2 + QPoint(3, 2));
    EXPECT_EQ(gestionnaire.HintAffiche(), affiche);
    EXPECT_EQ(affiche->geometry(), sousB1.translated(0, 19));
    EXPECT_EQ(FenetresHint(), 1);
    // Another column, without a hint: none stays.
    EXPECT_EQ(l.HintCellule(a1.x(), a1.y()), QString());
    EXPECT_EQ(gestionnaire.HintAffiche(), nullptr);
    EXPECT_EQ(FenetresHint(), 0);

    // The header of column B: its hint after the pause, not at once; the header of column A: none.
    EXPECT_EQ(l.HintCellule(enteteB.x(), enteteB.y()), verrou);
    EXPECT_EQ(FenetresHint(), 0);
    infobulle(enteteB);
    ASSERT_NE(gestionnaire.HintAffiche(), nullptr);
    EXPECT_EQ(gestionnaire.HintAffiche()->Texte(), verrou);
    EXPECT_EQ(FenetresHint(), 1);
    EXPECT_EQ(l.HintCellule(enteteA.x(), enteteA.y()), QString());
    EXPECT_EQ(FenetresHint(), 0);
    infobulle(enteteA);
    EXPECT_EQ(FenetresHint(), 0);
}

// The owner's mouse-up comes once the inner list has ended its gesture: the handler (which may open a modal
// window over the list) finds no sizing line drawn, no drag armed and no ghost shown.
TEST(SkinListe, TheOwnersMouseUpFindsTheListAtRest) {
    ListeSkinEssai e(4);
    TKSSkinListe& l = e.Liste;
    TKrnStringListeNoyau& n = l.Noyau();
    n.SetOptions(n.Options() | OptionListe(goColSizing));
    n.SetKrnOptions(n.KrnOptions() | OptionKrn(AvecSuppression));
    const struct {
        const char* Nom;
        QPoint Point;
    } cas[] = {
        {"bord de la colonne A dans l'en-tete", {60, 5}},  // column sizing, its line drawn
        {"ligne de donnees", {30, 19 + 5}},                 // a drag-to-delete armed
    };
    QWidget* vue = l.Liste().viewport();
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        int appels = 0;
        bool auRepos = false;
        l.OnMouseUp = [&](TKSSkinListe& L, TBoutonListe, unsigned, int, int) {
            ++appels;
            const TKrnStringListeNoyau& m = L.Noyau();
            auRepos = m.Etat() == TEtatListe::Normal && !m.GlisserArme() && !m.FantomeAffiche();
        };
        QTest::mousePress(vue, Qt::LeftButton, {}, c.Point);
        ASSERT_TRUE(n.Etat() != TEtatListe::Normal || n.GlisserArme());
        QTest::mouseRelease(vue, Qt::LeftButton, {}, c.Point);
        EXPECT_EQ(appels, 1);
        EXPECT_TRUE(auRepos);
    }
    l.OnMouseUp = nullptr;
}

TEST(SkinListe, DragEventsOfInnerWidgetsReachTheListInItsCoordinates) {
    ListeSkinEssai e;
    TKSSkinListe& l = e.Liste;
    QPoint recu(-1, -1);
    QObject* source = &l;
    l.OnDragOver = [&](TKSSkinListe& S, QObject* Source, int X, int Y, bool& Accepter) {
        EXPECT_EQ(&S, &l);
        source = Source;
        recu = QPoint(X, Y);
        Accepter = true;
    };
    QPoint depot(-1, -1);
    l.OnDragDrop = [&](TKSSkinListe&, QObject*, int X, int Y) { depot = QPoint(X, Y); };
    int fins = 0;
    l.OnEndDrag = [&](TKSSkinListe&, QObject*, int, int) { ++fins; };
    QMimeData donnees;
    // The widget library sends moves and drops to the widget that accepted the drag's entry.
    QWidget* vue = l.Liste().viewport();
    const QPoint origine = vue->mapTo(&l, QPoint(0, 0));
    QDragEnterEvent entree(QPoint(30, 40), Qt::MoveAction, &donnees, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vue, &entree);
    EXPECT_EQ(recu, origine + QPoint(30, 40));
    EXPECT_EQ(source, nullptr);  // no drag source outside a real drag
    EXPECT_TRUE(entree.isAccepted());
    QDragMoveEvent mouvement(QPoint(31, 41), Qt::MoveAction, &donnees, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vue, &mouvement);
    EXPECT_EQ(recu, origine + QPoint(31, 41));
    QDropEvent lache(QPointF(5, 6), Qt::MoveAction, &donnees, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vue, &lache);
    EXPECT_EQ(depot, origine + QPoint(5, 6));
    // Another inner widget, and one added later.
    QScrollBar& barre = l.BarreHorizontale().Barre();
    QDragEnterEvent surBarre(QPoint(5, 6), Qt::MoveAction, &donnees, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&barre, &surBarre);
    EXPECT_EQ(recu, barre.mapTo(&l, QPoint(5, 6)));
    l.SetAvecBoutonCle(true);
    QApplication::processEvents();
    QDragEnterEvent surBouton(QPoint(2, 3), Qt::MoveAction, &donnees, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(l.BarreVerticale().Cle, &surBouton);
    EXPECT_EQ(recu, l.BarreVerticale().Cle->mapTo(&l, QPoint(2, 3)));
    QDragLeaveEvent sortie;
    QApplication::sendEvent(l.BarreVerticale().Cle, &sortie);
    EXPECT_EQ(fins, 1);
}

TEST(SkinListe, ForwardedEventsAndTheirDefaults) {
    ListeSkinEssai e;
    TKSSkinListe& l = e.Liste;
    TKrnStringListeNoyau& n = l.Noyau();
    // Unassigned: requests true, the record walk false, the parser -1, the header hint empty.
    EXPECT_TRUE(n.SurRequeteSelection({0, 1}));
    EXPECT_TRUE(n.SurRequeteCreation({0, 1}));
    EXPECT_FALSE(n.SurAccederAuPremier({0, 1}));
    EXPECT_FALSE(n.SurAvancer({0, 1}));
    EXPECT_FALSE(n.SurCreation());
    EXPECT_TRUE(n.SurTerminerCreation());
    EXPECT_EQ(n.SurParseur(QStringLiteral("x")), -1);
    EXPECT_EQ(n.OnKrnHint(0, 0), QString());
    TListCoord offset{1, 0};
    n.SurContinuerEdition({0, 1}, tvTabulationAvant, offset);
    EXPECT_EQ(offset, (TListCoord{1, 0}));  // the inner list's own continuation stands
    TCouleur fond = 0, forme = 0;
    n.SurAccederCouleursFantome(fond, forme);
    EXPECT_EQ(forme, 0xFFFFFFu);

    // Assigned: the skinned list is the sender (the inner list for the continuation).
    TKSSkinListe* emetteur = nullptr;
    l.SurRequeteSelection = [&](TKSSkinListe& S, TListCoord) {
        emetteur = &S;
        return false;
    };
    EXPECT_FALSE(n.SurRequeteSelection({0, 1}));
    EXPECT_EQ(emetteur, &l);
    l.SurParseur = [](TKSSkinListe&, const QString& S) { return static_cast<std::int32_t>(S.size()); };
    EXPECT_EQ(n.SurParseur(QStringLiteral("abc")), 3);
    TKrnStringList* interne = nullptr;
    l.SurContinuerEdition = [&](TKrnStringList& S, TListCoord, TypeToucheDeValidation, TListCoord& O) {
        interne = &S;
        O = {0, 1};
    };
    n.SurContinuerEdition({0, 1}, tvTabulationAvant, offset);
    EXPECT_EQ(interne, &l.Liste());
    EXPECT_EQ(offset, (TListCoord{0, 1}));
    l.SurAccederCouleursFantome = [](TKSSkinListe&, TCouleur& F, TCouleur& Fo) {
        F = 1;
        Fo = 2;
    };
    n.SurAccederCouleursFantome(fond, forme);
    EXPECT_EQ(fond, 1u);

    // Row-count and top-left changes update the bars before the owner hears of them.
    int comptes = 0;
    l.OnRowCountChanged = [&](TKSSkinListe& S) {
        EXPECT_EQ(S.BarreVerticale().Plage().Maximum, 9 * 19 - 1);
        ++comptes;
    };
    l.SetRowCount(10);
    EXPECT_EQ(comptes, 1);
    int hauts = 0;
    l.OnTopLeftChanged = [&](TKSSkinListe& S) {
        EXPECT_EQ(S.BarreVerticale().Barre().value(), 1 + 19);
        ++hauts;
    };
    n.SetTopRow(2);
    EXPECT_EQ(hauts, 1);
}

TEST(SkinListe, SortCursorsOnTheBand) {
    ListeSkinEssai e;
    TKSSkinListe& l = e.Liste;
    std::vector<TypeTrisChanges> tris, inversions;
    l.SurTrierColonnes = [&](TKSSkinListe&, TypeTrisChanges c) { tris.push_back(c); };
    l.SurInverserTri = [&](TKSSkinListe&, TypeTrisChanges c) { inversions.push_back(c); };
    l.SetNombreTris(1);
    ASSERT_NE(l.CurseurTri(1), nullptr);
    EXPECT_EQ(l.CurseurTri(1)->height(), l.BandeTri().height() - 2);
    EXPECT_EQ(l.MenuTri(), nullptr);
    // One cursor: a click in the band places it on the column under the point.
    l.ClicBande(61 + 30, {});
    EXPECT_EQ(l.ReglesTri().ColonneCurseur(1), 2);
    EXPECT_EQ(tris, (std::vector<TypeTrisChanges>{TriChange(1)}));
    // Centred over column B (x 62 in band coordinates, 60 wide).
    EXPECT_EQ(l.CurseurTri(1)->x(), 62 + (60 - l.CurseurTri(1)->LargeurImage()) / 2);

    // Two cursors: the menu, captioned "Trier"; its second item places cursor 2 on the column clicked.
    l.SetNombreTris(2);
    ASSERT_NE(l.MenuTri(), nullptr);
    ASSERT_EQ(l.MenuTri()->Items().Count(), 2);
    EXPECT_EQ(l.MenuTri()->Items().Items(0)->Caption, QStringLiteral("Trier"));
    l.ClicBande(2 * 61 + 30, {});  // would open the menu: its item is chosen here
    QApplication::processEvents();
    if (TKSFenetreMenu* f = l.MenuTri()->Fenetre()) f->close();
    l.MenuTri()->Items().Items(1)->OnClick();
    EXPECT_EQ(l.ReglesTri().ColonneCurseur(2), 3);
    // Cursor 2 had no column: the changes of cursor 1 are still counted.
    EXPECT_EQ(tris.back(), TriChange(1) | TriChange(2));

    // Cursor 2 dragged onto cursor 1's column: the two swap, one sort of both.
    skinnee::TCurseurTri& c2 = *l.CurseurTri(2);
    l.CurseurAppuye(c2, c2.LargeurImage() / 2);
    EXPECT_TRUE(c2.Glissement);
    l.CurseurDeplace(c2, 61 + 20);
    l.CurseurRelache(c2);
    EXPECT_EQ(l.ReglesTri().ColonneCurseur(2), 2);
    EXPECT_EQ(l.ReglesTri().ColonneCurseur(1), 3);
    EXPECT_EQ(tris.back(), TriChange(1) | TriChange(2));
    // Dropped where it was: invert that key.
    skinnee::TCurseurTri& c1 = *l.CurseurTri(1);
    l.CurseurAppuye(c1, 1);
    l.CurseurDeplace(c1, c1.x() + c1.LargeurImage() / 2);
    l.CurseurRelache(c1);
    EXPECT_EQ(inversions, (std::vector<TypeTrisChanges>{TriChange(1)}));
    // A double click re-sorts by that cursor alone.
    l.CurseurDoubleClic(c2);
    EXPECT_EQ(tris.back(), TriChange(2));
}

// Installs the French module as the program's resource module: the pictures of the buttons and cursors.
class ModuleSkinListe : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        Module_ = std::make_unique<TModuleRessourcesEssai>();
        ASSERT_TRUE(Module_->Installe());
    }
    static void TearDownTestSuite() { Module_.reset(); }
    static inline std::unique_ptr<TModuleRessourcesEssai> Module_;
};

TEST_F(ModuleSkinListe, SkinColoursAndWidths) {
    ListeSkinEssai e;
    TKSSkinListe& l = e.Liste;
    const TJeuxCouleurs& reference = JeuPredefini(kJeuReference);
    // Before any skin: the reference set.
    EXPECT_EQ(l.palette().color(QPalette::Window), CouleurQt(reference[3]));
    EXPECT_EQ(l.Noyau().FixedColor(), reference[0]);
    EXPECT_EQ(CouleurFondListeSkinee(l.Liste()), 0x808080u);  // no skin data

    TKSbsSkinData skin;
    skin.SetSkinJeuxCouleurs(JeuPredefini(kJeuReference));
    skin.SetSkinJeuxCouleurs(JeuPredefini(5));
    const TJeuxCouleurs& c = JeuPredefini(5);
    l.SetKSSkinData(&skin);
    EXPECT_EQ(l.palette().color(QPalette::Window), CouleurQt(c[3]));
    EXPECT_EQ(l.BandeTri().palette().color(QPalette::Window), CouleurQt(c[0]));
    EXPECT_EQ(l.BarreHorizontale().Extraction().palette().color(QPalette::Window), CouleurQt(c[5]));
    EXPECT_EQ(l.BarreHorizontale().Selection().palette().color(QPalette::Window), QColor(0x80, 0x80, 0x80));
    TKrnStringListeNoyau& n = l.Noyau();
    EXPECT_EQ(n.FixedColor(), c[0]);
    EXPECT_EQ(n.FondLibre(), c[0]);
    EXPECT_EQ(n.LignesDonnees(), c[3]);
    EXPECT_EQ(n.TexteFixe(), c[5]);
    EXPECT_EQ(n.Color(), 0xFFFFFFu);
    EXPECT_EQ(CouleurFondListeSkinee(l.Liste()), c[1]);
    TKrnStringList seule;
    EXPECT_EQ(CouleurFondListeSkinee(seule), 0xFFFFFFu);
    // A cursor made under the skin is recoloured: its dark shade is the skin's, not the reference's.
    l.SetNombreTris(1);
    const QImage& image = l.CurseurTri(1)->Image();
    EXPECT_EQ(image.pixelColor(4, 4), CouleurQt(c[6])) << image.pixelColor(4, 4).name().toStdString();
    l.SetKSSkinData(nullptr);

    // Widths: 1 + 3 x 60 + 2 lines + the vertical bar (17).
    EXPECT_EQ(l.LargeurNecessaire(), 1 + 180 + 2 + 17);
    EXPECT_EQ(l.LargeurMinimale(), 1 + 2 + 17);
    EXPECT_EQ(l.LargeurAjusteeColonne(QStringLiteral("B")), 240 + 60 - (1 + 180 + 2 + 17));
    EXPECT_EQ(l.LargeurAjusteeColonne(QStringLiteral("Z")), 0);
    l.SetScrollBars(TScrollStyle::ssHorizontal);
    EXPECT_EQ(l.LargeurNecessaire(), 1 + 180 + 2 + 1);
}

TEST(SkinListe, KeyboardSearchesAndRunsTheChains) {
    ListeSkinEssai e(6);
    TKSSkinListe& l = e.Liste;
    TKrnStringListeNoyau& n = l.Noyau();
    const QStringList noms = {QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma"),
                              QStringLiteral("Delta"), QStringLiteral("Epsilon")};
    l.SurParseur = [&](TKSSkinListe&, const QString& S) {
        for (int i = 0; i < noms.size(); ++i)
            if (noms[i].startsWith(S, Qt::CaseInsensitive)) return i + 1;
        return -1;
    };
    EXPECT_EQ(l.focusProxy(), &l.Liste());
    QTest::keyClicks(&l.Liste(), "ga");
    ASSERT_EQ(n.NombreLignesSelectionnees(), 1u);
    EXPECT_EQ(n.LigneSelectionnee(1), 3u);

    // The modification chain through the inner list's entry fields: Tab to the next column, Enter to the
    // next row, Escape ends.
    l.SurParseur = nullptr;
    n.SetKrnOptions(OptionKrn(AvecModification));
    std::map<std::pair<int, int>, QString> cellules;
    int appels = 0, joues = 0;
    const TProcSaisieColonne saisie = [&](TKrnStringListeNoyau&, std::int32_t C, std::int32_t R, bool& Continuer,
                                          TypeToucheDeValidation& Touche) {
        QString texte = cellules[{C, R}];
        ++appels;
        Touche = tvAucune;
        if (SaisirTexteDansCellule(l.Liste(), 0, C, texte, Touche, ValidationParRetourEtTabulation, false, false, 0, R))
            cellules[{C, R}] = texte;
        else
            Continuer = false;
    };
    l.SupprimerColonnes();
    l.AjouterColonne(QStringLiteral("A"), 60, {}, saisie);
    l.AjouterColonne(QStringLiteral("B"), 60, {}, saisie);
    n.SetFixedCols(0);
    std::deque<std::function<void(QLineEdit&)>> pas = {
        [](QLineEdit& c) {
            QTest::keyClicks(&c, "x");
            QTest::keyClick(&c, Qt::Key_Tab);
        },
        [](QLineEdit& c) {
            QTest::keyClicks(&c, "y");
            QTest::keyClick(&c, Qt::Key_Return);
        },
        [](QLineEdit& c) { QTest::keyClick(&c, Qt::Key_Escape); },
    };
    QTimer pilote;
    QObject::connect(&pilote, &QTimer::timeout, [&] {
        QLineEdit* champ = ChampSaisieOuvert();
        if (champ == nullptr || pas.empty() || joues == appels) return;
        ++joues;
        auto p = std::move(pas.front());
        pas.pop_front();
        p(*champ);
    });
    pilote.start(5);
    int fins = 0;
    l.SurTerminerEdition = [&](TKSSkinListe& S) {
        EXPECT_EQ(&S, &l);
        ++fins;
    };
    QTest::mouseDClick(l.Liste().viewport(), Qt::LeftButton, {}, QPoint(20, 19 + 5));
    pilote.stop();
    EXPECT_TRUE(pas.empty());
    EXPECT_EQ(fins, 1);
    EXPECT_EQ((cellules[{0, 1}]), QStringLiteral("x"));
    EXPECT_EQ((cellules[{1, 1}]), QStringLiteral("y"));
    ASSERT_EQ(n.NombreLignesSelectionnees(), 1u);
    EXPECT_EQ(n.LigneSelectionnee(1), 2u);
}

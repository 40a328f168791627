/*
 * A frameless top-level window with rounded corners and a title band child. The rounding helper
 * Arrondi_ supplies the clip region and paints the border, and the title panel supplies the
 * caption and buttons. Disposer places that panel and sets the content margins from the shared
 * form geometry whenever the size, border width, title visibility or band height change. Left
 * presses are sorted into zones that start a system move or resize, and mouse moves set the
 * matching cursor. Title changes ask for a band repaint, and requests made before it runs are
 * merged into one queued update; the skinned subclass swaps in a dialog title panel and takes its
 * colours from the skin.
 */
#include "ui/controls/formes/forme_arrondie.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QWindow>

#include "ui/application_boite_outils.h"
#include "ui/controls/bouton_image_plat.h"
#include "ui/controls/dessin.h"
#include "ui/controls/panel_titre.h"

namespace {

// Only the four sides and the bottom-right corner map to resize edges; every other zone, including
// zObjet, gives no edges.
Qt::Edges BordsZone(TZoneForme Zone) {
    switch (Zone) {
        case zGauche:
            return Qt::LeftEdge;
        case zDroite:
            return Qt::RightEdge;
        case zHaut:
            return Qt::TopEdge;
        case zBas:
            return Qt::BottomEdge;
        case zBasDroite:
            return Qt::BottomEdge | Qt::RightEdge;
        default:
            return {};
    }
}

// Pairs with BordsZone: the same zones get sizing cursors and any other zone gets the arrow.
Qt::CursorShape CurseurZone(TZoneForme Zone) {
    switch (Zone) {
        case zGauche:
        case zDroite:
            return Qt::SizeHorCursor;
        case zHaut:
        case zBas:
            return Qt::SizeVerCursor;
        case zBasDroite:
            return Qt::SizeFDiagCursor;
        default:
            return Qt::ArrowCursor;
    }
}

}  // namespace

// Delegates to the tag constructor, which builds no title, and then runs Initialiser; the skinned
// subclass uses the tag constructor too and calls Initialiser from its own body.
TKSCustomFormArrondie::TKSCustomFormArrondie(QWidget* Parent, IKSHorloge* Horloge)
    : TKSCustomFormArrondie(Parent, Horloge, SansTitre{}) {
    Initialiser();
}

TKSCustomFormArrondie::TKSCustomFormArrondie(QWidget* Parent, IKSHorloge* Horloge, SansTitre)
    : QWidget(Parent, Qt::Window | Qt::FramelessWindowHint),
      Arrondi_(std::make_unique<TKSCustomArrondi>(this)),
      Horloge_(Horloge) {}

// Arrondi_ is detached from this widget in the destructor body, before the member itself is
// destroyed.
TKSCustomFormArrondie::~TKSCustomFormArrondie() {
    Arrondi_->DetacherControle();
}

void TKSCustomFormArrondie::Initialiser() {
    TKSCustomArrondi& a = *Arrondi_;
    a.Chargement = true;
    a.SetRayonCourbure(8);
    a.SetParentRayonCourbure(false);
    a.SetParentCoinsArrondis(false);
    a.SetBordure(true);
    a.SetLargeurBordure(2);
    a.CouleurBordure().SetCouleurActive(0x737373);
    a.CouleurBordure().SetCouleurInactive(0xB3B3B3);
    a.Chargement = false;
    setAttribute(Qt::WA_StyledBackground, false);
    QPalette p = palette();
    p.setColor(backgroundRole(), QColor(0xF2, 0xF2, 0xF2));
    setPalette(p);
    setAutoFillBackground(false);
    setMouseTracking(true);
    // SetBorderWidth runs Disposer, which reads size() through Geometrie, so the size is set
    // before it.
    resize(424, 211);
    SetBorderWidth(4);

    // Through CreerTitre, which the skinned form overrides to return a dialog title panel.
    Titre_ = CreerTitre();
    Titre_->setParent(this);
    Titre_->SetBoutonAide(false);
    Titre_->SetBoutonFermer(true);
    Titre_->SetBoutonConfiguration(false);
    Titre_->SetVertAutoSize(true);
    Titre_->SetVerticalAlignment(TAlignementVerticalTitre::Centre);
    Titre_->SetBasculeCours(false);
    Titre_->Arrondi().SetParentRayonCourbure(false);
    Titre_->Arrondi().SetParentCoinsArrondis(false);
    Titre_->OnAideClick = [this](QWidget*) { CliquerAide(); };
    // The form's own callback runs before the window closes.
    Titre_->OnFermerClick = [this](QWidget*) {
        if (OnBoutonFermerTitreClick) OnBoutonFermerTitreClick(this);
        close();
    };
    Titre_->OnConfigurationClick = [this](QWidget*) {
        if (OnBoutonConfigurationTitreClick) OnBoutonConfigurationTitreClick(this);
        DemanderRepeintBande();
    };
    // A height change of the auto-sized band is passed on so the window can follow it.
    Titre_->SurHauteurChange = [this](QWidget*, int Ancienne, int Nouvelle) {
        ChangerHauteurBande(Ancienne, Nouvelle);
    };
    Titre_->show();
    Disposer();
}

TKSCustomPanelTitre* TKSCustomFormArrondie::CreerTitre() {
    auto* titre = new TKSPanelTitre(this, Horloge_);
    QFont police(QStringLiteral("Arial"));
    police.setPointSize(9);
    police.setBold(true);
    titre->setFont(police);
    QPalette p = titre->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    titre->setPalette(p);
    titre->SetColor(0x737373);
    return titre;
}

// AvecTitre is true only when the flag is set and a title panel exists; the grip is a square with
// the style's scroll bar extent as its side.
TGeometrieForme TKSCustomFormArrondie::Geometrie() const {
    TGeometrieForme g;
    g.Taille = size();
    g.BorderWidth = BorderWidth_;
    g.AvecTitre = AvecTitre_ && Titre_ != nullptr;
    g.HauteurBande = Titre_ ? Titre_->height() : 0;
    g.Resizeable = Resizeable_;
    const int grip = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    g.TailleGrip = {grip, grip};
    return g;
}

TZoneForme TKSCustomFormArrondie::Zone(QPoint Point) const {
    bool surBouton = false;
    // Only a visible flat image button under the point, found in the title's own coordinates, sets
    // surBouton for ZoneForme.
    if (Titre_ && AvecTitre_ && Titre_->geometry().contains(Point)) {
        QWidget* enfant = Titre_->ControleEn(Point.x() - Titre_->x(), Point.y() - Titre_->y());
        surBouton = dynamic_cast<TKSFlatBoutonImage*>(enfant) != nullptr && enfant->isVisible();
    }
    return ZoneForme(Geometrie(), Point, surBouton);
}

void TKSCustomFormArrondie::SetAvecTitre(bool Valeur) {
    if (Valeur == AvecTitre_) return;
    // The difference is the band height plus 4, taken before the visibility changes: a 22-pixel
    // band grows or shrinks the window by 26.
    const int ecart = Titre_ ? Titre_->height() + 4 : 0;
    AvecTitre_ = Valeur;
    if (Titre_) Titre_->setVisible(Valeur);
    resize(width(), height() + (Valeur ? ecart : -ecart));
    Disposer();
    update();
}

void TKSCustomFormArrondie::SetBorderWidth(int Valeur) {
    // The stored width is derived by LargeurBordureForme from the requested value, the helper's
    // border width and its radius, not stored as given.
    BorderWidth_ =
        LargeurBordureForme(Valeur, static_cast<int>(Arrondi_->LargeurBordure()), Arrondi_->RayonCourbure());
    Disposer();
}

void TKSCustomFormArrondie::SetIdentifiantAide(const QString& Valeur) {
    IdentifiantAide_ = Valeur;
    // Without an application object, or with an empty identifier, the help button's hint is
    // cleared.
    IKSApplicationBoiteOutils* application = ApplicationBoiteOutils();
    if (Titre_)
        Titre_->SetHintBoutonAide(
            Valeur.isEmpty() || application == nullptr ? QString() : application->TexteAide(Valeur));
}

void TKSCustomFormArrondie::SetCaption(const QString& Valeur) {
    setWindowTitle(Valeur);
    Titre_->SetCaption(Valeur);
    DemanderRepeintBande();
}

void TKSCustomFormArrondie::SetAide(bool Valeur) {
    Titre_->SetBoutonAide(Valeur);
    DemanderRepeintBande();
}

void TKSCustomFormArrondie::SetFermer(bool Valeur) {
    Titre_->SetBoutonFermer(Valeur);
    DemanderRepeintBande();
}

void TKSCustomFormArrondie::SetConfiguration(bool Valeur) {
    Titre_->SetBoutonConfiguration(Valeur);
    DemanderRepeintBande();
}

void TKSCustomFormArrondie::SetImage(const QImage& Valeur) {
    Titre_->SetImage(Valeur);
    DemanderRepeintBande();
}

void TKSCustomFormArrondie::AjouterBoutonTitre(int Position, const QString& Nom) {
    Titre_->AjouterBouton(Position, Nom);
    DemanderRepeintBande();
}

void TKSCustomFormArrondie::SupprimerBoutonTitre(const QString& Nom) {
    Titre_->SupprimerBouton(Nom);
    DemanderRepeintBande();
}

// Merges requests: while one queued call is pending, further calls return at once, so several
// changes before it runs give one title update; RepeintsBande_ counts the updates that were
// issued.
void TKSCustomFormArrondie::DemanderRepeintBande() {
    if (RepeintDemande_) return;
    RepeintDemande_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            RepeintDemande_ = false;
            ++RepeintsBande_;
            if (Titre_ && AvecTitre_) Titre_->update();
        },
        Qt::QueuedConnection);
}

void TKSCustomFormArrondie::Disposer() {
    Arrondi_->SetRegionAJour(true);
    const TGeometrieForme g = Geometrie();
    if (Titre_) {
        if (g.AvecTitre) {
            Titre_->setGeometry(RectangleBande(g));
            Titre_->Disposer();
            DemanderRepeintBande();
        } else {
            // Hidden, the title keeps its height with zero width, so Geometrie still reports the
            // band height and SetAvecTitre can use it to resize.
            Titre_->setGeometry(0, 0, 0, Titre_->height());
        }
    }
    // Read again because laying out the title may have changed its height, and the margins must
    // use the new one.
    const TGeometrieForme apres = Geometrie();
    const QPoint o = OrigineClient(apres);
    // Left and top margins come from the client origin; right and bottom use only the border
    // width.
    setContentsMargins(o.x(), o.y(), apres.BorderWidth, apres.BorderWidth);
    Arrondi_->AssurerRegion(true, rect());
}

void TKSCustomFormArrondie::ChangerHauteurBande(int Ancienne, int Nouvelle) {
    Arrondi_->SetRegionAJour(true);
    // The window follows the band only while the title is shown; the layout is redone in either
    // case.
    if (AvecTitre_) resize(width(), height() + Nouvelle - Ancienne);
    Disposer();
}

void TKSCustomFormArrondie::CliquerAide() {
    IKSApplicationBoiteOutils* application = ApplicationBoiteOutils();
    // The application's help is shown only when the help button is on and an identifier is set;
    // otherwise the form's callback, if any, handles the click.
    if (Titre_->BoutonAide() && !IdentifiantAide_.isEmpty()) {
        if (application) application->AfficherAide(IdentifiantAide_);
    } else if (OnBoutonAideTitreClick) {
        OnBoutonAideTitreClick(this);
    }
    DemanderRepeintBande();
}

void TKSCustomFormArrondie::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    // The region is made current for rect() before clipping, so the fill and the border stay
    // inside the rounded shape.
    Arrondi_->AssurerRegion(true, rect());
    peintre.setClipRegion(Arrondi_->Region());
    peintre.fillRect(rect(), palette().color(backgroundRole()));
    Arrondi_->PeindreContour(true, peintre, rect());
}

void TKSCustomFormArrondie::resizeEvent(QResizeEvent* Evenement) {
    QWidget::resizeEvent(Evenement);
    Disposer();
}

void TKSCustomFormArrondie::keyPressEvent(QKeyEvent* Evenement) {
    if (Evenement->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(Evenement);
}

void TKSCustomFormArrondie::mousePressEvent(QMouseEvent* Evenement) {
    // Only the left button moves or resizes; other buttons go straight to QWidget.
    if (Evenement->button() != Qt::LeftButton) return QWidget::mousePressEvent(Evenement);
    const TZoneForme zone = Zone(Evenement->position().toPoint());
    QWindow* fenetre = windowHandle();
    // Dragging is handed to the window system; without a native window handle nothing starts and
    // the press falls through to QWidget.
    if (zone == zObjet && fenetre) {
        fenetre->startSystemMove();
        return;
    }
    const Qt::Edges bords = BordsZone(zone);
    if (bords && fenetre) {
        fenetre->startSystemResize(bords);
        return;
    }
    QWidget::mousePressEvent(Evenement);
}

void TKSCustomFormArrondie::mouseMoveEvent(QMouseEvent* Evenement) {
    const QPoint point = Evenement->position().toPoint();
    const TZoneForme zone = Zone(point);
    setCursor(CurseurZone(zone));
    // Hover is passed to the title, in its own coordinates, only in zObjet or zBordure, and the
    // title repaints only when Survoler returns true.
    if ((zone == zObjet || zone == zBordure) && Titre_ &&
        Titre_->Survoler(point.x() - Titre_->x(), point.y() - Titre_->y()))
        Titre_->update();
    QWidget::mouseMoveEvent(Evenement);
}

// ---- skinned form

TKSSkinFormArrondie::TKSSkinFormArrondie(QWidget* Parent, IKSHorloge* Horloge)
    : TKSCustomFormArrondie(Parent, Horloge, SansTitre{}), TKSSkinnableDelegue(this) {
    // The skin handler is registered before Initialiser builds the title.
    Skinnable_.SetSurChangementSkin([this](TKSbsSkinData* s) { AppliquerSkin(s); });
    Initialiser();
}

TKSSkinFormArrondie::~TKSSkinFormArrondie() {
    Skinnable_.Detacher(false);
}

TKSCustomPanelTitre* TKSSkinFormArrondie::CreerTitre() {
    OnPostInitSkinData = nullptr;
    return new TKSSkinPanelTitreDlg(this, Horloge());
}

TKSSkinPanelTitreDlg* TKSSkinFormArrondie::TitreDlg() const {
    // Relies on this class's CreerTitre, which returns a TKSSkinPanelTitreDlg.
    return static_cast<TKSSkinPanelTitreDlg*>(Titre());
}

void TKSSkinFormArrondie::SetKSSkinData(TKSbsSkinData* SkinData) {
    Skinnable_.SetKSSkinData(SkinData);
}

void TKSSkinFormArrondie::AppliquerSkin(TKSbsSkinData* SkinData) {
    // Colour 0 of the skin's set becomes the background and colour 5 the active border colour; the
    // inactive border colour is left as Initialiser set it.
    const TJeuxCouleurs& jeu = SkinData->SkinJeuxCouleurs();
    QPalette p = palette();
    p.setColor(backgroundRole(), CouleurQt(jeu[0]));
    setPalette(p);
    Arrondi().CouleurBordure().SetCouleurActive(jeu[5]);
    if (OnPostInitSkinData) OnPostInitSkinData(SkinData);
    DemanderRepeintBande();
}

void TKSSkinFormArrondie::changeEvent(QEvent* Evenement) {
    // On each activation change the dialog title is told whether the window is active, and the
    // form repaints, since the border has an active and an inactive colour.
    if (Evenement->type() == QEvent::ActivationChange) {
        if (TitreDlg()) TitreDlg()->SetActive(isActiveWindow());
        update();
    }
    TKSCustomFormArrondie::changeEvent(Evenement);
}

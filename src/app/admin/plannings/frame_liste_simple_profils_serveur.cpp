/*
 * Shows the server profiles as a read-only skinned list to pick one from, with a title band on
 * top, the list inside its own panel, and a button panel at the bottom holding "create shortcut"
 * on the left and "connect" on the right. Modele_ supplies every cell text, hint, pointable row
 * and button state, while the frame draws, tracks the selection and forwards the two actions with
 * it. Layout runs in two stages: resizeEvent calls Disposer to place the three panels, and the
 * list panel's own resize, caught by eventFilter, calls DisposerListe to size the list and its
 * name column. Actualiser reloads the model and rebuilds the rows.
 */
#include "app/admin/plannings/frame_liste_simple_profils_serveur.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <string>

#include "app/admin/plannings/creer_frames_plannings.h"
#include "i18n/dictionnaire.h"
#include "ui/controls/dessin.h"
#include "ui/controls/dessin_texte.h"
#include "ui/controls/panel_titre.h"
#include "ui/controls/skinnes/bouton_skin.h"
#include "ui/lists/saisie_en_cours.h"
#include "ui/lists/skinnee/skin_liste.h"
#include "ui/texte_qt.h"

namespace {

// Gap around the list and buttons, button height, button panel height, and the name column's width
// before DisposerListe widens it.
constexpr int kEcartAcces = 5;
constexpr int kHauteurBoutonAcces = 25;
constexpr int kHauteurPanelBoutonsAcces = 35;
constexpr int kLargeurNomAcces = 230;

// Looks the key up in the dictionary and converts the Cp1252 result to a QString.
QString TexteFrameAcces(const char* Cle) {
    std::string t;
    Traduire(Cle, t);
    return TexteQtCp1252(t);
}

// Right and Bottom are taken as exclusive, so the width is Right - Left: for example Left 10 and
// Right 40 give a width of 30.
QRect RectAcces(const TRectListe& R) { return QRect(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top); }

// A button as wide as the graphic charter asks for its caption in the font it shows.
int LargeurBoutonAcces(const TKSbsSkinButton& Bouton) {
    // The caption's advance plus 30 pixels of margin, unless the charter width is larger: an
    // 80-pixel caption gives 110.
    return std::max(Bouton.LargeurCharte(), QFontMetrics(Bouton.font()).horizontalAdvance(Bouton.Caption()) + 30);
}

}  // namespace

// Both buttons start disabled and are enabled only through ActualiserBoutons once the model
// accepts a selection. The filter on PanelListe_ makes its resizes lay the list out, and
// SurHauteurChange re-runs Disposer when the title band changes height. Actualiser comes last, so
// the rows and buttons match the model once every widget and skin is in place.
TFrameListeSimpleProfilsServeur::TFrameListeSimpleProfilsServeur(QWidget* Parent, TBaseUtilisateurs& Base,
                                                                 IEcranPrincipal& Ecran, TKSbsSkinData* SkinData)
    : TKSSkinFrame(Parent, SkinData), Modele_(Base, Ecran) {
    PanelTitreListe_ = new TKSSkinPanelTitre(this);
    PanelTitreListe_->SetCaption(QStringLiteral(" ") + TexteFrameAcces("ListeSimpleProfilsServeurChoixDuServeur"));
    PanelListe_ = new QWidget(this);
    ListeProfils_ = new TKSSkinListe(PanelListe_);
    PanelBoutons_ = new QWidget(this);
    BtnCreerRaccourci_ = new TKSbsSkinButton(PanelBoutons_);
    BtnCreerRaccourci_->SetCaption(TexteFrameAcces("ListeSimpleProfilsServeurCreerRaccourciServeur"));
    BtnCreerRaccourci_->OnClick = [this](QWidget*) { CreerRaccourci(); };
    BtnCreerRaccourci_->setEnabled(false);
    BtnLancerServeur_ = new TKSbsSkinButton(PanelBoutons_);
    BtnLancerServeur_->SetCaption(TexteFrameAcces("ListeSimpleProfilsServeurSeConnecter"));
    BtnLancerServeur_->OnClick = [this](QWidget*) { LancerServeur(); };
    BtnLancerServeur_->setEnabled(false);
    // The buttons take the width of their captions, the skin's picture stretched to it.
    BtnCreerRaccourci_->UseSkinSize = false;
    BtnLancerServeur_->UseSkinSize = false;
    CreerColonnes();
    PanelListe_->installEventFilter(this);
    PanelTitreListe_->SurHauteurChange = [this](QWidget*, int, int) { Disposer(); };
    if (SkinData) TOutilSkinnable::AppliquerAuxEnfants(this, SkinData);
    Actualiser();
}

TFrameListeSimpleProfilsServeur::~TFrameListeSimpleProfilsServeur() = default;

// One bold header row and no fixed column. The initial two rows are replaced by Actualiser with
// FixedRows() plus the model's count.
void TFrameListeSimpleProfilsServeur::CreerColonnes() {
    TKSSkinListe& l = *ListeProfils_;
    TKrnStringListeNoyau& n = l.Noyau();
    l.SupprimerColonnes();
    l.SetScrollBars(TScrollStyle::ssVertical);
    l.LibelleExtraction().SetVisible(false);
    l.LibelleSelection().SetVisible(false);
    n.SetKrnOptions(0);
    l.SetRowCount(2);
    n.SetFixedCols(0);
    n.SetFixedRows(1);
    n.SetDefaultRowHeight(18);
    l.SetShowKrnHint(true);
    l.SetShowHint(true);
    // Returns a drawing callback that captures the title translated once, when the column is made,
    // not on each paint.
    auto entete = [](const char* Cle) {
        const QString titre = TexteFrameAcces(Cle);
        return [titre](TKrnStringListeNoyau&, QPainter& p, std::int32_t, std::int32_t, TListKrnDrawState,
                       const TRectListe& R) {
            p.save();
            QFont police = p.font();
            police.setBold(true);
            p.setFont(police);
            DessinerTexteCellule(p, RectAcces(R), 2, kFormatGauche | kFormatCentreVertical, titre, 0);
            p.restore();
        };
    };
    // Grid rows map to model indexes by subtracting the fixed rows, so grid row 1 is profile 0.
    // Unselected cells get the skinned list background, and selected cells keep the painter's
    // current brush.
    auto donnees = [this](int Colonne) {
        return [this, Colonne](TKrnStringListeNoyau& Liste, QPainter& p, std::int32_t, std::int32_t Ligne,
                               TListKrnDrawState Etat, const TRectListe& R) {
            p.save();
            if (!(Etat & gdSelected)) p.setBrush(CouleurQt(CouleurFondListeSkinee(ListeProfils_->Liste())));
            DessinerTexteCellule(p, RectAcces(R), 2, kFormatGauche | kFormatCentreVertical,
                                 TexteQtCp1252(Modele_.Texte(Colonne, Ligne - Liste.FixedRows())), 0);
            p.restore();
        };
    };
    l.AjouterColonne(QStringLiteral("1"), kLargeurNomAcces, {}, {}, donnees(1), {},
                     entete("ListeSimpleProfilsServeurListeProfilsServeurLabel"));
    l.AjouterColonne(QStringLiteral("2"), 300, {}, {}, donnees(2), {},
                     entete("ListeSimpleProfilsServeurListeProfilsServeurBaseAssociee"));
    l.AjouterColonne(QStringLiteral("3"), 150, TexteFrameAcces("ListeSimpleProfilsServeurEslPrincipalAdministrateurs"),
                     {}, donnees(3), {}, entete("ListeSimpleProfilsServeurListeProfilsServeurAdminist"));
    l.SurSelection = [this](TKSSkinListe&) { ActualiserBoutons(); };
    // A double click launches only over a selected row (its first press selected it).
    l.OnMouseDown = [this](TKSSkinListe&, TBoutonListe, unsigned, int X, int Y) { DernierAppui_ = QPoint(X, Y); };
    l.OnDblClick = [this](TKSSkinListe& L) {
        const TListCoord c = L.CelluleSousPoint(DernierAppui_.x(), DernierAppui_.y());
        // Launching needs both a data row and that row's record already selected, so a double
        // click on the header row or an unselected row does nothing.
        if (L.Noyau().EstLigneDonnees(c.Y) && L.Noyau().LigneEstSelectionnee(L.Noyau().EnregistrementDeLigne(c.Y)))
            LancerServeur();
    };
    l.OnMouseMove = [this](TKSSkinListe& L, unsigned, int X, int Y) {
        const TListCoord c = L.CelluleSousPoint(X, Y);
        // The pointing hand shows only over rows the model calls pointable. Anywhere else the
        // cursor is reset.
        const bool pointable = L.Noyau().EstLigneDonnees(c.Y) && Modele_.Pointable(c.Y - L.FixedRows());
        if (pointable)
            L.Liste().viewport()->setCursor(Qt::PointingHandCursor);
        else
            L.Liste().viewport()->unsetCursor();
    };
    l.SurAccederHint = [this](TKSSkinListe& L, std::int32_t AColonne, std::int32_t ALigne, QString& NomColonne,
                              int&) {
        NomColonne = L.NomColonneAffichee(AColonne);
        // The row is turned into a model index by subtracting 1, which matches the single fixed
        // row set above.
        return TexteQtCp1252(Modele_.Hint(AColonne, ALigne - 1));
    };
    // Every cell may show its hint, and the text itself comes from SurAccederHint.
    l.SurAutoriserHint = [](TKSSkinListe&, std::int32_t, const QString&) { return true; };
}

void TFrameListeSimpleProfilsServeur::Actualiser() {
    Modele_.Actualiser();
    // The selection is cleared before the row count changes, so no selected record can point past
    // the new rows, and the buttons are then recomputed for the empty selection.
    ListeProfils_->ViderSelection();
    ListeProfils_->SetRowCount(ListeProfils_->FixedRows() + Modele_.Nombre());
    ListeProfils_->Liste().viewport()->update();
    ActualiserBoutons();
}

std::vector<int> TFrameListeSimpleProfilsServeur::Selection() const {
    std::vector<int> s;
    const TKrnStringListeNoyau& n = ListeProfils_->Noyau();
    // Selected lines are counted from 1, and each selected record number is shifted to a 0-based
    // model index: record 1 becomes index 0.
    for (std::uint32_t i = 1; i <= n.NombreLignesSelectionnees(); ++i)
        s.push_back(static_cast<int>(n.LigneSelectionnee(i)) - 1);
    return s;
}

void TFrameListeSimpleProfilsServeur::ActualiserBoutons() {
    // The model decides both buttons' states from the current selection.
    const auto b = Modele_.Boutons(Selection());
    BtnLancerServeur_->setEnabled(b.SeConnecter);
    BtnCreerRaccourci_->setEnabled(b.CreerRaccourci);
}

void TFrameListeSimpleProfilsServeur::LancerServeur() {
    // An entry still open is finished first, and a true result from TerminerSaisie drops the
    // action.
    if (TerminerSaisie(false)) return;
    Modele_.SeConnecter(Selection());
}

void TFrameListeSimpleProfilsServeur::CreerRaccourci() {
    if (TerminerSaisie(false)) return;
    Modele_.CreerRaccourci(Selection());
}

// Layout.

void TFrameListeSimpleProfilsServeur::resizeEvent(QResizeEvent* Evenement) {
    TKSSkinFrame::resizeEvent(Evenement);
    Disposer();
}

// The title band spans the full width at the top and the 35-pixel button panel sits at the bottom.
// The list panel fills the space between them and is clamped to 0 when the frame is too short.
// Buttons are centred vertically at (35 - 25) / 2 = 5, with the shortcut button 5 pixels from the
// left and the connect button 5 pixels from the right: at width 700 with a 110-pixel button its x
// is 585.
void TFrameListeSimpleProfilsServeur::Disposer() {
    const int largeur = width();
    PanelTitreListe_->setGeometry(0, 0, largeur, PanelTitreListe_->height());
    const int haut = PanelTitreListe_->height();
    PanelBoutons_->setGeometry(0, height() - kHauteurPanelBoutonsAcces, largeur, kHauteurPanelBoutonsAcces);
    PanelListe_->setGeometry(0, haut, largeur, std::max(0, PanelBoutons_->y() - haut));
    const int y = (kHauteurPanelBoutonsAcces - kHauteurBoutonAcces) / 2;
    BtnCreerRaccourci_->setGeometry(kEcartAcces, y, LargeurBoutonAcces(*BtnCreerRaccourci_), kHauteurBoutonAcces);
    const int lLancer = LargeurBoutonAcces(*BtnLancerServeur_);
    BtnLancerServeur_->setGeometry(largeur - kEcartAcces - lLancer, y, lLancer, kHauteurBoutonAcces);
}

bool TFrameListeSimpleProfilsServeur::eventFilter(QObject* Objet, QEvent* Evenement) {
    // Only the list panel's resize triggers DisposerListe, and every event still goes on to the
    // base class.
    if (Objet == PanelListe_ && Evenement->type() == QEvent::Resize) DisposerListe();
    return TKSSkinFrame::eventFilter(Objet, Evenement);
}

void TFrameListeSimpleProfilsServeur::DisposerListe() {
    // The list starts 5 pixels below the panel's top and takes the rest of its height, never below
    // 0.
    ListeProfils_->setGeometry(0, kEcartAcces, PanelListe_->width(), std::max(0, PanelListe_->height() - kEcartAcces));
    // Column 1 takes the width the others leave, with room for a vertical scroll bar.
    TKrnStringListeNoyau& n = ListeProfils_->Noyau();
    // Each other column counts its width plus 1 pixel of line. For a 700-pixel list with columns 2
    // and 3 at 300 and 150 and a 17-pixel bar, the name column gets 700 - 452 - 17 = 231, and
    // never less than 20.
    const int autres = n.LargeurColonne(QStringLiteral("2")) + 1 + n.LargeurColonne(QStringLiteral("3")) + 1;
    n.DefinirLargeurColonne(QStringLiteral("1"),
                            std::max(20, ListeProfils_->width() - autres - n.LargeurBarreSysteme));
}

// The caller owns the new frame and receives it as a plain QWidget.
std::unique_ptr<QWidget> CreerFrameListeSimpleProfilsServeur(QWidget* Proprietaire, TBaseUtilisateurs& Base,
                                                             IEcranPrincipal& Ecran, TKSbsSkinData* SkinData) {
    return std::make_unique<TFrameListeSimpleProfilsServeur>(Proprietaire, Base, Ecran, SkinData);
}

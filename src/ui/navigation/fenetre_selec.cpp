/*
 * Provides the window of a TKSSelec pick-list dialog: a skinned list above a button panel, with an
 * optional docked frame on top, all driven by the dialog. The window forwards list events,
 * buttons, clicks and keys to the dialog. It asks the dialog back for texts, check states, widths,
 * options and the selection whenever it lays itself out. MettreEnPage is the layout pass, guarded
 * by EnDisposition_ so the resize and selection callbacks it triggers are ignored. MontrerModal
 * blocks in a nested loop that Fermer, closeEvent and the destructor quit; AncrerCadre and
 * DesancrerCadre lend a frame to the window and give it back.
 */
#include "ui/navigation/fenetre_selec.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cstdlib>

#include "foundation/services/ramasse_miettes.h"
#include "platform/application_plateforme.h"
#include "ui/controls/dessin_texte.h"
#include "ui/controls/skinnes/bouton_skin.h"
#include "ui/dialogs/retour_activation.h"
#include "ui/images/images_module.h"
#include "ui/lists/skinnee/skin_liste.h"
#include "ui/navigation/chaines_selec.h"
#include "ui/texte_qt.h"

namespace {

// Margin around the list inside the client area.
constexpr int kMargeListe = 3;
// Button panel height; the panel sits kMargePanel above the client's bottom.
constexpr int kHauteurPanel = 26;
constexpr int kMargePanel = 3;
// Default row height; header rows may be taller through HauteurEntete.
constexpr int kHauteurLigne = 18;
// Lower bounds for the client size in TailleClientMinimale; the width also sets the first resize.
constexpr int kLargeurClientMin = 160;
constexpr int kHauteurClientMin = 50;

}  // namespace

// Builds the controls, routes the buttons and list callbacks to the dialog and takes the dialog's
// skin if it has one. It then registers itself with AttacherFenetre; content and final size come
// from MettreEnPage.
TFenetreSelec::TFenetreSelec(TKSSelec& Dialogue, QWidget* Parent)
    : TKSSkinFormArrondie(Parent), Dialogue_(Dialogue) {
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    SetCaption(Dialogue.Titre());
    setWindowTitle(Dialogue.Titre());
    // An 11-pixel Arial font; AncrerCadre may replace it with the frame's.
    QFont police(QStringLiteral("Arial"));
    police.setPixelSize(11);
    setFont(police);
    SetFermer(true);
    // The title's close button and the cancel button both go through BoutonFermer, so the dialog
    // decides what closing does.
    OnBoutonFermerTitreClick = [this](QWidget*) { Dialogue_.BoutonFermer(); };
    TRetourActivation::Attacher(*this);

    Liste_ = new TKSSkinListe(this);
    Liste_->SetScrollBars(TScrollStyle::ssVertical);
    Liste_->SetShowHint(true);
    Liste_->LibelleExtraction().SetVisible(false);
    Liste_->LibelleSelection().SetVisible(false);
    TKrnStringListeNoyau& n = Liste_->Noyau();
    n.SetFixedCols(0);
    n.SetDefaultRowHeight(kHauteurLigne);
    // A single placeholder column until ConstruireColonnes rebuilds them.
    Liste_->AjouterColonne(QStringLiteral("Colonne"), 150, {});

    Panel_ = new QWidget(this);
    Fermer_ = new TKSbsSkinButton(Panel_);
    Fermer_->SetCaption(ChaineRessourceQt(KSSelec_RS_Annuler));
    Fermer_->SetCancel(true);
    Fermer_->OnClick = [this](QWidget*) { Dialogue_.BoutonFermer(); };
    Valider_ = new TKSbsSkinButton(Panel_);
    Valider_->SetCaption(ChaineRessourceQt(KSSelec_RS_Valider));
    Valider_->SetDefault(true);
    // Validate stays disabled until the dialog reports ValiderActif.
    Valider_->setEnabled(false);
    Valider_->OnClick = [this](QWidget*) { Dialogue_.BoutonValider(); };
    Nouveau_ = new TKSbsSkinButton(Panel_);
    Nouveau_->SetCaption(ChaineRessourceQt(KSSelec_RS_Nouveau));
    Nouveau_->OnClick = [this](QWidget*) { Dialogue_.BoutonNouveau(); };

    Coche_ = ChargerImageRessource(TClasseGraphique::Png, "COCHEVERTE");
    CocheGrise_ = ChargerImageRessource(TClasseGraphique::Png, "CocheGrise");

    // The list asks the dialog.
    Liste_->SurRequeteSelection = [this](TKSSkinListe&, TListCoord c) {
        // Grid coordinates become data coordinates: fixed header rows are subtracted, and in check
        // mode the check column is not counted.
        return Dialogue_.DemandeSelection(c.Y - Liste_->Noyau().FixedRows(), ColonneDonnees(c.X));
    };
    Liste_->SurSelection = [this](TKSSkinListe&) { SelectionListe(); };
    Liste_->OnDblClick = [this](TKSSkinListe&) {
        // In click mode double clicks are handled by the viewport filter; otherwise the dialog
        // learns whether Shift or Control was held.
        if (!Dialogue_.ModeClic())
            Dialogue_.DoubleClic(
                (QGuiApplication::keyboardModifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) != 0);
    };
    Liste_->SurParseur = [this](TKSSkinListe&, const QString& Texte) -> std::int32_t {
        const int ligne = Dialogue_.AnalyserTexte(Texte);
        // The dialog answers a 0-based data row or a negative value for none; the list gets it
        // 1-based, data row 4 becoming 5, or -1.
        return ligne < 0 ? -1 : ligne + 1;
    };
    Liste_->SurAccederHint = [this](TKSSkinListe&, std::int32_t Colonne, std::int32_t Ligne, QString&, int&) {
        // Hint coordinates are lowered by one before use; a column that maps below 0 gives an
        // empty hint.
        const int c = ColonneDonnees(Colonne - 1);
        QString texte;
        if (c >= 0) Dialogue_.HintCellule(c, Ligne - 1, texte);
        return texte;
    };
    Liste_->SurAutoriserHint = [this](TKSSkinListe&, std::int32_t, const QString&) {
        return (Dialogue_.Options() & selec::kSelecToujoursHints) != 0;
    };
    Liste_->Liste().installEventFilter(this);
    // The viewport filter catches mouse presses for click mode; the list filter catches Escape.
    Liste_->Liste().viewport()->installEventFilter(this);

    // The dialog's skin, on the form and its list.
    if (Dialogue.SkinData()) {
        SetKSSkinData(Dialogue.SkinData());
        Liste_->SetKSSkinData(Dialogue.SkinData());
    }
    Dialogue_.AttacherFenetre(this);
    // First size: the minimum client width plus both borders; MettreEnPage resizes later.
    resize(kLargeurClientMin + 2 * BorderWidth(), 200);
}

// Stops a pending modal loop and gives a docked frame back to its parent, so it is not deleted
// with this window's children. Then removes the filters and detaches from the dialog if it is
// still its window.
TFenetreSelec::~TFenetreSelec() {
    if (Boucle_) Boucle_->quit();
    if (Cadre_) DesancrerCadre(Cadre_);
    Liste_->Liste().removeEventFilter(this);
    Liste_->Liste().viewport()->removeEventFilter(this);
    if (Dialogue_.Fenetre() == this) Dialogue_.AttacherFenetre(nullptr);
}

// Creates a window that owns the dialog and runs it with kSelecDetache added. Only a result of 3
// deletes the window here, and the dialog with it, and is passed on. Any other result answers 0
// and leaves the window alive; Liberer deletes such an owning window later.
int TFenetreSelec::ExecuterDetache(std::unique_ptr<TKSSelec> Dialogue, INotifiableSelec* Fournisseur,
                                   std::uint16_t Options) {
    auto* fenetre = new TFenetreSelec(*Dialogue);
    fenetre->DialoguePossede_ = std::move(Dialogue);
    const int r =
        fenetre->Dialogue_.Executer(Fournisseur, static_cast<std::uint16_t>(Options | selec::kSelecDetache));
    if (r == 3) delete fenetre;
    return r == 3 ? 3 : 0;
}

// Check image for a state: checked, partial, or an empty image that the drawing skips.
const QImage& TFenetreSelec::ImageCoche(int Etat) const {
    return Etat == selec::kEtatCochee ? Coche_ : Etat == selec::kEtatPartielle ? CocheGrise_ : Vide_;
}

// Column names are built from this, the first data column being TKSSelec_1.
QString TFenetreSelec::NomClasse() const {
    return QStringLiteral("TKSSelec");
}

// The minimum client width comes from the button widths and panel margins, the new button counted
// only with kSelecBoutonNouveau, and is never below kLargeurClientMin. The height is always
// kHauteurClientMin.
QSize TFenetreSelec::TailleClientMinimale() const {
    const int l =
        selec::LargeurMinimaleClient(Fermer_->width(), Valider_->width(), Nouveau_->width(), 2 * kMargePanel,
                                     (Dialogue_.Options() & selec::kSelecBoutonNouveau) != 0);
    return {std::max(kLargeurClientMin, l), kHauteurClientMin};
}

QSize TFenetreSelec::TailleClient() const {
    return contentsRect().size();
}

// In check mode grid column 0 is the check column, so data columns shift by one and the check
// column maps to -1.
int TFenetreSelec::ColonneDonnees(int ColonneGrille) const {
    return Dialogue_.ModeCochage() ? ColonneGrille - 1 : ColonneGrille;
}

// Ignored during layout, while the selection is being rebuilt, and in click mode. Otherwise it
// reports the selected data rows, lowered from 1-based, and refreshes the validate button.
void TFenetreSelec::SelectionListe() {
    if (EnDisposition_ || Dialogue_.ModeClic()) return;
    const TKrnStringListeNoyau& n = Liste_->Noyau();
    std::vector<int> lignes;
    for (std::uint32_t i = 1; i <= n.NombreLignesSelectionnees(); ++i)
        lignes.push_back(static_cast<int>(n.LigneSelectionnee(i)) - 1);
    Dialogue_.SelectionListeChangee(lignes);
    Valider_->setEnabled(Dialogue_.ValiderActif());
}

void TFenetreSelec::AutoriserRedimensionnement(bool Autorise) {
    SetResizeable(Autorise);
}

// Lays out, shows application-modal and blocks until Fermer or closeEvent quits the loop. Once
// Ferme_ is set, the loop is skipped, since a quit before exec would not end it.
void TFenetreSelec::MontrerModal() {
    setWindowModality(Qt::ApplicationModal);
    MettreEnPage();
    show();
    QEventLoop boucle;
    Boucle_ = &boucle;
    if (!Ferme_) ExecuterAttenteImbriquee([&] { return boucle.exec(); });
    Boucle_ = nullptr;
    hide();
}

// Non-blocking variant: lays out and shows, then returns.
void TFenetreSelec::Montrer() {
    MettreEnPage();
    show();
}

// Handles one pending platform message. Answers false when there is no application, or when it has
// ended before or after that message.
bool TFenetreSelec::TraiterMessages() {
    auto* application = plateforme::TApplicationPlateforme::Instance();
    if (!application || application->Termine()) return false;
    application->TraiterUnMessage();
    return !application->Termine();
}

// Marks the window closed and ends a modal wait. A non-modal window is also closed, which runs
// closeEvent; a modal one is left to MontrerModal, which hides it after the loop.
void TFenetreSelec::Fermer() {
    Ferme_ = true;
    if (Boucle_) Boucle_->quit();
    if (!(Dialogue_.Options() & selec::kSelecModal)) close();
}

void TFenetreSelec::Liberer() {
    // Only a window that owns its dialog, as ExecuterDetache creates, deletes itself, deferred to
    // the event loop.
    if (DialoguePossede_) deleteLater();
}

// Any close, the title bar included, ends the modal wait and tells the dialog after the base
// handling.
void TFenetreSelec::closeEvent(QCloseEvent* Evenement) {
    Ferme_ = true;
    if (Boucle_) Boucle_->quit();
    TKSSkinFormArrondie::closeEvent(Evenement);
    Dialogue_.FenetreFermee();
}

void TFenetreSelec::Redessiner() {
    Liste_->Liste().update();
}

// Refreshes the validate button's state, then focuses it or the window.
void TFenetreSelec::DonnerFocus(bool AValider) {
    Valider_->setEnabled(Dialogue_.ValiderActif());
    if (AValider)
        Valider_->setFocus();
    else
        setFocus();
}

// Borrows the frame: remembers its parent and width for DesancrerCadre and RepartirPourCadre,
// reparents it into this window and shows it; Disposer puts it at the top. Only the last frame
// docked is remembered.
void TFenetreSelec::AncrerCadre(QWidget* Cadre, bool AdopterPolice) {
    if (!Cadre) return;
    Cadre_ = Cadre;
    ParentCadre_ = Cadre->parentWidget();
    LargeurCadre_ = Cadre->width();
    if (AdopterPolice) setFont(Cadre->font());
    Cadre->setParent(this);
    Cadre->show();
}

void TFenetreSelec::DesancrerCadre(QWidget* Cadre) {
    // Ignores any frame but the docked one. The frame is hidden and handed back to its former
    // parent; the window is not laid out again here.
    if (!Cadre || Cadre != Cadre_) return;
    Cadre->hide();
    Cadre->setParent(ParentCadre_);
    Cadre_ = nullptr;
    ParentCadre_ = nullptr;
    LargeurCadre_ = 0;
}

// Rebuilds the grid's columns: an optional check column, then one data column per dialog width (a
// single 150 when there are none), sized by its absolute value. Each cell's drawing asks the
// dialog.
void TFenetreSelec::ConstruireColonnes() {
    Liste_->SupprimerColonnes();
    if (Dialogue_.ModeCochage()) {
        auto coche = [this](TKrnStringListeNoyau&, QPainter& p, std::int32_t, std::int32_t Ligne,
                            TListKrnDrawState, const TRectListe& R) {
            const QRect r(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top);
            p.fillRect(r, Qt::white);
            // Header rows give a negative data row and show the checked image.
            const int ligne = Ligne - Liste_->Noyau().FixedRows();
            // The dialog may draw the check cell itself as column -1; a true answer skips the
            // default image.
            if (Dialogue_.DessinerCellule(-1, ligne, r, &p, ligne >= 0 && Dialogue_.LigneCochee(ligne)))
                return;
            const QImage& image = ImageCoche(ligne < 0 ? selec::kEtatCochee : Dialogue_.EtatAffiche(ligne));
            if (!image.isNull())
                p.drawImage(r.x() + (r.width() - image.width()) / 2,
                            r.y() + (r.height() - image.height()) / 2, image);
        };
        Liste_->AjouterColonne(QStringLiteral("Coche"), Coche_.width() + 2, {}, {}, coche, {}, coche);
    }
    const auto& largeurs = Dialogue_.LargeursColonnes();
    const std::vector<int> effectives = largeurs.empty() ? std::vector<int>{150} : largeurs;
    for (std::size_t i = 0; i < effectives.size(); ++i) {
        const int colonne = static_cast<int>(i);
        // Default fill, font and alignment are worked out here. TexteCellule then receives the
        // text, format, rectangle, brush and font to adjust before drawing, and DessinerCellule
        // draws over the result.
        auto donnees = [this, colonne](TKrnStringListeNoyau&, QPainter& p, std::int32_t, std::int32_t Ligne,
                                       TListKrnDrawState Etat, const TRectListe& R) {
            QRect r(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top);
            const int ligne = Ligne - Liste_->Noyau().FixedRows();
            const bool entete = ligne < 0;
            const bool cochee = !entete && Dialogue_.LigneCochee(ligne);
            // Click mode shows no selection highlight.
            const bool selectionnee = !Dialogue_.ModeClic() && (Etat & gdSelected) != 0;
            QBrush pinceau(entete         ? QColor(0xE6, 0xE6, 0xE6)
                           : selectionnee ? QColor(0x31, 0x6A, 0xC5)
                                          : QColor(Qt::white));
            QFont police = p.font();
            // Headers and kSelecTexteCentre centre horizontally, others align left; every cell is
            // centred vertically.
            int format =
                (entete || (Dialogue_.Options() & selec::kSelecTexteCentre)) ? kFormatCentre : kFormatGauche;
            format |= kFormatCentreVertical;
            QString texte;
            Dialogue_.TexteCellule(colonne, ligne, texte, format, r, &pinceau, &police, cochee);
            p.save();
            p.setBrush(pinceau);
            p.setPen(selectionnee ? Qt::white : Qt::black);
            p.setFont(police);
            DessinerTexteCellule(p, r, 2, static_cast<unsigned>(format), texte, 2);
            p.restore();
            Dialogue_.DessinerCellule(colonne, ligne, r, &p, cochee);
        };
        Liste_->AjouterColonne(NomClasse() + QStringLiteral("_%1").arg(colonne + 1), std::abs(effectives[i]),
                               {}, {}, donnees, {}, donnees);
    }
}

// A full layout pass: list options, rows and header heights, grid lines, the selection, widths for
// a docked frame and the columns. It ends with the size from selec::TailleClient and the position
// near the anchor. Reentry is refused while it runs.
void TFenetreSelec::MettreEnPage() {
    if (EnDisposition_) return;
    EnDisposition_ = true;
    const selec::TOptionsListeSelec o = selec::OptionsListe(Dialogue_.Options());
    TKrnStringListeNoyau& n = Liste_->Noyau();
    TKrnOptions krn = 0;
    if (o.SansSelection) krn |= OptionKrn(SansSelection);
    if (o.AvecMultiSelec) krn |= OptionKrn(AvecMultiSelec);
    if (o.AvecModification) krn |= OptionKrn(AvecModification);
    if (o.AvecCreation) krn |= OptionKrn(AvecCreation);
    n.SetKrnOptions(krn);
    Nouveau_->setVisible((Dialogue_.Options() & selec::kSelecBoutonNouveau) != 0);

    const int entetes = Dialogue_.LignesEntete();
    const int lignes = Dialogue_.LignesDimensionnees();
    // Header rows come first, then the dialog's data rows; the selection is cleared before being
    // rebuilt from the dialog.
    Liste_->SetRowCount(entetes + Dialogue_.NombreLignes());
    n.SetFixedRows(entetes);
    n.ViderSelection();
    HauteurSupplementaire_ = 0;
    // A positive factor gives a header row its own height. HauteurSupplementaire_ keeps the extra
    // of the last such row, so a height of 27 gives 9.
    for (int i = 0; i < entetes; ++i) {
        const double facteur = Dialogue_.HauteursEntete()[static_cast<std::size_t>(i)];
        if (facteur > 0) {
            const int h = selec::HauteurEntete(facteur, kHauteurLigne);
            n.SetRowHeight(i, h);
            HauteurSupplementaire_ = h - kHauteurLigne;
        }
    }
    TListOptions options = n.Options();
    if (Dialogue_.Options() & selec::kSelecSansLignesVerticales)
        options &= ~OptionListe(goVertLine);
    else
        options |= OptionListe(goVertLine);
    n.SetOptions(options);
    // The dialog's values are 0-based data rows; out-of-range ones are skipped and the rest
    // selected 1-based.
    if (!Dialogue_.ModeClic())
        for (std::int32_t v : Dialogue_.Selection().Valeurs())
            if (v >= 0 && v < Dialogue_.NombreLignes())
                n.SelectionnerLigne(static_cast<std::uint32_t>(v) + 1);
    Valider_->setEnabled(Dialogue_.ValiderActif());
    // Widths for a docked frame are applied before ConstruireColonnes reads the dialog's widths.
    RepartirPourCadre();
    ConstruireColonnes();
    Disposer();

    // The client size for the rows, then the window around it.
    selec::TMesuresSelec m;
    m.LargeurNecessaire = Liste_->LargeurNecessaire();
    m.ListeGauche = kMargeListe;
    m.ListeMargeDroite = kMargeListe;
    // A docked frame's height pushes the list down.
    m.ListeHaut = kMargeListe + (Cadre_ ? Cadre_->height() : 0);
    m.ListeMargeBas = kMargeListe;
    m.HauteurLigne = kHauteurLigne;
    m.EpaisseurTrait = n.LargeurLigneHorizontale();
    m.HauteurPanel = kHauteurPanel;
    m.PanelMargeBas = kMargePanel;
    m.HauteurSupplementaire = HauteurSupplementaire_;
    // Never smaller than TailleClientMinimale.
    QSize client = selec::TailleClient(m, lignes).expandedTo(TailleClientMinimale());
    const QMargins marges = contentsMargins();
    resize(client.width() + marges.left() + marges.right(), client.height() + marges.top() + marges.bottom());
    // Laid out again at the final size before placing.
    Disposer();
    Placer();
    // Scrolled from the first row at the final size, then to the selection.
    if (n.RowCount() > n.FixedRows()) n.SetTopRow(n.FixedRows());
    if (!Dialogue_.ModeClic()) n.RendreSelectionVisible();
    EnDisposition_ = false;
}

// Stacks the frame at the client's top, the panel kMargePanel above its bottom, and the list
// between with kMargeListe around it, never at a negative height. A 300-high client without frame
// puts the panel at 271 and the list at 3, 262 high.
void TFenetreSelec::Disposer() {
    const QRect client = contentsRect();
    int haut = client.top();
    if (Cadre_) {
        Cadre_->setGeometry(client.left(), haut, client.width(), Cadre_->height());
        haut += Cadre_->height();
    }
    const int basPanel = client.bottom() + 1 - kMargePanel;
    Panel_->setGeometry(client.left() + kMargePanel, basPanel - kHauteurPanel,
                        client.width() - 2 * kMargePanel, kHauteurPanel);
    Liste_->setGeometry(
        client.left() + kMargeListe, haut + kMargeListe, client.width() - 2 * kMargeListe,
        std::max(0, basPanel - kHauteurPanel - kMargePanel - kMargeListe - haut - kMargeListe));
    // Buttons are right-aligned in the order cancel, validate, new, so cancel is rightmost; a
    // hidden new button takes no space.
    int x = Panel_->width();
    for (TKSbsSkinButton* b : {Fermer_, Valider_, Nouveau_}) {
        if (!b->isVisibleTo(Panel_) && b == Nouveau_) continue;
        x -= b->width();
        b->move(x, (kHauteurPanel - b->height()) / 2);
    }
}

void TFenetreSelec::Placer() {
    // Without an anchor the window stays where it is; otherwise it moves near the anchor within
    // its screen's available geometry.
    if (Dialogue_.Ancre().isEmpty()) return;
    QScreen* ecran = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!ecran) return;
    move(selec::PlacerPresAncre(Dialogue_.Ancre(), size(), ecran->availableGeometry()));
    // A non-modal dialog forgets the anchor after one placement, so later layouts keep the window
    // where it is.
    if (!(Dialogue_.Options() & selec::kSelecModal)) Dialogue_.OublierAncre();
}

// Gathers what AppliquerLargeurs needs to share Largeur among the columns: the dialog widths (150
// by default), the check column and the minimum widths of list and client.
selec::TRepartitionLargeurs TFenetreSelec::Repartition(int Largeur) const {
    selec::TRepartitionLargeurs r;
    r.Largeurs = Dialogue_.LargeursColonnes();
    if (r.Largeurs.empty()) r.Largeurs = {150};
    r.LargeurCoche = Dialogue_.ModeCochage() ? Coche_.width() + 2 : 0;
    r.LargeurDonnee = Largeur;
    r.LargeurMinimale = Liste_->LargeurMinimale() + 2 * kMargeListe;
    r.LargeurClientMinimale = TailleClientMinimale().width();
    return r;
}

void TFenetreSelec::RedistribuerLargeurs(int LargeurClient) {
    // When the dialog changes its widths, the whole layout is redone.
    if (Dialogue_.AppliquerLargeurs(Repartition(LargeurClient))) MettreEnPage();
}

// With a docked frame wider than the list needs, counting check, minimum and absolute column
// widths, the widths are spread over the frame's width instead of the window's. A 400-pixel frame
// against a 180 sum applies them; a 150-pixel one leaves them.
void TFenetreSelec::RepartirPourCadre() {
    if (!Cadre_ || LargeurCadre_ <= 0) return;
    selec::TRepartitionLargeurs r = Repartition(LargeurCadre_);
    int liste = r.LargeurCoche + Liste_->LargeurMinimale();
    for (int l : r.Largeurs)
        liste += std::abs(l);
    if (LargeurCadre_ <= liste) return;
    r.LargeurDeLaFenetre = false;
    Dialogue_.AppliquerLargeurs(r);
}

void TFenetreSelec::resizeEvent(QResizeEvent* Evenement) {
    TKSSkinFormArrondie::resizeEvent(Evenement);
    // Resizes made by MettreEnPage stop here, after the base handling.
    if (EnDisposition_) return;
    // A size the user gives: the shares of the free width are recomputed and the window lays itself out.
    EnDisposition_ = true;
    Disposer();
    EnDisposition_ = false;
    // Only a resizable, visible window redistributes, and that can run MettreEnPage again.
    if (Resizeable() && isVisible()) RedistribuerLargeurs(contentsRect().width());
}

void TFenetreSelec::keyPressEvent(QKeyEvent* Evenement) {
    const QString texte = Evenement->text();
    // A printable character typed while the grid lacks focus goes to the list core's Caractere
    // instead of the form.
    if (!texte.isEmpty() && texte.at(0).isPrint() && !Liste_->Liste().hasFocus()) {
        Liste_->Noyau().Caractere(texte.at(0));
        return;
    }
    TKSSkinFormArrondie::keyPressEvent(Evenement);
}

void TFenetreSelec::changeEvent(QEvent* Evenement) {
    TKSSkinFormArrondie::changeEvent(Evenement);
    // Losing activation to another window of this application while shown and not closed tells the
    // dialog. When another application takes it, activeWindow is null and nothing is said.
    if (Evenement->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow() && !Ferme_ &&
        QApplication::activeWindow() != nullptr)
        Dialogue_.PerteFocus();
}

bool TFenetreSelec::eventFilter(QObject* Objet, QEvent* Evenement) {
    // The list keeps every key it gets: Escape is the cancel button's.
    if (Objet == &Liste_->Liste() && Evenement->type() == QEvent::KeyPress) {
        auto* touche = static_cast<QKeyEvent*>(Evenement);
        if (touche->key() == Qt::Key_Escape && touche->modifiers() == Qt::NoModifier) {
            Dialogue_.BoutonFermer();
            return true;
        }
        // Other keys go on to the list.
        return false;
    }
    // In click mode, a left press or double click on a data row is handed to the dialog with its
    // cell rectangle and consumed, so the list does not see it.
    if (Objet == Liste_->Liste().viewport() && Dialogue_.ModeClic() &&
        (Evenement->type() == QEvent::MouseButtonPress || Evenement->type() == QEvent::MouseButtonDblClick)) {
        auto* souris = static_cast<QMouseEvent*>(Evenement);
        if (souris->button() != Qt::LeftButton) return false;
        const QPoint pos = souris->position().toPoint();
        const TKrnStringListeNoyau& n = Liste_->Noyau();
        const TListCoord c = n.CelluleSousPoint(pos.x(), pos.y());
        // Presses outside data rows go on to the list.
        if (!n.EstLigneDonnees(c.Y)) return false;
        const TRectListe r = n.RectangleCellules(c.X, c.Y, c.X, c.Y);
        Dialogue_.PressionLigne(c.Y - n.FixedRows(), ColonneDonnees(c.X),
                                QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top),
                                Evenement->type() == QEvent::MouseButtonDblClick);
        // The grid is repainted after the dialog has handled the press.
        Liste_->Liste().update();
        return true;
    }
    return TKSSkinFormArrondie::eventFilter(Objet, Evenement);
}

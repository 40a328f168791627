/*
 * Builds the sorted list composite and keeps its band, cursors and inner list laid out. The
 * constructor creates the band, both cursors on it, the inner list, then the sort rules over the
 * list's column core, and routes the rules' and the core's notifications to the composite's own
 * events. Layout runs from Disposer, which sizes the band and the list, into PlacerCurseurs, which
 * asks the rules where the cursors go. Both do nothing while Liste_ is null, which is the case
 * before the inner list exists and after the destructor deletes it.
 */
#include "ui/lists/triee/krn_sorted_string_list.h"

#include "ui/controls/panel_krn.h"
#include "ui/lists/krn_string_list.h"
#include "ui/lists/triee/curseur_tri.h"

TKrnSortedStringList::TKrnSortedStringList(QWidget* Parent)
    : QWidget(Parent), Bande_(new TKrnPanel(this)), Curseurs_{nullptr, nullptr}, Liste_(nullptr) {
    Bande_->setObjectName(QStringLiteral("BandeTri"));
    Bande_->SetBevelOuter(TBiseauPanel::bvLowered);
    // Cursor numbers 1 and 2 sit at indices 0 and 1, the mapping Curseur(K) uses.
    Curseurs_[0] = new triee::TCurseurTri(*this, 1, Bande_);
    Curseurs_[1] = new triee::TCurseurTri(*this, 2, Bande_);
    Liste_ = new TKrnStringList(this);
    Liste_->setObjectName(QStringLiteral("ListeTriee"));
    // Focus given to the composite passes to the inner list, which handles the keys.
    setFocusProxy(Liste_);
    setFocusPolicy(Qt::StrongFocus);

    // The rules hold the column core, so they can only be built once the inner list exists.
    TKrnStringListeNoyau& n = Colonnes();
    Regles_ = std::make_unique<TReglesTri>(n);
    Regles_->SurTrierColonnes = [this](TypeTrisChanges Changes) {
        if (SurTrierColonnes) SurTrierColonnes(Changes);
    };
    Regles_->SurInverserTri = [this](TypeTrisChanges Changes) {
        if (SurInverserTri) SurInverserTri(Changes);
    };
    Regles_->SurRepeindre = [this] { Repeindre(); };
    // The column and scroll notifications move the cursors before the owner hears of them.
    n.OnColumnMoved = [this](std::int32_t De, std::int32_t A) {
        Disposer();
        if (OnColumnMoved) OnColumnMoved(De, A);
    };
    n.OnColWidthsChanged = [this] {
        Disposer();
        if (OnColWidthsChanged) OnColWidthsChanged();
    };
    n.SurTailleColonneChangee = [this](std::int32_t Numero) {
        Disposer();
        if (SurTailleColonneChangee) SurTailleColonneChangee(Numero);
    };
    n.OnTopLeftChanged = [this] {
        Disposer();
        if (OnTopLeftChanged) OnTopLeftChanged();
    };

    // Starts with no sort: the band and both cursors are hidden and the list takes the whole
    // control.
    SetNombreTris(0);
    // Initial size comes from the core's defaults, column count times default width by row count
    // times default row height.
    resize(n.ColCount() * n.DefaultColWidth(), n.RowCount() * n.DefaultRowHeight());
    Disposer();
}

TKrnSortedStringList::~TKrnSortedStringList() {
    // The list's notifications may run while its widget goes: they must not reach a half-destroyed composite.
    TKrnStringListeNoyau& n = Colonnes();
    n.OnColumnMoved = nullptr;
    n.OnColWidthsChanged = nullptr;
    n.SurTailleColonneChangee = nullptr;
    n.OnTopLeftChanged = nullptr;
    // Deleted here while Regles_ still exists; the null left behind turns any later Disposer or
    // PlacerCurseurs call into a no-op.
    delete Liste_;
    Liste_ = nullptr;
}

TKrnStringListeNoyau& TKrnSortedStringList::Colonnes() { return Liste_->Colonnes(); }
const TKrnStringListeNoyau& TKrnSortedStringList::Colonnes() const { return Liste_->Colonnes(); }

int TKrnSortedStringList::NombreTris() const { return Regles_->NombreTris(); }

void TKrnSortedStringList::SetNombreTris(int N) {
    Regles_->SetNombreTris(N);
    // The rules clamp the count, so the visibility uses the stored value: asking for 5 gives 2,
    // and -1 gives 0.
    const int n = Regles_->NombreTris();
    Curseurs_[0]->setVisible(n >= 1);
    Curseurs_[1]->setVisible(n >= 2);
    Bande_->setVisible(n > 0);
    Disposer();
}

std::int32_t TKrnSortedStringList::ColonneCurseur(int K) const { return Regles_->ColonneCurseur(K); }

void TKrnSortedStringList::DefinirColonneCurseur(int K, std::int32_t Colonne) {
    Regles_->DefinirColonneCurseur(K, Colonne);
    PlacerCurseurs();
}

std::int32_t TKrnSortedStringList::AjouterColonne(const QString& Nom, std::int32_t Largeur, const QString& Bulle,
                                                  TProcSaisieColonne Saisie, TProcDessinColonne Donnees,
                                                  TProcDessinColonne Creation, TProcDessinColonne Entete) {
    const std::int32_t numero = Colonnes().AjouterColonne(Nom, Largeur, Bulle, std::move(Saisie), std::move(Donnees),
                                                          std::move(Creation), std::move(Entete));
    PlacerCurseurs();
    return numero;
}

void TKrnSortedStringList::SupprimerColonnes() {
    Colonnes().SupprimerColonnes();
    PlacerCurseurs();
}

void TKrnSortedStringList::DefinirNombreLignes(std::int32_t Nombre, int ModeDefilement, std::int32_t Premier) {
    Liste_->DefinirNombreLignes(Nombre, ModeDefilement, Premier);
}

int TKrnSortedStringList::LargeurNecessaire() const { return Colonnes().LargeurNecessaire(); }

void TKrnSortedStringList::resizeEvent(QResizeEvent* Evenement) {
    QWidget::resizeEvent(Evenement);
    Disposer();
}

void TKrnSortedStringList::Disposer() {
    if (Liste_ == nullptr) return;
    // With one sort on a 300×150 control, the band is (0, 0, 300, 20) and the list is (0, 20, 300,
    // 130).
    const int bande = Regles_->NombreTris() > 0 ? kHauteurBandeListeTriee : 0;
    const QRect limitesBande(0, 0, width(), bande);
    // Setting only on change avoids resize events that would run the layout again.
    if (Bande_->geometry() != limitesBande) Bande_->setGeometry(limitesBande);
    // The max keeps the list's height at 0 or more when the control is lower than the band.
    const QRect limitesListe(0, bande, width(), std::max(height() - bande, 0));
    if (Liste_->geometry() != limitesListe) Liste_->setGeometry(limitesListe);
    PlacerCurseurs();
}

void TKrnSortedStringList::PlacerCurseurs() {
    if (Liste_ == nullptr) return;
    // The rules recompute the cursors' columns first, so the positions below use the current
    // columns.
    Regles_->ReplacerCurseurs();
    for (triee::TCurseurTri* curseur : Curseurs_) {
        // Starts from the current x, which a dragged cursor keeps.
        int gauche = curseur->x();
        // A cursor being dragged follows the mouse, not its column.
        if (!curseur->Glissement()) Regles_->GaucheCurseur(curseur->Numero(), curseur->LargeurImage(), gauche);
        curseur->Placer(gauche, Bande_->height());
    }
}

void TKrnSortedStringList::Repeindre() {
    for (triee::TCurseurTri* curseur : Curseurs_) curseur->update();
    Bande_->update();
    // The rows are drawn in the list's viewport, so the viewport is repainted rather than only the
    // list widget.
    Liste_->viewport()->update();
    update();
}

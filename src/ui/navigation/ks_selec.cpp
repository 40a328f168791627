/*
 * Implements the pick list's behaviour declared in ks_selec.h. Executer applies the options, has
 * the provider prepare and load, and then either runs the window's modal loop, shows it detached,
 * or pumps messages until Resultat_ is set. Window input (Valider, Recharger, PressionLigne,
 * DoubleClic, SelectionListeChangee, PerteFocus) ends in Fermer, which keeps only the first
 * non-zero result; most handlers do nothing once a result exists. Every provider load goes through
 * ChargerFournisseur, which clamps the row count before the selection is replaced.
 * TKSSelecAvecHandlers routes the cell virtuals to optional std::function handlers.
 */
#include "ui/navigation/ks_selec.h"

#include <stdexcept>

using namespace selec;

TKSSelec::TKSSelec(const QRect& Ancre, TKSbsSkinData* SkinData, const QString& Titre)
    : Ancre_(Ancre), SkinData_(SkinData), Titre_(Titre) {}

TKSSelec::~TKSSelec() = default;

// The whole table is replaced, and each width is normalised on the way in; an empty input leaves
// an empty table.
void TKSSelec::DefinirLargeursColonnes(const std::vector<int>& Largeurs) {
    Largeurs_.clear();
    for (int l : Largeurs)
        Largeurs_.push_back(LargeurNormalisee(l));
}

// A negative first line is clamped to 0, for example -3 becomes 0; the column is stored unchecked.
void TKSSelec::DefinirRecherche(bool Ordonnee, int PremiereLigne, int Colonne) noexcept {
    RechercheOrdonnee_ = Ordonnee;
    RecherchePremiereLigne_ = PremiereLigne < 0 ? 0 : PremiereLigne;
    RechercheColonne_ = Colonne;
}

int TKSSelec::LignesDimensionnees() const noexcept {
    return selec::LignesDimensionnees(NombreLignesVisibles_, NombreLignes_, LignesEntete());
}

// A refused distribution (an empty optional) leaves the previous widths in place.
bool TKSSelec::AppliquerLargeurs(const TRepartitionLargeurs& Repartition) {
    auto largeurs = RepartirLargeurs(Repartition);
    if (!largeurs) return false;
    Largeurs_ = std::move(*largeurs);
    return true;
}

// Execute_ is set before any other work, so a second call throws even if the first one returned
// early with 3.
int TKSSelec::Executer(INotifiableSelec* Fournisseur, std::uint16_t Options) {
    if (Execute_) throw std::logic_error("TKSSelec::Executer: a dialog is executed once");
    Execute_ = true;
    Options_ = OptionsEffectives(Options);
    Fournisseur_ = Fournisseur;
    if (Fenetre_) Fenetre_->AutoriserRedimensionnement((Options_ & kSelecRedimensionnable) != 0);
    if (Fournisseur_) {
        Fournisseur_->Preparer(*this);
        // Loading happens before anything is shown, so an abort answers 3 without the window ever
        // appearing.
        if (ChargerFournisseur(false)) {
            Resultat_ = 3;
            return 3;
        }
    }
    if (Options_ & kSelecModal) {
        if (Fenetre_) Fenetre_->MontrerModal();
        // If the modal loop returns with no result, for example because there is no window, the
        // result becomes 2 (cancelled).
        if (Resultat_ == 0) Resultat_ = 2;
        return Resultat_;
    }
    // A detached window answers 0 at once; its real result arrives later through Fermer or
    // FenetreFermee.
    if (Options_ & kSelecDetache) {
        if (Fenetre_) Fenetre_->Montrer();
        return 0;
    }
    if (Fenetre_) Fenetre_->Montrer();
    while (Resultat_ == 0) {
        // Inside this loop the input handlers set Resultat_; with no window, the loop ends on its
        // first pass with 3.
        if (!Fenetre_ || !Fenetre_->TraiterMessages()) {
            // The application is ending: the window goes without a choice.
            Resultat_ = 3;
            if (Fenetre_) Fenetre_->Fermer();
            break;
        }
    }
    return Resultat_;
}

// Charger with the dialog's selection and row count; True when the provider asks to stop.
bool TKSSelec::ChargerFournisseur(bool Recharger) {
    // The selection is handed over as a copy the provider may edit, and the current count is
    // passed in so that a provider which leaves it alone keeps it. A count of -5 becomes 0.
    std::vector<std::int32_t> selection = Selection_.Valeurs();
    int nombre = NombreLignes_;
    const bool arret = Fournisseur_->Charger(*this, selection, Recharger, nombre);
    // A provider's count is checked before the list is sized on it.
    NombreLignes_ = nombre < 0 ? 0 : nombre;
    Selection_.Assigner(std::move(selection));
    return arret;
}

void TKSSelec::SignalerSelection() {
    if (Fournisseur_) Fournisseur_->SelectionChangee(*this, Selection_.Valeurs());
}

// The provider's Valider is asked first; if it refuses, the list is loaded again with Recharger
// False (True aborts with 3); otherwise the window is laid out again. Unlike Recharger, this path
// does not call SelectionChangee.
void TKSSelec::Valider() {
    if (Resultat_ != 0) return;
    if (!Fournisseur_) {
        Fermer(1);
        return;
    }
    if (Fournisseur_->Valider(*this, Selection_.Valeurs())) {
        Fermer(1);
        return;
    }
    if (ChargerFournisseur(false)) {
        Fermer(3);
        return;
    }
    if (Fenetre_) Fenetre_->MettreEnPage();
}

void TKSSelec::Recharger() {
    if (!Fournisseur_ || Resultat_ != 0) return;
    // The provider's selection may have changed during the reload, so SelectionChangee is sent
    // before the layout.
    if (ChargerFournisseur(true)) {
        Fermer(3);
        return;
    }
    SignalerSelection();
    if (Fenetre_) Fenetre_->MettreEnPage();
}

void TKSSelec::BoutonNouveau() {
    if (Fournisseur_ && Fournisseur_->Nouveau(*this)) Recharger();
}

void TKSSelec::Fermer(int Resultat) {
    // The first result wins: a later Fermer, such as a focus loss after validation, neither
    // overwrites it nor closes the window twice.
    if (Resultat_ != 0) return;
    Resultat_ = Resultat;
    if (Fenetre_) Fenetre_->Fermer();
}

void TKSSelec::FenetreFermee() {
    // A window closed without a recorded result counts as cancelled.
    if (Resultat_ == 0) Resultat_ = 2;
    if ((Options_ & kSelecDetache) && Fenetre_) Fenetre_->Liberer();
}

void TKSSelec::PerteFocus() {
    if (!(Options_ & kSelecResteOuverte)) Fermer(2);
}

int TKSSelec::EtatLigne(int Ligne) {
    if (!Fournisseur_) return kEtatDecochee;
    const int etat = Fournisseur_->EtatLigne(*this, Ligne);
    // Any provider state other than ticked or partly ticked is read as unticked, so an
    // out-of-range value such as 7 shows as 0.
    return etat == kEtatCochee || etat == kEtatPartielle ? etat : kEtatDecochee;
}

int TKSSelec::EtatAffiche(int Ligne) {
    return Selection_.EtatAffiche(Ligne, EtatLigne(Ligne));
}

bool TKSSelec::LigneCochee(int Ligne) {
    // In check mode the shown state combines the provider's state with the selection; otherwise
    // only membership in the selection counts.
    if (ModeCochage()) return EtatAffiche(Ligne) == kEtatCochee;
    return Selection_.Contient(Ligne);
}

void TKSSelec::BasculerLigne(int Ligne) {
    Selection_.Basculer(Ligne, EtatLigne(Ligne));
    SignalerSelection();
}

void TKSSelec::PressionLigne(int Ligne, int Colonne, const QRect& Cellule, bool Double) {
    // Only click mode, a data row in range and no result yet are handled. DemandeSelection runs
    // before ClicCellule so that DernierClicSelectionnable_ is updated even when the cell click
    // consumes the press; column -1 (the check column) skips ClicCellule.
    if (!ModeClic() || Ligne < 0 || Ligne >= NombreLignes_ || Resultat_ != 0) return;
    const bool selectionnable = DemandeSelection(Ligne, Colonne);
    if (Colonne >= 0 && Fournisseur_) {
        switch (Fournisseur_->ClicCellule(*this, Ligne, Cellule, Colonne)) {
            case 1:
                Recharger();
                return;
            case 2:
                if (Fenetre_) Fenetre_->Redessiner();
                return;
            default:
                break;
        }
    }
    if (!ModeCochage() || !selectionnable) return;
    // Example: with an empty selection, a press on row 4 gives {4}, and the following double press
    // validates. Had row 2 already been selected, the double press would do nothing.
    if (!Double) {
        SelectionVideAvantPression_ = Selection_.EstVide();
        BasculerLigne(Ligne);
        if (Fenetre_) Fenetre_->Redessiner();
    } else if (SelectionVideAvantPression_ && Selection_.Nombre() == 1) {
        Valider();
    }
}

void TKSSelec::DoubleClic(bool ShiftOuCtrl) {
    // Only handled outside click mode; the selectable flag comes from the last DemandeSelection.
    if (ModeClic() || Resultat_ != 0) return;
    if (DernierClicSelectionnable_ && !Selection_.EstVide() && !ShiftOuCtrl) Valider();
}

void TKSSelec::SelectionListeChangee(const std::vector<int>& LignesListe) {
    if (ModeClic()) return;
    std::vector<std::int32_t> lignes;
    // Rows outside 0..NombreLignes_-1 are dropped: list rows {-1, 2, 9} with 5 rows give {2}.
    for (int l : LignesListe)
        if (l >= 0 && l < NombreLignes_) lignes.push_back(l);
    Selection_.Assigner(std::move(lignes));
    if (Fenetre_) Fenetre_->DonnerFocus(!Selection_.EstVide());
    SignalerSelection();
}

bool TKSSelec::DemandeSelection(int Ligne, int Colonne) {
    DernierClicSelectionnable_ =
        Fournisseur_ ? Fournisseur_->LigneSelectionnable(*this, Ligne, Colonne) : true;
    return DernierClicSelectionnable_;
}

int TKSSelec::AnalyserTexte(const QString& Texte) {
    // When ChercherTexte answers -2, the default search reads the search column through
    // TexteCellule, passing each row's ticked state. Any final answer outside the data rows
    // becomes -1.
    if ((Options_ & kSelecSansRecherche) || NombreLignes_ <= 0 || Texte.isEmpty()) return -1;
    int ligne = ChercherTexte(Texte);
    if (ligne == -2) {
        ligne = RechercheParDefaut(Texte, RechercheOrdonnee_, RecherchePremiereLigne_, NombreLignes_,
                                   [this](int l) {
                                       QString texte;
                                       int format = 0;
                                       QRect rectangle;
                                       TexteCellule(RechercheColonne_, l, texte, format, rectangle, nullptr,
                                                    nullptr, LigneCochee(l));
                                       return texte;
                                   });
    }
    return ligne >= 0 && ligne < NombreLignes_ ? ligne : -1;
}

// These base cell operations give an empty text, draw nothing (False) and no hint.
void TKSSelec::TexteCellule(int, int, QString& Texte, int&, QRect&, QBrush*, QFont*, bool) {
    Texte.clear();
}

bool TKSSelec::DessinerCellule(int, int, const QRect&, QPainter*, bool) {
    return false;
}

int TKSSelec::ChercherTexte(const QString& Texte) {
    // Without a provider the answer is -2, so AnalyserTexte falls back to the default search.
    return Fournisseur_ ? Fournisseur_->ChercherTexte(*this, Texte) : -2;
}

void TKSSelec::HintCellule(int, int, QString& Texte) {
    Texte.clear();
}

TKSSelecAvecHandlers::TKSSelecAvecHandlers(THandlerHint SurHint, THandlerDessin SurDessin,
                                           THandlerTexte SurTexte, const QRect& Ancre,
                                           TKSbsSkinData* SkinData, const QString& Titre)
    : TKSSelec(Ancre, SkinData, Titre),
      SurHint_(std::move(SurHint)),
      SurDessin_(std::move(SurDessin)),
      SurTexte_(std::move(SurTexte)) {}

void TKSSelecAvecHandlers::TexteCellule(int Colonne, int Ligne, QString& Texte, int& Format, QRect& Rectangle,
                                        QBrush* Pinceau, QFont* Police, bool Cochee) {
    // The text is cleared first, so a missing handler, or one that writes nothing, leaves an empty
    // text.
    Texte.clear();
    if (SurTexte_) SurTexte_(*this, Colonne, Ligne, Texte, Format, Rectangle, Pinceau, Police, Cochee);
}

bool TKSSelecAvecHandlers::DessinerCellule(int Colonne, int Ligne, const QRect& Rectangle, QPainter* Canevas,
                                           bool Cochee) {
    return SurDessin_ ? SurDessin_(*this, Colonne, Ligne, Rectangle, Canevas, Cochee) : false;
}

void TKSSelecAvecHandlers::HintCellule(int Colonne, int Ligne, QString& Texte) {
    Texte.clear();
    if (SurHint_) SurHint_(*this, Colonne, Ligne, Texte);
}

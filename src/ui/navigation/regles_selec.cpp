/*
 * Implements the widget-free rules declared in the header as free functions plus one stateful
 * class. Every member of TSelectionSelec uses the same unsigned ordering, so Contient's binary
 * search and the lower_bound in Ajouter and Retirer are correct only while Valeurs_ stays sorted
 * that way. Assigner establishes that order, and the other members keep it. The sizing, width,
 * placement and search functions keep no state and work only from their arguments.
 */
#include "ui/navigation/regles_selec.h"

#include <algorithm>
#include <numeric>

namespace selec {

namespace {

// The selection's order: unsigned, so that the untick marks (negative) follow the rows.
bool AvantNonSigne(std::int32_t a, std::int32_t b) noexcept {
    // As unsigned, ~0 (-1) becomes the largest value, so every mark sorts after every row, and the
    // marks run from ~big to ~0: for example {0, 2, ~1, ~0}.
    return static_cast<std::uint32_t>(a) < static_cast<std::uint32_t>(b);
}

}  // namespace

std::uint16_t OptionsEffectives(std::uint16_t Options) noexcept {
    if (Options & kSelecCochage)
        Options = static_cast<std::uint16_t>((Options | kSelecModeClic) & ~kSelecMultiSelection);
    return Options;
}

TOptionsListeSelec OptionsListe(std::uint16_t Options) noexcept {
    TOptionsListeSelec o;
    // Click mode takes priority: AvecMultiSelec then stays false even when the multi-selection bit
    // is set.
    if (Options & kSelecModeClic)
        o.SansSelection = true;
    else
        o.AvecMultiSelec = (Options & kSelecMultiSelection) != 0;
    o.AvecModification = (Options & kSelecModification) != 0;
    o.AvecCreation = (Options & kSelecCreation) != 0;
    return o;
}

void TSelectionSelec::Assigner(std::vector<std::int32_t> Valeurs) {
    std::sort(Valeurs.begin(), Valeurs.end(), AvantNonSigne);
    // std::unique drops only adjacent repeats, which is why the sort must come first.
    Valeurs.erase(std::unique(Valeurs.begin(), Valeurs.end()), Valeurs.end());
    Valeurs_ = std::move(Valeurs);
}

bool TSelectionSelec::Contient(std::int32_t Valeur) const noexcept {
    return std::binary_search(Valeurs_.begin(), Valeurs_.end(), Valeur, AvantNonSigne);
}

void TSelectionSelec::Ajouter(std::int32_t Valeur) {
    auto it = std::lower_bound(Valeurs_.begin(), Valeurs_.end(), Valeur, AvantNonSigne);
    // Inserting at the lower bound keeps the order, and a value already present is not added
    // twice.
    if (it == Valeurs_.end() || *it != Valeur) Valeurs_.insert(it, Valeur);
}

void TSelectionSelec::Retirer(std::int32_t Valeur) noexcept {
    auto it = std::lower_bound(Valeurs_.begin(), Valeurs_.end(), Valeur, AvantNonSigne);
    if (it != Valeurs_.end() && *it == Valeur) Valeurs_.erase(it);
}

int TSelectionSelec::EtatAffiche(int Ligne, int Etat) const noexcept {
    // If both r and ~r are present, which Assigner allows, the tick mark wins.
    if (Contient(Ligne)) return kEtatCochee;
    if (Contient(~Ligne)) return kEtatDecochee;
    return Etat;
}

void TSelectionSelec::Basculer(int Ligne, int Etat) {
    int courant;
    if (Contient(Ligne)) {
        Retirer(Ligne);
        courant = kEtatCochee;
    } else if (Contient(~Ligne)) {
        Retirer(~Ligne);
        courant = kEtatDecochee;
    } else {
        courant = Etat;
    }
    // With provider state 2 and no mark: current is 2, so tick r. Next toggle: the tick is
    // removed, current is 1, and the partly rule adds ~r. Next toggle: the untick is removed,
    // current is 0, nothing is added, and the row shows partly again.
    if (courant == Etat || (Etat == kEtatPartielle && courant == kEtatCochee))
        Ajouter(courant == kEtatCochee ? ~Ligne : Ligne);
}

int LignesDimensionnees(int NombreLignesVisibles, int NombreLignes, int LignesEntete) noexcept {
    // For example, 0 visible rows with 7 rows gives 7; 25 visible with 1 row gives 2; 4 visible
    // with 10 rows gives 4. Negative counts of rows or header rows count as 0.
    NombreLignes = std::max(NombreLignes, 0);
    int n = NombreLignesVisibles;
    if (n <= 0)
        n = NombreLignes;
    else if (n >= NombreLignes)
        n = std::max(NombreLignes, 2);
    return n + std::max(LignesEntete, 0);
}

int HauteurEntete(double Facteur, int HauteurDefaut) noexcept {
    // The negated test also sends NaN to the default height; 1.5 with a default of 18 gives 27.
    if (!(Facteur > 0)) return HauteurDefaut;
    return static_cast<int>(Facteur * HauteurDefaut);
}

int LargeurNormalisee(int Largeur) noexcept {
    if (Largeur > 0 && Largeur < 10) return 10;
    if (Largeur < 0 && Largeur > -10) return -10;
    return Largeur;
}

std::optional<std::vector<int>> RepartirLargeurs(const TRepartitionLargeurs& R) {
    int fixes = R.LargeurCoche;
    long long parts = 0;
    for (int l : R.Largeurs) {
        if (l < 0) fixes += -l;
        if (l > 0) parts += l;
    }
    int libre = R.LargeurDonnee - (R.LargeurDeLaFenetre ? R.LargeurMinimale : 0);
    libre = std::max(libre, R.LargeurClientMinimale - R.LargeurMinimale);
    // Flooring at the fixed total before subtracting it keeps the free width at 0 or more.
    libre = std::max(libre, fixes);
    libre -= fixes;
    std::vector<int> resultat = R.Largeurs;
    // With no positive width there is nothing to share, and the widths come back unchanged.
    if (parts == 0) return resultat;
    long long reparti = 0;
    int derniere = -1;
    for (std::size_t i = 0; i < resultat.size(); ++i) {
        if (resultat[i] <= 0) continue;
        // Each share rounds down; for example, shares {1, 2} of 100 give 33 and 66.
        long long l = static_cast<long long>(resultat[i]) * libre / parts;
        if (l < 10) return std::nullopt;
        resultat[i] = static_cast<int>(l);
        reparti += l;
        derniere = static_cast<int>(i);
    }
    // The rounding remainder goes to the last sharing column, so {1, 2} of 100 ends as {33, 67}.
    // derniere is set here, because a positive share total means at least one positive width.
    resultat[static_cast<std::size_t>(derniere)] += static_cast<int>(libre - reparti);
    return resultat;
}

int LargeurMinimaleClient(int LargeurAnnuler, int LargeurValider, int LargeurNouveau, int MargesPanel,
                          bool AvecNouveau) noexcept {
    return LargeurAnnuler + LargeurValider + MargesPanel + (AvecNouveau ? LargeurNouveau : 0);
}

QSize TailleClient(const TMesuresSelec& M, int Lignes) noexcept {
    const int largeur = M.LargeurNecessaire + M.ListeGauche + M.ListeMargeDroite;
    // Each row adds its height plus one line thickness; one more line, the panel and twice its
    // bottom margin follow. With the default measures and 3 rows, that is 3 * 19 + 1 + 26 = 84
    // plus the zero margins.
    const int hauteur = M.ListeMargeBas + (M.HauteurLigne + M.EpaisseurTrait) * Lignes + M.ListeHaut +
                        M.EpaisseurTrait + M.HauteurPanel + 2 * M.PanelMargeBas + M.HauteurSupplementaire;
    return {largeur, hauteur};
}

QPoint PlacerPresAncre(const QRect& Ancre, QSize Taille, const QRect& Ecran) noexcept {
    const int droite = Ancre.x() + Ancre.width();
    const int bas = Ancre.y() + Ancre.height();
    const int ecranDroite = Ecran.x() + Ecran.width();
    const int ecranBas = Ecran.y() + Ecran.height();
    int x = droite + 5;
    int y = bas + 5;
    const int depassementX = x + Taille.width() - ecranDroite;
    const bool passeDroite = depassementX > 0;
    const bool passeBas = y + Taille.height() > ecranBas;
    // For example, an anchor at (300,200) of 20x10 and a 150x100 window on a 400x300 screen start
    // at (325,215). That overflows both edges, and since the window is wider than high it goes to
    // (145,200).
    if (passeDroite && passeBas) {
        if (Taille.width() > Taille.height()) {
            y = ecranBas - Taille.height();
            x = Ancre.x() - Taille.width() - 5;
        } else {
            y = Ancre.y() - Taille.height() - 5;
            x -= depassementX;
        }
    } else if (passeDroite) {
        x -= depassementX;
    } else if (passeBas) {
        y = ecranBas - Taille.height();
    }
    return {x, y};
}

int RechercheParDefaut(const QString& Texte, bool Ordonnee, int PremiereLigne, int NombreLignes,
                       const TTexteLigne& TexteLigne) {
    // An empty text or no rows answers -1 before any row text is fetched.
    if (Texte.isEmpty() || NombreLignes <= 0) return -1;
    // A negative first row starts the scan at row 0.
    for (int ligne = std::max(PremiereLigne, 0); ligne < NombreLignes; ++ligne) {
        const QString t = TexteLigne(ligne).trimmed();
        // Only the fetched text is trimmed; the typed text is compared as given.
        if (Ordonnee ? t.compare(Texte, Qt::CaseInsensitive) >= 0 : t.startsWith(Texte, Qt::CaseInsensitive))
            return ligne;
    }
    // In ordered mode, a typed text above every row lands on the last row rather than on -1.
    return Ordonnee ? NombreLignes - 1 : -1;
}

}  // namespace selec

/*
 * Implements the dialog-box rules declared in the header. It maps each button to a modal result
 * and a resource caption, picks the title band's close button, lays out the button row from right
 * to left, and derives the window's rectangles from its size. The geometry functions share two
 * helpers for the space taken above and below the hosted area. TailleHebergee and
 * TailleFenetrePour add and remove the same terms, so each undoes the other.
 */
#include "ui/dialogs/regles_boite_dialogue.h"

#include <stdexcept>

#include "platform/text/chaine_ressource.h"

TV_CHAINE_RESSOURCE(SYesButton, "&Oui");
TV_CHAINE_RESSOURCE(KSConstDialogueOuiTous, "Oui pour tous");
TV_CHAINE_RESSOURCE(SNoButton, "&Non");
TV_CHAINE_RESSOURCE(KSConstDialogueNonTous, "Non pour tous");
TV_CHAINE_RESSOURCE(KSConstDialogueAnnuler, "&Annuler");
TV_CHAINE_RESSOURCE(KSConstDialogueValider, "&Valider");
TV_CHAINE_RESSOURCE(KSConstDialogueReessayer, "&R\u00E9essayer");
TV_CHAINE_RESSOURCE(SCloseButton, "&Fermer");
TV_CHAINE_RESSOURCE(KSConstDialogueCreer, "&Cr\u00E9er");
TV_CHAINE_RESSOURCE(KSConstDialogueImterrompre, "&Interrompre");

namespace {

// The table is indexed by button value, with KSBAucun at index 0. ResultatModal guards the index
// before reading it.
constexpr int kResultatsBoutonsBD[kNombreBoutonsBD] = {0, 6, 10, 7, 9, 2, 1, 4, 1, 0, 0};

}  // namespace

// Any value outside 0..kNombreBoutonsBD-1, for example 11, answers 0 instead of reading past the
// table.
int ResultatModal(TKSBDBouton Bouton) {
    return Bouton >= 0 && Bouton < kNombreBoutonsBD ? kResultatsBoutonsBD[Bouton] : 0;
}

// KSBAucun, like any value outside the enumeration, reaches the default and throws
// std::out_of_range.
const plateforme::TChaineRessource& ChaineBouton(TKSBDBouton Bouton) {
    switch (Bouton) {
        case KSBYes:
            return SYesButton;
        case KSBYesToAll:
            return KSConstDialogueOuiTous;
        case KSBNo:
            return SNoButton;
        case KSBNoToAll:
            return KSConstDialogueNonTous;
        case KSBCancel:
            return KSConstDialogueAnnuler;
        case KSBOK:
            return KSConstDialogueValider;
        case KSBRetry:
            return KSConstDialogueReessayer;
        case KSBFermer:
            return SCloseButton;
        case KSBCreer:
            return KSConstDialogueCreer;
        case KSBInterrompre:
            return KSConstDialogueImterrompre;
        default:
            throw std::out_of_range("ChaineBouton: no caption for this button");
    }
}

// The first match in this order wins. {KSBNo, KSBNoToAll} gives KSBNoToAll, and an empty set gives
// KSBFermer.
TKSBDBouton BoutonFermetureTitre(TKSBDBoutons Boutons) {
    for (TKSBDBouton b : {KSBCancel, KSBNoToAll, KSBNo})
        if (Boutons.Contient(b)) return b;
    return KSBFermer;
}

TRangeeBoutons ArrangerBoutons(TKSBDBoutons Existants, const std::array<int, kNombreBoutonsBD>& Largeurs,
                               bool AvecSkin) {
    TRangeeBoutons r;
    // Removing KSBAucun means a set holding only it counts as empty and gets the 0 x 0 panel.
    Existants.Retirer(KSBAucun);
    if (!Existants.Vide()) {
        r.HauteurPanel = kHauteurPanelBoutons;
        r.LargeurPanel = 1;
        // Example without skin, with OK and Cancel each 75 wide: 1 + 77 + 77 = 155 wide, and a
        // minimum box width of 171.
        for (int b = KSBYes; b <= KSBInterrompre; ++b)
            if (Existants.Contient(static_cast<TKSBDBouton>(b)))
                r.LargeurPanel += Largeurs[b] + (AvecSkin ? 0 : 2);
    }
    // This is computed even with no buttons, giving 0 + 16.
    r.LargeurMinimale = r.LargeurPanel + 16;
    int x = r.LargeurPanel;
    // Walking the buttons from the highest value down puts the last in the enumeration against the
    // right edge. In the example, OK gets 155 - 75 = 80 and x becomes 78, then Cancel gets 78 - 75
    // = 3.
    for (int b = KSBInterrompre; b >= KSBYes; --b) {
        if (!Existants.Contient(static_cast<TKSBDBouton>(b))) continue;
        r.Gauche[b] = x - Largeurs[b];
        x = r.Gauche[b] - (AvecSkin ? 0 : 2);
    }
    return r;
}

namespace {

// The band plus its 4-pixel gap, or 0 when the title is hidden.
int HauteurAuDessus(const TGeometrieBoiteDialogue& G) {
    return G.AvecTitre ? G.HauteurTitre + 4 : 0;
}

int HauteurAuDessous(const TGeometrieBoiteDialogue& G) {
    return G.AvecBoutons ? G.HauteurPanelBoutons + 4 : 0;
}

}  // namespace

// Example: a 400 x 300 window with a 20-high band, a 30-high panel and no rounding. Width is 400 -
// 16 = 384; height is 300 - 16 - 24 - 34 = 226.
QSize TailleHebergee(const TGeometrieBoiteDialogue& G) {
    const int b = 2 * G.BordureClientArrondie;
    return {G.Taille.width() - 2 * kBordureBoiteDialogue - b,
            G.Taille.height() - 2 * kBordureBoiteDialogue - HauteurAuDessus(G) - HauteurAuDessous(G) - b};
}

QSize TailleFenetrePour(const TGeometrieBoiteDialogue& G, QSize Hebergee) {
    const int b = 2 * G.BordureClientArrondie;
    return {Hebergee.width() + 2 * kBordureBoiteDialogue + b,
            Hebergee.height() + 2 * kBordureBoiteDialogue + HauteurAuDessus(G) + HauteurAuDessous(G) + b};
}

QRect RectangleTitreBD(const TGeometrieBoiteDialogue& G) {
    if (!G.AvecTitre) return {};
    return {kBordureBoiteDialogue, kBordureBoiteDialogue, G.Taille.width() - 2 * kBordureBoiteDialogue,
            G.HauteurTitre};
}

// The top adds a further 4 when buttons exist, and the size adds the rounded border back on both
// sides.
QRect RectangleClientBD(const TGeometrieBoiteDialogue& G) {
    const QSize hebergee = TailleHebergee(G);
    const int b = 2 * G.BordureClientArrondie;
    const int haut = kBordureBoiteDialogue + HauteurAuDessus(G) + (G.AvecBoutons ? 4 : 0);
    return {kBordureBoiteDialogue, haut, hebergee.width() + b, hebergee.height() + b};
}

// For a 300-high window with a 30-high panel, the top is 300 - 30 - 12 + 8 = 266.
QRect RectanglePanelBoutonsBD(const TGeometrieBoiteDialogue& G) {
    if (!G.AvecBoutons) return {};
    return {kBordureBoiteDialogue, G.Taille.height() - G.HauteurPanelBoutons - 12 + kBordureBoiteDialogue,
            G.Taille.width() - 2 * kBordureBoiteDialogue, G.HauteurPanelBoutons};
}

/*
 * Widget-free rules shared by the skinned bars, panels and edits. They cover the window region and
 * client inset for each frame mode, the enabled flags of the edit menu's six commands, and the
 * disabled rectangle of a bar entry.
 */
#include "ui/controls/skinnes/regles_controles_skin.h"

#include "ui/controls/arrondi.h"
#include "ui/controls/region_arrondie.h"
#include "ui/controls/skinnes/entree_skin.h"

QRegion RegionBouton(QSize Taille, int Mode) {
    const int w = Taille.width(), h = Taille.height();
    // Mode 0 hands the whole rectangle to the rounded-region helper and converts its result to a
    // QRegion.
    if (Mode == 0)
        return TKSCustomArrondi::RegionQt(CreerRegion({0, 0, w, h}, 2, TCoinsArrondis(0x0F)));
    QRegion region(0, 0, w, h);
    if (Mode != 1) return region;
    // Rectangles given as (left, top)-(right, bottom), right and bottom exclusive.
    const int coins[10][4] = {{0, 0, 2, 1},         {0, 1, 1, 2},         {0, h - 2, 1, h - 1}, {0, h - 1, 2, h},
                              {w - 3, 0, w, 1},     {w - 2, 0, w, 2},     {w - 1, 0, w, 3},
                              {w - 1, h - 3, w, h - 2}, {w - 2, h - 2, w, h - 1}, {w - 3, h - 1, w, h}};
    // Each corner entry is turned into a width and height before it is subtracted. For example, {w
    // - 3, 0, w, 1} removes the last 3 pixels of the top row.
    for (const auto& c : coins) region -= QRegion(c[0], c[1], c[2] - c[0], c[3] - c[1]);
    return region;
}

void ZoneClient(int Mode, QRect& Rect) {
    if (Mode == 0)
        Rect.adjust(2, 2, 0, 0);
    else if (Mode == 1)
        Rect.adjust(2, 1, -1, 0);
}

std::array<bool, 6> EtatsMenuEdition(const TEtatEdition& E) {
    const bool selection = E.LongueurSelection > 0;
    std::array<bool, 6> a{};
    a[imAnnuler] = E.PeutAnnuler;
    a[imCouper] = selection && !E.LectureSeule;
    a[imCopier] = selection;
    a[imColler] = E.PressePapiersTexte && !E.LectureSeule;
    a[imSupprimer] = selection && !E.LectureSeule;
    // "Sélectionner tout" goes off only when the selection starts at 0 and covers the whole text.
    // This includes an empty text with nothing selected, where 0 == 0 holds twice.
    a[imSelectionnerTout] = !(E.DebutSelection == 0 && E.LongueurSelection == E.LongueurTexte);
    return a;
}

QRect RectDesactiveBarre(const TEntreeControle& Entree) {
    // A skin entry with 6 states or fewer has no disabled rectangle, so it falls back to state 0.
    if (Entree.NombreEtats() > kEtatDesactiveBarre) return Entree.RectEtat(kEtatDesactiveBarre);
    return Entree.RectEtat(0);
}

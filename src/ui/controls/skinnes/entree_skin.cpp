/*
 * Finds a control's entry in a skin by name together with its picture, answers a state's rectangle
 * or copied image, and draws a part stretched with its ends kept. ChercherEntree sets both
 * pointers or neither, so Existe guards the other lookups.
 */
#include "ui/controls/skinnes/entree_skin.h"

#include <QPainter>

#include <algorithm>

#include "ui/skin/skin_data.h"

int TEntreeControle::NombreEtats() const {
    return Entree ? static_cast<int>(Entree->Etats.size()) : 0;
}

QRect TEntreeControle::RectEtat(int Index) const {
    if (!Existe() || Entree->Etats.empty()) return {};
    // An index out of range falls back to state 0: index 5 of 2 states answers state 0.
    if (Index < 0 || Index >= NombreEtats()) Index = 0;
    return Entree->Etats[static_cast<std::size_t>(Index)];
}

QImage TEntreeControle::ImageEtat(int Index) const {
    const QRect r = RectEtat(Index);
    return r.isEmpty() ? QImage() : Image->copy(r);
}

TEntreeControle ChercherEntree(const TKSbsSkinData* SkinData, std::string_view Nom) {
    TEntreeControle e;
    if (SkinData == nullptr) return e;
    const int index = SkinData->IndexEntree(Nom);
    if (index < 0) return e;
    e.Entree = &SkinData->Entrees[static_cast<std::size_t>(index)];
    // Pictures are matched by name within the shorter of the two lists; with duplicate names the
    // last match wins.
    for (std::size_t i = 0; i < SkinData->NomsImages.size() && i < SkinData->Images.size(); ++i)
        if (SkinData->NomsImages[i] == e.Entree->Image) e.Image = &SkinData->Images[i];
    // An entry whose picture is not found is dropped too.
    if (e.Image == nullptr) e.Entree = nullptr;
    return e;
}

void DessinerEtire(QPainter& Peintre, const QImage& Partie, const QRect& Cible, int Bord, bool Horizontal) {
    if (Partie.isNull() || Cible.isEmpty()) return;
    const int longueurSource = Horizontal ? Partie.width() : Partie.height();
    const int longueurCible = Horizontal ? Cible.width() : Cible.height();
    // The kept border is at most half of each length: Bord 6, part 16, target 10 gives b = 5.
    const int b = std::max(0, std::min({Bord, longueurSource / 2, longueurCible / 2}));
    auto tranche = [&](int Debut, int Longueur, int DebutCible, int LongueurCible) {
        if (Longueur <= 0 || LongueurCible <= 0) return;
        const QRect source = Horizontal ? QRect(Debut, 0, Longueur, Partie.height())
                                        : QRect(0, Debut, Partie.width(), Longueur);
        const QRect cible = Horizontal ? QRect(Cible.left() + DebutCible, Cible.top(), LongueurCible, Cible.height())
                                       : QRect(Cible.left(), Cible.top() + DebutCible, Cible.width(), LongueurCible);
        Peintre.drawImage(cible, Partie, source);
    };
    // Head and tail are copied unscaled, the middle stretched to fill the rest; zero-length slices
    // are skipped.
    tranche(0, b, 0, b);
    tranche(b, longueurSource - 2 * b, b, longueurCible - 2 * b);
    tranche(longueurSource - b, b, longueurCible - b, b);
}

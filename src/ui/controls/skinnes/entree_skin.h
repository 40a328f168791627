// A control's entry in the skin: its picture and the rectangles of its states, found by the entry's name.
// ImageEtat(i) answers state i's part of the picture, or the first state's when the skin gives fewer.
// DessinerEtire draws a part stretched to a rectangle, its Bord pixels at both ends kept as they are (along
// x when Horizontal, else along y).
#pragma once

#include <QImage>
#include <QRect>

#include <string_view>

class QPainter;
class TKSbsSkinData;
struct TEntreeSkin;

struct TEntreeControle {
    const TEntreeSkin* Entree = nullptr;
    const QImage* Image = nullptr;
    bool Existe() const { return Entree != nullptr && Image != nullptr; }
    int NombreEtats() const;
    QRect RectEtat(int Index) const;
    QImage ImageEtat(int Index) const;
};

TEntreeControle ChercherEntree(const TKSbsSkinData* SkinData, std::string_view Nom);
void DessinerEtire(QPainter& Peintre, const QImage& Partie, const QRect& Cible, int Bord, bool Horizontal);

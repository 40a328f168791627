/*
 * Piecewise-linear interpolation: points sorted by X, a line between each pair of neighbours built
 * on demand, and Valeur reading the ordinate on the chosen line, extrapolating past both ends.
 */
#include "ui/skin/droites_par_morceaux.h"

TDroite2D::TDroite2D(const TPoint2D& A, bool ParVecteur, const TPoint2D& B)
    : Vecteur(ParVecteur ? A : TPoint2D::Difference(B, A)), Origine(ParVecteur ? B : A) {}

bool TDroite2D::Equation(double& A, double& B, double& C) const {
    if (Vecteur.EstNul()) {
        A = B = C = 0;
        return false;
    }
    A = Vecteur.Y;
    B = -Vecteur.X;
    // Example: through (0, 0) and (100, 100) the direction is (100, 100), so A = 100, B = -100, C
    // = 0 and Ordonnee gives Y = X.
    C = Origine.Y * Vecteur.X - Vecteur.Y * Origine.X;
    return true;
}

bool TDroite2D::Ordonnee(double& Y, double X) const {
    double a, b, c;
    Equation(a, b, c);
    if (b == 0) return false;
    Y = -(a * X + c) / b;
    return true;
}

void TDroitesParMorceaux::AjouterPoint(double X, double Y) {
    std::size_t i = 0;
    for (; i < Points_.size(); ++i) {
        if (Points_[i].X == X) return;
        if (Points_[i].X > X) break;
    }
    Points_.insert(Points_.begin() + static_cast<std::ptrdiff_t>(i), TPoint2D(X, Y));
    Droites_.clear();
}

bool TDroitesParMorceaux::ConstruireDroites() {
    Droites_.clear();
    if (Points_.size() < 2) return false;
    for (std::size_t i = 0; i + 1 < Points_.size(); ++i)
        Droites_.emplace_back(Points_[i], false, Points_[i + 1]);
    return true;
}

bool TDroitesParMorceaux::Valeur(double& Y, double X) {
    if (Droites_.empty() && !ConstruireDroites()) return false;
    std::size_t ligne = Droites_.size() - 1;
    for (std::size_t i = 0; i < Droites_.size(); ++i) {
        if (Points_[i + 1].X > X) {
            ligne = i;
            break;
        }
    }
    return Droites_[ligne].Ordonnee(Y, X);
}

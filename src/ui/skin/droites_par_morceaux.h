// Piecewise-linear maps of the recolouring: points kept in ascending X (no two of equal X) and the lines
// between consecutive points, built on demand.
//
// TPoint2D: two doubles, coordinates 0 (X) and 1 (Y).
// TDroite2D: a line given by a direction (Vecteur) and a point (Origine). Equation gives A X + B Y + C = 0
// with
//   A = direction Y, B = -direction X, C = origin Y x direction X - direction Y x origin X (false, all three
//   0, for a null direction); Ordonnee gives Y = -(A X + C) / B (false for a vertical line, B = 0).
// TDroitesParMorceaux::AjouterPoint: a point whose X equals an existing point's X is ignored (the first
//   one stays); the lines are dropped and rebuilt at the next Valeur.
// TDroitesParMorceaux::Valeur(Y, X): false with fewer than two points; else the ordinate at X on the line of
//   the first pair whose second point has an X above X, the last line when there is none (an X below the
//   first point uses the first line).
#pragma once

#include <vector>

struct TPoint2D {
    double X = 0;
    double Y = 0;

    TPoint2D() = default;
    TPoint2D(double x, double y) : X(x), Y(y) {}
    double Coordonnee(int I) const { return I == 0 ? X : Y; }
    void DefinirCoordonnee(int I, double Valeur) { (I == 0 ? X : Y) = Valeur; }
    bool EstNul() const { return X == 0 && Y == 0; }
    static TPoint2D Difference(const TPoint2D& A, const TPoint2D& B) { return {A.X - B.X, A.Y - B.Y}; }
};

class TDroite2D {
  public:
    // ParVecteur false: the line through A and B (direction B - A, origin A); true: direction A, origin B.
    TDroite2D(const TPoint2D& A, bool ParVecteur, const TPoint2D& B);
    bool Equation(double& A, double& B, double& C) const;
    bool Ordonnee(double& Y, double X) const;

    TPoint2D Vecteur;
    TPoint2D Origine;
};

class TDroitesParMorceaux {
  public:
    void AjouterPoint(double X, double Y);
    bool ConstruireDroites();
    bool Valeur(double& Y, double X);
    int NombrePoints() const { return static_cast<int>(Points_.size()); }
    const std::vector<TPoint2D>& Points() const { return Points_; }

  private:
    std::vector<TPoint2D> Points_;
    std::vector<TDroite2D> Droites_;
};

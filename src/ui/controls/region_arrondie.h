// The rounded region of a control, as a pure function of its rectangle, radius and rounded corners.
//
// Corners: bit 1 top-left, 2 bottom-left, 4 top-right, 8 bottom-right (akHautGauche, akBasGauche,
// akHautDroit, akBasDroit in this order); the default rounds all but the top-left one.
//
// CreerRegion(Rect, Rayon, Coins): with w = right - left and h = bottom - top, a radius above half of either
// becomes the smaller of w and h. The region is the rounded rectangle (left, top, right + 1, bottom + 1)
// whose corners are quarters of a (2 Rayon + 1) x (2 Rayon + 1) ellipse (no larger than the rectangle), then
// each corner not in Coins made square by adding a Rayon x Rayon square: top-left (left, top, left + Rayon,
// top + Rayon), top-right (right - Rayon, top, right, top + Rayon), bottom-left (left, bottom - Rayon,
// left + Rayon, bottom), bottom-right (right - Rayon, bottom - Rayon, right, bottom). Rectangles are given
// with exclusive right and bottom; the answer lists the region as one-row-high bands, merged with the rows
// below when equal.
#pragma once

#include <cstdint>
#include <vector>

enum class TCoinsArrondisKind : std::uint8_t { akHautGauche, akBasGauche, akHautDroit, akBasDroit };

class TCoinsArrondis {
  public:
    constexpr TCoinsArrondis() = default;
    constexpr explicit TCoinsArrondis(std::uint8_t Octet) : Octet_(Octet & 0x0F) {}
    constexpr TCoinsArrondis(std::initializer_list<TCoinsArrondisKind> Coins) {
        for (TCoinsArrondisKind c : Coins)
            Octet_ = static_cast<std::uint8_t>(Octet_ | Bit(c));
    }
    constexpr bool Contient(TCoinsArrondisKind Coin) const { return (Octet_ & Bit(Coin)) != 0; }
    constexpr std::uint8_t Octet() const { return Octet_; }
    constexpr bool operator==(const TCoinsArrondis&) const = default;

  private:
    static constexpr std::uint8_t Bit(TCoinsArrondisKind c) {
        return static_cast<std::uint8_t>(1u << static_cast<unsigned>(c));
    }
    std::uint8_t Octet_ = 0;
};

inline constexpr TCoinsArrondis kCoinsArrondisParDefaut{
    TCoinsArrondisKind::akBasGauche, TCoinsArrondisKind::akHautDroit, TCoinsArrondisKind::akBasDroit};
inline constexpr int kRayonCourbureParDefaut = 8;

struct TRectangleRegion {
    int Gauche = 0, Haut = 0, Droite = 0, Bas = 0;  // right and bottom exclusive
    bool operator==(const TRectangleRegion&) const = default;
};

struct TRegionArrondie {
    int Rayon = 0;  // the radius used, after the cap
    std::vector<TRectangleRegion> Bandes;
    bool Contient(int X, int Y) const;
};

TRegionArrondie CreerRegion(const TRectangleRegion& Rect, int Rayon, TCoinsArrondis Coins);

#include "foundation/colour/utilitaires_couleur.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int32_t kMaxTLS = 240;
constexpr std::int32_t kMaxRVB = 255;

// Nearest integer, halves to even (the default rounding mode of the floating-point unit).
std::int32_t Arrondir(double x) {
    return static_cast<std::int32_t>(std::nearbyint(x));
}

std::uint32_t Canal(double x) {
    const std::int32_t v = Arrondir(x * 255.0);
    return static_cast<std::uint32_t>(std::clamp(v, 0, 255));
}

// The hue (0..1) of a colour whose extremes differ, from the three channels and their extremes.
template <typename T>
T Teinte(T r, T g, T b, T maxi, T d) {
    const T dR = ((maxi - r) / T(6) + d / T(2)) / d;
    const T dG = ((maxi - g) / T(6) + d / T(2)) / d;
    const T dB = ((maxi - b) / T(6) + d / T(2)) / d;
    T h;
    if (r == maxi)
        h = dB - dG;
    else if (g == maxi)
        h = T(1) / T(3) + dR - dB;
    else
        h = T(2) / T(3) + dG - dR;
    if (h < T(0)) h += T(1);
    if (h > T(1)) h -= T(1);
    return h;
}

}  // namespace

THSV TUtilitairesCouleur::RGBVersHSV(TCouleur Couleur) {
    const float r = static_cast<float>(Rouge(Couleur)) / 255.0f;
    const float g = static_cast<float>(Vert(Couleur)) / 255.0f;
    const float b = static_cast<float>(Bleu(Couleur)) / 255.0f;
    const float maxi = std::max({r, g, b});
    const float mini = std::min({r, g, b});
    THSV hsv;
    // Each product is stored in single precision before it is rounded.
    const float v = maxi * 100.0f;
    hsv.V = Arrondir(v);
    if (maxi == mini) return hsv;
    const float d = maxi - mini;
    const float s = (d / maxi) * 100.0f;
    const float h = Teinte<float>(r, g, b, maxi, d) * 360.0f;
    hsv.S = Arrondir(s);
    hsv.H = Arrondir(h);
    return hsv;
}

TCouleur TUtilitairesCouleur::HSVVersRGB(double H, double S, double V) {
    const double s = S / 100.0;
    const double v = V / 100.0;
    if (s == 0.0) return CouleurRGB(Canal(v), Canal(v), Canal(v));
    const double h = (H / 360.0) * 6.0;
    const double i = std::floor(h);
    const double f = h - i;
    const double p = v * (1.0 - s);
    const double q = v * (1.0 - s * f);
    const double t = v * (1.0 - s * (1.0 - f));
    double r, g, b;
    switch (static_cast<int>(i)) {
        case 0:
            r = v, g = t, b = p;
            break;
        case 1:
            r = q, g = v, b = p;
            break;
        case 2:
            r = p, g = v, b = t;
            break;
        case 3:
            r = p, g = q, b = v;
            break;
        case 4:
            r = t, g = p, b = v;
            break;
        default:
            r = v, g = p, b = q;
            break;
    }
    return CouleurRGB(Canal(r), Canal(g), Canal(b));
}

THSL TUtilitairesCouleur::RGBVersHSL(TCouleur Couleur) {
    const double r = Rouge(Couleur) / 255.0;
    const double g = Vert(Couleur) / 255.0;
    const double b = Bleu(Couleur) / 255.0;
    const double maxi = std::max({r, g, b});
    const double mini = std::min({r, g, b});
    THSL hsl;
    const double l = (maxi + mini) / 2.0;
    hsl.L = Arrondir(l * 100.0);
    if (maxi == mini) return hsl;
    const double d = maxi - mini;
    const double s = l < 0.5 ? d / (maxi + mini) : d / (2.0 - maxi - mini);
    hsl.S = Arrondir(s * 100.0);
    hsl.H = Arrondir(Teinte<double>(r, g, b, maxi, d) * 360.0);
    return hsl;
}

double TUtilitairesCouleur::TeinteVersRGB(double m1, double m2, double h) {
    if (h < 0.0) h += 1.0;
    if (h > 1.0) h -= 1.0;
    if (6.0 * h < 1.0) return m1 + (m2 - m1) * 6.0 * h;
    if (2.0 * h < 1.0) return m2;
    if (3.0 * h < 2.0) return m1 + (m2 - m1) * (2.0 / 3.0 - h) * 6.0;
    return m1;
}

TCouleur TUtilitairesCouleur::HSLVersRGB(double H, double S, double L) {
    const double s = S / 100.0;
    const double l = L / 100.0;
    if (s == 0.0) return CouleurRGB(Canal(l), Canal(l), Canal(l));
    const double m2 = l < 0.5 ? l * (1.0 + s) : (l + s) - s * l;
    const double m1 = 2.0 * l - m2;
    const double h = H / 360.0;
    return CouleurRGB(Canal(TeinteVersRGB(m1, m2, h + 1.0 / 3.0)), Canal(TeinteVersRGB(m1, m2, h)),
                      Canal(TeinteVersRGB(m1, m2, h - 1.0 / 3.0)));
}

TTeinteLuminositeSaturation CouleurVersTLS(TCouleur Couleur) {
    const std::int32_t r = static_cast<std::int32_t>(Couleur & 0xFF);
    const std::int32_t v = static_cast<std::int32_t>((Couleur >> 8) & 0xFF);
    const std::int32_t b = static_cast<std::int32_t>((Couleur >> 16) & 0xFF);
    const std::int32_t maxi = std::max({r, v, b});
    const std::int32_t mini = std::min({r, v, b});
    TTeinteLuminositeSaturation tls{};
    tls.Luminosite = ((maxi + mini) * kMaxTLS + kMaxRVB) / (2 * kMaxRVB);
    if (maxi == mini) {
        tls.Saturation = 0;
        tls.Teinte = kMaxTLS * 2 / 3;
        return tls;
    }
    const std::int32_t ecart = maxi - mini;
    if (tls.Luminosite <= kMaxTLS / 2)
        tls.Saturation = (ecart * kMaxTLS + (maxi + mini) / 2) / (maxi + mini);
    else
        tls.Saturation = (ecart * kMaxTLS + (2 * kMaxRVB - maxi - mini) / 2) / (2 * kMaxRVB - maxi - mini);
    const std::int32_t dr = ((maxi - r) * (kMaxTLS / 6) + ecart / 2) / ecart;
    const std::int32_t dv = ((maxi - v) * (kMaxTLS / 6) + ecart / 2) / ecart;
    const std::int32_t db = ((maxi - b) * (kMaxTLS / 6) + ecart / 2) / ecart;
    std::int32_t h;
    if (r == maxi)
        h = db - dv;
    else if (v == maxi)
        h = kMaxTLS / 3 + dr - db;
    else
        h = 2 * kMaxTLS / 3 + dv - dr;
    if (h < 0) h += kMaxTLS;
    if (h > kMaxTLS) h -= kMaxTLS;
    tls.Teinte = h;
    return tls;
}

TCouleur CouleurTexteContrastee(TCouleur Fond) {
    const TTeinteLuminositeSaturation tls = CouleurVersTLS(Fond);
    if (tls.Luminosite <= 90 || (tls.Luminosite < 161 && tls.Teinte > 120)) return kCouleurBlanche;
    return kCouleurNoire;
}

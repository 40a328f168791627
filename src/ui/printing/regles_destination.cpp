/*
 * Computes the preview size in 64-bit integers, so products such as page width x 100 cannot
 * overflow int. The sides are then clamped to at least 1 and narrowed back to int.
 */
#include "ui/printing/regles_destination.h"

#include <algorithm>
#include <cstdint>

namespace {

// Both sides of (L, H) scaled by Pourcent percent.
void MettreALEchelle(std::int64_t& L, std::int64_t& H, std::int64_t Pourcent) {
    L = L * Pourcent / 100;
    H = H * Pourcent / 100;
}

std::int64_t PourcentAjuste(std::int64_t Disponible, std::int64_t Cote) {
    // The result is one percent under the ratio, so the fitted side ends just inside the
    // container: 800 over 1000 gives 79, not 80. An empty container gives -1.
    return Disponible * 100 / Cote - 1;
}

}  // namespace

TApercuCalcule CalculerApercu(const TEntreeApercu& E) {
    // A zero screen resolution and a zero screen scale are both raised to 1, so the divisions
    // below never divide by zero.
    const std::int64_t ecran = std::max(1, E.ResolutionEcran);
    const std::int64_t echelleEcran =
        std::max<std::int64_t>(1, std::int64_t{E.ResolutionImprimante} * 110 / ecran);
    const std::int64_t l0 = std::max<std::int64_t>(1, std::int64_t{E.LargeurPage} * 100 / echelleEcran);
    const std::int64_t h0 = std::max<std::int64_t>(1, std::int64_t{E.HauteurPage} * 100 / echelleEcran);
    std::int64_t l = l0, h = h0;
    const std::int64_t cw = E.LargeurConteneur, ch = E.HauteurConteneur;
    if (E.AvecZoom) {
        l = l0 * E.Zoom / 100;
        h = h0 * E.Zoom / 100;
    } else if (E.Paysage) {
        if (ch < h0) MettreALEchelle(l, h, PourcentAjuste(ch, h0));
        if (E.PleinePage) {
            // The side divided by here is the already scaled one. The l > 0 test skips this step
            // when an earlier negative percent left that side at zero or below.
            if (cw < l && l > 0) MettreALEchelle(l, h, PourcentAjuste(cw, l));
        } else if (cw < l) {
            l = l0;
            h = h0;
            MettreALEchelle(l, h, PourcentAjuste(ch - E.HauteurAscenseurHorizontal, h0));
        }
    } else {
        if (cw < l0) MettreALEchelle(l, h, PourcentAjuste(cw, l0));
        if (E.PleinePage) {
            if (ch < h && h > 0) MettreALEchelle(l, h, PourcentAjuste(ch, h));
        } else if (ch < h) {
            l = l0;
            h = h0;
            MettreALEchelle(l, h, PourcentAjuste(cw - E.LargeurAscenseurVertical, l0));
        }
    }
    TApercuCalcule r;
    // A negative percent ends here as 1 x 1. For example, a 0 x 0 container gives 1000 x 1400 at
    // -1 percent, which is -10 x -14. Largeur is at least 1, so Echelle never divides by zero.
    r.Largeur = static_cast<int>(std::max<std::int64_t>(1, l));
    r.Hauteur = static_cast<int>(std::max<std::int64_t>(1, h));
    r.Echelle = static_cast<int>(std::int64_t{E.LargeurPage} * 100 / r.Largeur);
    return r;
}

/*
 * Works out, without widgets, where the skinned list's parts go, its scroll bar values from
 * per-axis extents, thumb tracking, whether a bar button scrolls, level counts, fitting widths and
 * ghost colours. TSommesAxe::Construire must run before Somme, PremierAtteignant or any bar
 * function reads the sums. The TPlageBarre from PlageBarre then feeds PremierPourPosition and
 * EnvoiDefilement. Every 64-bit extent reaches int through VersIntSkinListe.
 */
#include "ui/lists/skinnee/regles_skin_liste.h"

#include <algorithm>

namespace {

constexpr int kHorsVueSkinListe = -100;

TRectSkin CacheSkinListe(int Cote) { return {kHorsVueSkinListe, 0, Cote, Cote}; }

// Clamps rather than casts, so a negative extent becomes 0 and one past the int range stays at the
// int maximum instead of wrapping.
int VersIntSkinListe(std::int64_t V) {
    return static_cast<int>(std::clamp<std::int64_t>(V, 0, std::int64_t{2147483647}));
}

}  // namespace

TDispositionSkinListe DisposerSkinListe(int W, int H, bool BarreVerticale, bool BarreHorizontale, bool Bande) {
    const int v = BarreVerticale ? 1 : 0, h = BarreHorizontale ? 1 : 0, s = Bande ? 1 : 0;
    const int a = kHauteurBandeTri * s;
    // b is the height below the band and its line: 200 - 1 - 13 - 1 = 185 with the band, 199
    // without.
    const int b = H - s - a - 1;
    TDispositionSkinListe d;
    d.Bande = {1, 1, W - 2, a};
    d.BarreVerticale = {W - kEpaisseurBarreSkin * v, a + s, kEpaisseurBarreSkin * v,
                        H - kEpaisseurBarreSkin * h - s * (a + 1)};
    d.BarreHorizontale = {0, H - kEpaisseurBarreSkin * h, W - kEpaisseurBarreSkin * v, kEpaisseurBarreSkin * h};
    // 18 is the vertical bar plus one border pixel, 2 the two borders; the height uses 17 and 1
    // likewise.
    d.Liste = {1, s + a + 1, BarreVerticale ? W - 18 : W - 2, BarreHorizontale ? b - 17 : b - 1};
    d.CoinArrondi = BarreVerticale && BarreHorizontale;
    return d;
}

TDispositionBarreH DisposerBarreHorizontale(int Wb, int Hb, bool AvecSelection, int LargeurSelection,
                                            bool AvecExtraction, int LargeurExtraction) {
    TDispositionBarreH d;
    // x moves past each shown counter plus a one-pixel gap. A hidden counter still gets a
    // rectangle at x but leaves x as it is.
    int x = 1;
    d.Selection = {x, 1, LargeurSelection, Hb - 2};
    if (AvecSelection) x += LargeurSelection + 1;
    d.Extraction = {x, 1, LargeurExtraction, Hb - 2};
    if (AvecExtraction) x += LargeurExtraction + 1;
    // The bar starts one pixel left of x, so with no counter it starts at 0 and spans Wb. With
    // counters of 20 and 50, x ends at 73 and the bar is at 72, 128 wide for Wb 200.
    d.Barre = {x - 1, 1, Wb - (x - 1), Hb - 1};
    return d;
}

TDispositionBarreV DisposerBarreVerticale(int Wb, int Hb, bool Cle, bool Deploiement, bool Stat, bool SansCumul,
                                          int NombreNiveaux) {
    TDispositionBarreV d;
    const int cote = Wb - 2;
    int haut = 1;
    // Visible buttons stack downward, each moving haut by its side plus its gap. Hidden ones leave
    // haut unchanged.
    const auto placer = [&](bool Visible, int Cote, int Ecart) {
        if (!Visible) return CacheSkinListe(Cote);
        const TRectSkin r{1, haut, Cote, Cote};
        haut += Cote + Ecart;
        return r;
    };
    d.Cle = placer(Cle, cote, 4);
    d.Deploiement = placer(Deploiement, cote, 4);
    d.Stat = placer(Stat, cote, 4);
    // The without-cumulation button only shows when at least one level exists.
    const bool sansCumul = SansCumul && NombreNiveaux > 0;
    d.SansCumul = placer(sansCumul, kCoteBoutonNiveau, 1);
    d.Niveaux.resize(static_cast<std::size_t>(std::max(0, NombreNiveaux)));
    // Placed from the last level to the first, so level 0 sits lowest, just above the bar.
    for (int i = NombreNiveaux - 1; i >= 0; --i)
        d.Niveaux[static_cast<std::size_t>(i)] = placer(true, kCoteBoutonNiveau, 1);
    if (sansCumul || NombreNiveaux > 0) haut += 3;
    // Three key buttons, the without-cumulation button and 3 levels end haut at 122, then 125; the
    // bar starts at 124. With no button it starts at 0.
    const int debut = std::max(0, haut - 1);
    d.Barre = {0, debut, Wb, std::max(0, Hb - debut)};
    return d;
}

void TSommesAxe::Construire(std::int32_t Nombre, std::int32_t Fixes, const TTableauTailles& Tailles,
                            std::int32_t Defaut, int Ligne) {
    Nombre_ = std::max(0, Nombre);
    Fixes_ = std::clamp(Fixes, 0, Nombre_);
    Ligne_ = Ligne;
    SommeFixes_ = 0;
    for (std::int32_t i = 0; i < Fixes_; ++i) SommeFixes_ += Tailles.Lire(i, Defaut) + Ligne;
    Cumul_.clear();
    Pas_ = std::int64_t{Defaut} + Ligne;
    if (!Tailles.Existe()) return;
    Cumul_.resize(static_cast<std::size_t>(Nombre_ - Fixes_) + 1);
    std::int64_t somme = 0;
    for (std::int32_t i = Fixes_; i < Nombre_; ++i) {
        somme += std::int64_t{Tailles.Lire(i, Defaut)} + Ligne;
        Cumul_[static_cast<std::size_t>(i - Fixes_) + 1] = somme;
    }
}

std::int64_t TSommesAxe::Somme(std::int64_t K) const {
    K = std::clamp<std::int64_t>(K, 0, NombreDefilables());
    return Cumul_.empty() ? K * Pas_ : Cumul_[static_cast<std::size_t>(K)];
}

std::int64_t TSommesAxe::PremierAtteignant(std::int64_t Valeur) const {
    const std::int64_t n = NombreDefilables();
    if (n <= 0) return 0;
    if (Cumul_.empty()) {
        // With no positive step every sum is at most 0, so only a non-positive value is reached at
        // once.
        if (Pas_ <= 0) return Valeur <= 0 ? 1 : n;
        // Ceiling division: value 20, step 19 gives 2.
        const std::int64_t k = Valeur <= 0 ? 1 : (Valeur + Pas_ - 1) / Pas_;
        return std::clamp<std::int64_t>(k, 1, n);
    }
    // Searching from index 1 keeps the answer at least 1; the iterator's offset is K itself.
    const auto it = std::lower_bound(Cumul_.begin() + 1, Cumul_.end(), Valeur);
    return it == Cumul_.end() ? n : it - Cumul_.begin();
}

TPlageBarre PlageBarre(const TSommesAxe& Sommes, int ExtentClient) {
    TPlageBarre p;
    const std::int64_t n = Sommes.NombreDefilables();
    // No line after the last entry.
    const std::int64_t plage = n > 0 ? Sommes.Somme(n) - Sommes.Ligne() : 0;
    p.Maximum = std::max(1, VersIntSkinListe(plage));
    const std::int64_t page = std::int64_t{ExtentClient} - Sommes.SommeFixes();
    // A client smaller than the fixed entries still gets page 1.
    p.Page = static_cast<int>(std::clamp<std::int64_t>(page, 1, p.Maximum));
    p.Active = p.Maximum - 1 >= p.Page;
    return p;
}

int PositionBarreSkin(const TSommesAxe& Sommes, std::int32_t Premier) {
    return 1 + VersIntSkinListe(Sommes.Somme(std::int64_t{Premier} - Sommes.Fixes()));
}

std::int32_t PremierPourPosition(const TSommesAxe& Sommes, const TPlageBarre& Plage, int Position) {
    // Position 21 searches 20, reaching K 2, so the first row is Fixes + 1, absolute 2.
    const std::int64_t k = Sommes.PremierAtteignant(std::int64_t{Position} - 1);
    std::int64_t r = Sommes.Fixes() + std::max<std::int64_t>(0, k - 1);
    // The last position moves one row further so the list's end is wholly shown.
    if (Position >= Plage.Maximum - Plage.Page + 1) r += 1;
    const std::int64_t dernier = std::max<std::int64_t>(Sommes.Fixes(), Sommes.Fixes() + Sommes.NombreDefilables() - 1);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(r, Sommes.Fixes(), dernier));
}

bool EnvoiDefilement(int Code, int Position, const TPlageBarre& Plage, int& PositionEchelle) {
    if (Plage.Page >= Plage.Maximum) return false;
    if (Code != kLigneHaut && Position + Plage.Page - 1 >= Plage.Maximum) return false;
    // Page 900, position 450: 450 x 32767 / 900 = 16383; the check above keeps the divisor
    // positive.
    const std::int64_t echelle = std::int64_t{Position} * 32767 / (Plage.Maximum - Plage.Page);
    PositionEchelle = static_cast<int>(std::clamp<std::int64_t>(echelle, 0, 32767));
    return true;
}

bool TNiveauxSkinListe::DefinirNombre(int N) {
    if (N < 0 || N > 5 || N == Nombre_) return false;
    Nombre_ = N;
    // Counts 0 and 1 make the current level equal to the count; larger counts reset it to 1.
    Courant_ = N < 2 ? N : 1;
    return true;
}

bool TNiveauxSkinListe::DefinirCourant(int N, bool SansCumulAffiche) {
    if (N < 0 || N > Nombre_ || N == Courant_) return false;
    if (N == 0 && !SansCumulAffiche) return false;
    Courant_ = N;
    return true;
}

int LargeurNecessaireSkin(const std::vector<int>& Largeurs, int Ligne, int LargeurBarreV, bool BordureSimple) {
    std::int64_t l = 1;
    for (int w : Largeurs) l += w;
    if (!Largeurs.empty()) l += std::int64_t{Ligne} * static_cast<std::int64_t>(Largeurs.size() - 1);
    l += LargeurBarreV > 0 ? LargeurBarreV : 1;
    if (BordureSimple) l += 4;
    return VersIntSkinListe(l);
}

void CouleursFantomeSkin(bool DansListe, bool Suppression, TCouleur Selection, TCouleur& Fond, TCouleur& Forme) {
    Forme = 0xFFFFFF;
    Fond = DansListe ? Selection : (Suppression ? 0x0000FF : 0x008000);
}

/*
 * Implements the widget-free rules of a wait window. TReglesPatience holds the values, decides
 * when a change triggers a refresh through SurActualisation, and reads time from an injectable
 * tick source. The free functions derive the client size, each control's rectangle and the
 * indeterminate gauge's frame positions from the measured control sizes.
 */
#include "ui/dialogs/patience/regles_patience.h"

#include <algorithm>
#include <chrono>

TReglesPatience::TReglesPatience(TKSPatienceOptions Options, TTicks Ticks)
    : Options_(Options), Ticks_(std::move(Ticks)) {}

std::int64_t TReglesPatience::Maintenant() const {
    if (Ticks_) return Ticks_();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void TReglesPatience::Actualiser() {
    DerniereActualisation_ = Maintenant();
    ++Actualisations_;
    if (SurActualisation) SurActualisation();
}

void TReglesPatience::ActualiserSiDu() {
    // With the timer option, a refresh at 1000 ms skips a change at 1400 ms but takes one at 1500
    // ms. Without the option every change refreshes.
    if (AvecOption(Options_, KSPOActualisationSurTimer) && Maintenant() - DerniereActualisation_ < 500) return;
    Actualiser();
}

void TReglesPatience::SetValeur(std::uint32_t Valeur) {
    Valeur_ = Valeur;
    ActualiserSiDu();
}

void TReglesPatience::SetValeurMin(std::uint32_t Valeur) {
    ValeurMin_ = Valeur;
    if (!AvecOption(Options_, KSPODecroissant)) Valeur_ = Valeur;
    Actualiser();
}

void TReglesPatience::SetValeurMax(std::uint32_t Valeur) {
    ValeurMax_ = Valeur;
    if (AvecOption(Options_, KSPODecroissant)) Valeur_ = Valeur;
    Actualiser();
}

void TReglesPatience::Avancer(std::uint32_t Pas) {
    // Works in 64 bits so that Valeur plus Pas cannot wrap before the clamp to ValeurMax.
    std::uint64_t v = Valeur_;
    if (AvecOption(Options_, KSPODecroissant))
        v = Pas > v ? 0 : v - Pas;
    else
        v += Pas;
    // The maximum wins when the minimum is above it.
    v = std::max<std::uint64_t>(v, ValeurMin_);
    v = std::min<std::uint64_t>(v, ValeurMax_);
    Valeur_ = static_cast<std::uint32_t>(v);
    ActualiserSiDu();
}

std::string TReglesPatience::TexteProgression() const {
    if (AvecOption(Options_, KSPOAfficherRestant) && !AvecOption(Options_, KSPODecroissant))
        return std::to_string(static_cast<std::uint32_t>(ValeurMax_ - Valeur_));
    return std::to_string(Valeur_);
}

namespace {

int HauteurContenu(const TMesuresPatience& m) {
    int h = m.Principal.height();
    if (m.SecondaireVisible) h += m.Secondaire.height() + 4;
    if (m.InfinieVisible) h += m.HauteurInfinie + 4;
    if (m.JaugeVisible) h += m.HauteurJauge + 4;
    return h;
}

}  // namespace

QSize AjusterTaillePatience(const TMesuresPatience& m) {
    const int contenu = HauteurContenu(m);
    const int rangee = std::max(m.Patientez.height(), m.BoutonVisible ? m.Bouton.height() : 0);
    const int largeur = std::max({m.Secondaire.width(), m.Principal.width(),
                                  (m.BoutonVisible ? m.Bouton.width() + 4 : 0) + m.Patientez.width()});
    // The logo is a square as tall as the client, which is rangee + contenu + 4. Adding that logo
    // width, the 4-pixel gap and the widest column gives rangee + contenu + largeur + 8.
    return {rangee + contenu + largeur + 8, rangee + contenu + 4};
}

TDispositionPatience DisposerPatience(const TMesuresPatience& m, QSize Client) {
    TDispositionPatience d;
    // The logo's side equals the client height, and every control starts 4 pixels to its right.
    d.Logo = QRect(0, 0, Client.height(), Client.height());
    const int x = d.Logo.width() + 4;
    const int largeurJauge = Client.width() - x;
    d.Principal = QRect(QPoint(x, 0), m.Principal);
    int y = m.Principal.height() + 4;
    if (m.SecondaireVisible) {
        d.Secondaire = QRect(QPoint(x, y), m.Secondaire);
        y += m.Secondaire.height() + 4;
    }
    if (m.InfinieVisible) {
        d.Infinie = QRect(x, y, largeurJauge, m.HauteurInfinie);
        y += m.HauteurInfinie + 4;
    }
    if (m.JaugeVisible) {
        d.Jauge = QRect(x, y, largeurJauge, m.HauteurJauge);
        y += m.HauteurJauge + 4;
    }
    d.Patientez = QRect(QPoint(x, y), m.Patientez);
    if (m.BoutonVisible) d.Bouton = QRect(QPoint(x + m.Patientez.width() + 4, y), m.Bouton);
    return d;
}

int PositionInitialeAnimation(int NbImage, int LargeurCellule) { return 2 - NbImage * (LargeurCellule + 2); }

int FrameAnimation(int& Position, int NbImage, int LargeurCellule, int LargeurJauge) {
    const int dessinee = Position + 1;
    // With 3 images and 8-pixel cells the start is 2 - 3 × 10 = -28. On a 100-pixel gauge, once a
    // frame is drawn at 98 or beyond, the position returns to -28.
    Position = dessinee >= LargeurJauge - 2 ? PositionInitialeAnimation(NbImage, LargeurCellule) : dessinee;
    return dessinee;
}

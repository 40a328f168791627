/*
 * Adapts a skinned wait window to the platform's wait-window interface. The constructor builds a
 * TKSSkinPatience from the CP1252 text and the caller's options, with unknown bits masked off, and
 * takes a reference on it. Each setter forwards to that window. The destructor hides the window,
 * then releases the reference.
 */
#include "ui/dialogs/patience/fenetre_attente_patience.h"

#include <algorithm>

#include "ui/dialogs/patience/patience.h"
#include "ui/dialogs/patience/progression.h"
#include "ui/texte_qt.h"

namespace {

// The platform's option bits are the window's, in the same order.
static_assert(plateforme::PO_AvecInterruption == OptionPatience(KSPOAvecInterruption));
static_assert(plateforme::PO_Infinie == OptionPatience(KSPOInfinie));
static_assert(plateforme::PO_PourcentageProgression == OptionPatience(KSPOPourcentageProgression));
static_assert(plateforme::PO_ChiffreProgression == OptionPatience(KSPOChiffreProgression));
static_assert(plateforme::PO_AfficherRestant == OptionPatience(KSPOAfficherRestant));
static_assert(plateforme::PO_Decroissant == OptionPatience(KSPODecroissant));
static_assert(plateforme::PO_InfoSecondaire == OptionPatience(KSPOInfoSecondaire));
static_assert(plateforme::PO_ActualisationSurTimer == OptionPatience(KSPOActualisationSurTimer));
// A mask of every bit from 0 up to the last option asserted above: with bit n last it is 2^(n+1) -
// 1, so any higher bit the caller sets is dropped before the window sees it.
constexpr std::uint32_t kOptionsConnues = (1u << (KSPOActualisationSurTimer + 1)) - 1;

}  // namespace

TFenetreAttentePatience::TFenetreAttentePatience(const std::string& Texte, std::uint32_t Options)
    : Fenetre_(new TKSSkinPatience(nullptr, DonneesSkinPatience(), Options & kOptionsConnues,
                                   TexteQtCp1252(Texte))) {
    // Paired with the Relacher in the destructor.
    Fenetre_->AjouterReference();
}

TFenetreAttentePatience::~TFenetreAttentePatience() {
    Fenetre_->Masquer();
    Fenetre_->Relacher();
}

void TFenetreAttentePatience::SetTexte(const std::string& Texte) { Fenetre_->SetTexte(TexteQtCp1252(Texte)); }
void TFenetreAttentePatience::SetValeurMax(int ValeurMax) {
    // Negative values become 0 before the unsigned cast, so -5 gives 0 rather than a wrapped, huge
    // maximum; SetValeur does the same.
    Fenetre_->SetValeurMax(static_cast<std::uint32_t>(std::max(ValeurMax, 0)));
}
void TFenetreAttentePatience::SetValeur(int Valeur) {
    Fenetre_->SetValeur(static_cast<std::uint32_t>(std::max(Valeur, 0)));
}
void TFenetreAttentePatience::Afficher() { Fenetre_->Afficher(); }
void TFenetreAttentePatience::Masquer() { Fenetre_->Masquer(); }
void TFenetreAttentePatience::Actualiser() { Fenetre_->repaint(); }
bool TFenetreAttentePatience::EstInterrompu() const { return Fenetre_->EstInterrompu(); }

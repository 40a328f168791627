#include "ui/dialogs/patience/fenetre_attente_patience.h"

#include <algorithm>

#include "ui/dialogs/patience/patience.h"
#include "ui/dialogs/patience/progression.h"
#include "ui/texte_qt.h"

TFenetreAttentePatience::TFenetreAttentePatience(const std::string& Texte)
    : Fenetre_(new TKSSkinPatience(nullptr, DonneesSkinPatience(), 0, TexteQtCp1252(Texte))) {
    Fenetre_->AjouterReference();
}

TFenetreAttentePatience::~TFenetreAttentePatience() {
    Fenetre_->Masquer();
    Fenetre_->Relacher();
}

void TFenetreAttentePatience::SetTexte(const std::string& Texte) { Fenetre_->SetTexte(TexteQtCp1252(Texte)); }
void TFenetreAttentePatience::SetValeurMax(int ValeurMax) {
    Fenetre_->SetValeurMax(static_cast<std::uint32_t>(std::max(ValeurMax, 0)));
}
void TFenetreAttentePatience::SetValeur(int Valeur) {
    Fenetre_->SetValeur(static_cast<std::uint32_t>(std::max(Valeur, 0)));
}
void TFenetreAttentePatience::Afficher() { Fenetre_->Afficher(); }
void TFenetreAttentePatience::Masquer() { Fenetre_->Masquer(); }
void TFenetreAttentePatience::Actualiser() { Fenetre_->repaint(); }

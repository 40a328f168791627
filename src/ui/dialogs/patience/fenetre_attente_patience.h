// The wait window of the lower layers (plateforme::IFenetreAttente of the kind Jauge) in a run with a
// window: a TKSSkinPatience made with the options the layers below give (none) and the wait windows' skin
// data, held through one IPatience reference; the window is destroyed with this object. Texts are CP1252.
#pragma once

#include <memory>
#include <string>

#include "platform/interface_utilisateur.h"

class TKSSkinPatience;

class TFenetreAttentePatience final : public plateforme::IFenetreAttente {
  public:
    explicit TFenetreAttentePatience(const std::string& Texte);
    ~TFenetreAttentePatience() override;

    void SetTexte(const std::string& Texte) override;
    void SetValeurMax(int ValeurMax) override;
    void SetValeur(int Valeur) override;
    void Afficher() override;
    void Masquer() override;
    void Actualiser() override;
    void EffacerImage() override {}

    TKSSkinPatience* Fenetre() const noexcept { return Fenetre_; }

  private:
    TKSSkinPatience* Fenetre_;  // owned through the reference taken in the constructor
};

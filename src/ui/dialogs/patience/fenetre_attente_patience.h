// The wait window of the lower layers (plateforme::IFenetreAttente of the kind Jauge) in a run with a
// window: a TKSSkinPatience made with the options the layers below give (their PO_ bits are the
// TKSPatienceOption bits, in the same order) and the wait windows' skin data, held through one IPatience
// reference; the window is destroyed with this object. EstInterrompu is the window's. Texts are CP1252.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/interface_utilisateur.h"

class TKSSkinPatience;

class TFenetreAttentePatience final : public plateforme::IFenetreAttente {
  public:
    explicit TFenetreAttentePatience(const std::string& Texte, std::uint32_t Options = 0);
    ~TFenetreAttentePatience() override;

    void SetTexte(const std::string& Texte) override;
    void SetValeurMax(int ValeurMax) override;
    void SetValeur(int Valeur) override;
    void Afficher() override;
    void Masquer() override;
    void Actualiser() override;
    void EffacerImage() override {}
    bool EstInterrompu() const override;

    TKSSkinPatience* Fenetre() const noexcept { return Fenetre_; }

  private:
    TKSSkinPatience* Fenetre_;  // owned through the reference taken in the constructor
};

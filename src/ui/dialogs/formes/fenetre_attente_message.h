// The message wait window of the lower layers (plateforme::IFenetreAttente of the kind Message, the
// client/server layer's TPatience2) in a run with a window: the toolkit's small blue TPatience2 with the text,
// owned by this object and destroyed with it (hidden first). SetTexte changes its text; Afficher shows and
// repaints it; Actualiser repaints it; EffacerImage takes its picture away; the gauge calls do nothing (the
// form has none). Texts are CP1252. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/interface_utilisateur.h"

class TPatience2;

class TFenetreAttenteMessage final : public plateforme::IFenetreAttente {
  public:
    explicit TFenetreAttenteMessage(const std::string& Texte);
    ~TFenetreAttenteMessage() override;

    void SetTexte(const std::string& Texte) override;
    void SetValeurMax(int) override {}
    void SetValeur(int) override {}
    void Afficher() override;
    void Masquer() override;
    void Actualiser() override;
    void EffacerImage() override;

    TPatience2* Fenetre() const noexcept { return Fenetre_.get(); }

  private:
    std::unique_ptr<TPatience2> Fenetre_;
};

// TFenetresClientQt: the windows of the client data module in a windowed run (IFenetresClient of
// fiche_net_client_http.h).
//
// The request wait window: a skinned wait window in the skin set given, animated gauge (PO_Infinie), the
// text of "EcrNetClientTraitementServeur", made and shown by AfficherAttenteRequete (once, however many
// requests nest) and freed by MasquerAttenteRequete. FermerFenetresSecondaires (the TCP communication
// deactivated): unless the application is ending, the open in-place entry cancelled and every other window
// closed (FermerToutesFenetresQt, the main window kept; a question of the program's own shown then takes its
// setting's answer). FenetresAFermer (another client's exclusive mode): the entry and the windows alike but
// the box of a question the program asked by itself, answering whether an entry was open or a window had to
// be asked to close. ActualiserLogin refreshes the login dialog when there
// is one; AfficherSuiviConnexions shows the protocol trace window. Main thread only.
#pragma once

#include <memory>

#include "app/publication/fiche_net_client_http.h"

class TEcranLicence;
class TKSbsSkinData;
namespace plateforme {
class TKSSkinPatience;
}

class TFenetresClientQt : public IFenetresClient {
  public:
    explicit TFenetresClientQt(TKSbsSkinData* Skin = nullptr, TEcranLicence* Login = nullptr);
    ~TFenetresClientQt() override;

    void AfficherAttenteRequete() override;
    void MasquerAttenteRequete() override;
    void FermerFenetresSecondaires() override;
    bool FenetresAFermer() override;
    void ActualiserLogin() override;
    void AfficherSuiviConnexions() override;

    bool AttenteAffichee() const noexcept { return Attente_ != nullptr; }

  private:
    TKSbsSkinData* Skin_;
    TEcranLicence* Login_;
    std::unique_ptr<plateforme::TKSSkinPatience> Attente_;
};

// TPasswordDlgSkinee: the skinned dialog "Connexion" that asks a local user's code and password (rules in
// controle_connexion.h, which it answers as IInviteConnexion). A skinned dialog box with OK (result 1) and
// Annuler (result 2), the band's close button only; EditLogin (at most 3 characters) and EditMotDePasse
// (dots). Shown: the window text and captions from the translation module, the password emptied. Leaving an
// edit or OK turns both edits to upper case; Enter in EditLogin moves to EditMotDePasse, in EditMotDePasse to
// OK. The password edit is emptied whenever the dialog hides, and the typed password is never logged.
//
// Saisir and ControlerConnexion run the rules over the user base with this dialog. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "app/fenetres/controle_connexion.h"
#include "ui/dialogs/boite_dialogue.h"

class QLabel;
class TKSbsSkinEdit;
class TKSbsSkinPasswordEdit;

class TPasswordDlgSkinee : public TKSCustomSkinBoiteDeDialogue, public IInviteConnexion {
  public:
    explicit TPasswordDlgSkinee(TBaseUtilisateurs& Base, QWidget* Proprietaire = nullptr);
    ~TPasswordDlgSkinee() override;

    std::int32_t Saisir(const std::string& Code, bool IgnorerAccesProfil, bool DevenirCourant,
                        bool CodeVerrouille);
    bool ControlerConnexion(std::int32_t NumeroProfil, int Mode, bool DevenirCourant, std::string& Code);

    bool Demander(std::string& Code, std::string& MotDePasse, bool Verrouille) override;
    void Message(const std::string& Texte) override;

    // What FormShow does: texts from the module, the password emptied.
    void PreparerAffichage();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    TKSbsSkinEdit* EditLogin = nullptr;
    TKSbsSkinPasswordEdit* EditMotDePasse = nullptr;
    bool CodeVerrouille = false;

  protected:
    void hideEvent(QHideEvent* Evenement) override;
    // The client size again: a skin given after construction arranges the box anew.
    void showEvent(QShowEvent* Evenement) override;
    bool eventFilter(QObject* Objet, QEvent* Evenement) override;

  private:
    TBaseUtilisateurs& Base_;
    // The password OK took, until Demander hands it over.
    std::string MotDePasseValide_;
};

// Gives the HTTP data module the windowed check of the local users (the password dialog); headless runs
// never call it, so their logins stay refused.
void InstallerControleUtilisateursFenetre();

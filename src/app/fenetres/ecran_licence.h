// TEcranLicence: the login dialog "Identification" of the database server, a rounded skinned form created
// once at start-up, hidden, shown by the connection state machine when a login is needed (state 24) and
// hidden by it once the login is sent. Its rules are in regles_login.h.
//
// Shown (FormShow): the main window disabled (enabled again when it hides); LabelNomPlanning and its hint
// show TexteNomPlanning of the profile the data client holds: its name and the file name of the base its
// row names, or else NomBase when set, or else the name of the replica's base (network base 0); the client
// area 206 x 208, the dialog centred over the main window (over the primary screen without one);
// CodeSaisi := the code of the last user who logged in (DernierCodeAccepte of the client data module, kept in
// the user's settings: a login accepted by the database server, or a person's login to the main window in
// its dialog "Connexion"; empty until a login has worked), MotDePasseSaisi emptied; EditLogin shows the code
// all selected, EditMotDePasse emptied; the dialog and BtnValider enabled. "Valider" runs ValiderLogin over
// the edits (and disables itself when a login goes); "Annuler", the band's close button, Escape and any other
// close run AnnulerLogin and hide the dialog. Leaving an edit turns its text to upper case; Enter in
// EditLogin moves to EditMotDePasse, in EditMotDePasse to BtnValider (the key itself swallowed). A mouse
// press on a button first ends an open in-place entry (validated). The password edit is emptied whenever the
// dialog hides; the typed password is never logged nor traced.
//
// CreerDialogueLogin: the start-up's last window. Creates the dialog hidden in the skin set given, gives the
// client data module its windows (IFenetresClient: the request wait window, the closing of the secondary
// windows, the login dialog refreshed, the protocol trace window) and the state machine the dialog
// (DialogueLogin; shown at state 24, hidden at 25 and at 0). The caller owns the dialog answered, which
// undoes the wiring when it is destroyed (first at shutdown). Only in a windowed run. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "app/fenetres/regles_login.h"
#include "foundation/object/tobject.h"
#include "ui/controls/formes/forme_arrondie.h"

class QLabel;
class TKSbsSkinButton;
class TKSbsSkinData;
class TKSbsSkinEdit;
class TKSbsSkinPasswordEdit;
class TKSSkinPanelArrondi;
class TFicheNetClientHttp;
class TModulesProgramme;

class TEcranLicence : public TKSSkinFormArrondie {
  public:
    explicit TEcranLicence(TFicheNetClientHttp& Module, QWidget* Parent = nullptr);
    ~TEcranLicence() override;

    // What the dialog keeps: CodeSaisi, MotDePasseSaisi (and the texts of the last validation).
    TSaisieLogin Saisie;
    // The base name shown when the profile's row names none (empty: the replica's base).
    std::string NomBase;

    void FormShow();
    void BtnValiderClick();
    void BtnAnnulerClick();
    // 0: "Annuler" (VelConstAnnuler1); 1: "Changer de Planning" (EcrLicencesChangerDePlanning).
    void SetCaptionBtnAnnuler(int Genre);
    // The planning's label refreshed and the dialog usable again (after a login answer).
    void Actualiser();

    TKSSkinPanelArrondi* PanelFondInfoPlanning = nullptr;
    QLabel* LabelTitrePlanning = nullptr;
    QLabel* LabelNomPlanning = nullptr;
    QLabel* LabelUtilisateur = nullptr;
    QLabel* LabelMotDePasse = nullptr;
    TKSbsSkinEdit* EditLogin = nullptr;
    TKSbsSkinPasswordEdit* EditMotDePasse = nullptr;
    TKSbsSkinButton* BtnAnnuler = nullptr;
    TKSbsSkinButton* BtnValider = nullptr;

  protected:
    void showEvent(QShowEvent* Evenement) override;
    void hideEvent(QHideEvent* Evenement) override;
    void closeEvent(QCloseEvent* Evenement) override;
    bool eventFilter(QObject* Objet, QEvent* Evenement) override;

  private:
    void Annuler();
    TFicheNetClientHttp& Module_;
    bool Annulation_ = false;
};

// Modules: the program's modules (the publication's composition root); nullptr for any other kind.
std::unique_ptr<TEcranLicence> CreerDialogueLogin(TModulesProgramme& Modules, TKSbsSkinData* Skin);

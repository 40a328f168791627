// TFenetreClientNouveau: the server's main window, over the main-window state (TEcranClientNouveau, which
// keeps the connection state, the login fields and the connected user; the window holds no copy of them).
// Its rules without widgets are TReglesEcranPrincipal (regles_ecran_principal.h), which it serves as host.
//
// Layout, in the client area of a rounded skinned form (834 x 636: 606 and the 30 of the title panel):
// under the band the menu bar of MenuClient (TKSMainMenu: Arial 9, items 17, separators 10, side bar 18,
// #ECECEC bar and background, #818181 separators and selection, white selected text, radius 8, gradient end
// #CBCBCB), then PanelClient (border 6) holding LabelTitre (Arial 19 px bold: "<product> - <sentence>"),
// PanelTitre (rounded, radius 8, border #B3B3B3: "PLANNING :" and LabelNomPlanning bold, "BASE :" and the
// read-only LabelNomBase, "Saisie en cours :", the count of pending web entries (LabelSaisieNombre) and their
// gauge 0..10, both with the count's legend as hint, BtnOuvrirPlanning, BtnMettreEnServiceBase: both act as
// the caption the user saw says, a click on a caption the program changed meanwhile doing nothing), the tab
// strip ControleOnglets with the lock button BoutonVerrou at its right, and
// PanelContainer holding SkinPanelArrondi ("Serveur verrouillé"), placed at every resize of the container
// at left 8, top 0, the container's width - 16 and height - 8. The hosted frame and the home picture
// "AccueilZRNet" fill SkinPanelArrondi; while locked, LabelVerrouille says at its bottom that the server is
// locked and how to unlock it (the lock button, a user code and its password). The frame scrolls
// (DefilementFrame) when SkinPanelArrondi is smaller than what it needs: its layout's minimum size, or, for
// a frame that places its children itself, the extent of its children as it was made.
//
// The work group PRNCP and its four tabs come from affichages_principaux.h (the navigation, TNavigation-
// Principale, keeps which tab and display are current and enabled). Activating a display asks the rules'
// guard; once activated, its frame is hosted: the previous one freed, CreerFrame(class, SkinPanelArrondi)
// (default: an empty skinned frame), name cleared, sized to SkinPanelArrondi, Actualiser, shown. While
// locked only the connection settings' frame is hosted (FramePermise; locking while they are current keeps
// them shown): another display activated then frees the hosted frame and leaves the home picture; once a
// person unlocks, the current display is shown again (through its guard) unless what unlocked hosts a frame
// itself.
//
// Menus (menu_ecran_principal.h): the entries of the table, hidden ones never shown; Ctrl+Q closes the
// window, and so do Ctrl+Q, the window system's close (Alt+F4) and the band's close button while a wait
// window has the keyboard or holds the window (fin_sous_attente.h). Every command of the menu and of the
// title panel's planning button, and every setting control of a hosted frame (AutoriserReglage), goes through
// the rules' CommandePermise: locked, what would change what protects the program or where it connects is
// disabled or waits for an administrator's login (regles_ecran_principal_verrou.h). The examples folder opens
// only through the desktop's address opener (QDesktopServices), never a shell command. Closing: the closing
// guard of the HTTP data module (its administrator login while publishing); a refused close keeps the window.
// Escape does not close the main window. The band has a minimise button ("TraitPourReductionFenetre", left of
// its close button) that minimises the window, and the window's flags offer the system menu and minimising to
// a window manager. While an in-place entry is open, minimising and closing from the band are ignored (the
// entry is validated).
//
// Its title for the desktop (the task bar's name) is TitreBarreDesTaches of its caption and the application's
// title: the open planning's name, else the edition title (etat_ecran_principal.h).
//
// It implements IFenetrePrincipaleHttp (captions, base name, user, commands of the HTTP data module),
// IJaugeSaisies (the gauge), IEcranPrincipal (what the hosted frames read) and the state machine's window
// steps (IFenetreMachineEtats: a message box counts as one shown only while the window is unlocked; over a
// locked window nobody who may answer it is at the window, and it holds no step; the question on refused
// records waiting for an administrator counts as one shown). Every state change of the state object
// refreshes the state display.
//
// AttendreAdministrateur(Depassee): the question on refused records that its setting would answer No while
// nobody at the window may answer it waits, in a nested loop, for an administrator to connect (the lock
// button, enabled while the connection holds, asks "Connexion"; any administrator's login unlocks): true
// once one is connected, the question is then shown. It ends without one (false: the setting's No stands)
// when the link to the server ends, the program ends or Depassee answers true (a newer base read, or the
// question decided meanwhile), and does not wait at all while the web service publishes (a base served
// meanwhile would be published without the answer). While it waits, the state line ends with " - " and
// "EcrHttpPrincipalQuestionEnAttente", and the journal has said so once (net_xi.h
// JournaliserAttenteAdministrateur). At destruction it saves the connection settings of the client
// data module and frees its frame, home picture and wait window. While it lives, a save of the connection
// settings that a settings file refuses (leaving the connection frame: a link of another account, a full
// disk) is said in a box "Réglages non enregistrés" with the store's reason naming each file
// (TFicheNetClientHttp::SurEchecEnregistrement), once the frame that made it is gone; its own save at its end
// is said by the program's end (app/fin_reglages.h).
//
// The connection settings that the client data module's reading refused (hand-edited values that break
// their rule: TFicheNetClientHttp::ReglagesRefuses) are said in one information box once the window is
// first shown: each notice names the file, the key, the value and the default kept (the log and
// journaux/Erreurs have them too). No save of the window writes that default over the value.
//
// The connection wait window (AfficherAttenteConnexion) is a skinned wait window in skin set 1, animated,
// with the text of "EcrParamConnexionAuControleurEnCours". Main thread only.
#pragma once

#include <QPointer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "app/admin/frame_affichage.h"
#include "app/publication/machine_etats_client.h"
#include "ui/controls/formes/forme_arrondie.h"
#include "webserver/publishing/dependances_serveur_http.h"
#include "webserver/publishing/sessions/thread_ecriture_sur_serveur.h"

class QLabel;
class QShortcut;
class TEcranClientNouveau;
class TFicheNetClientHttp;
class TKSBarreMenu;
class TKSFlatBoutonImage;
class TKSMainMenu;
class TKSMenuItem;
class TKSSkinPanelArrondi;
class QScrollArea;
class TKSbsSkinButton;
class TKSbsSkinData;
class TKSbsSkinEdit;
class TKSbsSkinGauge;
class TKSbsSkinPanel;
class TNavigationPrincipale;
class TReglesEcranPrincipal;
namespace plateforme {
class TKSSkinPatience;
}

// What the window asks of the HTTP data module.
class IPublicationFenetre {
  public:
    virtual ~IPublicationFenetre() = default;
    virtual bool ServiceWebActif() = 0;
    virtual void SetControleLoginRequis(bool Valeur) = 0;
    virtual bool VerifierLoginAdministrateur(std::int32_t Profil) = 0;
    virtual void DesActivationServiceWeb() = 0;
    virtual bool FormCloseQuery() = 0;
    virtual void ActualiserMenusServiceNT() = 0;
    // Forgets the planning named for opening at start (NomPlanning).
    virtual void OublierOuvertureAuto() = 0;
    // Activerleserveur1, CmdCreerRaccourci and the three service commands.
    virtual void Commande(std::string_view Nom) = 0;
};

// Makes the frame of a display class as a child of Parent, which owns it (the widget library's parent
// ownership: the window frees it with the next frame or at its end), for the window given (what the frame
// reads of it, already usable while the window is being built); nullptr: the window's empty skinned frame.
using TCreateurFrame =
    std::function<QWidget*(const std::string& ClasseFrame, QWidget* Parent, IEcranPrincipal& Ecran)>;

struct TDependancesFenetreClient {
    TFicheNetClientHttp* Client = nullptr;       // nullptr: no data client (tests)
    IPublicationFenetre* Publication = nullptr;  // nullptr: nothing published
    IControleUtilisateurs* Utilisateurs = nullptr;
    TCreateurFrame CreerFrame;
    TKSbsSkinData* Skin0 = nullptr;
    TKSbsSkinData* Skin1 = nullptr;
    // The product's edition label with the year and version parts (the caption).
    std::string LibelleVersion;
    // The application title when no profile is open.
    std::string TitreEdition;
    // The inactivity delay (seconds; 0 stops the countdown), given to the inactivity controller.
    std::function<void(int Secondes)> DefinirDelaiInactivite;
    // The about box and the protocol trace window.
    std::function<void()> AfficherAPropos;
    std::function<void()> AfficherSuiviConnexions;
    // The login dialog's cancel button back to "Annuler".
    std::function<void()> ReinitialiserAnnulerLogin;
    // Ends the program once the window is closed (the platform application's end).
    std::function<void()> Terminer;
};

class TFenetreClientNouveau : public TKSSkinFormArrondie,
                              public IFenetrePrincipaleHttp,
                              public IJaugeSaisies,
                              public IEcranPrincipal,
                              public IFenetreMachineEtats {
  public:
    TFenetreClientNouveau(TEcranClientNouveau& Etat, TDependancesFenetreClient Dependances,
                          QWidget* Parent = nullptr);
    ~TFenetreClientNouveau() override;

    // The name of the band's minimise button (an extra button of the band).
    static constexpr const char* kBoutonMinimiser = "Minimiser";

    TReglesEcranPrincipal& Regles() { return *Regles_; }
    TNavigationPrincipale& Navigation() { return *Navigation_; }
    TKSMainMenu& MenuClient() { return *Menu_; }
    TKSMenuItem* Entree(std::string_view Nom) const;

    // The state display (after every state change and on connection events).
    void ActualiserEtat();
    void ActualiserLegende();
    std::string TexteEtatAffiche() const { return TexteEtat_; }
    bool AttenteConnexionAffichee() const;
    // The frame hosted for the current display (nullptr while locked or before the first display).
    QWidget* FrameCourante() const { return Frame_; }
    void ActualiserFrameCourante();
    void BoutonVerrouClick();
    // What a refused second copy of the program asks: the window shown, restored and raised.
    void AmenerAuPremierPlan();
    // Places the locked window's text at the bottom of SkinPanelArrondi.
    void PlacerTexteVerrou();
    // Places SkinPanelArrondi in PanelContainer (called on every resize of the container).
    void PlacerPanelArrondi();

    // IFenetrePrincipaleHttp.
    bool Existe() override { return true; }
    void DefinirLegendePublication(const std::string& Texte) override;
    void DefinirTitre(const std::string& Texte) override;
    void AfficherNomBase(const std::string& Nom) override;
    void ActualiserAffichage() override { ActualiserFrameCourante(); }
    std::string UtilisateurConnecte() override;
    void DefinirUtilisateurConnecte(const std::string& Code) override;
    bool TerminerSaisie() override;
    void ActiverCommande(std::string_view Nom, bool Actif) override;

    // IJaugeSaisies.
    void Actualiser(int Valeur, std::uint32_t Couleur) override;

    // IEcranPrincipal.
    std::uint8_t EtatClient() const override;
    std::string TexteEtat() const override { return TexteEtat_; }
    std::string UtilisateurConnecte() const override;
    bool AutoriserReglage(std::string_view Controle) override;
    void ChangerPlanning(std::int32_t Numero) override;

    // IFenetreMachineEtats: the state machine's window steps.
    bool MessageEnCours() override;
    void AfficherAttenteConnexion(bool Afficher) override;
    bool AfficherAffichage(const char* Onglet, const char* Affichage, bool Forcer) override;
    bool OngletDisponible(const char* Onglet) override;
    void SetOngletDisponible(const char* Onglet, bool Disponible) override;
    bool VerifierAffichageCourant() override;
    void RafraichirOnglets() override { ActualiserOnglets(); }
    bool AutoriserLogin(std::int32_t Profil) override;

    // The wait of the question on refused records for an administrator (net_xi.h, TAttenteAdministrateur):
    // see the header comment. True once one is connected.
    bool AttendreAdministrateur(const std::function<bool()>& Depassee);

    QLabel* LabelTitre = nullptr;
    QLabel* LabelNomPlanning = nullptr;
    TKSbsSkinEdit* LabelNomBase = nullptr;
    TKSbsSkinGauge* KSbsSkinGaugeSaisieEnAttente = nullptr;
    QLabel* LabelSaisieNombre = nullptr;  // the count of pending web entries beside the gauge
    TKSbsSkinButton* BtnOuvrirPlanning = nullptr;
    TKSbsSkinButton* BtnMettreEnServiceBase = nullptr;
    TKSFlatBoutonImage* BoutonVerrou = nullptr;
    TKSbsSkinPanel* PanelClient = nullptr;
    TKSSkinPanelArrondi* PanelTitre = nullptr;
    TKSSkinPanelArrondi* PanelContainer = nullptr;
    TKSSkinPanelArrondi* SkinPanelArrondi = nullptr;
    QLabel* ImageAccueil = nullptr;
    QScrollArea* DefilementFrame = nullptr;
    QLabel* LabelVerrouille = nullptr;  // over the home picture while locked: how to unlock
    QWidget* ControleOnglets = nullptr;
    TKSBarreMenu* BarreMenu = nullptr;

  protected:
    void closeEvent(QCloseEvent* Evenement) override;
    void keyPressEvent(QKeyEvent* Evenement) override;
    void showEvent(QShowEvent* Evenement) override;
    bool event(QEvent* Evenement) override;
    bool eventFilter(QObject* Objet, QEvent* Evenement) override;

  private:
    class THote;
    friend class THote;
    void CreerMenus();
    void ActualiserCommandes();
    void HebergerFrame(const std::string& ClasseFrame);
    void LibererFrame();
    void MontrerVerrou(bool Verrouille);
    // No frame: the home picture and its lock notice.
    void MontrerAccueil();
    void ActualiserOnglets();
    // The application's title changed: the window's title follows (TitreBarreDesTaches).
    void DefinirTitreApplication(const std::string& Titre);
    void CommandeMenu(std::string_view Nom);
    void OuvrirExemples();
    // The notices of the connection settings the client data module's reading refused, in one box.
    void AfficherReglagesRefuses();

    TEcranClientNouveau& Etat_;
    TDependancesFenetreClient D_;
    std::unique_ptr<THote> Hote_;
    std::unique_ptr<TNavigationPrincipale> Navigation_;
    std::unique_ptr<TReglesEcranPrincipal> Regles_;
    std::unique_ptr<TKSMainMenu> Menu_;
    std::unique_ptr<plateforme::TKSSkinPatience> FenetreConnexion_;
    QPointer<QWidget> Frame_;
    std::function<void(std::uint8_t, std::uint8_t)> SurChangementEtatPrecedent_;
    QShortcut* Quitter_ = nullptr;
    std::string TexteEtat_;
    // The application's title: the open planning's name, else the edition title (CP1252).
    std::string TitreApplication_;
    bool LegendeEnCours_ = false;
    bool Fermeture_ = false;
    bool RefusMontres_ = false;       // the box of the refused connection settings was asked for
    int AttentesAdministrateur_ = 0;  // the waits of AttendreAdministrateur running
    // What the HTTP data module asked for the service commands.
    bool Services_[3] = {true, true, true};
    std::map<std::string, TKSMenuItem*, std::less<>> Entrees_;
};

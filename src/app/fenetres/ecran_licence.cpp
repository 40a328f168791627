/*
 * Runs the skinned "Identification" window that asks the code and password for a planning login
 * and hands them to the client data module. Each showing disables the main window, sizes and
 * centres the form, refills the code with the last accepted one and empties the password. Each
 * hiding empties the password and enables the main window again. Valider passes the CP1252 texts
 * to ValiderLogin and disables itself once the login is sent, until Actualiser enables it again.
 * Annuler, and a close while visible, reach AnnulerLogin only once. CreerDialogueLogin builds the
 * variant that wires itself into the client module and the state machine for its lifetime.
 */
#include "app/fenetres/ecran_licence.h"

#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "app/fenetres/fenetres_client.h"
#include "app/publication/fabrique_publication.h"
#include "app/publication/fiche_net_client_http.h"
#include "app/publication/machine_etats_client.h"
#include "clientserver/dataclient/fiche_net_client.h"
#include "clientserver/userbase/base_utilisateurs.h"
#include "foundation/text/majuscules_locale.h"
#include "i18n/dictionnaire.h"
#include "platform/text/texte_cp1252.h"
#include "ui/application_boite_outils.h"
#include "ui/controls/skin_panel_arrondi.h"
#include "ui/controls/skinnes/bouton_skin.h"
#include "ui/controls/skinnes/controles_skin.h"
#include "ui/dialogs/centrage_fenetre.h"
#include "ui/dialogs/retour_activation.h"
#include "ui/lists/saisie_en_cours.h"
#include "ui/skin/skinnable.h"
#include "ui/texte_qt.h"
#include "webserver/publishing/dependances_serveur_http.h"

namespace {

// Looks the key up through Traduire and turns the CP1252 result into a QString; these module texts
// replace the constructor's literal captions.
QString TexteCleLicence(const char* Cle) {
    std::string texte;
    Traduire(Cle, texte);
    return TexteQtCp1252(texte);
}

// Converts the edit's UTF-16 text to CP1252, the encoding the login and the upper-casing work in.
// The length passed is the QString's count of UTF-16 units.
std::string TexteCp1252Licence(const QString& Texte) {
    return plateforme::Utf16VersCp1252(std::u16string_view(reinterpret_cast<const char16_t*>(Texte.utf16()),
                                                           static_cast<std::size_t>(Texte.size())));
}

// Does nothing when there is no application or no main window, so the form also works on its own.
void ActiverFenetrePrincipale(bool Actif) {
    if (IKSApplicationBoiteOutils* application = ApplicationBoiteOutils())
        if (QWidget* principale = application->FenetrePrincipale()) principale->setEnabled(Actif);
}

// Client size in pixels. FormShow adds the current contents margins, so margins of 4 on each side
// give a window of 214 x 216.
constexpr int kLargeurClient = 206;
constexpr int kHauteurClient = 208;

}  // namespace

TEcranLicence::TEcranLicence(TFicheNetClientHttp& Module, QWidget* Parent)
    : TKSSkinFormArrondie(Parent), Module_(Module) {
    setObjectName(QStringLiteral("EcranLicence"));
    // Hidden once the login is sent: the window active before it (the main window) gets the activation back.
    TRetourActivation::Attacher(*this);
    QFont police(QStringLiteral("Arial"));
    police.setPixelSize(12);
    setFont(police);
    SetAide(false);
    SetConfiguration(false);
    SetFermer(true);
    SetCaption(QStringLiteral("Identification"));

    auto* colonne = new QVBoxLayout(this);
    colonne->setSpacing(6);
    PanelFondInfoPlanning = new TKSSkinPanelArrondi(this);
    PanelFondInfoPlanning->setObjectName(QStringLiteral("PanelFondInfoPlanning"));
    auto* info = new QVBoxLayout(PanelFondInfoPlanning);
    info->setContentsMargins(6, 6, 6, 6);
    LabelTitrePlanning = new QLabel(QStringLiteral("Connexion au planning :"), PanelFondInfoPlanning);
    LabelNomPlanning = new QLabel(PanelFondInfoPlanning);
    LabelNomPlanning->setObjectName(QStringLiteral("LabelNomPlanning"));
    info->addWidget(LabelTitrePlanning);
    info->addWidget(LabelNomPlanning);
    colonne->addWidget(PanelFondInfoPlanning);

    LabelUtilisateur = new QLabel(QStringLiteral("Code de l'utilisateur :"), this);
    EditLogin = new TKSbsSkinEdit(this);
    EditLogin->setObjectName(QStringLiteral("EditLogin"));
    EditLogin->setMaxLength(3);
    QFont gras = police;
    gras.setBold(true);
    EditLogin->setFont(gras);
    LabelMotDePasse = new QLabel(QStringLiteral("Mot de passe :"), this);
    EditMotDePasse = new TKSbsSkinPasswordEdit(this);
    EditMotDePasse->setObjectName(QStringLiteral("EditMotDePasse"));
    colonne->addWidget(LabelUtilisateur);
    colonne->addWidget(EditLogin);
    colonne->addWidget(LabelMotDePasse);
    colonne->addWidget(EditMotDePasse);

    auto* boutons = new QHBoxLayout();
    boutons->addStretch(1);
    BtnAnnuler = new TKSbsSkinButton(this);
    BtnAnnuler->setObjectName(QStringLiteral("BtnAnnuler"));
    BtnAnnuler->SetCancel(true);
    BtnAnnuler->SetCaption(QStringLiteral("Changer de Planning"));
    BtnValider = new TKSbsSkinButton(this);
    BtnValider->setObjectName(QStringLiteral("BtnValider"));
    BtnValider->SetDefault(true);
    BtnValider->SetCaption(QStringLiteral("Valider"));
    // The buttons of the charter, 80 x 25 (they have no size hint of their own).
    for (TKSbsSkinButton* bouton : {BtnAnnuler, BtnValider})
        bouton->setFixedSize(80, 25);
    boutons->addWidget(BtnAnnuler);
    boutons->addWidget(BtnValider);
    colonne->addLayout(boutons);

    // The module's texts replace the captions.
    SetCaption(TexteCleLicence("EcrLicencesTitreFenetre"));
    LabelTitrePlanning->setText(TexteCleLicence("EcrLicencesLicencesTitrePlanning"));
    LabelUtilisateur->setText(TexteCleLicence("EcrLicencesUtilisateur"));
    LabelMotDePasse->setText(TexteCleLicence("EcrLicencesMotDePasse"));
    // Genre 0 gives the cancel text, which replaces the literal "Changer de Planning" caption set
    // above.
    SetCaptionBtnAnnuler(0);
    BtnValider->SetCaption(TexteCleLicence("VelConstValider"));

    BtnValider->OnClick = [this](QWidget*) { BtnValiderClick(); };
    BtnAnnuler->OnClick = [this](QWidget*) { BtnAnnulerClick(); };
    // The form filters its edits and buttons. See eventFilter for the upper case on focus-out, the
    // Enter key and the end of an entry in progress.
    for (QWidget* w : {static_cast<QWidget*>(EditLogin), static_cast<QWidget*>(EditMotDePasse),
                       static_cast<QWidget*>(BtnAnnuler), static_cast<QWidget*>(BtnValider)})
        w->installEventFilter(this);
    // A close hides the object without deleting it, so the same form can be shown again.
    setAttribute(Qt::WA_DeleteOnClose, false);
}

TEcranLicence::~TEcranLicence() = default;

// Genre 1 gives the "change planning" text; any other value gives the plain cancel text.
void TEcranLicence::SetCaptionBtnAnnuler(int Genre) {
    BtnAnnuler->SetCaption(TexteCleLicence(Genre == 1 ? "EcrLicencesChangerDePlanning" : "VelConstAnnuler1"));
}

void TEcranLicence::Actualiser() {
    // Also called on every showing through FormShow.
    const std::int32_t profil = Module_.Fiche().ClientDonnees().ParametreLogin();
    // The base of the profile's row first; else the name given, or the base the replica holds.
    const QString nom = TexteQtCp1252(TexteNomPlanning(Module_.Fiche().BaseUtilisateurs(), profil,
                                                       NomBase.empty() ? NomBaseReseauZero() : NomBase));
    LabelNomPlanning->setText(nom);
    LabelNomPlanning->setToolTip(nom);
    // Enables the form and Valider again, undoing the disabling that BtnValiderClick does after a
    // sent login.
    setEnabled(true);
    BtnValider->setEnabled(true);
}

// Runs from showEvent before the base class shows the window, so the size and place are set before
// it appears.
void TEcranLicence::FormShow() {
    ActiverFenetrePrincipale(false);
    const QMargins marges = contentsMargins();
    resize(kLargeurClient + marges.left() + marges.right(), kHauteurClient + marges.top() + marges.bottom());
    // Over the main window: placed by the program, the window manager does not choose a place of its own.
    CentrerSurFenetrePrincipale(*this);
    // The last code that logged in (none until one has): never a code that may not log in here.
    Saisie.CodeSaisi = Module_.DernierCodeAccepte;
    // MotDePasseSaisi is cleared too, so a password from an earlier showing is not carried over.
    Saisie.MotDePasseSaisi.clear();
    EditLogin->setText(TexteQtCp1252(Saisie.CodeSaisi));
    // Selected so that typing replaces the proposed code.
    EditLogin->selectAll();
    EditMotDePasse->clear();
    Actualiser();
}

void TEcranLicence::BtnValiderClick() {
    Saisie.Code = TexteCp1252Licence(EditLogin->text());
    Saisie.MotDePasse = TexteCp1252Licence(EditMotDePasse->text());
    const bool envoye = ValiderLogin(Module_, Saisie);
    // ValiderLogin may have changed the code and password in Saisie; the edits show what it left.
    EditLogin->setText(TexteQtCp1252(Saisie.Code));
    EditMotDePasse->setText(TexteQtCp1252(Saisie.MotDePasse));
    // The typed password stays in the edit and in MotDePasseSaisi only.
    Saisie.MotDePasse.clear();
    // Once a login is sent, Valider cannot send it again until Actualiser enables it.
    if (envoye) BtnValider->setEnabled(false);
}

void TEcranLicence::BtnAnnulerClick() {
    Annuler();
    hide();
}

void TEcranLicence::Annuler() {
    // A close that follows the cancel (or the cancel's own hiding) does not cancel twice.
    if (Annulation_) return;
    // The flag stays set for the duration of AnnulerLogin, so a hide or close that this call
    // triggers returns at the check above.
    Annulation_ = true;
    AnnulerLogin(Module_);
    Annulation_ = false;
}

void TEcranLicence::showEvent(QShowEvent* Evenement) {
    FormShow();
    TKSSkinFormArrondie::showEvent(Evenement);
    // The focus is set after the base showEvent, once the window is being shown.
    EditLogin->setFocus();
}

void TEcranLicence::hideEvent(QHideEvent* Evenement) {
    // Emptied on every hide, whatever hid the form, so a typed password never outlives one
    // showing.
    EditMotDePasse->clear();
    ActiverFenetrePrincipale(true);
    TKSSkinFormArrondie::hideEvent(Evenement);
}

void TEcranLicence::closeEvent(QCloseEvent* Evenement) {
    // Closing by the band (or Escape) is "Annuler".
    if (isVisible()) Annuler();
    TKSSkinFormArrondie::closeEvent(Evenement);
}

bool TEcranLicence::eventFilter(QObject* Objet, QEvent* Evenement) {
    // A press on either button first calls TerminerSaisie(false) if an entry is in progress;
    // returning false lets the press go on to the button.
    if ((Objet == BtnAnnuler || Objet == BtnValider) && Evenement->type() == QEvent::MouseButtonPress) {
        if (EntreeEnCours()) TerminerSaisie(false);
        return false;
    }
    auto* edit = qobject_cast<QLineEdit*>(Objet);
    if (edit == nullptr) return TKSSkinFormArrondie::eventFilter(Objet, Evenement);
    if (Evenement->type() == QEvent::FocusOut) {
        // Leaving either edit, the code or the password, upper-cases it through CP1252 with the
        // locale's rules, so "adm" becomes "ADM".
        edit->setText(TexteQtCp1252(MajusculesLocale(TexteCp1252Licence(edit->text()))));
    } else if (Evenement->type() == QEvent::KeyPress) {
        const int touche = static_cast<QKeyEvent*>(Evenement)->key();
        // Enter in the code moves the focus to the password, and Enter in the password moves it to
        // Valider. Returning true consumes the key so the edit does not handle it.
        if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
            (edit == EditLogin ? static_cast<QWidget*>(EditMotDePasse) : static_cast<QWidget*>(BtnValider))
                ->setFocus();
            return true;
        }
    }
    return TKSSkinFormArrondie::eventFilter(Objet, Evenement);
}

namespace {

// The login dialog with the client data module's windows, wired into the modules for their lifetime.
// The dialog as the start-up makes it: it gives the client data module its windows and the state machine
// itself, and takes them back when it is destroyed.
class TEcranLicenceInstalle : public TEcranLicence {
  public:
    // A given skin is applied to the form and to all its children. Then the client module gets
    // these windows, and the state machine shows, raises and activates the form, or hides it,
    // through AfficherDialogueLogin.
    TEcranLicenceInstalle(TRacinePublication& Modules, TKSbsSkinData* Skin)
        : TEcranLicence(*Modules.NetClient()),
          Modules_(Modules),
          Fenetres_(std::make_unique<TFenetresClientQt>(Skin, this)) {
        if (Skin != nullptr) {
            SetKSSkinData(Skin);
            TOutilSkinnable::AppliquerAuxEnfants(this, Skin);
        }
        Modules.NetClient()->Fenetres = Fenetres_.get();
        TMachineEtatsClient& machine = Modules.Machine();
        machine.DialogueLogin = true;
        machine.AfficherDialogueLogin = [this](bool Afficher) {
            if (Afficher) {
                show();
                raise();
                activateWindow();
            } else {
                hide();
            }
        };
    }
    // Undoes the wiring only where the modules still exist: the client module's windows when there
    // is a NetClient, and the state machine's callback and flag when there is an Ecran.
    ~TEcranLicenceInstalle() override {
        if (TFicheNetClientHttp* module = Modules_.NetClient()) module->Fenetres = nullptr;
        if (Modules_.Ecran() != nullptr) {
            TMachineEtatsClient& machine = Modules_.Machine();
            machine.AfficherDialogueLogin = nullptr;
            machine.DialogueLogin = false;
        }
    }

  private:
    TRacinePublication& Modules_;
    std::unique_ptr<TFenetresClientQt> Fenetres_;
};

}  // namespace

std::unique_ptr<TEcranLicence> CreerDialogueLogin(TModulesProgramme& Modules, TKSbsSkinData* Skin) {
    // Returns nullptr unless Modules is a TRacinePublication with both a client data module and an
    // Ecran, the two that the installed dialog uses.
    auto* racine = dynamic_cast<TRacinePublication*>(&Modules);
    if (racine == nullptr || racine->NetClient() == nullptr || racine->Ecran() == nullptr) return nullptr;
    return std::make_unique<TEcranLicenceInstalle>(*racine, Skin);
}

/*
 * Shows a skinned login box with a code field of at most three characters and a password field,
 * and hands both back in upper case as CP1252 text. Demander runs the box modally and collects the
 * result. Saisir and ControlerConnexion pass the box and its user base to the shared login
 * routines. The event filter upper-cases each edit as it loses focus and turns Return into a move
 * to the next field. InstallerControleUtilisateursFenetre registers a check that builds a fresh
 * box for each call.
 */
#include "app/fenetres/dialogue_mot_de_passe.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

#include "app/publication/dependances_publication.h"
#include "i18n/dictionnaire.h"
#include "platform/interface_utilisateur.h"
#include "platform/text/texte_cp1252.h"
#include "ui/controls/panel_arrondi.h"
#include "ui/controls/skinnes/bouton_skin.h"
#include "ui/controls/skinnes/controles_skin.h"
#include "ui/texte_qt.h"

namespace {

// Translates a key with Traduire, whose text is CP1252, into a QString.
QString TexteCle(const char* Cle) {
    std::string texte;
    Traduire(Cle, texte);
    return TexteQtCp1252(texte);
}

std::string TexteCp1252(const QString& Texte) {
    // Views the QString's UTF-16 units in place, taking its size in those units, and converts them
    // to CP1252.
    return plateforme::Utf16VersCp1252(std::u16string_view(reinterpret_cast<const char16_t*>(Texte.utf16()),
                                                           static_cast<std::size_t>(Texte.size())));
}

}  // namespace

TPasswordDlgSkinee::TPasswordDlgSkinee(TBaseUtilisateurs& Base, QWidget* Proprietaire)
    : TKSCustomSkinBoiteDeDialogue(Proprietaire, {KSBOK, KSBCancel}, nullptr, QImage(), nullptr,
                                   QStringLiteral("Connexion")),
      Base_(Base) {
    setObjectName(QStringLiteral("PasswordDlgSkinee"));
    SetAide(false);
    SetConfiguration(false);
    SetBoutonFermerTitre(true);
    QWidget* client = PanelClient();
    // One column, with each label above its edit, in rows 0 to 3.
    auto* grille = new QGridLayout(client);
    grille->setContentsMargins(12, 12, 12, 6);
    Label2 = new QLabel(client);
    EditLogin = new TKSbsSkinEdit(client);
    EditLogin->setObjectName(QStringLiteral("EditLogin"));
    // Codes longer than three characters cannot be typed.
    EditLogin->setMaxLength(3);
    Label1 = new QLabel(client);
    EditMotDePasse = new TKSbsSkinPasswordEdit(client);
    EditMotDePasse->setObjectName(QStringLiteral("EditMotDePasse"));
    grille->addWidget(Label2, 0, 0);
    grille->addWidget(EditLogin, 1, 0);
    grille->addWidget(Label1, 2, 0);
    grille->addWidget(EditMotDePasse, 3, 0);
    // Both edits pass through eventFilter, which upper-cases them and handles Return.
    EditLogin->installEventFilter(this);
    EditMotDePasse->installEventFilter(this);
    // OK takes the typed password before the box closes and hides (which empties the edit).
    OnClickBouton[KSBOK] = [this](QWidget*) {
        // Stored in upper case and CP1252, the form Demander hands back.
        MotDePasseValide_ = TexteCp1252(EditMotDePasse->text().toUpper());
    };
    SetClientWidth(208);
    SetClientHeight(100);
}

TPasswordDlgSkinee::~TPasswordDlgSkinee() = default;

void TPasswordDlgSkinee::PreparerAffichage() {
    SetCaption(TexteCle("NetUserTitreFenetre"));
    Label2->setText(TexteCle("NetUserCode") + QStringLiteral(" :"));
    Label1->setText(TexteCle("NetUserMotDePasse") + QStringLiteral(" :"));
    if (TKSbsSkinButton* ok = Bouton(KSBOK)) ok->SetCaption(TexteCle("NetUserValider"));
    if (TKSbsSkinButton* annuler = Bouton(KSBCancel)) annuler->SetCaption(TexteCle("NetUserAnnuler"));
    // Each showing starts with an empty password.
    EditMotDePasse->clear();
}

bool TPasswordDlgSkinee::Demander(std::string& Code, std::string& MotDePasse, bool Verrouille) {
    // When locked, the code is fixed: its edit is disabled and focus goes straight to the
    // password.
    CodeVerrouille = Verrouille;
    EditLogin->setText(TexteQtCp1252(Code));
    EditLogin->setEnabled(!Verrouille);
    PreparerAffichage();
    (Verrouille ? static_cast<QWidget*>(EditMotDePasse) : static_cast<QWidget*>(EditLogin))->setFocus();
    // Cleared so that a box closed other than by OK returns no stale password.
    MotDePasseValide_.clear();
    const int resultat = Executer();
    // OK turns both edits to upper case; the user base holds its texts in CP1252, as the rules compare them.
    // The password was taken when OK was clicked: the box empties its edit as it hides.
    Code = TexteCp1252(EditLogin->text().toUpper());
    std::string motDePasse = std::move(MotDePasseValide_);
    // Emptied after the move, so no copy of the password remains in the box.
    MotDePasseValide_.clear();
    EditMotDePasse->clear();
    // Only a result of 1 accepts; on any other result MotDePasse is left as it was.
    if (resultat != 1) return false;
    MotDePasse = std::move(motDePasse);
    return true;
}

void TPasswordDlgSkinee::Message(const std::string& Texte) {
    // Shows the text in an information message with only an OK button.
    plateforme::AfficherMessage(1, Texte, std::string(), plateforme::GM_InformationOuConfirmation,
                                plateforme::BM_Ok);
}

std::int32_t TPasswordDlgSkinee::Saisir(const std::string& Code, bool IgnorerAccesProfil, bool DevenirCourant,
                                        bool Verrouille) {
    return SaisirConnexion(*this, Base_, Code, IgnorerAccesProfil, DevenirCourant, Verrouille);
}

bool TPasswordDlgSkinee::ControlerConnexion(std::int32_t NumeroProfil, int Mode, bool DevenirCourant,
                                            std::string& Code) {
    return ControlerConnexionUtilisateur(*this, Base_, NumeroProfil, Mode, DevenirCourant, Code);
}

void TPasswordDlgSkinee::showEvent(QShowEvent* Evenement) {
    // Sets the client size again on every showing, before the base class handles the show.
    SetClientWidth(208);
    SetClientHeight(100);
    TKSCustomSkinBoiteDeDialogue::showEvent(Evenement);
}

void TPasswordDlgSkinee::hideEvent(QHideEvent* Evenement) {
    // Hiding empties the password, which is why OK copies it first.
    EditMotDePasse->clear();
    TKSCustomSkinBoiteDeDialogue::hideEvent(Evenement);
}

bool TPasswordDlgSkinee::eventFilter(QObject* Objet, QEvent* Evenement) {
    auto* edit = qobject_cast<QLineEdit*>(Objet);
    if (edit != nullptr && Evenement->type() == QEvent::FocusOut) {
        // Leaving an edit upper-cases what it holds.
        edit->setText(edit->text().toUpper());
    } else if (edit != nullptr && Evenement->type() == QEvent::KeyPress) {
        const int touche = static_cast<QKeyEvent*>(Evenement)->key();
        if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
            if (edit == EditLogin) {
                // Return in the code field moves focus to the password; in the password field it
                // only moves focus to OK and does not press it.
                EditMotDePasse->setFocus();
            } else if (TKSbsSkinButton* ok = Bouton(KSBOK)) {
                ok->setFocus();
            }
            // The event is consumed, so neither the edit nor the box acts on this Return itself.
            return true;
        }
    }
    return TKSCustomSkinBoiteDeDialogue::eventFilter(Objet, Evenement);
}

void InstallerControleUtilisateursFenetre() {
    DefinirControleConnexionFenetre(
        [](TBaseUtilisateurs& Base, int Mode, std::int32_t Profil, std::string& Code) {
            // A new box on the stack for each check, destroyed when the check returns;
            // DevenirCourant is always false here.
            TPasswordDlgSkinee dialogue(Base);
            return dialogue.ControlerConnexion(Profil, Mode, false, Code);
        });
}

/*
 * Builds and refreshes the client connection settings frame over a TModeleParametresClient it
 * owns, which holds the rules and the state: the frame reads the model in Actualiser and forwards
 * each user action to it. The top row pairs the connect button with a search panel (state title,
 * comment, gauge); the group below holds the server radio button and two read-only entries for
 * address and port. A left-button release on either entry, caught by eventFilter, opens an
 * in-place editor whose text goes to the model, and a refused value shows in a message box. Every
 * handler ends with Actualiser, and each one that can wait in a nested loop checks through a
 * QPointer that the frame still exists before touching it again.
 */
#include "app/admin/parametres/fiche_parametres_client.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

#include "app/admin/parametres/disposition_parametres.h"
#include "app/admin/parametres/modele_parametres_client.h"
#include "app/admin/parametres/textes_parametres.h"
#include "platform/interface_utilisateur.h"
#include "ui/controls/cases/cases_a_cocher.h"
#include "ui/controls/cases/groupe_box.h"
#include "ui/controls/dessin.h"
#include "ui/controls/panel_titre.h"
#include "ui/controls/skinnes/bouton_skin.h"
#include "ui/controls/skinnes/controles_skin.h"
#include "ui/dialogs/messages/messages_krn.h"
#include "ui/dialogs/patience/gauge_infinie.h"
#include "ui/lists/saisie/regles_nombre.h"
#include "ui/lists/saisie/saisie_en_place.h"
#include "ui/lists/saisie_en_cours.h"
#include "ui/navigation/saisie_port.h"
#include "ui/skin/jeux_couleurs.h"
#include "ui/skin/skin_data.h"
#include "ui/texte_qt.h"

namespace {

// Lower bound of the connect button's width: Actualiser widens the button to its caption's width
// only when that is larger, so a short caption keeps 110 pixels.
constexpr int kLargeurBoutonConnecter = 110;

// Settings texts are held as cp1252 std::string; every value shown from the model passes through
// here to become a QString.
QString Cp(const std::string& Texte) {
    return TexteQtCp1252(Texte);
}

}  // namespace

TFicheParametresClient::TFicheParametresClient(QWidget* Parent, TFicheNetClientHttp& Module,
                                               IEcranPrincipal& Ecran, TKSbsSkinData* SkinData)
    : TKSSkinFrame(Parent, SkinData), modele_(std::make_unique<TModeleParametresClient>(Module, Ecran)) {
    // Sets up the frame's title band with its caption and help key, and returns the vertical
    // layout the rows below are added to; the stretch added at the end keeps those rows at the
    // top.
    QVBoxLayout* colonne = DebuterFicheParametres(
        *this, QStringLiteral("FicheParametresClient"), 8, PanelTitreListe, QStringLiteral("PanelTitreListe"),
        QStringLiteral(" ") + TexteParametres("VelConstParam\xe8tres_de_connexion4"),
        QStringLiteral("MFicheParametresConnexionClient"));

    auto* haut = new QHBoxLayout();
    haut->setContentsMargins(8, 0, 8, 0);
    BtnConnecter = new TKSbsSkinButton(this);
    BtnConnecter->setObjectName(QStringLiteral("BtnConnecter"));
    // The frame sizes the button from its caption (Actualiser) and the row places it: the button never moves
    // itself.
    BtnConnecter->CharteGraphique = false;
    // The height stays 25; the width is only a start, reset by Actualiser once the caption is
    // known.
    BtnConnecter->setFixedSize(kLargeurBoutonConnecter, 25);
    BtnConnecter->OnClick = [this](QWidget*) { BtnConnecterClick(); };
    // "Se connecter" / "Se déconnecter" follows the connection, which moves by itself: a click on a caption
    // the connection changed meanwhile does nothing (see the skinned button).
    BtnConnecter->ClicSelonLegendeVue = true;
    haut->addWidget(BtnConnecter, 0, Qt::AlignTop);
    PanelRecherche = new QFrame(this);
    PanelRecherche->setObjectName(QStringLiteral("PanelRecherche"));
    PanelRecherche->setAutoFillBackground(true);
    auto* recherche = new QVBoxLayout(PanelRecherche);
    recherche->setContentsMargins(6, 4, 6, 4);
    LabelTitre = new QLabel(PanelRecherche);
    LabelTitre->setObjectName(QStringLiteral("LabelTitre"));
    // A copy of the frame's font, so only the title turns bold.
    QFont gras = font();
    gras.setBold(true);
    LabelTitre->setFont(gras);
    LabelCommentaire =
        new QLabel(TexteParametres("EcrParametresClientCommentaireServeurhhtp"), PanelRecherche);
    LabelCommentaire->setWordWrap(true);
    // Hidden at first; Actualiser shows it whenever the model's JaugeVisible says so.
    JaugeRecherche = new TKSGaugeInfinie(PanelRecherche);
    JaugeRecherche->setObjectName(QStringLiteral("JaugeRecherche"));
    JaugeRecherche->setVisible(false);
    recherche->addWidget(LabelTitre);
    recherche->addWidget(LabelCommentaire);
    recherche->addWidget(JaugeRecherche);
    haut->addWidget(PanelRecherche, 1);
    colonne->addLayout(haut);

    GBConnexionServeur = new TKSSkinGroupBox(this);
    GBConnexionServeur->setObjectName(QStringLiteral("GBConnexionServeur"));
    GBConnexionServeur->SetCaption(TexteParametres("EcrParametresClientTitreConnexionServeur"));
    auto* groupe = new QGridLayout(GBConnexionServeur);
    RBConnexionAuServeur = new TKSSkinRadioButton(GBConnexionServeur);
    RBConnexionAuServeur->setObjectName(QStringLiteral("RBConnexionAuServeur"));
    RBConnexionAuServeur->SetCaption(TexteParametres("EcrParametresClientConnexionServeur"));
    RBConnexionAuServeur->OnClick = [this](QWidget*) { RBRechercheUDPOuTCPClick(); };
    PlacerCase(*RBConnexionAuServeur);
    LabelSaisirParametresServeur =
        new QLabel(TexteParametres("EcrParametresClientSaisissezParamServeur"), GBConnexionServeur);
    LabelAdresseIpServeur =
        new QLabel(TexteParametres("EcrParametresClientAdresseIpServeur"), GBConnexionServeur);
    LabelPortTcpServeur =
        new QLabel(TexteParametres("EcrParametresClientPortTcpServeur"), GBConnexionServeur);
    PanelSaisieAdresseIpServeur = new TKSbsSkinEdit(GBConnexionServeur);
    PanelSaisieAdresseIpServeur->setObjectName(QStringLiteral("PanelSaisieAdresseIpServeur"));
    PanelSaisiePortTcpServeur = new TKSbsSkinEdit(GBConnexionServeur);
    PanelSaisiePortTcpServeur->setObjectName(QStringLiteral("PanelSaisiePortTcpServeur"));
    // Both entries only display: no focus, no typing. Editing goes through the in-place editors
    // opened from eventFilter, which is why the frame filters their events.
    for (TKSbsSkinEdit* edit : {PanelSaisieAdresseIpServeur, PanelSaisiePortTcpServeur}) {
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setCursor(Qt::PointingHandCursor);
        edit->installEventFilter(this);
    }
    PanelSaisieAdresseIpServeur->setFixedWidth(180);
    PanelSaisiePortTcpServeur->setFixedWidth(70);
    groupe->addWidget(RBConnexionAuServeur, 0, 0, 1, 4);
    groupe->addWidget(LabelSaisirParametresServeur, 1, 0, 1, 4);
    groupe->addWidget(LabelAdresseIpServeur, 2, 0);
    groupe->addWidget(LabelPortTcpServeur, 2, 2);
    groupe->addWidget(PanelSaisieAdresseIpServeur, 3, 0);
    // The colon sits in column 1 between address and port; column 3 takes the stretch, so the
    // fixed-width entries stay on the left.
    groupe->addWidget(new QLabel(QStringLiteral(":"), GBConnexionServeur), 3, 1);
    groupe->addWidget(PanelSaisiePortTcpServeur, 3, 2);
    groupe->setColumnStretch(3, 1);
    auto* marges = new QHBoxLayout();
    marges->setContentsMargins(8, 0, 8, 0);
    marges->addWidget(GBConnexionServeur);
    colonne->addLayout(marges);
    colonne->addStretch(1);
    // Fills every widget from the model; until this call the title and both entries are blank.
    Actualiser();
}

TFicheParametresClient::~TFicheParametresClient() = default;

// Rewrites every widget from the model and keeps no state of its own, so it can run after any
// action or outside change.
void TFicheParametresClient::Actualiser() {
    TModeleParametresClient& m = *modele_;
    LabelTitre->setText(Cp(m.TexteEtat()));
    BtnConnecter->SetCaption(TexteParametres(m.CleBouton()));
    BtnConnecter->setFixedWidth(std::max(kLargeurBoutonConnecter, BtnConnecter->LargeurCharte()));
    // Each refresh enables the button again, whatever its state before.
    BtnConnecter->setEnabled(true);
    // Default colour is the third of the model's predefined search set; when the model asks for
    // the skin's colour, it is the third of the skin's set, or of the grey set if there is no skin
    // or its set is empty.
    TCouleur couleur = JeuPredefini(TModeleParametresClient::kJeuRecherche)[2];
    if (m.CouleurRechercheSkin()) {
        const TKSbsSkinData* skin = GetKSSkinData();
        couleur = skin != nullptr && !skin->SkinJeuxCouleurs().EstVide() ? skin->SkinJeuxCouleurs()[2]
                                                                         : JeuPredefini(kJeuGris)[2];
    }
    QPalette palette = PanelRecherche->palette();
    palette.setColor(QPalette::Window, CouleurQt(couleur));
    PanelRecherche->setPalette(palette);
    JaugeRecherche->setVisible(m.JaugeVisible());
    const bool serveur = m.ConnexionAuServeur();
    RBConnexionAuServeur->AffecterCocheSansNotification(serveur);
    PanelSaisieAdresseIpServeur->setText(Cp(m.Adresse()));
    PanelSaisiePortTcpServeur->setText(Cp(m.Port()));
    // Disabled when the server choice is off; eventFilter then ignores clicks on them, since it
    // requires isEnabled.
    PanelSaisieAdresseIpServeur->setEnabled(serveur);
    PanelSaisiePortTcpServeur->setEnabled(serveur);
}

bool TFicheParametresClient::SortieSiEnSaisie() {
    return TerminerSaisie(false);
}

// The model decides between connecting and disconnecting; the refresh then shows its new state,
// caption and width.
void TFicheParametresClient::BtnConnecterClick() {
    modele_->Connecter();
    Actualiser();
}

void TFicheParametresClient::RBRechercheUDPOuTCPClick() {
    // The login a locked window asks waits in a nested loop: the frame may be freed meanwhile.
    const QPointer<TFicheParametresClient> vivant(this);
    // ReglagePermis, which may ask a login, runs only when the button is checked; otherwise the
    // refresh just sets the button back to the model's choice.
    const bool permis = RBConnexionAuServeur->Checked() && modele_->ReglagePermis("RBConnexionAuServeur");
    if (vivant == nullptr) return;
    if (permis) modele_->ChoisirConnexionAuServeur();
    Actualiser();
}

void TFicheParametresClient::PanelSaisieAdresseIPServeurClick() {
    // The login a locked window asks, then the entry, wait in nested loops: the frame may be freed meanwhile.
    const QPointer<TFicheParametresClient> vivant(this);
    const bool permis = modele_->ReglagePermis("PanelSaisieAdresseIpServeur");
    if (vivant == nullptr) return;
    // Refused: the refresh alone puts the entry back to the model's value.
    if (!permis) {
        Actualiser();
        return;
    }
    QString texte = Cp(modele_->Adresse());
    // Receives the key that ended the input; it is not read here.
    TypeToucheDeValidation genre{};
    // The editor works on a copy of the model's address; the model sees it only when the editor
    // reports it valid, and a refusal by AppliquerAdresse shows the model's reason in a box.
    const bool valide = SaisirTexteDansRectangle(
        *PanelSaisieAdresseIpServeur, tdsTexte, PanelSaisieAdresseIpServeur->rect(), texte, genre, nullptr,
        false, false, true, static_cast<int>(TModeleParametresClient::kLongueurAdresse));
    if (vivant == nullptr) return;
    if (valide && !modele_->AppliquerAdresse(Cp1252Parametres(texte))) AfficherRefus();
    // Checked again because the refusal box shown just above may also wait in a loop.
    if (vivant == nullptr) return;
    Actualiser();
}

void TFicheParametresClient::PanelSaisiePortClick() {
    const QPointer<TFicheParametresClient> vivant(this);
    const bool permis = modele_->ReglagePermis("PanelSaisiePortTcpServeur");
    if (vivant == nullptr) return;
    if (!permis) {
        Actualiser();
        return;
    }
    QString texte = Cp(modele_->Port());
    TypeToucheDeValidation genre{};
    // A number or a service name the system knows, as the transport resolves it.
    const bool valide = SaisirPortDansRectangle(texte, kProtocoleTcp, *PanelSaisiePortTcpServeur, true, genre,
                                                PanelSaisiePortTcpServeur->rect());
    if (vivant == nullptr) return;
    // A name the system does not know was said by the entry's own box: the refusal that follows adds none.
    int port = 0;
    const bool nomInconnu = AnalyserPort(texte, NomProtocole(kProtocoleTcp), NumeroProtocole(kProtocoleTcp),
                                         port) == apServiceNonTrouve;
    // AppliquerPort runs only on a valid entry, and AfficherRefus only when it then refuses and
    // the name was not an unknown service.
    if (valide && !modele_->AppliquerPort(Cp1252Parametres(texte)) && !nomInconnu) AfficherRefus();
    if (vivant == nullptr) return;
    Actualiser();
}

void TFicheParametresClient::AfficherRefus() {
    // A statement with its one button, not a question.
    AfficherMessage(true, modele_->Refus(), "", std::uint8_t{plateforme::GM_Information},
                    std::uint8_t{plateforme::BM_Ok});
}

// Only a left-button release on one of the two entries, enabled and with no input already under
// way, opens its editor and is consumed; presses and every other event go on to the skinned
// frame's filter.
bool TFicheParametresClient::eventFilter(QObject* Objet, QEvent* Evenement) {
    if (Evenement->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(Evenement)->button() == Qt::LeftButton) {
        auto* edit = qobject_cast<QWidget*>(Objet);
        if (edit != nullptr && edit->isEnabled() && !EntreeEnCours()) {
            if (Objet == PanelSaisieAdresseIpServeur) {
                PanelSaisieAdresseIPServeurClick();
                return true;
            }
            if (Objet == PanelSaisiePortTcpServeur) {
                PanelSaisiePortClick();
                return true;
            }
        }
    }
    return TKSSkinFrame::eventFilter(Objet, Evenement);
}

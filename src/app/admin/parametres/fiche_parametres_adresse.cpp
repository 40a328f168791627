/*
 * Edits the HTTP port and the page name of each publication space through a TModeleParametresHttp
 * built over the server module. Every keystroke is applied to the model at once. A refused text
 * rolls the model back to the value it had when that typing began, while the entry keeps the text
 * and shows the reason. When the typing ends, the entry shows the stored value again.
 * AfficherAdresses redraws every space row from the entries and the model. An event filter marks
 * an entry whose focus left for another window, so that this leave does not end the typing and the
 * caret comes back when the focus returns.
 */
#include "app/admin/parametres/fiche_parametres_adresse.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/admin/parametres/disposition_parametres.h"
#include "app/admin/parametres/modele_parametres_http.h"
#include "app/admin/parametres/textes_parametres.h"
#include "ui/controls/cases/cases_a_cocher.h"
#include "ui/controls/cases/groupe_box.h"
#include "ui/controls/panel_titre.h"
#include "ui/controls/skinnes/controles_skin.h"
#include "ui/texte_qt.h"
#include "webserver/publishing/parametre_serveur_http.h"

namespace {

// Indexed by the model's space number, like the two arrays below and the member arrays of entries
// and labels.
constexpr std::array<const char*, 4> kNomsEdits = {"EditNomPageAccueil", "EditNomEspaceEnseignants",
                                                   "EditNomEspaceEtudiants", "EditNomEspaceInvites"};
constexpr std::array<const char*, 4> kNomsAdresses = {
    "PanelAdresseIpPageAccueil", "PanelAdresseIpEspaceEnseignants", "PanelAdresseIpEspaceEtudiants",
    "PanelAdresseIpEspaceInvites"};
constexpr std::array<const char*, 4> kClesNoms = {
    "EcrHttpParametresNomPageAccueil", "EcrHttpParametresNomEspaceEnseignants",
    "EcrHttpParametresNomEspaceEtudiants", "EcrHttpParametresNomEspaceInvites"};

// Changes one colour role on a copy of the widget's palette; the frame uses it for red refusals
// and black accepted text.
void Colorer(QWidget* Controle, QPalette::ColorRole Role, const QColor& Couleur) {
    QPalette palette = Controle->palette();
    palette.setColor(Role, Couleur);
    Controle->setPalette(palette);
}

}  // namespace

TFicheParametresAdresseConnexion::TFicheParametresAdresseConnexion(QWidget* Parent,
                                                                   TFicheServeurHttp& Serveur,
                                                                   TKSbsSkinData* SkinData,
                                                                   std::function<std::string()> AdresseLocale)
    : TKSSkinFrame(Parent, SkinData),
      modele_(std::make_unique<TModeleParametresHttp>(Serveur, std::move(AdresseLocale))) {
    QVBoxLayout* colonne = DebuterFicheParametres(*this, QStringLiteral("FicheParametresAdresseConnexion"), 8,
                                                  PanelTitre, QStringLiteral("PanelTitre"),
                                                  TexteParametres("EcrHttpParametresAdresseConnexion"),
                                                  QStringLiteral("MFicheHttpParametresAdresseConnexion"));

    auto* corps = new QVBoxLayout();
    corps->setContentsMargins(8, 0, 8, 0);
    corps->setSpacing(8);
    KSSkinGroupBoxPortHttp = new TKSSkinGroupBox(this);
    KSSkinGroupBoxPortHttp->setObjectName(QStringLiteral("KSSkinGroupBoxPortHttp"));
    KSSkinGroupBoxPortHttp->SetCaption(TexteParametres("EcrHttpParametresNumeroPort"));
    auto* port = new QGridLayout(KSSkinGroupBoxPortHttp);
    LabelUneAutreApplication =
        new QLabel(TexteParametres("EcrHttpParametresPort80Utilise"), KSSkinGroupBoxPortHttp);
    LabelUneAutreApplication->setWordWrap(true);
    TexteChangePort =
        new QLabel(TexteParametres("EcrHttpParametresMessageArretPublication"), KSSkinGroupBoxPortHttp);
    TexteChangePort->setWordWrap(true);
    CheckBoxModifierPortHttp = new TKSSkinCheckBox(KSSkinGroupBoxPortHttp);
    CheckBoxModifierPortHttp->setObjectName(QStringLiteral("CheckBoxModifierPortHttp"));
    CheckBoxModifierPortHttp->SetCaption(TexteParametres("EcrHttpParametresModifierNumeroPort"));
    CheckBoxModifierPortHttp->OnClick = [this](QWidget*) { CheckBoxModifierPortHttpClick(); };
    PlacerCase(*CheckBoxModifierPortHttp);
    PortHttp = new TKSbsSkinEdit(KSSkinGroupBoxPortHttp);
    PortHttp->setObjectName(QStringLiteral("PortHttp"));
    PortHttp->setFixedWidth(70);
    // The entry shows the stored port and stays disabled until the model accepts the tick of the
    // box.
    PortHttp->setText(TexteQtCp1252(modele_->Parametres().Port));
    PortHttp->setEnabled(false);
    PortHttp->setMaxLength(static_cast<int>(Class_Parametre_serveur_http::kLongueurPortMax));
    // textEdited comes only from the user's typing and not from setText, so the restores made when
    // the typing ends are not applied again.
    QObject::connect(PortHttp, &QLineEdit::textEdited, this, [this] { PortHttpKeyUp(); });
    QObject::connect(PortHttp, &QLineEdit::editingFinished, this, [this] { PortHttpFinSaisie(); });
    // The filter gives the focus tracking that the end-of-typing handlers rely on.
    PortHttp->installEventFilter(this);
    LabelRefusPort = new QLabel(KSSkinGroupBoxPortHttp);
    LabelRefusPort->setObjectName(QStringLiteral("LabelRefusPort"));
    LabelRefusPort->setWordWrap(true);
    Colorer(LabelRefusPort, QPalette::WindowText, QColor(255, 0, 0));
    port->addWidget(LabelUneAutreApplication, 0, 0, 1, 3);
    port->addWidget(TexteChangePort, 1, 0, 1, 3);
    port->addWidget(CheckBoxModifierPortHttp, 2, 0);
    port->addWidget(PortHttp, 2, 1);
    port->addWidget(LabelRefusPort, 3, 0, 1, 3);
    // Column 2 takes the spare width, so the box and the port entry keep their own sizes.
    port->setColumnStretch(2, 1);
    corps->addWidget(KSSkinGroupBoxPortHttp);

    KSSkinGroupBoxAdressesEspaces = new TKSSkinGroupBox(this);
    KSSkinGroupBoxAdressesEspaces->setObjectName(QStringLiteral("KSSkinGroupBoxAdressesEspaces"));
    KSSkinGroupBoxAdressesEspaces->SetCaption(TexteParametres("EcrHttpParametresPersonnalisationNomPage"));
    auto* grille = new QGridLayout(KSSkinGroupBoxAdressesEspaces);
    QFont gras = font();
    gras.setBold(true);
    int colonneTitre = 0;
    // These titles form row 0; space i then fills row i + 1.
    for (const char* cle : {"EcrHttpParametresTitreNomEspace", "EcrHttpParametresTitreEtatPublication",
                            "EcrHttpParametresTitreNomPage", "EcrHttpParametresTitreAdressePage"}) {
        auto* titre = new QLabel(TexteParametres(cle), KSSkinGroupBoxAdressesEspaces);
        titre->setFont(gras);
        grille->addWidget(titre, 0, colonneTitre++);
    }
    for (int i = 0; i < TModeleParametresHttp::kNombreEspaces; ++i) {
        const auto u = static_cast<std::size_t>(i);
        LabelsNom[u] = new QLabel(TexteParametres(kClesNoms[u]), KSSkinGroupBoxAdressesEspaces);
        LabelsEtatPublication[u] = new QLabel(KSSkinGroupBoxAdressesEspaces);
        // The publication state is read only here; neither Actualiser nor AfficherAdresses updates
        // it.
        const bool publie = modele_->EspacePublie(i);
        LabelsEtatPublication[u]->setText(
            TexteParametres(publie ? "EcrHttpParametresPublie" : "EcrHttpParametresNonPublie"));
        Colorer(LabelsEtatPublication[u], QPalette::WindowText, publie ? QColor(0, 0, 0) : QColor(255, 0, 0));
        EditsNom[u] = new TKSbsSkinEdit(KSSkinGroupBoxAdressesEspaces);
        EditsNom[u]->setObjectName(QString::fromLatin1(kNomsEdits[u]));
        EditsNom[u]->setMaxLength(static_cast<int>(TModeleParametresHttp::kLongueurNomMax));
        EditsNom[u]->setText(TexteQtCp1252(modele_->NomPage(i)));
        // The space number is captured by value, so each entry's handlers act on their own space.
        QObject::connect(EditsNom[u], &QLineEdit::textEdited, this, [this, i] { EditNomPageChange(i); });
        QObject::connect(EditsNom[u], &QLineEdit::editingFinished, this,
                         [this, i] { EditNomPageFinSaisie(i); });
        EditsNom[u]->installEventFilter(this);
        PanelsAdresse[u] = new TKSbsSkinEdit(KSSkinGroupBoxAdressesEspaces);
        PanelsAdresse[u]->setObjectName(QString::fromLatin1(kNomsAdresses[u]));
        // The address panels only display text: read-only and disabled.
        PanelsAdresse[u]->setReadOnly(true);
        PanelsAdresse[u]->setEnabled(false);
        grille->addWidget(LabelsNom[u], i + 1, 0);
        grille->addWidget(LabelsEtatPublication[u], i + 1, 1);
        grille->addWidget(EditsNom[u], i + 1, 2);
        grille->addWidget(PanelsAdresse[u], i + 1, 3);
    }
    grille->setColumnStretch(3, 1);
    corps->addWidget(KSSkinGroupBoxAdressesEspaces);
    LabelAdresseLocale = new QLabel(this);
    LabelAdresseLocale->setObjectName(QStringLiteral("LabelAdresseLocale"));
    LabelInformationComplementaire =
        new QLabel(TexteParametres("EcrHttpParametresInformationComplementaire"), this);
    LabelInformationComplementaire->setWordWrap(true);
    corps->addWidget(LabelAdresseLocale);
    corps->addWidget(LabelInformationComplementaire);
    colonne->addLayout(corps);
    colonne->addStretch(1);
    // The first drawing also shows any refusal for the names loaded.
    AfficherAdresses();
}

TFicheParametresAdresseConnexion::~TFicheParametresAdresseConnexion() {
    // The entries go with the widget, after this frame's own part and its model: the focus one of them then
    // loses must reach neither the handlers nor the filter.
    for (TKSbsSkinEdit* entree : {EditsNom[0], EditsNom[1], EditsNom[2], EditsNom[3], PortHttp}) {
        // Drops only the connections that have this frame as receiver, so the entry's other
        // connections stay.
        entree->disconnect(this);
        entree->removeEventFilter(this);
    }
}

bool TFicheParametresAdresseConnexion::eventFilter(QObject* Objet, QEvent* Evenement) {
    // Seen before the entry's own handling: the caret it has when the focus leaves for another window, put
    // back when the focus returns from it.
    if (Evenement->type() == QEvent::FocusOut) {
        // Only a leave for another window or a popup is marked; any other focus loss clears the
        // mark, so the next editingFinished is handled.
        const Qt::FocusReason raison = static_cast<QFocusEvent*>(Evenement)->reason();
        if (raison == Qt::ActiveWindowFocusReason || raison == Qt::PopupFocusReason) {
            sortieVersFenetre_ = Objet;
            caretSortie_ = static_cast<QLineEdit*>(Objet)->cursorPosition();
        } else {
            sortieVersFenetre_ = nullptr;
        }
    } else if (Evenement->type() == QEvent::FocusIn && sortieVersFenetre_ == Objet) {
        sortieVersFenetre_ = nullptr;
        static_cast<QLineEdit*>(Objet)->setCursorPosition(caretSortie_);
    }
    // The event always goes on to the base filter and is never consumed here.
    return TKSSkinFrame::eventFilter(Objet, Evenement);
}

void TFicheParametresAdresseConnexion::AfficherAdresses() {
    for (int i = 0; i < TModeleParametresHttp::kNombreEspaces; ++i) {
        const auto u = static_cast<std::size_t>(i);
        // An entry still showing a refused name applies it once it became valid (another space renamed).
        const std::string nom = Cp1252Parametres(EditsNom[u]->text());
        // For example, a name refused earlier that is still in its entry no longer equals the
        // stored one, so ChangerNomPage is tried again and stores it if it is now valid.
        const ERefusNomPage refus =
            nom == modele_->NomPage(i) ? ERefusNomPage::Aucun : modele_->ChangerNomPage(i, nom);
        // A refused row shows its reason in red: in the entry's text colour, as the entry's
        // tooltip, and in the address panel instead of an address.
        const QString texteRefus = refus == ERefusNomPage::Aucun
                                       ? QString()
                                       : TexteParametres(TModeleParametresHttp::CleRefus(refus));
        Colorer(EditsNom[u], QPalette::Text,
                refus == ERefusNomPage::Aucun ? QColor(0, 0, 0) : QColor(255, 0, 0));
        EditsNom[u]->setToolTip(texteRefus);
        PanelsAdresse[u]->setText(
            refus == ERefusNomPage::Aucun
                ? TexteQtCp1252(TModeleParametresHttp::AdresseEspace(modele_->NomPage(i)))
                : texteRefus);
        // The beginning of a text longer than the entry is the part that says what it is.
        PanelsAdresse[u]->setCursorPosition(0);
    }
    LabelAdresseLocale->setText(TexteQtCp1252(modele_->TexteAdresseLocale()));
}

// This acts only while publication runs: the port box is unticked without its click handler
// running, and the entry is disabled. Page names and publication states are not read again.
void TFicheParametresAdresseConnexion::Actualiser() {
    if (!modele_->PublicationEnCours()) return;
    CheckBoxModifierPortHttp->AffecterCocheSansNotification(false);
    PortHttp->setEnabled(false);
}

void TFicheParametresAdresseConnexion::EditNomPageChange(int Espace) {
    // The entry's own text is applied first, then every row shown again. A refused text keeps the name
    // there was before this typing: a beginning that was a name, stored on the way ("kr" of "krn"), goes
    // back, so the space answers where it did.
    const auto u = static_cast<std::size_t>(Espace);
    // The name before the typing is taken at its first keystroke only and kept until the typing
    // ends.
    if (!nomsAvantSaisie_[u]) nomsAvantSaisie_[u] = modele_->NomPage(Espace);
    const std::string avant = *nomsAvantSaisie_[u];
    // For example, with "ab" stored, "abx" is accepted and stored; if "abx?" is then refused, the
    // model holds "abx" and not "ab", so "ab" is stored again.
    if (modele_->ChangerNomPage(Espace, Cp1252Parametres(EditsNom[u]->text())) != ERefusNomPage::Aucun &&
        modele_->NomPage(Espace) != avant)
        modele_->ChangerNomPage(Espace, avant);
    AfficherAdresses();
}

void TFicheParametresAdresseConnexion::EditNomPageFinSaisie(int Espace) {
    // The typing ends (Enter, the focus gone within the window): a refused text gives way to the name
    // stored. The focus gone to another window (a box) does not end it.
    const auto u = static_cast<std::size_t>(Espace);
    if (sortieVersFenetre_ == EditsNom[u]) return;
    // The next keystroke takes a new name-before-typing.
    nomsAvantSaisie_[u].reset();
    const QString stocke = TexteQtCp1252(modele_->NomPage(Espace));
    // setText does not emit textEdited, so the restored name is not sent to the model again.
    if (EditsNom[u]->text() != stocke) {
        EditsNom[u]->setText(stocke);
        AfficherAdresses();
    }
}

void TFicheParametresAdresseConnexion::PortHttpFinSaisie() {
    // The typing ends (Enter, the focus gone within the window): a refused text gives way to the port
    // stored, the reason stays. The focus gone to another window (a box) does not end it.
    if (sortieVersFenetre_ == PortHttp) return;
    // The next keystroke takes a new port-before-typing; LabelRefusPort keeps the last reason.
    portAvantSaisie_.reset();
    const QString stocke = TexteQtCp1252(modele_->Parametres().Port);
    if (PortHttp->text() != stocke) PortHttp->setText(stocke);
}

void TFicheParametresAdresseConnexion::CheckBoxModifierPortHttpClick() {
    portAvantSaisie_.reset();
    // The model decides whether the tick holds. A refusal unticks the box without running this
    // handler again, and the entry's enabled state follows the model's answer.
    const bool coche = modele_->CocherPort(CheckBoxModifierPortHttp->Checked());
    if (!coche && CheckBoxModifierPortHttp->Checked())
        CheckBoxModifierPortHttp->AffecterCocheSansNotification(false);
    PortHttp->setEnabled(coche);
}

void TFicheParametresAdresseConnexion::PortHttpKeyUp() {
    const QString saisi = PortHttp->text();
    // The port before the typing is taken at its first keystroke only.
    if (!portAvantSaisie_) portAvantSaisie_ = modele_->Parametres().Port;
    const bool accepte = modele_->ChangerPort(Cp1252Parametres(saisi));
    const QString refus = accepte ? QString() : TexteQtCp1252(modele_->RefusPort());
    // A refused text keeps the port there was before this typing: a beginning that was a port, stored on
    // the way ("6553" of "655314"), goes back. The entry keeps the text, so that a name can be typed.
    if (!accepte && modele_->Parametres().Port != *portAvantSaisie_) modele_->ChangerPort(*portAvantSaisie_);
    // An accepted port gives an empty reason, which clears both the label and the tooltip.
    LabelRefusPort->setText(refus);
    PortHttp->setToolTip(refus);
    // Every space row and the local address are drawn again after each keystroke.
    AfficherAdresses();
}

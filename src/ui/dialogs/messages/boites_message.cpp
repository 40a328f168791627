/*
 * Builds the message boxes on top of the dialog box. A derived constructor passes SansConstruction
 * to its base and then calls CreerMessage in its own body, directly or through CreerInformation.
 * CreerMessage builds the dialog, runs the virtual hooks PreparerApparence and ChargerImage, and
 * fits the size. Because the hooks are called from the most derived constructor's body, that
 * class's overrides of the band colour and icon are the ones that run. Once shown, the box focuses
 * its default button. Executer hands the box to the message queue, which later shows it through
 * MontrerModal.
 */
#include "ui/dialogs/messages/boites_message.h"

#include <QShowEvent>

#include "platform/text/chaine_ressource.h"
#include "ui/application_boite_outils.h"
#include "ui/controls/arrondi.h"
#include "ui/controls/dessin.h"
#include "ui/controls/panel_arrondi.h"
#include "ui/controls/panel_titre.h"
#include "ui/images/images_module.h"
#include "ui/skin/jeux_couleurs.h"
#include "ui/skin/skin_data.h"
#include "ui/texte_qt.h"

namespace {

// A colour value holds red in its low byte: #RRGGBB is 0xBBGGRR.
constexpr TCouleur kBandeauInformation = 0x99CC99;   // #99CC99
constexpr TCouleur kBandeauConfirmation = 0x9999CC;  // #CC9999
constexpr TCouleur kBandeauMrFiche = 0x77E4FC;       // #FCE477

// Sets only the Window role of the widget's palette and keeps its other colours.
void FondMessage(QWidget* Controle, TCouleur Couleur) {
    QPalette p = Controle->palette();
    p.setColor(QPalette::Window, CouleurQt(Couleur));
    Controle->setPalette(p);
}

}  // namespace

// Example: "Information" with an application named "Demo" gives "Information - Demo". With no
// application the result ends in " - ".
QString CaptionMessage(const QString& MotGenre) {
    IKSApplicationBoiteOutils* application = ApplicationBoiteOutils();
    return MotGenre + QStringLiteral(" - ") +
           (application != nullptr ? application->NomApplication() : QString());
}

// The bitmap must hold at least four 18-pixel cells across and one row, so it must be at least 72
// wide and 18 high. A smaller bitmap yields a null image; otherwise the cell at x 54 to 71, y 0 to
// 17 is copied.
QImage ImageMonsieurFiche() {
    const QImage source = ChargerImageRessource(TClasseGraphique::Png, "MonsieurFiche");
    QImage bitmap;
    PeindreSurBitmapTransparent(source, bitmap, 0xFF00FF);
    if (bitmap.width() < 4 * 18 || bitmap.height() < 18) return QImage();
    return bitmap.copy(3 * 18, 0, 18, 18);
}

// ---- TKSCustomMessage

TKSCustomMessage::TKSCustomMessage(QWidget* Proprietaire) : TKSCustomBoiteDeDialogue(Proprietaire) {}

TKSCustomMessage::TKSCustomMessage(QWidget* Proprietaire, SansConstruction)
    : TKSCustomBoiteDeDialogue(Proprietaire, SansConstruction{}) {}

TKSCustomMessage::~TKSCustomMessage() = default;

void TKSCustomMessage::CreerMessage(TKSBDBoutons Boutons, TKSbsSkinData* SkinData,
                                    const TClasseCadre* ClasseCadre, const QString& Caption) {
    // The dialog is built with an empty image and the icon is set afterwards by ChargerImage.
    // AjusterTaille runs last, once the look and the image are both in place.
    Construire(Boutons, Caption, SkinData, QImage(), ClasseCadre);
    PreparerApparence(SkinData);
    ChargerImage();
    AjusterTaille();
}

// Subclasses call this first and then set their own band colour, which replaces the skin's colour
// 2 applied here.
void TKSCustomMessage::PreparerApparence(TKSbsSkinData* SkinData) {
    TKSCustomPanelTitre* titre = Titre();
    titre->SetBoutonFermer(false);
    QFont police(QStringLiteral("Arial"));
    police.setPointSize(9);
    police.setBold(true);
    titre->setFont(police);
    QPalette p = titre->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    titre->setPalette(p);

    TKSCustomPanelArrondi* client = PanelClient();
    FondMessage(client, kCouleurBlanche);
    client->setAutoFillBackground(false);
    client->Arrondi().SetParentRayonCourbure(true);
    client->Arrondi().SetParentCoinsArrondis(true);
    client->Arrondi().SetLargeurBordure(6);

    Arrondi().SetBordure(true);
    Arrondi().SetLargeurBordure(3);

    // Index 0 of the colour set is the form background, index 2 the band, and index 5 the outline
    // for both the active and inactive states.
    auto appliquer = [this](const TJeuxCouleurs& jeu, bool AvecBandeau) {
        if (AvecBandeau) Titre()->SetColor(jeu[2]);
        FondMessage(this, jeu[0]);
        Arrondi().CouleurBordure().SetCouleurActive(jeu[5]);
        Arrondi().CouleurBordure().SetCouleurInactive(jeu[5]);
    };
    // On a skin change the band colour is not reapplied, so a fixed band colour set by a subclass
    // after this call survives. A null skin is ignored, and the buttons are rearranged after
    // recolouring.
    SetSurChangementSkin([this, appliquer](TKSbsSkinData* s) {
        if (s == nullptr) return;
        appliquer(s->SkinJeuxCouleurs(), false);
        ArrangerBoutons();
    });
    // Without skin data the predefined set 0 is used, and the band takes its colour here.
    appliquer(SkinData != nullptr ? SkinData->SkinJeuxCouleurs() : JeuPredefini(0), true);
    // Cleared here; TKSCustomInformation sets it back to true after calling this.
    Queueable_ = false;
}

void TKSCustomMessage::showEvent(QShowEvent* Evenement) {
    TKSCustomBoiteDeDialogue::showEvent(Evenement);
    // Spontaneous show events come from the window system, such as a restore from minimised. Only
    // a show requested by the program moves the focus.
    if (!Evenement->spontaneous()) SurAffichage();
}

void TKSCustomMessage::SurAffichage() {
    FocaliserBoutonDefaut();
}

void TKSCustomMessage::FocaliserBoutonDefaut() {
    // The first match wins. Example: {KSBYes, KSBNo} focuses "&Oui", or "&Non" after
    // SetNonParDefaut(true). {KSBYes, KSBNo, KSBCancel} with that flag focuses "&Non" before
    // "Annuler". A set such as {KSBCancel} without the flag matches no branch and gets no focus
    // here.
    if (Boutons() == TKSBDBoutons{KSBFermer})
        FocaliserBouton(KSBFermer);
    else if (NonParDefaut_ && Boutons().Contient(KSBNo))
        FocaliserBouton(KSBNo);
    else if (NonParDefaut_ && Boutons().Contient(KSBCancel))
        FocaliserBouton(KSBCancel);
    else if (Boutons().Contient(KSBYes))
        FocaliserBouton(KSBYes);
}

int TKSCustomMessage::Executer(bool Immediat) {
    ExecuterBoiteMessage(*this, Immediat);
    // A queued box has no answer yet, so 0 is returned; otherwise the chosen button is turned into
    // its modal result.
    if (EstEnFile(*this)) return 0;
    return ResultatModal(ChoixBouton());
}

void TKSCustomMessage::MontrerModal() {
    // Calls the base dialog's Executer explicitly, because this class's virtual Executer would
    // hand the box to the queue again.
    TKSCustomBoiteDeDialogue::Executer(true);
}

// ---- information, confirmation, help assistant

void TKSMessagesInformations::CreerInformation(const QString& Caption, TKSbsSkinData* SkinData,
                                               const TClasseCadre* ClasseCadre) {
    CreerMessage({KSBFermer}, SkinData, ClasseCadre, Caption);
    // Must come after CreerMessage, because PreparerApparence hid the band's close button.
    SetBoutonFermerTitre(true);
}

void TKSCustomInformation::PreparerApparence(TKSbsSkinData* SkinData) {
    TKSMessagesInformations::PreparerApparence(SkinData);
    Titre()->SetColor(kBandeauInformation);
    // Must follow the base call, which clears the flag.
    SetQueueable(true);
}

void TKSCustomInformation::ChargerImage() {
    SetImage(ChargerImageRessource(TClasseGraphique::Png, "MessageInformationIcone"));
}

void TKSCustomInformation::FocaliserBoutonDefaut() {
    // Ignores NonParDefaut_, since an information box built here only has "&Fermer".
    FocaliserBouton(KSBFermer);
}

TKSInformation::TKSInformation(QWidget* Proprietaire, TKSbsSkinData* SkinData,
                               const TClasseCadre* ClasseCadre)
    : TKSCustomInformation(Proprietaire, SansConstruction{}) {
    CreerInformation(CaptionMessage(ChaineRessourceQt(KSMessageInformation)), SkinData, ClasseCadre);
}

void TKScustomConfirmation::PreparerApparence(TKSbsSkinData* SkinData) {
    TKSCustomMessage::PreparerApparence(SkinData);
    Titre()->SetColor(kBandeauConfirmation);
}

void TKScustomConfirmation::ChargerImage() {
    // Read under its own name: the confirmation icon has no colour-blind variant.
    SetImage(ChargerImageRessource(TClasseGraphique::Png, "MessageConfirmationIcone"));
}

// Delegates with no skin data, no frame class and the buttons [KSBYes, KSBNo].
TKSConfirmation::TKSConfirmation(QWidget* Proprietaire)
    : TKSConfirmation(Proprietaire, nullptr, nullptr, {KSBYes, KSBNo}) {}

TKSConfirmation::TKSConfirmation(QWidget* Proprietaire, TKSbsSkinData* SkinData,
                                 const TClasseCadre* ClasseCadre, TKSBDBoutons Boutons)
    : TKScustomConfirmation(Proprietaire, SansConstruction{}) {
    CreerMessage(Boutons, SkinData, ClasseCadre, CaptionMessage(ChaineRessourceQt(KSMessageConfiramtion)));
}

void TKSCustomMrFiche::PreparerApparence(TKSbsSkinData* SkinData) {
    TKSMessagesInformations::PreparerApparence(SkinData);
    Titre()->SetColor(kBandeauMrFiche);
}

void TKSCustomMrFiche::ChargerImage() {
    SetImage(ImageMonsieurFiche());
}

// Uses an empty caption rather than CaptionMessage, unlike the other boxes.
TKSMrFiche::TKSMrFiche(QWidget* Proprietaire) : TKSMrFiche(Proprietaire, nullptr, nullptr, QString()) {}

TKSMrFiche::TKSMrFiche(QWidget* Proprietaire, TKSbsSkinData* SkinData, const TClasseCadre* ClasseCadre,
                       const QString& Caption)
    : TKSCustomMrFiche(Proprietaire, SansConstruction{}) {
    CreerInformation(Caption, SkinData, ClasseCadre);
}

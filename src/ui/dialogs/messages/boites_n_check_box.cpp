/*
 * Forwards the IMessageNCheckBox calls to the frame hosted by one box, and builds the boxes that
 * host that frame. Each call looks the frame up again through Cadre(). A box whose hosted frame is
 * missing or of another class answers an empty string, false, 0 or an empty handler, and ignores
 * writes. Setters of texts, heights, width and items refit the box afterwards. The checked state,
 * enabled state, group index, handlers and the bottom check box are written without a refit. Each
 * box passes ClasseNCheckBox() as its frame class and creates its TKSCustomNCheckBox before its
 * constructor body builds the message.
 */
#include "ui/dialogs/messages/boites_n_check_box.h"

#include "platform/text/chaine_ressource.h"
#include "ui/texte_qt.h"

namespace {

// Registers the frame class before handing out its class descriptor, so the registration is done
// by the time a box builds its frame from it.
const TClasseCadre* ClasseNCheckBox() {
    EnregistrerCadreNCheckBox();
    return &TFrameNCheckBox::Classe_();
}

}  // namespace

// ---- TKSCustomNCheckBox

TFrameNCheckBox* TKSCustomNCheckBox::Cadre() const {
    // Null when the box hosts no frame of this class; every other member tests for it before use.
    return dynamic_cast<TFrameNCheckBox*>(Boite_.Cadre());
}

void TKSCustomNCheckBox::Ajuster() {
    // Sizes the whole box to the frame's new content, not only the frame.
    Boite_.AjusterTaille();
}

QString TKSCustomNCheckBox::Texte(TFrameNCheckBox::TTexte Quel) const {
    TFrameNCheckBox* c = Cadre();
    return c != nullptr ? c->Texte(Quel) : QString();
}

void TKSCustomNCheckBox::SetTexte(TFrameNCheckBox::TTexte Quel, const QString& Valeur) {
    // Without a frame there is no write and no refit.
    if (TFrameNCheckBox* c = Cadre()) {
        c->SetTexte(Quel, Valeur);
        Ajuster();
    }
}

bool TKSCustomNCheckBox::GetCheckBoxBasCochee() const {
    TFrameNCheckBox* c = Cadre();
    return c != nullptr && c->CheckBoxBasCochee();
}

// A change of ticked state keeps the current size, so no refit follows.
void TKSCustomNCheckBox::SetCheckBoxBasCochee(bool Valeur) {
    if (TFrameNCheckBox* c = Cadre()) c->SetCheckBoxBasCochee(Valeur);
}

// Per-item reads and writes take the item's name as key and answer false, 0 or an empty handler
// without a frame.
bool TKSCustomNCheckBox::GetCoche(const QString& Nom) const {
    TFrameNCheckBox* c = Cadre();
    return c != nullptr && c->GetCoche(Nom);
}

bool TKSCustomNCheckBox::GetActif(const QString& Nom) const {
    TFrameNCheckBox* c = Cadre();
    return c != nullptr && c->GetActif(Nom);
}

int TKSCustomNCheckBox::GetGroupeIndex(const QString& Nom) const {
    TFrameNCheckBox* c = Cadre();
    return c != nullptr ? c->GetGroupeIndex(Nom) : 0;
}

IMessageNCheckBox::TSurClic TKSCustomNCheckBox::GetSurClic(const QString& Nom) const {
    TFrameNCheckBox* c = Cadre();
    return c != nullptr ? c->GetSurClic(Nom) : TSurClic();
}

// Checked state, enabled state, group index and handler of an item are written without a refit.
void TKSCustomNCheckBox::SetCoche(const QString& Nom, bool Valeur) {
    if (TFrameNCheckBox* c = Cadre()) c->SetCoche(Nom, Valeur);
}

void TKSCustomNCheckBox::SetActif(const QString& Nom, bool Valeur) {
    if (TFrameNCheckBox* c = Cadre()) c->SetActif(Nom, Valeur);
}

void TKSCustomNCheckBox::SetGroupeIndex(const QString& Nom, int Valeur) {
    if (TFrameNCheckBox* c = Cadre()) c->SetGroupeIndex(Nom, Valeur);
}

void TKSCustomNCheckBox::SetSurClic(const QString& Nom, TSurClic Evenement) {
    if (TFrameNCheckBox* c = Cadre()) c->SetSurClic(Nom, std::move(Evenement));
}

int TKSCustomNCheckBox::NombreItems() const {
    TFrameNCheckBox* c = Cadre();
    return c != nullptr ? c->NombreItems() : 0;
}

QString TKSCustomNCheckBox::NomItem(int N) const {
    TFrameNCheckBox* c = Cadre();
    return c != nullptr ? c->NomItem(N) : QString();
}

// Height and width limits refit the box at once, so the new bounds take effect immediately.
void TKSCustomNCheckBox::SetHauteurMin(int Valeur) {
    if (TFrameNCheckBox* c = Cadre()) {
        c->SetHauteurMin(Valeur);
        Ajuster();
    }
}

int TKSCustomNCheckBox::GetHauteurMin() const {
    TFrameNCheckBox* c = Cadre();
    return c != nullptr ? c->HauteurMin() : 0;
}

void TKSCustomNCheckBox::SetHauteurMax(int Valeur) {
    if (TFrameNCheckBox* c = Cadre()) {
        c->SetHauteurMax(Valeur);
        Ajuster();
    }
}

int TKSCustomNCheckBox::GetHauteurMax() const {
    TFrameNCheckBox* c = Cadre();
    return c != nullptr ? c->HauteurMax() : 0;
}

void TKSCustomNCheckBox::SetLargeur(int Valeur) {
    if (TFrameNCheckBox* c = Cadre()) {
        c->SetLargeur(Valeur);
        Ajuster();
    }
}

int TKSCustomNCheckBox::GetLargeur() const {
    TFrameNCheckBox* c = Cadre();
    return c != nullptr ? c->Largeur() : 0;
}

// Niveau and Position go to the frame unchanged, and a refit follows the addition.
void TKSCustomNCheckBox::AjouterCheckBox(const QString& Caption, const QString& Nom, TSurClic SurClic,
                                         bool Coche, int Niveau, int Position) {
    if (TFrameNCheckBox* c = Cadre()) {
        c->AjouterCheckBox(Caption, Nom, std::move(SurClic), Coche, Niveau, Position);
        Ajuster();
    }
}

void TKSCustomNCheckBox::AjouterRadioButton(const QString& Caption, const QString& Nom, TSurClic SurClic,
                                            bool Coche, int Niveau, int Position) {
    if (TFrameNCheckBox* c = Cadre()) {
        c->AjouterRadioButton(Caption, Nom, std::move(SurClic), Coche, Niveau, Position);
        Ajuster();
    }
}

// A message button takes no checked state or level, only a position.
void TKSCustomNCheckBox::AjouterBoutonMessage(const QString& Caption, const QString& Nom, TSurClic SurClic,
                                              int Position) {
    if (TFrameNCheckBox* c = Cadre()) {
        c->AjouterBoutonMessage(Caption, Nom, std::move(SurClic), Position);
        Ajuster();
    }
}

// Removes an item of any kind by name; SupprimerRadioButton also comes through here.
void TKSCustomNCheckBox::SupprimerCheckBox(const QString& Nom) {
    if (TFrameNCheckBox* c = Cadre()) {
        c->SupprimerItem(Nom);
        Ajuster();
    }
}

// ---- the boxes

TKSSkinBoiteDeDialogueNCheckBox::TKSSkinBoiteDeDialogueNCheckBox(QWidget* Proprietaire,
                                                                 TKSbsSkinData* SkinData,
                                                                 const QString& Caption, TKSBDBoutons Boutons)
    : TKSCustomSkinBoiteDeDialogue(Proprietaire, Boutons, SkinData, QImage(), ClasseNCheckBox(), Caption),
      NCheckBox_(std::make_unique<TKSCustomNCheckBox>(*this)) {}

TKSSkinBoiteDeDialogueNCheckBox::~TKSSkinBoiteDeDialogueNCheckBox() = default;

// Defaults to no skin data and the buttons [KSBYes, KSBNo].
TKSConfirmationNCheckBox::TKSConfirmationNCheckBox(QWidget* Proprietaire)
    : TKSConfirmationNCheckBox(Proprietaire, nullptr, {KSBYes, KSBNo}) {}

TKSConfirmationNCheckBox::TKSConfirmationNCheckBox(QWidget* Proprietaire, TKSbsSkinData* SkinData,
                                                   TKSBDBoutons Boutons)
    : TKScustomConfirmation(Proprietaire, SansConstruction{}),
      NCheckBox_(std::make_unique<TKSCustomNCheckBox>(*this)) {
    // Passes the check-box frame class where TKSConfirmation passes none. NCheckBox_ already
    // exists when this runs.
    CreerMessage(Boutons, SkinData, ClasseNCheckBox(),
                 CaptionMessage(ChaineRessourceQt(KSMessageConfiramtion)));
}

TKSConfirmationNCheckBox::~TKSConfirmationNCheckBox() = default;

TKSInformationNCheckBox::TKSInformationNCheckBox(QWidget* Proprietaire, TKSbsSkinData* SkinData)
    : TKSCustomInformation(Proprietaire, SansConstruction{}),
      NCheckBox_(std::make_unique<TKSCustomNCheckBox>(*this)) {
    // Calls CreerMessage rather than CreerInformation, so the band's close button stays hidden.
    // TKSCustomInformation's overrides still make the box queueable and focus "&Fermer".
    CreerMessage({KSBFermer}, SkinData, ClasseNCheckBox(),
                 CaptionMessage(ChaineRessourceQt(KSMessageInformation)));
}

TKSInformationNCheckBox::~TKSInformationNCheckBox() = default;

TKSMrFicheNCheckBox::TKSMrFicheNCheckBox(QWidget* Proprietaire, TKSbsSkinData* SkinData,
                                         const QString& Caption)
    : TKSMrFiche(Proprietaire, SansConstruction{}), NCheckBox_(std::make_unique<TKSCustomNCheckBox>(*this)) {
    // Built through TKSMrFiche's protected SansConstruction constructor, so only this call creates
    // the box, with the check-box frame instead of none.
    CreerInformation(Caption, SkinData, ClasseNCheckBox());
}

TKSMrFicheNCheckBox::~TKSMrFicheNCheckBox() = default;

/*
 * Builds the help-assistant box around the rich-text frame and, in design mode, keeps a borderless
 * edit over the title band's caption. The constructor passes SansConstruction to the base, so the
 * box is built here: CreerEditeur creates the message with one close button and the rich-text
 * frame class, then the mode is set and the file loaded. SetMode creates the edit when design mode
 * starts and folds its text back into the band's caption when it ends. resizeEvent re-places the
 * edit, and Caption and SetCaption go through the edit while it exists.
 */
#include "ui/dialogs/messages/mr_fiche_editeur.h"

#include <QLineEdit>

#include "ui/controls/dessin.h"
#include "ui/controls/panel_arrondi.h"
#include "ui/controls/panel_titre.h"
#include "ui/texte_riche/cadre_editeur.h"

TKSMrFicheEditeur::TKSMrFicheEditeur(QWidget* Proprietaire, TKSModeEditeur Mode, TKSbsSkinData* SkinData,
                                     const QString& FichierRTF)
    : TKSCustomMrFiche(Proprietaire, SansConstruction{}) {
    // CreerEditeur must run first, because SetMode reaches the frame and title band that it
    // creates.
    CreerEditeur(SkinData);
    SetMode(Mode);
    if (!FichierRTF.isEmpty()) ChargerFichier(FichierRTF);
}

TKSMrFicheEditeur::~TKSMrFicheEditeur() = default;

void TKSMrFicheEditeur::CreerEditeur(TKSbsSkinData* SkinData) {
    CreerMessage({KSBFermer}, SkinData, &TKSSkinCadreEditeur::Classe_(), QString());
    // The type is set only when the hosted frame really is the editor frame.
    if (TKSSkinCadreEditeur* cadre = CadreEditeur()) cadre->SetTypeEditeur(KSAide);
    Fichier_.clear();
    Disposer();
}

TKSSkinCadreEditeur* TKSMrFicheEditeur::CadreEditeur() const {
    return dynamic_cast<TKSSkinCadreEditeur*>(Cadre());
}

TKSModeEditeur TKSMrFicheEditeur::Mode() const {
    TKSSkinCadreEditeur* cadre = CadreEditeur();
    // A box without the editor frame reads as viewing mode.
    return cadre != nullptr ? cadre->Mode() : KSMVisualisation;
}

void TKSMrFicheEditeur::SetMode(TKSModeEditeur Valeur) {
    if (TKSSkinCadreEditeur* cadre = CadreEditeur()) cadre->SetMode(Valeur);
    TKSCustomPanelTitre* titre = Titre();
    if (Valeur == KSMConception) {
        // Calling design mode again keeps the existing edit and its typed text; only its place is
        // refreshed.
        if (Edition_ == nullptr) {
            Edition_ = new QLineEdit(titre);
            Edition_->setFrame(false);
            Edition_->setFont(titre->font());
            QPalette p = Edition_->palette();
            p.setColor(QPalette::Base, CouleurQt(titre->Color()));
            p.setColor(QPalette::Text, titre->palette().color(QPalette::WindowText));
            Edition_->setPalette(p);
            Edition_->setText(titre->Caption());
            Edition_->show();
        }
        PlacerEdition();
    } else if (Edition_ != nullptr) {
        // The typed text is copied to the band before the edit is deleted, so it survives the
        // switch.
        titre->SetCaption(Edition_->text());
        delete Edition_;
        Edition_ = nullptr;
    }
    update();
}

void TKSMrFicheEditeur::PlacerEdition() {
    if (Edition_ == nullptr) return;
    // For a band 300 by 20, the edit goes at (24, 2) and is 268 by 18; std::max stops a band
    // narrower than 32 from giving a negative width.
    TKSCustomPanelTitre* titre = Titre();
    // The edit lies on the band, so its place is in the band's coordinates.
    Edition_->setGeometry(24, 2, std::max(0, titre->width() - 32), std::max(0, titre->height() - 2));
}

void TKSMrFicheEditeur::resizeEvent(QResizeEvent* Evenement) {
    TKSCustomMrFiche::resizeEvent(Evenement);
    // The edit is placed after the base has resized, so the band already has its new width.
    PlacerEdition();
}

void TKSMrFicheEditeur::ChargerFichier(const QString& Fichier) {
    Fichier_ = Fichier;
    if (TKSSkinCadreEditeur* cadre = CadreEditeur()) cadre->SetFichierRTF(Fichier);
    update();
}

QString TKSMrFicheEditeur::Caption() const {
    return Edition_ != nullptr ? Edition_->text() : TKSCustomMrFiche::Caption();
}

void TKSMrFicheEditeur::SetCaption(const QString& Valeur) {
    if (Edition_ != nullptr) Edition_->setText(Valeur);
    TKSCustomMrFiche::SetCaption(Valeur);
    // Both the edit and the base caption are written first, so the box refits to the new caption.
    AjusterTaille();
}

void TKSMrFicheEditeur::SurAffichage() {
    FocaliserBoutonDefaut();
    PanelClient()->update();
}

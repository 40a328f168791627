// TKSMrFicheEditeur: the help-assistant box whose hosted frame is the rich-text frame (texte_riche/
// cadre_editeur.h), used by the message-text editor. Yellow band, the assistant's picture, one "&Fermer".
//
// SetMode sets the frame's mode. In design mode (KSMConception) a plain edit lies over the band's caption,
// with the band's colour and font and no frame, at (band left + 24, band top + 2), band width - 32 wide and
// band height - 2 high, so that the caption can be typed over; back in viewing mode (KSMVisualisation) its
// text becomes the band's caption and the edit goes. Caption reads the edit in design mode; SetCaption
// writes both and refits the box. ChargerFichier gives the name to the frame's FichierRTF (the frame reads
// documents/<name>.rtf). Mode reads the frame's mode. On show the default button takes the focus.
// Main thread only.
#pragma once

#include "ui/dialogs/messages/boites_message.h"
#include "ui/texte_riche/regles_cadre_editeur.h"

class QLineEdit;
class TKSSkinCadreEditeur;

class TKSMrFicheEditeur : public TKSCustomMrFiche {
  public:
    TKSMrFicheEditeur(QWidget* Proprietaire, TKSModeEditeur Mode, TKSbsSkinData* SkinData,
                      const QString& FichierRTF);
    ~TKSMrFicheEditeur() override;

    TKSModeEditeur Mode() const;
    void SetMode(TKSModeEditeur Valeur);
    void ChargerFichier(const QString& Fichier);
    const QString& Fichier() const noexcept { return Fichier_; }
    QString Caption() const;
    void SetCaption(const QString& Valeur);
    QLineEdit* EditionCaption() const noexcept { return Edition_; }
    TKSSkinCadreEditeur* CadreEditeur() const;

  protected:
    void SurAffichage() override;
    void resizeEvent(QResizeEvent* Evenement) override;

  private:
    void CreerEditeur(TKSbsSkinData* SkinData);
    void PlacerEdition();

    QString Fichier_;
    QLineEdit* Edition_ = nullptr;
};

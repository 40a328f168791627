// The message boxes: dialog boxes (boite_dialogue.h) with a white rounded client area, a coloured title
// band carrying an icon and the caption "<kind> - <application name>", run through the queue of
// file_boites_message.h.
//
// TKSCustomMessage: the base; look (PreparerApparence): band without close button, Arial 9 bold black;
// client panel white, border 6; window outline on, 3 wide; colours from the skin's set (band colour 2, form
// colour 0, outline colour 5) or from predefined set 0 without skin data; not queueable. Executer(Immediat)
// runs the box through the queue and answers ResultatModal of its chosen button, 0 when the box was only
// queued (or closed by Escape or the system). On show the default button gets the focus ("&Fermer" when the
// set is exactly {KSBFermer}, else "&Oui" when in the set; information boxes always "&Fermer"). A box asked
// with SetNonParDefaut (a question whose "&Oui" deletes data) focuses "&Non" instead, else "Annuler".
// TKSMessagesInformations: one "&Fermer" button, the band's close button shown.
// TKSCustomInformation / TKSInformation: band #99CC99, icon "MessageInformationIcone" (colour-blind variant
// when that mode is on), queueable; caption "Information - " and the application name.
// TKScustomConfirmation / TKSConfirmation: band #CC9999, icon "MessageConfirmationIcone", not queueable;
// caption "Confirmation - " and the application name; [KSBYes, KSBNo] unless the caller gives a set.
// TKSCustomMrFiche / TKSMrFiche: the help assistant, band #FCE477, picture: the fourth 18 x 18 cell of
// "MonsieurFiche" drawn over magenta as transparent colour; not queueable.
//
// An object handed to a box with SetObjetPossede is freed with the box. Main thread only.
#pragma once

#include <memory>

#include "platform/text/chaine_ressource.h"
#include "ui/dialogs/boite_dialogue.h"
#include "ui/dialogs/messages/file_boites_message.h"

// The kind words of the captions (the second keeps its historical spelling).
TV_CHAINE_RESSOURCE(KSMessageInformation, "Information");
TV_CHAINE_RESSOURCE(KSMessageConfiramtion, "Confirmation");

class TKSCustomMessage : public TKSCustomBoiteDeDialogue, public IBoiteMessageFile {
  public:
    explicit TKSCustomMessage(QWidget* Proprietaire = nullptr);
    ~TKSCustomMessage() override;

    bool Queueable() const noexcept { return Queueable_; }
    void SetObjetPossede(std::unique_ptr<QObject> Objet) { ObjetPossede_ = std::move(Objet); }
    // The button that keeps things as they are ("&Non", else "Annuler") takes the focus on show.
    void SetNonParDefaut(bool Valeur) noexcept { NonParDefaut_ = Valeur; }
    // Runs the box through the queue (see the header comment).
    int Executer(bool Immediat = false) override;

    bool EstQueueable() const override { return Queueable_; }
    void MontrerModal() override;

  protected:
    TKSCustomMessage(QWidget* Proprietaire, SansConstruction);
    void CreerMessage(TKSBDBoutons Boutons, TKSbsSkinData* SkinData, const TClasseCadre* ClasseCadre,
                      const QString& Caption);
    virtual void PreparerApparence(TKSbsSkinData* SkinData);
    virtual void ChargerImage() {}
    virtual void SurAffichage();
    virtual void FocaliserBoutonDefaut();
    void SetQueueable(bool Valeur) noexcept { Queueable_ = Valeur; }
    void showEvent(QShowEvent* Evenement) override;

  private:
    bool Queueable_ = false;
    bool NonParDefaut_ = false;
    std::unique_ptr<QObject> ObjetPossede_;
};

class TKSMessagesInformations : public TKSCustomMessage {
  protected:
    using TKSCustomMessage::TKSCustomMessage;
    void CreerInformation(const QString& Caption, TKSbsSkinData* SkinData, const TClasseCadre* ClasseCadre);
};

class TKSCustomInformation : public TKSMessagesInformations {
  protected:
    using TKSMessagesInformations::TKSMessagesInformations;
    void PreparerApparence(TKSbsSkinData* SkinData) override;
    void ChargerImage() override;
    void FocaliserBoutonDefaut() override;
};

class TKSInformation : public TKSCustomInformation {
  public:
    explicit TKSInformation(QWidget* Proprietaire, TKSbsSkinData* SkinData = nullptr,
                            const TClasseCadre* ClasseCadre = nullptr);
};

class TKScustomConfirmation : public TKSCustomMessage {
  protected:
    using TKSCustomMessage::TKSCustomMessage;
    void PreparerApparence(TKSbsSkinData* SkinData) override;
    void ChargerImage() override;
};

class TKSConfirmation : public TKScustomConfirmation {
  public:
    explicit TKSConfirmation(QWidget* Proprietaire);
    TKSConfirmation(QWidget* Proprietaire, TKSbsSkinData* SkinData, const TClasseCadre* ClasseCadre,
                    TKSBDBoutons Boutons);
};

class TKSCustomMrFiche : public TKSMessagesInformations {
  protected:
    using TKSMessagesInformations::TKSMessagesInformations;
    void PreparerApparence(TKSbsSkinData* SkinData) override;
    void ChargerImage() override;
};

class TKSMrFiche : public TKSCustomMrFiche {
  public:
    explicit TKSMrFiche(QWidget* Proprietaire);
    TKSMrFiche(QWidget* Proprietaire, TKSbsSkinData* SkinData, const TClasseCadre* ClasseCadre,
               const QString& Caption);

  protected:
    using TKSCustomMrFiche::TKSCustomMrFiche;
};

// "<kind word> - <application name>" (the name from the toolkit's application; empty without one).
QString CaptionMessage(const QString& MotGenre);
// The help assistant's picture: the fourth 18 x 18 cell of "MonsieurFiche" over magenta as transparent.
QImage ImageMonsieurFiche();

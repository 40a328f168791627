// The message boxes that show their texts in a TFrameNCheckBox (cadre_n_check_box.h), reached through
// IMessageNCheckBox, and their self-closing forms, reached through IDelaiFermeture (delai_fermeture.h).
//
// IMessageNCheckBox works on the box's hosted frame while it is a TFrameNCheckBox (otherwise reads answer
// empty, 0 or False and writes do nothing); every setter of a text, a size or an item refits the box to the
// frame. TKSCustomNCheckBox implements it for one box.
//
// Boxes: TKSSkinBoiteDeDialogueNCheckBox (generic skinned box, the caller's caption and buttons),
// TKSConfirmationNCheckBox ("Confirmation - <application>", [KSBYes, KSBNo] or the caller's set),
// TKSInformationNCheckBox ("Information - <application>", "&Fermer", the band's close button hidden,
// queueable), TKSMrFicheNCheckBox (help assistant with the caller's caption). The ...AvecDelai forms add a
// closing delay: each tick of its repeating timer closes the box when it is shown (answer 0).
// Main thread only.
#pragma once

#include <memory>

#include "ui/dialogs/messages/boites_message.h"
#include "ui/dialogs/messages/cadre_n_check_box.h"
#include "ui/dialogs/messages/delai_fermeture.h"

// The text, size and item interface of a check-box message, separate from the box that shows it.
// Items are identified by Nom, which every per-item member takes as key.
class IMessageNCheckBox {
  public:
    using TSurClic = TFrameNCheckBox::TSurClic;
    virtual ~IMessageNCheckBox() = default;
    // The five texts map one to one to TFrameNCheckBox::TTexte values: message, question, bottom
    // check box text and the two titles.
    virtual QString GetMessage() const = 0;
    virtual QString GetQuestion() const = 0;
    virtual QString GetTexteCheckBoxBas() const = 0;
    virtual QString GetTitreMessage() const = 0;
    virtual QString GetTitreQuestion() const = 0;
    virtual void SetMessage(const QString& Valeur) = 0;
    virtual void SetQuestion(const QString& Valeur) = 0;
    virtual void SetTexteCheckBoxBas(const QString& Valeur) = 0;
    virtual void SetTitreMessage(const QString& Valeur) = 0;
    virtual void SetTitreQuestion(const QString& Valeur) = 0;
    // The bottom check box has its own accessors, separate from the named items.
    virtual bool GetCheckBoxBasCochee() const = 0;
    virtual void SetCheckBoxBasCochee(bool Valeur) = 0;
    virtual bool GetCoche(const QString& Nom) const = 0;
    virtual bool GetActif(const QString& Nom) const = 0;
    virtual int GetGroupeIndex(const QString& Nom) const = 0;
    virtual TSurClic GetSurClic(const QString& Nom) const = 0;
    virtual void SetCoche(const QString& Nom, bool Valeur) = 0;
    virtual void SetActif(const QString& Nom, bool Valeur) = 0;
    virtual void SetGroupeIndex(const QString& Nom, int Valeur) = 0;
    virtual void SetSurClic(const QString& Nom, TSurClic Evenement) = 0;
    virtual int NombreItems() const = 0;
    virtual QString NomItem(int N) const = 0;
    virtual void SetHauteurMin(int Valeur) = 0;
    virtual int GetHauteurMin() const = 0;
    virtual void SetHauteurMax(int Valeur) = 0;
    virtual int GetHauteurMax() const = 0;
    virtual void SetLargeur(int Valeur) = 0;
    virtual int GetLargeur() const = 0;
    // Niveau and Position are handed to the frame as given.
    virtual void AjouterCheckBox(const QString& Caption, const QString& Nom, TSurClic SurClic, bool Coche,
                                 int Niveau, int Position) = 0;
    virtual void AjouterRadioButton(const QString& Caption, const QString& Nom, TSurClic SurClic, bool Coche,
                                    int Niveau, int Position) = 0;
    virtual void AjouterBoutonMessage(const QString& Caption, const QString& Nom, TSurClic SurClic,
                                      int Position) = 0;
    virtual void SupprimerCheckBox(const QString& Nom) = 0;
    // In TKSCustomNCheckBox this uses the same removal by name as a check box.
    virtual void SupprimerRadioButton(const QString& Nom) = 0;
};

// Holds nothing but the box; every call looks up the hosted frame at the moment it runs.
class TKSCustomNCheckBox final : public IMessageNCheckBox {
  public:
    // Keeps a reference only. Each box below owns its instance through a member, so the instance
    // is destroyed with the box.
    explicit TKSCustomNCheckBox(TKSCustomBoiteDeDialogue& Boite) : Boite_(Boite) {}

    // Each text getter and setter selects one TTexte value and goes through Texte or SetTexte.
    QString GetMessage() const override { return Texte(TFrameNCheckBox::Message); }
    QString GetQuestion() const override { return Texte(TFrameNCheckBox::Question); }
    QString GetTexteCheckBoxBas() const override { return Texte(TFrameNCheckBox::TexteCheckBoxBas); }
    QString GetTitreMessage() const override { return Texte(TFrameNCheckBox::TitreMessage); }
    QString GetTitreQuestion() const override { return Texte(TFrameNCheckBox::TitreQuestion); }
    void SetMessage(const QString& Valeur) override { SetTexte(TFrameNCheckBox::Message, Valeur); }
    void SetQuestion(const QString& Valeur) override { SetTexte(TFrameNCheckBox::Question, Valeur); }
    void SetTexteCheckBoxBas(const QString& Valeur) override {
        SetTexte(TFrameNCheckBox::TexteCheckBoxBas, Valeur);
    }
    void SetTitreMessage(const QString& Valeur) override { SetTexte(TFrameNCheckBox::TitreMessage, Valeur); }
    void SetTitreQuestion(const QString& Valeur) override {
        SetTexte(TFrameNCheckBox::TitreQuestion, Valeur);
    }
    bool GetCheckBoxBasCochee() const override;
    void SetCheckBoxBasCochee(bool Valeur) override;
    bool GetCoche(const QString& Nom) const override;
    bool GetActif(const QString& Nom) const override;
    int GetGroupeIndex(const QString& Nom) const override;
    TSurClic GetSurClic(const QString& Nom) const override;
    void SetCoche(const QString& Nom, bool Valeur) override;
    void SetActif(const QString& Nom, bool Valeur) override;
    void SetGroupeIndex(const QString& Nom, int Valeur) override;
    void SetSurClic(const QString& Nom, TSurClic Evenement) override;
    int NombreItems() const override;
    QString NomItem(int N) const override;
    void SetHauteurMin(int Valeur) override;
    int GetHauteurMin() const override;
    void SetHauteurMax(int Valeur) override;
    int GetHauteurMax() const override;
    void SetLargeur(int Valeur) override;
    int GetLargeur() const override;
    void AjouterCheckBox(const QString& Caption, const QString& Nom, TSurClic SurClic, bool Coche, int Niveau,
                         int Position) override;
    void AjouterRadioButton(const QString& Caption, const QString& Nom, TSurClic SurClic, bool Coche,
                            int Niveau, int Position) override;
    void AjouterBoutonMessage(const QString& Caption, const QString& Nom, TSurClic SurClic,
                              int Position) override;
    void SupprimerCheckBox(const QString& Nom) override;
    // Forwards to SupprimerCheckBox, which removes any item by name.
    void SupprimerRadioButton(const QString& Nom) override { SupprimerCheckBox(Nom); }

    // The hosted frame when it is a TFrameNCheckBox.
    TFrameNCheckBox* Cadre() const;

  private:
    // Answers an empty string when there is no frame.
    QString Texte(TFrameNCheckBox::TTexte Quel) const;
    // Writes the text, then refits the box; does nothing without a frame.
    void SetTexte(TFrameNCheckBox::TTexte Quel, const QString& Valeur);
    // Calls the box's AjusterTaille.
    void Ajuster();

    // The dialog whose hosted frame is used; it must stay alive as long as this object.
    TKSCustomBoiteDeDialogue& Boite_;
};

// What the boxes with check boxes and the self-closing boxes offer.
class IAvecNCheckBox {
  public:
    virtual ~IAvecNCheckBox() = default;
    // Lets a caller holding any of these boxes reach its check-box interface without knowing the
    // box's class.
    virtual IMessageNCheckBox& MessageNCheckBox() = 0;
};
class IAvecDelaiFermeture {
  public:
    virtual ~IAvecDelaiFermeture() = default;
    // The same access for the closing delay of the ...AvecDelai forms.
    virtual IDelaiFermeture& DelaiFermeture() = 0;
};

// Not a TKSCustomMessage: it is built complete by the skinned dialog's constructor and has none of
// the message look, focus rules or queue.
class TKSSkinBoiteDeDialogueNCheckBox : public TKSCustomSkinBoiteDeDialogue, public IAvecNCheckBox {
  public:
    TKSSkinBoiteDeDialogueNCheckBox(QWidget* Proprietaire, TKSbsSkinData* SkinData, const QString& Caption,
                                    TKSBDBoutons Boutons);
    ~TKSSkinBoiteDeDialogueNCheckBox() override;
    // The pointer is set in the constructor and not reset in the shown code, so the reference
    // holds for the box's life.
    IMessageNCheckBox& MessageNCheckBox() override { return *NCheckBox_; }

  private:
    // Declared after the bases, so it is created after the box and destroyed before it.
    std::unique_ptr<TKSCustomNCheckBox> NCheckBox_;
};

class TKSConfirmationNCheckBox : public TKScustomConfirmation, public IAvecNCheckBox {
  public:
    explicit TKSConfirmationNCheckBox(QWidget* Proprietaire);
    TKSConfirmationNCheckBox(QWidget* Proprietaire, TKSbsSkinData* SkinData, TKSBDBoutons Boutons);
    ~TKSConfirmationNCheckBox() override;
    IMessageNCheckBox& MessageNCheckBox() override { return *NCheckBox_; }

  private:
    std::unique_ptr<TKSCustomNCheckBox> NCheckBox_;
};

// Through TKSCustomInformation it is queueable and always focuses "&Fermer".
class TKSInformationNCheckBox : public TKSCustomInformation, public IAvecNCheckBox {
  public:
    TKSInformationNCheckBox(QWidget* Proprietaire, TKSbsSkinData* SkinData);
    ~TKSInformationNCheckBox() override;
    IMessageNCheckBox& MessageNCheckBox() override { return *NCheckBox_; }

  private:
    std::unique_ptr<TKSCustomNCheckBox> NCheckBox_;
};

// Derives from TKSMrFiche itself to reach its protected SansConstruction constructor.
class TKSMrFicheNCheckBox : public TKSMrFiche, public IAvecNCheckBox {
  public:
    TKSMrFicheNCheckBox(QWidget* Proprietaire, TKSbsSkinData* SkinData, const QString& Caption);
    ~TKSMrFicheNCheckBox() override;
    IMessageNCheckBox& MessageNCheckBox() override { return *NCheckBox_; }

  private:
    std::unique_ptr<TKSCustomNCheckBox> NCheckBox_;
};

// The self-closing forms: the box of B with a closing delay.
template <class B>
class TAvecDelai : public B, public IAvecDelaiFermeture, public ICibleDelaiFermeture {
  public:
    // Forwards every argument to B, so each self-closing form takes exactly its box's constructor
    // arguments. Bases are built first, so the box is complete before Delai_ is made from *this.
    template <class... A>
    explicit TAvecDelai(A&&... Arguments) : B(std::forward<A>(Arguments)...), Delai_(*this) {}
    // The delay is a member, so it lives exactly as long as the box.
    IDelaiFermeture& DelaiFermeture() override { return Delai_; }
    // The last result stored through DefinirResultatModal; 0 until then.
    int ResultatDelai() const noexcept { return ResultatDelai_; }

    // Stores the result in this class only; the dialog's own modal result is not changed here.
    void DefinirResultatModal(int Resultat) override { ResultatDelai_ = Resultat; }
    // True only while the box's modal run is in progress and the widget is visible. A hidden box,
    // or one not yet run, reports false.
    bool AfficheeModalement() const override { return this->EnExecution() && this->isVisible(); }
    // QWidget::close sends a close event, the same path a close from the title bar takes.
    void FermerCommeLeSysteme() override { this->close(); }

  private:
    // Built after every base and before ResultatDelai_.
    TKSCustomDelai Delai_;
    int ResultatDelai_ = 0;
};

// Each alias inherits the forwarding constructor, so it is built with the same arguments as its
// box: here the owner, skin data, caption and buttons.
class TKSSkinBoiteDeDialogueNCheckBoxAvecDelai : public TAvecDelai<TKSSkinBoiteDeDialogueNCheckBox> {
  public:
    using TAvecDelai::TAvecDelai;
};
// Takes the owner alone, or the owner, skin data and buttons.
class TKSConfirmationNCheckBoxAvecDelai : public TAvecDelai<TKSConfirmationNCheckBox> {
  public:
    using TAvecDelai::TAvecDelai;
};
// Takes the owner and skin data.
class TKSInformationNCheckBoxAvecDelai : public TAvecDelai<TKSInformationNCheckBox> {
  public:
    using TAvecDelai::TAvecDelai;
};
// Takes the owner, skin data and caption.
class TKSMrFicheNCheckBoxAvecDelai : public TAvecDelai<TKSMrFicheNCheckBox> {
  public:
    using TAvecDelai::TAvecDelai;
};

// The questions the program asks by itself, not at a user's command (plateforme::AfficherQuestionSansCommande:
// on a base received, after a login it made itself, at the server's order, from a timer), in a run with a
// window: no lock nor timer answers one, and only an administrator does.
//
// TGardeQuestions::Poser(Demande): the question is shown (IHoteQuestions::Afficher, whose answer it returns)
// when the main window is unlocked and its administrator check passes (AdministrateurAccepte: the window's
// own check, the one its administration commands ask). Otherwise it waits (Attendre, a nested wait that
// Reveiller ends) until the connected user changes (UtilisateurChange: a person's login unlocking the window,
// or a lock), then tries again. The journal says once per question that it waits
// (IHoteQuestions::SignalerAttente with the question's text on one line).
// Retirer (the inactivity lock, before it closes the windows and locks): every question shown is withdrawn:
// its box closes without its answer counting, and the question waits as above on the locked window.
// Abandonner (the link lost, the program ending): every question waiting ends without an answer (MR_Aucun,
// which its caller takes as No); a question shown is closed with the other windows and answers as its box.
// EnCours: a question is shown or waits (the connection's silence check and its steps wait meanwhile).
//
// One guard in use for the process (the last one made, until it is destroyed: EnUsage);
// RetirerQuestionsSansCommande, AbandonnerQuestionsSansCommande and QuestionSansCommandeEnCours act on it
// (nothing, or false, without one).
//
// TServicesQuestionsGardees: the user-interface services in use, wrapped for its life: every call goes to
// them but a question asked without a user's command, which goes to the guard (its box to those services).
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/interface_utilisateur.h"

class IHoteQuestions {
  public:
    virtual ~IHoteQuestions() = default;
    virtual bool Verrouillee() = 0;
    // The main window's administrator check (it may ask a login, or say the rights are insufficient).
    virtual bool AdministrateurAccepte() = 0;
    virtual int Afficher(const plateforme::TDemandeMessage& Demande) = 0;
    // Waits (a nested event loop) until Reveiller.
    virtual void Attendre() = 0;
    virtual void Reveiller() = 0;
    virtual void SignalerAttente(const std::string& Question) = 0;
};

class TGardeQuestions {
  public:
    explicit TGardeQuestions(IHoteQuestions& Hote);
    ~TGardeQuestions();
    TGardeQuestions(const TGardeQuestions&) = delete;
    TGardeQuestions& operator=(const TGardeQuestions&) = delete;

    static TGardeQuestions* EnUsage();

    int Poser(const plateforme::TDemandeMessage& Demande);
    void Retirer();
    void Abandonner();
    void UtilisateurChange();
    bool EnCours() const { return !questions_.empty(); }

  private:
    struct TQuestion {
        bool Affichee = false;
        bool Retiree = false;
        bool EnAttente = false;
        bool Abandonnee = false;
    };

    IHoteQuestions& hote_;
    std::vector<TQuestion*> questions_;
    TGardeQuestions* precedente_;
};

void RetirerQuestionsSansCommande();
void AbandonnerQuestionsSansCommande();
bool QuestionSansCommandeEnCours();

class TServicesQuestionsGardees : public plateforme::IServicesInterface {
  public:
    // Wraps the services in use and installs itself; Garde receives the questions asked without a command.
    explicit TServicesQuestionsGardees(TGardeQuestions& Garde);
    ~TServicesQuestionsGardees() override;
    TServicesQuestionsGardees(const TServicesQuestionsGardees&) = delete;
    TServicesQuestionsGardees& operator=(const TServicesQuestionsGardees&) = delete;

    // The wrapped services (the box of a question the guard shows).
    plateforme::IServicesInterface& Services() { return *services_; }

    int AfficherMessage(const plateforme::TDemandeMessage& Demande) override;
    int AfficherMessageAvecDelai(const plateforme::TDemandeMessage& Demande, int DelaiMs) override;
    void ActualiserProgression(const std::string& Texte, int Valeur, int Maximum, bool Afficher) override;
    void AfficherProgression(const std::string& Texte) override;
    void MasquerProgression() override;
    std::unique_ptr<plateforme::IFenetreAttente> CreerFenetreAttente(plateforme::EGenreFenetreAttente Genre,
                                                                     const std::string& Texte,
                                                                     std::uint32_t Options = 0) override;
    void Journaliser(const std::string& Texte) override;

  private:
    TGardeQuestions& garde_;
    plateforme::IServicesInterface* services_;
};

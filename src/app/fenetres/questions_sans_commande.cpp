/*
 * Routes the questions the program asks on its own through a guard that decides when a box may be
 * shown. Guards nest: each one constructed becomes the one in use, and the wrapped interface
 * services send every message flagged as asked without command to that guard's Poser. Poser shows
 * the box only while the host window is unlocked and accepts an administrator; otherwise it
 * records the wait once and blocks in the host's wait until woken. Retirer discards the answer of
 * a box shown at that moment so it is asked again, Abandonner ends the questions not shown with
 * MR_Aucun, and a change of user wakes the waits to check again.
 */
#include "app/fenetres/questions_sans_commande.h"

#include <algorithm>

namespace {

// The innermost live guard; each constructor makes itself current and keeps the previous one to
// restore.
TGardeQuestions* GardeQuestionsEnUsage = nullptr;

// The question's text on one journal line.
std::string SurUneLigne(std::string Texte) {
    // Each CRLF pair is removed outright and only lone newlines become spaces, so
    // "chargés.\r\nVoulez" gives "chargés.Voulez".
    for (std::size_t p; (p = Texte.find("\r\n")) != std::string::npos;)
        Texte.erase(p, 2);
    std::replace(Texte.begin(), Texte.end(), '\n', ' ');
    return Texte;
}

}  // namespace

TGardeQuestions::TGardeQuestions(IHoteQuestions& Hote) : hote_(Hote), precedente_(GardeQuestionsEnUsage) {
    GardeQuestionsEnUsage = this;
}

TGardeQuestions::~TGardeQuestions() {
    // Restores the previous guard only while this one is still current, so a newer guard stays in
    // use.
    if (GardeQuestionsEnUsage == this) GardeQuestionsEnUsage = precedente_;
}

TGardeQuestions* TGardeQuestions::EnUsage() {
    return GardeQuestionsEnUsage;
}

int TGardeQuestions::Poser(const plateforme::TDemandeMessage& Demande) {
    TQuestion question;
    // The question lives in this frame; registered so Retirer and Abandonner can mark it, and
    // Retrait unregisters it on every return.
    questions_.push_back(&question);
    struct Retrait {
        std::vector<TQuestion*>& questions;
        TQuestion* question;
        ~Retrait() { questions.erase(std::find(questions.begin(), questions.end(), question)); }
    } retrait{questions_, &question};
    bool signalee = false;
    // Asked at once when an administrator is at the unlocked window; else again after each change of user.
    for (;;) {
        if (question.Abandonnee) return plateforme::MR_Aucun;
        if (!hote_.Verrouillee() && hote_.AdministrateurAccepte() && !question.Abandonnee) {
            question.Affichee = true;
            // Cleared before each display so only a withdrawal during this display discards the
            // answer.
            question.Retiree = false;
            const int reponse = hote_.Afficher(Demande);
            question.Affichee = false;
            if (!question.Retiree) return reponse;
            // Withdrawn by the lock: its box closed, what it answered does not count.
        }
        // Checked again because Abandonner may have run while the withdrawn box was shown.
        if (question.Abandonnee) return plateforme::MR_Aucun;
        // The host hears of the wait once per question, however many times the loop waits.
        if (!signalee) {
            hote_.SignalerAttente(SurUneLigne(Demande.Texte));
            signalee = true;
        }
        question.EnAttente = true;
        // Returns once the host is woken by Abandonner or UtilisateurChange, and the loop checks
        // again.
        hote_.Attendre();
        question.EnAttente = false;
    }
}

void TGardeQuestions::Retirer() {
    for (TQuestion* q : questions_)
        if (q->Affichee) q->Retiree = true;
}

void TGardeQuestions::Abandonner() {
    bool reveiller = false;
    for (TQuestion* q : questions_)
        if (!q->Affichee) {
            q->Abandonnee = true;
            reveiller = reveiller || q->EnAttente;
        }
    if (reveiller) hote_.Reveiller();
}

void TGardeQuestions::UtilisateurChange() {
    if (std::any_of(questions_.begin(), questions_.end(), [](const TQuestion* q) { return q->EnAttente; }))
        hote_.Reveiller();
}

void RetirerQuestionsSansCommande() {
    if (TGardeQuestions* g = TGardeQuestions::EnUsage()) g->Retirer();
}

void AbandonnerQuestionsSansCommande() {
    if (TGardeQuestions* g = TGardeQuestions::EnUsage()) g->Abandonner();
}

bool QuestionSansCommandeEnCours() {
    const TGardeQuestions* g = TGardeQuestions::EnUsage();
    return g != nullptr && g->EnCours();
}

TServicesQuestionsGardees::TServicesQuestionsGardees(TGardeQuestions& Garde)
    : garde_(Garde), services_(&plateforme::ServicesInterface()) {
    plateforme::DefinirServicesInterface(this);
}

TServicesQuestionsGardees::~TServicesQuestionsGardees() {
    // Put back what was wrapped, unless another implementation replaced this one meanwhile.
    if (&plateforme::ServicesInterface() == this) plateforme::DefinirServicesInterface(services_);
}

int TServicesQuestionsGardees::AfficherMessage(const plateforme::TDemandeMessage& Demande) {
    // Only messages flagged SansCommande go through the guard; every other message and service is
    // passed unchanged.
    return Demande.SansCommande ? garde_.Poser(Demande) : services_->AfficherMessage(Demande);
}

int TServicesQuestionsGardees::AfficherMessageAvecDelai(const plateforme::TDemandeMessage& Demande,
                                                        int DelaiMs) {
    return services_->AfficherMessageAvecDelai(Demande, DelaiMs);
}

void TServicesQuestionsGardees::ActualiserProgression(const std::string& Texte, int Valeur, int Maximum,
                                                      bool Afficher) {
    services_->ActualiserProgression(Texte, Valeur, Maximum, Afficher);
}

void TServicesQuestionsGardees::AfficherProgression(const std::string& Texte) {
    services_->AfficherProgression(Texte);
}

void TServicesQuestionsGardees::MasquerProgression() {
    services_->MasquerProgression();
}

std::unique_ptr<plateforme::IFenetreAttente> TServicesQuestionsGardees::CreerFenetreAttente(
    plateforme::EGenreFenetreAttente Genre, const std::string& Texte, std::uint32_t Options) {
    return services_->CreerFenetreAttente(Genre, Texte, Options);
}

void TServicesQuestionsGardees::Journaliser(const std::string& Texte) {
    services_->Journaliser(Texte);
}

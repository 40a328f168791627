#include "app/journal_erreurs.h"

#include <exception>
#include <string>

#include "app/application_calvane.h"
#include "platform/interface_utilisateur.h"
#include "platform/text/texte_cp1252.h"
#include "webserver/journals/fichier_journal.h"
#include "webserver/journals/http_journal.h"

void TJournalErreursProgramme::Recevoir(const TErreurSignalee& Erreur) {
    std::string ligne;
    try {
        ligne = LigneErreur(Erreur);
        JournaliserTexte(ligne);
        std::lock_guard garde(verrou_);
        Ecrire(plateforme::Utf8VersCp1252(ligne));
    } catch (const journaux::EInOutError& e) {
        // A journal that cannot be written (a full disk) is said once, not again with each error after it.
        if (journaux::EchecJournalNouveau(e))
            JournaliserTexte("Journal des erreurs : " + std::string(e.what()));
    } catch (const std::exception& e) {
        JournaliserTexte("Journal des erreurs : " + std::string(e.what()));
    }
}

void TJournalErreursProgramme::EcrireFichier(const std::string& Ligne) {
    THttpJournal journal("Erreurs", "log", "", horloge_);
    journal.Ouvrir();
    journal.Ecrire(Ligne);
    journal.Fermer();
}

void TJournalErreursProgramme::Ecrire(const std::string& Ligne) {
    try {
        EcrireFichier(Ligne);
        return;
    } catch (const journaux::EInOutError&) {
        if (!reserve_.Tenu() || !plateforme::DescripteursEpuises()) throw;
    }
    // No descriptor left: the reserve's is given back for this line, and held again after it.
    reserve_.Liberer();
    struct TReprise {
        plateforme::TDescripteurReserve& Reserve;
        ~TReprise() { Reserve.Reprendre(); }
    } reprise{reserve_};
    EcrireFichier(Ligne);
}

namespace {

std::mutex verrouJournalVersPuits;
TLimiteurLignes* limiteurJournalVersPuits = nullptr;

void EcrireJournalVersPuits(const std::string& Ligne) {
    SignalerErreur("Journal", Ligne);
}

}  // namespace

TJournalVersPuits::TJournalVersPuits(TLimiteurLignes::THorloge Horloge, IMinuterie* Minuterie)
    : limiteur_("", 1, std::move(Horloge), Minuterie) {
    {
        std::lock_guard garde(verrouJournalVersPuits);
        limiteurJournalVersPuits = &limiteur_;
    }
    // The line is its own reason: the layers below write a text of the program and its cause. The route
    // holds the passage, not the object: a writer that took it just before the end finds it closed.
    plateforme::DefinirSortieJournal([passage = passage_, limiteur = &limiteur_](const std::string& Texte) {
        bool ouvert = false;
        {
            std::lock_guard garde(passage->Verrou);
            ouvert = passage->Ouvert;
            if (ouvert) ++passage->Ecrivains;
        }
        if (!ouvert) {
            EcrireJournalVersPuits(Texte);
            return;
        }
        struct TSortie {
            TPassage& P;
            ~TSortie() {
                std::lock_guard garde(P.Verrou);
                if (--P.Ecrivains == 0) P.Libre.notify_all();
            }
        } sortie{*passage};
        limiteur->Journaliser(Texte, Texte, EcrireJournalVersPuits);
    });
}

TJournalVersPuits::~TJournalVersPuits() {
    plateforme::DefinirSortieJournal(nullptr);
    {
        std::lock_guard garde(verrouJournalVersPuits);
        limiteurJournalVersPuits = nullptr;
    }
    {
        std::unique_lock garde(passage_->Verrou);
        passage_->Ouvert = false;
        passage_->Libre.wait(garde, [this] { return passage_->Ecrivains == 0; });
    }
    limiteur_.Vider(EcrireJournalVersPuits);
}

void ViderJournalVersPuits() {
    std::lock_guard garde(verrouJournalVersPuits);
    if (limiteurJournalVersPuits != nullptr) limiteurJournalVersPuits->Vider(EcrireJournalVersPuits);
}

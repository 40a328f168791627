#include "app/journal_erreurs.h"

#include <exception>
#include <string>

#include "app/application_calvane.h"
#include "platform/interface_utilisateur.h"
#include "platform/text/texte_cp1252.h"
#include "webserver/journals/http_journal.h"

void TJournalErreursProgramme::Recevoir(const TErreurSignalee& Erreur) {
    std::string ligne;
    try {
        ligne = LigneErreur(Erreur);
        JournaliserTexte(ligne);
        std::lock_guard garde(verrou_);
        THttpJournal journal("Erreurs", "log", "", horloge_);
        journal.Ouvrir();
        journal.Ecrire(plateforme::Utf8VersCp1252(ligne));
        journal.Fermer();
    } catch (const std::exception& e) {
        JournaliserTexte("Journal des erreurs : " + std::string(e.what()));
    }
}

TJournalVersPuits::TJournalVersPuits() {
    plateforme::DefinirSortieJournal([](const std::string& Texte) { SignalerErreur("Journal", Texte); });
}

TJournalVersPuits::~TJournalVersPuits() {
    plateforme::DefinirSortieJournal(nullptr);
}

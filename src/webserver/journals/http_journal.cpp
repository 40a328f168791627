/*
 * Writes a plain-text journal to one file per day. The constructor only stores the folder,
 * extension, prefix and clock. Ouvrir computes today's name from the clock, prepares the folder
 * and opens the file for appending. Ecrire stamps each line with the clock's current time and
 * appends it, and Fermer releases the file. The date picks the file only at Ouvrir, so an object
 * left open past midnight keeps writing to the previous day's file until it is opened again.
 */
#include "webserver/journals/http_journal.h"

#include <cstdio>
#include <cstring>

#include "platform/files/fichier_en_ajout.h"
#include "webserver/journals/fichier_journal.h"

THttpJournal::THttpJournal(std::string Dossier, std::string Extension, std::string Prefixe,
                           const journaux::THorlogeJournal* Horloge)
    : dossier_(std::move(Dossier)),
      extension_(std::move(Extension)),
      prefixe_(std::move(Prefixe)),
      horloge_(Horloge != nullptr ? Horloge : &journaux::HorlogeJournalSysteme()) {}

THttpJournal::~THttpJournal() = default;

std::string THttpJournal::NomFichier() const {
    const journaux::TInstantLocal t = horloge_->Maintenant();
    return journaux::DossierJournaux() + dossier_ + "/" + prefixe_ +
           journaux::TexteDateFichier(t.Annee, t.Mois, t.Jour) + "." + extension_;
}

void THttpJournal::Ouvrir() {
    // Closing first means a failure further down leaves fichier_ null, so EstOuvert is false after
    // any Ouvrir that throws.
    Fermer();
    const std::string nom = NomFichier();
    try {
        journaux::PreparerDossierJournal(dossier_);
    } catch (const journaux::EInOutError& e) {
        throw journaux::EInOutError(e.what(), nom);
    }
    auto fichier = std::make_unique<plateforme::TFichierEnAjout>();
    bool vide = false;
    if (const int erreur = fichier->Ouvrir(nom, vide))
        throw journaux::EInOutError(
            "Impossible d'ouvrir " + nom + " : " +
                (fichier->Refus().empty() ? std::string(std::strerror(erreur)) : fichier->Refus()),
            nom);
    fichier_ = std::move(fichier);
}

void THttpJournal::Ecrire(std::string_view Texte) {
    if (fichier_ == nullptr) throw journaux::EInOutError("Journal " + dossier_ + " : fichier non ouvert");
    const journaux::TInstantLocal t = horloge_->Maintenant();
    char heure[16];
    std::snprintf(heure, sizeof heure, "%02d:%02d:%02d", t.Heure, t.Minute, t.Seconde);
    std::string ligne = heure;
    ligne += " | ";
    ligne += Texte;
    ligne += "\r\n";
    if (const int erreur = fichier_->Ecrire(ligne))
        throw journaux::EInOutError(
            "Erreur d'écriture dans " + fichier_->Nom() + " : " + std::strerror(erreur), fichier_->Nom());
    journaux::JournalEcrit(fichier_->Nom());
}

void THttpJournal::Fermer() {
    fichier_.reset();
}

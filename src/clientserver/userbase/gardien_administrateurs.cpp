/*
 * Computes the kept administrators on one worker thread, started by the first Garder. Garder reads
 * the list from the base on the caller's thread and leaves it as the pending list. The worker
 * takes it, calculates outside the mutex and reports failures. The destructor waits a bounded time
 * for the worker to go idle, then makes it abandon its work.
 */
#include "clientserver/userbase/gardien_administrateurs.h"

#include <exception>
#include <utility>

#include "platform/interface_utilisateur.h"
#include "platform/text/texte_cp1252.h"

namespace {

constexpr const char* kDebutEchecGardien = "Administrateurs gard\xE9s non enregistr\xE9s : ";

}  // namespace

TGardienAdministrateurs::~TGardienAdministrateurs() {
    // No thread means Garder never ran, so there is nothing to stop.
    if (!fil_.joinable()) return;
    {
        std::unique_lock verrou(verrou_);
        fin_ = true;
        condition_.notify_all();
        // If the worker is not idle within kAttenteFin, arret_ makes the calculation's callback
        // give up and drops any pending list.
        if (!condition_.wait_for(verrou, kAttenteFin, [this] { return !occupe_ && !attente_; }))
            arret_ = true;
        condition_.notify_all();
    }
    fil_.join();
    if (abandonnee_)
        plateforme::JournaliserLigne(std::string(kDebutEchecGardien) +
                                     "le programme s'est arr\xEAt\xE9 avant la fin de leur calcul (la liste "
                                     "gard\xE9"
                                     "e reste la pr\xE9"
                                     "c\xE9"
                                     "dente)");
}

void TGardienAdministrateurs::Garder(TBaseUtilisateurs& Base) {
    // The base is read before the mutex is taken.
    TAdministrateursBase liste = AdministrateursDeLaBase(Base);
    std::lock_guard verrou(verrou_);
    if (fin_) return;
    // A newer list replaces one not yet taken, so only the latest is calculated.
    attente_ = std::move(liste);
    if (!fil_.joinable()) fil_ = std::thread([this] { Travailler(); });
    condition_.notify_all();
}

void TGardienAdministrateurs::Attendre() {
    std::unique_lock verrou(verrou_);
    condition_.wait(verrou, [this] { return !occupe_ && !attente_; });
}

void TGardienAdministrateurs::Travailler() {
    for (;;) {
        TAdministrateursBase liste;
        {
            std::unique_lock verrou(verrou_);
            condition_.wait(verrou, [this] { return attente_ || fin_ || arret_; });
            // Leaves on arret_, or on fin_ with nothing pending; a list dropped at arret_ counts
            // as abandoned.
            if (arret_ || !attente_) {
                if (attente_) abandonnee_ = true;
                attente_.reset();
                condition_.notify_all();
                return;
            }
            liste = std::move(*attente_);
            attente_.reset();
            occupe_ = true;
        }
        TResultatGarde resultat;
        try {
            // The callback stops the calculation once stopping or once a newer list waits.
            resultat = GarderAdministrateurs(liste, connues_, [this] {
                std::lock_guard verrou(verrou_);
                return arret_ || attente_.has_value();
            });
        } catch (const std::exception& e) {
            const std::string message = e.what();
            resultat.Echecs.push_back(plateforme::DejaUtf8(message) ? plateforme::Utf8VersCp1252(message)
                                                                    : message);
        }
        if (!resultat.Abandonne) Dire(resultat);
        std::lock_guard verrou(verrou_);
        // An abandonment is recorded only when stopping caused it, not a newer list.
        if (resultat.Abandonne && arret_) abandonnee_ = true;
        occupe_ = false;
        condition_.notify_all();
    }
}

void TGardienAdministrateurs::Dire(const TResultatGarde& Resultat) {
    std::string texte;
    for (const std::string& echec : Resultat.Echecs)
        texte += (texte.empty() ? "" : " ; ") + echec;
    if (!texte.empty() && Resultat.AJour) texte += " (l'autre copie est \xE0 jour)";
    // Said once in a run of failures for one reason, not at each base read.
    if (!texte.empty() && texte != echecDit_) plateforme::JournaliserLigne(kDebutEchecGardien + texte);
    // A success empties echecDit_, so the same failure coming back afterwards is logged again.
    echecDit_ = texte;
}

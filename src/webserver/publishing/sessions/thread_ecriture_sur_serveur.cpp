/*
 * Runs the writer thread that empties the web-entry queue, one head entry at a time. Boucle takes
 * the entry and has the main thread run the send through Synchroniser. It then retries, finishes
 * or journals the entry according to the result. Synchroniser posts a call and blocks on the
 * shared TSynchro condition until the call has run, or until a stop finds it not yet started.
 * TSynchro is shared by pointer, so a cancelled call that runs later touches only that state.
 * Arreter sets the stop flag, joins, then journals what is left.
 */
#include "webserver/publishing/sessions/thread_ecriture_sur_serveur.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "clientserver/dataclient/ks_client_donnees.h"
#include "clientserver/dataclient/ordre_modification.h"
#include "foundation/results/puits_erreurs.h"
#include "platform/application_plateforme.h"
#include "webserver/journals/fichier_journal.h"
#include "webserver/journals/http_journal.h"
#include "webserver/publishing/sessions/buffer_requetes_torvendalique.h"

// The state shared by the thread object, its thread and the calls it posted to the main thread: a posted call
// may outlive the object when it was cancelled, so it holds this state, never the object.
struct ThreadEcritureSurServeur::TSynchro {
    std::mutex Verrou;
    std::condition_variable Condition;
    // Arret is set only by Arreter and is never cleared. Reveil is set by Reveiller and cleared by
    // Boucle after each wait.
    bool Arret = false;
    bool Reveil = false;
};

namespace {

// One blocking call: 0 posted, 1 running in the main thread, 2 done, 3 cancelled.
struct TAppelSynchrone {
    // Etat goes from 0 to 1 to 2 under Verrou, or from 0 to 3 when the waiter gives up. A call
    // marked 3 never runs its body.
    int Etat = 0;
    std::exception_ptr Exception;
};

}  // namespace

ThreadEcritureSurServeur::ThreadEcritureSurServeur(TBufferRequetesTorvendalique& Buffer, TEnvoi Envoi,
                                                   TPosteur Posteur, IJaugeSaisies* Jauge,
                                                   const journaux::THorlogeJournal* HorlogeJournal,
                                                   std::chrono::milliseconds DelaiReprise)
    : buffer_(Buffer),
      envoi_(std::move(Envoi)),
      posteur_(std::move(Posteur)),
      jauge_(Jauge),
      horlogeJournal_(HorlogeJournal),
      delaiReprise_(DelaiReprise),
      synchro_(std::make_shared<TSynchro>()) {
    // Without an injected poster the platform application must exist. If it does not, the
    // constructor throws before the thread starts, so no thread is left running.
    if (!posteur_) {
        plateforme::TApplicationPlateforme* application = plateforme::TApplicationPlateforme::Instance();
        if (application == nullptr) throw std::logic_error("ThreadEcritureSurServeur: pas d'application");
        posteur_ = [application](std::function<void()> Appel) { application->PosterAppel(std::move(Appel)); };
    }
    // Started last, after every member the loop reads has been set.
    thread_ = std::thread([this] { Boucle(); });
}

ThreadEcritureSurServeur::~ThreadEcritureSurServeur() {
    Arreter();
}

void ThreadEcritureSurServeur::Reveiller() {
    // Nothing to wake for on an empty buffer. The idle wait's predicate also looks at NonVide.
    if (buffer_.EstVide()) return;
    std::lock_guard verrou(synchro_->Verrou);
    synchro_->Reveil = true;
    synchro_->Condition.notify_all();
}

void ThreadEcritureSurServeur::Arreter() {
    {
        std::lock_guard verrou(synchro_->Verrou);
        // Set under the lock, so a wait in Boucle or Synchroniser sees it when notified.
        synchro_->Arret = true;
        synchro_->Condition.notify_all();
    }
    // Joined before the drain, so the buffer is never taken from by both threads at once.
    if (thread_.joinable()) thread_.join();
    // What is left was never sent: it goes to the error journal so that the entry is not lost unseen.
    while (buffer_.NonVide()) {
        const TBufferRequetesTorvendalique::TEntree e = buffer_.PrendreEntree();
        JournaliserErreur(e.Genre, e.NumeroSequence, e.Texte);
        // Each leftover is finished as not saved once its line is journaled.
        buffer_.Terminer(false);
    }
}

void ThreadEcritureSurServeur::Boucle() {
    TSynchro& s = *synchro_;
    for (;;) {
        {
            std::lock_guard verrou(s.Verrou);
            // The stop flag is checked at the top of every round, between entries.
            if (s.Arret) return;
        }
        if (buffer_.NonVide()) {
            occupe_ = true;
            ActualiserJauge();
            TBufferRequetesTorvendalique::TEntree entree = buffer_.PrendreEntree();
            TResultatEnvoi resultat = TResultatEnvoi::Refuse;
            std::string erreur;
            bool lance = false;
            const bool fait = Synchroniser([&] {
                try {
                    resultat = envoi_(entree.Texte);
                } catch (const std::exception& e) {
                    lance = true;
                    erreur = e.what();
                } catch (...) {
                    lance = true;
                    erreur = "exception";
                }
            });
            if (!fait) {  // stopping: the entry stays pending for Arreter
                occupe_ = false;
                return;
            }
            // Occupe calls no Terminer, so the same head entry is taken again next round. The wait
            // lasts at most delaiReprise_ (200 ms by default) and is cut short by Reveiller or
            // Arreter.
            if (!lance && resultat == TResultatEnvoi::Occupe) {
                occupe_ = false;
                std::unique_lock verrou(s.Verrou);
                s.Condition.wait_for(verrou, delaiReprise_, [&] { return s.Arret || s.Reveil; });
                // Cleared so that a single wake does not trigger more than one immediate retry.
                s.Reveil = false;
                continue;
            }
            if (lance) Signaler("EcritureSurServeur: " + erreur);
            // Envoye gives Terminer(true, true) and no line. Refuse gives a plain line and
            // Terminer(false, true). NonConfirme, or a throw, gives a "Non confirmée" line and
            // Terminer(false, false).
            const bool enregistree = !lance && resultat == TResultatEnvoi::Envoye;
            // A send that raised may have gone out before: as an answer that never came, nobody knows.
            const bool nonConfirmee = lance || resultat == TResultatEnvoi::NonConfirme;
            if (!enregistree)
                JournaliserErreur(entree.Genre, entree.NumeroSequence, entree.Texte, nonConfirmee);
            buffer_.Terminer(enregistree, !nonConfirmee);
            entree.Texte.clear();
            occupe_ = false;
        } else {
            std::unique_lock verrou(s.Verrou);
            // The predicate also checks NonVide, so a wake that finds entries goes straight to
            // sending them.
            s.Condition.wait(verrou, [&] { return s.Arret || s.Reveil || buffer_.NonVide(); });
            s.Reveil = false;
            if (s.Arret) return;
        }
        // The gauge is refreshed after each round too, so once the last entry is done it shows 0.
        ActualiserJauge();
    }
}

bool ThreadEcritureSurServeur::Synchroniser(const std::function<void()>& Appel) {
    auto appel = std::make_shared<TAppelSynchrone>();
    // The posted lambda holds its own copy of the shared pointer, so the state outlives this
    // object if the main thread runs the call later.
    std::shared_ptr<TSynchro> synchro = synchro_;
    posteur_([synchro, appel, Appel] {
        {
            std::lock_guard verrou(synchro->Verrou);
            // A call the writer already gave up on returns without running Appel.
            if (appel->Etat == 3) return;
            appel->Etat = 1;
        }
        try {
            Appel();
        } catch (...) {
            // The exception is caught in the main thread, stored, and reported from the writer
            // thread.
            appel->Exception = std::current_exception();
        }
        std::lock_guard verrou(synchro->Verrou);
        appel->Etat = 2;
        synchro->Condition.notify_all();
    });
    std::unique_lock verrou(synchro->Verrou);
    // A call already running (Etat 1) is always waited for to the end, even when stopping, because
    // Appel may reference the writer's stack.
    synchro->Condition.wait(verrou, [&] { return appel->Etat == 2 || (synchro->Arret && appel->Etat == 0); });
    if (appel->Etat != 2) {
        // Marked under the same lock the posted call checks, so if it runs later it does nothing.
        appel->Etat = 3;
        return false;
    }
    if (appel->Exception) {
        // Unlocked before Signaler, so the error sink never runs while Verrou is held.
        verrou.unlock();
        Signaler(plateforme::TexteException(appel->Exception));
    }
    return true;
}

void ThreadEcritureSurServeur::ActualiserJauge() {
    if (jauge_ == nullptr) return;
    // The count is read in the writer thread and copied into the call. For example, 5 pending
    // gives red (255) and 4 gives green (65280).
    const int attente = buffer_.NombreEnAttente();
    Synchroniser([this, attente] {
        jauge_->Actualiser(attente, attente > 4 ? kCouleurJaugeRouge : kCouleurJaugeVerte);
    });
}

void ThreadEcritureSurServeur::JournaliserErreur(std::uint8_t Genre, std::uint32_t NumeroSequence,
                                                 const std::string& Texte, bool NonConfirmee) {
    // A password change is written as its label and sequence number, never its XML. Any other kind
    // is written as its text. The "Non confirmée : " prefix goes first when NonConfirmee is set.
    const std::string ligne =
        (NonConfirmee ? "Non confirm\351e : " : "") +
        (Genre == TBufferRequetesTorvendalique::GenreChangerMotDePasse
             ? TBufferRequetesTorvendalique::LibelleGenre(Genre) + " " + std::to_string(NumeroSequence)
             : Texte);
    // No journal failure reaches the loop. EInOutError goes to SignalerEchecJournal, and any other
    // std::exception goes to the error sink.
    try {
        THttpJournal journal("ErreursSaisies", "log", "", horlogeJournal_);
        journal.Ouvrir();
        journal.Ecrire(ligne);
        journal.Fermer();
    } catch (const journaux::EInOutError& e) {
        journaux::SignalerEchecJournal("EcritureSurServeur", e);
    } catch (const std::exception& e) {
        Signaler(e.what());
    }
}

void ThreadEcritureSurServeur::Signaler(const std::string& Message) {
    SignalerErreur("EcritureSurServeur", Message);
}

ThreadEcritureSurServeur::TResultatEnvoi EnvoyerEcritureAuServeur(const std::string& Texte) {
    TKsClientDonnees* client = ClientRequetes();
    // With no data client there is nothing to send through, and the entry is refused.
    if (client == nullptr) return ThreadEcritureSurServeur::TResultatEnvoi::Refuse;
    // Another request is in flight. Boucle waits and takes the same entry again.
    if (client->RequeteEnAttente()) return ThreadEcritureSurServeur::TResultatEnvoi::Occupe;
    std::vector<std::uint8_t> reponse;
    const std::uint8_t resultat = EnvoyerRequeteAuServeurAvecReponse(
        kRequeteEcritureSurServeur, 0, static_cast<std::int32_t>(Texte.size()), Texte.data(), 0, reponse);
    // A non-zero result means the server accepted the entry.
    if (resultat != 0) return ThreadEcritureSurServeur::TResultatEnvoi::Envoye;
    // A result of 0 with an answer received is a refusal. With no answer, the server may have
    // taken the entry.
    return client->ReponseRequeteRecue() ? ThreadEcritureSurServeur::TResultatEnvoi::Refuse
                                         : ThreadEcritureSurServeur::TResultatEnvoi::NonConfirme;
}

// ThreadEcritureSurServeur: the writer thread that sends the queued web entries
// (buffer_requetes_torvendalique.h) to the database server, one at a time, oldest first.
//
// The thread (a std::thread started by the constructor) sleeps on a condition variable while the queue is
// empty; Reveiller (called after every function answer) wakes it when entries are pending. For each entry it
// updates the gauge, takes the entry (PrendreEntree), and has the main thread run the send (the injected
// TEnvoi, normally EnvoyerEcritureAuServeur) through a blocking queued call: the call is posted to the main
// thread's loop (the injected TPosteur, normally the platform application's PosterAppel) and the writer waits
// until it has run. Then:
//   Envoye    the entry is done (Terminer);
//   Occupe    the data client had another request in progress: the entry stays at the head and is tried
//             again after DelaiReprise (or at once when woken);
//   Refuse, NonConfirme, or the send raised: the entry goes to the error journal
//             "ErreursSaisies/yyyy-mm-dd.log" and is done as not saved. Refuse: the database server
//             answered a refusal (or there was no data client): the entry was not taken
//             (TBufferRequetesTorvendalique::Terminer(false), which the queue check of the web answers
//             NonEnregistree). NonConfirme, or the send raised: no answer came (the connection lost or given
//             up as silent, the program ending), so the server may have taken it: the journal's line then
//             starts with "Non confirmée : " and the queue check answers NonConfirmee (Terminer(false,
//             false)).
// The gauge (IJaugeSaisies, optional) is updated in the main thread the same way, before each send and after
// each round: its value is the pending count, its colour red (255) above 4 pending entries, else green
// (65280).
//
// Error journal lines: an unavailability's XML text; a password change only as its label and sequence number
// ("ChangerMotDePasse 7"), never its XML (it holds the new password); each preceded by "Non confirmée : "
// when the database server may have taken the entry. A journal write failure, or an
// exception of the gauge, goes to the error sink (foundation/results/puits_erreurs.h, origin
// "EcritureSurServeur") and never stops the thread.
//
// Arreter (and the destructor) stops the thread and joins it: a queued call not yet run is cancelled (the
// main thread may be the one stopping), then every entry still pending goes to the error journal and is
// done as not saved. Arreter must not run inside a send.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "webserver/journals/horloge_journal.h"

class TBufferRequetesTorvendalique;

// The gauge of the pending entries on the main window (main thread).
class IJaugeSaisies {
  public:
    virtual ~IJaugeSaisies() = default;
    virtual void Actualiser(int Valeur, std::uint32_t Couleur) = 0;
};

inline constexpr std::uint32_t kCouleurJaugeRouge = 255;
inline constexpr std::uint32_t kCouleurJaugeVerte = 65280;

// The request code of a web entry sent to the database server (parameter 0, the XML bytes as data).
inline constexpr std::uint32_t kRequeteEcritureSurServeur = 0x80370000;

class ThreadEcritureSurServeur {
  public:
    enum class TResultatEnvoi { Envoye, Occupe, Refuse, NonConfirme };
    using TEnvoi = std::function<TResultatEnvoi(const std::string& Texte)>;
    using TPosteur = std::function<void(std::function<void()>)>;

    // Buffer, Jauge and HorlogeJournal are not owned and must outlive the object. Posteur empty: the
    // platform application's PosterAppel (std::logic_error when there is no application).
    ThreadEcritureSurServeur(TBufferRequetesTorvendalique& Buffer, TEnvoi Envoi, TPosteur Posteur = {},
                             IJaugeSaisies* Jauge = nullptr,
                             const journaux::THorlogeJournal* HorlogeJournal = nullptr,
                             std::chrono::milliseconds DelaiReprise = std::chrono::milliseconds(200));
    ~ThreadEcritureSurServeur();
    ThreadEcritureSurServeur(const ThreadEcritureSurServeur&) = delete;
    ThreadEcritureSurServeur& operator=(const ThreadEcritureSurServeur&) = delete;

    // ReveillerThreadEcriture. Thread-safe.
    void Reveiller();
    void Arreter();
    // True while an entry is being sent.
    bool Occupe() const { return occupe_.load(); }

  private:
    struct TSynchro;
    void Boucle();
    // Runs Appel in the main thread and waits for it; False when the thread was stopped before it ran.
    bool Synchroniser(const std::function<void()>& Appel);
    void ActualiserJauge();
    // NonConfirmee: the server may have taken the entry.
    void JournaliserErreur(std::uint8_t Genre, std::uint32_t NumeroSequence, const std::string& Texte,
                           bool NonConfirmee = false);
    void Signaler(const std::string& Message);

    TBufferRequetesTorvendalique& buffer_;
    TEnvoi envoi_;
    TPosteur posteur_;
    IJaugeSaisies* jauge_;
    const journaux::THorlogeJournal* horlogeJournal_;
    std::chrono::milliseconds delaiReprise_;
    std::shared_ptr<TSynchro> synchro_;
    std::atomic<bool> occupe_{false};
    std::thread thread_;
};

// Sends Texte to the database server as request kRequeteEcritureSurServeur over the registered data client
// (clientserver/dataclient/ordre_modification.h), waiting for the answer. Occupe when a request is already in
// progress; Refuse when there is no data client or the server answered 0 (refused); NonConfirme when no
// answer came (the connection lost or given up as silent, or the application ending: the server may have
// taken it). Main thread only.
ThreadEcritureSurServeur::TResultatEnvoi EnvoyerEcritureAuServeur(const std::string& Texte);

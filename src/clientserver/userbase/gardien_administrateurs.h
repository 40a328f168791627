// Keeps the administrators of each user base read beside the settings (administrateurs_gardes.h) on a thread
// of its own, so that the thread that reads the base computes no digest and never waits for one.
//
// Garder(Base), on the thread that read Base, right after its read: takes Base's administrators (codes and
// passwords in compared form: AdministrateursDeLaBase, no digest), hands them to the keeper's thread
// (started at the first call) and returns. The lists are kept one at a time, in the order they were
// handed: a list handed while an earlier one still waits replaces it, and the one being kept is given up
// at its next administrator (nothing of it written; the digests it made stay known) for the newer one, so
// that no list is ever written after a newer one. The thread keeps each list with GarderAdministrateurs and
// the digests it knows (TEmpreintesConnues, its own for the keeper's life: a base read again with the same
// administrators computes no digest; a new administrator or a changed password, one each; the first list
// after the start, one per administrator to check the list on disk); when neither file may be written, no
// digest at all. The failures it answers are journaled (plateforme::JournaliserLigne, from the keeper's
// thread) as "Administrateurs gardés non enregistrés : <failures>", with " (l'autre copie est à jour)" when
// the other file holds the list, once in a run of failures for one reason (said again after a success).
//
// Attendre(): returns when no list is left to keep (tests, benchmark).
//
// Destruction (the program's end): no list is taken any more; the keeper waits for the lists left to be
// kept, at most kAttenteFin; past it, the list being kept is given up at its next administrator (one
// digest: a few milliseconds; a file write already under way is finished, whole or not at all), the files
// keep the list they held, and the journal says "Administrateurs gardés non enregistrés : le programme
// s'est arrêté avant la fin de leur calcul (la liste gardée reste la précédente)". The thread is joined
// then: the exit waits at most kAttenteFin plus one digest (and a write already started).
//
// Garder and the destructor from one thread (the main thread); Attendre from any.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "clientserver/userbase/administrateurs_gardes.h"

class TGardienAdministrateurs {
  public:
    static constexpr std::chrono::milliseconds kAttenteFin{2000};

    TGardienAdministrateurs() = default;
    ~TGardienAdministrateurs();
    TGardienAdministrateurs(const TGardienAdministrateurs&) = delete;
    TGardienAdministrateurs& operator=(const TGardienAdministrateurs&) = delete;

    void Garder(TBaseUtilisateurs& Base);
    void Attendre();

  private:
    void Travailler();
    void Dire(const TResultatGarde& Resultat);

    std::mutex verrou_;
    std::condition_variable condition_;
    std::optional<TAdministrateursBase> attente_;  // the newest list handed, not yet taken
    bool occupe_ = false;                          // a list is being kept
    bool fin_ = false;                             // no list taken any more
    bool arret_ = false;                           // the list being kept is given up
    bool abandonnee_ = false;                      // a list was given up by arret_
    std::thread fil_;
    // The keeper's thread's own.
    TEmpreintesConnues connues_;
    std::string echecDit_;
};

// TBufferRequetesTorvendalique: the queue of the web entries (unavailabilities and password changes) waiting
// to be sent to the database server by the writer thread (thread_ecriture_sur_serveur.h).
//
// A ring of 5000 slots: head = oldest entry, tail = next free slot; empty when head = tail, full when the
// successor of the tail is the head (at most 4999 entries). Each slot holds its state (0 waiting, 1 being
// sent; once done, 2 when it was not saved, 3 when nobody knows), its sequence number, its kind (0 password
// change, 1 unavailability), the request text (the saved XML document, UTF-16) and a time value (the start of
// its send, then the send's duration). An entry done without being saved (Terminer(false): the database
// server refused it, or it was never sent) is answered NonEnregistree, one whose send got no answer
// (Terminer(false, false): the server may have taken it) NonConfirmee, until its slot takes a new entry.
//
// Ajouter (kind, document): the result is 2 when the ring is full, else 1 when more than 4000 entries are
// pending, else 3 when the queue is closed, else 0 (accepted; so at most 4001 entries are ever pending). An
// accepted entry: the typed integer "EcritureSurServeur" holding the kind is appended to the document element
// (any such element already there removed first), the document saved into the slot, the sequence number
// handed back (0 for the first entry, one more for each accepted entry, never reused while the object lives,
// closing and opening included). A document without a document element raises std::invalid_argument and
// nothing is queued.
//
// Entries journal (when journaling is on): daily journal "Saisies/Saisies-yyyy-mm-dd.log"; one line with the
// kind label (LibelleGenre) and, for an unavailability only, a second line with the XML text. The XML of a
// password change (it holds the new password) is never written anywhere. A journal write failure does not
// refuse the entry: its message goes to the error sink (foundation/results/puits_erreurs.h, origin
// "Saisies").
//
// Every operation holds the queue's re-entrant lock for its whole run (Ajouter writes the journal under it):
// the main thread and the writer thread share the object.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "webserver/journals/horloge_journal.h"
#include "webserver/xml/xml_donnees.h"

class TBufferRequetesTorvendalique {
  public:
    static constexpr int kNombreCases = 5000;
    static constexpr int kSeuilSature = 4000;

    enum : std::uint8_t { GenreChangerMotDePasse = 0, GenreIndisponibilite = 1 };
    enum : std::uint8_t { EtatEnAttente = 0, EtatEnvoi = 1, EtatNonEnregistree = 2, EtatNonConfirmee = 3 };
    enum : int { AjoutAccepte = 0, AjoutSature = 1, AjoutPlein = 2, AjoutFerme = 3 };

    // What the writer takes from the head.
    struct TEntree {
        bool Presente = false;
        std::uint32_t NumeroSequence = 0;
        std::uint8_t Genre = 0;
        std::string Texte;  // the request body: the XML text in the ANSI code page (CP1252)
    };

    using THorloge = std::function<std::chrono::steady_clock::time_point()>;

    // Journaliser: journal every accepted entry. HorlogeJournal (not owned; nullptr: local time) dates the
    // journal; Horloge (empty: the steady clock) stamps the sends.
    explicit TBufferRequetesTorvendalique(bool Journaliser = true,
                                          const journaux::THorlogeJournal* HorlogeJournal = nullptr,
                                          THorloge Horloge = {});
    TBufferRequetesTorvendalique(const TBufferRequetesTorvendalique&) = delete;
    TBufferRequetesTorvendalique& operator=(const TBufferRequetesTorvendalique&) = delete;

    int NombreEnAttente() const;
    bool EstVide() const;
    bool NonVide() const { return !EstVide(); }
    bool EstPlein() const;
    bool EstSature() const;
    bool EstFerme() const;
    void Fermer();
    void Ouvrir();

    int Ajouter(std::uint8_t Genre, const TDocumentXml& Document, std::uint32_t& NumeroSequence);
    bool Rechercher(std::uint32_t NumeroSequence) const;
    // The request text of the oldest entry (empty when the queue is empty); marks it being sent and stamps
    // its start time.
    std::string Prendre();
    // The same, with the entry's kind and sequence number.
    TEntree PrendreEntree();
    // The oldest entry's start time replaced by its duration, its text cleared, the head advanced (nothing
    // when the queue is empty). Enregistree false: the entry is done without having been saved; Confirme
    // false with it: its send got no answer, so the database server may have taken it.
    void Terminer(bool Enregistree = true, bool Confirme = true);
    // True when the entry of that sequence number is done and was not saved (Terminer(false)).
    bool NonEnregistree(std::uint32_t NumeroSequence) const;
    // True when the entry of that sequence number is done without an answer (Terminer(false, false)).
    bool NonConfirmee(std::uint32_t NumeroSequence) const;
    // The duration of the last send that Terminer closed.
    std::chrono::steady_clock::duration DureeDernierEnvoi() const;

    // "ChangerMotDePasse" (0), "Indisponibilite" (1), empty otherwise.
    static std::string LibelleGenre(std::uint8_t Genre);

    void SetJournaliser(bool Valeur);

  private:
    struct TCase {
        std::uint8_t Etat = 0;
        std::uint32_t NumeroSequence = 0;
        std::uint8_t Genre = 0;
        std::u16string Texte;
    };
    static int Suivant(int Case) { return (Case + 1) % kNombreCases; }
    void Journaliser(const TCase& Case);

    mutable std::recursive_mutex verrou_;
    std::vector<TCase> cases_;                                // kNombreCases, allocated once
    std::vector<std::chrono::steady_clock::duration> temps_;  // kNombreCases
    int tete_ = 0;
    int queue_ = 0;
    std::uint32_t prochainNumero_ = 0;
    bool ferme_ = false;
    bool journaliser_;
    std::chrono::steady_clock::duration derniereDuree_{};
    const journaux::THorlogeJournal* horlogeJournal_;
    THorloge horloge_;
};

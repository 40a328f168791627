/*
 * Keeps a fixed ring of pending web entries that one thread fills with Ajouter and the writer
 * thread drains with PrendreEntree (or Prendre) followed by Terminer, every call guarded by the
 * same recursive lock. Ajouter resets the slot at the tail and stores the document there as UTF-16
 * text. PrendreEntree marks the head as being sent and stamps its start; Terminer turns that stamp
 * into a duration and advances the head. Entries finished unsaved keep their state in the slot,
 * which NonEnregistree and NonConfirmee scan until Ajouter reuses it. Methods call the public
 * predicates while already holding the lock, which is why the mutex is recursive.
 */
#include "webserver/publishing/sessions/buffer_requetes_torvendalique.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "foundation/results/puits_erreurs.h"
#include "platform/text/texte_cp1252.h"
#include "webserver/journals/fichier_journal.h"
#include "webserver/journals/http_journal.h"
#include "webserver/xml/velhttp_xml.h"

TBufferRequetesTorvendalique::TBufferRequetesTorvendalique(bool Journaliser,
                                                           const journaux::THorlogeJournal* HorlogeJournal,
                                                           THorloge Horloge)
    : cases_(kNombreCases),
      temps_(kNombreCases),
      journaliser_(Journaliser),
      horlogeJournal_(HorlogeJournal),
      horloge_(Horloge ? std::move(Horloge) : THorloge([] { return std::chrono::steady_clock::now(); })) {}

int TBufferRequetesTorvendalique::NombreEnAttente() const {
    std::lock_guard verrou(verrou_);
    // Adding kNombreCases keeps the difference non-negative once the tail has wrapped: head 4998
    // and tail 2 give (2 - 4998 + 5000) % 5000 = 4.
    return (queue_ - tete_ + kNombreCases) % kNombreCases;
}

bool TBufferRequetesTorvendalique::EstVide() const {
    std::lock_guard verrou(verrou_);
    return tete_ == queue_;
}

bool TBufferRequetesTorvendalique::EstPlein() const {
    std::lock_guard verrou(verrou_);
    // One slot always stays unused so that a full ring (tail just behind head) differs from an
    // empty one (tail equal to head).
    return Suivant(queue_) == tete_;
}

bool TBufferRequetesTorvendalique::EstSature() const {
    std::lock_guard verrou(verrou_);
    // Calls NombreEnAttente while already holding the lock; the recursive mutex lets it lock
    // again.
    return NombreEnAttente() > kSeuilSature;
}

bool TBufferRequetesTorvendalique::EstFerme() const {
    std::lock_guard verrou(verrou_);
    return ferme_;
}

void TBufferRequetesTorvendalique::Fermer() {
    std::lock_guard verrou(verrou_);
    ferme_ = true;
}

void TBufferRequetesTorvendalique::Ouvrir() {
    std::lock_guard verrou(verrou_);
    ferme_ = false;
}

int TBufferRequetesTorvendalique::Ajouter(std::uint8_t Genre, const TDocumentXml& Document,
                                          std::uint32_t& NumeroSequence) {
    std::lock_guard verrou(verrou_);
    // The checks run in this order, so a saturated queue answers AjoutSature even when closed; a
    // refused call returns before NumeroSequence is written.
    if (EstPlein()) return AjoutPlein;
    if (EstSature()) return AjoutSature;
    if (ferme_) return AjoutFerme;
    bool absent = true;
    pugi::xml_node racine = VelHttpXml::TXmlDonnees::ElementDocument(Document, absent);
    // Thrown before any slot or counter changes, so the queue and the numbering stay as they were.
    if (absent) throw std::invalid_argument("TBufferRequetesTorvendalique::Ajouter: document sans element");
    // The server reads the first element of a name: a client-sent one must not stand for ours.
    while (pugi::xml_node ancien = racine.child("EcritureSurServeur"))
        racine.remove_child(ancien);
    VelHttpXml::TXmlDonnees::AjouterEntier(racine, "EcritureSurServeur", Genre);

    TCase& c = cases_[queue_];
    // Resetting the whole slot drops the state a former entry left there, which ends that entry's
    // NonEnregistree or NonConfirmee answer.
    c = TCase{};
    c.Etat = EtatEnAttente;
    c.NumeroSequence = prochainNumero_;
    c.Genre = Genre;
    c.Texte = VelHttpXml::TXmlDonnees::EnregistrerEnTexteLarge(Document);
    // Zero until PrendreEntree stamps the start of the send.
    temps_[queue_] = {};
    // The journal is written under the lock and before the tail moves; a journal failure caught in
    // Journaliser still lets the entry be queued.
    if (journaliser_) Journaliser(c);
    // The caller gets the same number the slot holds, which Rechercher and the state lookups match
    // against.
    NumeroSequence = prochainNumero_;
    queue_ = Suivant(queue_);
    ++prochainNumero_;
    return AjoutAccepte;
}

void TBufferRequetesTorvendalique::Journaliser(const TCase& Case) {
    try {
        // Each entry opens, writes and closes the journal; an EInOutError goes to
        // SignalerEchecJournal with origin Saisies instead of reaching Ajouter.
        THttpJournal journal("Saisies", "log", "Saisies-", horlogeJournal_);
        journal.Ouvrir();
        journal.Ecrire(LibelleGenre(Case.Genre));
        // Only an unavailability's text is written, converted to CP1252; a password change leaves
        // just its label line.
        if (Case.Genre == GenreIndisponibilite) journal.Ecrire(plateforme::Utf16VersCp1252(Case.Texte));
        journal.Fermer();
    } catch (const journaux::EInOutError& e) {
        journaux::SignalerEchecJournal("Saisies", e);
    }
}

bool TBufferRequetesTorvendalique::Rechercher(std::uint32_t NumeroSequence) const {
    std::lock_guard verrou(verrou_);
    // Walks only from head to tail, so an entry being sent (still at the head) is found and a
    // finished one is not.
    for (int i = tete_; i != queue_; i = Suivant(i))
        if (cases_[i].NumeroSequence == NumeroSequence) return true;
    return false;
}

std::string TBufferRequetesTorvendalique::Prendre() {
    return PrendreEntree().Texte;
}

TBufferRequetesTorvendalique::TEntree TBufferRequetesTorvendalique::PrendreEntree() {
    std::lock_guard verrou(verrou_);
    TEntree e;
    // An empty queue yields an entry with Presente false and empty text, which Prendre returns as
    // an empty string.
    if (EstVide()) return e;
    TCase& c = cases_[tete_];
    c.Etat = EtatEnvoi;
    // Stores the start as time since the clock's epoch; Terminer subtracts it to get the duration.
    temps_[tete_] = horloge_().time_since_epoch();
    e.Presente = true;
    e.NumeroSequence = c.NumeroSequence;
    e.Genre = c.Genre;
    // The head does not move here, so taking again before Terminer returns the same entry.
    e.Texte = plateforme::Utf16VersCp1252(c.Texte);
    return e;
}

void TBufferRequetesTorvendalique::Terminer(bool Enregistree, bool Confirme) {
    std::lock_guard verrou(verrou_);
    if (EstVide()) return;
    // With the clock at 100 s when the entry was taken and at 100.25 s now, this stores 250 ms.
    temps_[tete_] = horloge_().time_since_epoch() - temps_[tete_];
    derniereDuree_ = temps_[tete_];
    // shrink_to_fit releases the text's memory, since a done slot may stay unused until the ring
    // comes round.
    cases_[tete_].Texte.clear();
    cases_[tete_].Texte.shrink_to_fit();
    // A saved entry keeps EtatEnvoi, which neither state lookup matches; Confirme matters only
    // when Enregistree is false.
    if (!Enregistree) cases_[tete_].Etat = Confirme ? EtatNonEnregistree : EtatNonConfirmee;
    tete_ = Suivant(tete_);
}

bool TBufferRequetesTorvendalique::NonEnregistree(std::uint32_t NumeroSequence) const {
    std::lock_guard verrou(verrou_);
    // Only a done slot holds that state: the slots between head and tail are waiting or being sent.
    return std::any_of(cases_.begin(), cases_.end(), [NumeroSequence](const TCase& c) {
        return c.Etat == EtatNonEnregistree && c.NumeroSequence == NumeroSequence;
    });
}

bool TBufferRequetesTorvendalique::NonConfirmee(std::uint32_t NumeroSequence) const {
    std::lock_guard verrou(verrou_);
    return std::any_of(cases_.begin(), cases_.end(), [NumeroSequence](const TCase& c) {
        return c.Etat == EtatNonConfirmee && c.NumeroSequence == NumeroSequence;
    });
}

std::chrono::steady_clock::duration TBufferRequetesTorvendalique::DureeDernierEnvoi() const {
    std::lock_guard verrou(verrou_);
    return derniereDuree_;
}

std::string TBufferRequetesTorvendalique::LibelleGenre(std::uint8_t Genre) {
    switch (Genre) {
        case GenreChangerMotDePasse:
            return "ChangerMotDePasse";
        case GenreIndisponibilite:
            return "Indisponibilite";
        default:
            // Any other kind gets an empty label, so its journal line names no kind.
            return {};
    }
}

void TBufferRequetesTorvendalique::SetJournaliser(bool Valeur) {
    std::lock_guard verrou(verrou_);
    journaliser_ = Valeur;
}

#include "webserver/journals/fichier_journal.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <vector>

#include "foundation/results/puits_erreurs.h"
#include "platform/files/dossier_programme.h"
#include "platform/files/fichier_en_ajout.h"
#include "platform/files/proprietaire_herite.h"
#include "platform/non_detruit.h"
#include "platform/streams/flux_erreurs.h"

namespace journaux {

namespace {

// The journal files whose last write failed and was said (EchecJournalNouveau), and the lines each has lost
// since a line last reached it; Nombre (of both) spares the lock of every line written while none failed.
struct TEchecsJournaux {
    std::mutex Verrou;
    std::set<std::string> Fichiers;
    std::map<std::string, std::uint64_t> Perdues;
    std::atomic<std::size_t> Nombre{0};

    void Compter() { Nombre = Fichiers.size() + Perdues.size(); }
};

TEchecsJournaux& EchecsJournaux() {
    static plateforme::TNonDetruit<TEchecsJournaux> echecs;
    return *echecs;
}

void CreerDossier(const std::string& Dossier) {
    std::string refus;
    const int erreur = plateforme::CreerDossierHerite(Dossier, &refus);
    if (erreur != 0)
        throw EInOutError("Impossible de créer le dossier " + Dossier + " : " +
                          (refus.empty() ? std::string(std::strerror(erreur)) : refus));
}

}  // namespace

bool EchecJournalNouveau(const EInOutError& Erreur) {
    if (Erreur.Fichier().empty()) return true;
    TEchecsJournaux& echecs = EchecsJournaux();
    const std::lock_guard<std::mutex> garde(echecs.Verrou);
    const bool nouveau = echecs.Fichiers.insert(Erreur.Fichier()).second;
    echecs.Compter();
    return nouveau;
}

void SignalerEchecJournal(std::string_view Origine, const EInOutError& Erreur) noexcept {
    try {
        if (EchecJournalNouveau(Erreur)) SignalerErreur(Origine, Erreur.what());
    } catch (const std::exception&) {
        SignalerErreur(Origine, Erreur.what());
    }
}

namespace {

void SignalerPerdues(const std::string& Fichier, std::uint64_t Perdues) {
    SignalerErreur("Journaux",
                   "Journal " + Fichier + " : " + std::to_string(Perdues) + " ligne(s) perdue(s)");
}

}  // namespace

void JournalEcrit(const std::string& Fichier) {
    TEchecsJournaux& echecs = EchecsJournaux();
    if (echecs.Nombre == 0) return;
    std::uint64_t perdues = 0;
    {
        const std::lock_guard<std::mutex> garde(echecs.Verrou);
        echecs.Fichiers.erase(Fichier);
        const auto p = echecs.Perdues.find(Fichier);
        if (p != echecs.Perdues.end()) {
            perdues = p->second;
            echecs.Perdues.erase(p);
        }
        echecs.Compter();
    }
    if (perdues > 0) SignalerPerdues(Fichier, perdues);
}

void LignesPerdues(const std::string& Fichier, std::string_view Texte) {
    const auto lignes = static_cast<std::uint64_t>(std::count(Texte.begin(), Texte.end(), '\n'));
    TEchecsJournaux& echecs = EchecsJournaux();
    const std::lock_guard<std::mutex> garde(echecs.Verrou);
    echecs.Perdues[Fichier] += std::max<std::uint64_t>(lignes, 1);
    echecs.Compter();
}

void SignalerLignesPerdues() {
    TEchecsJournaux& echecs = EchecsJournaux();
    std::map<std::string, std::uint64_t> perdues;
    {
        const std::lock_guard<std::mutex> garde(echecs.Verrou);
        perdues.swap(echecs.Perdues);
        echecs.Compter();
    }
    for (const auto& [fichier, n] : perdues)
        SignalerPerdues(fichier, n);
}

std::string DossierJournaux() {
    return plateforme::DossierProgramme() + "journaux/";
}

std::string PreparerDossierJournal(std::string_view SousDossier) {
    const std::string racine = DossierJournaux();
    CreerDossier(racine);
    const std::string dossier = racine + std::string(SousDossier) + "/";
    CreerDossier(dossier);
    return dossier;
}

namespace {

void EcrireMaintenant(std::string_view SousDossier, const std::string& Nom, std::string_view Entete,
                      std::string_view Texte) {
    // The last files written stay open between lines (a line then costs a stat and a write); the oldest
    // is closed when a fifth is asked for (a new day, another journal).
    // Kept to the end of the process, so that a line written late at exit still finds them.
    struct TOuverts {
        std::mutex Verrou;
        std::array<plateforme::TFichierEnAjout, 4> Fichiers;
        std::size_t Suivant = 0;
    };
    static plateforme::TNonDetruit<TOuverts> etat;
    const std::lock_guard<std::mutex> garde(etat->Verrou);
    auto& ouverts = etat->Fichiers;
    std::size_t& suivant = etat->Suivant;
    plateforme::TFichierEnAjout* fichier = nullptr;
    for (auto& f : ouverts)
        if (f.Ouvert() && f.Nom() == Nom) fichier = &f;
    if (fichier == nullptr) {
        fichier = &ouverts[suivant];
        suivant = (suivant + 1) % ouverts.size();
    }
    bool vide = false;
    int erreur = fichier->Ouvrir(Nom, vide);
    if (erreur == ENOENT) {
        try {
            PreparerDossierJournal(SousDossier);
        } catch (const EInOutError& e) {
            throw EInOutError(e.what(), Nom);
        }
        erreur = fichier->Ouvrir(Nom, vide);
    }
    if (erreur != 0)
        throw EInOutError(
            "Impossible d'ouvrir " + Nom + " : " +
                (fichier->Refus().empty() ? std::string(std::strerror(erreur)) : fichier->Refus()),
            Nom);
    // A new or empty file gets its header first.
    if (vide && !Entete.empty()) erreur = fichier->Ecrire(Entete);
    if (erreur == 0) erreur = fichier->Ecrire(Texte);
    if (erreur != 0) {
        fichier->Fermer();
        throw EInOutError("Erreur d'écriture dans " + Nom + " : " + std::strerror(erreur), Nom);
    }
    JournalEcrit(Nom);
}

// The lines of one file in a row, waiting for the writer thread.
struct TLot {
    std::string SousDossier;
    std::string Nom;
    std::string Entete;
    std::string Texte;
};

// The writer thread of the deferred mode (see the header). Every member is guarded by Verrou.
struct TEcrivainDiffere {
    std::mutex Verrou;
    std::condition_variable Reveil;   // lines to write now, or the stop
    std::condition_variable Ecrites;  // a batch written
    std::vector<TLot> File;
    std::size_t Octets = 0;       // of the texts in File
    std::uint64_t Deposees = 0;   // lines queued since the start
    std::uint64_t Traitees = 0;   // lines written (or failed) since the start
    std::uint64_t Demandees = 0;  // ViderJournaux waits for the lines up to this one
    std::string Erreur;           // of the thread, raised by the next call
    std::string ErreurFichier;    // the file it names
    bool Actif = false;
    bool Arret = false;
    bool SortieInscrite = false;
    TEtatEcrivainDiffere Etat;
    std::thread Thread;

    // Lines to write now: the stop, a full batch, or a caller waiting for them.
    bool Presse() const { return Arret || Octets >= kTailleEcritureDifferee || Demandees > Traitees; }

    void Boucler() {
        std::unique_lock<std::mutex> garde(Verrou);
        for (;;) {
            // Nothing queued: asleep until a line comes (or the stop); then the batch gathers the lines of
            // the next kDelaiEcritureDiffereeMs, unless it must be written sooner.
            Etat.EnAttente = true;
            Etat.Echeance = false;
            Reveil.wait(garde, [this] { return Presse() || !File.empty(); });
            if (!Presse()) {
                Etat.Echeance = true;
                Reveil.wait_for(garde, std::chrono::milliseconds(kDelaiEcritureDiffereeMs),
                                [this] { return Presse(); });
            }
            Etat.EnAttente = false;
            Etat.Echeance = false;
            ++Etat.Reveils;
            std::vector<TLot> lots;
            lots.swap(File);
            Octets = 0;
            const std::uint64_t deposees = Deposees;
            garde.unlock();
            std::string erreur;
            std::string fichierErreur;
            for (const TLot& l : lots) {
                try {
                    EcrireMaintenant(l.SousDossier, l.Nom, l.Entete, l.Texte);
                } catch (const EInOutError& e) {
                    erreur = e.what();
                    fichierErreur = e.Fichier();
                    LignesPerdues(l.Nom, l.Texte);
                }
            }
            garde.lock();
            if (!erreur.empty()) {
                Erreur = erreur;
                ErreurFichier = fichierErreur;
            }
            Traitees = deposees;
            Ecrites.notify_all();
            if (Arret && File.empty()) return;
        }
    }
};

TEcrivainDiffere& Ecrivain() {
    static plateforme::TNonDetruit<TEcrivainDiffere> ecrivain;
    return *ecrivain;
}

// Raises the pending error of the thread, once.
void LeverErreur(TEcrivainDiffere& E) {
    if (E.Erreur.empty()) return;
    std::string erreur;
    erreur.swap(E.Erreur);
    throw EInOutError(erreur, std::move(E.ErreurFichier));
}

}  // namespace

void AjouterAuFichier(std::string_view SousDossier, const std::string& Nom, std::string_view Entete,
                      std::string_view Texte) {
    TEcrivainDiffere& e = Ecrivain();
    std::unique_lock<std::mutex> garde(e.Verrou);
    if (!e.Actif) {
        garde.unlock();
        try {
            EcrireMaintenant(SousDossier, Nom, Entete, Texte);
        } catch (const EInOutError&) {
            LignesPerdues(Nom, Texte);
            throw;
        }
        return;
    }
    const bool premiere = e.File.empty();
    if (!e.File.empty() && e.File.back().Nom == Nom && e.File.back().SousDossier == SousDossier) {
        e.File.back().Texte.append(Texte);
    } else {
        e.File.push_back({std::string(SousDossier), Nom, std::string(Entete), std::string(Texte)});
    }
    e.Octets += Texte.size();
    ++e.Deposees;
    // The first line of a batch wakes the thread (it starts the batch's delay), and so does a full batch.
    if (premiere || e.Octets >= kTailleEcritureDifferee) e.Reveil.notify_one();
    LeverErreur(e);
}

void DemarrerEcritureDifferee() {
    TEcrivainDiffere& e = Ecrivain();
    const std::lock_guard<std::mutex> garde(e.Verrou);
    if (e.Actif) return;
    e.Actif = true;
    e.Arret = false;
    e.Etat = {};
    e.Thread = std::thread([&e] { e.Boucler(); });
    // The lines still queued at the end of the process are written before it ends.
    if (!e.SortieInscrite) {
        e.SortieInscrite = true;
        std::atexit([] {
            try {
                TerminerEcritureDifferee();
            } catch (const EInOutError& e) {
                // No caller is left at exit: the error sink tells it (on stderr by then).
                SignalerEchecJournal("Journaux", e);
            }
        });
    }
}

void ViderJournaux() {
    TEcrivainDiffere& e = Ecrivain();
    std::unique_lock<std::mutex> garde(e.Verrou);
    if (e.Actif) {
        const std::uint64_t cible = e.Deposees;
        e.Demandees = std::max(e.Demandees, cible);
        e.Reveil.notify_one();
        e.Ecrites.wait(garde, [&] { return e.Traitees >= cible; });
    }
    LeverErreur(e);
}

void TerminerEcritureDifferee() {
    TEcrivainDiffere& e = Ecrivain();
    std::unique_lock<std::mutex> garde(e.Verrou);
    if (e.Actif) {
        e.Arret = true;
        e.Reveil.notify_one();
        std::thread t = std::move(e.Thread);
        garde.unlock();
        t.join();
        garde.lock();
        e.Actif = false;
        e.Arret = false;
    }
    // The lines lost and not yet said (their journals never took a line again) are counted now.
    garde.unlock();
    SignalerLignesPerdues();
    garde.lock();
    LeverErreur(e);
}

TEtatEcrivainDiffere EtatEcrivainDiffere() {
    TEcrivainDiffere& e = Ecrivain();
    const std::lock_guard<std::mutex> garde(e.Verrou);
    return e.Actif ? e.Etat : TEtatEcrivainDiffere{};
}

bool EcritureDifferee() {
    TEcrivainDiffere& e = Ecrivain();
    const std::lock_guard<std::mutex> garde(e.Verrou);
    return e.Actif;
}

std::string TexteDateFichier(int Annee, int Mois, int Jour) {
    char texte[32];
    std::snprintf(texte, sizeof texte, "%04d-%02d-%02d", Annee, Mois, Jour);
    return texte;
}

}  // namespace journaux

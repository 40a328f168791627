#include "foundation/results/puits_erreurs.h"

#include <atomic>
#include <cstdio>
#include <exception>
#include <thread>

#include "platform/text/texte_cp1252.h"

namespace {

// One installation of a sink and the reports inside it now. A sink taken back may be destroyed as soon as
// DefinirPuitsErreurs returns, so that call waits until no report is still inside it; reports that start
// later find the new installation.
struct TInstallation {
    IPuitsErreurs* Puits = nullptr;
    std::atomic<int> Signalements{0};
};
// The first one (the default sink) is static, so that a report made while the program's statics are being
// constructed finds it.
std::mutex verrouInstallation;
constinit TInstallation installationInitiale;
constinit TInstallation* installation = &installationInitiale;

void Supprimer(TInstallation* Installation) {
    if (Installation != &installationInitiale) delete Installation;
}
// The reports this thread is inside (a sink that reports an error of its own while it receives one), and
// their installation: a sink taken back from inside its own Recevoir does not wait for itself.
constinit thread_local TInstallation* installationDeCeFil = nullptr;
constinit thread_local int signalementsDeCeFil = 0;
// An installation this thread took back from inside one of its own reports: only this thread's reports are
// still in it (the others were waited for), and the last of them deletes it.
constinit thread_local TInstallation* orphelineDeCeFil = nullptr;

class TSignalementEnCours {
  public:
    TSignalementEnCours() : precedente_(installationDeCeFil) {
        std::lock_guard garde(verrouInstallation);
        installation_ = installation;
        installation_->Signalements.fetch_add(1);
        installationDeCeFil = installation_;
        ++signalementsDeCeFil;
    }
    ~TSignalementEnCours() {
        --signalementsDeCeFil;
        installationDeCeFil = precedente_;
        const bool orpheline = orphelineDeCeFil == installation_;
        // Another thread never touches the installation after this: once its count is 0 it may be gone.
        if (installation_->Signalements.fetch_sub(1) == 1 && orpheline) {
            orphelineDeCeFil = nullptr;
            Supprimer(installation_);
        }
    }
    TSignalementEnCours(const TSignalementEnCours&) = delete;
    TSignalementEnCours& operator=(const TSignalementEnCours&) = delete;
    IPuitsErreurs* Puits() const { return installation_->Puits; }

  private:
    TInstallation* installation_;
    TInstallation* precedente_;
};

// The errors SignalerErreurUneFois has reported to the sink in place.
std::mutex verrouDejaSignalees;
std::set<std::pair<std::string, std::string>>& DejaSignalees() {
    static auto* deja = new std::set<std::pair<std::string, std::string>>;
    return *deja;
}

void EcrireSurStderr(const TErreurSignalee& Erreur) noexcept {
    try {
        const std::string ligne = LigneErreur(Erreur) + "\n";
        std::fwrite(ligne.data(), 1, ligne.size(), stderr);
        std::fflush(stderr);
    } catch (...) {
        // Memory exhausted while composing the line: the bare texts, as they are.
        std::fprintf(stderr, "%.*s : %.*s\n", static_cast<int>(Erreur.Origine.size()), Erreur.Origine.data(),
                     static_cast<int>(Erreur.Texte.size()), Erreur.Texte.data());
    }
}

}  // namespace

std::string TexteErreurUtf8(std::string_view Texte) {
    return plateforme::DejaUtf8(Texte) ? std::string(Texte) : plateforme::Cp1252VersUtf8(Texte);
}

std::string TexteErreurCp1252(std::string_view Texte) {
    return plateforme::DejaUtf8(Texte) ? plateforme::Utf8VersCp1252(Texte) : std::string(Texte);
}

std::string LigneErreur(const TErreurSignalee& Erreur) {
    const std::string texte = TexteErreurUtf8(Erreur.Texte);
    return Erreur.Origine.empty() ? texte : TexteErreurUtf8(Erreur.Origine) + " : " + texte;
}

void SignalerErreur(std::string_view Origine, std::string_view Texte) noexcept {
    TErreurSignalee erreur;
    const TSignalementEnCours enCours;
    try {
        erreur = TErreurSignalee{std::string(Origine), std::string(Texte)};
        if (IPuitsErreurs* puits = enCours.Puits()) {
            puits->Recevoir(erreur);
            return;
        }
    } catch (const std::exception& e) {
        EcrireSurStderr(erreur);
        EcrireSurStderr({"Puits d'erreurs", e.what()});
        return;
    } catch (...) {
        EcrireSurStderr(erreur);
        EcrireSurStderr({"Puits d'erreurs", "exception inconnue"});
        return;
    }
    EcrireSurStderr(erreur);
}

void SignalerErreurUneFois(std::string_view Origine, std::string_view Texte) noexcept {
    try {
        std::lock_guard garde(verrouDejaSignalees);
        if (!DejaSignalees().emplace(std::string(Origine), std::string(Texte)).second) return;
    } catch (...) {
        // Memory exhausted: said again rather than not at all.
    }
    SignalerErreur(Origine, Texte);
}

IPuitsErreurs* DefinirPuitsErreurs(IPuitsErreurs* Puits) noexcept {
    {
        std::lock_guard garde(verrouDejaSignalees);
        DejaSignalees().clear();
    }
    TInstallation* precedente = nullptr;
    {
        std::lock_guard garde(verrouInstallation);
        precedente = installation;
        installation = new TInstallation;
        installation->Puits = Puits;
    }
    const int miens = installationDeCeFil == precedente ? signalementsDeCeFil : 0;
    while (precedente->Signalements.load() > miens)
        std::this_thread::yield();
    IPuitsErreurs* const puits = precedente->Puits;
    // Taken back from inside its own Recevoir, the installation is still in use below this call: the
    // report that leaves it last deletes it.
    if (miens == 0)
        Supprimer(precedente);
    else
        orphelineDeCeFil = precedente;
    return puits;
}

void TPuitsErreursCollecteur::Recevoir(const TErreurSignalee& Erreur) {
    std::lock_guard garde(verrou_);
    erreurs_.push_back(Erreur);
}

std::vector<TErreurSignalee> TPuitsErreursCollecteur::Erreurs() const {
    std::lock_guard garde(verrou_);
    return erreurs_;
}

std::vector<std::string> TPuitsErreursCollecteur::Textes() const {
    std::lock_guard garde(verrou_);
    std::vector<std::string> textes;
    for (const auto& e : erreurs_)
        textes.push_back(e.Texte);
    return textes;
}

void TPuitsErreursCollecteur::Vider() {
    std::lock_guard garde(verrou_);
    erreurs_.clear();
}

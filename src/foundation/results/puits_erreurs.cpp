#include "foundation/results/puits_erreurs.h"

#include <atomic>
#include <cstdio>
#include <exception>

#include "platform/text/texte_cp1252.h"

namespace {

std::atomic<IPuitsErreurs*>& Installe() {
    static std::atomic<IPuitsErreurs*> installe{nullptr};
    return installe;
}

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
    try {
        erreur = TErreurSignalee{std::string(Origine), std::string(Texte)};
        if (IPuitsErreurs* puits = Installe().load()) {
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
    return Installe().exchange(Puits);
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

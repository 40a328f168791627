#include "webserver/journals/fichier_journal.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "platform/dossier_programme.h"
#include "platform/fichier_en_ajout.h"
#include "platform/flux_erreurs.h"
#include "platform/flux_fichier.h"
#include "platform/non_detruit.h"

namespace journaux {

namespace {

void CreerDossier(const std::string& Dossier) {
    std::error_code erreur;
    std::filesystem::create_directory(Dossier, erreur);
    if (erreur) throw EInOutError("Impossible de créer le dossier " + Dossier + " : " + erreur.message());
}

}  // namespace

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

std::unique_ptr<plateforme::TFileStream> OuvrirEnAjout(const std::string& Nom, std::string_view Entete) {
    using namespace plateforme;
    try {
        std::error_code erreur;
        if (std::filesystem::exists(Nom, erreur)) {
            auto fichier = std::make_unique<TFileStream>(Nom, fmOpenWrite | fmShareDenyNone);
            fichier->Seek(0, TSeekOrigin::soEnd);
            return fichier;
        }
        auto fichier = std::make_unique<TFileStream>(Nom, fmCreate | fmShareDenyNone);
        if (!Entete.empty()) fichier->WriteBuffer(Entete.data(), static_cast<std::int64_t>(Entete.size()));
        return fichier;
    } catch (const EStreamError& e) {
        throw EInOutError(e.what());
    }
}

void EcrireTexte(plateforme::TFileStream& Fichier, std::string_view Texte) {
    try {
        Fichier.WriteBuffer(Texte.data(), static_cast<std::int64_t>(Texte.size()));
    } catch (const plateforme::EStreamError& e) {
        throw EInOutError(e.what());
    }
}

void AjouterAuFichier(std::string_view SousDossier, const std::string& Nom, std::string_view Entete,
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
        PreparerDossierJournal(SousDossier);
        erreur = fichier->Ouvrir(Nom, vide);
    }
    if (erreur != 0) throw EInOutError("Impossible d'ouvrir " + Nom + " : " + std::strerror(erreur));
    // A new or empty file gets its header first.
    if (vide && !Entete.empty()) erreur = fichier->Ecrire(Entete);
    if (erreur == 0) erreur = fichier->Ecrire(Texte);
    if (erreur != 0) {
        fichier->Fermer();
        throw EInOutError("Erreur d'écriture dans " + Nom + " : " + std::strerror(erreur));
    }
}

std::string TexteDateFichier(int Annee, int Mois, int Jour) {
    char texte[32];
    std::snprintf(texte, sizeof texte, "%04d-%02d-%02d", Annee, Mois, Jour);
    return texte;
}

}  // namespace journaux

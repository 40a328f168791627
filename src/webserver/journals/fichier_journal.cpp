#include "webserver/journals/fichier_journal.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/dossier_programme.h"
#include "platform/flux_erreurs.h"
#include "platform/flux_fichier.h"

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
    std::FILE* fichier = std::fopen(Nom.c_str(), "ab");
    if (fichier == nullptr && errno == ENOENT) {
        PreparerDossierJournal(SousDossier);
        fichier = std::fopen(Nom.c_str(), "ab");
    }
    if (fichier == nullptr) throw EInOutError("Impossible d'ouvrir " + Nom + " : " + std::strerror(errno));
    // In append mode the position starts at the end: 0 for a new or empty file.
    bool ok = true;
    if (!Entete.empty() && std::ftell(fichier) == 0)
        ok = std::fwrite(Entete.data(), 1, Entete.size(), fichier) == Entete.size();
    ok = ok && std::fwrite(Texte.data(), 1, Texte.size(), fichier) == Texte.size();
    const int erreur = ok ? 0 : errno;
    if (std::fclose(fichier) != 0 && ok) ok = false;
    if (!ok)
        throw EInOutError("Erreur d'écriture dans " + Nom + " : " +
                          std::strerror(erreur != 0 ? erreur : errno));
}

std::string TexteDateFichier(int Annee, int Mois, int Jour) {
    char texte[32];
    std::snprintf(texte, sizeof texte, "%04d-%02d-%02d", Annee, Mois, Jour);
    return texte;
}

}  // namespace journaux

/*
 * Keeps one resource module file up to date and loaded. A downloaded copy replaces the file only
 * after a chain of checks, and the file's bytes, parsed as an RCC module, become a platform module
 * handle. module_ holds that handle from the first successful Charger until Charger(true) hands it
 * over or the destructor frees it. Installer gives every loaded module a handle of its own, first
 * freeing the resource module it had unless that is the module itself.
 */
#include "i18n/module_de_ressources.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

#include "foundation/text/chaine_unicode.h"
#include "i18n/config_lng.h"
#include "i18n/fichier_entier.h"
#include "i18n/module_rcc.h"
#include "i18n/telechargement.h"
#include "platform/files/remplacement_fichier.h"
#include "platform/streams/flux_erreurs.h"

namespace {

std::string NomSansDossier(const std::string& nomFichier) {
    const std::size_t barre = nomFichier.rfind('/');
    return barre == std::string::npos ? nomFichier : nomFichier.substr(barre + 1);
}

// Qt's toHex gives lowercase digits, so the expected hash must be 64 lowercase hex characters to
// match.
std::string Sha256Hexa(const std::string& octets) {
    const QByteArray empreinte = QCryptographicHash::hash(
        QByteArrayView(octets.data(), static_cast<qsizetype>(octets.size())), QCryptographicHash::Sha256);
    return empreinte.toHex().toStdString();
}

// Writes the bytes to a temporary file of the target's folder, then renames it over the target: the target
// is either the old file or the whole new one; never through another account's link
// (platform/files/remplacement_fichier.h).
bool RemplacerFichier(const std::string& nomFichier, const std::string& octets) {
    try {
        plateforme::RemplacerFichier(nomFichier, octets);
        return true;
    } catch (const plateforme::EStreamError&) {
        return false;
    }
}

// The checks a downloaded copy passes before it replaces the module file.
bool CopieAcceptable(const std::string& nomFichier, const std::string& prefixe) {
    // The expected hash is looked up by base name ("lang/fr.rcc" gives "fr.rcc"), and no hash
    // means no download is attempted; the URL is Prefixe followed by that same name.
    const std::string empreinte = EmpreinteMiseAJourModule(NomSansDossier(nomFichier));
    if (empreinte.empty()) return false;
    const auto reponse = TelechargerHttp(prefixe + NomSansDossier(nomFichier));
    if (!reponse || reponse->Statut != 200) return false;
    if (reponse->LongueurAnnoncee != static_cast<std::int64_t>(reponse->Corps.size())) return false;
    if (reponse->Corps.starts_with("<!DOCTYPE")) return false;
    if (Sha256Hexa(reponse->Corps) != empreinte) return false;
    if (!LireModuleRcc(reponse->Corps)) return false;
    return RemplacerFichier(nomFichier, reponse->Corps);
}

}  // namespace

TModuleDeRessources::TModuleDeRessources(std::string NomFichier, TSortieTrace Trace)
    : nomFichier_(std::move(NomFichier)), trace_(std::move(Trace)) {}

TModuleDeRessources::~TModuleDeRessources() {
    if (module_ != 0) plateforme::LibererModule(module_);
}

void TModuleDeRessources::Tracer(const std::string& Texte) const {
    if (trace_) trace_(Texte);
}

bool TModuleDeRessources::MettreAJour(const std::string& Prefixe) {
    const bool reussi = CopieAcceptable(nomFichier_, Prefixe);
    if (reussi)
        Tracer(nomFichier_ + TChaineUnicode::UTF8VersAnsi(" a été mise à jour", 1252));
    else
        Tracer(TChaineUnicode::UTF8VersAnsi("Échec de la mise à jour de ", 1252) + nomFichier_);
    return reussi;
}

plateforme::THandleModule TModuleDeRessources::Charger(bool Ceder) {
    if (module_ == 0) {
        const auto octets = detail::LireFichierEntier(nomFichier_);
        // A missing, unreadable or non-RCC file returns 0 and leaves module_ at 0, so a later call
        // tries again.
        if (!octets) return 0;
        auto ressources = LireModuleRcc(*octets);
        if (!ressources) return 0;
        module_ = plateforme::ChargerModuleDonnees(
            nomFichier_, std::make_shared<const plateforme::TRessourcesModule>(std::move(*ressources)));
    }
    const plateforme::THandleModule module = module_;
    // Handing over resets module_, so the destructor does not free a handle its new owner holds,
    // and the next call reads the file anew.
    if (Ceder) module_ = 0;
    return module;
}

void TModuleDeRessources::Installer() {
    Tracer("Chargement de " + nomFichier_);
    for (const plateforme::TModuleCharge& charge : plateforme::ModulesCharges()) {
        if (charge.ModuleRessources != 0 && charge.ModuleRessources != charge.Instance)
            plateforme::LibererModule(charge.ModuleRessources);
        // Charger(true) runs once per loaded module, each time reading the file again; a failed
        // load sets that module's resource module to 0.
        plateforme::DefinirModuleDeRessources(charge.Instance, Charger(true));
    }
}

#include "timetable/global/registre.h"

#include <charconv>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "foundation/results/puits_erreurs.h"
#include "platform/files/magasin_reglages.h"
#include "platform/files/proprietaire_herite.h"
#include "platform/text/texte_cp1252.h"

namespace registre_application {

namespace {
std::unique_ptr<TRegistre>& Instance() {
    static std::unique_ptr<TRegistre> instance;
    return instance;
}

std::string Guillemets(std::string_view Texte) {
    std::string texte(1, '"');
    return texte.append(Texte).append(1, '"');
}
}  // namespace

bool TRegistre::EcrireMachine(std::string_view Chemin, std::string_view Nom, std::string_view Valeur) {
    Erreur = false;
    MessageErreur.clear();
    // The key: the machine scope's folder, created when missing.
    const std::string fichier = plateforme::FichierReglages(plateforme::EPorteeReglages::Machine);
    const std::filesystem::path dossier = std::filesystem::path(fichier).parent_path();
    // Each folder made on the way is its parent folder's account's (a window run by root among a service's
    // folders); a folder refused (another account's link on the way) is said with the refusal: which link,
    // whose.
    std::error_code ec;
    std::string refus;
    const int erreur = plateforme::CreerDossiersHerites(dossier.string(), &refus);
    if (erreur != 0 || !std::filesystem::is_directory(dossier, ec)) {
        Erreur = true;
        MessageErreur = "CreateKey failed for path " + Guillemets(Chemin);
        if (plateforme::DejaUtf8(refus)) refus = plateforme::Utf8VersCp1252(refus);
        if (refus.empty() && erreur != 0) refus = std::strerror(erreur);
        const std::string raison =
            "Impossible d'\xe9"
            "crire le fichier \"" +
            fichier + "\" : son dossier ne peut pas \xeatre cr\xe9\xe9" +
            (refus.empty() ? "" : " (" + refus + ")");
        if (plateforme::EchecReglagesADire(fichier, raison)) SignalerErreur("Reglages", raison);
        return false;
    }
    if (plateforme::EcrireTexteReglage(plateforme::EPorteeReglages::Machine, Chemin, Nom, Valeur))
        return true;
    Erreur = true;
    MessageErreur = "RegSetValueEx failed for path " + Guillemets(Chemin) + " key " + Guillemets(Nom);
    // The store's message names the file and the reason; the program's other writer of the file says the
    // same failure in the same words, once in a run of failures.
    if (const std::string raison = plateforme::MessageEchecReglages();
        plateforme::EchecReglagesADire(fichier, raison))
        SignalerErreur("Reglages", raison);
    return false;
}

std::string TRegistre::Lire(bool Machine, std::string_view Chemin, std::string_view Nom) {
    Erreur = false;
    MessageErreur.clear();
    const plateforme::EPorteeReglages portee =
        Machine ? plateforme::EPorteeReglages::Machine : plateforme::EPorteeReglages::Utilisateur;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(plateforme::FichierReglages(portee), ec)) {
        Erreur = true;
        MessageErreur = "OpenKey failed for path " + Guillemets(Chemin);
        return {};
    }
    if (!plateforme::ReglageExiste(portee, Chemin, Nom)) {
        Erreur = true;
        MessageErreur = "Key " + Guillemets(Nom) + " not found in path " + Guillemets(Chemin);
        return {};
    }
    std::string valeur = plateforme::LireTexteReglage(portee, Chemin, Nom, "");
    if (valeur.size() > kTailleMaxValeurRegistre) valeur.resize(kTailleMaxValeurRegistre);
    return valeur;
}

std::string TRegistre::LireMachine(std::string_view Chemin, std::string_view Nom) {
    return Lire(true, Chemin, Nom);
}

std::string TRegistre::LireUtilisateur(std::string_view Chemin, std::string_view Nom) {
    return Lire(false, Chemin, Nom);
}

bool TRegistre::EcrireSession(std::string_view Nom, std::string_view Valeur) {
    return EcrireMachine(CleApplication + "Session", Nom, Valeur);
}

std::string TRegistre::LireSession(std::string_view Nom) {
    const std::string cle = CleApplication + "Session";
    std::string valeur = LireMachine(cle, Nom);
    if (valeur.empty()) valeur = LireUtilisateur(cle, Nom);
    return Erreur ? std::string() : valeur;
}

std::int32_t TRegistre::LireNombreBasesMemorisees(std::int32_t Defaut) {
    const std::string texte = LireSession(kValeurNombreBasesMemorisees);
    std::int32_t nombre = 0;
    const auto [fin, ec] = std::from_chars(texte.data(), texte.data() + texte.size(), nombre);
    if (texte.empty() || ec != std::errc() || fin != texte.data() + texte.size()) nombre = Defaut / 2;
    NombreBasesMemorisees = nombre;
    // Written back only when the stored text is not that count: a value read as it stands is no change, and
    // another copy's save of it stays.
    if (LireMachine(CleApplication + "Session", kValeurNombreBasesMemorisees) != std::to_string(nombre)) {
        EcrireSession(kValeurNombreBasesMemorisees, std::to_string(nombre));
    } else {
        Erreur = false;
        MessageErreur.clear();
    }
    return nombre;
}

std::string CleApplicationDeVersion(const TypeVersion& Version) {
    return "Software\\Ombrelys\\" + std::string(Version.Nom()) + "\\" + std::to_string(Version.Majeur) + "." +
           std::to_string(Version.Mineur) + "\\";
}

TRegistre& CreerRegistreApplication(const TypeVersion& Version, std::int32_t Defaut) {
    Instance() = std::make_unique<TRegistre>();
    Instance()->CleApplication = CleApplicationDeVersion(Version);
    Instance()->LireNombreBasesMemorisees(Defaut);
    return *Instance();
}

TRegistre* RegistreApplication() {
    return Instance().get();
}

void LibererRegistreApplication() {
    Instance().reset();
}

}  // namespace registre_application

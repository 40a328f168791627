/*
 * Reads Config.lng once under the dictionary's lock and answers questions about it: which module
 * file a locale names, the address prefix for updates, and a module's expected digest. Every query
 * goes through LireConfigLng, so the first query reads the file and later ones use the kept text
 * until LibererConfigLng. ChangerDeLangue joins the chosen file and the prefix and hands them to
 * TListeNotifiables::ChangerModule.
 */
#include "i18n/config_lng.h"

#include <cstdlib>
#include <mutex>
#include <optional>

#include "i18n/dictionnaire.h"
#include "i18n/fichier_entier.h"
#include "platform/files/dossier_programme.h"

namespace {

constexpr std::string_view FinDeLigne = "\r\n";

// The kept text; absent until a read got the whole file. Guarded by the dictionary's lock.
std::optional<std::string>& TexteConfigLng() {
    // A function-local static is built on first use.
    static std::optional<std::string> texte;
    return texte;
}

// The value of the first line whose key (the text before its "=") satisfies Accepte; nullopt when none does.
template <typename Predicat>
std::optional<std::string_view> ValeurPremiereLigne(std::string_view texte, Predicat&& accepte) {
    std::size_t position = 0;
    while (position < texte.size()) {
        std::size_t fin = texte.find(FinDeLigne, position);
        if (fin == std::string_view::npos) fin = texte.size();
        const std::string_view ligne = texte.substr(position, fin - position);
        const std::size_t egal = ligne.find('=');
        // A line without "=" is skipped; the key ends at the first "=", so "a=b=c" has the key "a"
        // and the value "b=c".
        if (egal != std::string_view::npos && accepte(ligne.substr(0, egal))) return ligne.substr(egal + 1);
        // On a last line without CR LF, fin is the text's size, so position passes the end and the
        // loop stops.
        position = fin + FinDeLigne.size();
    }
    return std::nullopt;
}

}  // namespace

std::string LireConfigLng() {
    std::lock_guard verrou(VerrouDictionnaire());
    auto& texte = TexteConfigLng();
    // Only a read that got a text fills the optional; otherwise it stays empty and the next call
    // reads again.
    if (!texte) texte = detail::LireFichierEntier(plateforme::DossierProgramme() + "Config.lng");
    return texte.value_or(std::string());
}

void LibererConfigLng() {
    std::lock_guard verrou(VerrouDictionnaire());
    TexteConfigLng().reset();
}

std::string LocaleParDefaut() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* valeur = std::getenv(variable);
        if (valeur != nullptr && *valeur != '\0') return valeur;
    }
    return {};
}

TBalisesLangue BalisesLocale(std::string_view Locale) {
    // The default locale is kept in this local so that the view taken on the next line stays
    // valid.
    const std::string parDefaut = Locale.empty() ? LocaleParDefaut() : std::string();
    std::string_view nom = Locale.empty() ? std::string_view(parDefaut) : Locale;
    // "fr_FR.UTF-8@euro" becomes "fr_FR", which gives the language "fr" and "fr-FR".
    nom = nom.substr(0, nom.find_first_of(".@"));
    const std::size_t souligne = nom.find('_');
    const std::string_view langue = nom.substr(0, souligne);
    const std::string_view pays =
        souligne == std::string_view::npos ? std::string_view() : nom.substr(souligne + 1);
    TBalisesLangue balises;
    if (langue.empty() || langue == "C" || langue == "POSIX") return balises;
    balises.Langue = langue;
    if (!pays.empty()) balises.LangueEtPays = std::string(langue) + "-" + std::string(pays);
    return balises;
}

std::string FichierModulePourLangue(std::string_view Locale) {
    const std::string texte = LireConfigLng();
    if (texte.empty()) return {};
    const TBalisesLangue balises = BalisesLocale(Locale);
    // An empty tag never matches: a line "=x" is no language's line.
    const auto valeur = ValeurPremiereLigne(texte, [&](std::string_view cle) {
        return (!balises.LangueEtPays.empty() && cle == balises.LangueEtPays) ||
               (!balises.Langue.empty() && cle == balises.Langue) || cle == "Defaut";
    });
    if (!valeur) return {};
    return plateforme::DossierProgramme() + std::string(*valeur);
}

std::string CheminMiseAJourModule() {
    const std::string texte = LireConfigLng();
    constexpr std::string_view marqueur = "\r\nCheminMiseAJour=";
    const std::size_t debut = texte.find(marqueur);
    if (debut == std::string::npos) return {};
    const std::size_t valeur = debut + marqueur.size();
    const std::size_t fin = texte.find(FinDeLigne, valeur);
    return texte.substr(valeur, fin == std::string::npos ? std::string::npos : fin - valeur);
}

std::string EmpreinteMiseAJourModule(std::string_view NomModule) {
    const std::string texte = LireConfigLng();
    const std::string cleCherchee = "EmpreinteMiseAJour." + std::string(NomModule);
    const auto valeur = ValeurPremiereLigne(texte, [&](std::string_view cle) { return cle == cleCherchee; });
    // The length is checked before the digits; upper-case digits are lowered, so "AB…" becomes
    // "ab…".
    if (!valeur || valeur->size() != 64) return {};
    std::string empreinte;
    for (const char c : *valeur) {
        if (c >= '0' && c <= '9')
            empreinte += c;
        else if (c >= 'a' && c <= 'f')
            empreinte += c;
        else if (c >= 'A' && c <= 'F')
            empreinte += static_cast<char>(c - 'A' + 'a');
        else
            return {};
    }
    return empreinte;
}

bool ChangerDeLangue(std::string_view Locale, const TSortieTrace& Trace) {
    const std::string fichier = FichierModulePourLangue(Locale);
    // When no module is named, false is answered without asking any party.
    if (fichier.empty()) return false;
    return TListeNotifiables::ChangerModule(fichier, CheminMiseAJourModule(), Trace);
}

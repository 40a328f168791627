/*
 * Composes the outputs of a sample base from TBaseExemple: the preferences block, a stream packing
 * the base name, that block and every table's content, a text manifest and a JSON scenario.
 * BlocPreferences serves both as the .SMP file and inside Flux; table contents come from
 * base.Contenu in table order. EcrireTout builds all of them in memory, then creates the folders
 * and writes the files, throwing std::runtime_error when a folder or file cannot be written.
 */
#include "sorties.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace basegen {

namespace {

// A header field is a 16-bit word; a larger value keeps only its low 16 bits.
void Entete(TArticle& entete, std::size_t position, int valeur) {
    entete.Mot(position, static_cast<std::uint16_t>(valeur));
}

// Only quotes and backslashes are escaped; line breaks pass as they are.
std::string Echapper(const std::string& texte) {
    std::string sortie;
    for (const char c : texte) {
        if (c == '"' || c == '\\') sortie += '\\';
        sortie += c;
    }
    return sortie;
}

std::string Json(const std::string& texte) {
    std::string sortie = "\"";
    for (const char c : texte) {
        const auto octet = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            sortie += '\\';
            sortie += c;
        } else if (octet < 0x20) {
            char echappe[8];
            std::snprintf(echappe, sizeof echappe, "\\u%04x", octet);
            sortie += echappe;
        } else {
            sortie += c;
        }
    }
    return sortie + "\"";
}

const char* Booleen(bool valeur) {
    return valeur ? "true" : "false";
}

// Truncates an existing file; throws, naming the path, when opening or writing fails.
void EcrireFichier(const std::filesystem::path& chemin, const void* donnees, std::size_t taille) {
    std::ofstream sortie(chemin, std::ios::binary | std::ios::trunc);
    if (sortie) sortie.write(static_cast<const char*>(donnees), static_cast<std::streamsize>(taille));
    if (!sortie) throw std::runtime_error("impossible d'écrire " + chemin.string());
}

}  // namespace

Octets BlocPreferences(const TBaseExemple& base) {
    const int places = base.placesParJour;
    const int parHeure = base.PlacesParHeure();
    // The status window normalised without values: around the middle of the day.
    const int premiere = (places / 2) - (parHeure < places / 2 ? parHeure : 0);
    int derniere = places / 2 + parHeure;
    if (premiere >= derniere) derniere = parHeure + premiere;
    if (derniere >= places) derniere = premiere + 1;
    int longueur = parHeure;
    if ((derniere - premiere) / 2 < longueur) longueur = (derniere - premiere) / 2;
    if (longueur < 1) longueur = 1;

    // Offsets 16 to 21, 24 to 27, 30 to 31 and 42 to 63 are never written and stay zero.
    TArticle entete(64);
    Entete(entete, 0, 6);
    Entete(entete, 2, 0);
    Entete(entete, 4, 7);
    Entete(entete, 6, places);
    Entete(entete, 8, base.NombreJoursOuvres());
    Entete(entete, 10, base.heuresParJour);
    Entete(entete, 12, base.joursOuvres);
    Entete(entete, 14, places / 2);  // 0x80010300: a place within the day
    Entete(entete, 22, 2);
    Entete(entete, 28, 1);   // annual-volume flag (0x80010200) on
    Entete(entete, 32, 12);  // 0x80010203
    Entete(entete, 34, 0);
    Entete(entete, 36, premiere);
    Entete(entete, 38, derniere);
    Entete(entete, 40, longueur);

    TFlux f;
    f.Brut(entete.octets());
    for (const std::int32_t valeur : {0, 3500, 300, 143500, 13000, 3, 18450})
        f.Entier(valeur);
    f.Reel(base.premiereDate);
    f.Zeros(7);   // passed weeks
    f.Zeros(20);  // test block
    for (int i = 0; i < places; ++i) {
        // The day starts at 08h00; each place lasts 60 / places-per-hour minutes.
        for (int fin = 0; fin < 2; ++fin) {
            // With 4 places per hour each place lasts 15 minutes, so place 1 gets 08h15 and 08h30;
            // hours wrap past 24.
            const int minutes = 8 * 60 + (i + fin) * (60 / parHeure);
            char libelle[16];
            std::snprintf(libelle, sizeof libelle, "%02dh%02d", (minutes / 60) % 24, minutes % 60);
            f.ChaineCourte(6, libelle);
            // Boundaries 0, parHeure, 2 × parHeure and so on get two 1 bytes; with 4 per hour the
            // end of place 3 is marked.
            const bool marque = ((i + fin) % parHeure) == 0;
            f.Octet(marque ? 1 : 0);
            f.Octet(marque ? 1 : 0);
        }
    }
    for (const std::int32_t compteur : base.compteurs)
        f.Entier(compteur);
    f.Octet(29);                    // 0x80030004
    f.Texte("C:\\Web\\index.htm");  // HTML output file name (an empty one reads as the default)
    f.Octet(0);                     // 0x80010401
    // The establishment name must fit 255 characters or ChaineCourte throws std::logic_error.
    f.ChaineCourte(255, base.etablissement);
    f.Octet(0);  // backup: not active
    f.Entier(4);
    f.Texte("");
    f.Reel(0);
    f.Octet(0);  // archive: not active
    f.Reel(8.0 / 24);
    f.Entier(15);
    f.Texte("");
    f.Reel(0);
    f.Octet(0);   // 0x80010700
    f.Octet(0);   // 0x80010800
    f.Entier(5);  // 0x80010900
    // Example: with 4 places offsets 16 and 24 get 3 and 4; with 20 places, 10 and 19.
    TArticle sites(36);
    sites.Octet(0, base.gestionSites);
    sites.Entier(8, 1);
    sites.Entier(16, places < 8 ? 3 : places / 2);
    sites.Entier(24, ((places / 2 + 3) > places ? (places / 2 + 3) : places) - 1);
    sites.Entier(28, 3);
    sites.Entier(32, 3);
    f.Brut(sites.octets());
    f.Octet(0);  // reserved
    f.Texte("");
    f.Entier(0);
    f.Reel(0);
    f.Octet(0);   // 0x80010b00
    f.Texte("");  // export block
    f.Octet(0);
    f.Octet(0);
    f.Reel(18.0 / 24);
    f.Entier(12);
    f.Octet(1);
    f.Octet(0);  // 0x80010d00
    f.Octet(0);  // 0x80010e00
    f.ChaineCourte(3, "FIN");
    return std::move(f.octets());
}

// The base name with .SMP in a 256-byte short string, then the preferences block and each table's
// content, each preceded by its byte size as an Int32.
Octets Flux(const TBaseExemple& base) {
    TFlux f;
    f.ChaineCourte(255, base.nom + ".SMP");
    const Octets preferences = BlocPreferences(base);
    f.Entier(static_cast<std::int32_t>(preferences.size()));
    f.Brut(preferences);
    for (int table = 0; table < kNombreTables; ++table) {
        const Octets contenu = base.Contenu(table);
        f.Entier(static_cast<std::int32_t>(contenu.size()));
        f.Brut(contenu);
    }
    return std::move(f.octets());
}

// A row's offset is (k + 1) times the record size: with size 100 the first row is at 100, the
// second at 200. The rows count comes from articles, the row lines from lignes.
std::string Manifeste(const TBaseExemple& base) {
    std::string texte = "base " + DepuisCP1252(base.nom) + ".SMP version=6.0.7.2\n";
    for (int i = 0; i < kNombreTables; ++i) {
        texte += "counter " + std::to_string(i) + " " + std::to_string(base.compteurs[i]) + "\n";
    }
    for (int n = 0; n < kNombreTables; ++n) {
        const TDeclarationTable& d = DeclarationsTables()[n];
        const TTableExemple& table = base.tables[n];
        texte += "table " + std::to_string(n) + " " + d.tag + " size=" + std::to_string(d.taille) +
                 " rows=" + std::to_string(table.articles.size()) + "\n";
        for (std::size_t k = 0; k < table.lignes.size(); ++k) {
            texte += std::string("row ") + d.tag + " " + std::to_string((k + 1) * d.taille) + " " +
                     table.lignes[k].symbole;
            for (const auto& [nom, valeur] : table.lignes[k].champs)
                texte += " " + nom + "=\"" + Echapper(valeur) + "\"";
            texte += "\n";
        }
    }
    return texte;
}

// JSON built by hand in a fixed field order; a comma precedes each element but the first, and each
// rights byte prints as two upper-case hex digits (0x0A gives "0A").
std::string Scenario(const TBaseExemple& base) {
    const TScenario& s = base.scenario;
    std::string j = "{\n  \"base\": " + Json(DepuisCP1252(base.nom) + ".SMP") + ",\n  \"utilisateurs\": [";
    for (std::size_t i = 0; i < s.utilisateurs.size(); ++i) {
        const TUtilisateurScenario& u = s.utilisateurs[i];
        j += std::string(i ? "," : "") + "\n    {\"numero\": " + std::to_string(u.numero) +
             ", \"code\": " + Json(u.code) + ", \"nom\": " + Json(u.nom) +
             ", \"identifiant\": " + Json(u.identifiant) + ", \"motDePasse\": " + Json(u.motDePasse) +
             ", \"motDePasseModifiable\": " + Booleen(u.motDePasseModifiable) +
             ", \"texte\": " + Json(u.texte) + ", \"peutAdministrer\": " + Booleen(u.peutAdministrer) +
             ", \"reponseLogin\": {\"resultat\": " + std::to_string(u.resultatLogin) +
             ", \"statut\": " + std::to_string(u.statutConnexion) + "}}";
    }
    j += "\n  ],\n  \"profilsUtilisateurs\": [";
    for (std::size_t i = 0; i < s.profilsUtilisateurs.size(); ++i) {
        const TProfilUtilisateurScenario& p = s.profilsUtilisateurs[i];
        std::string droits;
        for (const std::uint8_t octet : p.droits) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02X", octet);
            droits += hex;
        }
        j += std::string(i ? "," : "") + "\n    {\"numero\": " + std::to_string(p.numero) +
             ", \"nom\": " + Json(p.nom) + ", \"genre\": " + std::to_string(p.genre) +
             ", \"droits\": " + Json(droits) +
             ", \"deconnexionAutomatique\": " + Booleen(p.deconnexionAutomatique) +
             ", \"delai\": " + std::to_string(p.delai) + "}";
    }
    j += "\n  ],\n  \"profilsServeurs\": [";
    for (std::size_t i = 0; i < s.profilsServeurs.size(); ++i) {
        const TProfilServeurScenario& p = s.profilsServeurs[i];
        j += std::string(i ? "," : "") + "\n    {\"numero\": " + std::to_string(p.numero) +
             ", \"nom\": " + Json(p.nom) + ", \"port\": " + Json(p.port) + ", \"chemin\": " + Json(p.chemin) +
             ", \"poste\": " + Json(p.poste) + ", \"adresse\": " + Json(p.adresse) +
             ", \"chargee\": " + Booleen(p.chargee) + ", \"publiee\": " + Booleen(p.publiee) + "}";
    }
    j += "\n  ],\n  \"affectations\": [";
    for (std::size_t i = 0; i < s.affectations.size(); ++i) {
        const TAffectationScenario& a = s.affectations[i];
        j += std::string(i ? "," : "") + "\n    {\"numero\": " + std::to_string(a.numero) +
             ", \"profilServeur\": " + std::to_string(a.profilServeur) +
             ", \"profilUtilisateur\": " + std::to_string(a.profilUtilisateur) +
             ", \"utilisateur\": " + std::to_string(a.utilisateur) + "}";
    }
    j += "\n  ]\n}\n";
    return j;
}

void EcrireTout(const TBaseExemple& base, const std::string& dossier) {
    // Everything is composed before the first file is written.
    const std::string nom = DepuisCP1252(base.nom);
    const Octets flux = Flux(base);
    const Octets preferences = BlocPreferences(base);
    const std::string manifeste = Manifeste(base);
    const std::string scenario = Scenario(base);
    const std::filesystem::path racine(dossier);
    const std::filesystem::path fichiers = racine / "fichiers";
    std::error_code erreur;
    // Creates the folder and its fichiers subfolder together; existing folders are no error.
    std::filesystem::create_directories(fichiers, erreur);
    if (erreur)
        throw std::runtime_error("impossible de créer " + fichiers.string() + " : " + erreur.message());
    // From here on a failing write throws, leaving the files written before it in place.
    EcrireFichier(racine / (nom + ".flux"), flux.data(), flux.size());
    EcrireFichier(fichiers / (nom + ".SMP"), preferences.data(), preferences.size());
    for (int table = 0; table < kNombreTables; ++table) {
        const Octets contenu = base.Contenu(table);
        EcrireFichier(fichiers / (nom + DeclarationsTables()[table].tag), contenu.data(), contenu.size());
    }
    EcrireFichier(racine / (nom + ".manifeste.txt"), manifeste.data(), manifeste.size());
    EcrireFichier(racine / (nom + ".scenario.json"), scenario.data(), scenario.size());
}

}  // namespace basegen

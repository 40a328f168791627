/*
 * Keeps the registry rows in a vector in order of addition: AjouterFichier and AjouterPage fill it
 * under the identity rules, ComposerBalises turns the web-file rows of one space into page-shell
 * tags, and the two list methods check the files on disk under wwwroot through CheminFichier. Rows
 * are only added or overwritten here, never removed.
 */
#include "webserver/publishing/gestion_fichier_js.h"

#include <algorithm>
#include <filesystem>

#include "platform/files/dossier_programme.h"
#include "platform/streams/flux_erreurs.h"
#include "webserver/crypto/empreinte_md5.h"
#include "webserver/http/outils_http.h"

namespace {

std::string Couper(std::string_view Texte, std::size_t Longueur) {
    return std::string(Texte.substr(0, Longueur));
}

std::string AvecBarres(std::string_view Texte) {
    std::string s(Texte);
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

// Builds the ", "-separated lists, with no separator before the first URL.
void AjouterALaListe(std::string& Liste, const std::string& Url) {
    if (!Liste.empty()) Liste += ", ";
    Liste += Url;
}

}  // namespace

std::string NomEspaceWeb(int Espace) {
    switch (Espace) {
        case kEspaceEnseignants:
            return "Enseignant";
        case kEspaceEtudiants:
            return "Etudiant";
        case kEspaceInvites:
            return "Invite";
        case kEspaceKRN:
            return "KRN";
        default:
            return "Accueil";
    }
}

TEnsembleEspaces EspacesDeListe(std::string_view Liste) {
    TEnsembleEspaces espaces = 0;
    // Tests spaces 0 to 4 by name, one bit each: "Enseignant;Etudiant;Invite;KRN" sets bits 0, 1,
    // 2 and 4, giving 0b10111; higher space numbers are never set here.
    for (int e = 0; e <= kEspaceKRN; ++e)
        if (Liste.find(NomEspaceWeb(e)) != std::string_view::npos)
            espaces |= static_cast<TEnsembleEspaces>(1u << e);
    return espaces;
}

void TGestionFichierjs::AjouterFichier(TEnsembleEspaces Espaces, std::uint8_t Genre,
                                       std::string_view Empreinte, std::string_view Url,
                                       std::string_view Chemin) {
    TLigneFichierWeb ligne;
    ligne.Espaces = Espaces;
    ligne.Genre = Genre;
    ligne.Chemin = Couper(Chemin, kLongueurTexte);
    // The file name is the text after the last "\": "css\Impression.css" gives "Impression.css",
    // then NomBase "Impression" and Extension "css"; with no dot NomBase is the whole name and
    // Extension is empty.
    const std::size_t barre = ligne.Chemin.rfind('\\');
    const std::string nom = barre == std::string::npos ? ligne.Chemin : ligne.Chemin.substr(barre + 1);
    const std::size_t point = nom.rfind('.');
    ligne.NomBase = nom.substr(0, point);
    ligne.Extension =
        point == std::string::npos ? std::string() : Couper(nom.substr(point + 1), kLongueurExtension);
    ligne.Url = Couper(AvecBarres(Url.empty() ? Chemin : Url), kLongueurTexte);
    ligne.Methode = 0;
    // A given digest is cut to 32 characters and kept as given, case included; an empty one is
    // computed from the file at the logical path, not at the served name.
    ligne.Empreinte = Empreinte.empty() ? CalculerMD5Fichier(CheminFichier(ligne.Chemin))
                                        : Couper(Empreinte, kLongueurEmpreinte);

    // Any row with method byte 0 and exactly the same path is overwritten in its place, so its
    // position in the tag order stays.
    for (auto& l : lignes_) {
        if (l.Methode == 0 && l.Chemin == ligne.Chemin) {
            l = std::move(ligne);
            return;
        }
    }
    // A path that differs only in ASCII case is ignored, so the first such row added wins.
    for (const auto& l : lignes_)
        if (l.Methode == 0 && EgalSansCasse(l.Chemin, ligne.Chemin)) return;
    lignes_.push_back(std::move(ligne));
}

void TGestionFichierjs::AjouterFichierWeb(TEnsembleEspaces Espaces, std::string_view Chemin,
                                          std::string_view Empreinte, std::string_view Url) {
    AjouterFichier(Espaces, kGenreFichierWeb, Empreinte, Url, Chemin);
}

void TGestionFichierjs::AjouterPage(std::uint8_t Methode, std::string_view MotCle) {
    const std::string cle = Couper(MotCle, kLongueurTexte);
    // A keyword is identified by its method and its text without regard to case, so "ENSEIGNANT"
    // after "enseignant" with the same method adds nothing.
    for (const auto& l : lignes_)
        if (l.Methode == Methode && EgalSansCasse(l.Chemin, cle)) return;
    TLigneFichierWeb ligne;
    ligne.Genre = kGenrePage;
    ligne.NomBase = cle;
    ligne.Chemin = cle;
    ligne.Url = cle;
    ligne.Methode = Methode;
    lignes_.push_back(std::move(ligne));
}

std::string TGestionFichierjs::ComposerBalises(int Espace) const {
    std::string balises;
    for (const auto& l : lignes_) {
        // Only web-file rows whose space bit is set give tags; script tags end with a line feed,
        // style-sheet tags do not.
        if (l.Genre != kGenreFichierWeb || !EspaceDans(l.Espaces, Espace)) continue;
        if (l.Extension == "js") {
            balises += "<script src=\"" + l.Url + "\"></script>\n";
        } else if (l.Extension == "css") {
            const char* media = l.NomBase == "Impression"          ? "print"
                                : l.NomBase == "ObjetFenetreStyle" ? "screen"
                                                                   : "";
            balises +=
                "<link rel=stylesheet type=\"text/css\" href=\"" + l.Url + "\" media=\"" + media + "\">";
        }
    }
    return balises;
}

std::string TGestionFichierjs::CheminFichier(std::string_view Url) {
    return plateforme::DossierProgramme() + "wwwroot/" + AvecBarres(Url);
}

std::string TGestionFichierjs::ListerFichiersAlteres(std::uint8_t Genre) const {
    std::string liste;
    for (const auto& l : lignes_) {
        if (l.Genre != Genre || l.Empreinte.empty()) continue;
        const std::string chemin = CheminFichier(l.Url);
        std::error_code erreur;
        // A file that is absent or not a regular file is left to ListerFichiersManquants, so no
        // file is listed by both.
        if (!std::filesystem::is_regular_file(chemin, erreur)) continue;
        // A file refused (reached through another account's link) or that cannot be read is not the shipped
        // one: it is listed.
        std::string calcule;
        // A read failure leaves the computed digest empty, which differs from any non-empty
        // expected digest, so the file is listed.
        try {
            calcule = CalculerMD5Fichier(chemin);
        } catch (const plateforme::EStreamError&) {
        }
        // Only the computed digest is lower-cased; an expected digest stored in upper case
        // therefore never matches.
        std::transform(calcule.begin(), calcule.end(), calcule.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
        if (calcule != l.Empreinte) AjouterALaListe(liste, l.Url);
    }
    return liste;
}

std::string TGestionFichierjs::ListerFichiersManquants(std::uint8_t Genre) const {
    std::string liste;
    for (const auto& l : lignes_) {
        if (l.Genre != Genre) continue;
        std::error_code erreur;
        if (!std::filesystem::is_regular_file(CheminFichier(l.Url), erreur)) AjouterALaListe(liste, l.Url);
    }
    return liste;
}

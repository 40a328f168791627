#include "clientserver/userbase/raccourci.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <filesystem>
#include <system_error>

#include "clientserver/codec/envoi_host.h"
#include "clientserver/userbase/base_utilisateurs.h"
#include "dataengines/xi/xi.h"
#include "i18n/dictionnaire.h"
#include "platform/files/remplacement_fichier.h"
#include "platform/streams/flux_erreurs.h"
#include "platform/text/texte_cp1252.h"

namespace {

namespace fs = std::filesystem;

// A Desktop Entry string value: backslash, newline, tab and carriage return escaped.
std::string EchapperChaine(std::string_view s) {
    std::string r;
    for (char c : s) {
        switch (c) {
            case '\\':
                r += "\\\\";
                break;
            case '\n':
                r += "\\n";
                break;
            case '\t':
                r += "\\t";
                break;
            case '\r':
                r += "\\r";
                break;
            default:
                r += c;
        }
    }
    return r;
}

// One Exec argument: quoted when it holds a reserved character, with ", `, $ and \ escaped inside the
// quotes; % doubled so that no field code expands.
std::string ArgumentExec(std::string_view a) {
    constexpr std::string_view reserves = " \t\n\"'\\><~|&;$*?#()`";
    std::string pourcents;
    for (char c : a) {
        pourcents += c;
        if (c == '%') pourcents += '%';
    }
    const bool citer = a.empty() || a.find_first_of(reserves) != std::string_view::npos;
    if (!citer) return pourcents;
    std::string r = "\"";
    for (char c : pourcents) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') r += '\\';
        r += c;
    }
    r += '"';
    return r;
}

// The texts of the user base are CP1252; Desktop Entry files are UTF-8.
std::string VersUtf8(std::string_view Cp1252) {
    return plateforme::Cp1252VersUtf8(Cp1252);
}

std::string Remplacer(std::string Format, std::string_view Valeur) {
    const auto p = Format.find("%s");
    if (p != std::string::npos) Format.replace(p, 2, Valeur);
    return Format;
}

}  // namespace

std::string LigneExecRaccourci(std::string_view Cible, const std::vector<std::string>& Arguments) {
    std::string ligne = ArgumentExec(Cible);
    for (const auto& a : Arguments)
        ligne += ' ' + ArgumentExec(a);
    return EchapperChaine(ligne);
}

int CreerRaccourci(std::string_view Nom, std::string_view Cible, const std::vector<std::string>& Arguments,
                   std::string_view SousDossier, int GenreDossier, std::string_view DossierTravail,
                   std::string_view Description, std::string_view Icone) {
    try {
        QString dossier;
        if (GenreDossier == 0)
            dossier = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        else if (GenreDossier == 3)
            dossier = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
        else
            return kRaccourciErreurSysteme;
        if (dossier.isEmpty()) return kRaccourciErreurSysteme;
        const std::string nom(Nom);
        const auto barre = nom.find_last_of("/\\");
        const std::string fichier = barre == std::string::npos ? nom : nom.substr(barre + 1);
        if (fichier.empty() || fichier == "." || fichier == "..") return kRaccourciErreurSysteme;
        fs::path chemin = fs::path(dossier.toStdString());
        if (!SousDossier.empty()) chemin /= fs::path(std::string(SousDossier)).relative_path();
        std::error_code ec;
        fs::create_directories(chemin, ec);
        if (ec) return kRaccourciErreurSysteme;
        chemin /= fs::path(VersUtf8(fichier) + ".desktop");
        if (fs::exists(chemin, ec)) return kRaccourciDoublon;
        std::string contenu = "[Desktop Entry]\nType=Application\nVersion=1.0\n";
        contenu += "Name=" + EchapperChaine(VersUtf8(fichier)) + "\n";
        if (!Description.empty()) contenu += "Comment=" + EchapperChaine(VersUtf8(Description)) + "\n";
        contenu += "Exec=" +
                   LigneExecRaccourci(VersUtf8(Cible),
                                      [&] {
                                          std::vector<std::string> a;
                                          for (const auto& x : Arguments)
                                              a.push_back(VersUtf8(x));
                                          return a;
                                      }()) +
                   "\n";
        if (!DossierTravail.empty()) contenu += "Path=" + EchapperChaine(VersUtf8(DossierTravail)) + "\n";
        if (!Icone.empty()) contenu += "Icon=" + EchapperChaine(VersUtf8(Icone)) + "\n";
        contenu += "Terminal=false\n";
        // Written whole, never through another account's link (platform/files/remplacement_fichier.h).
        try {
            plateforme::RemplacerFichier(chemin.string(), contenu);
        } catch (const plateforme::EStreamError&) {
            return kRaccourciErreurSysteme;
        }
        fs::permissions(chemin, fs::perms::owner_exec, fs::perm_options::add, ec);
        return kRaccourciCree;
    } catch (...) {
        return kRaccourciErreurSysteme;
    }
}

int CreerRaccourciProfilServeur(TBaseUtilisateurs& Base, std::int32_t Numero) {
    std::string nom;
    XiSauverPointeur(Base.ProfilsServeur());
    const bool existe = Base.PositionnerProfilServeur(Numero);
    if (existe) nom = LireChaineCourte(Base.ProfilsServeur() + 4, 32);
    XiRestaurerPointeur(Base.ProfilsServeur());
    if (!existe) return kRaccourciErreurSysteme;
    std::string formatNom, formatDescription;
    Traduire("ProfilServeurEcrHttpPrincipalFormatNomRaccourci", formatNom);
    Traduire("ProfilServeurEcrHttpPrincipalFormatDescriptionRaccourci", formatDescription);
    if (formatNom.empty()) formatNom = "%s";
    std::string cible = QCoreApplication::instance() != nullptr
                            ? QCoreApplication::applicationFilePath().toStdString()
                            : fs::read_symlink("/proc/self/exe").string();
    return CreerRaccourci(Remplacer(formatNom, nom), cible, {nom}, {}, 0, {},
                          Remplacer(formatDescription, nom), {});
}

std::string MessageRaccourci(int Resultat) {
    const char* cle = Resultat == kRaccourciCree ? "ProfilServeurListeSimpleProfilsServeurRaccourciOK"
                      : Resultat == kRaccourciDoublon
                          ? "ProfilServeurListeSimpleProfilsServeurErreurDoublonRaccourci"
                          : "ProfilServeurListeSimpleProfilsServeurErreurSystemRaccourci";
    std::string texte;
    Traduire(cle, texte);
    return texte;
}

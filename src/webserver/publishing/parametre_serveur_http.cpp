#include "webserver/publishing/parametre_serveur_http.h"

#include <charconv>
#include <filesystem>
#include <limits>

#include "platform/files/dossier_programme.h"
#include "platform/streams/flux_fichier.h"

namespace {

constexpr std::string_view kVersion = "version1.0";

// A decimal number in the range of T: optional sign, digits only.
template <typename T>
bool LireDecimalParametre(std::string_view Texte, T& Valeur) {
    if (!Texte.empty() && Texte.front() == '+') Texte.remove_prefix(1);
    if (Texte.empty()) return false;
    std::int64_t v = 0;
    const auto [fin, erreur] = std::from_chars(Texte.data(), Texte.data() + Texte.size(), v);
    if (erreur != std::errc() || fin != Texte.data() + Texte.size()) return false;
    if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
        v > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
        return false;
    Valeur = static_cast<T>(v);
    return true;
}

}  // namespace

Class_Parametre_serveur_http::Class_Parametre_serveur_http() {
    Charger();
}

std::string Class_Parametre_serveur_http::CheminFichier() const {
    return plateforme::DossierProgramme() + NomFichier;
}

bool Class_Parametre_serveur_http::Chercher(std::string_view Type, std::string_view Cle,
                                            std::string_view& Valeur) const {
    bool trouve = false;
    std::string_view reste = Ligne;
    // The version piece.
    std::size_t fin = reste.find(';');
    if (fin == std::string_view::npos) return false;
    reste.remove_prefix(fin + 1);
    while (!reste.empty()) {
        fin = reste.find(';');
        const std::string_view piece = reste.substr(0, fin);
        if (piece.empty()) break;
        reste = fin == std::string_view::npos ? std::string_view() : reste.substr(fin + 1);
        const std::size_t a = piece.find(':');
        if (a == std::string_view::npos || piece.substr(0, a) != Type) continue;
        const std::size_t b = piece.find(':', a + 1);
        if (b == std::string_view::npos || piece.substr(a + 1, b - a - 1) != Cle) continue;
        const std::string_view valeur = piece.substr(b + 1);
        Valeur = valeur.substr(0, valeur.find(':'));
        trouve = true;
    }
    return trouve;
}

std::string Class_Parametre_serveur_http::LireChaine(std::string_view Cle, std::string_view Defaut) const {
    std::string_view valeur;
    return std::string(Chercher("STRING", Cle, valeur) ? valeur : Defaut);
}

bool Class_Parametre_serveur_http::LireBooleen(std::string_view Cle, bool Defaut) const {
    std::string_view valeur;
    std::int32_t n = 0;
    if (Chercher("BOOLEAN", Cle, valeur) && LireDecimalParametre(valeur, n)) return n != 0;
    return Defaut;
}

std::uint32_t Class_Parametre_serveur_http::LireCardinal(std::string_view Cle, std::uint32_t Defaut) const {
    std::string_view valeur;
    std::uint32_t n = 0;
    if (Chercher("CARDINAL", Cle, valeur) && LireDecimalParametre(valeur, n)) return n;
    return Defaut;
}

void Class_Parametre_serveur_http::Charger() {
    Ligne.clear();
    const std::string chemin = CheminFichier();
    std::error_code erreur;
    if (std::filesystem::exists(chemin, erreur)) {
        plateforme::TFileStream fichier(chemin, plateforme::fmOpenRead | plateforme::fmShareDenyWrite);
        // The first line only, read in pieces up to its line feed.
        char tampon[65536];
        for (;;) {
            const std::int64_t lus = fichier.Read(tampon, sizeof tampon);
            if (lus <= 0) break;
            const std::string_view morceau(tampon, static_cast<std::size_t>(lus));
            const std::size_t fin = morceau.find('\n');
            Ligne.append(morceau.substr(0, fin));
            if (fin != std::string_view::npos) break;
        }
    }
    if (!Ligne.empty() && Ligne.back() == '\r') Ligne.pop_back();

    Port = LireChaine("Port", "80");
    CompressionHTTP = LireBooleen("CompressionHTTP", true);
    PreciserNomPageAccueil = LireBooleen("PreciserNomPageAccueil", false);
    PreciserNomEspaceEnseignants = LireBooleen("PreciserNomEspaceEnseignants", false);
    PreciserNomEspaceEtudiants = LireBooleen("PreciserNomEspaceEtudiants", false);
    PreciserNomEspaceInvites = LireBooleen("PreciserNomEspaceInvites", false);
    NomPageAccueil = LireChaine("NomPageAccueil", "");
    NomPageEnseignants = LireChaine("NomPageEnseignants", "enseignant");
    NomPageEtudiants = LireChaine("NomPageEtudiants", "etudiant");
    NomEspaceInvites = LireChaine("NomEspaceInvites", "invite");
    IntegrerLesKRNPourLesEnseignants = LireBooleen("IntegrerLesKRNPourLesEnseignants", false);
    IntegrerLesKRNPourLesEtudiants = LireBooleen("IntegrerLesKRNPourLesEtudiants", false);
    IntegrerLesKRNPourLesDiplomes = LireBooleen("IntegrerLesKRNPourLesDiplomes", false);
    IntegrerLesKRNPourLesSalles = LireBooleen("IntegrerLesKRNPourLesSalles", false);
    DelaiDePublication = LireCardinal("DelaiDePublication", 30);
    for (const TLimite& l : Limites())
        this->*l.Champ = LireCardinal(l.Cle, l.Defaut);
}

const std::vector<Class_Parametre_serveur_http::TLimite>& Class_Parametre_serveur_http::Limites() {
    static const std::vector<TLimite> limites = {
        {"SessionsParAdresse", &Class_Parametre_serveur_http::SessionsParAdresse, 1000},
        {"OuverturesSessionParMinute", &Class_Parametre_serveur_http::OuverturesSessionParMinute, 600},
        {"OuverturesSessionParMinutePrefixe",
         &Class_Parametre_serveur_http::OuverturesSessionParMinutePrefixe, 1800},
        {"DelaiOuvertureSession", &Class_Parametre_serveur_http::DelaiOuvertureSession, 60},
        {"EchecsMotDePasseParAdresse", &Class_Parametre_serveur_http::EchecsMotDePasseParAdresse, 10},
        {"EchecsMotDePasseParCompte", &Class_Parametre_serveur_http::EchecsMotDePasseParCompte, 5},
        {"DelaiMaxEchecsMotDePasse", &Class_Parametre_serveur_http::DelaiMaxEchecsMotDePasse, 60},
        {"FenetreEchecsMotDePasse", &Class_Parametre_serveur_http::FenetreEchecsMotDePasse, 600},
        {"BlocageEchecsMotDePasse", &Class_Parametre_serveur_http::BlocageEchecsMotDePasse, 600},
        {"ConnexionsParAdresse", &Class_Parametre_serveur_http::ConnexionsParAdresse, 32},
    };
    return limites;
}

void Class_Parametre_serveur_http::AjouterChaine(std::string& Ligne, std::string_view Cle,
                                                 std::string_view Valeur) {
    Ligne.append("STRING:").append(Cle).append(":").append(Valeur).append(";");
}

void Class_Parametre_serveur_http::AjouterBooleen(std::string& Ligne, std::string_view Cle, bool Valeur) {
    Ligne.append("BOOLEAN:").append(Cle).append(Valeur ? ":1;" : ":0;");
}

void Class_Parametre_serveur_http::AjouterCardinal(std::string& Ligne, std::string_view Cle,
                                                   std::uint32_t Valeur) {
    Ligne.append("CARDINAL:").append(Cle).append(":").append(std::to_string(Valeur)).append(";");
}

std::string Class_Parametre_serveur_http::ComposerLigne() const {
    std::string l(kVersion);
    l += ';';
    AjouterChaine(l, "Port", Port);
    AjouterBooleen(l, "CompressionHTTP", CompressionHTTP);
    AjouterBooleen(l, "Autopublication", true);
    AjouterBooleen(l, "PreciserNomPageAccueil", PreciserNomPageAccueil);
    AjouterBooleen(l, "PreciserNomEspaceEnseignants", PreciserNomEspaceEnseignants);
    AjouterBooleen(l, "PreciserNomEspaceEtudiants", PreciserNomEspaceEtudiants);
    AjouterBooleen(l, "PreciserNomEspaceInvites", PreciserNomEspaceInvites);
    AjouterChaine(l, "NomPageAccueil", NomPageAccueil);
    AjouterChaine(l, "NomPageEnseignants", NomPageEnseignants);
    AjouterChaine(l, "NomPageEtudiants", NomPageEtudiants);
    AjouterChaine(l, "NomEspaceInvites", NomEspaceInvites);
    AjouterBooleen(l, "IntegrerLesKRNPourLesEnseignants", IntegrerLesKRNPourLesEnseignants);
    AjouterBooleen(l, "IntegrerLesKRNPourLesEtudiants", IntegrerLesKRNPourLesEtudiants);
    AjouterBooleen(l, "IntegrerLesKRNPourLesDiplomes", IntegrerLesKRNPourLesDiplomes);
    AjouterBooleen(l, "IntegrerLesKRNPourLesSalles", IntegrerLesKRNPourLesSalles);
    AjouterCardinal(l, "DelaiDePublication", DelaiDePublication);
    for (const TLimite& limite : Limites())
        if (this->*limite.Champ != limite.Defaut) AjouterCardinal(l, limite.Cle, this->*limite.Champ);
    return l;
}

void Class_Parametre_serveur_http::Enregistrer() {
    Ligne = ComposerLigne();
    const std::string contenu = Ligne + "\r\n";
    plateforme::TFileStream fichier(CheminFichier(), plateforme::fmCreate | plateforme::fmShareExclusive);
    fichier.WriteBuffer(contenu.data(), static_cast<std::int64_t>(contenu.size()));
}

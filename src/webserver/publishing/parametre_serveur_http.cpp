#include "webserver/publishing/parametre_serveur_http.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <limits>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/results/puits_erreurs.h"
#include "platform/files/dossier_programme.h"
#include "platform/files/lecture_fiable.h"
#include "platform/files/remplacement_fichier.h"
#include "platform/streams/flux_erreurs.h"
#include "platform/text/texte_cp1252.h"
#include "platform/text/valeurs_reglages.h"
#include "webserver/http/proxys_confiance.h"
#include "webserver/publishing/pool_appels.h"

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

// The file is meant to hold one short line; a larger one is read up to this size (its last line end before
// it), the rest being left with a line in the log.
constexpr std::size_t kTailleMaxFichier = std::size_t{4} << 20;
// Of the unreadable items, and of the lines without their final ";", the first ones named one by one in
// the log; the others are counted.
constexpr std::size_t kNommes = 3;

bool Blanc(char c) {
    return c == ' ' || c == '\t';
}

std::string_view SansBlancs(std::string_view Texte) {
    while (!Texte.empty() && Blanc(Texte.front()))
        Texte.remove_prefix(1);
    while (!Texte.empty() && Blanc(Texte.back()))
        Texte.remove_suffix(1);
    return Texte;
}

// A piece of the file as the log quotes it: control characters written "\xNN", cut at 60 characters.
std::string Citation(std::string_view Texte) {
    return plateforme::CitationReglage(Texte);
}

// An item "<type>:<key>:<value>" of one of the three types, with a key.
bool ElementLisible(std::string_view Piece) {
    const std::size_t a = Piece.find(':');
    if (a == std::string_view::npos) return false;
    const std::string_view type = Piece.substr(0, a);
    if (type != "STRING" && type != "BOOLEAN" && type != "CARDINAL") return false;
    const std::size_t b = Piece.find(':', a + 1);
    return b != std::string_view::npos && b > a + 1;
}

// The next line of Reste, taken off it: a line ends at LF, CR LF or a CR alone. CrSeul: set when a CR alone
// ended a line that text follows.
std::string_view LigneSuivante(std::string_view& Reste, bool& CrSeul) {
    const std::size_t fin = Reste.find_first_of("\r\n");
    const std::string_view ligne = Reste.substr(0, fin);
    if (fin == std::string_view::npos) {
        Reste = {};
    } else if (Reste[fin] == '\r' && fin + 1 < Reste.size() && Reste[fin + 1] == '\n') {
        Reste.remove_prefix(fin + 2);
    } else {
        if (Reste[fin] == '\r' && fin + 1 < Reste.size()) CrSeul = true;
        Reste.remove_prefix(fin + 1);
    }
    return ligne;
}

}  // namespace

Class_Parametre_serveur_http::Class_Parametre_serveur_http() {
    Charger();
}

std::string Class_Parametre_serveur_http::CheminFichier() const {
    return plateforme::DossierProgramme() + NomFichier;
}

bool Class_Parametre_serveur_http::Chercher(std::string_view Type, std::string_view Cle,
                                            std::string_view& Valeur, bool Entier) const {
    if (indexe_) {
        std::string cle(Type);
        cle.append(":").append(Cle);
        const auto i = derniers_.find(cle);
        if (i == derniers_.end()) return false;
        Valeur = Entier ? i->second : i->second.substr(0, i->second.find(':'));
        return true;
    }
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
        Valeur = Entier ? valeur : valeur.substr(0, valeur.find(':'));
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
    bool b = Defaut;
    if (Chercher("BOOLEAN", Cle, valeur) && plateforme::BooleenReglage(valeur, b)) return b;
    return Defaut;
}

std::uint32_t Class_Parametre_serveur_http::LireCardinal(std::string_view Cle, std::uint32_t Defaut) const {
    std::string_view valeur;
    std::uint32_t n = 0;
    if (Chercher("CARDINAL", Cle, valeur) && LireDecimalParametre(valeur, n)) return n;
    return Defaut;
}

void Class_Parametre_serveur_http::LireFichier(const std::string& Chemin) {
    const std::string nom(kNomFichier);
    std::string contenu;
    {
        // Reached through trusted links only, a regular file only, never waited on (lecture_fiable.h): what
        // another account's link leads to is never read, nor quoted below. A missing file reads as the empty
        // line.
        std::string refus;
        const int erreur = plateforme::LireFichierParChemin(Chemin, contenu, refus, kTailleMaxFichier + 1);
        if (erreur == ENOENT) return;
        if (erreur != 0 && erreur != EFBIG)
            throw plateforme::EFOpenError("Impossible d'ouvrir le fichier \"" + Chemin +
                                          "\" : " + plateforme::RaisonLecture(erreur, refus));
    }
    // The program's text is CP1252; a file saved in UTF-8 (an editor's, with the byte-order mark or
    // without it) reads as the same text in CP1252.
    const bool marque = plateforme::SansMarqueOrdreOctets(contenu).size() != contenu.size();
    if (marque) contenu.erase(0, 3);
    if (marque || plateforme::DejaUtf8(contenu)) contenu = plateforme::Utf8VersCp1252(contenu);
    if (contenu.size() > kTailleMaxFichier) {
        // Whole lines only (else whole items): a value cut by the size would be read as another value.
        contenu.resize(kTailleMaxFichier);
        std::size_t fin = contenu.find_last_of("\r\n");
        if (fin == std::string::npos) fin = contenu.rfind(';');
        contenu.resize(fin == std::string::npos ? 0 : fin + 1);
        Avertir(nom + " : fichier de plus de " + std::to_string(kTailleMaxFichier) +
                " octets ; lu jusqu'\xe0 l'octet " + std::to_string(contenu.size()) +
                ", la suite est ignor\xe9"
                "e");
    }

    // The first line that is not blank holds the version text, then items; the items of the later lines
    // are read as if they followed on it (the window writes them all back on that one line). Blanks around
    // a line are not read. A line that does not end with ";" is kept (its number, where its last piece
    // starts in Ligne): the notice that its line end ended that piece is given below only when the piece
    // is read as an item (not when it is unreadable, the version text, or after an empty piece).
    struct TSansPointVirgule {
        std::size_t Numero;
        std::size_t Debut;
    };
    std::vector<TSansPointVirgule> sansPointVirgule;
    std::size_t ligneSansVersion = 0;  // the number of the first line when it has no version text
    bool crSeul = false;
    std::string_view reste = contenu;
    for (std::size_t numero = 1; !reste.empty(); ++numero) {
        const std::string_view texte = SansBlancs(LigneSuivante(reste, crSeul));
        if (texte.empty()) continue;
        if (!Ligne.empty()) {
            if (Ligne.back() != ';') Ligne += ';';
        } else if (ElementLisible(texte.substr(0, texte.find(';')))) {
            // No version text: the first item is read as an item rather than skipped as the version.
            Ligne.assign(kVersion).append(";");
            ligneSansVersion = numero;
        }
        const std::size_t debut = Ligne.size();
        Ligne.append(texte);
        if (texte.back() != ';') {
            const std::size_t dernier = texte.rfind(';');
            sansPointVirgule.push_back(
                {numero, debut + (dernier == std::string_view::npos ? 0 : dernier + 1)});
        }
    }
    // A file left empty (a save cut short by an older version, a hand edit) would silently publish on port
    // 80 with every default.
    if (Ligne.empty())
        Avertir(nom +
                " : fichier vide ; aucun r\xe9glage lu, chaque valeur prend son d\xe9"
                "faut (Port " +
                std::string(kPortDefaut) + ")");

    // The pieces as the readers below take them: the first one is the version text; then the items, up to
    // the first empty piece (";;"), which ends them; a piece that is no item is skipped.
    std::vector<std::pair<std::size_t, std::string_view>> sansPointVirguleLus;  // named in the log
    std::size_t nombreSansPointVirgule = 0;
    std::vector<std::string_view> illisibles;
    std::size_t nombreIllisibles = 0;
    std::string_view nonLu;  // what follows an empty piece, when it holds more than ";" and blanks
    const std::string_view ligne = Ligne;
    std::size_t position = ligne.find(';');
    std::size_t suivant = 0;  // the next entry of sansPointVirgule not behind position
    while (position != std::string_view::npos && ++position < ligne.size()) {
        const std::size_t fin = std::min(ligne.find(';', position), ligne.size());
        const std::string_view piece = ligne.substr(position, fin - position);
        if (piece.empty()) {
            const std::string_view suite = ligne.substr(position + 1);
            if (suite.find_first_not_of("; \t") != std::string_view::npos) nonLu = suite;
            break;
        }
        if (!ElementLisible(piece)) {
            if (illisibles.size() < kNommes) illisibles.push_back(piece);
            ++nombreIllisibles;
        } else {
            while (suivant < sansPointVirgule.size() && sansPointVirgule[suivant].Debut < position)
                ++suivant;
            if (suivant < sansPointVirgule.size() && sansPointVirgule[suivant].Debut == position) {
                if (sansPointVirguleLus.size() < kNommes)
                    sansPointVirguleLus.emplace_back(sansPointVirgule[suivant].Numero, piece);
                ++nombreSansPointVirgule;
            }
        }
        position = fin;
    }

    if (ligneSansVersion != 0) {
        const std::string_view premier = ligne.substr(kVersion.size() + 1);
        Avertir(nom + " : ligne " + std::to_string(ligneSansVersion) + " sans texte de version (" +
                std::string(kVersion) + ";) ; son premier \xe9l\xe9ment " +
                Citation(premier.substr(0, premier.find(';'))) + " est lu comme un \xe9l\xe9ment");
    }
    for (const auto& [numero, piece] : sansPointVirguleLus)
        Avertir(nom + " : ligne " + std::to_string(numero) +
                " sans \";\" final : son dernier \xe9l\xe9ment " + Citation(piece) +
                " est lu jusqu'\xe0 la fin de la ligne");
    if (nombreSansPointVirgule > sansPointVirguleLus.size())
        Avertir(nom + " : " + std::to_string(nombreSansPointVirgule - sansPointVirguleLus.size()) +
                " autre(s) ligne(s) sans \";\" final, leur dernier \xe9l\xe9ment lu jusqu'\xe0 la fin de la "
                "ligne");
    if (crSeul) Avertir(nom + " : fins de ligne CR seules, lues comme des fins de ligne");
    if (!nonLu.empty())
        Avertir(nom + " : \xe9l\xe9ment vide (\";;\") : ce qui le suit n'est pas lu, " + Citation(nonLu));
    for (const std::string_view piece : illisibles)
        Avertir(nom + " : \xe9l\xe9ment " + Citation(piece) +
                " illisible (attendu : STRING, BOOLEAN ou CARDINAL, \":\", la cl\xe9, \":\", la valeur) ; "
                "ignor\xe9");
    if (nombreIllisibles > illisibles.size())
        Avertir(nom + " : " + std::to_string(nombreIllisibles - illisibles.size()) +
                " autre(s) \xe9l\xe9ment(s) illisible(s) ignor\xe9(s)");
}

void Class_Parametre_serveur_http::Charger() {
    Ligne.clear();
    Avertissements.clear();
    ValeursRefusees.clear();
    LireFichier(CheminFichier());

    // The items as the readers take them (Chercher): after the version text, up to the first empty piece;
    // of a type and key, the last one.
    struct TFinIndex {
        Class_Parametre_serveur_http& P;
        ~TFinIndex() {
            P.derniers_.clear();
            P.indexe_ = false;
        }
    } finIndex{*this};
    derniers_.clear();
    std::string_view reste = Ligne;
    for (std::size_t fin = reste.find(';'); fin != std::string_view::npos && fin + 1 < reste.size();) {
        reste.remove_prefix(fin + 1);
        fin = reste.find(';');
        const std::string_view piece = reste.substr(0, fin);
        if (piece.empty()) break;
        const std::size_t a = piece.find(':');
        const std::size_t b = a == std::string_view::npos ? a : piece.find(':', a + 1);
        if (b != std::string_view::npos) derniers_[piece.substr(0, b)] = piece.substr(b + 1);
    }
    indexe_ = true;

    PortRefuse.reset();
    Port = std::string(kPortDefaut);
    std::string_view port;
    if (Chercher("STRING", "Port", port)) {
        std::string erreur;
        if (PortValide(port, erreur)) {
            Port = std::string(port);
        } else {
            PortRefuse = std::string(port);
            std::string_view brut;
            Chercher("STRING", "Port", brut, true);
            GarderRefus("Port", brut, std::string(kPortDefaut));
            Avertir(std::string(kNomFichier) + " : " + erreur +
                    " Valeur par d\xe9"
                    "faut " +
                    std::string(kPortDefaut) +
                    " gard\xe9"
                    "e ; la publication ne d\xe9marre pas tant qu'un port n'est pas saisi.");
        }
    }
    CompressionHTTP = BooleenLu("CompressionHTTP", true);
    PreciserNomPageAccueil = BooleenLu("PreciserNomPageAccueil", false);
    PreciserNomEspaceEnseignants = BooleenLu("PreciserNomEspaceEnseignants", false);
    PreciserNomEspaceEtudiants = BooleenLu("PreciserNomEspaceEtudiants", false);
    PreciserNomEspaceInvites = BooleenLu("PreciserNomEspaceInvites", false);
    // The four names as they stand once the whole file is read, each by the rule of the window's entry and
    // one name per space; a refused one learns which names the others keep before it takes one.
    for (int espace = 0; espace < 4; ++espace) {
        std::string_view nom;
        NomPage(espace) = std::string(Chercher("STRING", ClePage(espace), nom) ? nom : NomPageDefaut(espace));
    }
    VerifierNomsPages({});
    IntegrerLesKRNPourLesEnseignants = BooleenLu("IntegrerLesKRNPourLesEnseignants", false);
    IntegrerLesKRNPourLesEtudiants = BooleenLu("IntegrerLesKRNPourLesEtudiants", false);
    IntegrerLesKRNPourLesDiplomes = BooleenLu("IntegrerLesKRNPourLesDiplomes", false);
    IntegrerLesKRNPourLesSalles = BooleenLu("IntegrerLesKRNPourLesSalles", false);
    DelaiDePublication = kDelaiDefaut;
    std::string_view delai;
    if (Chercher("CARDINAL", "DelaiDePublication", delai)) {
        std::uint32_t n = 0;
        if (LireDecimalParametre(delai, n) && n >= kDelaiMin && n <= kDelaiMax)
            DelaiDePublication = n;
        else {
            RefuserValeur(
                "DelaiDePublication", delai,
                "pas un nombre de " + std::to_string(kDelaiMin) + " \xe0 " + std::to_string(kDelaiMax),
                std::to_string(kDelaiDefaut));
            std::string_view brut;
            Chercher("CARDINAL", "DelaiDePublication", brut, true);
            GarderRefus("DelaiDePublication", brut, std::to_string(kDelaiDefaut));
        }
    }
    for (const TLimite& l : Limites()) {
        this->*l.Champ = l.Defaut;
        std::string_view texte;
        if (!Chercher("CARDINAL", l.Cle, texte)) continue;
        std::uint32_t valeur = 0;
        std::string_view brut;
        Chercher("CARDINAL", l.Cle, brut, true);
        if (!LireDecimalParametre(texte, valeur)) {
            GarderRefus(l.Cle, brut, "");
            Avertir(std::string(kNomFichier) + " : " + l.Cle + " " + Citation(texte) +
                    " n'est pas un nombre ; valeur par d\xe9"
                    "faut " +
                    std::to_string(l.Defaut) +
                    " gard\xe9"
                    "e");
        } else if (valeur == 0 && !l.ZeroArrete) {
            GarderRefus(l.Cle, brut, "");
            Avertir(std::string(kNomFichier) + " : " + l.Cle +
                    " ne peut valoir 0 ; valeur par d\xe9"
                    "faut " +
                    std::to_string(l.Defaut) +
                    " gard\xe9"
                    "e");
        } else {
            this->*l.Champ = valeur;
        }
    }
    SessionsParCompte = kSessionsParCompteDefaut;
    std::string_view parCompte;
    if (Chercher("CARDINAL", "SessionsParCompte", parCompte)) {
        std::uint32_t n = 0;
        if (!LireDecimalParametre(parCompte, n) || n > kSessionsParCompteMax) {
            std::string_view brut;
            Chercher("CARDINAL", "SessionsParCompte", brut, true);
            GarderRefus("SessionsParCompte", brut, "");
            Avertir(std::string(kNomFichier) + " : SessionsParCompte " + Citation(parCompte) +
                    " n'est pas un nombre de 0 \xe0 " + std::to_string(kSessionsParCompteMax) +
                    " ; valeur par d\xe9"
                    "faut " +
                    std::to_string(kSessionsParCompteDefaut) +
                    " gard\xe9"
                    "e");
        } else
            SessionsParCompte = n;
    }
    ThreadsAppelsFonction.reset();
    std::string_view threads;
    if (Chercher("CARDINAL", "ThreadsAppelsFonction", threads)) {
        std::uint32_t n = 0;
        if (!LireDecimalParametre(threads, n) || n > kThreadsAppelsMax) {
            std::string_view brut;
            Chercher("CARDINAL", "ThreadsAppelsFonction", brut, true);
            GarderRefus("ThreadsAppelsFonction", brut, "");
            Avertir(std::string(kNomFichier) + " : ThreadsAppelsFonction " + Citation(threads) +
                    " n'est pas un nombre de 0 \xe0 " + std::to_string(kThreadsAppelsMax) +
                    " ; un thread par processeur");
        } else
            ThreadsAppelsFonction = n;
    }
    std::string_view proxys;
    ProxysDeConfiance = Chercher("STRING", "ProxysDeConfiance", proxys, true) ? std::string(proxys) : "";
    std::string motRefuse;
    if (ProxysDeConfiance.size() > kLongueurProxysMax) {
        GarderRefus("ProxysDeConfiance", proxys, "");
        RefuserValeur("ProxysDeConfiance", ProxysDeConfiance,
                      "plus de " + std::to_string(kLongueurProxysMax) + " caract\xe8res", "(aucun proxy)");
        ProxysDeConfiance.clear();
    } else if (!TProxysDeConfiance::Lire(ProxysDeConfiance, motRefuse)) {
        GarderRefus("ProxysDeConfiance", proxys, "");
        Avertir(std::string(kNomFichier) + " : ProxysDeConfiance " + Citation(motRefuse) +
                " n'est ni une adresse ni un r\xe9seau ; aucun proxy n'est cru");
        ProxysDeConfiance.clear();
    }
    enregistre_ = ComposerLigne();
    lu_ = Ligne;
}

void Class_Parametre_serveur_http::Avertir(std::string Texte) {
    if (!muet_) SignalerErreur("ServeurHttp", plateforme::Cp1252VersUtf8(Texte));
    Avertissements.push_back(std::move(Texte));
}

bool Class_Parametre_serveur_http::BooleenLu(std::string_view Cle, bool Defaut) {
    std::string_view texte;
    if (!Chercher("BOOLEAN", Cle, texte)) return Defaut;
    bool valeur = Defaut;
    if (plateforme::BooleenReglage(texte, valeur)) return valeur;
    RefuserValeur(Cle, texte, "ni oui ni non : 1, oui, true, vrai / 0, non, false, faux", Defaut ? "1" : "0");
    Chercher("BOOLEAN", Cle, texte, true);
    GarderRefus(Cle, texte, Defaut ? "1" : "0");
    return Defaut;
}

void Class_Parametre_serveur_http::GarderRefus(std::string_view Cle, std::string_view Texte,
                                               std::string Remplacant) {
    for (TValeurRefusee& r : ValeursRefusees)
        if (r.Cle == Cle) {
            r.Remplacant = std::move(Remplacant);
            return;
        }
    ValeursRefusees.push_back({std::string(Cle), std::string(Texte), std::move(Remplacant)});
}

void Class_Parametre_serveur_http::ReglageChoisi(std::string_view Cle) {
    std::erase_if(ValeursRefusees, [&](const TValeurRefusee& r) { return r.Cle == Cle; });
}

void Class_Parametre_serveur_http::RefuserValeur(std::string_view Cle, std::string_view Valeur,
                                                 const std::string& Raison, std::string_view Defaut) {
    Avertir(std::string(kNomFichier) + " : " + std::string(Cle) + " " + Citation(Valeur) + " refus\xe9 (" +
            Raison +
            ") ; valeur par d\xe9"
            "faut " +
            std::string(Defaut) +
            " gard\xe9"
            "e");
}

std::string& Class_Parametre_serveur_http::NomPage(int Espace) {
    switch (Espace) {
        case 0:
            return NomPageAccueil;
        case 1:
            return NomPageEnseignants;
        case 2:
            return NomPageEtudiants;
        default:
            return NomEspaceInvites;
    }
}

const std::string& Class_Parametre_serveur_http::NomPage(int Espace) const {
    return const_cast<Class_Parametre_serveur_http*>(this)->NomPage(Espace);
}

std::string_view Class_Parametre_serveur_http::NomPageDefaut(int Espace) {
    static constexpr std::string_view kDefauts[] = {"", "enseignant", "etudiant", "invite"};
    return kDefauts[std::clamp(Espace, 0, 3)];
}

std::string_view Class_Parametre_serveur_http::ClePage(int Espace) {
    static constexpr std::string_view kCles[] = {"NomPageAccueil", "NomPageEnseignants", "NomPageEtudiants",
                                                 "NomEspaceInvites"};
    return kCles[std::clamp(Espace, 0, 3)];
}

ERefusNomPage Class_Parametre_serveur_http::VerifierNomPage(int Espace, std::string_view Nom) const {
    return RegleNomPage(Espace, Nom,
                        {NomPageAccueil, NomPageEnseignants, NomPageEtudiants, NomEspaceInvites});
}

namespace {

bool MemeNomPage(std::string_view a, std::string_view b) {
    const auto bas = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return bas(x) == bas(y); });
}

}  // namespace

std::array<ERefusNomPage, 4> Class_Parametre_serveur_http::RegleNomsPages(
    std::array<std::string, 4>& Noms, const std::function<bool(std::string_view)>& Reserve) {
    std::array<ERefusNomPage, 4> refus{};
    for (std::size_t espace = 0; espace < 4; ++espace) {
        const std::string& nom = Noms[espace];
        if (const ERefusNomPage r = RegleNomPage(static_cast<int>(espace), nom, {});
            r != ERefusNomPage::Aucun)
            refus[espace] = r;
        else if (!nom.empty() && Reserve && Reserve(nom))
            refus[espace] = ERefusNomPage::Reserve;
    }
    // Two spaces kept under one name: the one that does not hold its default gives way (the later of two
    // that both chose theirs). Each turn takes one space out of those kept, so the turns end.
    for (bool double_ = true; double_;) {
        double_ = false;
        for (std::size_t a = 0; a < 4 && !double_; ++a)
            for (std::size_t b = a + 1; b < 4 && !double_; ++b) {
                if (refus[a] != ERefusNomPage::Aucun || refus[b] != ERefusNomPage::Aucun ||
                    !MemeNomPage(Noms[a], Noms[b]))
                    continue;
                double_ = true;
                refus[Noms[b] != NomPageDefaut(static_cast<int>(b)) ? b : a] = ERefusNomPage::DejaUtilise;
            }
    }
    // The spaces without a name take one that no other space holds, rather than a default another space
    // chose: a name kept thus keeps its space, and an address published under it never leads to another
    // space. The home page's default (the root) is never another space's name.
    std::array<bool, 4> nomme{};
    for (std::size_t espace = 0; espace < 4; ++espace)
        nomme[espace] = refus[espace] == ERefusNomPage::Aucun;
    for (std::size_t espace = 0; espace < 4; ++espace) {
        if (nomme[espace]) continue;
        const std::string defaut(NomPageDefaut(static_cast<int>(espace)));
        for (int numero = 1;; ++numero) {
            const std::string nom = numero == 1 ? defaut : defaut + std::to_string(numero);
            bool libre = nom.empty() || !Reserve || !Reserve(nom);
            for (std::size_t autre = 0; autre < 4 && libre; ++autre)
                libre = autre == espace || !nomme[autre] || !MemeNomPage(Noms[autre], nom);
            if (!libre) continue;
            Noms[espace] = nom;
            break;
        }
        nomme[espace] = true;
    }
    return refus;
}

void Class_Parametre_serveur_http::VerifierNomsPages(const std::function<bool(std::string_view)>& Reserve) {
    std::array<std::string, 4> noms = {NomPageAccueil, NomPageEnseignants, NomPageEtudiants,
                                       NomEspaceInvites};
    const std::array<ERefusNomPage, 4> refus = RegleNomsPages(noms, Reserve);
    for (int espace = 0; espace < 4; ++espace) {
        const auto e = static_cast<std::size_t>(espace);
        if (refus[e] == ERefusNomPage::Aucun) continue;
        RefuserValeur(ClePage(espace), NomPage(espace), RaisonRefusNomPage(refus[e]), "\"" + noms[e] + "\"");
        // The file's text is kept for a name the file holds, or for the stand-in of a name it held.
        const auto garde = std::find_if(ValeursRefusees.begin(), ValeursRefusees.end(),
                                        [&](const TValeurRefusee& r) { return r.Cle == ClePage(espace); });
        std::string_view brut;
        if (garde != ValeursRefusees.end() && garde->Remplacant == NomPage(espace))
            garde->Remplacant = noms[e];
        else if (Chercher("STRING", ClePage(espace), brut, true) &&
                 brut.substr(0, brut.find(':')) == NomPage(espace))
            GarderRefus(ClePage(espace), brut, noms[e]);
        NomPage(espace) = noms[e];
    }
}

ERefusNomPage Class_Parametre_serveur_http::RegleNomPage(int Espace, std::string_view Nom,
                                                         const std::array<std::string_view, 4>& Noms) {
    if (Nom.empty()) return Espace == 0 ? ERefusNomPage::Aucun : ERefusNomPage::Vide;
    if (Nom.size() > kLongueurNomMax) return ERefusNomPage::TropLong;
    // A name is one segment of the space's address, reached as it is written: the characters a browser
    // sends unchanged in a path segment (RFC 3986's unreserved characters and sub-delimiters, "@", and "["
    // "]", which browsers leave too), but ":" and ";", which the file cannot hold; with no dot segment that a
    // browser would resolve (".", "..") nor a name the server refuses as hidden or climbing (a leading ".",
    // ".."). Whatever a browser encodes, cuts or reads apart (a blank, "?", "#", "%", "/", "\", a character
    // past ASCII, which the file holds in CP1252 and a browser sends in UTF-8) is refused.
    static constexpr std::string_view kPonctuation = "-._~!$&'()*+,=@[]";
    for (const char c : Nom) {
        const bool permis = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                            kPonctuation.find(c) != std::string_view::npos;
        if (!permis) return ERefusNomPage::CaractereInterdit;
    }
    if (Nom.front() == '.' || Nom.find("..") != std::string_view::npos)
        return ERefusNomPage::CaractereInterdit;
    for (int autre = 0; autre < 4; ++autre)
        if (autre != Espace && !Nom.empty() && MemeNomPage(Noms[static_cast<std::size_t>(autre)], Nom))
            return ERefusNomPage::DejaUtilise;
    return ERefusNomPage::Aucun;
}

std::string Class_Parametre_serveur_http::RaisonRefusNomPage(ERefusNomPage Refus) {
    switch (Refus) {
        case ERefusNomPage::Vide:
            return "vide";
        case ERefusNomPage::DejaUtilise:
            return "d\xe9j\xe0 le nom d'un autre espace";
        case ERefusNomPage::Reserve:
            return "mot r\xe9serv\xe9 du serveur";
        case ERefusNomPage::CaractereInterdit:
            return "caract\xe8re interdit : lettres sans accent, chiffres et - . _ ~ ! $ & ' ( ) * + , = @ "
                   "[ ] seulement, le \".\" ni en t\xeate ni doubl\xe9, pour qu'un navigateur envoie "
                   "l'adresse telle qu'elle est \xe9"
                   "crite";
        case ERefusNomPage::TropLong:
            return "plus de " + std::to_string(kLongueurNomMax) + " caract\xe8res";
        case ERefusNomPage::NonEnregistre:
            return "non enregistr\xe9 : " + std::string(kNomFichier) +
                   " n'a pas pu \xea"
                   "tre \xe9"
                   "crit";
        case ERefusNomPage::Aucun:
            break;
    }
    return "";
}

bool Class_Parametre_serveur_http::PortValide(std::string_view Port, std::string& Erreur) {
    // The program's one rule for a port setting: the text is the number the listener takes.
    const std::string raison = plateforme::RaisonRefusPort(Port);
    if (raison.empty()) return true;
    Erreur = "Le port HTTP " + Citation(Port) + " n'est pas valide : " + raison + ".";
    return false;
}

const std::vector<Class_Parametre_serveur_http::TLimite>& Class_Parametre_serveur_http::Limites() {
    static const std::vector<TLimite> limites = {
        {"SessionsParAdresse", &Class_Parametre_serveur_http::SessionsParAdresse, 1000, true},
        {"OuverturesSessionParMinute", &Class_Parametre_serveur_http::OuverturesSessionParMinute, 600, true},
        {"OuverturesSessionParMinutePrefixe",
         &Class_Parametre_serveur_http::OuverturesSessionParMinutePrefixe, 1800, true},
        {"DelaiOuvertureSession", &Class_Parametre_serveur_http::DelaiOuvertureSession, 60, false},
        {"EchecsMotDePasseParAdresse", &Class_Parametre_serveur_http::EchecsMotDePasseParAdresse, 10, true},
        {"EchecsMotDePasseParCompte", &Class_Parametre_serveur_http::EchecsMotDePasseParCompte, 5, true},
        {"DelaiMaxEchecsMotDePasse", &Class_Parametre_serveur_http::DelaiMaxEchecsMotDePasse, 60, true},
        {"FenetreEchecsMotDePasse", &Class_Parametre_serveur_http::FenetreEchecsMotDePasse, 600, false},
        {"BlocageEchecsMotDePasse", &Class_Parametre_serveur_http::BlocageEchecsMotDePasse, 600, false},
        {"ConnexionsParAdresse", &Class_Parametre_serveur_http::ConnexionsParAdresse, 256, true},
        {"MemoireReponsesEnAttente", &Class_Parametre_serveur_http::MemoireReponsesEnAttente, 256, true},
        {"DisqueReponsesEnAttente", &Class_Parametre_serveur_http::DisqueReponsesEnAttente, 4096, true},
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
    // A field that the reading would refuse (set by code, not through a rule) is written as its default; a
    // value the reading refused is written as the file held it while its field holds the stand-in.
    std::string erreur;
    // The names as the reading takes them: the four as they stand, by the one rule.
    std::array<std::string, 4> noms = {NomPageAccueil, NomPageEnseignants, NomPageEtudiants,
                                       NomEspaceInvites};
    RegleNomsPages(noms, {});
    const auto nom = [&](int espace) -> const std::string& { return noms[static_cast<std::size_t>(espace)]; };
    // A value the reading refused, while its field still holds the stand-in: the file's own text of it.
    const auto ajouter = [&](std::string& Ligne, std::string_view Type, std::string_view Cle,
                             std::string_view Valeur) {
        for (const TValeurRefusee& r : ValeursRefusees)
            if (r.Cle == Cle && r.Remplacant == Valeur) Valeur = r.Texte;
        Ligne.append(Type).append(":").append(Cle).append(":").append(Valeur).append(";");
    };
    const auto booleen = [&](std::string& Ligne, std::string_view Cle, bool Valeur) {
        ajouter(Ligne, "BOOLEAN", Cle, Valeur ? "1" : "0");
    };
    std::string l(kVersion);
    l += ';';
    ajouter(l, "STRING", "Port", PortValide(Port, erreur) ? std::string_view(Port) : kPortDefaut);
    booleen(l, "CompressionHTTP", CompressionHTTP);
    AjouterBooleen(l, "Autopublication", true);
    booleen(l, "PreciserNomPageAccueil", PreciserNomPageAccueil);
    booleen(l, "PreciserNomEspaceEnseignants", PreciserNomEspaceEnseignants);
    booleen(l, "PreciserNomEspaceEtudiants", PreciserNomEspaceEtudiants);
    booleen(l, "PreciserNomEspaceInvites", PreciserNomEspaceInvites);
    for (int espace = 0; espace < 4; ++espace)
        ajouter(l, "STRING", ClePage(espace), nom(espace));
    booleen(l, "IntegrerLesKRNPourLesEnseignants", IntegrerLesKRNPourLesEnseignants);
    booleen(l, "IntegrerLesKRNPourLesEtudiants", IntegrerLesKRNPourLesEtudiants);
    booleen(l, "IntegrerLesKRNPourLesDiplomes", IntegrerLesKRNPourLesDiplomes);
    booleen(l, "IntegrerLesKRNPourLesSalles", IntegrerLesKRNPourLesSalles);
    ajouter(
        l, "CARDINAL", "DelaiDePublication",
        std::to_string(DelaiDePublication >= kDelaiMin && DelaiDePublication <= kDelaiMax ? DelaiDePublication
                                                                                          : kDelaiDefaut));
    // The values below have no field in the window: one the reading refused is written back as the file held
    // it while its field holds the default that stands in for it.
    const auto refuse = [&](std::string_view Type, std::string_view Cle, bool AuDefaut) {
        if (!AuDefaut) return;
        for (const TValeurRefusee& r : ValeursRefusees)
            if (r.Cle == Cle) l.append(Type).append(":").append(Cle).append(":").append(r.Texte).append(";");
    };
    for (const TLimite& limite : Limites())
        if (this->*limite.Champ != limite.Defaut && (this->*limite.Champ != 0 || limite.ZeroArrete))
            AjouterCardinal(l, limite.Cle, this->*limite.Champ);
        else
            refuse("CARDINAL", limite.Cle, this->*limite.Champ == limite.Defaut);
    if (SessionsParCompte != kSessionsParCompteDefaut && SessionsParCompte <= kSessionsParCompteMax)
        AjouterCardinal(l, "SessionsParCompte", SessionsParCompte);
    else
        refuse("CARDINAL", "SessionsParCompte", SessionsParCompte == kSessionsParCompteDefaut);
    if (ThreadsAppelsFonction && *ThreadsAppelsFonction <= kThreadsAppelsMax)
        AjouterCardinal(l, "ThreadsAppelsFonction", *ThreadsAppelsFonction);
    else
        refuse("CARDINAL", "ThreadsAppelsFonction", !ThreadsAppelsFonction);
    std::string motRefuse;
    if (!ProxysDeConfiance.empty() && ProxysDeConfiance.size() <= kLongueurProxysMax &&
        TProxysDeConfiance::Lire(ProxysDeConfiance, motRefuse))
        AjouterChaine(l, "ProxysDeConfiance", ProxysDeConfiance);
    else
        refuse("STRING", "ProxysDeConfiance", ProxysDeConfiance.empty());
    return l;
}

std::uint32_t Class_Parametre_serveur_http::NombreThreadsAppels() const {
    if (ThreadsAppelsFonction) return *ThreadsAppelsFonction;
    // The processors the program may run on: all of the machine's (hardware_concurrency) unless its
    // affinity (taskset, a cgroup's cpuset) gives it fewer.
    const std::size_t permis = TPoolAppels::ProcesseursDisponibles();
    const std::size_t machine = std::max(1u, std::thread::hardware_concurrency());
    return static_cast<std::uint32_t>(
        std::clamp<std::size_t>(std::min(permis, machine), 1, kThreadsAppelsMax));
}

namespace {

// The items of a line ("<type>:<key>:<value>" after the version text, up to the first empty piece): each
// "<type>:<key>" with its whole item, in order; a later item of a key replaces the earlier one.
std::vector<std::pair<std::string, std::string>> ItemsLigne(std::string_view Ligne) {
    std::vector<std::pair<std::string, std::string>> items;
    std::size_t debut = Ligne.find(';');
    while (debut != std::string_view::npos && debut + 1 < Ligne.size()) {
        const std::size_t fin = Ligne.find(';', debut + 1);
        const std::string_view piece =
            Ligne.substr(debut + 1, fin == std::string_view::npos ? fin : fin - debut - 1);
        if (piece.empty()) break;
        const std::size_t a = piece.find(':');
        const std::size_t b = a == std::string_view::npos ? a : piece.find(':', a + 1);
        if (b != std::string_view::npos) {
            std::string cle(piece.substr(0, b));
            const auto meme =
                std::find_if(items.begin(), items.end(), [&](const auto& i) { return i.first == cle; });
            if (meme != items.end()) items.erase(meme);
            items.emplace_back(std::move(cle), std::string(piece));
        }
        debut = fin;
    }
    return items;
}

const std::string* ItemDe(const std::vector<std::pair<std::string, std::string>>& Items,
                          const std::string& Cle) {
    for (const auto& [cle, item] : Items)
        if (cle == Cle) return &item;
    return nullptr;
}

}  // namespace

void Class_Parametre_serveur_http::Enregistrer() {
    // The file as it stands now, read without a word in the log (its reading at start said what does not
    // read): for the refused values and for what another writer (the administrator's hand) changed since
    // this copy read or wrote it.
    Class_Parametre_serveur_http actuel(*this);
    actuel.Ligne.clear();
    actuel.Avertissements.clear();
    actuel.muet_ = true;
    bool lu = true;
    try {
        actuel.LireFichier(CheminFichier());
    } catch (const std::exception&) {
        lu = false;  // unreadable now: the refused texts as they were read, this copy's values whole
    }
    // The refused values as the file holds them now: one corrected by hand since the reading is written as
    // the file now holds it, one removed by hand is no longer written back (its field's stand-in is), so that
    // a save never puts back a refused text over the administrator's correction.
    if (lu && !ValeursRefusees.empty()) {
        std::erase_if(ValeursRefusees, [&](TValeurRefusee& r) {
            std::string_view texte;
            bool trouve = false;
            for (const char* type : {"STRING", "BOOLEAN", "CARDINAL"})
                if (actuel.Chercher(type, r.Cle, texte, true)) {
                    trouve = true;
                    break;
                }
            if (trouve) r.Texte = std::string(texte);
            return !trouve;
        });
    }
    const std::string valeurs = ComposerLigne();
    std::string ligne = valeurs;
    // The file's items as this copy read them or wrote them from its own values, after this save.
    std::vector<std::pair<std::string, std::string>> vusApres = ItemsLigne(valeurs);
    if (lu && !enregistre_.empty()) {
        // Only what this copy changed since it read or wrote the file: an item it did not change that the
        // file holds otherwise than this copy read it (an edit by hand since) is written as the file holds it
        // now, and so is an item this copy does not hold that the file has since; "Autopublication" is always
        // written as 1.
        const auto miens = ItemsLigne(valeurs);
        const auto avant = ItemsLigne(enregistre_);
        const auto vus = ItemsLigne(lu_);
        const auto fichier = ItemsLigne(actuel.Ligne);
        const auto autreMain = [&](const std::string& Cle, const std::string* Present) {
            const std::string* vu = ItemDe(vus, Cle);
            return Present != nullptr && (vu == nullptr || *vu != *Present);
        };
        ligne = std::string(kVersion) + ";";
        vusApres = vus;
        for (const auto& [cle, item] : miens) {
            const std::string* ancien = ItemDe(avant, cle);
            const std::string* present = ItemDe(fichier, cle);
            const bool change = ancien == nullptr || *ancien != item || cle == "BOOLEAN:Autopublication";
            ligne += (!change && autreMain(cle, present) ? *present : item) + ";";
            if (!change) continue;
            // Written from this copy's value: the file holds it as this copy wrote it.
            std::erase_if(vusApres, [&c = cle](const auto& i) { return i.first == c; });
            vusApres.emplace_back(cle, item);
        }
        for (const auto& [cle, item] : fichier)
            if (ItemDe(miens, cle) == nullptr && ItemDe(avant, cle) == nullptr && autreMain(cle, &item))
                ligne += item + ";";
    }
    plateforme::RemplacerFichier(CheminFichier(), ligne + "\r\n");
    Ligne = std::move(ligne);
    enregistre_ = valeurs;
    lu_ = std::string(kVersion) + ";";
    for (const auto& [cle, item] : vusApres)
        lu_ += item + ";";
}

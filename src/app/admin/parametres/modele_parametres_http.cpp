/*
 * Applies each change made in the publication settings frames to the HTTP settings held by the
 * server module, then writes the settings file at once through Enregistrer. Each setter stores the
 * field, marks its key with ReglageChoisi so the value set replaces any refused text the file
 * held, saves, and only then passes the value to the live web service where one is needed. Page
 * names and the port are rolled back when the save fails; the other values stay applied in memory.
 * echecDit_ is shared by every save, so a run of failures with one reason is reported only once,
 * and refusPort_ keeps the last reason a port was refused.
 */
#include "app/admin/parametres/modele_parametres_http.h"

#include <QtNetwork/QHostAddress>
#include <QtNetwork/QNetworkInterface>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "foundation/results/puits_erreurs.h"
#include "i18n/dictionnaire.h"
#include "platform/interface_utilisateur.h"
#include "platform/network/ordre_reseau.h"
#include "platform/network/reseau_ipv4.h"
#include "platform/streams/flux_erreurs.h"
#include "webserver/publishing/fiche_serveur_http.h"
#include "webserver/publishing/fichiers_web.h"

namespace {

// Returns the translated text of a message key, as Traduire fills it.
std::string Texte(std::string_view Cle) {
    std::string texte;
    Traduire(Cle, texte);
    return texte;
}

// Both arrays are indexed by Genre - 1, so kind 1 maps to "ENSEIGNANT" and to the teachers' key;
// their order must match the cases of ChampPageDirecte.
constexpr std::array<const char*, 4> kGenresPagesDirectes = {"ENSEIGNANT", "ETUDIANT", "DIPLOME", "SALLE"};
constexpr std::array<const char*, 4> kClesPagesDirectes = {
    "IntegrerLesKRNPourLesEnseignants", "IntegrerLesKRNPourLesEtudiants", "IntegrerLesKRNPourLesDiplomes",
    "IntegrerLesKRNPourLesSalles"};

}  // namespace

std::string PremiereAdresseIPv4Locale() {
    for (const QHostAddress& a : QNetworkInterface::allAddresses()) {
        bool ipv4 = false;
        // toIPv4Address gives the value in host order; it goes through VersOrdreReseau32 before
        // TexteAdresseIPv4 formats it.
        const quint32 v = a.toIPv4Address(&ipv4);
        if (ipv4 && !a.isLoopback()) return plateforme::TexteAdresseIPv4(plateforme::VersOrdreReseau32(v));
    }
    // Also reached when the machine has only loopback or IPv6 addresses.
    return "127.0.0.1";
}

TModeleParametresHttp::TModeleParametresHttp(TFicheServeurHttp& Serveur,
                                             std::function<std::string()> AdresseLocale)
    : serveur_(Serveur), adresseLocale_(std::move(AdresseLocale)) {}

Class_Parametre_serveur_http& TModeleParametresHttp::Parametres() {
    return serveur_.ParametresHttp();
}

bool TModeleParametresHttp::PublicationEnCours() {
    return serveur_.ServiceWeb().Activation();
}

// A successful save clears echecDit_, so the next failure is reported again even when its reason
// is the same.
bool TModeleParametresHttp::Enregistrer() {
    try {
        Parametres().Enregistrer();
        echecDit_.clear();
        return true;
    } catch (const plateforme::EStreamError& e) {
        // The streams say why in UTF-8; the box and the journal take the program's code page.
        const std::string titre = Texte("EcrHttpParametresEnregistrementImpossible");
        const std::string raison = TexteErreurCp1252(e.what());
        // A name typed saves at each keystroke: the failures that follow one said, for the same reason, would
        // say it again (a box each, queued behind one another).
        if (raison == echecDit_) return false;
        echecDit_ = raison;
        SignalerErreur("ServeurHttp", titre + " " + raison);
        // The box separates title and reason with "\r", while the journal line uses a blank.
        plateforme::AfficherMessage(1, titre + "\r" + raison, "", plateforme::GM_Information,
                                    plateforme::BM_Ok);
        return false;
    }
}

// Address frame.

std::string& TModeleParametresHttp::ChampNom(int Espace) {
    return Parametres().NomPage(Espace);
}

std::string TModeleParametresHttp::NomPage(int Espace) {
    return ChampNom(Espace);
}

bool TModeleParametresHttp::EspacePublie(int Espace) {
    ILecteurParametresPublication& lecteur = serveur_.ParametresPublication();
    // Space 0 is read from folder "PageAccueil" 0, and spaces 1 to 3 from "Espace" 0 to 2; for
    // example, Espace 3 reads "Espace" 2.
    return Espace == 0 ? lecteur.LireParametrePublicationActif("PageAccueil", 0)
                       : lecteur.LireParametrePublicationActif("Espace", Espace - 1);
}

ERefusNomPage TModeleParametresHttp::VerifierNomPage(int Espace, std::string_view Nom) {
    const ERefusNomPage refus = Parametres().VerifierNomPage(Espace, Nom);
    // An empty name is not checked against the reserved words. It reaches this point only when the
    // settings rule accepted it, which is the home page's root.
    if (refus != ERefusNomPage::Aucun || Nom.empty()) return refus;
    return serveur_.NomPageReserve(Nom) ? ERefusNomPage::Reserve : ERefusNomPage::Aucun;
}

ERefusNomPage TModeleParametresHttp::ChangerNomPage(int Espace, const std::string& Nom) {
    // Indices outside 0 to 3 are refused before ChampNom or Items is reached.
    if (Espace < 0 || Espace >= kNombreEspaces) return ERefusNomPage::Reserve;
    const ERefusNomPage refus = VerifierNomPage(Espace, Nom);
    if (refus != ERefusNomPage::Aucun) return refus;
    // The file first: the site takes the name once the file holds it.
    std::string& champ = ChampNom(Espace);
    // The old name and the refused values are kept so that a failed save can restore both.
    // ReglageChoisi then marks the key, so the written name replaces any refused text the file
    // held.
    std::string avant = std::exchange(champ, Nom);
    const auto refusesAvant = Parametres().ValeursRefusees;
    Parametres().ReglageChoisi(Class_Parametre_serveur_http::ClePage(Espace));
    if (!Enregistrer()) {
        champ = std::move(avant);
        Parametres().ValeursRefusees = refusesAvant;
        return ERefusNomPage::NonEnregistre;
    }
    // These steps run only after the file holds the name, so the site never answers under an
    // unsaved name.
    TServiceWeb& service = serveur_.ServiceWeb();
    TRequete& requete = service.Requetes().Items(static_cast<std::size_t>(Espace));
    requete.SetMotCle(Nom);
    // When no web-file registry exists, the page is not registered, but the keyword and the GET
    // allowance are still set.
    if (TGestionFichierjs* registre = GestionFichierjs()) registre->AjouterPage(0, requete.MotCle());
    // Allowed as written: the keyword keeps its spelling when the name differs from it only in case.
    service.AutoriserChemin(false, Nom, "");
    return ERefusNomPage::Aucun;
}

const char* TModeleParametresHttp::CleRefus(ERefusNomPage Refus) {
    switch (Refus) {
        case ERefusNomPage::Vide:
            return "EcrHttpParametresNomPageVide";
        case ERefusNomPage::DejaUtilise:
            return "EcrHttpParametresNomPageDejaUtilise";
        case ERefusNomPage::Reserve:
            return "EcrHttpParametresNomPageReserve";
        case ERefusNomPage::CaractereInterdit:
            return "EcrHttpParametresNomPageCaractereInterdit";
        case ERefusNomPage::TropLong:
            return "EcrHttpParametresNomPageTropLong";
        case ERefusNomPage::NonEnregistre:
            return "EcrHttpParametresEnregistrementImpossible";
        case ERefusNomPage::Aucun:
            break;
    }
    return "";
}

std::string TModeleParametresHttp::AdresseEspace(std::string_view Nom) {
    return " http://" + Texte("EcrHttpParametresAdresseRouteur") + "/" + std::string(Nom);
}

// Words are split on blanks, and at most four leading digits are read. For example, "30s  1mn x
// 12" gives {"30s",30} and {"1mn",60}: "x" has no digit and "12" has no unit. "12345s" leaves the
// unit "5s", so it is left out too.
std::vector<TGraduationDelai> GraduationsDelai(std::string_view Texte) {
    std::vector<TGraduationDelai> marques;
    std::size_t i = 0;
    while (i < Texte.size()) {
        while (i < Texte.size() && Texte[i] == ' ')
            ++i;
        const std::size_t debut = i;
        while (i < Texte.size() && Texte[i] != ' ')
            ++i;
        const std::string_view mot = Texte.substr(debut, i - debut);
        std::size_t chiffres = 0;
        while (chiffres < mot.size() && chiffres < 4 && mot[chiffres] >= '0' && mot[chiffres] <= '9')
            ++chiffres;
        if (chiffres == 0) continue;
        int nombre = 0;
        for (std::size_t k = 0; k < chiffres; ++k)
            nombre = nombre * 10 + (mot[k] - '0');
        const std::string_view unite = mot.substr(chiffres);
        if (unite == "s")
            marques.push_back({std::string(mot), nombre});
        else if (unite == "mn")
            marques.push_back({std::string(mot), nombre * 60});
    }
    return marques;
}

std::string TModeleParametresHttp::AdresseEcoute() {
    // Listening on every address, the machine's own address reaches the spaces; on one address, only that
    // one does (127.0.0.1: this machine only).
    const std::string ecoute = serveur_.ServiceWeb().Serveur().Addr();
    const QHostAddress adresse(QString::fromStdString(ecoute));
    // An empty address counts as listening on every address.
    if (ecoute.empty() || adresse == QHostAddress::AnyIPv4 || adresse == QHostAddress::AnyIPv6 ||
        adresse == QHostAddress::Any)
        return adresseLocale_ ? adresseLocale_() : PremiereAdresseIPv4Locale();
    // Brackets keep the ":port" added by TexteAdresseLocale unambiguous. For example, "::1" gives
    // "[::1]", and the form comes from QHostAddress::toString, not from the raw text.
    if (adresse.protocol() == QAbstractSocket::IPv6Protocol) {
        std::string texte(1, '[');
        return texte.append(adresse.toString().toStdString()).append(1, ']');
    }
    return ecoute;
}

std::string TModeleParametresHttp::TexteAdresseLocale() {
    std::string texte = Texte("EcrHttpParametresAdresseLocale");
    texte += ' ';
    texte += AdresseEcoute();
    // The port is compared as text, so a service name such as "http" is still shown after ':'.
    if (Parametres().Port != "80") {
        texte += ':';
        texte += Parametres().Port;
    }
    return texte;
}

bool TModeleParametresHttp::CocherPort(bool Coche) {
    bool coche = Coche;
    if (Coche && PublicationEnCours()) {
        plateforme::AfficherMessage(1, Texte("EcrHttpParametresMessageArretPublication"), "",
                                    plateforme::GM_Information, plateforme::BM_Ok);
        coche = false;
    }
    // The file is written even when the check is refused. The answer is what the box should show.
    Enregistrer();
    return coche;
}

bool TModeleParametresHttp::ChangerPort(const std::string& Port) {
    // Cleared first so that a stored port leaves RefusPort empty.
    refusPort_.clear();
    if (!Class_Parametre_serveur_http::PortValide(Port, refusPort_)) return false;
    // Kept only once the file holds it, as a page name: the next start of publication takes this field.
    Class_Parametre_serveur_http& p = Parametres();
    std::string avant = std::exchange(p.Port, Port);
    // The file's refused port is dropped with the new value and restored when the save fails.
    std::optional<std::string> refuseAvant = std::exchange(p.PortRefuse, std::nullopt);
    const auto refusesAvant = p.ValeursRefusees;
    p.ReglageChoisi("Port");
    if (Enregistrer()) return true;
    p.Port = std::move(avant);
    p.PortRefuse = std::move(refuseAvant);
    p.ValeursRefusees = refusesAvant;
    // After a failed save, RefusPort holds the save-failure title instead of a validation reason.
    refusPort_ = Texte("EcrHttpParametresEnregistrementImpossible");
    return false;
}

// Integration frame.

bool& TModeleParametresHttp::ChampPageDirecte(int Genre) {
    // Any Genre other than 1 to 3 lands on the rooms' flag. ChangerPageDirecte checks the range,
    // but PageDirecte does not.
    Class_Parametre_serveur_http& p = Parametres();
    switch (Genre) {
        case 1:
            return p.IntegrerLesKRNPourLesEnseignants;
        case 2:
            return p.IntegrerLesKRNPourLesEtudiants;
        case 3:
            return p.IntegrerLesKRNPourLesDiplomes;
        default:
            return p.IntegrerLesKRNPourLesSalles;
    }
}

bool TModeleParametresHttp::PageDirecte(int Genre) {
    return ChampPageDirecte(Genre);
}

void TModeleParametresHttp::ChangerPageDirecte(int Genre, bool Coche) {
    if (Genre < 1 || Genre > 4) return;
    ChampPageDirecte(Genre) = Coche;
    Parametres().ReglageChoisi(kClesPagesDirectes[static_cast<std::size_t>(Genre - 1)]);
    // All four flags are copied, not only the changed one, so the module always matches the
    // settings.
    CopierPagesDirectes();
    Enregistrer();
}

void TModeleParametresHttp::CopierPagesDirectes() {
    const Class_Parametre_serveur_http& p = Parametres();
    serveur_.IntegrerLesKRNPourLesEnseignants = p.IntegrerLesKRNPourLesEnseignants;
    serveur_.IntegrerLesKRNPourLesEtudiants = p.IntegrerLesKRNPourLesEtudiants;
    serveur_.IntegrerLesKRNPourLesDiplomes = p.IntegrerLesKRNPourLesDiplomes;
    serveur_.IntegrerLesKRNPourLesSalles = p.IntegrerLesKRNPourLesSalles;
}

std::string TModeleParametresHttp::AdresseExemple(int Genre) {
    // An out-of-range kind takes the nearest one: 0 gives "ENSEIGNANT" and 9 gives "SALLE".
    const char* genre = kGenresPagesDirectes[static_cast<std::size_t>(std::clamp(Genre, 1, 4) - 1)];
    return "http://\"" + Texte("EcrHttpParametresNomDeDomaine") + "\"/krn?genre=" + genre +
           "&identifiant=\"" + Texte("EcrHttpParametresIdentifiant") + "\"";
}

// Optimisation frame.

std::uint32_t TModeleParametresHttp::Delai() {
    return Parametres().DelaiDePublication;
}

void TModeleParametresHttp::ChangerDelai(int Secondes) {
    // Clamped as int before the cast, so a negative value becomes kDelaiMin instead of wrapping.
    // For example, 10 is stored as 30 and 301 as 300.
    Parametres().DelaiDePublication = static_cast<std::uint32_t>(
        std::clamp<int>(Secondes, static_cast<int>(kDelaiMin), static_cast<int>(kDelaiMax)));
    Parametres().ReglageChoisi("DelaiDePublication");
    Enregistrer();
}

bool TModeleParametresHttp::Compression() {
    return Parametres().CompressionHTTP;
}

void TModeleParametresHttp::ChangerCompression(bool Valeur) {
    Parametres().CompressionHTTP = Valeur;
    Parametres().ReglageChoisi("CompressionHTTP");
    Enregistrer();
    // The switch is set even when the save failed, since this value stays applied in memory.
    serveur_.ServiceWeb().SetDeflate(Valeur);
}

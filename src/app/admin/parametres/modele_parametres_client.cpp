/*
 * Holds the rules of the connection settings frame over the HTTP client module and the main
 * window. The displayed state comes from the main window, and the address and port come from the
 * module's data client. An entry goes through AppliquerAdresse or AppliquerPort, then Regle, which
 * decides it and fills refus_; only an accepted value reaches the client's setter and
 * ReglageChoisi. The destructor saves the connection settings through the module. Connecter either
 * starts a connection or ends one, depending on whether Etat is above 2.
 */
#include "app/admin/parametres/modele_parametres_client.h"

#include <memory>
#include <optional>

#include "app/admin/frame_affichage.h"
#include "app/publication/ecran_client_nouveau.h"
#include "app/publication/fiche_net_client_http.h"
#include "clientserver/dataclient/fiche_net_client.h"
#include "clientserver/transport/adresse_ip.h"
#include "platform/text/valeurs_reglages.h"

namespace {

// The connection mode that ConnexionAuServeur tests for and ChoisirConnexionAuServeur sets.
constexpr std::uint8_t kModeConnexionServeur = 2;
// Deactivation cause and links (TCP and UDP) of a connection the user ends.
constexpr std::uint8_t kCauseDeconnexion = 3;
constexpr std::uint8_t kLiensTcpUdp = 3;

// Four dotted groups of one to three decimal digits, each at most 255, written without their leading zeros:
// "192.168.001.010" is 192.168.1.10 as the user means it (the system's parser would read "010" as octal).
std::optional<std::string> GroupesDecimaux(const std::string& Texte) {
    std::string resultat;
    std::size_t debut = 0;
    for (int groupe = 0; groupe < 4; ++groupe) {
        // The first three groups end at the next dot and the last one at the end of the text. So
        // in "1.2.3.4.5" the fourth group is "4.5", and its '.' fails the digit test.
        const std::size_t fin = groupe < 3 ? Texte.find('.', debut) : Texte.size();
        // This refuses a missing dot, an empty group as in "1..2.3", and a group of more than
        // three digits; capping the digits at three also keeps valeur at most 999.
        if (fin == std::string::npos || fin == debut || fin - debut > 3) return std::nullopt;
        int valeur = 0;
        for (std::size_t i = debut; i < fin; ++i) {
            if (Texte[i] < '0' || Texte[i] > '9') return std::nullopt;
            valeur = valeur * 10 + (Texte[i] - '0');
        }
        if (valeur > 255) return std::nullopt;
        if (groupe > 0) resultat += '.';
        // std::to_string drops leading zeros: the group "010" is written as "10", and "001" as
        // "1".
        resultat += std::to_string(valeur);
        debut = fin + 1;
    }
    return resultat;
}

}  // namespace

TModeleParametresClient::TModeleParametresClient(TFicheNetClientHttp& Module, IEcranPrincipal& Ecran)
    : module_(Module), ecran_(Ecran) {}

// The settings are saved when the model is destroyed, not on each change; the module must still
// exist at that point.
TModeleParametresClient::~TModeleParametresClient() {
    module_.EnregistrerParametresConnexion();
}

std::uint8_t TModeleParametresClient::Etat() const {
    return ecran_.EtatClient();
}

std::string TModeleParametresClient::TexteEtat() const {
    return ecran_.TexteEtat();
}

const char* TModeleParametresClient::CleBouton() const {
    // Connecte is Etat() above 2, so states 0 to 2 show the connect key.
    return Connecte() ? "EcrParametresServeurSeDeconnecter" : "EcrParametresServeurSeConnecter";
}

bool TModeleParametresClient::CouleurRechercheSkin() const {
    const std::uint8_t e = Etat();
    // For example, 8, 10, 22 and 30 give true, while 9, 21 and 31 give false.
    return e == 8 || e == 10 || (e >= 22 && e <= 30);
}

bool TModeleParametresClient::JaugeVisible() const {
    const std::uint8_t e = Etat();
    return e == 9 || e == 20 || e == 21;
}

bool TModeleParametresClient::ConnexionAuServeur() const {
    return module_.ModeConnexion == kModeConnexionServeur;
}

void TModeleParametresClient::ChoisirConnexionAuServeur() {
    module_.ModeConnexion = kModeConnexionServeur;
    module_.ReglageChoisi(TFicheNetClientHttp::kModeServeur);
}

std::string TModeleParametresClient::Adresse() const {
    return module_.Fiche().ClientDonnees().AdresseIpServeur();
}

std::string TModeleParametresClient::Port() const {
    return module_.Fiche().ClientDonnees().PortTcpServeur();
}

bool TModeleParametresClient::AppliquerAdresse(const std::string& Texte) {
    // Only the first kLongueurAdresse characters are kept; a shorter text is kept whole.
    const std::string saisie = Texte.substr(0, kLongueurAdresse);
    // The blank-free copy is used only for the dotted-group test; any other text goes to the rule
    // as typed, blanks included, so " mon serveur " is refused.
    const std::string copie = SansBlancs(saisie);
    // Any other numeric form ("10.1", "0x7f.0.0.1") is the text as typed, which the setting's rule refuses as
    // the settings file's reading does: the address saved is the one shown, never another spelling of it.
    std::string adresse = saisie;
    if (const auto groupes = GroupesDecimaux(copie)) adresse = *groupes;
    TKsClientDonnees& client = module_.Fiche().ClientDonnees();
    // Regle receives the acceptance from plateforme::AdresseReglage and the address in force,
    // which the refusal notice quotes as the one that stays.
    if (!Regle(TFicheNetClientHttp::kAdresseServeur, adresse, plateforme::AdresseReglage(adresse),
               plateforme::kRegleAdresse, client.AdresseIpServeur()))
        return false;
    // The address is stored and marked as chosen only after Regle accepts it.
    client.SetAdresseIpServeur(adresse);
    module_.ReglageChoisi(TFicheNetClientHttp::kAdresseServeur);
    return true;
}

bool TModeleParametresClient::AppliquerPort(const std::string& Texte) {
    TKsClientDonnees& client = module_.Fiche().ClientDonnees();
    // An empty reason means the port is accepted; a non-empty one is passed to the notice.
    const std::string raison = plateforme::RaisonRefusPort(Texte);
    if (!Regle(TFicheNetClientHttp::kPortServeur, Texte, raison.empty(), raison, client.PortTcpServeur()))
        return false;
    client.SetPortTcpServeur(Texte);
    module_.ReglageChoisi(TFicheNetClientHttp::kPortServeur);
    return true;
}

bool TModeleParametresClient::Regle(std::string_view Nom, std::string_view Texte, bool Accepte,
                                    std::string_view Raison, const std::string& Ancien) {
    // An accepted value clears any earlier refusal; a refused one builds a notice from the
    // setting's name, the text, the reason and the previous value.
    refus_ = Accepte ? std::string()
                     : plateforme::AvisRefusReglage(Nom, Texte, Raison,
                                                    "valeur pr\xe9"
                                                    "c\xe9"
                                                    "dente " +
                                                        Ancien);
    return Accepte;
}

bool TModeleParametresClient::ReglagePermis(std::string_view Controle) {
    return ecran_.AutoriserReglage(Controle);
}

void TModeleParametresClient::Connecter() {
    // The error flags are cleared on both paths, so a connection restarted after a refusal starts
    // clean.
    module_.EffacerErreurs();
    if (!Connecte()) {
        // State 2 hands the connection over to the state machine; nothing connects synchronously
        // here.
        module_.Ecran().SetEtatClient(2);
        return;
    }
    TKsClientDonnees& client = module_.Fiche().ClientDonnees();
    // DeconnexionDemandee is set before Desactiver, so the deactivation is seen as one the user
    // asked for.
    module_.Ecran().DeconnexionDemandee = true;
    client.Desactiver(kCauseDeconnexion, kLiensTcpUdp, false);
    // If the state is still above 2 after Desactiver, the handler for a lost server connection is
    // called directly, so the button never stays on disconnect.
    if (module_.Ecran().EtatClient() > 2) module_.ClientDonneesSurDeconnexionServeur();
}

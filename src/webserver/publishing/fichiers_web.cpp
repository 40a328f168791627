/*
 * Registers the web files shipped with the server in a single registry and checks them against
 * expected fingerprints. The registry is a lazily held singleton. InitialiserFichiersWeb creates
 * it, records every entry of kFichiersWeb, and grants each one access through the web service. It
 * then warns the user and stops the application if any file is altered or missing, and finally
 * registers the service's request keywords. LibererFichiersWeb destroys the registry, so the
 * registration helpers must only run between these two calls.
 */
#include "webserver/publishing/fichiers_web.h"

#include <algorithm>
#include <memory>

#include "platform/application_plateforme.h"
#include "platform/interface_utilisateur.h"
#include "webserver/publishing/empreintes_fichiers_web.h"
#include "webserver/publishing/service_web.h"

namespace {

// Semicolon-separated list of spaces, turned into a set by EspacesDeListe, for files shared by all
// of them.
constexpr std::string_view kTous = "Enseignant;Etudiant;Invite;KRN";

// Function-local static holder, empty until InitialiserFichiersWeb fills it and again after
// LibererFichiersWeb.
std::unique_ptr<TGestionFichierjs>& Registre() {
    static std::unique_ptr<TGestionFichierjs> registre;
    return registre;
}

}  // namespace

// Each entry holds the file path, the name it is served under, and its spaces. An empty second
// field means the file is served under its own path.
const std::array<TFichierWebLivre, kNombreFichiersWeb> kFichiersWeb = {{
    {"css\\Impression.css", "css\\Impression-28327.css", kTous},
    {"css\\ObjetFenetreStyle.css", "css\\ObjetFenetreStyle-36066.css", kTous},
    {"script\\demo.js", "script\\demo-30872.js", "Enseignant"},
    {"xsl\\enseignant.xsl", "", ""},
    {"xsl\\diplome.xsl", "", ""},
    {"xsl\\salle.xsl", "", ""},
    {"xsl\\etudiant.xsl", "", ""},
    {"images\\Ferie.png", "", ""},
    {"images\\FerieIE6.png", "", ""},
    {"images\\CroixFermeture.png", "", ""},
    {"images\\BtnPrecedent.png", "", ""},
    {"images\\BtnSuivant.png", "", ""},
    {"images\\CadenaFermeBlanc.png", "", ""},
    {"images\\CadenaFermeNoir.png", "", ""},
    {"images\\CadenaOuvertBlanc.png", "", ""},
    {"images\\CadenaOuvertNoir.png", "", ""},
    {"images\\CurseurVertical.png", "", ""},
    {"images\\ActualiserActif.png", "", ""},
    {"images\\ActualiserInactif.png", "", ""},
    {"images\\MessageConfirmation.png", "", ""},
    {"images\\MessageInformation.png", "", ""},
    {"images\\fle_bas.gif", "", ""},
    {"images\\ValiderInactif_Petit.png", "", ""},
    {"images\\ValiderActif_Petit.png", "", ""},
    {"images\\AideActive_Petit.png", "", ""},
    {"images\\AideInactive_Petit.png", "", ""},
    {"images\\ImprimerActif_Petit.png", "", ""},
    {"images\\ImprimerInactif_Petit.png", "", ""},
    {"images\\SeDeconnecter.png", "", ""},
    {"images\\ZoomActif.png", "", ""},
    {"images\\ZoomInactif.png", "", ""},
    {"images\\ZoomMoinsActif.png", "", ""},
    {"images\\ZoomMoinsInactif.png", "", ""},
    {"images\\CurseurPinceauRouge.cur", "", ""},
    {"robots.txt", "", ""},
    {"Accueil.js", "Accueil-32042.js", "Accueil"},
    {"Enseignant.js", "Enseignant-50298.js", "Enseignant"},
    {"Etudiant.js", "Etudiant-50298.js", "Etudiant"},
    {"Invite.js", "Invite-50298.js", "Invite"},
    {"KRN.js", "KRN-50298.js", "KRN"},
    {"AccueilStyle.css", "AccueilStyle-29805.css", "Accueil"},
    {"EnseignantStyle.css", "EnseignantStyle-31064.css", "Enseignant"},
    {"EtudiantStyle.css", "EtudiantStyle-31064.css", "Etudiant"},
    {"InviteStyle.css", "InviteStyle-31064.css", "Invite"},
    {"KRNStyle.css", "KRNStyle-31064.css", "KRN"},
}};

const char* const kTitreFichiersAlteres =
    "Des fichiers fournis par OMBRELYS ont \xe9t\xe9 alt\xe9r\xe9s ou supprim\xe9s.\r"
    "Pour des raisons de s\xe9"
    "curit\xe9, TORVENDALIQUE.net ne peut fonctionner qu'avec les fichiers "
    "d'origine. \rVeuillez r\xe9installer TORVENDALIQUE.net.";

// Returns null before initialisation or after release.
TGestionFichierjs* GestionFichierjs() {
    return Registre().get();
}

void EnregistrerFichierWeb(TServiceWeb& Service, TEnsembleEspaces Espaces, std::string_view Chemin,
                           std::string_view Empreinte, std::string_view Url) {
    // The same served name is both stored in the registry and authorised on the service, so the
    // two stay consistent.
    const std::string_view servi = Url.empty() ? Chemin : Url;
    Registre()->AjouterFichierWeb(Espaces, Chemin, Empreinte, servi);
    Service.AutoriserChemin(false, servi, "");
}

void EnregistrerMotCle(TServiceWeb& Service, std::uint8_t Methode, std::string_view MotCle) {
    Registre()->AjouterPage(Methode, MotCle);
    Service.AutoriserChemin(Methode == 1, MotCle, "");
}

// Turns every request known to the service into a registered keyword, using its request type as
// the method.
void EnregistrerMotsCles(TServiceWeb& Service) {
    auto& requetes = Service.Requetes();
    for (std::size_t i = 0; i < requetes.Count(); ++i) {
        const TRequete& r = requetes.Items(i);
        EnregistrerMotCle(Service, static_cast<std::uint8_t>(r.TypeRequete), r.MotCle());
    }
}

// Each non-empty list gets its own headed block. If both are empty, the result is empty.
std::string TexteFichiersAlteres(const std::string& Alteres, const std::string& Manquants) {
    std::string texte;
    if (!Alteres.empty()) texte += "Fichiers alt\xe9r\xe9s :\r" + Alteres + "\r";
    if (!Manquants.empty()) texte += "Fichiers manquants :\r" + Manquants + "\r";
    return texte;
}

bool InitialiserFichiersWeb(TServiceWeb& Service, const TSourceEmpreintes& Empreintes) {
    // Replaces any earlier registry, discarding what it held.
    Registre() = std::make_unique<TGestionFichierjs>();
    for (const auto& f : kFichiersWeb) {
        // The fingerprint key uses forward slashes, e.g. "css\\Impression-28327.css" becomes
        // "css/Impression-28327.css", while the registry keeps the backslash form.
        std::string servi(f.Url.empty() ? f.Chemin : f.Url);
        std::string cle = servi;
        std::replace(cle.begin(), cle.end(), '\\', '/');
        EnregistrerFichierWeb(Service, EspacesDeListe(f.Espaces), f.Chemin,
                              Empreintes ? Empreintes(cle) : std::string(EmpreinteFichierLivre(cle)), servi);
    }
    // These checks must follow the loop so that every shipped file has already been registered.
    const std::string alteres = Registre()->ListerFichiersAlteres(kGenreFichierWeb);
    const std::string manquants = Registre()->ListerFichiersManquants(kGenreFichierWeb);
    const bool sains = alteres.empty() && manquants.empty();
    if (!sains) {
        plateforme::AfficherMessage(1, TexteFichiersAlteres(alteres, manquants), kTitreFichiersAlteres,
                                    plateforme::GM_Information, plateforme::BM_Ok);
        // Termination is requested only when an application instance exists. Keywords are still
        // registered below, and false is returned either way.
        if (auto* application = plateforme::TApplicationPlateforme::Instance()) application->Terminer();
    }
    EnregistrerMotsCles(Service);
    return sains;
}

void LibererFichiersWeb() {
    Registre().reset();
}

#include "app/application_commune_calvane.h"

#include <stdexcept>

#include "app/service_nt_calvane.h"
#include "foundation/resultat.h"
#include "i18n/dictionnaire.h"

TV_DEFINIR_CLASSE(TApplicationCommuneCalvane, TApplicationNetlib)

namespace {

constexpr const char* kTexteCreationService =
    "Cr\xE9"
    "ation du service Windows en cours ...";
constexpr const char* kTexteSuppressionServices = "Suppression de services Windows en cours ...";

}  // namespace

void TApplicationCommuneCalvane::Initialiser() {
    TApplicationNetlib::Initialiser();
    if (!ModuleDeRessourcesCharge()) {
        const std::string texte(TexteModuleDeRessourcesAbsent);
        AfficherMessage("", texte);
        throw std::runtime_error(texte);
    }
}

void TApplicationCommuneCalvane::AfficherMessage(const std::string& Titre, const std::string& Texte) {
    JournaliserTexte(Titre.empty() ? Texte : Titre + " : " + Texte);
}

void TApplicationCommuneCalvane::AfficherRapport(const std::string& Titre, const std::string& Texte) {
    JournaliserTexte(NomApplication + " - " + Titre + "\r\n" + Texte + "\r\nFin de traitement");
}

void TApplicationCommuneCalvane::SignalerErreurBase(TObject* Document) {
    std::string texte;
    if (auto* resultat = dynamic_cast<TResultat*>(Document)) texte = resultat->GetMessage();
    AfficherRapport(
        "Erreur Base de donn\xE9"
        "es",
        texte);
}

bool TApplicationCommuneCalvane::InstallerServiceWindows() {
    JournaliserTexte(kTexteCreationService);
    ResultatInstallation = InstallerService();
    return ResultatInstallation;
}

bool TApplicationCommuneCalvane::SupprimerServiceWindows() {
    JournaliserTexte(kTexteSuppressionServices);
    ResultatSuppression = SupprimerService();
    return ResultatSuppression;
}

void TApplicationCommuneCalvane::SupprimerTousServicesWindows(const std::string& Texte) {
    JournaliserTexte(kTexteSuppressionServices);
    TexteServicesASupprimer = Texte;
    TServiceControlManager::SupprimerServices(Texte);
    ResultatSuppressionTous = true;
}

TApplicationCommuneCalvane* ObtenirApplicationCommune() {
    return ObtenirApplicationComme<TApplicationCommuneCalvane>();
}

/*
 * Adds to the application chain the translation-module check at start, messages that show their
 * title, reports that use a window when there is one, and the service install and remove commands.
 * Each command first checks the rights on the service folders through VerifierDroitsServices, then
 * runs the operation under a wait window. Its outcome goes in the matching Resultat field, which
 * is reset to false first, so a refused or throwing command leaves false.
 */
#include "app/application_commune_calvane.h"

#include <stdexcept>

#include "app/fenetre_programme.h"
#include "app/service_nt_calvane.h"
#include "foundation/results/resultat.h"
#include "i18n/dictionnaire.h"
#include "platform/interface_utilisateur.h"
#include "ui/dialogs/formes/fiche_patience.h"
#include "ui/texte_qt.h"

TV_DEFINIR_CLASSE(TApplicationCommuneCalvane, TApplicationNetlib)

namespace {

constexpr const char* kTexteCreationService =
    "Cr\xE9"
    "ation du service syst\xE8me en cours ...";
constexpr const char* kTexteSuppressionServices = "Suppression de services syst\xE8me en cours ...";
constexpr const char* kTitreDroitsServices = "Droits insuffisants";

}  // namespace

// Dossier is inserted as given, between two CP1252 fragments.
std::string TexteDroitsServices(const std::string& Dossier) {
    return "Le dossier " + Dossier +
           " ne peut pas \xEAtre modifi\xE9 : les services ne peuvent \xEAtre cr\xE9\xE9s ou supprim\xE9s "
           "qu'avec les droits de l'administrateur du syst\xE8me.";
}

namespace {

// Without the rights to write the service folders, says so once (in Raison when given, else in a box) and
// answers false: nothing is written.
bool VerifierDroitsServices(TApplicationCommuneCalvane& Application, std::string* Raison = nullptr) {
    std::string dossier;
    // DroitsServices fills dossier with the folder it could not write; dossier is read only on
    // refusal.
    if (TServiceControlManager::DroitsServices(dossier)) return true;
    if (Raison != nullptr)
        *Raison = TexteDroitsServices(dossier);
    else
        Application.AfficherMessage(kTitreDroitsServices, TexteDroitsServices(dossier));
    return false;
}

}  // namespace

void TApplicationCommuneCalvane::Initialiser() {
    TApplicationNetlib::Initialiser();
    if (!ModuleDeRessourcesCharge()) {
        const std::string texte(TexteModuleDeRessourcesAbsent);
        // The message is shown before the throw because Executer's handler only logs. The throw
        // ends the start, so Executer records the failure and finalises.
        plateforme::AfficherMessage(1, texte, "", plateforme::GM_InformationOuConfirmation, plateforme::BM_Ok,
                                    nullptr, 0, 0, 0, true);
        throw std::runtime_error(texte);
    }
}

void TApplicationCommuneCalvane::AfficherMessage(const std::string& Titre, const std::string& Texte) {
    plateforme::AfficherMessage(1, Texte, Titre, plateforme::GM_Information, plateforme::BM_Ok, nullptr, 0, 0,
                                0, true);
}

void TApplicationCommuneCalvane::AfficherRapport(const std::string& Titre, const std::string& Texte) {
    // The report window holds the title as its text, then the report and the end-of-treatment line, and waits
    // for its button; headless it is one message captioned with the application's name.
    if (ProgrammeAvecFenetre()) {
        AfficherRapportFiche(TexteQtCp1252(NomApplication), TexteQtCp1252(Titre), TexteQtCp1252(Texte));
        return;
    }
    // Headless: "Titre\r\nTexte\r\nFin de traitement\r\n" in one message, captioned
    // NomApplication.
    plateforme::AfficherMessage(1, Titre + "\r\n" + Texte + "\r\nFin de traitement\r\n", NomApplication,
                                plateforme::GM_Information, plateforme::BM_Ok, nullptr, 0, 0, 0, true);
}

namespace {

// Runs Traitement under the skinned wait window showing Texte and the animated gauge.
template <class F>
auto ExecuterAvecPatience(const char* Texte, F Traitement) {
    plateforme::TKSSkinPatience patience(nullptr, nullptr, plateforme::PO_Infinie, Texte);
    patience.Afficher();
    // The destructor hides the window whether Traitement returns or throws. The return type
    // follows Traitement's.
    struct Masquage {
        plateforme::TKSSkinPatience& p;
        ~Masquage() { p.Masquer(); }
    } masquage{patience};
    return Traitement();
}

}  // namespace

void TApplicationCommuneCalvane::SignalerErreurBase(TObject* Document) {
    std::string texte;
    // Any other document, or null, gives an empty text, and the report is shown all the same.
    if (auto* resultat = dynamic_cast<TResultat*>(Document)) texte = resultat->GetMessage();
    AfficherRapport(
        "Erreur Base de donn\xE9"
        "es",
        texte);
}

bool TApplicationCommuneCalvane::InstallerServiceWindows(std::string* Raison) {
    ResultatInstallation = false;
    if (!VerifierDroitsServices(*this, Raison)) return false;
    ResultatInstallation =
        ExecuterAvecPatience(kTexteCreationService, [this, Raison] { return InstallerService(Raison); });
    return ResultatInstallation;
}

bool TApplicationCommuneCalvane::SupprimerServiceWindows() {
    ResultatSuppression = false;
    // No Raison is given here, so a refusal always shows a box.
    if (!VerifierDroitsServices(*this)) return false;
    ResultatSuppression =
        ExecuterAvecPatience(kTexteSuppressionServices, [this] { return SupprimerService(); });
    return ResultatSuppression;
}

void TApplicationCommuneCalvane::SupprimerTousServicesWindows(const std::string& Texte) {
    // Stored before the rights check, so the text is kept even when the command is refused.
    TexteServicesASupprimer = Texte;
    ResultatSuppressionTous = false;
    if (!VerifierDroitsServices(*this)) return;
    // The lambda answers true once SupprimerServices returns; a throw leaves
    // ResultatSuppressionTous false.
    ResultatSuppressionTous = ExecuterAvecPatience(kTexteSuppressionServices, [&Texte] {
        TServiceControlManager::SupprimerServices(Texte);
        return true;
    });
}

TApplicationCommuneCalvane* ObtenirApplicationCommune() {
    // Throws EInvalidCast when the application object is not of this layer.
    return ObtenirApplicationComme<TApplicationCommuneCalvane>();
}

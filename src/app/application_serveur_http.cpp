#include "app/application_serveur_http.h"

#include <cstdlib>
#include <stdexcept>
#include <utility>

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include "app/fabrique_fiches.h"
#include "app/fenetre_programme.h"
#include "app/fenetres/controleur_activite_serveur.h"
#include "app/fenetres/fiches_suivies.h"
#include "app/publication/ecran_client_nouveau.h"
#include "app/publication/fiche_net_client_http.h"
#include "app/service_nt_calvane.h"
#include "clientserver/data/net_base.h"
#include "clientserver/dataclient/fiche_net_client.h"
#include "clientserver/userbase/operations_utilisateurs.h"
#include "foundation/trace/trace_module.h"
#include "i18n/dictionnaire.h"
#include "platform/application_plateforme.h"
#include "platform/files/dossier_programme.h"
#include "platform/files/lecture_fiable.h"
#include "platform/files/magasin_reglages.h"
#include "platform/files/remplacement_fichier.h"
#include "platform/instance_unique.h"
#include "platform/interface_utilisateur.h"
#include "timetable/calendar/libelles_heures.h"
#include "timetable/global/fiche_globales.h"
#include "timetable/global/registre.h"
#include "ui/images/images_module.h"
#include "webserver/crypto/brouillage.h"
#include "webserver/crypto/empreinte_md5.h"
#include "webserver/publishing/parametre_serveur_http.h"

TV_DEFINIR_CLASSE(TApplicationServeurHttp, TApplicationZRBase)

namespace {

TCreateurEcranLicence& CreateurEcranLicence() {
    static TCreateurEcranLicence* createur = new TCreateurEcranLicence;
    return *createur;
}

// The default unscrambler: BrouillerChaine in its restoring direction; a text it cannot restore (not
// hexadecimal, or not scrambled with these settings) gives nothing.
std::optional<std::string> DebrouillerParDefaut(const std::string& Texte) {
    try {
        std::string texte = BrouillerChaine(Texte, ESensBrouillage::Retablir);
        if (texte.empty()) return std::nullopt;
        return texte;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

TDebrouilleurIdentifiants& Debrouilleur() {
    static TDebrouilleurIdentifiants* debrouilleur = new TDebrouilleurIdentifiants(DebrouillerParDefaut);
    return *debrouilleur;
}

std::string Traduction(const char* cle) {
    std::string texte;
    Traduire(cle, texte);
    return texte;
}

// The arguments of the command line that are not the switches of the kind of run (service, no window).
std::vector<std::string> ParametresPositionnels() {
    std::vector<std::string> parametres;
    auto* plateforme = plateforme::TApplicationPlateforme::Instance();
    if (plateforme == nullptr) return parametres;
    const auto& ligne = plateforme->LigneDeCommande();
    for (std::size_t i = 1; i < ligne.size(); ++i) {
        const std::string& a = ligne[i];
        if (EstCommutateurDeLancement(a)) continue;
        parametres.push_back(a);
    }
    return parametres;
}

// Reads the credential file systemd gives the service; nullopt when there is none. The file is small:
// anything past 4096 bytes is not credentials. It is read as every file read by name (lecture_fiable.h:
// through trusted links only, a regular file only, never waited on).
std::optional<std::string> LireFichierIdentifiants() {
    const char* dossier = std::getenv("CREDENTIALS_DIRECTORY");
    if (dossier == nullptr || *dossier == '\0') return std::nullopt;
    std::string texte, refus;
    if (plateforme::LireFichierParChemin(std::string(dossier) + "/identifiants", texte, refus, 4096) != 0)
        return std::nullopt;
    // A file written by hand may end with a line break, which is not part of the password.
    if (!texte.empty() && texte.back() == '\n') texte.pop_back();
    if (!texte.empty() && texte.back() == '\r') texte.pop_back();
    return texte;
}

}  // namespace

void DefinirCreateurEcranLicence(TCreateurEcranLicence Createur) {
    CreateurEcranLicence() = std::move(Createur);
}

void DefinirDebrouilleurIdentifiants(TDebrouilleurIdentifiants Nouveau) {
    Debrouilleur() = Nouveau ? std::move(Nouveau) : TDebrouilleurIdentifiants(DebrouillerParDefaut);
}

bool LireIdentifiants(const std::string& Texte, std::string& Code, std::string& MotDePasse) {
    Code.clear();
    MotDePasse.clear();
    const std::size_t blanc = Texte.find(' ');
    if (blanc == std::string::npos) return false;
    std::size_t n = 0;
    bool nombre = blanc > 0 && blanc <= 9;
    for (std::size_t i = 0; nombre && i < blanc; ++i) {
        if (Texte[i] < '0' || Texte[i] > '9')
            nombre = false;
        else
            n = n * 10 + static_cast<std::size_t>(Texte[i] - '0');
    }
    if (!nombre) n = 0;
    if (Texte.size() - blanc - 1 < n) return false;
    Code = Texte.substr(blanc + 1, n);
    MotDePasse = Texte.substr(blanc + 1 + n, 255);
    return true;
}

TApplicationServeurHttp::TApplicationServeurHttp() = default;

TApplicationServeurHttp::~TApplicationServeurHttp() = default;

TConnexionProfil TApplicationServeurHttp::LireConnexionProfil() {
    TConnexionProfil connexion;
    TFicheNetClientHttp* client = Modules != nullptr ? Modules->NetClient() : nullptr;
    if (client == nullptr) return connexion;
    TFicheNetClient& fiche = client->Fiche();
    const std::int32_t profil = fiche.ClientDonnees().ParametreLogin();
    connexion.NomProfil =
        profil != 0 ? LireNomProfilServeur(fiche.BaseUtilisateurs(), profil) : std::string();
    if (connexion.NomProfil.empty()) return connexion;
    connexion.Connecte = true;
    connexion.NumeroProfil = profil;
    if (const TEcranClientNouveau* ecran = Modules->Ecran()) {
        connexion.CodeUtilisateur = ecran->IdentifiantLogin;
        connexion.MotDePasse = ecran->MotDePasseLogin;
    }
    return connexion;
}

void TApplicationServeurHttp::DefinirIdentiteService() {
    const TConnexionProfil connexion = LireConnexionProfil();
    if (connexion.Connecte) {
        SetNomService(".NETZR60Service" + std::to_string(connexion.NumeroProfil));
        SetNomAffichageService("Calvane - Serveur Http ZR60 " + connexion.NomProfil);
        SetParametresService({connexion.NomProfil});
        ServiceNT->Identifiants = std::to_string(connexion.CodeUtilisateur.size()) + " " +
                                  connexion.CodeUtilisateur + connexion.MotDePasse;
    } else {
        SetNomService(".NETZR60Service");
        SetNomAffichageService("Calvane - Serveur Http ZR60");
        SetParametresService({});
        ServiceNT->Identifiants.clear();
    }
    SetDescriptionService(Traduction("ApplicationServeurHttpServiceDescription"));
}

std::unique_ptr<TObject> TApplicationServeurHttp::CreerBase() {
    std::unique_ptr<TObject> base = TApplicationZRBase::CreerBase();
    if (TFicheGlobales* globales = TFicheGlobales::Instance())
        if (auto* reseau = dynamic_cast<TNetBase*>(base.get()); reseau != nullptr && reseau == NetBaseZero())
            globales->SuivreBase(reseau);
    return base;
}

void TApplicationServeurHttp::EchecFatal(const std::string& Titre, const std::string& Texte,
                                         const std::string& Exception) {
    plateforme::AfficherMessage(1, Texte, Titre, 0, plateforme::BM_Ok, nullptr, 0, 0, 0, true);
    throw std::runtime_error(Exception);
}

void TApplicationServeurHttp::Initialiser() {
    const bool premier = NiveauInitialisation == 0;
    TApplicationZRBase::Initialiser();
    if (!premier || plateforme::TApplicationPlateforme::Instance() == nullptr) return;
    if (ProgrammeAvecFenetre()) {
        ColorerSkinsDemarrage();
        const QImage icone = ChargerImageRessource(TClasseGraphique::Icone, "IconeZRNet");
        QGuiApplication::setWindowIcon(QIcon(QPixmap::fromImage(icone)));
        CreerControleurActiviteServeurHttp();
    }
    NomProduitPublication = "TORVENDALIQUE";
    // A stop signal that came meanwhile ends the start here and between the next steps (files read, a
    // settings save that waits for its lock, the single instance, the modules).
    InterrompreDemarrageSiArret();
    // What saves killed before their end left beside the settings files, before anything reads or writes
    // them.
    plateforme::SupprimerRestesReglages();
    plateforme::SupprimerRestesRemplacement(plateforme::DossierProgramme() +
                                            std::string(Class_Parametre_serveur_http::kNomFichier));
    RegistreApplication = std::make_unique<TRegistre>();
    RegistreApplication->SetRacine(CleRegistreApplication(Identite));
    // The accessor of the application's own key, with the count of remembered bases (5 on a new
    // installation).
    registre_application::CreerRegistreApplication(VersionProgramme(), 10);
    TitreApplication = LibelleVersion(Identite, true, 0);
    InterrompreDemarrageSiArret();
    VerifierInstanceUnique();
    InterrompreDemarrageSiArret();
    {
        // Under the wait window of the loading text, with the animated gauge.
        plateforme::TKSSkinPatience patience(nullptr, nullptr, plateforme::PO_Infinie,
                                             Traduction("VelFichierChargementEnCours"));
        patience.Afficher();
        CreerFiches();
        patience.Masquer();
    }
    InterrompreDemarrageSiArret();
    if (TSurRepos machine = Modules != nullptr ? Modules->MachineEtats() : TSurRepos{})
        SurReposApplication = std::move(machine);
    if (EnModeService()) {
        LireIdentificationService();
        // The modules exist before the credentials are read (a failure frees them): the login of the main
        // window's state takes them now, before the first idle step connects.
        if (TEcranClientNouveau* ecran = Modules != nullptr ? Modules->Ecran() : nullptr) {
            ecran->IdentifiantLogin = Identification.CodeUtilisateur;
            ecran->MotDePasseLogin = Identification.MotDePasse;
        }
    }
}

void TApplicationServeurHttp::VerifierInstanceUnique() {
    // Named by what the program folder is, not by how it is spelt; by its spelling only when it cannot be
    // read.
    const std::string dossier = plateforme::DossierProgramme();
    const std::string identite = plateforme::IdentiteDossier(dossier);
    NomInstance = CalculerMD5Minuscules(identite.empty() ? dossier : identite);
    plateforme::TPorteurInstance porteur;
    if (plateforme::InstanceDejaLancee(NomInstance, "", &porteur)) {
        const std::string instance = porteur.Connu
                                         ? "processus " + std::to_string(porteur.Pid) + " du compte " +
                                               porteur.Compte + " (uid " + std::to_string(porteur.Uid) + ")"
                                         : std::string("un processus qui ne r\xE9pond pas");
        EchecFatal(Traduction("ApplicationServeurHttpExecutionImpossible"),
                   Traduction("ApplicationServeurHttpNePeutEtreLance2Fois") +
                       "\n\nInstance en cours : " + instance + ".",
                   "TORVENDALIQUE.net ne peut \xEAtre ex\xE9"
                   "cut\xE9 qu'une seule fois.");
    }
}

void TApplicationServeurHttp::CreerFiches() {
    // The hour labels of a day starting at 08h00 until a base brings its own. The login dialog is a window:
    // a headless run has the data modules and the main window's state without its window.
    InitialiserLibellesHeures();
    std::unique_ptr<TModulesProgramme> modules = FabriqueFiches().CreerModules(*this);
    Modules = modules.get();
    CreerFiche(std::move(modules));
    // The login dialog, created last and kept hidden until the state machine asks for it.
    if (ProgrammeAvecFenetre() && CreateurEcranLicence()) {
        EcranLicenceFenetre_ = CreateurEcranLicence()(*this);
        if (EcranLicenceFenetre_ != nullptr) EcranLicenceFenetre_->hide();
    }
}

void TApplicationServeurHttp::LireIdentificationService() {
    const std::vector<std::string> parametres = ParametresPositionnels();
    const std::string titre = "Service " + ServiceNT->NomService;
    if (parametres.empty() || parametres[0].empty())
        EchecFatal(titre, "Le profil du service est absent de la ligne de commande.",
                   "Profil du service absent");
    std::optional<std::string> texte;
    if (parametres.size() >= 2) {
        if (Debrouilleur()) texte = Debrouilleur()(parametres[1]);
        if (!texte || texte->empty())
            EchecFatal(titre, "Les identifiants du service ne peuvent pas \xEAtre lus.",
                       "Identifiants du service illisibles");
    } else {
        texte = LireFichierIdentifiants();
        if (!texte)
            EchecFatal(titre, "Les identifiants du service sont absents.", "Identifiants du service absents");
    }
    TIdentificationService identification;
    if (!LireIdentifiants(*texte, identification.CodeUtilisateur, identification.MotDePasse))
        EchecFatal(titre, "Les identifiants du service sont incomplets.",
                   "Identifiants du service incomplets");
    identification.Profil = parametres[0];
    identification.CodeInvite = "HWK";
    identification.ModeLogin = 7;
    Identification = std::move(identification);
}

void TApplicationServeurHttp::Finaliser() {
    if (NiveauInitialisation == 1) {
        EcranLicenceFenetre_.reset();
        if (TObject* licence = std::exchange(EcranLicence, nullptr)) LibererFiche(licence);
        if (TObject* modules = std::exchange(Modules, nullptr)) LibererFiche(modules);
        LibererFichesEnAttente();
    }
    if (NiveauInitialisation == 1) registre_application::LibererRegistreApplication();
    TApplicationZRBase::Finaliser();
}

TApplicationServeurHttp* ObtenirApplicationServeurHttp() {
    return ObtenirApplicationComme<TApplicationServeurHttp>();
}

void InitialiserModuleApplication() {
    TracerModule(TexteInitialisationModule("ApplicationServeurHttp"));
    ClasseApplication = &CreerApplicationDe<TApplicationServeurHttp>;
}

void FinaliserModuleApplication() {
    TracerModule(TexteFinalisationModule("ApplicationServeurHttp"));
}

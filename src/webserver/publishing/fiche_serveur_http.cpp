#include "webserver/publishing/fiche_serveur_http.h"

#include <QTimer>

#include <algorithm>

#include <charconv>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "dataengines/xi/verrou_xi.h"
#include "foundation/results/puits_erreurs.h"
#include "i18n/dictionnaire.h"
#include "platform/application_plateforme.h"
#include "platform/files/dossier_programme.h"
#include "platform/limite_descripteurs.h"
#include "platform/text/texte_cp1252.h"
#include "webserver/http/deflate_brut.h"
#include "webserver/http/navigateurs.h"
#include "webserver/http/outils_http.h"
#include "webserver/http/socket_http.h"
#include "webserver/journals/chronometre.h"
#include "webserver/journals/fichier_journal.h"
#include "webserver/journals/journal_evenements.h"
#include "webserver/publishing/chargement_coquille.h"
#include "webserver/publishing/export_direct.h"
#include "webserver/publishing/fichiers_web.h"
#include "webserver/publishing/gestion_fichier_js.h"
#include "webserver/publishing/page_export.h"
#include "webserver/publishing/page_navigateur_non_supporte.h"
#include "webserver/publishing/pool_appels.h"
#include "webserver/publishing/sessions/limites_adresse.h"

namespace {

constexpr const char* kFinLigneFiche = "\r\n";
constexpr const char* kTitreCreationImpossible =
    "Cr\xe9"
    "ation du service syst\xE8me impossible";
constexpr const char* kTitreSuppressionImpossible = "Suppression de services syst\xE8me impossible";
constexpr const char* kRenouveler = "Veuillez renouveler l'op\xe9ration plus tard.";
constexpr const char* kArretEnCours = "Arr\xeat en cours ...";

std::string TraductionFiche(std::string_view Cle) {
    std::string texte;
    Traduire(Cle, texte);
    return texte;
}

// The idle event of the platform application (kept here when the program has none).
class TReposPlateforme : public IEvenementRepos {
  public:
    TSurRepos Lire() override {
        auto* application = plateforme::TApplicationPlateforme::Instance();
        return application != nullptr ? application->SurRepos() : local_;
    }
    void Definir(TSurRepos Gestionnaire) override {
        if (auto* application = plateforme::TApplicationPlateforme::Instance())
            application->SetSurRepos(std::move(Gestionnaire));
        else
            local_ = std::move(Gestionnaire);
    }

  private:
    TSurRepos local_;
};

template <typename T, typename D>
T* OuDefaut(T* Donne, std::unique_ptr<T>& Defaut) {
    if (Donne != nullptr) return Donne;
    Defaut = std::make_unique<D>();
    return Defaut.get();
}

std::int64_t EntierOuZero(std::string_view Texte) {
    std::int64_t v = 0;
    const auto [fin, erreur] = std::from_chars(Texte.data(), Texte.data() + Texte.size(), v);
    return erreur == std::errc() && fin == Texte.data() + Texte.size() ? v : 0;
}

std::string FormatMessage(std::string Modele, const std::string& Valeur) {
    for (const char* marque : {"%0:s", "%s"}) {
        for (std::size_t p = Modele.find(marque); p != std::string::npos;
             p = Modele.find(marque, p + Valeur.size()))
            Modele.replace(p, std::char_traits<char>::length(marque), Valeur);
    }
    return Modele;
}

// A service-removal command refused while Produit runs as a service.
std::string TexteHorsService(const std::string& Produit) {
    return FormatMessage(
        "Cette commande n\xe9"
        "cessite que %0:s ne soit pas d\xe9marr\xe9 en tant que service "
        "syst\xe8me. Lancez %0:s depuis le menu des applications ou un terminal et "
        "r\xe9"
        "activez la commande.",
        Produit);
}

}  // namespace

std::string AdresseIPv4Pair(const THttpConnection& Connexion) {
    if (Connexion.Socket() == nullptr) return {};
    std::string adresse = Connexion.Socket()->AdressePair();
    constexpr std::string_view kPrefixe = "::ffff:";
    if (adresse.size() > kPrefixe.size() && adresse.find('.') != std::string::npos) {
        std::string debut = adresse.substr(0, kPrefixe.size());
        for (char& c : debut)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        if (debut == kPrefixe) adresse.erase(0, kPrefixe.size());
    }
    return adresse;
}

TFicheServeurHttp::TFicheServeurHttp(TDependancesServeurHttp Dependances) : d_(std::move(Dependances)) {
    d_.Fenetre = OuDefaut<IFenetrePrincipaleHttp, TFenetrePrincipaleSansEcran>(d_.Fenetre, fenetreDefaut_);
    d_.Utilisateurs =
        OuDefaut<IControleUtilisateurs, TControleUtilisateursSansEcran>(d_.Utilisateurs, utilisateursDefaut_);
    d_.Profils = OuDefaut<IProfilsServeur, TProfilsServeurSansClient>(d_.Profils, profilsDefaut_);
    d_.Services = OuDefaut<IServicesSysteme, TServicesSystemeAbsents>(d_.Services, servicesDefaut_);
    d_.Ecritures = OuDefaut<IFileEcritures, TFileEcrituresAbsente>(d_.Ecritures, ecrituresDefaut_);
    d_.Appels = OuDefaut<IAppelsFonction, TAppelsFonctionAbsents>(d_.Appels, appelsDefaut_);
    d_.Donnees = OuDefaut<IDonneesPubliees, TDonneesPublieesVides>(d_.Donnees, donneesDefaut_);
    d_.Parametres = OuDefaut<ILecteurParametresPublication, TParametresPublicationTable>(d_.Parametres,
                                                                                         parametresDefaut_);
    d_.Repos = OuDefaut<IEvenementRepos, TReposPlateforme>(d_.Repos, reposDefaut_);

    serviceWeb_ = std::make_unique<TServiceWeb>();
    serviceWeb_->SetHorlogeJournal(d_.Horloge);
    // A long listen queue: on Linux a full queue drops the connection requests beyond it, and a burst of
    // clients (a page opening several connections, many users at the start of a day) then waits for the
    // system's retries, one second and more each.
    serviceWeb_->Serveur().ListenBacklog = kFileEcoute;
    // TV_HTTP_ADRESSE (an IPv4 or IPv6 address) replaces the address the server listens on, every address by
    // default: 127.0.0.1 publishes to this machine only. An address that is not one stops the start of
    // publication with its message.
    if (const char* adresse = std::getenv("TV_HTTP_ADRESSE"); adresse != nullptr && *adresse != '\0')
        serviceWeb_->Serveur().SetAddr(adresse);
    performance_ = std::make_unique<Class_Performance_Serveurhttp>(d_.Horloge);
    using namespace std::placeholders;
    struct TMotCle {
        const char* Nom;
        const char* MotCle;
        TTypeRequete Type;
        void (TFicheServeurHttp::*Gestionnaire)(THttpServer&, THttpConnection&, std::string&);
    };
    const TMotCle motsCles[] = {
        {"RequeteAccueil", "accueil", TTypeRequete::GET, &TFicheServeurHttp::PageAccueil},
        {"enseignant", "enseignant", TTypeRequete::GET, &TFicheServeurHttp::PageEspaceEnseignants},
        {"etudiant", "etudiant", TTypeRequete::GET, &TFicheServeurHttp::PageEspaceEtudiants},
        {"invite", "invite", TTypeRequete::GET, &TFicheServeurHttp::PageEspaceInvites},
        {"krn", "krn", TTypeRequete::GET, &TFicheServeurHttp::PageEspaceKRN},
        {"appelfonction", "appelfonction", TTypeRequete::POST, &TFicheServeurHttp::SurAppelFonction},
        {"emploidutemps", "emploidutemps", TTypeRequete::GET, &TFicheServeurHttp::requeteemploidutemps},
    };
    for (const auto& m : motsCles) {
        TRequete& r = serviceWeb_->Requetes().Add();
        r.SetName(m.Nom);
        r.SetMotCle(m.MotCle);
        r.TypeRequete = m.Type;
        r.OnComposePageHtml = std::bind(m.Gestionnaire, this, _1, _2, _3);
    }
    serviceWeb_->Requetes().Items(0).SetDefault(true);

    // FormCreate.
    parametres_ =
        d_.ParametresHttp ? std::move(d_.ParametresHttp) : std::make_unique<Class_Parametre_serveur_http>();
    serviceWeb_->SetDeflate(parametres_->CompressionHTTP);
    // The cap per address grows with the descriptors of the process (raised to the hard limit at start), so
    // that a crowd behind one address is capped by what the machine can hold, not by the setting's floor.
    AjusterAuxDescripteurs(
        serviceWeb_->Serveur().Limites,
        static_cast<std::int32_t>(std::min<std::uint32_t>(parametres_->ConnexionsParAdresse, 0x7FFFFFFF)),
        plateforme::LimiteDescripteurs());
    serviceWeb_->Serveur().Limites.MemoireReponsesMax =
        static_cast<std::int64_t>(parametres_->MemoireReponsesEnAttente) * 1024 * 1024;
    serviceWeb_->Serveur().Limites.DisqueReponsesMax =
        static_cast<std::int64_t>(parametres_->DisqueReponsesEnAttente) * 1024 * 1024;
    {
        // The settings logged a list that does not read and kept none.
        std::string erreur;
        if (auto proxys = TProxysDeConfiance::Lire(parametres_->ProxysDeConfiance, erreur))
            serviceWeb_->Serveur().ProxysDeConfiance = std::make_shared<const TProxysDeConfiance>(*proxys);
    }
    // A load test runs all its clients from the loopback: TV_HTTP_CONNEXIONS_PAR_ADRESSE (decimal, 0 for
    // none) replaces the cap on connections at once from one address.
    if (const char* cap = std::getenv("TV_HTTP_CONNEXIONS_PAR_ADRESSE")) {
        const std::string_view texte(cap);
        std::int32_t n = 0;
        const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), n);
        if (erreur == std::errc() && fin == texte.data() + texte.size() && n >= 0)
            serviceWeb_->Serveur().Limites.ConnexionsParAdresseMax = n;
    }

    IntegrerLesKRNPourLesEnseignants = parametres_->IntegrerLesKRNPourLesEnseignants;
    IntegrerLesKRNPourLesEtudiants = parametres_->IntegrerLesKRNPourLesEtudiants;
    IntegrerLesKRNPourLesDiplomes = parametres_->IntegrerLesKRNPourLesDiplomes;
    IntegrerLesKRNPourLesSalles = parametres_->IntegrerLesKRNPourLesSalles;
    creationReussie_ = InitialiserFichiersWeb(*serviceWeb_, d_.Empreintes);
    // The names read, with the reserved words that only this module knows: a name refused here takes a name
    // that no other space holds.
    parametres_->VerifierNomsPages([this](std::string_view Nom) { return NomPageReserve(Nom); });
    if (auto* application = plateforme::TApplicationPlateforme::Instance()) {
        const auto& ligne = application->LigneDeCommande();
        if (ligne.size() > 1) NomPlanning = ligne[1].substr(0, kLongueurNomPlanning);
    }
    controleLoginRequis_ = !d_.Services->ModeService();
    // An unattended run whose port cannot work ends now, rather than connect and never publish (the
    // reading of the settings logged why).
    std::string erreurPort;
    VerifierPort(erreurPort, false);

    // The workers of the function calls (none: the calls are composed on the event loop's thread).
    retourAppels_ = std::make_unique<QObject>();
    if (const std::uint32_t threads = parametres_->NombreThreadsAppels(); threads > 0)
        pool_ = std::make_unique<TPoolAppels>(threads);

    timer1_ = std::make_unique<QTimer>();
    timer1_->setInterval(kIntervalleTimer);
    QObject::connect(timer1_.get(), &QTimer::timeout, [this] { Timer1Timer(); });
    timer1_->start();
}

TFicheServeurHttp::~TFicheServeurHttp() {
    // No worker may run nor hand an answer back once the module starts going.
    ArreterAppels();
    pool_.reset();
    retourAppels_.reset();
    timer1_.reset();
    if (attente_) {
        d_.Repos->Definir(std::move(reposPrecedent_));
        plateforme::MasquerProgression();
    }
    attente_ = false;
    if (serviceWeb_->Activation()) serviceWeb_->SetActivation(false);
    LibererFichiersWeb();
}

void TFicheServeurHttp::Message(const std::string& Texte, const std::string& Titre) {
    plateforme::AfficherMessage(1, Texte, Titre, plateforme::GM_Information, plateforme::BM_Ok);
}

bool TFicheServeurHttp::NomPageReserve(std::string_view Nom) {
    const auto egaux = [](std::string_view a, std::string_view b) {
        const auto bas = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
                   return bas(x == '\\' ? '/' : x) == bas(y == '\\' ? '/' : y);
               });
    };
    TListeRequetes& requetes = serviceWeb_->Requetes();
    for (std::size_t i = 4; i < requetes.Count(); ++i)
        if (egaux(requetes.Items(i).MotCle(), Nom)) return true;
    if (const TGestionFichierjs* registre = GestionFichierjs())
        for (const TLigneFichierWeb& l : registre->Lignes())
            if (l.Genre == kGenreFichierWeb && (egaux(l.Url, Nom) || egaux(l.Chemin, Nom))) return true;
    return false;
}

bool TFicheServeurHttp::VerifierPort(std::string& Erreur, bool Signaler) {
    // The port came through the rule (the file's reading, or the window); the one the file gave and the
    // reading refused stops publication, rather than publish on the default port.
    const std::optional<std::string>& refuse = parametres_->PortRefuse;
    if (!refuse) return true;
    Class_Parametre_serveur_http::PortValide(*refuse, Erreur);
    if (Signaler) SignalerErreur("ServeurHttp", plateforme::Cp1252VersUtf8(Erreur));
    if (d_.ArretSansSurveillance) d_.ArretSansSurveillance(Erreur);
    return false;
}

// Publication.

void TFicheServeurHttp::ActivationServiceWeb() {
    TListeRequetes& requetes = serviceWeb_->Requetes();
    const std::string noms[] = {parametres_->NomPageAccueil, parametres_->NomPageEnseignants,
                                parametres_->NomPageEtudiants, parametres_->NomEspaceInvites};
    for (std::size_t i = 0; i < 4; ++i)
        requetes.Items(i).SetMotCle(noms[i]);
    // The whitelist compares exactly: it allows the names as written, as a keyword keeps its spelling when
    // the name differs from it only in case.
    for (std::size_t i = 0; i < 4; ++i) {
        if (auto* registre = GestionFichierjs()) registre->AjouterPage(0, requetes.Items(i).MotCle());
        serviceWeb_->AutoriserChemin(false, noms[i], "");
    }
    // A port that is not one says so (the listener would fail as if another program held it).
    std::string erreur;
    if (!VerifierPort(erreur, true)) {
        // The reason quotes the port (cut); the title shows no more of it than a line holds.
        const std::string& port = parametres_->PortRefuse ? *parametres_->PortRefuse : parametres_->Port;
        Message(erreur, TraductionFiche("EcrHttpPrincipalPortHttp") +
                            (port.size() > 60 ? port.substr(0, 60) + "..." : port));
        DesActivationServiceWeb();
        d_.Fenetre->AfficherNomBase(d_.Profils->NomBase());
        return;
    }
    serviceWeb_->SetPort(parametres_->Port);
    serviceWeb_->SetRepertoire(plateforme::DossierProgramme() + "wwwroot");

    bool demarre = true;
    std::string raisonArret;
    try {
        serviceWeb_->SetActivation(true);
    } catch (const ESocketException& e) {
        demarre = false;
        SignalerErreur("ServeurHttp", e.what());
    }
    if (!demarre) {
        const std::string titre = TraductionFiche("EcrHttpPrincipalPortHttp") + parametres_->Port + " " +
                                  TraductionFiche("EcrHttpPrincipalEstUtilideParUneAutreApplication");
        Message(TraductionFiche("EcrHttpPrincipalMenuParametreChangerLePort"), titre);
        d_.Ecritures->Fermer();
        AttendreFinEcritures();
        DesActivationServiceWeb();
        raisonArret = titre;
    } else {
        if (d_.JournalDiffere) journaux::DemarrerEcritureDifferee();
        d_.Ecritures->Ouvrir();
        d_.Fenetre->DefinirLegendePublication(TraductionFiche("VelConstArr\xeater_la_publication4"));
        d_.Fenetre->DefinirTitre(TraductionFiche("VelConstTorvendalique.net3") + " - " +
                                 TraductionFiche("EcrHttpPrincipalBasePubliee"));
        std::string nom;
        if (d_.Profils->PublierProfil(d_.Profils->ProfilCourant(), nom))
            NomPlanning = nom.substr(0, kLongueurNomPlanning);
        d_.Fenetre->ActualiserAffichage();
    }
    d_.Fenetre->AfficherNomBase(d_.Profils->NomBase());
    if (demarre && d_.SurPublicationDemarree) d_.SurPublicationDemarree();
    // Unattended, a run that cannot listen ends with a failure (the message is in the log), so that the
    // service manager starts it again rather than leave it up and deaf.
    if (!demarre && d_.ArretSansSurveillance) d_.ArretSansSurveillance(raisonArret);
}

void TFicheServeurHttp::DesActivationServiceWeb() {
    // The listener stops whether or not a data client exists: a stop asked must never leave it publishing.
    serviceWeb_->SetActivation(false);
    // The journal lines of the requests answered are all written when publication stops.
    if (d_.JournalDiffere) {
        try {
            journaux::TerminerEcritureDifferee();
        } catch (const journaux::EInOutError& e) {
            journaux::SignalerEchecJournal("ServeurHttp", e);
        }
    }
    d_.Fenetre->DefinirLegendePublication(TraductionFiche("VelConstPublier_la_base3"));
    d_.Fenetre->DefinirTitre(TraductionFiche("VelConstTorvendalique.net3") + " - " +
                             TraductionFiche("EcrHttpPrincipalServiceArrete"));
}

void TFicheServeurHttp::Activerleserveur1Click() {
    controleLoginRequis_ = true;
    if (!VerifierLoginAdministrateur(false, d_.Profils->ProfilCourant())) return;
    if (serviceWeb_->Activation()) {
        DesActivationServiceWeb();
        if (d_.SurArretUtilisateur) d_.SurArretUtilisateur();
    } else {
        ActivationServiceWeb();
    }
}

void TFicheServeurHttp::BoutonActivation1Click() {
    if (!d_.Fenetre->TerminerSaisie()) return;
    controleLoginRequis_ = true;
    if (!VerifierLoginAdministrateur(false, d_.Profils->ProfilCourant())) return;
    if (serviceWeb_->Activation()) {
        DesActivationServiceWeb();
        NomPlanning.clear();
        if (d_.SurArretUtilisateur) d_.SurArretUtilisateur();
    } else {
        ActivationServiceWeb();
    }
}

bool TFicheServeurHttp::VerifierLoginAdministrateur(bool SuperviseurSeul, std::int32_t Profil) {
    if (!controleLoginRequis_) return true;
    bool reponse = false;
    const std::string code = d_.Fenetre->UtilisateurConnecte();
    if (!code.empty()) {
        if (SuperviseurSeul)
            reponse = d_.Utilisateurs->EstSuperviseur(code);
        else if (Profil == 0)
            reponse = d_.Utilisateurs->AutoriseAdministration(code);
        else
            reponse = d_.Utilisateurs->AdministrateurSurProfil(code, Profil);
        if (!reponse)
            Message(TraductionFiche("EslPrincipalVosDroitsInsuff"),
                    TraductionFiche("EslPrincipalAccesImpossible"));
    } else {
        // The dialog asks for the same user the check asks of a connected one: a locked window is no
        // weaker than one a user unlocked.
        const int mode = SuperviseurSeul ? IControleUtilisateurs::kModeConnexionSuperviseur
                         : Profil != 0   ? IControleUtilisateurs::kModeConnexionAdministrateurProfil
                                         : IControleUtilisateurs::kModeConnexionAdministrateur;
        std::string verifie;
        reponse = d_.Utilisateurs->ControlerConnexion(mode, Profil, verifie);
        if (reponse) {
            d_.Fenetre->DefinirUtilisateurConnecte(verifie);
            d_.Fenetre->ActualiserAffichage();
        }
    }
    controleLoginRequis_ = false;
    return reponse;
}

bool TFicheServeurHttp::FormCloseQuery() {
    controleLoginRequis_ = true;
    const bool permis =
        !serviceWeb_->Activation() || VerifierLoginAdministrateur(false, d_.Profils->ProfilCourant());
    controleLoginRequis_ = false;
    return permis;
}

std::optional<int> TFicheServeurHttp::WMQueryEndSession() {
    if (d_.Services->ModeService()) return 1;
    return std::nullopt;
}

// The web-file check.

void TFicheServeurHttp::Timer1Timer() {
    TGestionFichierjs* registre = GestionFichierjs();
    if (registre == nullptr) return;
    const std::string alteres = registre->ListerFichiersAlteres(kGenreFichierWeb);
    const std::string manquants = registre->ListerFichiersManquants(kGenreFichierWeb);
    if (!alteres.empty() || !manquants.empty()) {
        dysfonctionnement_ = true;
        textePageDysfonctionnement_ = TraductionFiche("EcrHttpPrincipalUnDysfonctionnementSEstProduit");
        texteLegendeDysfonctionnement_ = TraductionFiche("EcrHttpPrincipalDysfonctionnementServeurWeb");
        JournaliserServeurHttp(TexteFichiersAlteres(alteres, manquants));
    } else {
        dysfonctionnement_ = false;
        textePageDysfonctionnement_.clear();
        texteLegendeDysfonctionnement_.clear();
    }
}

// Service commands.

std::vector<std::string> TFicheServeurHttp::DependancesAbsentes() const {
    std::vector<std::string> absentes;
    const std::pair<bool, const char*> formes[] = {
        {fenetreDefaut_ != nullptr, "Fenetre"},     {utilisateursDefaut_ != nullptr, "Utilisateurs"},
        {profilsDefaut_ != nullptr, "Profils"},     {servicesDefaut_ != nullptr, "Services"},
        {ecrituresDefaut_ != nullptr, "Ecritures"}, {appelsDefaut_ != nullptr, "Appels"},
        {donneesDefaut_ != nullptr, "Donnees"}};
    for (const auto& [absente, nom] : formes)
        if (absente) absentes.emplace_back(nom);
    return absentes;
}

void TFicheServeurHttp::ActualiserMenusServiceNT() {
    // The service commands are menu items of the main window: without it there is nothing to refresh (and
    // no reason to question the service manager).
    if (!d_.Fenetre->Existe()) return;
    const bool profil = d_.Profils->ProfilCourant() != 0;
    const bool enregistre = d_.Services->EstEnregistre();
    d_.Fenetre->ActiverCommande("CmdEnregistrerServiceNT", profil && !enregistre);
    d_.Fenetre->ActiverCommande("CmdDesenregistrerServiceNT", profil && enregistre);
    d_.Fenetre->ActiverCommande("CmdDesenregistrerServicesNTZR", d_.Services->ExisteServices("ZR"));
}

void TFicheServeurHttp::ActualiserCommandes() {
    d_.Fenetre->ActiverCommande("CmdCreerRaccourci", d_.Profils->ProfilCourant() != 0);
    ActualiserMenusServiceNT();
    d_.Profils->ExecuterChangementExclusifDiffere();
}

void TFicheServeurHttp::CmdEnregistrerServiceNTClick() {
    if (!d_.Profils->CommunicationActive()) {
        Message(TraductionFiche("EcrHttpPrincipalServiceInstallationImpossible"), kTitreCreationImpossible);
    } else if (d_.Services->ServiceExistePourExecutable()) {
        Message(TraductionFiche("EcrHttpPrincipalServiceInstallationEnDoubleImpossible"),
                kTitreCreationImpossible);
    } else if (std::string detail; d_.Services->Installer(detail)) {
        // What the service was given (its server) follows.
        Message(FormatMessage("Au prochain d\xe9marrage de l'ordinateur %s sera ex\xe9"
                              "cut\xe9 comme un service "
                              "syst\xe8me.",
                              TraductionFiche("VelConstTorvendalique.net3")) +
                    (detail.empty() ? "" : "\r\n\r\n" + detail),
                "Cr\xe9"
                "ation du service syst\xe8me termin\xe9"
                "e");
    } else {
        // Why it was not created, when known.
        Message(detail.empty() ? std::string(kRenouveler) : detail, kTitreCreationImpossible);
    }
    ActualiserMenusServiceNT();
}

void TFicheServeurHttp::CmdDesenregistrerServiceNTClick() {
    if (d_.Services->ModeService()) {
        Message(TexteHorsService(d_.Services->TitreProduit()), kTitreSuppressionImpossible);
    } else if (!d_.Services->Supprimer()) {
        Message(kRenouveler, kTitreSuppressionImpossible);
    } else {
        Message("Le service syst\xe8me a \xe9t\xe9 supprim\xe9.",
                "Suppression du service syst\xe8me termin\xe9"
                "e");
    }
    ActualiserMenusServiceNT();
}

void TFicheServeurHttp::CmdDesenregistrerServicesNTZRClick() {
    if (d_.Services->ModeService()) {
        Message(TexteHorsService(d_.Services->TitreProduit()), kTitreSuppressionImpossible);
        return;
    }
    d_.Services->SupprimerTous("ZR");
    d_.Profils->PositionnerProfil(d_.Profils->ProfilCourant());
    ActualiserMenusServiceNT();
}

// The stop wait.

void TFicheServeurHttp::AttendreFinEcritures() {
    if (!d_.Ecritures->ThreadExiste() || attente_) return;
    totalEcritures_ = std::max<std::int32_t>(1, d_.Ecritures->NombreEnAttente());
    reposPrecedent_ = d_.Repos->Lire();
    d_.Repos->Definir([this](bool& Done) { TtAttendreFinThreadEcriture(Done); });
    // The program's global progress window.
    attente_ = true;
    plateforme::AfficherProgression(kArretEnCours);
}

void TFicheServeurHttp::TtAttendreFinThreadEcriture(bool& /*Done*/) {
    if (!attente_) return;
    const std::int32_t enAttente = d_.Ecritures->NombreEnAttente();
    plateforme::ActualiserProgression(kArretEnCours, totalEcritures_ - std::min(enAttente, totalEcritures_),
                                      totalEcritures_, false);
    if (enAttente > 0) return;
    plateforme::MasquerProgression();
    attente_ = false;
    // The idle event goes back to the handler it had (the connection state machine).
    d_.Repos->Definir(std::move(reposPrecedent_));
    reposPrecedent_ = nullptr;
}

// Pages.

bool TFicheServeurHttp::EspaceActif(int Espace) {
    return Espace == kEspaceAccueil ? d_.Parametres->LireParametrePublicationActif("PageAccueil", 0)
                                    : d_.Parametres->LireParametrePublicationActif("Espace", Espace);
}

void TFicheServeurHttp::PageEspace(THttpConnection& Connexion, int Espace, std::string& Texte) {
    TChronometre chrono;
    chrono.Demarrer();
    Texte = EspaceActif(Espace) ? ComposePage(Connexion, Espace, 0, 0) : ComposePageIndisponible();
    RenseignerSuiviConnexion(Connexion, 0, "");
    chrono.Arreter();
    try {
        performance_->AjouterTemps(
            static_cast<std::uint32_t>(std::max(0, chrono.DureeMicrosecondes(chrono.DureeTicks()))));
    } catch (const journaux::EInOutError& e) {
        journaux::SignalerEchecJournal("ServeurHttp", e);
    }
}

void TFicheServeurHttp::PageAccueil(THttpServer&, THttpConnection& Connexion, std::string& Texte) {
    PageEspace(Connexion, kEspaceAccueil, Texte);
}
void TFicheServeurHttp::PageEspaceEnseignants(THttpServer&, THttpConnection& Connexion, std::string& Texte) {
    PageEspace(Connexion, kEspaceEnseignants, Texte);
}
void TFicheServeurHttp::PageEspaceEtudiants(THttpServer&, THttpConnection& Connexion, std::string& Texte) {
    PageEspace(Connexion, kEspaceEtudiants, Texte);
}
void TFicheServeurHttp::PageEspaceInvites(THttpServer&, THttpConnection& Connexion, std::string& Texte) {
    PageEspace(Connexion, kEspaceInvites, Texte);
}

std::string TFicheServeurHttp::ComposePage(THttpConnection& Connexion, int Espace, int GenrePage,
                                           std::int32_t Ressource, const std::string& NomRessource) {
    if (dysfonctionnement_) return textePageDysfonctionnement_;
    const bool forcer = TServiceWeb::LireParametreUrl(Connexion, "FD") == "1";
    TypeUserAgent userAgent;
    ParserUserAgent(Connexion.RequestUserAgent, userAgent);
    if (!forcer && NavigateurNonSupporte(userAgent, kEspacePageAccueil)) {
        TContextePageNavigateur contexte;
        contexte.Parametres = d_.Parametres;
        for (std::size_t i = 0; i < 3; ++i)
            contexte.MotsClesEspaces[i] = parametres_->NomPage(static_cast<int>(i) + 1);
        contexte.VersionProgramme = d_.VersionProgramme;
        std::string page;
        ComposePageNavigateurNonSupporte(userAgent, Espace, contexte, page);
        return page;
    }
    std::string titre;
    TraduireTexteSgml("EcrHttpPrincipalPlateformeTorvendalique", 20127, titre);
    std::string s;
    const auto ligne = [&s](const std::string& Texte) { s.append(Texte).append(kFinLigneFiche); };
    // A standards-mode page in French, laid out at the width of the device (phones included).
    ligne("<!DOCTYPE html>");
    ligne("<html lang=\"fr\">");
    ligne(" <head id=\"head\">");
    ligne("  <meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">");
    // In the shell's first bytes, so that the page says what it waits for however slowly the rest comes.
    ligne("  " + ScriptAvisChargement(Espace));
    // A direct page's resource first, then the establishment's name the base fills ("Divers"), as the spaces'
    // headers show it, then the platform's title; " - " stands only between two texts that are there.
    std::string titrePage;
    for (const std::string& partie :
         {journaux::EchapperHtml(NomRessource),
          journaux::EchapperHtml(d_.Parametres->LireValeurPublication("Divers", 0, "NomEtablissement")),
          titre}) {
        if (partie.empty()) continue;
        if (!titrePage.empty()) titrePage += " - ";
        titrePage += partie;
    }
    ligne("  <title>" + titrePage + "</title>");
    // The home page as it is named now (a name changed while the server runs included): a space's "Page
    // d'accueil" leads there rather than to the root, which answers 404 once the home page has a name. A
    // name is one segment a browser sends as written (parametre_serveur_http.h), relative to the space's.
    ligne("  <link rel=\"home\" href=\"./" + journaux::EchapperHtml(parametres_->NomPageAccueil) + "\">");
    ligne(" </head>");
    ligne(" <body class=\"BodySansBordure Scroll\" onload=\"Start (" + std::to_string(Espace) + ", " +
          std::to_string(GenrePage) + ", " + std::to_string(Ressource) + ")\">");
    // The web files' tags in the body, the loader before them so that it sees them fail: a browser draws
    // nothing while a file of the head holds the page, the notice's words included.
    ligne("  " + ScriptChargementCoquille());
    if (auto* registre = GestionFichierjs()) s += registre->ComposerBalises(Espace);
    ligne("<div id=\"impression\" style=\"position:absolute; z-index:1100;\"></div>");
    ligne(
        "  <div id=\"bloquer\" class=\"BloquerInterface NePasImprimer\" style=\"display:None;\"><table "
        "width=\"100%\" height=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\"><tr><td></td></tr>"
        "</table></div>");
    ligne("<div id=\"div\" class=\"NePasImprimer\"></div>");
    // The home page names the program and its version at its foot, as the page for other browsers does.
    if (Espace == kEspaceAccueil)
        ligne(
            "<div class=\"PiedPage\"><a class=\"Lien\" href=\"" + std::string(kSiteEditeur) +
            "\" target=\"_blank\" rel=\"noopener\">OMBRELYS - TORVENDALIQUE<sup>&reg;</sup></a> Version : " +
            journaux::EchapperHtml(d_.VersionProgramme) + "</div>");
    ligne("<div id=\"debug\" class=\"Debug\" style=\"display:none\" tabindex=\"-1\"></div>");
    ligne(" </body>");
    ligne("</html>");
    return s;
}

std::string TFicheServeurHttp::ComposePageIndisponible() {
    static const char* const kLignes[] = {
        "<!DOCTYPE html>",
        "<html lang=\"fr\">",
        " <head>",
        "  <meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">",
        "  <title>Impossible d'afficher la page</title>",
        "  <style>",
        "   .titre",
        "   {",
        "    font-family : Verdana,Arial;",
        "    font-size : 14px;",
        "    font-weight : bold;",
        "    text-transform : none;",
        "    padding : 3px;",
        "   }",
        "   .message",
        "   {",
        "    font-family : Verdana,Arial;",
        "    font-size : 12px;",
        "    text-transform : none;",
        "    padding : 3px;",
        "   }",
        "  </style>",
        " </head>",
        " <body bgcolor=\"#FFFFFF\" leftmargin=\"5\" topmargin=\"5\" rightmargin=\"5\" bottommargin=\"5\">",
        "  <table cellspacing=\"0\" cellpadding=\"0\">",
        "   <tr><td class=\"titre\">Impossible d'afficher la page</td></tr>",
        ("   <tr><td class=\"message\"><BR>La page que vous recherchez est actuellement indisponible<br>ou "
         "inexistante</td></tr>"),
        "  </table>",
        " </body>",
        "</html>",
    };
    std::string s;
    for (const char* l : kLignes)
        s.append(l).append(kFinLigneFiche);
    return s;
}

void TFicheServeurHttp::PageEspaceKRN(THttpServer&, THttpConnection& Connexion, std::string& Texte) {
    Texte = ComposePageIndisponible();
    const std::string genre = TServiceWeb::LireParametreUrl(Connexion, "genre");
    const std::string identifiant = TServiceWeb::LireParametreUrl(Connexion, "identifiant");
    if (!identifiant.empty()) {
        // The identifier's bytes are first read as CP1252, as the server's own links write them. An address
        // typed or pasted with accented letters comes as UTF-8: when the CP1252 reading names no row and the
        // bytes are well-formed UTF-8, their UTF-8 reading is looked up as well. Both go through the same
        // lookups, which never find a row that is not published on the web.
        const std::optional<std::string> lectureUtf8 = LectureUtf8EnCp1252(identifiant);
        const auto chercher = [&](const auto& Recherche) {
            auto numero = Recherche(identifiant);
            if (!numero && lectureUtf8) numero = Recherche(*lectureUtf8);
            return numero;
        };
        struct TGenre {
            const char* Mot;
            bool Permis;
            std::uint8_t Genre;
            int Page;
        };
        const TGenre genres[] = {{"ENSEIGNANT", IntegrerLesKRNPourLesEnseignants, kGenreEnseignant, 2},
                                 {"DIPLOME", IntegrerLesKRNPourLesDiplomes, kGenreDiplome, 3},
                                 {"SALLE", IntegrerLesKRNPourLesSalles, kGenreSalle, 5}};
        for (const auto& g : genres) {
            if (genre != g.Mot || !g.Permis) continue;
            const auto numero = chercher([&](const std::string& Id) {
                auto n = d_.Donnees->RessourceParNom(g.Genre, Id);
                if (!n) n = d_.Donnees->RessourceParIdentifiant(g.Genre, Id);
                return n;
            });
            if (numero)
                Texte = ComposePage(Connexion, kEspaceKRN, g.Page, *numero,
                                    d_.Donnees->NomRessourcePubliee(*numero));
        }
        if (genre == "ETUDIANT" && IntegrerLesKRNPourLesEtudiants) {
            const auto numero = chercher([&](const std::string& Id) {
                auto n = d_.Donnees->EleveParNom(Id);
                if (!n) n = d_.Donnees->EleveParIdentifiant(Id);
                return n;
            });
            if (numero)
                Texte = ComposePage(Connexion, kEspaceKRN, 4, *numero, d_.Donnees->NomElevePublie(*numero));
        }
        if (genre == "LISTEETUDIANT" && Connexion.RequeteLocale())
            Texte = RepondreExport(Connexion, ExporterListeEtudiantsDiplome(identifiant, *d_.Donnees),
                                   plateforme::DossierProgramme() + "wwwroot");
    }
    RenseignerSuiviConnexion(Connexion, 0, "");
}

TAppelFonction TFicheServeurHttp::LireAppel(const THttpConnection& Connexion) {
    TAppelFonction appel;
    appel.Adresse = Connexion.AdresseClient();
    appel.RequeteLocale = Connexion.RequeteLocale();
    // "espace" and "utilisateur" are read by the client's protocol but not used.
    appel.NomDeFonction = TServiceWeb::LireChampFormulaire(Connexion, "nomdefonction");
    appel.Parametre = TServiceWeb::LireChampFormulaire(Connexion, "parametre");
    appel.Session = EntierOuZero(TServiceWeb::LireChampFormulaire(Connexion, "session"));
    appel.NumeroOrdre = TServiceWeb::LireChampFormulaire(Connexion, "numeroordrecommunication");
    appel.Cryptage = TServiceWeb::LireChampFormulaire(Connexion, "cryptage");
    return appel;
}

std::string TFicheServeurHttp::ComposerAppel(const TAppelFonction& Appel, std::int64_t& SessionTraitee) {
    SessionTraitee = Appel.Session;
    if (Appel.NomDeFonction == "PageCommune") return d_.Appels->ComposerPageCommune(Appel.Parametre);
    return d_.Appels->TraiterAppelFonction(Appel, SessionTraitee);
}

void TFicheServeurHttp::SurAppelFonction(THttpServer&, THttpConnection& Connexion, std::string& Texte) {
    auto chrono = std::make_shared<TChronometre>();
    TAppelFonction appel = LireAppel(Connexion);
    if (pool_ != nullptr) {
        // A worker composes the answer under the replica's shared lock, and deflates it when the client
        // asks for that (the compression costs more than the composing: on the event loop it would hold
        // every other connection); the event loop sends it (TerminerAppel). The connection reads nothing
        // more meanwhile. The call waits in its client's queue (the key of the per-address limits), so that
        // one address's flood of calls does not hold the others'. The stopwatch runs from the worker's start
        // of the call to its composed answer: the wait for a worker is no load.
        Connexion.AttendreReponse();
        const bool deflate = TServiceWeb::ReponseDeflatee(Connexion);
        const std::string cle = CleAdresse(appel.Adresse);
        const bool soumis = pool_->Soumettre(
            [this, appel = std::move(appel), poignee = Connexion.Poignee(), chrono, deflate]() mutable {
                chrono->Demarrer();
                std::int64_t sessionTraitee = appel.Session;
                std::string texte;
                bool echec = false;
                try {
                    {
                        const TLectureXi lecture;
                        texte = ComposerAppel(appel, sessionTraitee);
                    }
                    if (deflate) CompressStringRawDeflate(texte);
                } catch (const std::exception& e) {
                    SignalerErreur(
                        "ServeurHttp",
                        std::string("appel de fonction abandonn\xC3\xA9 sur une erreur : ") + e.what());
                    echec = true;
                }
                chrono->Arreter();
                QMetaObject::invokeMethod(
                    retourAppels_.get(),
                    [this, poignee, chrono, sessionTraitee, echec, deflate,
                     nom = std::move(appel.NomDeFonction), texte = std::move(texte)]() mutable {
                        TerminerAppel(poignee, *chrono, nom, sessionTraitee, std::move(texte), deflate,
                                      echec);
                    },
                    Qt::QueuedConnection);
            },
            cle);
        // The workers have stopped (the program ends): the request is dropped with its connection.
        if (!soumis) Connexion.Abandonner();
        return;
    }

    // Composed here, on the event loop's thread: the replica's current rows are kept around the call (a
    // write to the database server waits in a nested event loop, where further calls may run).
    chrono->Demarrer();
    d_.Donnees->SauverCurseursTables();
    // The rows are restored on every path, an exception of the session layer included.
    bool restaures = false;
    struct TRestauration {
        IDonneesPubliees& Donnees;
        bool& Faits;
        ~TRestauration() {
            if (!Faits) Donnees.RestaurerCurseursTables();
        }
    } restauration{*d_.Donnees, restaures};
    std::int64_t sessionTraitee = appel.Session;
    Texte = ComposerAppel(appel, sessionTraitee);
    chrono->Arreter();
    RenseignerSuiviConnexion(Connexion, sessionTraitee,
                             appel.NomDeFonction + " - " + chrono->FormaterDuree(chrono->DureeTicks()));
    d_.Donnees->RestaurerCurseursTables();
    restaures = true;
    ApresAppel(*chrono);
}

void TFicheServeurHttp::TerminerAppel(const TPoigneeConnexion& Poignee, TChronometre& Chrono,
                                      const std::string& NomDeFonction, std::int64_t SessionTraitee,
                                      std::string Texte, bool Deflate, bool Echec) {
    // The client may have left meanwhile: its answer is dropped.
    if (THttpConnection* connexion = Poignee.Connexion()) {
        if (Echec) {
            // As when the event loop's own call fails: the connection is dropped.
            connexion->Abandonner();
        } else {
            RenseignerSuiviConnexion(*connexion, SessionTraitee,
                                     NomDeFonction + " - " + Chrono.FormaterDuree(Chrono.DureeTicks()));
            serviceWeb_->RepondrePostDiffere(*connexion, std::move(Texte), Deflate);
        }
    }
    ApresAppel(Chrono);
}

void TFicheServeurHttp::ApresAppel(const TChronometre& Chrono) {
    if (d_.Ecritures->NombreEnAttente() > 0) d_.Ecritures->ReveillerThreadEcriture();
    // The answer stands whether or not the minute reaches the performance journals; each count is kept.
    const auto compter = [](const std::function<void()>& Ajout) {
        try {
            Ajout();
        } catch (const journaux::EInOutError& e) {
            journaux::SignalerEchecJournal("ServeurHttp", e);
        }
    };
    compter([&] {
        performance_->AjouterTemps(
            static_cast<std::uint32_t>(std::max(0, Chrono.DureeMicrosecondes(Chrono.DureeTicks()))));
    });
    compter([&] { performance_->AjouterFluxSortant(serviceWeb_->FluxSortant()); });
    compter([&] { performance_->AjouterFluxEntrant(serviceWeb_->FluxEntrant()); });
}

void TFicheServeurHttp::ArreterAppels() {
    // The calls under way finish (their answers, queued to the event loop, are dropped with retourAppels_
    // when the module goes); the queued ones are dropped.
    if (pool_ != nullptr) pool_->Arreter();
}

std::string TFicheServeurHttp::ComposeIndexEmploiDuTemps() {
    static const char* const kLibelles[] = {"Dipl&ocirc;mes", "&Eacute;tudiants", "Enseignants", "Salles",
                                            "&Eacute;tudiants par dipl&ocirc;me"};
    std::string s =
        "<!DOCTYPE html><html lang=\"fr\"><head><meta charset=\"ISO-8859-1\"/>"
        "<title>Acc&egrave;s direct aux emplois du temps</title></head><body>"
        "<ol type=\"A\" style=\"font-family: Arial, Helvetica, sans-serif;\">";
    for (int i = 0; i < 5; ++i)
        s +=
            "<li><a "
            "href=\"emploidutemps?nomdefonction=FonctionExportListeDeRessourcePourRequeteDirecteEmploiDuTemps"
            "&amp;RequeteDirectePourEmploiDuTempsXSLT=" +
            std::to_string(i) + "\">" + kLibelles[i] + "</a></li>";
    s += "</ol></body></html>";
    return s;
}

void TFicheServeurHttp::requeteemploidutemps(THttpServer&, THttpConnection& Connexion, std::string& Texte) {
    Texte = "404 Not Found";
    if (!Connexion.RequeteLocale()) {
        Connexion.Statut = 404;
    } else {
        const std::string nomDeFonction = TServiceWeb::LireParametreUrl(Connexion, "nomdefonction");
        const std::string genre =
            TServiceWeb::LireParametreUrl(Connexion, "RequeteDirectePourEmploiDuTempsXSLT");
        if (!nomDeFonction.empty()) {
            std::int32_t g = -1;
            const auto [fin, erreur] = std::from_chars(genre.data(), genre.data() + genre.size(), g);
            if (erreur != std::errc() || fin != genre.data() + genre.size()) g = -1;
            Texte = RepondreExport(Connexion, ComposerExportDirect(g, *d_.Donnees),
                                   plateforme::DossierProgramme() + "wwwroot");
        } else {
            Texte = ComposeIndexEmploiDuTemps();
        }
    }
    if (Texte.empty()) Texte = "appel de fonction indefini";
}

#include "app/publication/fabrique_publication.h"

#include <QApplication>
#include <QDebug>

#include <algorithm>
#include <memory>

#include "app/application_serveur_http.h"
#include "app/fenetre_programme.h"
#include "app/identite_produit.h"
#include "app/publication/dependances_publication.h"
#include "app/publication/donnees_replique.h"
#include "app/publication/ecran_client_nouveau.h"
#include "app/publication/fiche_net_client_http.h"
#include "app/publication/hote_globales.h"
#include "app/publication/journal_connexion.h"
#include "app/publication/machine_etats_client.h"
#include "clientserver/dataclient/fiche_net_client.h"
#include "foundation/results/puits_erreurs.h"
#include "platform/application_plateforme.h"
#include "platform/files/dossier_programme.h"
#include "platform/interface_utilisateur.h"
#include "platform/text/texte_cp1252.h"
#include "timetable/global/fiche_globales.h"
#include "webserver/compose/identification.h"
#include "webserver/journals/fichier_journal.h"
#include "webserver/journals/http_journal.h"
#include "webserver/publishing/fiche_serveur_http.h"
#include "webserver/publishing/liaison_sessions.h"
#include "webserver/publishing/sessions/analyse_requete_xml.h"
#include "webserver/publishing/sessions/buffer_requetes_torvendalique.h"
#include "webserver/publishing/sessions/composeurs_publication.h"
#include "webserver/publishing/sessions/thread_ecriture_sur_serveur.h"
#include "webserver/spacesettings/sources_publication.h"

namespace {

// The limits of the sessions from the HTTP settings file.
TReglagesSessionsXml ReglagesSessions(const Class_Parametre_serveur_http& P) {
    const auto entier = [](std::uint32_t v) {
        return static_cast<int>(std::min<std::uint32_t>(v, 0x7FFFFFFF));
    };
    TReglagesSessionsXml r;
    r.MaxSessionsParAdresse = entier(P.SessionsParAdresse);
    r.SessionsParCompte = entier(P.SessionsParCompte);
    r.OuverturesParMinuteAdresse = entier(P.OuverturesSessionParMinute);
    r.OuverturesParMinutePrefixe = entier(P.OuverturesSessionParMinutePrefixe);
    r.DelaiOuvertureSecondes = P.DelaiOuvertureSession;
    r.Garde.MaxEchecs = entier(P.EchecsMotDePasseParAdresse);
    r.Garde.EchecsCompteSansDelai = entier(P.EchecsMotDePasseParCompte);
    r.Garde.DelaiMaxSecondes = P.DelaiMaxEchecsMotDePasse;
    r.Garde.FenetreSecondes = P.FenetreEchecsMotDePasse;
    r.Garde.BlocageSecondes = P.BlocageEchecsMotDePasse;
    return r;
}

// A line of the password guard (an address blocked, an account under guessing): a line of the daily journal
// "Securite" (and of the program's log).
void JournaliserBlocage(const std::string& Texte) {
    qWarning("%s", plateforme::Cp1252VersUtf8(Texte).c_str());
    try {
        THttpJournal journal("Securite", "log", "");
        journal.Ouvrir();
        journal.Ecrire(Texte);
        journal.Fermer();
    } catch (const journaux::EInOutError& e) {
        // The block stands; the journal that should keep it could not: the error sink says so.
        journaux::SignalerEchecJournal("Journal Securite", e);
    }
}

// Passes the writer thread's gauge updates to the main window while one is installed.
class TRelaisJauge : public IJaugeSaisies {
  public:
    IJaugeSaisies* Jauge = nullptr;
    void Actualiser(int Valeur, std::uint32_t Couleur) override {
        if (Jauge != nullptr) Jauge->Actualiser(Valeur, Couleur);
    }
};

}  // namespace

// The HTTP data module with the session layer it calls.
class THoteServeurHttp : public TObject, public IModulePublication {
  public:
    // The client data module, the main-window state and the application's system services are reached
    // through Client, Ecran and Application (the first two are created after this module).
    THoteServeurHttp(const TAccesNetClient& Client, const TAccesEcran& Ecran,
                     TApplicationCalvane& Application)
        : fenetre_(Ecran), utilisateurs_(Client), profils_(Client), services_(Application, Client) {
        buffer_ = std::make_unique<TBufferRequetesTorvendalique>();
        SourcesPublication().MotCleEspace = [this](std::int32_t Espace) -> std::string {
            const Class_Parametre_serveur_http& p = fiche_->ParametresHttp();
            return Espace == 0 ? p.NomPageEnseignants : Espace == 1 ? p.NomPageEtudiants : p.NomEspaceInvites;
        };
        // The settings file is read once a start: the sessions' limits are taken from it here, and the HTTP
        // data module made below keeps it.
        auto parametres = std::make_unique<Class_Parametre_serveur_http>();
        analyse_ = std::make_unique<Objet_AnalyseRequeteXML>(TComposeursXml{}, &ressources_, buffer_.get(),
                                                             ReglagesSessions(*parametres));
        analyse_->Garde().SurBlocage = JournaliserBlocage;
        analyse_->Garde().NomCompte = NomCompteMotDePasse;
        appels_ = std::make_unique<TAppelsFonctionSessions>(*analyse_);
        // The gauge exists only with a window: a headless writer has none to update.
        thread_ = std::make_unique<ThreadEcritureSurServeur>(*buffer_, EnvoyerEcritureAuServeur,
                                                             ThreadEcritureSurServeur::TPosteur{},
                                                             ProgrammeAvecFenetre() ? &jauge_ : nullptr);
        ecritures_ = std::make_unique<TFileEcrituresSessions>(*buffer_, thread_.get());
        TDependancesServeurHttp d;
        d.Fenetre = &fenetre_;
        d.Utilisateurs = &utilisateurs_;
        d.Profils = &profils_;
        d.Services = &services_;
        d.Appels = appels_.get();
        d.Ecritures = ecritures_.get();
        d.Donnees = &donnees_;
        d.JournalDiffere = true;
        // Unattended, settings that cannot work end the run with a failure for the service manager to see
        // (the reason is in the log); with a window the message is shown and the program goes on.
        if (!ProgrammeAvecFenetre())
            d.ArretSansSurveillance = [&Application, Client,
                                       journalise = std::make_shared<bool>(false)](const std::string& Raison) {
                // The program ends once, for the first reason given (a start-up check and a later start of
                // publication may both find it).
                if (!*journalise) {
                    *journalise = true;
                    if (TFicheNetClientHttp* module = Client())
                        module->Journal().ArretProgramme(Raison);
                    else
                        plateforme::JournaliserLigne(TJournalConnexion::LigneArretProgramme(Raison));
                }
                Application.SignalerEchec();
                if (auto* p = plateforme::TApplicationPlateforme::Instance()) p->Terminer();
            };
        // The journal of the link and the publication: every start of the listener, and the user's stop.
        d.SurPublicationDemarree = [Client] {
            if (TFicheNetClientHttp* module = Client()) module->Journal().PublicationDemarree();
        };
        d.SurArretUtilisateur = [Client] {
            if (TFicheNetClientHttp* module = Client())
                module->Journal().PublicationArretee(cause_arret::ArretUtilisateur());
        };
        // The version the unsupported-browser page shows in its footer: "6.0.7.2".
        d.VersionProgramme = NumeroVersion(IdentiteServeurHttp());
        d.ParametresHttp = std::move(parametres);
        fiche_ = std::make_unique<TFicheServeurHttp>(std::move(d));
        InstallerComposeursPublication(analyse_->Composeurs(), [this] {
            return fiche_->IntegrerLesKRNPourLesEnseignants || fiche_->IntegrerLesKRNPourLesEtudiants ||
                   fiche_->IntegrerLesKRNPourLesDiplomes || fiche_->IntegrerLesKRNPourLesSalles;
        });
    }
    ~THoteServeurHttp() override {
        SourcesPublication().MotCleEspace = nullptr;
        fiche_->DesActivationServiceWeb();
        fiche_.reset();
    }
    TFicheServeurHttp& Fiche() { return *fiche_; }
    IControleUtilisateurs& Utilisateurs() { return utilisateurs_; }
    void InstallerFenetre(IFenetrePrincipaleHttp* Fenetre, IJaugeSaisies* Jauge) {
        fenetre_.Fenetre = Fenetre;
        jauge_.Jauge = Jauge;
    }

    std::string NomPlanning() override { return fiche_->NomPlanning; }
    bool ControleLoginRequis() override { return fiche_->ControleLoginRequis(); }
    void SetControleLoginRequis(bool Valeur) override { fiche_->SetControleLoginRequis(Valeur); }
    bool Activation() override {
        fiche_->Activation();
        return fiche_->ServiceWeb().Activation();
    }
    void ActualiserCommandes() override { fiche_->ActualiserCommandes(); }

  private:
    TRelaisJauge jauge_;
    TFenetrePrincipalePublication fenetre_;
    TControleUtilisateursPublication utilisateurs_;
    TProfilsServeurPublication profils_;
    TServicesSystemePublication services_;
    TDonneesPubliees donnees_;
    TSourceRessourcesReplique ressources_;
    std::unique_ptr<TBufferRequetesTorvendalique> buffer_;
    std::unique_ptr<Objet_AnalyseRequeteXML> analyse_;
    std::unique_ptr<TAppelsFonctionSessions> appels_;
    std::unique_ptr<ThreadEcritureSurServeur> thread_;
    std::unique_ptr<TFileEcrituresSessions> ecritures_;
    std::unique_ptr<TFicheServeurHttp> fiche_;
};

// The main-window state without its window, and the state machine it drives.
class TEcranSansFenetre : public TObject {
  public:
    TEcranSansFenetre(std::unique_ptr<TEcranClientNouveau> Ecran, TFicheNetClientHttp& Client,
                      IModulePublication& Publication)
        : ecran_(std::move(Ecran)), machine_(*ecran_, Client, Publication) {}
    TEcranClientNouveau& Ecran() { return *ecran_; }
    TMachineEtatsClient& Machine() { return machine_; }

  private:
    std::unique_ptr<TEcranClientNouveau> ecran_;
    TMachineEtatsClient machine_;
};

TRacinePublication::TRacinePublication(TApplicationServeurHttp& Application) {
    const TAccesNetClient client = [this] { return netClient_.get(); };
    const TAccesEcran ecran = [this] { return Ecran(); };
    // 1. The HTTP data module.
    hote_ = std::make_unique<THoteServeurHttp>(client, ecran, Application);
    // 2. The global data module.
    globales_ = std::make_unique<THoteGlobales>();
    // 3. The client data module with its main-window state, the replica plugged in.
    auto fiche = std::make_unique<TFicheNetClient>();
    TFicheNetClient& f = *fiche;
    auto etat = std::make_unique<TEcranClientNouveau>(&f);
    netClient_ = std::make_unique<TFicheNetClientHttp>(std::move(fiche), *etat);
    // A base refused at every try writes the same line each time: capped in the connection's log.
    TFicheNetClientHttp* module = netClient_.get();
    Application.BrancherFicheNetClient(f, plateforme::DossierProgramme() + "Bases/",
                                       [module](const std::string& Ligne) { module->Journal().Log(Ligne); });
    netClient_->DesActivationServiceWeb = [this] { hote_->Fiche().DesActivationServiceWeb(); };
    // 4. The main-window state and its state machine.
    ecran_ = std::make_shared<TEcranSansFenetre>(std::move(etat), *netClient_, *hote_);
    TEcranClientNouveau& e = ecran_->Ecran();
    // The state changes and the headless messages go to the log, where every try to connect while the server
    // is down writes them again: capped (TJournalConnexion).
    e.SurChangementEtat = [module](std::uint8_t ancien, std::uint8_t nouveau) {
        module->Journal().EtatClient(ancien, nouveau);
    };
    plateforme::DefinirSortieMessages([module](const std::string& Ligne) { module->Journal().Log(Ligne); });
    e.CodeLogin = "HWK";
    TMachineEtatsClient& machine = ecran_->Machine();
    // Nobody attends a service or a headless run: they retry by themselves and end when refused. A
    // desktop run waits in the stopped condition for its user's command.
    const bool service = Application.EnModeService();
    machine.SansSurveillance = service || !ProgrammeAvecFenetre();
    netClient_->ModeService = service;
    machine.DefinirIdentiteService = [&Application] { Application.DefinirIdentiteService(); };
    machine.Arreter = [&Application](int) {
        Application.SignalerEchec();
        if (auto* p = plateforme::TApplicationPlateforme::Instance()) p->Terminer();
    };
}

TRacinePublication::~TRacinePublication() {
    plateforme::DefinirSortieMessages(nullptr);
    // The workers of the function calls read the replica: they stop before its tables go.
    hote_->Fiche().ArreterAppels();
    ecran_.reset();
    netClient_.reset();
    globales_.reset();
    hote_.reset();
}

TFicheServeurHttp& TRacinePublication::ServeurHttp() {
    return hote_->Fiche();
}

IControleUtilisateurs& TRacinePublication::Utilisateurs() {
    return hote_->Utilisateurs();
}

void TRacinePublication::InstallerFenetre(IFenetrePrincipaleHttp* Fenetre, IJaugeSaisies* Jauge) {
    hote_->InstallerFenetre(Fenetre, Jauge);
}

TEcranClientNouveau* TRacinePublication::Ecran() {
    return ecran_ != nullptr ? &ecran_->Ecran() : nullptr;
}

TMachineEtatsClient& TRacinePublication::Machine() {
    return ecran_->Machine();
}

TSurRepos TRacinePublication::MachineEtats() {
    return [ecran = std::weak_ptr<TEcranSansFenetre>(ecran_)](TObject*, bool& Done) {
        if (const std::shared_ptr<TEcranSansFenetre> e = ecran.lock()) e->Machine().TraiterEtatClient(Done);
    };
}

std::unique_ptr<TModulesProgramme> TFabriquePublication::CreerModules(TApplicationServeurHttp& Application) {
    return std::make_unique<TRacinePublication>(Application);
}

#include "app/publication/fabrique_publication.h"

#include <QDebug>

#include <algorithm>

#include "app/application_serveur_http.h"
#include "app/identite_produit.h"
#include "app/publication/dependances_publication.h"
#include "app/publication/donnees_replique.h"
#include "app/publication/ecran_client_nouveau.h"
#include "app/publication/fiche_net_client_http.h"
#include "app/publication/machine_etats_client.h"
#include "clientserver/dataclient/fiche_net_client.h"
#include "platform/application_plateforme.h"
#include "platform/dossier_programme.h"
#include "platform/texte_cp1252.h"
#include "timetable/global/fiche_globales.h"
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
    r.DelaiOuvertureSecondes = P.DelaiOuvertureSession;
    r.Garde.MaxEchecs = entier(P.EchecsMotDePasseParAdresse);
    r.Garde.MaxEchecsCompte = entier(P.EchecsMotDePasseParCompte);
    r.Garde.FenetreSecondes = r.Garde.FenetreCompteSecondes = P.FenetreEchecsMotDePasse;
    r.Garde.BlocageSecondes = r.Garde.BlocageCompteSecondes = P.BlocageEchecsMotDePasse;
    return r;
}

// A block of the password guard: a line of the daily journal "Securite" (and of the program's log).
void JournaliserBlocage(const std::string& Texte) {
    qWarning("%s", plateforme::Cp1252VersUtf8(Texte).c_str());
    try {
        THttpJournal journal("Securite", "log", "");
        journal.Ouvrir();
        journal.Ecrire(Texte);
        journal.Fermer();
    } catch (const journaux::EInOutError& e) {
        qWarning("%s", e.what());
    }
}

class THoteServeurHttp;
class TEcranSansFenetre;

THoteServeurHttp* hote = nullptr;
TFicheNetClientHttp* netClient = nullptr;
std::unique_ptr<TEcranClientNouveau> ecranEnAttente;
TEcranSansFenetre* ecranCourant = nullptr;

TEcranClientNouveau* EcranCourant();

// The HTTP data module with the session layer it calls.
class THoteServeurHttp : public TObject, public IModulePublication {
  public:
    THoteServeurHttp() {
        buffer_ = std::make_unique<TBufferRequetesTorvendalique>();
        SourcesPublication().MotCleEspace = [this](std::int32_t Espace) -> std::string {
            const Class_Parametre_serveur_http& p = fiche_->ParametresHttp();
            return Espace == 0 ? p.NomPageEnseignants : Espace == 1 ? p.NomPageEtudiants : p.NomEspaceInvites;
        };
        analyse_ = std::make_unique<Objet_AnalyseRequeteXML>(
            TComposeursXml{}, &ressources_, buffer_.get(), ReglagesSessions(Class_Parametre_serveur_http()));
        analyse_->Garde().SurBlocage = JournaliserBlocage;
        appels_ = std::make_unique<TAppelsFonctionSessions>(*analyse_);
        thread_ = std::make_unique<ThreadEcritureSurServeur>(*buffer_, EnvoyerEcritureAuServeur);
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
        // The version the unsupported-browser page shows in its footer: "6.0.7.2".
        const TIdentiteProduit produit = IdentiteServeurHttp();
        d.VersionProgramme = std::to_string(produit.Majeur) + "." + std::to_string(produit.Mineur) + "." +
                             std::to_string(produit.Release) + "." + std::to_string(produit.Build);
        fiche_ = std::make_unique<TFicheServeurHttp>(d);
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

    std::string NomPlanning() override { return fiche_->NomPlanning; }
    bool ControleLoginRequis() override { return fiche_->ControleLoginRequis(); }
    void SetControleLoginRequis(bool Valeur) override { fiche_->SetControleLoginRequis(Valeur); }
    void Activation() override { fiche_->Activation(); }
    void ActualiserCommandes() override { fiche_->ActualiserCommandes(); }

  private:
    TFenetrePrincipalePublication fenetre_{[] { return EcranCourant(); }};
    TControleUtilisateursPublication utilisateurs_{[] { return netClient; }};
    TProfilsServeurPublication profils_{[] { return netClient; }};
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


TEcranClientNouveau* EcranCourant() {
    return ecranCourant != nullptr ? &ecranCourant->Ecran() : nullptr;
}

// The global data module. The weekly update of the passed weeks is enabled from creation: its first run
// comes after the timer's first interval, then every Monday.
class THoteGlobales : public TObject {
  public:
    THoteGlobales() : fiche_(std::make_unique<TFicheGlobales>()) { fiche_->TimerClotureAuto->start(); }
    TFicheGlobales& Fiche() { return *fiche_; }

  private:
    std::unique_ptr<TFicheGlobales> fiche_;
};

// Clears the factory's reference when the application frees the object.
template <class T>
class TSuivi : public T {
  public:
    template <class... A>
    TSuivi(T*& Reference, A&&... Arguments) : T(std::forward<A>(Arguments)...), reference_(Reference) {
        reference_ = this;
    }
    ~TSuivi() override { reference_ = nullptr; }

  private:
    T*& reference_;
};

}  // namespace

std::unique_ptr<TObject> TFabriquePublication::Creer(TypeFiche Type) {
    switch (Type) {
        case TypeFiche::ServeurHttp:
            return std::make_unique<TSuivi<THoteServeurHttp>>(hote);
        case TypeFiche::Globales:
            return std::make_unique<THoteGlobales>();
        case TypeFiche::NetClient: {
            auto fiche = std::make_unique<TFicheNetClient>();
            TFicheNetClient& f = *fiche;
            ecranEnAttente = std::make_unique<TEcranClientNouveau>(&f);
            auto module =
                std::make_unique<TSuivi<TFicheNetClientHttp>>(netClient, std::move(fiche), *ecranEnAttente);
            if (ApplicationExiste())
                if (auto* application = dynamic_cast<TApplicationZRBase*>(ObtenirApplication()))
                    application->BrancherFicheNetClient(f, plateforme::DossierProgramme() + "Bases/");
            if (hote != nullptr)
                module->DesActivationServiceWeb = [] {
                    if (hote != nullptr) hote->Fiche().DesActivationServiceWeb();
                };
            return module;
        }
        case TypeFiche::ClientNouveau: {
            if (netClient == nullptr || hote == nullptr || ecranEnAttente == nullptr) return nullptr;
            auto objet = std::make_unique<TSuivi<TEcranSansFenetre>>(ecranCourant, std::move(ecranEnAttente),
                                                                     *netClient, *hote);
            TEcranClientNouveau& ecran = objet->Ecran();
            ecran.SurChangementEtat = [](std::uint8_t ancien, std::uint8_t nouveau) {
                JournaliserTexte("Etat client : de " + NomEtatClient(ancien) + " \xE0 " +
                                 NomEtatClient(nouveau));
            };
            ecran.CodeLogin = "HWK";
            TMachineEtatsClient& machine = objet->Machine();
            machine.SansSurveillance = true;
            if (ApplicationExiste()) {
                if (auto* application = dynamic_cast<TApplicationServeurHttp*>(ObtenirApplication())) {
                    if (application->EnModeService()) {
                        ecran.IdentifiantLogin = application->Identification.CodeUtilisateur;
                        ecran.MotDePasseLogin = application->Identification.MotDePasse;
                    }
                    machine.DefinirIdentiteService = [application] { application->DefinirIdentiteService(); };
                }
            }
            machine.Arreter = [](int) {
                if (ApplicationExiste()) ObtenirApplication()->SignalerEchec();
                if (auto* p = plateforme::TApplicationPlateforme::Instance()) p->Terminer();
            };
            return objet;
        }
        default:
            return nullptr;
    }
}

TSurRepos TFabriquePublication::MachineEtats() {
    return [](TObject*, bool& Done) {
        if (ecranCourant != nullptr) ecranCourant->Machine().TraiterEtatClient(Done);
    };
}

TFicheServeurHttp* FicheServeurHttpPublication() {
    return hote != nullptr ? &hote->Fiche() : nullptr;
}

TFicheNetClientHttp* FicheNetClientPublication() {
    return netClient;
}

TEcranClientNouveau* EcranClientPublication() {
    return EcranCourant();
}

/*
 * Builds the desktop composition root: without a window the base publication factory's root is
 * returned, otherwise TRacineBureau extends that root with a main window wired into its modules.
 * The constructor gathers the window's dependencies, mostly as lambdas, creates the window, then
 * hooks the window into the HTTP module, the state machine, the application, the platform, the
 * inactivity controller and the client module. The destructor removes every one of those hooks
 * before freeing the window, because each hook captures the raw window pointer.
 */
#include "app/publication/fabrique_bureau.h"

#include <QWidget>

#include "app/admin/frames_admin.h"
#include "app/admin/operations_admin.h"
#include "app/application_serveur_http.h"
#include "app/demarrage.h"
#include "app/fenetre_programme.h"
#include "app/fenetres/a_propos.h"
#include "app/fenetres/controleur_activite_serveur.h"
#include "app/fenetres/ecran_licence.h"
#include "app/fenetres/principale/fenetre_client_nouveau.h"
#include "app/fenetres/principale/regles_ecran_principal.h"
#include "app/publication/fiche_net_client_http.h"
#include "app/publication/machine_etats_client.h"
#include "app/publication/ecran_client_nouveau.h"
#include "app/publication/journal_connexion.h"
#include "app/publication/publication_fenetre.h"
#include "clientserver/data/net_xi.h"
#include "clientserver/dataclient/fiche_net_client.h"
#include "foundation/services/ramasse_miettes.h"
#include "platform/application_plateforme.h"
#include "platform/instance_unique.h"
#include "webserver/publishing/fiche_serveur_http.h"

// The base constructor has already built the modules, so ServeurHttp(), NetClient() and
// Utilisateurs() are valid here.
TRacineBureau::TRacineBureau(TApplicationServeurHttp& Application) : TRacinePublication(Application) {
    publication_ = std::make_unique<TPublicationFenetre>(ServeurHttp());
    TDependancesFenetreClient d;
    d.Client = NetClient();
    d.Publication = publication_.get();
    d.Utilisateurs = &Utilisateurs();
    TFicheNetClientHttp* client = NetClient();
    // operations_ is created before the frame factory below, which dereferences it on every call
    // rather than at capture.
    operations_ = std::make_unique<TOperationsAdmin>(client->Fiche().BaseUtilisateurs());
    // The skin is captured once by value; release() hands ownership of each new frame to the
    // caller.
    d.CreerFrame = [this, client, skin = Application.DonneesSkin(0)](
                       const std::string& Classe, QWidget* Parent, IEcranPrincipal& Ecran) -> QWidget* {
        const TModulesFramesAdmin modules{
            client->Fiche().BaseUtilisateurs(), *operations_, Ecran, *client, ServeurHttp(), skin};
        return CreerFrameAdmin(Classe, Parent, modules).release();
    };
    d.Skin0 = Application.DonneesSkin(0);
    d.Skin1 = Application.DonneesSkin(1);
    d.LibelleVersion = LibelleVersion(Application.Identite, true, 4);
    d.TitreEdition = Application.TitreApplication;
    d.AfficherAPropos = [this] {
        TAboutBox boite(fenetre_.get());
        boite.Executer();
    };
    d.AfficherSuiviConnexions = [this] {
        if (TFicheNetClientHttp* client = NetClient(); client != nullptr && client->Fenetres != nullptr)
            client->Fenetres->AfficherSuiviConnexions();
    };
    // Application is captured by reference, so this callback must not be called after the
    // application is gone.
    d.ReinitialiserAnnulerLogin = [&Application] {
        if (auto* login = dynamic_cast<TEcranLicence*>(Application.EcranLicenceFenetre()))
            login->SetCaptionBtnAnnuler(0);
    };
    d.DefinirDelaiInactivite = [](int Secondes) {
        if (auto* controleur = TControleurActiviteUtilisateurServeurHttp::EnUsage())
            controleur->DefinirDelai(Secondes);
    };
    d.Terminer = [] {
        // The literal is split because a hex escape swallows every following hex digit: "\xE9e"
        // would read as one escape.
        DefinirCauseArretProgramme("fen\xEAtre principale ferm\xE9"
                                   "e");
        if (auto* p = plateforme::TApplicationPlateforme::Instance()) p->Terminer();
    };
    // d is moved into the window, so it must not be used after this line.
    fenetre_ = std::make_unique<TFenetreClientNouveau>(*Ecran(), std::move(d));
    TFenetreClientNouveau* fenetre = fenetre_.get();
    // The window serves both as the HTTP module's main window and as the writer thread's gauge.
    InstallerFenetre(fenetre, fenetre);
    Machine().Fenetre = fenetre;
    Application.FenetrePrincipale = fenetre;
    plateforme::SetSurDemandePremierPlan([fenetre] { fenetre->AmenerAuPremierPlan(); });
    if (auto* controleur = TControleurActiviteUtilisateurServeurHttp::EnUsage())
        controleur->DefinirVerrouillage([fenetre] { fenetre->Regles().Verrouiller(true); });
    NetClient()->SurOrdreUtilisateur = [fenetre] { fenetre->ActualiserFrameCourante(); };
    DefinirAdministrateurConnecte([fenetre] { return fenetre->Regles().AdministrateurConnecte(); });
    DefinirAttenteAdministrateur([fenetre](const std::function<bool()>& Depassee) {
        return fenetre->AttendreAdministrateur(Depassee);
    });
    fenetre->show();
    fenetre->ActualiserEtat();
}

// Teardown follows installation in reverse, so nothing outside can call the window once fenetre_
// is reset.
TRacineBureau::~TRacineBureau() {
    // The publication stops with the modules: said before the program's last line, as a headless run says
    // it.
    if (TFicheNetClientHttp* client = NetClient())
        client->Journal().PublicationArretee(cause_arret::ArretProgramme());
    plateforme::SetSurDemandePremierPlan(nullptr);
    if (auto* controleur = TControleurActiviteUtilisateurServeurHttp::EnUsage()) {
        controleur->DefinirVerrouillage({});
        controleur->DefinirDelai(0);
    }
    if (TFicheNetClientHttp* client = NetClient()) client->SurOrdreUtilisateur = nullptr;
    // The application's main window is cleared only while it is still this one, leaving any other
    // window in place.
    if (TApplicationServeurHttp* application = ObtenirApplicationServeurHttp())
        if (application->FenetrePrincipale == fenetre_.get()) application->FenetrePrincipale = nullptr;
    Machine().Fenetre = nullptr;
    InstallerFenetre(nullptr, nullptr);
    DefinirAdministrateurConnecte({});
    DefinirAttenteAdministrateur({});
    // Its rules take their hook of a change of user away with them.
    fenetre_.reset();
}

std::unique_ptr<TModulesProgramme> TFabriqueBureau::CreerModules(TApplicationServeurHttp& Application) {
    // A run without a window gets the plain publication root unchanged.
    if (!ProgrammeAvecFenetre()) return TFabriquePublication::CreerModules(Application);
    return std::make_unique<TRacineBureau>(Application);
}

// The captures of the application's own dialogs, main window and frames (bin/captures_bureau [folder]):
// the password dialog, the about box, the login dialog and the message boxes (an information, a confirmation)
// in skin set 1, the main window locked and unlocked
// in skin set 0 and its title band through publishing, stopping and reconnecting, and the administration
// frames over test data, each at its designed size (a frame: the room
// the main window at its designed size gives it), written as PNG
// files to look at, never compared. Every capture is also checked for clipped captions (LegendesCoupees):
// each one found is a line on stderr ("<file>: <control> "<text>" <needed> > <room> px"), and for controls
// leaving their parent (ControlesDebordants: "<file>: <control> (x, y, w x h) hors de <w> x <h>"); then the
// exit status is 1. Built with the program and run by CTest (the test captures_bureau) from the build's bin
// folder (it reads the skin file and the French translation module there). CTest tells it its limit
// (TV_LIMITE_CTEST, in seconds): should it still run when the limit is a few seconds away (a capture that
// hangs), it writes the capture it was taking and ends with exit code 1, never a bare "Timeout" of CTest.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "app/admin/droits/essai_profils_utilisateurs_test.h"
#include "app/admin/droits/fiche_profils_utilisateurs.h"
#include "app/admin/droits/modele_profils_utilisateurs.h"
#include "app/admin/essai_operations_admin_test.h"
#include "app/admin/frame_affichage.h"
#include "app/admin/parametres/fiche_parametres_adresse.h"
#include "app/admin/parametres/fiche_parametres_client.h"
#include "app/admin/parametres/fiche_parametres_integration.h"
#include "app/admin/parametres/fiche_parametres_optimisation.h"
#include "app/admin/plannings/essai_plannings_test.h"
#include "app/admin/plannings/frame_liste_profils_serveur.h"
#include "app/admin/plannings/frame_liste_simple_profils_serveur.h"
#include "app/admin/utilisateurs/fiche_affectation_utilisateurs.h"
#include "app/admin/utilisateurs/fiche_liste_utilisateurs.h"
#include "app/admin/utilisateurs/modele_affectation_utilisateurs.h"
#include "app/demarrage.h"
#include "app/fenetres/a_propos.h"
#include "app/fenetres/dialogue_mot_de_passe.h"
#include "app/fenetres/ecran_licence.h"
#include "app/fenetres/principale/fenetre_client_nouveau.h"
#include "app/fenetres/principale/regles_ecran_principal.h"
#include "app/fenetres/skins_application.h"
#include "app/publication/ecran_client_nouveau.h"
#include "app/publication/fiche_net_client_http.h"
#include "clientserver/codec/codage.h"
#include "clientserver/codec/envoi_host.h"
#include "clientserver/codec/octets_le.h"
#include "clientserver/dataclient/fiche_net_client.h"
#include "clientserver/userbase/base_utilisateurs.h"
#include "clientserver/userbase/essai_base_utilisateurs_test.h"
#include "clientserver/userbase/operations_utilisateurs.h"
#include "i18n/dictionnaire.h"
#include "platform/application_plateforme.h"
#include "platform/files/dossier_programme.h"
#include "ui/application_fenetree.h"
#include "ui/controls/legendes_coupees.h"
#include "ui/controls/skin_panel_arrondi.h"
#include "ui/controls/skinnes/controles_skin.h"
#include "ui/dialogs/messages/boites_n_check_box.h"
#include "ui/skin/jeux_couleurs.h"
#include "ui/skin/skin_data.h"
#include "webserver/publishing/fiche_serveur_http.h"
#include "webserver/spacesettings/lecteur_parametres_publication.h"

namespace {

// The size of a hosted frame in the main window at its designed size (the frames are captured at it).
QSize gTailleFrame(800, 480);

// The capture being taken, for the report of CTest's limit.
std::mutex gVerrouCapture;
std::string gCaptureEnCours = "none yet (the program's start)";

// CTest's limit (TV_LIMITE_CTEST) near: from a thread of its own, a third of the margin (a tenth of the
// limit, at most 120 s) before it, the capture being taken is written and the program ends with exit code 1.
void SurveillerLimite() {
    const char* v = std::getenv("TV_LIMITE_CTEST");
    const long long limite = v != nullptr ? std::atoll(v) * 1000 : 0;
    if (limite <= 0) return;
    const long long avant = std::min(120000LL, limite / 10) / 3;
    std::thread([limite, avant] {
        std::this_thread::sleep_for(std::chrono::milliseconds(limite - avant));
        std::string capture;
        {
            const std::lock_guard<std::mutex> verrou(gVerrouCapture);
            capture = gCaptureEnCours;
        }
        std::fprintf(
            stderr,
            "##### captures_bureau: CTest's limit of %lld s is %lld s away: the program stops here, at "
            "the capture %s\n",
            limite / 1000, avant / 1000, capture.c_str());
        std::fflush(stderr);
        std::_Exit(1);
    }).detach();
}

bool EcrireCapture(QWidget& Fenetre, const QString& Chemin) {
    {
        const std::lock_guard<std::mutex> verrou(gVerrouCapture);
        gCaptureEnCours = QFileInfo(Chemin).fileName().toStdString();
    }
    Fenetre.show();
    QCoreApplication::processEvents();
    const QImage image = Fenetre.grab().toImage();
    bool ok = image.save(Chemin);
    if (!ok)
        std::fprintf(stderr,
                     "captures_bureau: %s non \xc3\xa9"
                     "crit\n",
                     Chemin.toLocal8Bit().constData());
    for (const TLegendeCoupee& c : LegendesCoupees(Fenetre)) {
        std::fprintf(stderr, "captures_bureau: %s: %s \"%s\" %d > %d px\n",
                     QFileInfo(Chemin).fileName().toLocal8Bit().constData(), c.Controle.toUtf8().constData(),
                     c.Texte.toUtf8().constData(), c.Necessaire, c.Disponible);
        ok = false;
    }
    for (const TControleDebordant& d : ControlesDebordants(Fenetre)) {
        std::fprintf(stderr, "captures_bureau: %s: %s (%d, %d, %d x %d) hors de %d x %d\n",
                     QFileInfo(Chemin).fileName().toLocal8Bit().constData(), d.Controle.toUtf8().constData(),
                     d.Rectangle.x(), d.Rectangle.y(), d.Rectangle.width(), d.Rectangle.height(),
                     d.Parent.width(), d.Parent.height());
        ok = false;
    }
    Fenetre.hide();
    return ok;
}

// The user-profiles frame over the test user base, a modification profile selected on its rooms.
bool CaptureProfilsUtilisateurs(TKSbsSkinData* Skin, const QString& Dossier) {
    TBaseUtilisateurs base;
    essai_profils::RemplirBaseProfils(base);
    essai_admin::TOperationsEnregistrees operations;
    essai_profils::TEcranProfilsEssai ecran;
    TFicheProfilsUtilisateurs fiche(nullptr, base, operations, ecran, Skin);
    TOutilSkinnable::AppliquerAuxEnfants(&fiche, Skin);
    fiche.resize(gTailleFrame);
    fiche.SelectionnerProfil(3);
    fiche.Modele().SelectionnerLigneCategorie(4);
    fiche.Actualiser();
    return EcrireCapture(fiche, Dossier + QStringLiteral("/profils_utilisateurs.png"));
}

// The main window as the connection settings frame reads it.
class TEcranPrincipalCapture : public IEcranPrincipal {
  public:
    std::uint8_t EtatClient() const override { return 1; }
    std::string TexteEtat() const override { return "Recherche du serveur suspendue"; }
    std::string UtilisateurConnecte() const override { return {}; }
    void ChangerPlanning(std::int32_t) override {}
};

// The connection settings frame (the settings it writes when freed go to the captures' own folder: main).
bool CaptureParametresClient(TKSbsSkinData* Skin, const QString& Dossier) {
    auto fiche = std::make_unique<TFicheNetClient>();
    TEcranClientNouveau ecran(fiche.get());
    TFicheNetClientHttp module(std::move(fiche), ecran);
    TEcranPrincipalCapture principal;
    TFicheParametresClient frame(nullptr, module, principal, Skin);
    TOutilSkinnable::AppliquerAuxEnfants(&frame, Skin);
    frame.resize(gTailleFrame);
    frame.Actualiser();
    return EcrireCapture(frame, Dossier + QStringLiteral("/parametres_connexion.png"));
}

// The three publication settings frames over an HTTP data module of the program folder (its settings file
// is read, never written: nothing is changed).
bool CaptureParametresPublication(TKSbsSkinData* Skin, const QString& Dossier) {
    TParametresPublicationMemoire publication;
    publication.DefinirActif("PageAccueil", 0, true);
    publication.DefinirActif("Espace", 0, true);
    TDependancesServeurHttp d;
    d.Parametres = &publication;
    TFicheServeurHttp serveur(std::move(d));
    bool ok = true;
    {
        TFicheParametresAdresseConnexion frame(nullptr, serveur, Skin);
        TOutilSkinnable::AppliquerAuxEnfants(&frame, Skin);
        frame.resize(gTailleFrame);
        ok = EcrireCapture(frame, Dossier + QStringLiteral("/publication_adresse.png")) && ok;
    }
    {
        TFicheParametresHttpIntegration frame(nullptr, serveur, Skin);
        TOutilSkinnable::AppliquerAuxEnfants(&frame, Skin);
        frame.resize(gTailleFrame);
        ok = EcrireCapture(frame, Dossier + QStringLiteral("/publication_integration.png")) && ok;
    }
    {
        TFicheParametresHttpOptimisation frame(nullptr, serveur, Skin);
        TOutilSkinnable::AppliquerAuxEnfants(&frame, Skin);
        frame.resize(gTailleFrame);
        ok = EcrireCapture(frame, Dossier + QStringLiteral("/publication_optimisation.png")) && ok;
    }
    return ok;
}

// The planning frames over the test user base, as user ADM sees them.
class TEcranCapturePlannings : public IEcranPrincipal {
  public:
    std::uint8_t EtatClient() const override { return 27; }
    std::string TexteEtat() const override { return {}; }
    std::string UtilisateurConnecte() const override { return "ADM"; }
    void ChangerPlanning(std::int32_t) override {}
};

bool CaptureListeProfilsServeur(TKSbsSkinData* Skin, const QString& Dossier) {
    TBaseUtilisateurs base;
    essai_plannings::Remplir(base);
    essai_admin::TOperationsEnregistrees operations;
    TEcranCapturePlannings ecran;
    TFrameListeProfilsServeur frame(nullptr, base, operations, ecran, Skin);
    frame.resize(gTailleFrame);
    return EcrireCapture(frame, Dossier + QStringLiteral("/liste_profils_serveur.png"));
}

bool CaptureListeSimpleProfilsServeur(TKSbsSkinData* Skin, const QString& Dossier) {
    TBaseUtilisateurs base;
    essai_plannings::Remplir(base);
    essai_plannings::AjouterProfilServeur(base, {9, "Autre", "49310", "/b/AUTRE.SMP", "", {}, true, true});
    TEcranCapturePlannings ecran;
    TFrameListeSimpleProfilsServeur frame(nullptr, base, ecran, Skin);
    frame.resize(gTailleFrame);
    return EcrireCapture(frame, Dossier + QStringLiteral("/liste_simple_profils_serveur.png"));
}

// The administration frames' main window as the captures see it: the supervisor unlocked it.
class TEcranCaptureUtilisateurs : public IEcranPrincipal {
  public:
    std::uint8_t EtatClient() const override { return 30; }
    std::string TexteEtat() const override { return {}; }
    std::string UtilisateurConnecte() const override { return "KXF"; }
    void ChangerPlanning(std::int32_t) override {}
};

// The test user base with a user profile nobody uses and a user without password.
void RemplirBaseCaptureUtilisateurs(TBaseUtilisateurs& Base) {
    InitialiserCodage();
    auto s = essai_base::ScenarioEtendu();
    s.Utilisateurs.push_back(essai_base::Utilisateur(6, "DUR", true, "motdepasse"));
    s.Utilisateurs.push_back(essai_base::Utilisateur(7, "VID", false, ""));
    s.ProfilsUtilisateurs.push_back(essai_base::ProfilUtilisateur(3, "Modification", 1));
    s.Affectations.push_back(essai_base::Affectation(12, 5, 3, 6));
    essai_base::Recevoir(Base, s);
}

bool CaptureListeUtilisateurs(TKSbsSkinData* Skin, const QString& Dossier) {
    TBaseUtilisateurs base;
    RemplirBaseCaptureUtilisateurs(base);
    essai_admin::TOperationsEnregistrees operations;
    TEcranCaptureUtilisateurs ecran;
    TFicheListeUtilisateurs frame(nullptr, base, operations, ecran, Skin);
    TOutilSkinnable::AppliquerAuxEnfants(&frame, Skin);
    frame.resize(gTailleFrame);
    frame.Actualiser();
    return EcrireCapture(frame, Dossier + QStringLiteral("/liste_utilisateurs.png"));
}

bool CaptureAffectationUtilisateurs(TKSbsSkinData* Skin, const QString& Dossier) {
    TBaseUtilisateurs base;
    RemplirBaseCaptureUtilisateurs(base);
    essai_admin::TOperationsEnregistrees operations;
    TEcranCaptureUtilisateurs ecran;
    TFicheListesAffectationUtilisateurs frame(nullptr, base, operations, ecran, Skin);
    TOutilSkinnable::AppliquerAuxEnfants(&frame, Skin);
    frame.resize(gTailleFrame);
    frame.Modele().SelectionnerProfilServeur(0);
    frame.Actualiser();
    return EcrireCapture(frame, Dossier + QStringLiteral("/affectation_utilisateurs.png"));
}

// The planning the server's host names (number 1, "Démonstration"), with the base of its row.
void AjouterPlanningDemonstration(TFicheNetClientHttp& Module) {
    std::uint8_t ligne[kTailleLigneProfilServeur];
    InitialiserProfilServeur(ligne);
    octets_le::EcrireI32(ligne + champs_profil_serveur::Numero, 1);
    EcrireChaineCourte(ligne + champs_profil_serveur::Nom, "D\xE9monstration", 32);
    EcrireChaineCourte(ligne + champs_profil_serveur::Chemin, "C:\\Bases\\DEMO.SMP", 255);
    Module.Fiche().BaseUtilisateurs().CreerLigneProfilServeur(ligne);
}

// The main window's title band through five rounds of publishing, stopping and reconnecting, over a data
// client that holds the planning of the sample: each state as the last round leaves it (the band's controls
// are checked whole and inside the window as every capture is).
bool CapturesBandeau(TKSbsSkinData* Skin0, TKSbsSkinData* Skin1, const QString& Dossier) {
    auto fiche = std::make_unique<TFicheNetClient>();
    TEcranClientNouveau ecran(fiche.get());
    TFicheNetClientHttp module(std::move(fiche), ecran);
    AjouterPlanningDemonstration(module);
    TDependancesFenetreClient d;
    d.Skin0 = Skin0;
    d.Skin1 = Skin1;
    d.Client = &module;
    d.LibelleVersion = "TORVENDALIQUE.net 2008 - 6.0.7.2";
    TFenetreClientNouveau fenetre(ecran, std::move(d));
    std::string publier, arreter;
    Traduire("VelConstPublier_la_base3", publier);
    Traduire("VelConstArr\xeater_la_publication4", arreter);
    struct TEtatBandeau {
        const char* Fichier;
        std::int32_t Profil;
        std::uint8_t Etat;
        const std::string& Publication;
    };
    const TEtatBandeau etats[] = {{"bandeau_publie", 1, 30, arreter},
                                  {"bandeau_arrete", 1, 29, publier},
                                  {"bandeau_reconnexion", 0, 9, publier},
                                  {"bandeau_reconnecte", 1, 30, arreter}};
    bool ok = true;
    fenetre.show();
    for (int tour = 0; tour < 5; ++tour)
        for (const TEtatBandeau& e : etats) {
            module.Fiche().SetProfilServeurConnecte(e.Profil);
            ecran.SetEtatClient(e.Etat);
            fenetre.DefinirLegendePublication(e.Publication);
            if (e.Profil != 0) fenetre.AfficherNomBase("DEMO");
            QCoreApplication::processEvents();
            if (tour == 4)
                ok = EcrireCapture(
                         fenetre,
                         Dossier +
                             QStringLiteral("/fenetre_principale_%1.png").arg(QLatin1String(e.Fichier))) &&
                     ok;
        }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    SurveillerLimite();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    plateforme::TApplicationPlateforme::Creer(argc, argv, &CreerApplicationFenetree);
    const QString programme = QCoreApplication::applicationDirPath();
    plateforme::DefinirDossierProgramme(programme.toStdString() + "/");
    const QString dossier =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : programme + QStringLiteral("/../captures");
    if (!QDir().mkpath(dossier)) return 1;
    // Every client data module made below reads and writes the connection settings (its end saves them):
    // both settings scopes are folders of the captures for the whole run, never the machine's nor the
    // user's, whoever runs it.
    qputenv("TV_REGLAGES_MACHINE", (dossier + QStringLiteral("/reglages/machine")).toLocal8Bit());
    qputenv("TV_REGLAGES_UTILISATEUR", (dossier + QStringLiteral("/reglages/utilisateur")).toLocal8Bit());
    InitialiserModules();

    TSkinsApplication skins;
    skins.DefinirFichierSkin(ActualiserFichierSkin(programme.toStdString(), std::string(), nullptr));
    TKSbsSkinData* skin = skins.Creer(1, JeuPredefini(kJeuReference));
    skin->SetSkinJeuxCouleurs(JeuPredefini(0));

    // Skin set 0: the server's main colour set, the main window's.
    TKSbsSkinData* skin0 = skins.Creer(0, JeuPredefini(17));
    bool ok = true;
    {
        // The room the main window gives its hosted frames, at its designed size.
        auto fiche = std::make_unique<TFicheNetClient>();
        TEcranClientNouveau ecran(fiche.get());
        TDependancesFenetreClient d;
        d.Skin0 = skin0;
        d.Skin1 = skin;
        TFenetreClientNouveau fenetre(ecran, std::move(d));
        fenetre.show();
        QCoreApplication::processEvents();
        gTailleFrame = fenetre.SkinPanelArrondi->size();
        fenetre.hide();
    }
    {
        TBaseUtilisateurs base;
        TPasswordDlgSkinee dialogue(base);
        dialogue.SetKSSkinData(skin);
        TOutilSkinnable::AppliquerAuxEnfants(&dialogue, skin);
        dialogue.PreparerAffichage();
        dialogue.EditLogin->setText(QStringLiteral("ADM"));
        dialogue.EditMotDePasse->setText(QStringLiteral("SECRET"));
        ok = EcrireCapture(dialogue, dossier + QStringLiteral("/mot_de_passe.png")) && ok;
    }
    {
        TAboutBox boite;
        boite.SetKSSkinData(skin);
        TOutilSkinnable::AppliquerAuxEnfants(&boite, skin);
        ok = EcrireCapture(boite, dossier + QStringLiteral("/a_propos.png")) && ok;
    }
    {
        auto fiche = std::make_unique<TFicheNetClient>();
        TEcranClientNouveau ecran(fiche.get());
        TFicheNetClientHttp module(std::move(fiche), ecran);
        AjouterPlanningDemonstration(module);
        module.Fiche().ClientDonnees().SetParametreLogin(1);
        TEcranLicence login(module);
        login.SetKSSkinData(skin);
        TOutilSkinnable::AppliquerAuxEnfants(&login, skin);
        ok = EcrireCapture(login, dossier + QStringLiteral("/login.png")) && ok;
    }
    ok = CaptureProfilsUtilisateurs(skin, dossier) && ok;
    ok = CaptureParametresClient(skin, dossier) && ok;
    ok = CaptureParametresPublication(skin, dossier) && ok;
    ok = CaptureListeProfilsServeur(skin, dossier) && ok;
    ok = CaptureListeSimpleProfilsServeur(skin, dossier) && ok;
    {
        // The main window in skin set 0, connected and publishing: locked with its home picture, then
        // unlocked on the publication settings display.
        auto fiche = std::make_unique<TFicheNetClient>();
        TEcranClientNouveau ecran(fiche.get());
        // ADM, who unlocks it, administers (no dialog is shown: the capture connects him directly).
        struct TAdministrateurAdm : IControleUtilisateurs {
            bool EstSuperviseur(const std::string&) override { return false; }
            bool AutoriseAdministration(const std::string& Code) override { return Code == "ADM"; }
            bool AdministrateurSurProfil(const std::string& Code, std::int32_t) override {
                return Code == "ADM";
            }
            bool ControlerConnexion(int, std::int32_t, std::string&) override { return false; }
        } utilisateurs;
        TDependancesFenetreClient d;
        d.Skin0 = skin0;
        d.Skin1 = skin;
        d.LibelleVersion = "TORVENDALIQUE.net 2008 - 6.0.7.2";
        d.Utilisateurs = &utilisateurs;
        TFenetreClientNouveau fenetre(ecran, std::move(d));
        ecran.SetEtatClient(30);
        fenetre.Actualiser(3, 65280);
        fenetre.show();
        ecran.DefinirUtilisateurConnecte("ADM");
        fenetre.BoutonVerrouClick();
        ok = EcrireCapture(fenetre, dossier + QStringLiteral("/fenetre_principale.png")) && ok;
        fenetre.show();
        ecran.DefinirUtilisateurConnecte("ADM");
        fenetre.SetOngletDisponible("PRM_PUB", true);
        fenetre.AfficherAffichage("PRM_PUB", "PUB_HTTP_ADRESSE", true);
        ok = EcrireCapture(fenetre, dossier + QStringLiteral("/fenetre_principale_ouverte.png")) && ok;
    }
    ok = CapturesBandeau(skin0, skin, dossier) && ok;
    {
        // The message boxes as the program shows them: an information, a confirmation (Oui / Non).
        TKSInformationNCheckBox information(nullptr, skin);
        information.MessageNCheckBox().SetMessage(
            QStringLiteral("La connexion avec le serveur de donn\u00E9es est interrompue."));
        ok = EcrireCapture(information, dossier + QStringLiteral("/boite_information.png")) && ok;
        TKSConfirmationNCheckBox confirmation(nullptr, skin, {KSBYes, KSBNo});
        confirmation.MessageNCheckBox().SetMessage(
            QStringLiteral("Confirmez-vous la suppression du planning s\u00E9lectionn\u00E9 ?"));
        ok = EcrireCapture(confirmation, dossier + QStringLiteral("/boite_confirmation.png")) && ok;
    }
    ok = CaptureListeUtilisateurs(skin, dossier) && ok;
    ok = CaptureAffectationUtilisateurs(skin, dossier) && ok;
    skins.Liberer();
    FinaliserModules();
    return ok ? 0 : 1;
}

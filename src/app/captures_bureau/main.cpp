// The captures of the application's own dialogs (bin/captures_bureau [folder]): the password dialog, the
// about box and the login dialog in skin set 1, written as PNG files to look at, never compared. Run by
// hand from the build's bin folder (it reads the skin file and the French translation module there).
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/demarrage.h"
#include "app/fenetres/a_propos.h"
#include "app/fenetres/dialogue_mot_de_passe.h"
#include "app/fenetres/ecran_licence.h"
#include "app/publication/ecran_client_nouveau.h"
#include "app/publication/fiche_net_client_http.h"
#include "clientserver/dataclient/fiche_net_client.h"
#include "app/fenetres/skins_application.h"
#include "clientserver/userbase/base_utilisateurs.h"
#include "platform/application_plateforme.h"
#include "platform/files/dossier_programme.h"
#include "ui/application_fenetree.h"
#include "ui/controls/skinnes/controles_skin.h"
#include "ui/skin/jeux_couleurs.h"
#include "ui/skin/skin_data.h"
#include "app/admin/utilisateurs/fiche_affectation_utilisateurs.h"
#include "app/admin/utilisateurs/fiche_liste_utilisateurs.h"
#include "app/admin/utilisateurs/modele_affectation_utilisateurs.h"
#include "app/admin/essai_operations_admin_test.h"
#include "clientserver/codec/codage.h"
#include "clientserver/userbase/essai_base_utilisateurs_test.h"

namespace {

bool EcrireCapture(QWidget& Fenetre, const QString& Chemin) {
    Fenetre.show();
    QCoreApplication::processEvents();
    const QImage image = Fenetre.grab().toImage();
    Fenetre.hide();
    const bool ok = image.save(Chemin);
    if (!ok)
        std::fprintf(stderr,
                     "captures_bureau: %s non \xc3\xa9"
                     "crit\n",
                     Chemin.toLocal8Bit().constData());
    return ok;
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
    frame.resize(560, 260);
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
    frame.resize(620, 280);
    frame.Modele().SelectionnerProfilServeur(0);
    frame.Actualiser();
    return EcrireCapture(frame, Dossier + QStringLiteral("/affectation_utilisateurs.png"));
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    plateforme::TApplicationPlateforme::Creer(argc, argv, &CreerApplicationFenetree);
    const QString programme = QCoreApplication::applicationDirPath();
    plateforme::DefinirDossierProgramme(programme.toStdString() + "/");
    const QString dossier =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : programme + QStringLiteral("/../captures");
    if (!QDir().mkpath(dossier)) return 1;
    InitialiserModules();

    TSkinsApplication skins;
    skins.DefinirFichierSkin(ActualiserFichierSkin(programme.toStdString(), std::string(), nullptr));
    TKSbsSkinData* skin = skins.Creer(1, JeuPredefini(kJeuReference));
    skin->SetSkinJeuxCouleurs(JeuPredefini(0));

    bool ok = true;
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
        TEcranLicence login(module);
        login.NomBase = "Lycee";
        login.SetKSSkinData(skin);
        TOutilSkinnable::AppliquerAuxEnfants(&login, skin);
        ok = EcrireCapture(login, dossier + QStringLiteral("/login.png")) && ok;
    }
    ok = CaptureListeUtilisateurs(skin, dossier) && ok;
    ok = CaptureAffectationUtilisateurs(skin, dossier) && ok;
    skins.Liberer();
    FinaliserModules();
    return ok ? 0 : 1;
}

// The captures of the application's own dialogs (bin/captures_bureau [folder]): the password dialog, the
// about box and the login dialog in skin set 1, the main window locked and unlocked in skin set 0, written
// as PNG files to look at, never compared. Run by hand from the build's bin folder (it reads the skin file
// and the French translation module there).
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
#include "app/fenetres/principale/fenetre_client_nouveau.h"
#include "app/fenetres/principale/regles_ecran_principal.h"
#include "app/fenetres/skins_application.h"
#include "app/publication/ecran_client_nouveau.h"
#include "app/publication/fiche_net_client_http.h"
#include "clientserver/dataclient/fiche_net_client.h"
#include "clientserver/userbase/base_utilisateurs.h"
#include "platform/application_plateforme.h"
#include "platform/files/dossier_programme.h"
#include "ui/application_fenetree.h"
#include "ui/controls/skinnes/controles_skin.h"
#include "ui/skin/jeux_couleurs.h"
#include "ui/skin/skin_data.h"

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
    {
        // The main window in skin set 0 (the server's main colour set), connected and publishing: locked
        // with its home picture, then unlocked on the connection settings display.
        TKSbsSkinData* skin0 = skins.Creer(0, JeuPredefini(17));
        auto fiche = std::make_unique<TFicheNetClient>();
        TEcranClientNouveau ecran(fiche.get());
        TDependancesFenetreClient d;
        d.Skin0 = skin0;
        d.Skin1 = skin;
        d.LibelleVersion = "TORVENDALIQUE.net 2008 - 0.7.2";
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
    skins.Liberer();
    FinaliserModules();
    return ok ? 0 : 1;
}

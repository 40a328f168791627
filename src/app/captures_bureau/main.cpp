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
#include "clientserver/codec/envoi_host.h"
#include "clientserver/codec/octets_le.h"
#include "clientserver/dataclient/fiche_net_client.h"
#include "app/fenetres/skins_application.h"
#include "clientserver/userbase/base_utilisateurs.h"
#include "clientserver/userbase/operations_utilisateurs.h"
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
        // The planning the server's host names, with the base of its row.
        std::uint8_t ligne[kTailleLigneProfilServeur];
        InitialiserProfilServeur(ligne);
        octets_le::EcrireI32(ligne + champs_profil_serveur::Numero, 1);
        EcrireChaineCourte(ligne + champs_profil_serveur::Nom, "D\xE9monstration", 32);
        EcrireChaineCourte(ligne + champs_profil_serveur::Chemin, "C:\\Bases\\DEMO.SMP", 255);
        module.Fiche().BaseUtilisateurs().CreerLigneProfilServeur(ligne);
        module.Fiche().ClientDonnees().SetParametreLogin(1);
        TEcranLicence login(module);
        login.SetKSSkinData(skin);
        TOutilSkinnable::AppliquerAuxEnfants(&login, skin);
        ok = EcrireCapture(login, dossier + QStringLiteral("/login.png")) && ok;
    }
    skins.Liberer();
    FinaliserModules();
    return ok ? 0 : 1;
}

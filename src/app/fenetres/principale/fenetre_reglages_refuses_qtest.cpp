// The main window over connection settings edited by hand that their rule refuses (offscreen): each refused
// value, with its key, is said in the window's box and in journaux/Erreurs, and no save of the window (at its
// start and end, Ctrl+Q, the band's close button, "Se connecter") writes the default that stands in for it:
// the file keeps the value the administrator wrote, and the other scope gets nothing for it.
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/admin/parametres/fiche_parametres_client.h"
#include "app/admin/parametres/modele_parametres_client.h"
#include "app/environnement_test.h"
#include "app/fenetres/principale/fenetre_client_nouveau.h"
#include "app/journal_erreurs.h"
#include "app/publication/ecran_client_nouveau.h"
#include "app/publication/fiche_net_client_http.h"
#include "clientserver/dataclient/fiche_net_client.h"
#include "clientserver/transport/minuteur.h"
#include "foundation/results/puits_erreurs.h"
#include "platform/attente_test.h"
#include "platform/files/dossier_programme.h"
#include "platform/files/magasin_reglages.h"
#include "platform/interface_utilisateur_enregistreuse.h"
#include "platform/text/texte_cp1252.h"
#include "platform/text/valeurs_reglages.h"
#include "ui/controls/panel_titre.h"
#include "ui/controls/skinnes/bouton_skin.h"
#include "ui/module_francais_essai_test.h"

namespace {

constexpr const char* kCleConnexionRefus = "Software\\Ombrelys\\Torvendalique\\Serveur Http\\Connexion";

class TPublicationRefus : public IPublicationFenetre {
  public:
    bool ServiceWebActif() override { return false; }
    void SetControleLoginRequis(bool) override {}
    bool VerifierLoginAdministrateur(std::int32_t) override { return true; }
    void DesActivationServiceWeb() override {}
    bool FormCloseQuery() override { return true; }
    void ActualiserMenusServiceNT() override {}
    void OublierOuvertureAuto() override {}
    void Commande(std::string_view) override {}
};

// One run of the window over the settings files of a temporary folder: the program's error sink writing
// journaux/Erreurs in the folder, the message boxes recorded.
class TRunRefus {
  public:
    TRunRefus() : ancienDossier_(plateforme::DossierProgramme()) {
        plateforme::DefinirDossierProgramme(Dossier.Chemin.string() + "/");
        machine_.emplace("TV_REGLAGES_MACHINE", (Dossier.Chemin / "machine").c_str());
        utilisateur_.emplace("TV_REGLAGES_UTILISATEUR", (Dossier.Chemin / "utilisateur").c_str());
    }
    ~TRunRefus() {
        Fenetre.reset();
        Module.reset();
        puits_.reset();
        plateforme::DefinirDossierProgramme(ancienDossier_);
    }
    // The file of the scope, written as an administrator types it: one key of the connection settings.
    void EcrireFichier(plateforme::EPorteeReglages Portee, const std::string& CleEchappee,
                       const std::string& Texte) {
        const std::filesystem::path fichier = plateforme::FichierReglages(Portee);
        std::filesystem::create_directories(fichier.parent_path());
        std::ofstream(fichier, std::ios::binary)
            << "[Software]\nOmbrelys\\Torvendalique\\Serveur%20Http\\Connexion\\" << CleEchappee << "="
            << Texte << "\n";
    }
    // The client data module (which reads the files) and the window over it, shown.
    void Demarrer() {
        puits_.emplace(Journal);
        auto fiche = std::make_unique<TFicheNetClient>(&Horloge);
        Etat = std::make_unique<TEcranClientNouveau>(fiche.get());
        Module = std::make_unique<TFicheNetClientHttp>(std::move(fiche), *Etat);
        Module->DesActivationServiceWeb = [] {};
        TDependancesFenetreClient d;
        d.Client = Module.get();
        d.Publication = &Publication;
        d.CreerFrame = [this](const std::string& Classe, QWidget* Parent,
                              IEcranPrincipal& Ecran) -> QWidget* {
            if (Classe != "TFicheParametresClient") return nullptr;
            return new TFicheParametresClient(Parent, *Module, Ecran);
        };
        d.Terminer = [this] { ++Terminaisons; };
        Fenetre = std::make_unique<TFenetreClientNouveau>(*Etat, std::move(d));
        Etat->SetEtatClient(1);
        Fenetre->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Fenetre.get(), attente_essais::kPlafondMs));
        // What the window posted as it was shown has run: a call posted after it has (queued calls run in
        // order).
        bool passe = false;
        QTimer::singleShot(0, Fenetre.get(), [&passe] { passe = true; });
        ASSERT_TRUE(QTest::qWaitFor([&passe] { return passe; }, attente_essais::kPlafondMs));
    }
    TFicheParametresClient* Frame() const {
        return dynamic_cast<TFicheParametresClient*>(Fenetre->FrameCourante());
    }
    // What the day's files of journaux/Erreurs hold.
    std::string JournalErreurs() const {
        std::string texte;
        std::error_code e;
        for (const auto& f :
             std::filesystem::directory_iterator(Dossier.Chemin / "journaux" / "Erreurs", e)) {
            std::ifstream entree(f.path(), std::ios::binary);
            std::ostringstream s;
            s << entree.rdbuf();
            texte += s.str();
        }
        return texte;
    }

    TDossierTemporaire Dossier{"fenetre_reglages_refuses"};
    plateforme::TInterfaceUtilisateurEnregistreuse Boites;
    TJournalErreursProgramme Journal;
    THorlogeManuelle Horloge;
    TPublicationRefus Publication;
    std::unique_ptr<TEcranClientNouveau> Etat;
    std::unique_ptr<TFicheNetClientHttp> Module;
    std::unique_ptr<TFenetreClientNouveau> Fenetre;
    int Terminaisons = 0;

  private:
    std::string ancienDossier_;
    std::optional<TVariableTemporaire> machine_, utilisateur_;
    std::optional<TRemplacementPuitsErreurs> puits_;
};

class FenetreReglagesRefuses : public testing::Test {
  protected:
    TModuleFrancaisEssai Francais;
};

TEST_F(FenetreReglagesRefuses, ARefusedHandEditedValueIsSaidAndNoSaveWritesItsDefault) {
    using plateforme::EPorteeReglages;
    struct TCle {
        const char* Nom;
        const char* Echappee;  // the key as the file spells it
        const char* Texte;     // the value as the administrator wrote it (the file's own bytes)
        EPorteeReglages Portee;
    };
    const TCle cles[] = {
        {"Port TCP du Serveur", "Port%20TCP%20du%20Serveur", "18313\\", EPorteeReglages::Utilisateur},
        {"Port TCP du Serveur", "Port%20TCP%20du%20Serveur", "0", EPorteeReglages::Machine},
        {"Adresse IP du Serveur", "Adresse%20IP%20du%20Serveur", "10.0.0.5\\", EPorteeReglages::Utilisateur},
        {"Mode Connexion Serveur", "Mode%20Connexion%20Serveur", "258", EPorteeReglages::Utilisateur},
        {"Delai Reconnexion", "Delai%20Reconnexion", "-5", EPorteeReglages::Utilisateur},
        {"Delai Reponse", "Delai%20Reponse", "dix", EPorteeReglages::Machine},
    };
    enum class EChemin { DebutEtFin, CtrlQ, BoutonFermer, SeConnecter };
    const struct {
        const char* Nom;
        EChemin Chemin;
    } chemins[] = {
        {"start and end", EChemin::DebutEtFin},
        {"Ctrl+Q", EChemin::CtrlQ},
        {"close button", EChemin::BoutonFermer},
        {"Se connecter", EChemin::SeConnecter},
    };
    for (const TCle& c : cles) {
        for (const auto& chemin : chemins) {
            SCOPED_TRACE(std::string(c.Nom) + " \"" + c.Texte + "\", " + chemin.Nom);
            TRunRefus run;
            run.EcrireFichier(c.Portee, c.Echappee, c.Texte);
            run.Demarrer();
            if (HasFatalFailure()) return;
            // The value as the file holds it once read: the text of its own line.
            const std::string lu = plateforme::LireTexteReglage(c.Portee, kCleConnexionRefus, c.Nom, "?");
            const std::string cite = std::string(c.Nom) + " " + plateforme::CitationReglage(lu);
            // The window says it once it is up: the key and the value, in one information box.
            int boites = 0;
            for (const auto& e : run.Boites.Evenements()) {
                if (e.Genre != plateforme::TInterfaceUtilisateurEnregistreuse::EGenre::Message ||
                    e.Texte.find(cite) == std::string::npos)
                    continue;
                ++boites;
                EXPECT_EQ(e.Type, plateforme::GM_Information);
                EXPECT_EQ(e.Boutons, plateforme::BM_Ok);
                EXPECT_NE(e.Texte.find(plateforme::FichierReglages(c.Portee)), std::string::npos) << e.Texte;
            }
            EXPECT_EQ(boites, 1);
            EXPECT_NE(run.JournalErreurs().find(cite), std::string::npos) << run.JournalErreurs();
            switch (chemin.Chemin) {
                case EChemin::DebutEtFin:
                    break;
                case EChemin::CtrlQ:
                    QTest::keyClick(run.Fenetre.get(), Qt::Key_Q, Qt::ControlModifier);
                    EXPECT_EQ(run.Terminaisons, 1);
                    break;
                case EChemin::BoutonFermer:
                    ASSERT_NE(run.Fenetre->Titre()->BoutonFermerControle(), nullptr);
                    QTest::mouseClick(run.Fenetre->Titre()->BoutonFermerControle(), Qt::LeftButton);
                    EXPECT_EQ(run.Terminaisons, 1);
                    break;
                case EChemin::SeConnecter:
                    ASSERT_NE(run.Frame(), nullptr);
                    run.Frame()->BtnConnecter->Cliquer();
                    EXPECT_EQ(run.Etat->EtatClient(), 2);
                    break;
            }
            // The program ends: the window's last save.
            run.Fenetre.reset();
            run.Module.reset();
            EXPECT_EQ(plateforme::LireTexteReglage(c.Portee, kCleConnexionRefus, c.Nom, "?"), lu);
            const EPorteeReglages autre = c.Portee == EPorteeReglages::Machine ? EPorteeReglages::Utilisateur
                                                                               : EPorteeReglages::Machine;
            EXPECT_FALSE(plateforme::ReglageExiste(autre, kCleConnexionRefus, c.Nom));
        }
    }
}

}  // namespace

namespace {

// A save of the connection settings that a settings file refuses (the user's settings folder cannot be made:
// a file stands at its name) is said in a box of the window that made it, with the file and the reason, as
// well as in journaux/Erreurs; the other file gets the value.
TEST_F(FenetreReglagesRefuses, ASaveThatAFileRefusesIsSaidInTheWindow) {
    TRunRefus run;
    std::ofstream(run.Dossier.Chemin / "utilisateur") << "un fichier";
    run.Demarrer();
    if (HasFatalFailure()) return;
    ASSERT_NE(run.Frame(), nullptr);
    ASSERT_TRUE(run.Frame()->Modele().AppliquerPort("18313"));
    // What leaving the connection frame does.
    run.Module->EnregistrerParametresConnexion();
    const std::string titre = plateforme::Utf8VersCp1252("R\xc3\xa9glages non enregistr\xc3\xa9s");
    const auto boite = [&]() -> std::optional<std::string> {
        for (const auto& e : run.Boites.Evenements())
            if (e.Genre == plateforme::TInterfaceUtilisateurEnregistreuse::EGenre::Message &&
                e.Titre == titre)
                return e.Texte;
        return std::nullopt;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return boite().has_value(); }, attente_essais::kPlafondMs));
    const std::string fichier = plateforme::FichierReglages(plateforme::EPorteeReglages::Utilisateur);
    EXPECT_NE(boite()->find(fichier), std::string::npos) << *boite();
    EXPECT_NE(run.JournalErreurs().find(fichier), std::string::npos) << run.JournalErreurs();
    EXPECT_EQ(plateforme::LireTexteReglage(plateforme::EPorteeReglages::Machine, kCleConnexionRefus,
                                           "Port TCP du Serveur", ""),
              "18313");
}

}  // namespace

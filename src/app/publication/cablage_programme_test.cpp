// The program's own headless start-up (the publication factory the entry registers, the application's
// Initialiser) in a fresh program folder: the application holds the composition root, and through it every
// module; every hook, source and routine slot that the running program reads is filled, the HTTP data module
// has none of its dependencies in the headless form, and the global data module runs its weekly update. A
// slot that keeps a documented default on purpose is listed with that default.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/application_serveur_http.h"
#include "app/environnement_test.h"
#include "app/journal_erreurs.h"
#include "app/publication/ecran_client_nouveau.h"
#include "app/publication/fabrique_publication.h"
#include "app/publication/fiche_net_client_http.h"
#include "clientserver/data/net_base.h"
#include "clientserver/data/net_controle_base.h"
#include "clientserver/dataclient/application_reseau.h"
#include "clientserver/dataclient/fiche_net_client.h"
#include "clientserver/dataclient/ordre_modification.h"
#include "clientserver/session/ks_client.h"
#include "foundation/results/puits_erreurs.h"
#include "timetable/access/protections.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/base/vel_ouver.h"
#include "timetable/calendar/libelles_heures.h"
#include "timetable/global/autorisations.h"
#include "timetable/global/fiche_globales.h"
#include "timetable/global/registre.h"
#include "timetable/parameters/parametres_base.h"
#include "timetable/parameters/preferences.h"
#include "timetable/reference/familles.h"
#include "timetable/reference/libelles.h"
#include "timetable/sites/sites.h"
#include "webserver/publishing/fiche_serveur_http.h"
#include "webserver/spacesettings/sources_publication.h"

namespace {

struct TCaseCablage {
    const char* Nom;
    bool Rempli;
};

#define TV_CASE(Expression)                          \
    TCaseCablage {                                   \
#Expression, static_cast < bool>(Expression) \
    }

// The slots the running program reads. Those left out keep a default on purpose, named here:
//   TFicheNetClient::TraiterStreamInfosUtilisateurs: network base 0 reads the stream;
//   TFicheNetClient::AvantOrdreUtilisateur: nothing is done before a user-base order;
//   the curricula's links (liens_curricula.h): the connected user's code.
std::vector<TCaseCablage> CasesCablage(TRacinePublication& Racine) {
    const TServicesAcces& acces = ServicesAcces();
    const TSourcesPublication& publication = SourcesPublication();
    TFicheNetClientHttp* client = Racine.NetClient();
    TFicheNetClient* module = client != nullptr ? &client->Fiche() : nullptr;
    return {
        TV_CASE(acces.AdministrateurDuServeur),
        TV_CASE(acces.ProfilAffecte),
        TV_CASE(publication.MotCleEspace),
        TV_CASE(module != nullptr),
        TV_CASE(module != nullptr && module->TraiterStreamBase),
        TV_CASE(module != nullptr && module->FermerBase),
        TV_CASE(module != nullptr && module->ExecuterRequeteParametres),
        TV_CASE(module != nullptr && module->ApresOrdreUtilisateur),
        TV_CASE(client != nullptr && client->DesActivationServiceWeb),
        TV_CASE(Racine.Ecran() != nullptr),
        TV_CASE(TFicheGlobales::Instance() != nullptr),
        TV_CASE(registre_application::RegistreApplication() != nullptr),
        // The process-wide slots of the lower layers.
        TV_CASE(ContexteAutorisationsDefini()),
        TV_CASE(CrochetApresOrdreDefini()),
        TV_CASE(CrochetSignalerModificationDefini()),
        TV_CASE(SourceGenreRessourceDefinie()),
        TV_CASE(SourceDrapeauCFADefinie()),
        TV_CASE(LecturePlacesParSemaineDefinie()),
        TV_CASE(FournisseurVersionApplicationDefini()),
        TV_CASE(ApplicationReseau() == ObtenirApplicationServeurHttp()),
        TV_CASE(TNetControleBase::OnBaseDisponible),
        TV_CASE(module != nullptr && ClientRequetes() == &module->ClientDonnees()),
        TV_CASE(module != nullptr && ClientDonneesCourant() == &module->ClientDonnees()),
    };
}

#undef TV_CASE

class CablageProgramme : public testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directory_symlink(TV_WWWROOT, Dossier.Chemin / "wwwroot");
        plateforme::DefinirDossierProgramme(Dossier.Chemin.string() + "/");
        Plateforme().Reprendre();
        DefinirFabriqueFiches(std::make_unique<TFabriquePublication>());
        // The program's application object registers itself as the network application when it is made;
        // the application objects other tests made and freed in this process took that back.
        DefinirApplicationReseau(ObtenirApplicationServeurHttp());
    }
    void TearDown() override {
        DefinirFabriqueFiches(nullptr);
        plateforme::DefinirDossierProgramme(EnvironnementApplication::Programme.string());
        Plateforme().TraiterMessagesEnAttente();
        Plateforme().Reprendre();
    }
    TDossierTemporaire Dossier{"cablage"};
};

TEST_F(CablageProgramme, EverySlotTheRunningProgramReadsIsFilledAfterStartUp) {
    // The program's application object, as the entry runs it.
    TApplicationServeurHttp* application = ObtenirApplicationServeurHttp();
    ASSERT_NE(application, nullptr);
    application->Initialiser();
    // Network base 0, as the first base stream makes it (OuvrirReplique); the global data module follows it.
    TNetBase* base = application->NetBase(0);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base, NetBaseZero());

    // The composition root, which the application owns.
    auto* racine = dynamic_cast<TRacinePublication*>(application->Modules);
    ASSERT_NE(racine, nullptr);
    EXPECT_TRUE(static_cast<bool>(racine->MachineEtats()));

    std::string vides;
    for (const TCaseCablage& c : CasesCablage(*racine))
        if (!c.Rempli) vides += std::string(c.Nom) + "\n";
    EXPECT_TRUE(vides.empty()) << "empty after start-up:\n" << vides;

    TFicheServeurHttp& http = racine->ServeurHttp();
    EXPECT_TRUE(http.DependancesAbsentes().empty())
        << "headless: " << testing::PrintToString(http.DependancesAbsentes());

    // The steps that are not forms: the hour labels of a day starting at 08h00, the accessor of the
    // application's key (5 remembered bases on a new installation).
    EXPECT_EQ(LibelleHeure(0, 0), "08h00");
    ASSERT_NE(registre_application::RegistreApplication(), nullptr);
    EXPECT_EQ(registre_application::RegistreApplication()->CleApplication,
              "Software\\Ombrelys\\TORVENDALIQUE\\6.0\\");
    EXPECT_EQ(registre_application::RegistreApplication()->NombreBasesMemorisees, 5);

    // The weekly update is enabled from creation.
    ASSERT_NE(TFicheGlobales::Instance(), nullptr);
    EXPECT_TRUE(TFicheGlobales::Instance()->TimerClotureAuto->isActive());
    EXPECT_EQ(TFicheGlobales::Instance()->BaseSuivie(), base);

    application->Finaliser();
    EXPECT_EQ(application->Modules, nullptr);
    EXPECT_FALSE(SourcesPublication().MotCleEspace);
    EXPECT_EQ(TFicheGlobales::Instance(), nullptr);
    EXPECT_EQ(registre_application::RegistreApplication(), nullptr);
}

// A service run: the credentials are read after the modules are made (a failure frees them); the login of the
// main window's state must carry them all the same, or the service would connect without its user.
TEST_F(CablageProgramme, AServiceRunLogsInWithTheCredentialsOfItsCommandLine) {
    TDossierTemporaire identifiants("cablage_identifiants");
    std::ofstream(identifiants.Chemin / "identifiants") << "3 ABCsecret";
    TVariableTemporaire invocation("INVOCATION_ID", "0123456789abcdef");
    TVariableTemporaire credentials("CREDENTIALS_DIRECTORY", identifiants.Chemin.c_str());
    const std::vector<std::string> ligneAvant = Plateforme().LigneDeCommande();
    Plateforme().DefinirLigneDeCommande({"prog", "Profil", "-svc"});
    {
        TApplicationServeurHttp application;
        application.AfterConstruction();
        ASSERT_TRUE(application.EnModeService());
        application.Initialiser();
        auto* racine = dynamic_cast<TRacinePublication*>(application.Modules);
        ASSERT_NE(racine, nullptr);
        ASSERT_NE(racine->Ecran(), nullptr);
        EXPECT_EQ(racine->Ecran()->IdentifiantLogin, "ABC");
        EXPECT_EQ(racine->Ecran()->MotDePasseLogin, "secret");
        application.Finaliser();
    }
    Plateforme().DefinirLigneDeCommande(ligneAvant);
}

// The settings file "parametreNet.txt" is read once a start: each of its notices is one line of the errors
// journal (and of the program's log), through the program's own error sink.
TEST_F(CablageProgramme, TheSettingsFileIsReadOnceAStartAndEachNoticeJournaledOnce) {
    std::ofstream(Dossier.Chemin / "parametreNet.txt", std::ios::binary)
        << "version1.0;CARDINAL:ConnexionsParAdresse:x;CARDINAL:SessionsParAdresse:7;\r\n"
           "STRING:NomPageAccueil:a\r\n";
    {
        TJournalErreursProgramme journal;
        const TRemplacementPuitsErreurs puits(journal);
        TApplicationServeurHttp application;
        application.AfterConstruction();
        application.Initialiser();
        auto* racine = dynamic_cast<TRacinePublication*>(application.Modules);
        ASSERT_NE(racine, nullptr);
        EXPECT_EQ(racine->ServeurHttp().ParametresHttp().NomPageAccueil, "a");
        EXPECT_EQ(racine->ServeurHttp().ParametresHttp().SessionsParAdresse, 7u);
        application.Finaliser();
    }
    std::vector<std::string> lignes;
    for (const auto& f : std::filesystem::directory_iterator(Dossier.Chemin / "journaux" / "Erreurs")) {
        std::ifstream journal(f.path(), std::ios::binary);
        for (std::string ligne; std::getline(journal, ligne);)
            if (ligne.find("parametreNet.txt") != std::string::npos) lignes.push_back(ligne);
    }
    ASSERT_EQ(lignes.size(), 2u) << testing::PrintToString(lignes);
    EXPECT_NE(lignes[0].find("ligne 2 sans \";\" final"), std::string::npos) << lignes[0];
    EXPECT_NE(lignes[1].find("ConnexionsParAdresse \"x\""), std::string::npos) << lignes[1];
}

}  // namespace

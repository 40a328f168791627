// The replica plugged into the client data module, end to end: the sample base served by the database-server
// test peer is read into network base 0 and marked loaded, every block written back equals the one read; a
// modification order pushed afterwards reaches it; a second base replaces the first; a cut base stream leaves
// the replica closed and not loaded; the parameter requests pushed by the server reach the replica's
// executor; the "Base ZR" object database sends over the data client.
#include "timetable/base/branchement_replique.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "clientserver/codec/codage.h"
#include "clientserver/data/net_base.h"
#include "clientserver/dataclient/fiche_net_client.h"
#include "clientserver/dataclient/ordre_modification.h"
#include "clientserver/transport/essai_transport_test.h"
#include "clientserver/transport/minuteur.h"
#include "pair.h"
#include "platform/streams/flux_memoire.h"
#include "timetable/base/base_zr.h"
#include "timetable/base/echantillon_test.h"
#include "timetable/base/requete_parametres.h"
#include "timetable/base/tables_replique.h"
#include "timetable/base/vel_net_base.h"
#include "timetable/base/vel_ouver.h"

namespace {

class BranchementReplique : public ::testing::Test {
  protected:
    void SetUp() override {
        essai_transport::Application();
        InitialiserModuleSession();
        InitialiserCodage();
        TGestionnaireTypesInterlocuteur::Finaliser();
        Flux = echantillon::LireFlux();
        ASSERT_GT(Flux.size(), 256u);
        Pair = dbpeer::DemarrerPairEssai();
        Pair->DefinirFlux(StreamBase, Flux);
        Base = CreerBaseReplique();
        // The pass after loading would repair the sample's courses; a counting pass shows when it runs, so
        // that the base still writes back as read.
        PasseAvant_ = DefinirPasseApresChargement(&CompterPasse);
        Passes() = 0;
        Fiche = std::make_unique<TFicheNetClient>(&Horloge);
        BaseZR =
            BrancherReplique(*Fiche, Dossier.string(), [this](const std::string& m) { Echecs.push_back(m); });
        Fiche->TraiterStreamInfosUtilisateurs = [this](plateforme::TStream&) { ++infos_; };
        TKsClientDonnees& c = Fiche->ClientDonnees();
        c.SetPortTcpServeur(std::to_string(Pair->PortTcp()));
        c.SetPortUdpServeur(std::to_string(Pair->PortUdp()));
        c.OnVerifierVersionServeur = [](TKsClient&, const TypeVersion&) { return true; };
        c.SurCommunicationPrete = [this](TKsClientServeur&) { pret_ = true; };
        auto login = c.SurReponseLogin;
        c.SurReponseLogin = [this, login](TKsClient& k, std::uint32_t n, std::int32_t u,
                                          TypeResultatReponseLogin r, TypeStatutConnection s) {
            login(k, n, u, r, s);
            ++logins_;
        };
        c.StatutDemande = DemandeModif;
        ASSERT_TRUE(c.Activer(2));
        ASSERT_TRUE(essai_transport::TournerJusqua([&] { return pret_; }));
        c.Identifier(0, "KXF", "secret", "superviseur", "");
        ASSERT_TRUE(essai_transport::TournerJusqua([&] { return logins_ == 1; }));
    }
    void TearDown() override {
        DefinirPasseApresChargement(PasseAvant_);
        LibererTables();
        BaseZR.reset();
        TGestionnaireTypesInterlocuteur::Finaliser();
        Fiche.reset();
        Pair.reset();
        Base.reset();
        std::filesystem::remove_all(Dossier);
    }

    // Asks for the base stream and waits for its end: the user information asked after a base read, or a
    // failure reported.
    void ChargerBase() {
        const int infos = infos_;
        const size_t echecs = Echecs.size();
        Fiche->ClientDonnees().DemanderStream(StreamBase);
        ASSERT_TRUE(essai_transport::TournerJusqua([&] { return infos_ > infos || Echecs.size() > echecs; }));
    }

    void VerifierContenu() {
        ASSERT_EQ(Base->NombreTables(), kNombreTablesReplique);
        std::ifstream manifeste(std::filesystem::path(TV_ECHANTILLON) / "DEMO.manifeste.txt");
        std::string ligne;
        int tables = 0;
        while (std::getline(manifeste, ligne)) {
            if (ligne.rfind("table ", 0) != 0) continue;
            std::istringstream l(ligne);
            std::string mot, tag, taille, lignes;
            int32_t numero = 0;
            l >> mot >> numero >> tag >> taille >> lignes;
            auto* t = dynamic_cast<TNetXi*>(Base->GetDonnee(numero));
            ASSERT_NE(t, nullptr) << tag;
            EXPECT_EQ("rows=" + std::to_string(t->NombreArticles()), lignes) << tag;
            ++tables;
        }
        EXPECT_EQ(tables, kNombreTablesReplique);

        plateforme::TMemoryStream sortie;
        ASSERT_EQ(EcrireBaseDansFlux(*Base, sortie), nullptr);
        std::vector<uint8_t> ecrit(static_cast<size_t>(sortie.Size()));
        sortie.SetPosition(0);
        sortie.Read(ecrit.data(), static_cast<int64_t>(ecrit.size()));
        EXPECT_TRUE(ecrit.size() == Flux.size() - 256 &&
                    std::equal(ecrit.begin(), ecrit.end(), Flux.begin() + 256))
            << "written " << ecrit.size() << " bytes, read " << Flux.size() - 256;
    }

    THorlogeManuelle Horloge;
    std::filesystem::path Dossier = std::filesystem::temp_directory_path() / "branchement_replique";
    std::vector<uint8_t> Flux;
    std::unique_ptr<dbpeer::TPairBaseDonnees> Pair;
    std::unique_ptr<TVelNetBase> Base;
    std::unique_ptr<TFicheNetClient> Fiche;
    std::unique_ptr<TBaseZR> BaseZR;
    std::vector<std::string> Echecs;

    static int& Passes() {
        static int n = 0;
        return n;
    }
    // Runs before the module marks the base loaded.
    static void CompterPasse() {
        EXPECT_FALSE(BaseChargee());
        ++Passes();
    }

  private:
    void (*PasseAvant_)() = nullptr;
    bool pret_ = false;
    int logins_ = 0;
    int infos_ = 0;
};

TEST_F(BranchementReplique, TheSampleBaseIsReadMarkedLoadedAndWrittenBackBlockForBlock) {
    EXPECT_FALSE(Fiche->BaseChargee());
    ASSERT_NO_FATAL_FAILURE(ChargerBase());
    EXPECT_TRUE(Echecs.empty()) << Echecs.front();
    EXPECT_TRUE(Fiche->BaseChargee());
    EXPECT_EQ(Passes(), 1);
    EXPECT_EQ(NetBaseZero(), Base.get());
    EXPECT_EQ(Base->NomBase, (Dossier / "DEMO.SMP").string());
    VerifierContenu();

    // A modification order pushed by the server now reaches the replica: a deleted subject relation.
    auto* rlm = dynamic_cast<TNetXi*>(Base->GetDonnee(NumeroTableDuTag(".RLM")));
    const uint32_t avant = rlm->NombreArticles();
    ASSERT_GT(avant, 0u);
    ASSERT_TRUE(XiPremier(rlm->Table(), 0));
    int32_t numero = 0;
    std::memcpy(&numero, rlm->Ligne(), 4);  // the network number of its first row
    const std::string ordre =
        "ordre_modif 2 " + std::to_string(rlm->NumeroDonnee) + " " + std::to_string(numero);
    ASSERT_EQ(Pair->Commande(ordre).rfind("ok", 0), 0u);
    EXPECT_TRUE(essai_transport::TournerJusqua([&] { return rlm->NombreArticles() == avant - 1; }));

    // A second base stream closes the first (its tables freed and created again) and loads the same rows.
    Base->Controle()->SetFermee(false);
    ASSERT_NO_FATAL_FAILURE(ChargerBase());
    EXPECT_TRUE(Echecs.empty());
    EXPECT_TRUE(Fiche->BaseChargee());
    EXPECT_TRUE(Base->Controle()->GetFermee());
    VerifierContenu();
}

TEST_F(BranchementReplique, ACutBaseStreamLeavesTheReplicaClosedAndNotLoaded) {
    ASSERT_NO_FATAL_FAILURE(ChargerBase());
    ASSERT_TRUE(Fiche->BaseChargee());
    Pair->DefinirFlux(StreamBase, std::vector<uint8_t>(Flux.begin(), Flux.begin() + Flux.size() / 2));
    ASSERT_NO_FATAL_FAILURE(ChargerBase());
    ASSERT_EQ(Echecs.size(), 1u);
    EXPECT_FALSE(Fiche->BaseChargee());
    for (int32_t i = 0; i < Base->NombreTables(); ++i)
        EXPECT_EQ(dynamic_cast<TNetXi*>(Base->GetDonnee(i))->Table(), nullptr) << i;
}

TEST_F(BranchementReplique, ParameterRequestsReachTheReplicasExecutor) {
    ASSERT_TRUE(Fiche->ExecuterRequeteParametres);
    const uint8_t octet = 1;
    EXPECT_EQ(Fiche->ExecuterRequeteParametres(0x80050000, 0, 1, &octet), 1);
    TExecuteurParametres& executeur = *ExecuteurParametres(kFamilleParametresBase);
    executeur = [](uint32_t, uint32_t, uint32_t Taille, const uint8_t*) { return Taille >= 4; };
    EXPECT_EQ(Fiche->ExecuterRequeteParametres(0x80010201, 0, 1, &octet), 0);
    executeur = nullptr;
}

TEST_F(BranchementReplique, TheObjectDatabaseSendsOverTheDataClient) {
    EXPECT_EQ(BaseZR->Nom, Base->NomBase);  // network base 0's file name replaces "Base ZR"
    auto* courant =
        dynamic_cast<TInterlocuteurBase*>(TGestionnaireTypesInterlocuteur::InterlocuteurCourant());
    ASSERT_NE(courant, nullptr);
    EXPECT_EQ(courant->Base, BaseZR.get());
    EXPECT_EQ(courant->Comportement, TComportementEnvoiRequete::ClasseComportement());
}

}  // namespace

// The change path in request mode against the database-server test peer: what reaches the server, and how
// the answer decides the result.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "clientserver/codec/codage.h"
#include "clientserver/dataclient/fiche_net_client.h"
#include "clientserver/dataclient/ordre_modification.h"
#include "clientserver/transport/essai_transport_test.h"
#include "clientserver/transport/minuteur.h"
#include "pair.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/base/pile_traitements.h"

using Octets = std::vector<std::uint8_t>;

namespace {

struct TLigne {
    std::int32_t Numero;
    std::int32_t Valeur;
};

constexpr TypeCodeTraitement kCreer = CodeTraitement(kFamilleCivilites, kOperationCreer, 0);
constexpr TypeCodeTraitement kModifier = CodeTraitement(kFamilleCivilites, kOperationModifier, 0);
constexpr TypeCodeTraitement kReglage = CodeTraitement(kFamilleParametresBase, 0x02, 0x03);

// A logged-in data client on the test peer, and one local table that request mode must leave alone.
class CheminRequete : public ::testing::Test {
  protected:
    void SetUp() override {
        essai_transport::Application();
        InitialiserModuleSession();
        InitialiserCodage();
        pair = dbpeer::DemarrerPairEssai();
        fiche = std::make_unique<TFicheNetClient>(&horloge);
        TKsClientDonnees& c = fiche->ClientDonnees();
        c.SetPortTcpServeur(std::to_string(pair->PortTcp()));
        c.SetPortUdpServeur(std::to_string(pair->PortUdp()));
        c.OnVerifierVersionServeur = [](TKsClient&, const TypeVersion&) { return true; };
        c.SurCommunicationPrete = [this](TKsClientServeur&) { pret = true; };
        auto login = c.SurReponseLogin;
        c.SurReponseLogin = [this, login](TKsClient& k, std::uint32_t n, std::int32_t u,
                                          TypeResultatReponseLogin r, TypeStatutConnection s) {
            login(k, n, u, r, s);
            ++logins;
        };
        c.OnPreRequeteAuServeur = [this](TKsClient&, std::uint32_t&) {
            initiauxPendantRequete.push_back(TraitementInitial());
        };
        c.StatutDemande = DemandeModif;
        ASSERT_TRUE(c.Activer(2));
        ASSERT_TRUE(essai_transport::TournerJusqua([&] { return pret; }));
        c.Identifier(0, "KXF", "secret", "superviseur", "");
        ASSERT_TRUE(essai_transport::TournerJusqua([&] { return logins == 1; }));
        ASSERT_EQ(ClientRequetes(), &c);
        ASSERT_TRUE(ModificationsParRequetes());

        XiCreerTable(table, -1, static_cast<std::int32_t>(sizeof(TLigne)), 0);
        table->Numero = 3;
        table->Valeur = 30;
        ASSERT_TRUE(XiAjouter(table));
        DefinirCrochetSignalerModification([this] { ++signaux; });
    }
    void TearDown() override {
        DefinirCrochetSignalerModification({});
        XiDetruireTable(table);
        fiche.reset();
        pair.reset();
        EXPECT_EQ(NombreTraitements(), 0);
    }

    TChangementLigne Changement(TypeCodeTraitement Code, TypeChangementLigne Genre, std::int32_t Parametre,
                                Octets Donnees) {
        TChangementLigne c;
        c.Code = Code;
        c.Genre = Genre;
        c.Table = table;
        c.TailleArticle = static_cast<std::int32_t>(sizeof(TLigne));
        c.ConstruireRequete = [Parametre, Donnees] {
            TRequeteTraitement r;
            r.Parametre = Parametre;
            r.Donnees = Donnees;
            return r;
        };
        c.Remplir = [this] { table->Valeur = 99; };
        c.TrouverParNumero = [this](std::uint32_t Numero) {
            numerosCherches.push_back(Numero);
            return XiLireNumero(table, 1) && table->Numero == static_cast<std::int32_t>(Numero);
        };
        return c;
    }

    // The requests the peer received, as (code, value, data).
    std::vector<const dbpeer::TOrdreRecuPair*> Requetes() const {
        std::vector<const dbpeer::TOrdreRecuPair*> r;
        for (const auto& o : pair->Recus())
            if (o.Requete != 0) r.push_back(&o);
        return r;
    }

    void TableIntacte() {
        ASSERT_EQ(XiNombreArticles(table), 1u);
        ASSERT_TRUE(XiLireNumero(table, 1));
        EXPECT_EQ(table->Numero, 3);
        EXPECT_EQ(table->Valeur, 30);
    }

    THorlogeManuelle horloge;
    std::unique_ptr<dbpeer::TPairBaseDonnees> pair;
    std::unique_ptr<TFicheNetClient> fiche;
    bool pret = false;
    int logins = 0;
    int signaux = 0;
    std::vector<TypeCodeTraitement> initiauxPendantRequete;
    std::vector<std::uint32_t> numerosCherches;
    TLigne* table = nullptr;
};

TEST_F(CheminRequete, UneModificationEnvoieCodeNumeroEtArticleSansToucherLaTable) {
    ASSERT_TRUE(XiLireNumero(table, 1));
    EXPECT_TRUE(ExecuterChangementLigne(
        Changement(kModifier, TypeChangementLigne::Modification, 3, Octets{3, 0, 0, 0, 0x2a, 0, 0, 0})));
    const auto r = Requetes();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]->Requete, kModifier);
    EXPECT_EQ(r[0]->Valeur, 3u);
    EXPECT_EQ(r[0]->Donnees, (Octets{3, 0, 0, 0, 0x2a, 0, 0, 0}));
    EXPECT_EQ(initiauxPendantRequete, (std::vector<TypeCodeTraitement>{kModifier}));
    EXPECT_EQ(signaux, 0);
    TableIntacte();
}

TEST_F(CheminRequete, LaCreationSuitLeNumeroRepondu) {
    struct TCas {
        const char* Nom;
        std::uint8_t Resultat;
        Octets Reponse;
        bool Attendu;
        std::vector<std::uint32_t> Cherches;
    };
    const TCas cas[] = {
        {"ligne deja arrivee", 1, {3, 0, 0, 0}, true, {3}},
        {"acceptee mais absente de la replique", 1, {7, 0, 0, 0}, false, {7}},
        {"refusee", 0, {3, 0, 0, 0}, false, {}},
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Nom);
        numerosCherches.clear();
        dbpeer::TReponseRequete reponse;
        reponse.Resultat = c.Resultat;
        reponse.Donnees = c.Reponse;
        pair->DefinirReponseRequete(kCreer, reponse);
        EXPECT_EQ(ExecuterChangementLigne(
                      Changement(kCreer, TypeChangementLigne::Creation, 0, Octets{0, 0, 0, 0, 5, 0, 0, 0})),
                  c.Attendu);
        EXPECT_EQ(numerosCherches, c.Cherches);
        const auto r = Requetes();
        ASSERT_FALSE(r.empty());
        EXPECT_EQ(r.back()->Requete, kCreer);
        EXPECT_EQ(r.back()->Valeur, 0u);
        TableIntacte();
    }
    EXPECT_EQ(signaux, 0);
}

TEST_F(CheminRequete, UnReglageEnvoieSaValeurEtNeLAffecteQuEnLocal) {
    std::int32_t valeur = 1;
    auto requete = [] {
        TRequeteTraitement r;
        r.Parametre = 2;
        return r;
    };
    EXPECT_TRUE(ModifierParametre<std::int32_t>(kReglage, valeur, 2, false, requete));
    EXPECT_EQ(valeur, 1);
    EXPECT_EQ(signaux, 0);
    // The local flag (a change pushed by the server) is never sent back.
    EXPECT_TRUE(ModifierParametre<std::int32_t>(kReglage, valeur, 2, true, requete));
    EXPECT_EQ(valeur, 2);
    EXPECT_EQ(signaux, 1);
    const auto r = Requetes();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]->Requete, kReglage);
    EXPECT_EQ(r[0]->Valeur, 2u);
}

}  // namespace

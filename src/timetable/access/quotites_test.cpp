// The teachers' service quotas: the values a new row gets (default service, annual volume, service from the
// statuses, an empty status week set), the three network layouts, the creation in local and request mode and
// as a companion of a new teacher.
#include "timetable/access/quotites.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/serialization/codage_fixe.h"
#include "timetable/base/essai_chemin_test.h"
#include "timetable/base/unite_table.h"
#include "timetable/parameters/parametres_base.h"
#include "timetable/parameters/variables_parametres.h"
#include "timetable/reference/statuts.h"
#include "timetable/resources/essai_replique_test.h"
#include "timetable/resources/operations_ressources.h"
#include "timetable/resources/ressource.h"
#include "timetable/resources/services_ressources.h"

namespace {

using Octets = std::vector<std::uint8_t>;
using TValeursQuotite = std::array<std::int32_t, kNombreSemainesQuotite>;

std::uint32_t AjouterEnseignant(std::int32_t Numero, std::int32_t Service, std::uint32_t Statut) {
    TypeArticleRessource* r = URessource::Ligne();
    ReinitialiserLigneRessource(*r, GR_Enseignant, 0);
    r->Numero = Numero;
    r->Nom.Affecter("E" + std::to_string(Numero));
    r->NumeroExterne = static_cast<std::uint32_t>(Numero);
    r->Service = Service;
    r->Statut = static_cast<std::int32_t>(Statut);
    EXPECT_TRUE(XiAjouter(URessource::Table));
    return XiNumeroCourant(URessource::Table);
}

TValeursQuotite Remplies(std::int32_t De, std::int32_t A, std::int32_t Valeur) {
    TValeursQuotite v{};
    for (std::int32_t w = De; w <= A; ++w)
        v[static_cast<std::size_t>(w - 1)] = Valeur;
    return v;
}

class Quotites : public essai_replique::TBaseEssai {
  protected:
    void SetUp() override {
        TBaseEssai::SetUp();
        sauvegarde_ = VariablesParametres();
        VariablesParametres().Entiers[0] = 520;
        VariablesParametres().VolumeAnnuel = true;
    }
    void TearDown() override {
        VariablesParametres() = sauvegarde_;
        TBaseEssai::TearDown();
    }
    // A status: service A, weeks De..A, default flag.
    std::uint32_t AjouterStatut(std::int32_t Numero, std::int32_t Service, std::int32_t De, std::int32_t A,
                                bool Defaut) {
        Octets d(67, 0);
        const std::string nom = "S" + std::to_string(Numero);
        d[0] = static_cast<std::uint8_t>(nom.size());
        std::memcpy(d.data() + 1, nom.data(), nom.size());
        EncoderFixe32(d.data() + champs_statut::A - 4, static_cast<std::uint32_t>(Service));
        d[champs_statut::Defaut - 4] = Defaut ? 1 : 0;
        TypeDomaineHebdomadaire s;
        for (std::int32_t w = De; w <= A; ++w)
            s.Inclure(w);
        std::memcpy(d.data() + champs_statut::Semaines - 4, s.Octets.data(), 7);
        return AjouterBrut(15, Numero, d);
    }
    TValeursQuotite Initialiser(std::uint32_t Ressource) {
        InitialiserQuotite(Ressource);
        return VelQuotite::Ligne()->Valeurs;
    }

  private:
    TVariablesParametres sauvegarde_;
};

TEST_F(Quotites, ValuesOfANewRow) {
    // Default service 520 with the annual volume: 10 every week.
    EXPECT_EQ(Initialiser(0), Remplies(1, 52, 10));
    // A teacher's own service.
    const std::uint32_t e = AjouterEnseignant(100, 1040, 0);
    EXPECT_EQ(Initialiser(e), Remplies(1, 52, 20));
    // The annual volume switched on first: 520 becomes 520 x 52, then 520 a week.
    VariablesParametres().VolumeAnnuel = false;
    EXPECT_EQ(Initialiser(0), Remplies(1, 52, 520));
    EXPECT_TRUE(VariablesParametres().VolumeAnnuel);

    // Service from the statuses: the teacher's status, weeks 1 to 40, service 800: 20 then 0.
    ParametresBase().OptionCFA = 1;
    AjouterStatut(10, 600, 1, 30, true);
    const std::uint32_t statut = AjouterStatut(20, 1, 1, 40, false);
    const std::uint32_t vide = AjouterStatut(30, 1, 1, 0, false);
    const std::uint32_t p = AjouterEnseignant(200, 800, statut);
    EXPECT_EQ(Initialiser(p), Remplies(1, 40, 20));
    // No teacher, or a teacher without a status: the default status's service and weeks.
    EXPECT_EQ(Initialiser(0), Remplies(1, 30, 20));
    EXPECT_EQ(Initialiser(AjouterEnseignant(300, 999, 0)), Remplies(1, 30, 20));
    // A status without weeks: 0 every week.
    EXPECT_EQ(Initialiser(AjouterEnseignant(400, 800, vide)), TValeursQuotite{});
}

TEST_F(Quotites, RecordsOfTheThreeLayouts) {
    const std::uint32_t e = AjouterEnseignant(100, 0, 0);
    Octets net(420, 0);
    EncoderFixe32(net.data(), 100);
    for (std::uint32_t w = 1; w <= 52; ++w)
        EncoderFixe32(net.data() + 4 * w, w * 3);
    for (std::size_t i = 212; i < net.size(); ++i)
        net[i] = 0x5a;  // not read
    TypeArticleQuotite actuel{}, ancien{};
    ASSERT_TRUE(VelQuotite::NetVersLigne(net.data(), &actuel, 7, GM_Creation));
    VelQuotite::TailleNet = 420;
    const bool lu = VelQuotite::NetVersLigne(net.data(), &ancien, 7, GM_Creation);
    Octets retour(420, 0xee);
    VelQuotite::LigneVersNet(&ancien, retour.data(), 7, GM_Modification);
    VelQuotite::TailleNet = 212;
    ASSERT_TRUE(lu);
    EXPECT_EQ(std::memcmp(&actuel, &ancien, sizeof actuel), 0);
    EXPECT_EQ(actuel.Ressource, e);
    EXPECT_EQ(actuel.Valeurs[51], 156);
    EXPECT_TRUE(std::equal(retour.begin(), retour.begin() + 212, net.begin()));
    EXPECT_TRUE(std::all_of(retour.begin() + 212, retour.end(), [](std::uint8_t o) { return o == 0; }));
    // An unknown resource is refused in every layout.
    EncoderFixe32(net.data(), 101);
    EXPECT_FALSE(VelQuotite::NetVersLigne(net.data(), &actuel, 8, GM_Creation));
}

TEST_F(Quotites, LocalCreation) {
    const std::uint32_t e = AjouterEnseignant(100, 1040, 0);
    ASSERT_TRUE(XiLireNumero(URessource::Table, e));
    EXPECT_FALSE(CreerQuotite(4242));
    EXPECT_TRUE(Signaux.empty());
    ASSERT_TRUE(CreerQuotite(e));
    EXPECT_EQ(VelQuotite::Ligne()->Ressource, e);
    EXPECT_EQ(VelQuotite::Ligne()->Valeurs, Remplies(1, 52, 20));
    EXPECT_EQ(Signaux.back(), kCreerQuotite);
    // At most one row per resource.
    EXPECT_FALSE(CreerQuotite(e));
    EXPECT_EQ(XiNombreArticles(VelQuotite::Table), 1u);
    EXPECT_EQ(XiNumeroCourant(URessource::Table), e);

    // A teacher created here gets its quota through the companions of a new resource.
    ASSERT_TRUE(CreerRessource(GR_Enseignant, "NOUVEAU", "", "", 0, 0, 0));
    const std::uint32_t nouveau = XiNumeroCourant(URessource::Table);
    EXPECT_EQ(XiNombreArticles(VelQuotite::Table), 2u);
    VelQuotite::Ligne()->Ressource = nouveau;
    XiChercherParCle(VelQuotite::Table, kCleQuotiteRessource);
    EXPECT_EQ(XiStatut, 1);
    ASSERT_TRUE(CreerRessource(GR_Salle, "SALLE", "", "", 0, 0, 0));
    EXPECT_EQ(XiNombreArticles(VelQuotite::Table), 2u);
}

class RequetesQuotites : public essai_chemin::TEssaiChemin {
  protected:
    void SetUp() override {
        TEssaiChemin::SetUp();
        if (HasFatalFailure()) return;
        URessource::Creer();
        TUniteTable<VelQuotite>::Creer();
        enseignant = AjouterEnseignant(100, 520, 0);
    }
    void TearDown() override {
        TUniteTable<VelQuotite>::Liberer();
        URessource::Liberer();
        TEssaiChemin::TearDown();
    }
    std::uint32_t enseignant = 0;
};

TEST_F(RequetesQuotites, CreationSendsTheResourceAndFindsTheAnswer) {
    // The server's creating order arrives before the answer: the row it names is found.
    TypeArticleQuotite* l = VelQuotite::Ligne();
    std::memset(static_cast<void*>(l), 0, sizeof *l);
    l->Numero = 90;
    l->Ressource = enseignant;
    ASSERT_TRUE(XiAjouter(VelQuotite::Table));
    XiLireNumero(VelQuotite::Table, 0);
    Octets reponse(4, 0);
    EncoderFixe32(reponse.data(), 90);
    Repondre(kCreerQuotite, 1, reponse);
    EXPECT_TRUE(CreerQuotite(enseignant));
    EXPECT_EQ(VelQuotite::Ligne()->Numero, 90);
    EXPECT_FALSE(CreerQuotite(4242));
    ReinitialiserQuotites();
    const auto r = Requetes();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0]->Requete, kCreerQuotite);
    EXPECT_EQ(r[0]->Donnees, (Octets{100, 0, 0, 0}));
    EXPECT_EQ(r[1]->Requete, kReinitialiserQuotites);
    EXPECT_EQ(XiNombreArticles(VelQuotite::Table), 1u);
}

}  // namespace

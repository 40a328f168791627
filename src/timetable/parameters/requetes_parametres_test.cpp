// The parameters in request mode against the database-server test peer: the request each setter sends
// (code, parameter and record), and the value left as it was until the server pushes it back.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "timetable/base/essai_chemin_test.h"
#include "timetable/parameters/essai_parametres_test.h"

namespace {

using Octets = std::vector<std::uint8_t>;

// Fixture for request mode: SetUp resets the parameters, turns the base's local flag off so
// setters send requests instead of storing values, and wraps the data client's pre-request handler
// to record each request's wait-window flag.
class RequetesParametres : public essai_chemin::TEssaiChemin {
  protected:
    void SetUp() override {
        TEssaiChemin::SetUp();
        // The base fixture already failed, so the data client it sets up must not be touched.
        if (HasFatalFailure()) return;
        essai_parametres::RemettreParametres();
        ParametresBase().SetLocal(false);
        TKsClientDonnees& c = Fiche->ClientDonnees();
        auto pre = c.OnPreRequeteAuServeur;
        // The previous handler is captured by value and called first, so the peer still receives
        // the request; then one Attentes entry is pushed, keeping Attentes in step with Requetes()
        // one for one.
        c.OnPreRequeteAuServeur = [this, pre, &c](TKsClient& k, std::uint32_t& p) {
            pre(k, p);
            Attentes.push_back(c.AfficherAttenteRequete);
        };
    }
    // Reset before the base teardown, so the next test starts again from the defaults.
    void TearDown() override {
        essai_parametres::RemettreParametres();
        TEssaiChemin::TearDown();
    }
    // One byte per request sent, in send order: the value of AfficherAttenteRequete when that
    // request was about to go out.
    std::vector<std::uint8_t> Attentes;
};

// Each value differs from the reset one, since an unchanged value makes its setter return false
// without sending anything; the six requests come out in call order.
TEST_F(RequetesParametres, EachSetterSendsItsRecord) {
    TParametresBase& pb = ParametresBase();
    EXPECT_TRUE(pb.DefinirJoursOuvres(0x3E));
    EXPECT_TRUE(DefinirLibelleHeure(1, 3, "10h15", false));
    EXPECT_TRUE(DefinirMarque1(0, 1, true, false));
    EXPECT_TRUE(DefinirParametrePlace(0x80010301u, 7, false));
    EXPECT_TRUE(DefinirVolumeAnnuel(false, false));
    EXPECT_TRUE(DefinirParametreEntier(0x80010900u, 6, false));

    const auto r = Requetes();
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(r[0]->Requete, 0x80020000u);
    EXPECT_EQ(r[0]->Donnees, Octets{0x3E});
    EXPECT_EQ(r[1]->Requete, 0x80040000u);
    // Two 4-byte little-endian integers (1 and 3), then the label as a short string: length byte 5
    // followed by its five characters, and two zero bytes that end the 16-byte record.
    EXPECT_EQ(r[1]->Donnees, (Octets{1, 0, 0, 0, 3, 0, 0, 0, 5, '1', '0', 'h', '1', '5', 0, 0}));
    EXPECT_EQ(r[2]->Requete, 0x80040001u);
    // Three 4-byte little-endian fields: 0, 1, and 1 for true.
    EXPECT_EQ(r[2]->Donnees, (Octets{0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(r[3]->Requete, 0x80010301u);
    // Place codes carry their value in the request's parameter and send no data at all.
    EXPECT_EQ(r[3]->Valeur, 7u);
    EXPECT_TRUE(r[3]->Donnees.empty());
    EXPECT_EQ(r[4]->Requete, 0x80010200u);  // only the flag: the server changes the volume itself
    EXPECT_EQ(r[4]->Donnees, Octets{0});
    EXPECT_EQ(r[5]->Requete, 0x80010900u);
    // 6 encoded as four little-endian bytes.
    EXPECT_EQ(r[5]->Donnees, (Octets{6, 0, 0, 0}));

    // Nothing changed locally.
    EXPECT_EQ(pb.GetJoursOuvres(), 126);
    // The label keeps its earlier text because only the server's reply would store "10h15".
    EXPECT_EQ(LibelleHeure(1, 3), "10h00");
    EXPECT_FALSE(EntreeLibelle(0, 1)->Marque1());
    EXPECT_TRUE(VariablesParametres().VolumeAnnuel);
    // 5 is the default that InitialiserParametres sets.
    EXPECT_EQ(VariablesParametres().Entier0900, 5);
    // No signal is raised, because no setter ran its store step.
    EXPECT_TRUE(Signaux.empty());
}

// Every family 01 setter: its code, parameter, record size, the wait window, and the value left unchanged.
TEST_F(RequetesParametres, FamilyOneRecordsAndWaitWindow) {
    TParametresBase& pb = ParametresBase();
    TExport x;
    x.Nombre = 3;
    TSauvegarde s = pb.Sauvegarde;
    s.Intervalle = 9;
    TArchivage a = pb.Archivage;
    a.Intervalle = 2;
    TypeDomaineHebdomadaire semaines;
    semaines.Inclure(2);
    // One row per family 01 setter: the code, parameter and data size expected in its request, and
    // its wait-window flag (1 shows the window).
    struct Cas {
        const char* nom;
        std::function<bool()> appel;
        std::uint32_t code, parametre;
        std::size_t taille;
        std::uint8_t attente;
    };
    // Each value must differ from the reset one, or the setter returns false and the request count
    // below falls out of step.
    const Cas cas[] = {
        {"first date", [&] { return pb.DefinirPremiereDate(45600.0, false); }, 0x80010000u, 0, 8, 0},
        {"passed weeks", [&] { return pb.DefinirSemainesPassees(semaines, false); }, 0x80010001u, 0, 7, 0},
        {"establishment", [] { return DefinirNomEtablissement("IUT", false); }, 0x80010002u, 0, 256, 0},
        {"integer", [] { return DefinirParametreEntier(0x80010203u, 13, false); }, 0x80010203u, 0, 4, 0},
        {"place", [] { return DefinirParametrePlace(0x80010300u, 4, false); }, 0x80010300u, 4, 0, 0},
        {"byte 0304", [] { return DefinirParametreOctet(0x80010304u, 1, false); }, 0x80010304u, 0, 1, 0},
        {"HTML name", [] { return DefinirNomFichierHTML("a.htm", false); }, 0x80010400u, 0, 256, 0},
        {"resource weeks", [&] { return pb.DefinirAjoutSemainesRessources(1, false); }, 0x80010401u, 0, 1, 0},
        {"head counts 0500", [] { return DefinirParametreOctet(0x80010500u, 1, false); }, 0x80010500u, 0, 1,
         1},
        {"head counts 0600", [] { return DefinirParametreOctet(0x80010600u, 1, false); }, 0x80010600u, 0, 1,
         1},
        {"option 0700", [&] { return pb.DefinirOption0700(1, false); }, 0x80010700u, 0, 1, 1},
        {"byte 0800", [] { return DefinirParametreOctet(0x80010800u, 1, false); }, 0x80010800u, 0, 1, 1},
        {"integer 0900", [] { return DefinirParametreEntier(0x80010900u, 1, false); }, 0x80010900u, 0, 4, 1},
        {"send only 0a00", [] { return EnvoyerParametre0a00(1, false); }, 0x80010a00u, 0, 1, 0},
        {"option 0b00", [&] { return pb.DefinirOption0b00(1, false); }, 0x80010b00u, 0, 1, 1},
        {"export", [&] { return pb.DefinirExport(x, false); }, 0x80010c00u, 0, 280, 0},
        {"option 0d00", [&] { return pb.DefinirOption0d00(1, false); }, 0x80010d00u, 0, 1, 0},
        {"CFA", [&] { return pb.DefinirOptionCFA(1, false); }, 0x80010e00u, 0, 1, 0},
        {"backup", [&] { return pb.DefinirSauvegarde(s, false); }, 0x80010f00u, 0, 272, 0},
        {"archive", [&] { return pb.DefinirArchivage(a, false); }, 0x80010f01u, 0, 288, 0},
    };
    // Requetes() accumulates over the whole test, so after case n there must be exactly n + 1
    // requests and n + 1 Attentes entries.
    std::size_t rang = 0;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_TRUE(c.appel());
        const auto r = Requetes();
        ASSERT_EQ(r.size(), rang + 1);
        EXPECT_EQ(r[rang]->Requete, c.code);
        EXPECT_EQ(r[rang]->Valeur, c.parametre);
        EXPECT_EQ(r[rang]->Donnees.size(), c.taille);
        ASSERT_EQ(Attentes.size(), rang + 1);
        EXPECT_EQ(Attentes[rang], c.attente);
        ++rang;
    }
    // Every value is still the reset one, because request mode only sends.
    EXPECT_EQ(pb.PremiereDate, 45537.0);
    EXPECT_TRUE(pb.SemainesPassees.EstVide());
    EXPECT_EQ(pb.Export.Nombre, 12);
    EXPECT_EQ(pb.Sauvegarde.Intervalle, 4);
    EXPECT_EQ(VariablesParametres().NomEtablissement, "ETABLISSEMENT");
    EXPECT_FALSE(VariablesParametres().Effectifs0500);
    // No store step ran, so the base was never marked modified.
    EXPECT_FALSE(pb.Modifie);
    EXPECT_TRUE(Signaux.empty());
}

// Two paths store values with no request: the working-days conversion copy is set directly, and
// once the base's local flag is on, a setter called with Local false still stores its value at
// once.
TEST_F(RequetesParametres, TheUnlinkedCopyAndTheLocalFlagStayLocal) {
    TParametresBase& pb = ParametresBase();
    EXPECT_TRUE(pb.JoursOuvresConversion->DefinirJours(0x3E));
    EXPECT_EQ(pb.JoursOuvresConversion->Jours(), 0x3E);
    pb.SetLocal(true);
    EXPECT_TRUE(pb.DefinirOption0b00(1, false));
    EXPECT_EQ(pb.Option0b00, 1);
    EXPECT_TRUE(Requetes().empty());
}

}  // namespace

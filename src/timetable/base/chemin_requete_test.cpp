// The change path in request mode against the database-server test peer: what reaches the server, and how
// the answer decides the result.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "timetable/base/essai_chemin_test.h"

using Octets = std::vector<std::uint8_t>;

namespace {

// Layout of the local table that request mode must leave as set up.
struct TLigneRequete {
    std::int32_t Numero;
    std::int32_t Valeur;
};

constexpr TypeCodeTraitement kCreerCivilite = CodeTraitement(kFamilleCivilites, kOperationCreer, 0);
constexpr TypeCodeTraitement kModifierCivilite = CodeTraitement(kFamilleCivilites, kOperationModifier, 0);
constexpr TypeCodeTraitement kReglage = CodeTraitement(kFamilleParametresBase, 0x02, 0x03);

// One local table that request mode must leave alone.
class CheminRequete : public essai_chemin::TEssaiChemin {
  protected:
    // Stops when the base fixture failed, so no table is created over a broken peer.
    void SetUp() override {
        TEssaiChemin::SetUp();
        if (HasFatalFailure()) return;
        // One row, Numero 3 and Valeur 30, which TableIntacte checks after every request.
        XiCreerTable(table, -1, static_cast<std::int32_t>(sizeof(TLigneRequete)), 0);
        table->Numero = 3;
        table->Valeur = 30;
        ASSERT_TRUE(XiAjouter(table));
    }
    void TearDown() override {
        if (table != nullptr) XiDetruireTable(table);
        TEssaiChemin::TearDown();
    }

    // The builder sends the given parameter and bytes unchanged. The filler would set Valeur 99,
    // so any local write shows up in TableIntacte. The lookup reads with XiLireNumero(table, 1)
    // and succeeds only when that row's Numero equals the answered number.
    TChangementLigne Changement(TypeCodeTraitement Code, TypeChangementLigne Genre, std::int32_t Parametre,
                                Octets Donnees) {
        TChangementLigne c;
        c.Code = Code;
        c.Genre = Genre;
        c.Table = table;
        c.TailleArticle = static_cast<std::int32_t>(sizeof(TLigneRequete));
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

    void TableIntacte() {
        ASSERT_EQ(XiNombreArticles(table), 1u);
        ASSERT_TRUE(XiLireNumero(table, 1));
        EXPECT_EQ(table->Numero, 3);
        EXPECT_EQ(table->Valeur, 30);
    }

    std::vector<std::uint32_t> numerosCherches;
    TLigneRequete* table = nullptr;
};

// The server receives the code, parameter 3 as the value and the 8 bytes as given, and the modify
// code is current while the request waits. Nothing is signalled and the table is unchanged.
TEST_F(CheminRequete, UneModificationEnvoieCodeNumeroEtArticleSansToucherLaTable) {
    ASSERT_TRUE(XiLireNumero(table, 1));
    EXPECT_TRUE(ExecuterChangementLigne(Changement(kModifierCivilite, TypeChangementLigne::Modification, 3,
                                                   Octets{3, 0, 0, 0, 0x2a, 0, 0, 0})));
    const auto r = Requetes();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]->Requete, kModifierCivilite);
    EXPECT_EQ(r[0]->Valeur, 3u);
    EXPECT_EQ(r[0]->Donnees, (Octets{3, 0, 0, 0, 0x2a, 0, 0, 0}));
    EXPECT_EQ(InitiauxPendantRequete, (std::vector<TypeCodeTraitement>{kModifierCivilite}));
    EXPECT_TRUE(Signaux.empty());
    TableIntacte();
}

// In the first case the replica holds the answered number 3, so the lookup finds it. An accepted
// number 7 that the replica lacks makes the create False. A refusal (result 0) looks nothing up.
// Every case sends parameter 0.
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
        Repondre(kCreerCivilite, c.Resultat, c.Reponse);
        EXPECT_EQ(ExecuterChangementLigne(Changement(kCreerCivilite, TypeChangementLigne::Creation, 0,
                                                     Octets{0, 0, 0, 0, 5, 0, 0, 0})),
                  c.Attendu);
        EXPECT_EQ(numerosCherches, c.Cherches);
        const auto r = Requetes();
        ASSERT_FALSE(r.empty());
        EXPECT_EQ(r.back()->Requete, kCreerCivilite);
        EXPECT_EQ(r.back()->Valeur, 0u);
        TableIntacte();
    }
    EXPECT_TRUE(Signaux.empty());
}

// Request mode sends the value 2 but leaves valeur at 1 with no signal. The local call then
// assigns and signals once, and only the first call reaches the server.
TEST_F(CheminRequete, UnReglageEnvoieSaValeurEtNeLAffecteQuEnLocal) {
    std::int32_t valeur = 1;
    auto requete = [] {
        TRequeteTraitement r;
        r.Parametre = 2;
        return r;
    };
    EXPECT_TRUE(ModifierParametre<std::int32_t>(kReglage, valeur, 2, false, requete));
    EXPECT_EQ(valeur, 1);
    EXPECT_TRUE(Signaux.empty());
    // The local flag (a change pushed by the server) is never sent back.
    EXPECT_TRUE(ModifierParametre<std::int32_t>(kReglage, valeur, 2, true, requete));
    EXPECT_EQ(valeur, 2);
    EXPECT_EQ(Signaux, (std::vector<TypeCodeTraitement>{kReglage}));
    const auto r = Requetes();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]->Requete, kReglage);
    EXPECT_EQ(r[0]->Valeur, 2u);
}

// In local mode the modify writes Valeur 99, keeps Numero 3 and signals. Back in request mode the
// create is accepted, its lookup throws, the exception propagates and the stack ends empty.
TEST_F(CheminRequete, EnLocalLaLigneChangeSansRequeteEtUneExceptionLaissePileEquilibree) {
    ModeLocal(true);
    ASSERT_TRUE(XiLireNumero(table, 1));
    EXPECT_TRUE(
        ExecuterChangementLigne(Changement(kModifierCivilite, TypeChangementLigne::Modification, 3, {})));
    ASSERT_TRUE(XiLireNumero(table, 1));
    EXPECT_EQ(table->Numero, 3);
    EXPECT_EQ(table->Valeur, 99);
    EXPECT_EQ(Signaux, (std::vector<TypeCodeTraitement>{kModifierCivilite}));

    ModeLocal(false);
    TChangementLigne c = Changement(kCreerCivilite, TypeChangementLigne::Creation, 0, {});
    c.TrouverParNumero = [](std::uint32_t) -> bool { throw std::runtime_error("echec"); };
    EXPECT_THROW(ExecuterChangementLigne(c), std::runtime_error);
    EXPECT_EQ(NombreTraitements(), 0);
    // The local modify sent nothing, so the only request is the create.
    EXPECT_EQ(Requetes().size(), 1u);
}

}  // namespace

/*
 * Exercises the change path with a test data client that is never connected: in local mode changes
 * go to an Xi table, and in request mode every send fails. The first fixture builds a two-field
 * table with a unique key on Valeur, records each signal with the operation code current at that
 * moment, and counts the requests built. The second installs a network base 0 whose test table
 * records each after-change note. Each test checks the results, the table's rows, what was
 * signalled or noted, and that no operation is left pushed, including after exceptions.
 */
#include "timetable/base/chemin_modification.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <stdexcept>
#include <vector>

#include "clientserver/data/essai_donnees_test.h"
#include "clientserver/data/net_base.h"
#include "clientserver/dataclient/essai_client_identifie_test.h"
#include "clientserver/dataclient/ordre_modification.h"
#include "timetable/base/pile_traitements.h"

namespace {

// The leading 32-bit Numero is the part a modify keeps.
struct TLigne {
    std::int32_t Numero;
    std::int32_t Valeur;
};

constexpr TypeCodeTraitement kCreer = CodeTraitement(kFamilleCivilites, kOperationCreer, 0);
constexpr TypeCodeTraitement kModifier = CodeTraitement(kFamilleCivilites, kOperationModifier, 0);
constexpr TypeCodeTraitement kSupprimer = CodeTraitement(kFamilleCivilites, kOperationSupprimer, 0);
constexpr TypeCodeTraitement kReinitialiser = CodeTraitement(kFamilleCivilites, kOperationReinitialiser, 0);

// A table of rows with a unique key on Valeur, the mode chosen by the case, and the signals counted with
// the operation code current at each signal.
class CheminModification : public ::testing::Test {
  protected:
    void SetUp() override {
        // No data client may be left registered by another test, since a registered client would
        // decide the mode.
        ASSERT_EQ(ClientRequetes(), nullptr);
        XiCreerTable(Table, -1, static_cast<std::int32_t>(sizeof(TLigne)), 1);
        // Key 1 is unique, so a second row with the same Valeur is refused as a duplicate.
        XiDefinirCle(Table, 1, 1, true);
        XiDefinirChampCle(Table, 1, 1, &Table->Valeur, 0, ComparerEntier);
        // The client starts in its exclusive mode, so every test begins in local mode.
        Client.emplace(true);
        // Each signal records TraitementInitial, the outermost code on the stack when the signal
        // fires.
        DefinirCrochetSignalerModification([this] { Signaux.push_back(TraitementInitial()); });
    }
    void TearDown() override {
        Client.reset();
        DefinirCrochetSignalerModification({});
        XiDetruireTable(Table);
        // Every test must leave the operation stack empty.
        EXPECT_EQ(NombreTraitements(), 0);
    }

    // Builds a change on the fixture table whose callbacks record what they see. The builder
    // counts requests and sends the current row's Numero as the parameter. The filler checks the
    // current code and gives the row a fresh Numero. The lookup records the number it is asked for
    // and finds nothing.
    TChangementLigne Changement(TypeChangementLigne Genre, std::int32_t Valeur) {
        TChangementLigne C;
        C.Code = Genre == TypeChangementLigne::Creation       ? kCreer
                 : Genre == TypeChangementLigne::Modification ? kModifier
                                                              : kSupprimer;
        C.Genre = Genre;
        C.Table = Table;
        C.TailleArticle = static_cast<std::int32_t>(sizeof(TLigne));
        C.ConstruireRequete = [this, Valeur] {
            ++Requetes;
            TRequeteTraitement R;
            R.Parametre = Table->Numero;
            R.Donnees.assign(4, static_cast<std::uint8_t>(Valeur));
            return R;
        };
        C.Remplir = [this, Valeur, Genre] {
            // A delete never calls the filler, so only the create and modify codes can appear
            // here.
            EXPECT_EQ(TraitementInitial(), Genre == TypeChangementLigne::Creation ? kCreer : kModifier);
            if (Genre == TypeChangementLigne::Creation) {
                // Shows the buffer was zeroed before the filler ran.
                EXPECT_EQ(Table->Numero, 0);
            }
            // Every fill writes a new Numero; on a modify the path restores the old one
            // afterwards.
            Table->Numero = ++DernierNumero;
            Table->Valeur = Valeur;
        };
        C.TrouverParNumero = [this](std::uint32_t Numero) {
            NumerosCherches.push_back(Numero);
            return false;
        };
        return C;
    }

    bool Creer(std::int32_t Valeur) {
        return ExecuterChangementLigne(Changement(TypeChangementLigne::Creation, Valeur));
    }

    // True only when a row with exactly that Valeur became current. It leaves that row current,
    // which the modify and delete calls that follow rely on.
    bool Lire(std::int32_t Valeur) {
        Table->Valeur = Valeur;
        XiChercherParCle(Table, 1);
        return XiNumeroCourant(Table) != 0 && Table->Valeur == Valeur;
    }

    // Request mode (the data client, not connected, sends nothing and answers 0) or local mode (it holds its
    // exclusive mode).
    void ModeRequetes(bool ParRequetes) { Client->ModeLocal(!ParRequetes); }

    TLigne* Table = nullptr;
    std::optional<essai_client_identifie::TClientNonConnecte> Client;
    std::int32_t DernierNumero = 0;
    int Requetes = 0;
    std::vector<TypeCodeTraitement> Signaux;
    std::vector<std::uint32_t> NumerosCherches;
};

// Two creates, then a modify and a delete of rows made current by Lire. Each success signals once
// with its own code, and no request is built.
TEST_F(CheminModification, LocalCreeModifieEtSupprimeEnSignalant) {
    ASSERT_TRUE(Creer(10));
    ASSERT_TRUE(Creer(20));
    EXPECT_EQ(XiNombreArticles(Table), 2u);
    EXPECT_EQ(Signaux, (std::vector<TypeCodeTraitement>{kCreer, kCreer}));

    // A modify keeps the row's number whatever the filler wrote.
    ASSERT_TRUE(Lire(10));
    const std::int32_t Numero = Table->Numero;
    ASSERT_TRUE(ExecuterChangementLigne(Changement(TypeChangementLigne::Modification, 15)));
    ASSERT_TRUE(Lire(15));
    EXPECT_EQ(Table->Numero, Numero);
    // The old key no longer finds a row.
    EXPECT_FALSE(Lire(10));

    ASSERT_TRUE(Lire(20));
    // The value is unused by a delete, which acts on the current row.
    ASSERT_TRUE(ExecuterChangementLigne(Changement(TypeChangementLigne::Suppression, 0)));
    EXPECT_EQ(XiNombreArticles(Table), 1u);
    EXPECT_EQ(Signaux, (std::vector<TypeCodeTraitement>{kCreer, kCreer, kModifier, kSupprimer}));
    EXPECT_EQ(Requetes, 0);
}

// Each refused change answers False, signals nothing, leaves both rows in place and leaves no
// operation pushed.
TEST_F(CheminModification, LocalRefusAnnonceFauxSansRienNoter) {
    ASSERT_TRUE(Creer(10));
    ASSERT_TRUE(Creer(20));
    Signaux.clear();
    struct TCas {
        const char* Nom;
        TypeChangementLigne Genre;
        std::int32_t Valeur;
        bool AvecLigneCourante;
    };
    const TCas Cas[] = {
        {"creation en double", TypeChangementLigne::Creation, 10, false},
        {"modification en double", TypeChangementLigne::Modification, 20, true},
        {"modification sans ligne courante", TypeChangementLigne::Modification, 30, false},
        {"suppression sans ligne courante", TypeChangementLigne::Suppression, 0, false},
    };
    for (const TCas& C : Cas) {
        SCOPED_TRACE(C.Nom);
        if (C.AvecLigneCourante) {
            ASSERT_TRUE(Lire(10));
        } else {
            // Clears the current row for the cases that need none.
            XiLireNumero(Table, 0);
        }
        EXPECT_FALSE(ExecuterChangementLigne(Changement(C.Genre, C.Valeur)));
        EXPECT_EQ(NombreTraitements(), 0);
    }
    EXPECT_TRUE(Signaux.empty());
    EXPECT_EQ(XiNombreArticles(Table), 2u);
    EXPECT_TRUE(Lire(10));
    EXPECT_TRUE(Lire(20));
}

// In request mode the client sends nothing. Each change still builds its request and answers
// False, and the table and signals are untouched.
TEST_F(CheminModification, RequeteSansClientAnnonceFauxEtLaisseLaTable) {
    ASSERT_TRUE(Creer(10));
    Signaux.clear();
    ModeRequetes(true);
    EXPECT_FALSE(Creer(20));
    ASSERT_TRUE(Lire(10));
    EXPECT_FALSE(ExecuterChangementLigne(Changement(TypeChangementLigne::Modification, 30)));
    ASSERT_TRUE(Lire(10));
    EXPECT_FALSE(ExecuterChangementLigne(Changement(TypeChangementLigne::Suppression, 0)));
    EXPECT_EQ(Requetes, 3);
    EXPECT_TRUE(NumerosCherches.empty());  // a refused create looks for nothing
    EXPECT_TRUE(Signaux.empty());
    EXPECT_EQ(XiNombreArticles(Table), 1u);
    EXPECT_TRUE(Lire(10));
}

// The data client's own answer out of exclusive mode: request mode without a data client, and with one that
// is identified but not connected (what the tests that need a user code register); its requests send nothing
// and answer False, the table left, as without one.
TEST_F(CheminModification, UnClientNonConnecteRepondCommeSansClient) {
    ASSERT_TRUE(Creer(10));
    Signaux.clear();
    Client.reset();
    // Requetes is reset on each run, so both runs must count exactly two builds.
    for (const bool avecClient : {false, true}) {
        SCOPED_TRACE(avecClient ? "identified, not connected" : "no data client");
        std::optional<essai_client_identifie::TClientIdentifie> client;
        if (avecClient) client.emplace("KXF");
        Requetes = 0;
        EXPECT_TRUE(ModificationsParRequetes());
        EXPECT_FALSE(Creer(20));
        EXPECT_FALSE(ExecuterChangementLigne(Changement(TypeChangementLigne::Suppression, 0)));
        EXPECT_EQ(Requetes, 2);
        EXPECT_TRUE(Signaux.empty());
        EXPECT_EQ(XiNombreArticles(Table), 1u);
        EXPECT_TRUE(Lire(10));
    }
    // No client stays registered once the scoped identified client is destroyed.
    EXPECT_EQ(ClientRequetes(), nullptr);
}

// Exceptions from the filler, from the builder and from a setter's builder all propagate out. The
// stack is still empty afterwards, and the setter's value is unchanged because the request branch
// never assigns.
TEST_F(CheminModification, LaPileResteEquilibreeQuandLaRoutineLeve) {
    TChangementLigne C = Changement(TypeChangementLigne::Creation, 10);
    C.Remplir = [] { throw std::runtime_error("echec"); };
    EXPECT_THROW(ExecuterChangementLigne(C), std::runtime_error);
    EXPECT_EQ(NombreTraitements(), 0);

    ModeRequetes(true);
    C.ConstruireRequete = []() -> TRequeteTraitement { throw std::runtime_error("echec"); };
    EXPECT_THROW(ExecuterChangementLigne(C), std::runtime_error);
    EXPECT_EQ(NombreTraitements(), 0);

    std::int32_t Valeur = 1;
    // The fixture is still in request mode, so this setter reaches the throwing builder.
    EXPECT_THROW(ModifierParametre<std::int32_t>(CodeTraitement(kFamilleParametresBase, 2, 1), Valeur, 2,
                                                 false, C.ConstruireRequete),
                 std::runtime_error);
    EXPECT_EQ(NombreTraitements(), 0);
    EXPECT_EQ(Valeur, 1);
}

// The defaults callback runs inside the reset code, so each nested create sees depth 2 and
// kReinitialiser as the initial code.
TEST_F(CheminModification, ReinitialisationLocaleCreeLesDefautsEnOperationsImbriquees) {
    std::vector<TypeCodeTraitement> Initiaux;
    ExecuterReinitialisation(kReinitialiser, [&] {
        for (std::int32_t Valeur : {7, 8, 9}) {
            TChangementLigne C = Changement(TypeChangementLigne::Creation, Valeur);
            C.Remplir = [&, Valeur] {
                Initiaux.push_back(TraitementInitial());
                EXPECT_EQ(NombreTraitements(), 2);
                // Numbers the rows 1, 2 and 3 from the count before each add.
                Table->Numero = static_cast<std::int32_t>(XiNombreArticles(Table)) + 1;
                Table->Valeur = Valeur;
            };
            EXPECT_TRUE(ExecuterChangementLigne(C));
        }
    });
    EXPECT_EQ(Initiaux, std::vector<TypeCodeTraitement>(3, kReinitialiser));
    std::vector<std::int32_t> Numeros;
    // Collects Numero by walking key 0 from the first row.
    for (bool Ok = XiPremier(Table, 0); Ok; Ok = XiSuivant(Table, 0))
        Numeros.push_back(Table->Numero);
    EXPECT_EQ(Numeros, (std::vector<std::int32_t>{1, 2, 3}));

    // In request mode the bare code is sent and the table is left alone.
    ModeRequetes(true);
    bool Rempli = false;
    ExecuterReinitialisation(kReinitialiser, [&] { Rempli = true; });
    EXPECT_FALSE(Rempli);
}

// Covers the setter flow: an unchanged value stops before any guard, build or signal; then request
// mode, the local flag and local mode.
TEST_F(CheminModification, LeReglageComparePuisSuitLeChemin) {
    constexpr TypeCodeTraitement kVolume = CodeTraitement(kFamilleParametresBase, 0x02, 0x00);
    constexpr TypeCodeTraitement kValeur = CodeTraitement(kFamilleParametresBase, 0x02, 0x01);
    int Constructions = 0;
    auto Requete = [&] {
        ++Constructions;
        return TRequeteTraitement{};
    };
    std::int32_t Valeur = 5;

    // Unchanged: False, nothing pushed, built or signalled, in either mode and with the local flag.
    for (bool Mode : {false, true}) {
        for (bool Local : {false, true}) {
            ModeRequetes(Mode);
            EXPECT_FALSE(ModifierParametre<std::int32_t>(kValeur, Valeur, 5, Local, Requete));
        }
    }
    EXPECT_EQ(Constructions, 0);
    EXPECT_TRUE(Signaux.empty());

    // Request mode without a data client: refused, the value stays.
    ModeRequetes(true);
    // The builder runs once and the send fails, so the value stays 5.
    EXPECT_FALSE(ModifierParametre<std::int32_t>(kValeur, Valeur, 6, false, Requete));
    EXPECT_EQ(Valeur, 5);
    EXPECT_EQ(Constructions, 1);
    EXPECT_TRUE(Signaux.empty());

    // The local flag forces the local branch; a nested setter sees the outer code as the initial one.
    bool Volume = false;
    // Each level signals once after its own assignment, both times with kVolume as the initial
    // code. No request is built, since both levels are local.
    EXPECT_TRUE(ExecuterReglage(kVolume, true, Requete, [&] {
        Volume = true;
        EXPECT_TRUE(ModifierParametre<std::int32_t>(kValeur, Valeur, 50, true, Requete));
    }));
    EXPECT_TRUE(Volume);
    EXPECT_EQ(Valeur, 50);
    EXPECT_EQ(Constructions, 1);
    EXPECT_EQ(Signaux, (std::vector<TypeCodeTraitement>{kVolume, kVolume}));

    // Local mode without the flag.
    ModeRequetes(false);
    EXPECT_TRUE(ModifierParametre<std::int32_t>(kValeur, Valeur, 51, false, Requete));
    EXPECT_EQ(Valeur, 51);
    // The local-mode setter adds one more signal.
    EXPECT_EQ(Signaux.size(), 3u);
}

// Local mode with network base 0 holding the table: the table's after-change operation runs with the kind of
// the change; a table number the base lacks is skipped without harm.
class CheminModificationBase : public ::testing::Test {
  protected:
    using E0 = essai::Emplacement<0>;

    // Routes the test table's signal procedure to Noter, so every NoterModificationTable call on
    // it is recorded.
    void SetUp() override {
        InitialiserModuleDonneesReseau();
        E0::Creer(true);
        essai::DeclarerEssai<0>(base, ".CIV")->ProcSignalement1 = &Noter;
        DefinirNetBaseZero(&base);
        Client.emplace(true);
        DefinirCrochetSignalerModification([this] { ++signaux; });
        // Notes is static, so it must be cleared for each test.
        Notes().clear();
    }
    void TearDown() override {
        Client.reset();
        DefinirCrochetSignalerModification({});
        DefinirNetBaseZero(nullptr);
        E0::Detruire();
    }

    // Static storage, because Noter is a plain function pointer with no fixture to reach.
    static std::vector<std::pair<TypeGenreModif, std::int32_t>>& Notes() {
        static std::vector<std::pair<TypeGenreModif, std::int32_t>> n;
        return n;
    }
    static void Noter(TypeGenreModif Genre, std::int32_t Numero) { Notes().emplace_back(Genre, Numero); }

    static TChangementLigne Changement(TypeChangementLigne Genre, std::int32_t NumeroTable,
                                       std::uint32_t Ident) {
        TChangementLigne c;
        c.Code = kCreer;
        c.Genre = Genre;
        c.Table = E0::Table;
        c.TailleArticle = static_cast<std::int32_t>(sizeof(essai::LigneEssai));
        c.NumeroTable = NumeroTable;
        // Sets Numero and Ident both to Ident, so E0::Existe(Ident) finds the row; the test relies
        // on a repeated Ident being refused as a duplicate.
        c.Remplir = [Ident] {
            E0::Ligne()->Numero = Ident;
            E0::Ligne()->Ident = Ident;
        };
        return c;
    }

    TNetBase base;
    int signaux = 0;
    // The data client holding its exclusive mode: the change path works on the local tables.
    std::optional<essai_client_identifie::TClientNonConnecte> Client;
};

// Each successful change notes table 0 with its kind and signals once. The refused duplicate does
// neither, giving 4 notes and 4 signals.
TEST_F(CheminModificationBase, LaTableEstNoteeAvecLeGenreDuChangement) {
    ASSERT_TRUE(ExecuterChangementLigne(Changement(TypeChangementLigne::Creation, 0, 4)));
    ASSERT_TRUE(E0::Existe(4));
    ASSERT_TRUE(ExecuterChangementLigne(Changement(TypeChangementLigne::Modification, 0, 4)));
    ASSERT_TRUE(E0::Existe(4));
    ASSERT_TRUE(ExecuterChangementLigne(Changement(TypeChangementLigne::Suppression, 0, 4)));
    EXPECT_EQ(Notes(), (std::vector<std::pair<TypeGenreModif, std::int32_t>>{
                           {GM_Creation, 0}, {GM_Modification, 0}, {GM_Suppression, 0}}));
    // A duplicate is refused and noted nowhere.
    ASSERT_TRUE(ExecuterChangementLigne(Changement(TypeChangementLigne::Creation, 0, 5)));
    EXPECT_FALSE(ExecuterChangementLigne(Changement(TypeChangementLigne::Creation, 0, 5)));
    EXPECT_EQ(Notes().size(), 4u);
    EXPECT_EQ(signaux, 4);

    // -1 is negative, and 1 and 41 lie past the base's tables, so NoterTable skips them. These
    // creates still succeed and signal, which brings the signals to 7 with the notes still at 4.
    for (std::int32_t Numero : {-1, 1, 41}) {
        EXPECT_TRUE(ExecuterChangementLigne(
            Changement(TypeChangementLigne::Creation, Numero, static_cast<std::uint32_t>(Numero + 20))));
    }
    EXPECT_EQ(Notes().size(), 4u);
    EXPECT_EQ(signaux, 7);
}

}  // namespace

// Opening, closing and cursors of the replica: the sweeps' orders, creation twice, release of nothing, the
// current rows around a function (a deleted row, an unsaved buffer change, an exception), the not-placed
// value, the closing and a failed opening. Every table is reached through network base 0's declarations,
// so the cases hold whatever unit each table has.
#include "timetable/base/vel_ouver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "clientserver/data/net_base.h"
#include "clientserver/dataclient/ordre_modification.h"
#include "foundation/system/module_foundation.h"
#include "platform/streams/flux_memoire.h"
#include "timetable/base/echantillon_test.h"
#include "timetable/base/essai_octets_test.h"
#include "timetable/base/tables_replique.h"
#include "timetable/base/vel_net_base.h"

namespace {

TypeVersion Version607() {
    return essai_octets::Version(6, 0, 7);
}

class VelOuver : public ::testing::Test {
  protected:
    void SetUp() override {
        DefinirNetBaseZero(&Base);
        Base.SetVersion(Version607());
        ASSERT_EQ(Base.NombreTables(), kNombreTablesReplique);
        // The base's constructor installed the grid's reading; these cases give their own.
        DefinirLecturePlacesParSemaine(nullptr);
    }
    void TearDown() override {
        LibererTables();
        DefinirNetBaseZero(nullptr);
        DefinirLecturePlacesParSemaine(nullptr);
        DefinirReinitialisationValeursAffFamille(nullptr);
        SetBaseChargee(false);
    }

    TNetXi& Table(int32_t Numero) { return *dynamic_cast<TNetXi*>(Base.GetDonnee(Numero)); }

    // Adds one row numbered Numero to every table and leaves it current.
    void UneLigneParTable(int32_t Numero) {
        for (int32_t i = 0; i < kNombreTablesReplique; ++i) {
            TypeTableXi t = Table(i).Table();
            ASSERT_NE(t, nullptr) << i;
            std::memset(t, 0, 4);
            std::memcpy(t, &Numero, 4);
            ASSERT_TRUE(XiAjouter(t)) << i;
            ASSERT_TRUE(XiLireNumero(t, XiNombreArticles(t))) << i;
        }
    }

    static int32_t NumeroCourant(TypeTableXi T) {
        int32_t n;
        std::memcpy(&n, T, 4);
        return n;
    }

    TVelNetBase Base;
};

// Routines recording, per table, which sweep reached it.
std::vector<std::string> journal;
template <int32_t I>
struct Enregistreur {
    static void Noter(const char* Quoi) { journal.push_back(std::string(Quoi) + kTablesReplique[I].Tag); }
    static void Creer() { Noter("C"); }
    static void Liberer() { Noter("L"); }
    static void Sauver() { Noter("S"); }
    static void Restaurer() { Noter("R"); }
};
template <int32_t... I>
void InstallerEnregistreurs(std::integer_sequence<int32_t, I...>) {
    ((RoutinesTables()[I] = TRoutinesTable{nullptr, &Enregistreur<I>::Creer, &Enregistreur<I>::Liberer,
                                           &Enregistreur<I>::Sauver, &Enregistreur<I>::Restaurer}),
     ...);
}

std::vector<std::string> Attendu(const char* Quoi, const std::string& Tags) {
    std::vector<std::string> r;
    for (size_t i = 0; i < Tags.size(); i += 4)
        r.push_back(Quoi + Tags.substr(i, 4));
    return r;
}

TEST(VelOuverOrdres, EachSweepFollowsItsOrder) {
    InstallerEnregistreurs(std::make_integer_sequence<int32_t, kNombreTablesReplique>{});
    const std::string creation =
        ".CIV.PON.CAL.JRF.MAD.PAY.LIE.ELE.FMR.SFM.TYP.MAT.RLM.CUR.STP.RES.PRT.RFM.RLR.LPP.RLP.LCL.RGC.MCR.CRS"
        ".RLC.RPC.IRS.ICR.PAM.RRU.PRC.APP.RRE.LSL.PSI.SIT.TSI.RRM.MDL.RCM.RAP";
    const std::string curseurs =
        ".CIV.PON.CAL.JRF.MAD.PAY.LIE.ELE.FMR.SFM.TYP.MAT.RLM.CUR.STP.RES.PRT.RFM.RLR.LPP.RLP.LCL.LSL.RGC.MCR"
        ".CRS.RLC.RPC.IRS.ICR.PAM.RRU.PRC.APP.RRE.PSI.SIT.TSI.RRM.MDL.RCM.RAP";

    journal.clear();
    CreerTables();
    std::vector<std::string> attendu = Attendu("L", creation);
    for (std::string& s : Attendu("C", creation))
        attendu.push_back(std::move(s));
    EXPECT_EQ(journal, attendu);

    for (const auto& [balayage, quoi, tags] :
         {std::tuple{&LibererTables, "L", creation}, std::tuple{&SauverCurseursTables, "S", curseurs},
          std::tuple{&RestaurerCurseursTables, "R", curseurs}}) {
        journal.clear();
        balayage();
        EXPECT_EQ(journal, Attendu(quoi, tags)) << quoi;
    }
    RoutinesTables() = {};
}

TEST_F(VelOuver, CreatingTwiceLeavesEveryTableEmptyAndReleasingNothingIsHarmless) {
    LibererTables();
    LibererTables();
    for (int32_t i = 0; i < kNombreTablesReplique; ++i)
        EXPECT_EQ(Table(i).Table(), nullptr) << i;

    CreerTables();
    UneLigneParTable(7);
    CreerTables();
    for (int32_t i = 0; i < kNombreTablesReplique; ++i) {
        ASSERT_NE(Table(i).Table(), nullptr) << i;
        EXPECT_EQ(XiNombreArticles(Table(i).Table()), 0u) << i;
    }
    LibererTables();
    for (int32_t i = 0; i < kNombreTablesReplique; ++i)
        EXPECT_EQ(Table(i).Table(), nullptr) << i;
    // Cursor sweeps on freed tables do nothing.
    SauverCurseursTables();
    RestaurerCurseursTables();
}

// Around a function: in the even tables the function changes the row buffer without writing it, in the odd
// ones it deletes the current row (.RES, 18, among the even ones is also checked deleted on its own below).
TEST_F(VelOuver, TheRestoreBringsBackStoredRowsAndLeavesDeletedOnesUnset) {
    CreerTables();
    UneLigneParTable(7);
    {
        TGardeCurseursTables garde;
        for (int32_t i = 0; i < kNombreTablesReplique; ++i) {
            TypeTableXi t = Table(i).Table();
            if (i % 2 == 0) {
                const int32_t autre = 99;
                std::memcpy(t, &autre, 4);
            } else {
                ASSERT_TRUE(XiSupprimer(t)) << i;
                XiPremier(t, 0);
            }
        }
    }
    for (int32_t i = 0; i < kNombreTablesReplique; ++i) {
        TypeTableXi t = Table(i).Table();
        if (i % 2 == 0) {
            EXPECT_EQ(XiNumeroCourant(t), 1u) << i;
            EXPECT_EQ(NumeroCourant(t), 7) << i;
        } else {
            EXPECT_EQ(XiNumeroCourant(t), 0u) << i;
            EXPECT_EQ(NumeroCourant(t), 0) << i;
        }
    }
}

// Tables whose units install the record store's generic position routines: with two rows, the first saved
// current, a move to the second and a restore make the first current again, buffer included. The second
// row's bytes are all 1 and, where a unique key is on a short text (length byte first), its text is "B", so
// that no unique key sees it as a duplicate of the first (all 0).
TEST_F(VelOuver, TheRestoreMovesEachTableBackToTheSavedRow) {
    struct TCas {
        const char* Tag;
        size_t Texte;  // offset of the short text of a unique key; 0: none
    };
    const std::vector<TCas> cas{{".APP", 0}, {".IRS", 0}, {".ICR", 0}, {".RPC", 0}, {".RRU", 0},
                                {".PRC", 0}, {".RGC", 4}, {".RLM", 0}, {".RLP", 0}, {".TYP", 8}};
    CreerTables();
    UneLigneParTable(7);
    for (const TCas& c : cas) {
        TypeTableXi t = Table(NumeroTableDuTag(c.Tag)).Table();
        ASSERT_NE(t, nullptr) << c.Tag;
        auto* l = static_cast<uint8_t*>(t);
        std::memset(l, 1, static_cast<size_t>(XiTailleArticle(t)));
        const int32_t huit = 8;
        std::memcpy(l, &huit, 4);
        if (c.Texte != 0) {
            l[c.Texte] = 1;
            l[c.Texte + 1] = 'B';
        }
        ASSERT_TRUE(XiAjouter(t)) << c.Tag;
        ASSERT_TRUE(XiLireNumero(t, 1)) << c.Tag;
    }
    SauverCurseursTables();
    for (const TCas& c : cas)
        ASSERT_TRUE(XiLireNumero(Table(NumeroTableDuTag(c.Tag)).Table(), 2)) << c.Tag;
    RestaurerCurseursTables();
    for (const TCas& c : cas) {
        TypeTableXi t = Table(NumeroTableDuTag(c.Tag)).Table();
        EXPECT_EQ(XiNumeroCourant(t), 1u) << c.Tag;
        EXPECT_EQ(NumeroCourant(t), 7) << c.Tag;
    }
}

TEST_F(VelOuver, ADeletedResourceLeavesNoCurrentRowEvenWhenTheFunctionRaises) {
    CreerTables();
    UneLigneParTable(3);
    TypeTableXi res = Table(NumeroTableDuTag(".RES")).Table();
    ASSERT_EQ(XiNumeroCourant(res), 1u);
    auto fonction = [&] {
        TGardeCurseursTables garde;
        ASSERT_TRUE(XiSupprimer(res));
        throw std::runtime_error("fonction");
    };
    EXPECT_THROW(fonction(), std::runtime_error);
    EXPECT_EQ(XiNumeroCourant(res), 0u);
    // Nothing is left on the stacks: a further restore changes nothing.
    TypeTableXi civ = Table(0).Table();
    ASSERT_TRUE(XiLireNumero(civ, 1));
    RestaurerCurseursTables();
    EXPECT_EQ(XiNumeroCourant(civ), 1u);
}

TEST_F(VelOuver, TheNotPlacedValueIsThePlacesPerWeekWhenTheTablesAreCreated) {
    CreerTables();
    EXPECT_EQ(ValeurNonPlace(), kPlacesParSemaineParDefaut);
    DefinirLecturePlacesParSemaine([] { return int32_t{35}; });
    EXPECT_EQ(ValeurNonPlace(), kPlacesParSemaineParDefaut);  // read when the tables are created
    CreerTables();
    EXPECT_EQ(ValeurNonPlace(), 35);
    DefinirLecturePlacesParSemaine(nullptr);
    CreerTables();
    EXPECT_EQ(ValeurNonPlace(), kPlacesParSemaineParDefaut);
}

int reinitialisations = 0;

TEST_F(VelOuver, ClosingFreesTheTablesClearsTheFlagAndMarksTheControlFileClosed) {
    CreerTables();
    SetBaseChargee(true);
    Base.Controle()->SetFermee(false);
    reinitialisations = 0;
    DefinirReinitialisationValeursAffFamille([] { ++reinitialisations; });
    FermerReplique();
    for (int32_t i = 0; i < kNombreTablesReplique; ++i)
        EXPECT_EQ(Table(i).Table(), nullptr) << i;
    EXPECT_FALSE(BaseChargee());
    EXPECT_TRUE(Base.Controle()->GetFermee());
    EXPECT_EQ(reinitialisations, 1);
    FermerReplique();  // twice: harmless
    EXPECT_EQ(reinitialisations, 2);
}

using echantillon::LireFlux;

// A whole-base stream cut anywhere, or with a block longer than what follows, fails the opening and leaves
// no table behind.
TEST_F(VelOuver, ACutOrOversizedStreamFailsTheOpeningAndLeavesNoPartialReplica) {
    const std::vector<uint8_t> flux = LireFlux();
    ASSERT_GT(flux.size(), 1000u);
    const std::filesystem::path dossier = std::filesystem::temp_directory_path() / "vel_ouver_coupe";
    for (size_t taille : {size_t{100}, size_t{300}, flux.size() / 2, flux.size() - 1}) {
        plateforme::TMemoryStream entree;
        entree.Write(flux.data(), static_cast<int64_t>(taille));
        entree.SetPosition(0);
        EXPECT_NE(OuvrirReplique(entree, dossier.string()), nullptr) << taille;
        for (int32_t i = 0; i < Base.NombreTables(); ++i)
            EXPECT_EQ(Table(i).Table(), nullptr) << taille << " " << i;
    }
    // A block announcing more bytes than the stream holds (the control block, then the first table's).
    const auto taille0 = static_cast<size_t>(flux[256] | flux[257] << 8 | flux[258] << 16 | flux[259] << 24);
    for (size_t position : {size_t{256}, 256 + 4 + taille0}) {
        ASSERT_LT(position + 4, flux.size());
        std::vector<uint8_t> faux = flux;
        faux[position] = 0xF0;
        faux[position + 1] = faux[position + 2] = 0xFF;
        faux[position + 3] = 0x7F;
        plateforme::TMemoryStream entree;
        entree.Write(faux.data(), static_cast<int64_t>(faux.size()));
        entree.SetPosition(0);
        EXPECT_NE(OuvrirReplique(entree, dossier.string()), nullptr) << position;
        for (int32_t i = 0; i < Base.NombreTables(); ++i)
            EXPECT_EQ(Table(i).Table(), nullptr) << position << " " << i;
    }
    plateforme::TMemoryStream entree;
    entree.Write(flux.data(), static_cast<int64_t>(flux.size()));
    entree.SetPosition(0);
    EXPECT_EQ(OuvrirReplique(entree, dossier.string()), nullptr);
    EXPECT_GT(XiNombreArticles(Table(NumeroTableDuTag(".RES")).Table()), 0u);
    std::filesystem::remove_all(dossier);
}

// The reading hook creates the tables only when no base is loaded: with the loaded flag set, a row of the
// partition relations (which the sample leaves empty) outlives the read.
TEST_F(VelOuver, TheReadCreatesTheTablesOnlyWhenNoBaseIsLoaded) {
    const std::vector<uint8_t> flux = LireFlux();
    const std::filesystem::path dossier = std::filesystem::temp_directory_path() / "vel_ouver_chargee";
    const int32_t rlp = NumeroTableDuTag(".RLP");
    for (bool chargee : {false, true}) {
        CreerTables();
        UneLigneParTable(5);
        SetBaseChargee(chargee);
        plateforme::TMemoryStream entree;
        entree.Write(flux.data(), static_cast<int64_t>(flux.size()));
        entree.SetPosition(0);
        EXPECT_EQ(OuvrirReplique(entree, dossier.string()), nullptr) << chargee;
        EXPECT_EQ(XiNombreArticles(Table(rlp).Table()), chargee ? 1u : 0u) << chargee;
    }
    std::filesystem::remove_all(dossier);
}

// Network base 0 takes the tables with it; another replica base leaves them.
TEST(VelOuverFin, DestroyingNetworkBaseZeroFreesTheTables) {
    for (bool zero : {false, true}) {
        TVelNetBase replique;
        std::vector<TypeTableXi*> tables;
        {
            TVelNetBase base;
            DefinirNetBaseZero(&base);
            base.SetVersion(Version607());
            CreerTables();
            for (int32_t i = 0; i < base.NombreTables(); ++i)
                tables.push_back(dynamic_cast<TNetXi*>(base.GetDonnee(i))->TableXi);
            if (!zero) DefinirNetBaseZero(&replique);
        }
        ASSERT_EQ(tables.size(), static_cast<size_t>(kNombreTablesReplique));
        for (size_t i = 0; i < tables.size(); ++i)
            EXPECT_EQ(*tables[i] == nullptr, zero) << zero << " " << i;
        LibererTables();
        DefinirNetBaseZero(nullptr);
    }
}

TEST(VelOuverSansBase, OpeningWithoutNetworkBaseZeroIsAnError) {
    // The error is a result object, whose message is a published parameter: the foundation's start-up
    // registers the parameter types, as the program does before anything else (a base's construction in
    // the other cases runs it too).
    InitialiserFoundation();
    DefinirNetBaseZero(nullptr);
    plateforme::TMemoryStream vide;
    EXPECT_NE(OuvrirReplique(vide, std::filesystem::temp_directory_path().string()), nullptr);
}

}  // namespace

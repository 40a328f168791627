// Every operation of the reference tables and the status parameters in request mode, against the
// database-server test peer: the code, the parameter and the data the server receives, nothing changed
// locally and nothing signalled; a create makes the replied number current; the refusals send nothing.
#include <gtest/gtest.h>

#include "timetable/resources/ressource.h"

#include <functional>

#include "clientserver/data/net_base.h"
#include "timetable/base/essai_chemin_test.h"
#include "timetable/base/essai_octets_test.h"
#include "timetable/reference/calendriers.h"
#include "timetable/reference/champs_reference.h"
#include "timetable/reference/civilites.h"
#include "timetable/reference/familles.h"
#include "timetable/reference/jours_feries.h"
#include "timetable/reference/libelles.h"
#include "timetable/reference/pays.h"
#include "timetable/reference/statuts.h"

// Opens and closes the test base of the reference tables; SetUp and TearDown call them in pairs.
void OuvrirBaseEssaiReference();
void FermerBaseEssaiReference();

namespace {

using Octets = std::vector<std::uint8_t>;
using namespace reference;

int GenreRessource(std::uint32_t) {
    return 2;  // a diploma
}

class RequetesReference : public essai_chemin::TEssaiChemin {
  protected:
    // Builds one civility, calendar, family, sub-family and status, plus resource 560, in local
    // mode so that nothing is sent. It then turns local mode off so the tests' operations go out
    // as requests, and clears Signaux so the setup's signals do not count.
    void SetUp() override {
        TEssaiChemin::SetUp();
        if (HasFatalFailure()) return;
        OuvrirBaseEssaiReference();
        ModeLocal(true);
        ASSERT_TRUE(CreerCivilite("M."));
        ASSERT_TRUE(CreerCalendrier("Annuel", 0));
        ASSERT_TRUE(CreerFamille(5, "Labos"));
        ASSERT_TRUE(CreerSousFamille("Info", 1));
        ASSERT_TRUE(CreerStatut("PEG", 1, 2, 3));
        // A resource numbered 560 in .RES.
        ASSERT_NE(URessource::Table, nullptr);
        // The row is cleared before it is numbered, so every other field of the resource is zero.
        std::memset(static_cast<void*>(URessource::Ligne()), 0, sizeof(TypeArticleRessource));
        URessource::Ligne()->Numero = 560;
        ASSERT_TRUE(XiAjouter(URessource::Table));
        DefinirSourceGenreRessource(&GenreRessource);
        NormaliserParametresStatut(false, 20, 2);
        ModeLocal(false);
        Signaux.clear();
    }
    // The genre source is removed before the base is closed, which undoes SetUp in reverse order.
    void TearDown() override {
        DefinirSourceGenreRessource(nullptr);
        FermerBaseEssaiReference();
        TEssaiChemin::TearDown();
    }
    std::uint32_t Nombre(TypeTableXi T) { return XiNombreArticles(T); }
};

using essai_octets::Chaine;
// Joins byte vectors so the expected request data can be written as field + field.
Octets operator+(Octets a, const Octets& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// 4-byte encoding through EcrireI32; D64 below gives the 8-byte EcrireDouble form.
Octets I32(std::int32_t v) {
    Octets o(4);
    EcrireI32(o.data(), 0, v);
    return o;
}
Octets D64(double v) {
    Octets o(8);
    EcrireDouble(o.data(), 0, v);
    return o;
}

// For each case the test notes the request count, runs the operation, and expects exactly one new
// request with that code, parameter (Valeur) and data. NombreTraitements stays 0, meaning nothing
// ran locally.
TEST_F(RequetesReference, EveryOperationSendsItsCodeParameterAndData) {
    struct TCas {
        const char* Nom;
        std::function<void()> Operation;
        TypeCodeTraitement Code;
        std::uint32_t Parametre;
        Octets Donnees;
    };
    // Notes on the table: LimiterJoursFeries(200, 100) sends its second argument first. The status
    // create's 44 bytes are the name in 32, then A, B and D. The status default's parameter 72 is
    // the Numero field of record 1, which DefinirStatutDefaut reads from the current row. The
    // window places travel as the parameter with no data, while the flag and value 0004 travel as
    // one data byte.
    const TCas cas[] = {
        {"civilities reset", [] { ReinitialiserCivilites(); }, 0x80060000, 0, {}},
        {"civility create", [] { CreerCivilite("Mme"); }, 0x80060100, 0, Chaine("Mme", 6)},
        {"countries reset", [] { ReinitialiserPays(); }, 0x80280000, 0, {}},
        {"places reset", [] { ReinitialiserLieux(); }, 0x80290000, 0, {}},
        {"admission modes reset", [] { ReinitialiserModalitesAdmission(); }, 0x802e0000, 0, {}},
        {"holidays limit", [] { LimiterJoursFeries(200, 100); }, 0x80090500, 0, D64(100) + D64(200)},
        {"calendars reset", [] { ReinitialiserCalendriers(); }, 0x80080000, 0, {}},
        {"calendar create", [] { CreerCalendrier("Semestres", 1); }, 0x80080100, 131,
         Chaine("Semestres", 31)},
        {"families reset", [] { ReinitialiserFamilles(); }, 0x800b0000, 0, {}},
        {"family create", [] { CreerFamille(6, "Modules"); }, 0x800b0100, 0,
         Octets{6} + Chaine("Modules", 14)},
        {"family modify", [] { ModifierFamille(1, 1, "Salles"); }, 0x800b0200, 15,
         Octets{1} + Chaine("Salles", 14)},
        {"sub-families reset", [] { ReinitialiserSousFamilles(); }, 0x800c0000, 0, {}},
        {"sub-family create", [] { CreerSousFamille("Chimie", 1); }, 0x800c0100, 0,
         I32(15) + Chaine("Chimie", 14) + Octets{0, 0}},
        {"family links reset", [] { ReinitialiserRelationsFamilles(); }, 0x80130000, 0, {}},
        {"statuses reset", [] { ReinitialiserStatuts(); }, 0x80250000, 0, {}},
        {"status create", [] { CreerStatut("PETT", 143500, 84000, 18450); }, 0x80250100, 0,
         Chaine("PETT", 32) + I32(143500) + I32(84000) + I32(18450)},
        {"status default",
         [] {
             XiLireNumero(UniteStatuts::Table, 1);
             DefinirStatutDefaut(true);
         },
         0x80250205, 72, Octets{1}},
        {"class labels reset", [] { ReinitialiserLibellesClasses(); }, 0x80170000, 0, {}},
        {"class label", [] { DefinirLibelleClasse(1, "Licence"); }, 0x80170100, 0,
         Chaine("Licence", 74) + Octets{0, 0} + I32(560)},
        {"room labels reset", [] { ReinitialiserLibellesSalles(); }, 0x802c0000, 0, {}},
        {"room label", [] { DefinirLibelleSalle(1, "Etage"); }, 0x802c0100, 0,
         Chaine("Etage", 74) + Octets{0, 0} + I32(560)},
        {"window flag", [] { DefinirStatutFenetre(true); }, 0x80030000, 0, Octets{1}},
        {"window first place", [] { DefinirPremierePlaceFenetre(5); }, 0x80030001, 5, {}},
        {"window last place", [] { DefinirDernierePlaceFenetre(15); }, 0x80030002, 15, {}},
        {"window length", [] { DefinirLongueurFenetre(3); }, 0x80030003, 3, {}},
        {"value 0004", [] { DefinirValeur0004(10); }, 0x80030004, 0, Octets{10}},
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Nom);
        const std::size_t avant = Requetes().size();
        c.Operation();
        const auto r = Requetes();
        ASSERT_EQ(r.size(), avant + 1);
        EXPECT_EQ(r.back()->Requete, c.Code);
        EXPECT_EQ(r.back()->Valeur, c.Parametre);
        EXPECT_EQ(r.back()->Donnees, c.Donnees);
        EXPECT_EQ(NombreTraitements(), 0);
    }
    EXPECT_TRUE(Signaux.empty());
    // The row counts are still those left by SetUp, so requests alone change no table locally.
    EXPECT_EQ(Nombre(UniteCivilites::Table), 1u);
    EXPECT_EQ(Nombre(UniteCalendriers::Table), 1u);
    EXPECT_EQ(Nombre(UniteFamilles::Table), 1u);
    EXPECT_EQ(Nombre(UniteSousFamilles::Table), 1u);
    EXPECT_EQ(Nombre(UniteStatuts::Table), 1u);
    EXPECT_EQ(Nombre(UniteLibellesClasses::Table), 0u);
    EXPECT_EQ(ParametresStatuts().PremierePlaceFenetre, 8);  // the value comes back from the server
    // Still the 29 set by the normalisation in SetUp, not the 10 that was sent.
    EXPECT_EQ(ParametresStatuts().Valeur0004, 29);
}

TEST_F(RequetesReference, ACreateMakesTheRepliedNumberCurrentAndRefusalsSendNothing) {
    Repondre(kCreerCivilite, 1, I32(6));
    // Selecting record 0 first means the current-row check below can only pass if the create
    // changed it.
    XiLireNumero(UniteCivilites::Table, 0);
    EXPECT_TRUE(CreerCivilite("Mme"));  // the replica's row 6 stands for the new one
    EXPECT_EQ(XiNumeroCourant(UniteCivilites::Table), 1u);
    // The count is taken after the create, so the refusals below are measured alone.
    const std::size_t avant = Requetes().size();
    EXPECT_FALSE(CreerCalendrier("X", 9));   // no such model
    EXPECT_FALSE(CreerSousFamille("X", 9));  // no such family
    EXPECT_FALSE(DefinirLibelleSalle(9, "X"));
    // SetUp's normalisation already left the flag false.
    EXPECT_FALSE(DefinirStatutFenetre(false));  // unchanged
    EXPECT_EQ(Requetes().size(), avant);
}

TEST_F(RequetesReference, CivilitiesSendTheirResetAfterEveryRead) {
    // Replica 0 must be the civilities table; the cast fails the test otherwise.
    auto* civilites = dynamic_cast<TNetCivilite*>(TableReplique(0));
    ASSERT_NE(civilites, nullptr);
    ASSERT_NE(civilites->Owner, nullptr);
    // A whole-base stream being read: the other tables leave their reset out, the civilities do not.
    civilites->Owner->AjouterEtat(EB_LectureFlux);
    EXPECT_EQ(civilites->ApresLecture(), nullptr);
    EXPECT_EQ(TableReplique(15)->ApresLecture(), nullptr);
    civilites->Owner->RetirerEtat(EB_LectureFlux);
    // With the stream state removed, the file-load hook sends the second reset.
    EXPECT_EQ(civilites->FaireApresChargementFichier(), nullptr);
    std::vector<TypeCodeTraitement> codes;
    for (const auto* r : Requetes())
        codes.push_back(r->Requete);
    EXPECT_EQ(codes, (std::vector<TypeCodeTraitement>{0x80060000, 0x80060000}));
}

}  // namespace

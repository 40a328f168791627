// The students table: the five record layouts, the older layouts' defaults, bad input, the unique key on
// name, first name and birth date, the counter, writing, the lookups, the walk and the birth date's text.
#include "timetable/students/eleve.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "timetable/calendar/methodes_calendrier.h"
#include "timetable/students/essai_eleves_test.h"

namespace {

using namespace essai_eleves;

// Every field of a student row as text, the number field left out.
std::map<std::string, std::string> Champs(const TypeArticleEleve& l) {
    // Numero is left out, so rows read in different bases or under different record numbers can
    // compare equal. Numbers and the date go through std::to_string, so a date compares only to
    // six decimal places.
    return {
        {"Identifiant", std::to_string(l.Identifiant)},
        {"IdentifiantTexte", l.IdentifiantTexte.Texte()},
        {"Nom", l.Nom.Texte()},
        {"ChampEleve1", l.ChampEleve1.Texte()},
        {"Prenom", l.Prenom.Texte()},
        {"ChampEleve2", l.ChampEleve2.Texte()},
        {"ChampEleve3", l.ChampEleve3.Texte()},
        {"ChampEleve4", l.ChampEleve4.Texte()},
        {"Lieu1", std::to_string(l.Lieu1)},
        {"ChampEleve5", l.ChampEleve5.Texte()},
        {"ChampEleve6", l.ChampEleve6.Texte()},
        {"ChampEleve7", l.ChampEleve7.Texte()},
        {"DateNaissance", std::to_string(l.DateNaissance)},
        {"Lieu2", std::to_string(l.Lieu2)},
        {"Pays", std::to_string(l.Pays)},
        {"IndicateurEleve1", std::to_string(l.IndicateurEleve1)},
        {"IndicateurEleve2", std::to_string(l.IndicateurEleve2)},
        {"ChampEleve8", l.ChampEleve8.Texte()},
        {"ModaliteAdmission", std::to_string(l.ModaliteAdmission)},
        {"ChampEleve9", l.ChampEleve9.Texte()},
        {"IndicateurLocal2", std::to_string(l.IndicateurLocal2)},
        {"IndicateurEleve3", std::to_string(l.IndicateurEleve3)},
        {"IndicateurLocal1", std::to_string(l.IndicateurLocal1)},
        {"CodeEleve", l.CodeEleve.Texte()},
        {"CodeUtilisateur", l.CodeUtilisateur.Texte()},
    };
}

// A student with every field set; the references name the fixture's second place, country and mode.
TEleve Complet() {
    // Code is the TEleve field that ends up in CodeEleve; Enregistrement turns a TEleve into the
    // bytes of the layout it is given.
    TEleve e;
    e.Identifiant = 17;
    e.IdentifiantTexte = "e2024017";
    e.Nom = "BERNARD";
    e.ChampEleve1 = "Nom d'usage";
    e.Prenom = "Alice";
    e.ChampEleve2 = "3 rue des Lilas";
    e.ChampEleve3 = "Batiment B";
    e.ChampEleve4 = "75011";
    // References here hold network numbers; once read they become record numbers, so
    // OlderLayoutsLeaveWhatTheyLackEmpty expects Lieu1 and ModaliteAdmission to come back as 2.
    e.Lieu1 = 72;
    e.ChampEleve5 = "0102030405";
    e.ChampEleve6 = "0607080910";
    e.ChampEleve7 = "INE123";
    e.DateNaissance = EncoderDate(2005, 3, 14);
    e.Lieu2 = 72;
    e.Pays = 132;
    e.IndicateurEleve1 = 3;
    e.IndicateurEleve2 = 4;
    e.ChampEleve8 = "alice@exemple.fr";
    e.ModaliteAdmission = 122;
    e.ChampEleve9 = "Remarque";
    // Set to 1 so the current layout gives the same value that every older layout supplies on its
    // own.
    e.IndicateurEleve3 = 1;
    e.Code = "E017";
    e.CodeUtilisateur = "KXF";
    return e;
}

// One base version, the layout FormatEleve must choose for it and the record size that goes with
// it.
struct TCasVersion {
    TypeVersion Version;
    TypeFormatEleve Format;
    std::int32_t Taille;
};

// Four versions sit just below a layout boundary and two use the current layout. The tests pick
// entries by position: indexes 0 to 3 are the older layouts, oldest first, and 4 and 5 are
// current.
const TCasVersion kVersions[] = {
    {Version(3, 1, 9), TypeFormatEleve::Avant401, 184}, {Version(4, 0, 5), TypeFormatEleve::Avant406, 448},
    {Version(4, 0, 8), TypeFormatEleve::Avant409, 456}, {Version(5, 0, 8), TypeFormatEleve::Avant509, 536},
    {Version(5, 0, 9), TypeFormatEleve::Courant, 536},  {Version(6, 0, 7), TypeFormatEleve::Courant, 536},
};

// The row that one record of layout F gives in a fresh base of version V.
TypeArticleEleve LigneLue(const TCasVersion& V, const TEleve& E) {
    // A fresh base for each call, so the counter and both unique keys start empty.
    // AjouterReferences adds the places, countries and modes that the network numbers resolve
    // against. The 536 passed to Ordre is the student's network number, which
    // ChercherEleveParNumero then finds by key 1.
    TBaseEleves b(V.Version);
    b.AjouterReferences();
    TypeArticleEleve l{};
    EXPECT_TRUE(b.Ordre(kIndiceTableEleves, GM_Creation, 536, Enregistrement(E, V.Format)));
    EXPECT_TRUE(ChercherEleveParNumero(536));
    // The row is copied out of the table's current-row buffer before b goes out of scope at the
    // return.
    std::memcpy(static_cast<void*>(&l), UEleve::Ligne(), sizeof l);
    return l;
}

TEST(Eleves, EachVersionReadsItsLayout) {
    for (const TCasVersion& v : kVersions) {
        SCOPED_TRACE(v.Version.Release);
        TBaseEleves b(v.Version);
        // FormatEleve follows the version the TBaseEleves constructor gave network base 0, and the
        // declared table size must agree with TailleNet.
        EXPECT_EQ(FormatEleve(), v.Format);
        EXPECT_EQ(UEleve::TailleNet(), v.Taille);
        EXPECT_EQ(b.Table(kIndiceTableEleves)->TailleArticle, v.Taille);
    }
}

TEST(Eleves, FiveLayoutsOfOneStudentGiveOneRow) {
    // The fields every layout carries.
    TEleve e;
    e.Identifiant = 5;
    e.Nom = "MOREAU";
    e.Prenom = "Bruno";
    e.ChampEleve7 = "INE5";
    e.DateNaissance = EncoderDate(2004, 11, 2);
    e.Lieu2 = 36;
    e.Pays = 66;
    e.IndicateurEleve1 = 1;
    e.IndicateurEleve2 = 2;
    e.ChampEleve9 = "Note";
    e.IndicateurEleve3 = 1;
    e.Code = "E005";
    e.CodeUtilisateur = "ABC";
    // The current-layout row is the reference. Lieu2 36 and Pays 66 resolve to record 1, and
    // CodeEleve gets the characters of Code.
    const std::map<std::string, std::string> attendu = Champs(LigneLue(kVersions[5], e));
    EXPECT_EQ(attendu.at("Lieu2"), "1");
    EXPECT_EQ(attendu.at("Pays"), "1");
    EXPECT_EQ(attendu.at("CodeEleve"), "E005");
    EXPECT_EQ(attendu.at("IndicateurLocal1"), "1");
    EXPECT_EQ(attendu.at("IndicateurLocal2"), "0");
    // Each layout, the 184-byte one included, must give exactly this row, since every field set
    // above is in all five.
    for (const TCasVersion& v : kVersions) {
        SCOPED_TRACE(std::to_string(v.Version.Majeur) + "." + std::to_string(v.Version.Release));
        EXPECT_EQ(Champs(LigneLue(v, e)), attendu);
    }
}

TEST(Eleves, OlderLayoutsLeaveWhatTheyLackEmpty) {
    const TEleve e = Complet();
    const std::map<std::string, std::string> complet = Champs(LigneLue(kVersions[5], e));
    EXPECT_EQ(complet.at("IdentifiantTexte"), "e2024017");
    EXPECT_EQ(complet.at("Lieu1"), "2");
    EXPECT_EQ(complet.at("ModaliteAdmission"), "2");
    // The fields each older layout lacks.
    const std::vector<std::vector<std::string>> absents = {
        {"IdentifiantTexte", "ChampEleve1", "ChampEleve2", "ChampEleve3", "ChampEleve4", "Lieu1",
         "ChampEleve5", "ChampEleve6", "ChampEleve8", "ModaliteAdmission"},
        {"IdentifiantTexte", "ModaliteAdmission"},
        {"IdentifiantTexte"},
        {},
    };
    // Entry i of absents goes with kVersions[i]. Index 3 (5.0.8) lacks nothing but
    // IndicateurEleve3, which is checked apart, and the current layouts at 4 and 5 are not walked.
    for (std::size_t i = 0; i < absents.size(); ++i) {
        SCOPED_TRACE(i);
        std::map<std::string, std::string> attendu = complet;
        // A missing reference reads as 0 and a missing text as empty. Below 4.0.1 the mode stays
        // as the new row held it, which is also 0.
        for (const std::string& champ : absents[i])
            attendu[champ] = (champ == "Lieu1" || champ == "ModaliteAdmission") ? "0" : "";
        std::map<std::string, std::string> lu = Champs(LigneLue(kVersions[i], e));
        // Every older layout gives 1, whatever Complet wrote.
        EXPECT_EQ(lu.at("IndicateurEleve3"), "1");
        EXPECT_EQ(lu, attendu);
    }
    // The current layout carries IndicateurEleve3.
    TEleve zero = e;
    // A 0 on the wire survives in the current layout; 5.0.8's layout, 536 bytes as well, does not
    // carry the field and still gives 1.
    zero.IndicateurEleve3 = 0;
    EXPECT_EQ(Champs(LigneLue(kVersions[4], zero)).at("IndicateurEleve3"), "0");
    EXPECT_EQ(Champs(LigneLue(kVersions[3], zero)).at("IndicateurEleve3"), "1");
}

TEST(Eleves, ACreationStartsFromAClearedRowAModificationKeepsTheLocalFields) {
    // The base only fixes the version that NetVersLigne consults; the conversion is called
    // directly, with record number 0, and nothing is stored.
    TBaseEleves b(Version(3, 1, 9));
    TypeArticleEleve avant;
    // Filling with 0x5A shows any byte the conversion leaves untouched.
    std::memset(static_cast<void*>(&avant), 0x5A, sizeof avant);
    avant.ModaliteAdmission = 9;
    TypeArticleEleve l;
    const auto remettre = [&] { std::memcpy(static_cast<void*>(&l), &avant, sizeof l); };
    remettre();
    TEleve e;
    e.Nom = "GIRARD";
    const std::vector<std::uint8_t> r = Enregistrement(e, TypeFormatEleve::Avant401);

    // A creation clears the row first, so the 0x5A bytes and the mode 9 are gone and the local
    // indicators are set to 1 and 0.
    ASSERT_TRUE(UEleve::NetVersLigne(r.data(), &l, 0, GM_Creation));
    EXPECT_EQ(l.ModaliteAdmission, 0);
    EXPECT_EQ(l.IndicateurLocal1, 1);
    EXPECT_EQ(l.IndicateurLocal2, 0);
    EXPECT_TRUE(l.ChampEleve2.EstVide());

    remettre();
    // A modification keeps both local indicators and the mode. The texts the 184-byte layout lacks
    // still become empty, and IndicateurEleve3 becomes 1.
    ASSERT_TRUE(UEleve::NetVersLigne(r.data(), &l, 0, GM_Modification));
    EXPECT_EQ(l.ModaliteAdmission, 9);  // below 4.0.1 the mode is left as it was
    EXPECT_EQ(l.IndicateurLocal1, 0x5A);
    EXPECT_EQ(l.IndicateurLocal2, 0x5A);
    EXPECT_EQ(l.Nom.Texte(), "GIRARD");
    EXPECT_TRUE(l.ChampEleve2.EstVide());
    EXPECT_EQ(l.IndicateurEleve3, 1);

    // From 4.0.1 on, a layout without the mode gives 0.
    b.Base.SetVersion(Version(4, 0, 5));
    remettre();
    const std::vector<std::uint8_t> r406 = Enregistrement(e, TypeFormatEleve::Avant406);
    ASSERT_TRUE(UEleve::NetVersLigne(r406.data(), &l, 0, GM_Modification));
    EXPECT_EQ(l.ModaliteAdmission, 0);

    // A deletion passes untouched.
    remettre();
    // A deletion returns true without writing a byte of the row.
    ASSERT_TRUE(UEleve::NetVersLigne(r.data(), &l, 0, GM_Suppression));
    EXPECT_EQ(std::memcmp(&l, &avant, sizeof l), 0);
}

TEST(Eleves, AModificationOrderKeepsTheLocalIndicators) {
    TBaseEleves b(Version(6, 0, 7));
    TEleve e = Complet();
    ASSERT_NE(b.AjouterEleve(536, e), 0u);
    // Storing 7 through XiModifier puts a local value in the table for the modification order to
    // keep.
    UEleve::Ligne()->IndicateurLocal2 = 7;
    ASSERT_TRUE(XiModifier(UEleve::Table));
    e.Prenom = "Alicia";
    // The order reuses network number 536, so it replaces that student's network fields.
    // IndicateurLocal1 keeps the 1 it got at creation, and IndicateurLocal2 keeps the 7.
    ASSERT_TRUE(
        b.Ordre(kIndiceTableEleves, GM_Modification, 536, Enregistrement(e, TypeFormatEleve::Courant)));
    ASSERT_TRUE(ChercherEleveParNumero(536));
    EXPECT_EQ(UEleve::Ligne()->Prenom.Texte(), "Alicia");
    EXPECT_EQ(UEleve::Ligne()->IndicateurLocal1, 1);
    EXPECT_EQ(UEleve::Ligne()->IndicateurLocal2, 7);
}

TEST(Eleves, BadInputIsCutToTheFields) {
    TBaseEleves b(Version(6, 0, 7));
    TEleve e;
    e.Nom = "N";
    e.Code = "ABCDEFGHIJKLM";  // 13 characters: only 12 are read
    std::vector<std::uint8_t> r = Enregistrement(e, TypeFormatEleve::Courant);
    // The current layout's offsets: 85 is the name's length byte and 86 onward its characters, so
    // a length of 255 is cut to the field's 25 characters, all 'x'.
    r[85] = 255;  // a name's length byte past its 25 places
    std::memset(r.data() + 86, 'x', 25);
    // Offset 4 is the identifier text's length byte. Only the count is checked, because the
    // characters read are whatever the record holds there.
    r[4] = 200;  // the identifier text's length past its 80 places
    ASSERT_TRUE(b.Ordre(kIndiceTableEleves, GM_Creation, 536, r));
    ASSERT_TRUE(ChercherEleveParNumero(536));
    const TypeArticleEleve& l = *UEleve::Ligne();
    // The code field holds 16 characters, yet only the first 12 of the wire's character array are
    // read.
    EXPECT_EQ(l.CodeEleve.Texte(), "ABCDEFGHIJKL");
    EXPECT_EQ(l.Nom.Texte(), std::string(25, 'x'));
    EXPECT_EQ(l.IdentifiantTexte.Nombre(), 80u);

    // A code with a NUL inside ends there; an empty code stays empty.
    TEleve f;
    f.Nom = "O";
    // Another name and another identifier, so neither unique key refuses this second student,
    // stored under network number 1072.
    f.Identifiant = 1;
    f.Code = std::string("AB\0CD", 5);
    ASSERT_TRUE(b.Ordre(kIndiceTableEleves, GM_Creation, 1072, Enregistrement(f, TypeFormatEleve::Courant)));
    ASSERT_TRUE(ChercherEleveParNumero(1072));
    EXPECT_EQ(UEleve::Ligne()->CodeEleve.Texte(), "AB");
}

TEST(Eleves, UnknownReferencesGiveZero) {
    TBaseEleves b(Version(6, 0, 7));
    b.AjouterReferences();
    TEleve e = Complet();
    // These numbers match no reference the fixture added. The record is still stored, with 0 in
    // each, while Lieu2 72 resolves as before.
    e.Lieu1 = 999;
    e.Pays = 7;
    e.ModaliteAdmission = 62;
    ASSERT_NE(b.AjouterEleve(536, e), 0u);
    const TypeArticleEleve& l = *UEleve::Ligne();
    EXPECT_EQ(l.Lieu1, 0);
    EXPECT_EQ(l.Pays, 0);
    EXPECT_EQ(l.ModaliteAdmission, 0);
    EXPECT_EQ(l.Lieu2, 2);
}

TEST(Eleves, TheSameNameFirstNameAndBirthDateIsRefused) {
    TBaseEleves b(Version(6, 0, 7));
    TEleve e;
    e.Identifiant = 1;
    // The second student differs only in case. Key 2 compares case-insensitively, so AjouterEleve
    // answers 0 and the count stays at 1.
    e.Nom = "bernard";
    e.Prenom = "ALICE";
    e.DateNaissance = EncoderDate(2005, 3, 14);
    ASSERT_NE(b.AjouterEleve(536, e), 0u);
    TEleve f = e;
    f.Identifiant = 2;
    f.Nom = "BERNARD";
    f.Prenom = "alice";
    EXPECT_EQ(b.AjouterEleve(1072, f), 0u);
    EXPECT_EQ(XiNombreArticles(UEleve::Table), 1u);
    // Another birth date, or another first name, is another student.
    f.DateNaissance = EncoderDate(2005, 3, 15);
    EXPECT_NE(b.AjouterEleve(1072, f), 0u);
    TEleve g = e;
    g.Identifiant = 3;
    g.Prenom = "Alicia";
    EXPECT_NE(b.AjouterEleve(1608, g), 0u);
    // The identifier is unique too.
    TEleve h;
    // The name is new but identifier 3 is already g's, and key 5 refuses it, so three rows remain.
    h.Identifiant = 3;
    h.Nom = "AUTRE";
    EXPECT_EQ(b.AjouterEleve(2144, h), 0u);
    EXPECT_EQ(XiNombreArticles(UEleve::Table), 3u);
}

TEST(Eleves, TheIdentifierRaisesTheCounter) {
    TBaseEleves b(Version(6, 0, 7));
    TEleve e;
    e.Identifiant = 42;
    e.Nom = "A";
    ASSERT_NE(b.AjouterEleve(536, e), 0u);
    // The counter is raised to an identifier above it but never lowered: after 7 it stays 42,
    // while the row keeps its own 7.
    EXPECT_EQ(CompteursTables()[kIndiceCompteurEleves], 42);
    e.Identifiant = 7;
    e.Nom = "B";
    ASSERT_NE(b.AjouterEleve(1072, e), 0u);
    EXPECT_EQ(CompteursTables()[kIndiceCompteurEleves], 42);
    EXPECT_EQ(UEleve::Ligne()->Identifiant, 7);
}

TEST(Eleves, RowsAreWrittenInTheCurrentLayout) {
    // A current-layout base and a 5.0.8 base; both must write the current layout.
    for (const TCasVersion& v : {kVersions[5], kVersions[3]}) {
        SCOPED_TRACE(v.Version.Release);
        TBaseEleves b(v.Version);
        b.AjouterReferences();
        TEleve e = Complet();
        ASSERT_NE(b.AjouterEleve(536, e), 0u);
        // Filling with 0xEE shows any byte LigneVersNet leaves unwritten, padding included, since
        // the comparison covers all 536 bytes.
        std::vector<std::uint8_t> ecrit(536, 0xEE);
        ASSERT_TRUE(UEleve::LigneVersNet(UEleve::Ligne(), ecrit.data(), 0, GM_Modification));
        // A 5.0.8 base read the record in its own layout; it is written in the current one all the same.
        if (v.Format == TypeFormatEleve::Avant509) e.IndicateurEleve3 = 1;
        EXPECT_EQ(ecrit, Enregistrement(e, TypeFormatEleve::Courant));
    }
}

TEST(Eleves, AnOlderShorterRecordIsWrittenInItsOwnLayout) {
    // A 3.1.9 base declares a 184-byte record. Every field set here is in that layout, so writing
    // the row back must reproduce r byte for byte.
    TBaseEleves b(kVersions[0].Version);
    b.AjouterReferences();
    TEleve e;
    e.Identifiant = 3;
    e.Nom = "FOURNIER";
    e.Prenom = "Celine";
    e.Pays = 132;
    e.ChampEleve9 = "Note";
    e.Code = "E003";
    e.CodeUtilisateur = "KXF";
    e.DateNaissance = EncoderDate(2005, 7, 21);
    const std::vector<std::uint8_t> r = Enregistrement(e, TypeFormatEleve::Avant401);
    ASSERT_TRUE(b.Ordre(kIndiceTableEleves, GM_Creation, 184, r));
    ASSERT_TRUE(ChercherEleveParNumero(184));
    std::vector<std::uint8_t> ecrit(184, 0xEE);
    ASSERT_TRUE(UEleve::LigneVersNet(UEleve::Ligne(), ecrit.data(), 0, GM_Modification));
    EXPECT_EQ(ecrit, r);
}

TEST(Eleves, AnyRecordOfEachLayoutIsReadWithinItsFields) {
    // A fixed seed makes each run draw the same records.
    std::mt19937 alea(31);
    for (const TCasVersion& v : kVersions) {
        SCOPED_TRACE(v.Taille);
        TBaseEleves b(v.Version);
        b.AjouterReferences();
        for (int i = 0; i < 50; ++i) {
            // Exactly the layout's size, as the network layer hands it over: the sanitizers catch a read
            // past.
            std::vector<std::uint8_t> r(static_cast<std::size_t>(v.Taille));
            for (std::uint8_t& o : r)
                o = static_cast<std::uint8_t>(alea());
            TypeArticleEleve l{};
            // NetVersLigne never refuses a record, whatever its bytes.
            ASSERT_TRUE(UEleve::NetVersLigne(r.data(), &l, 0, GM_Creation));
            // Each length byte, even a random one, must be cut to its field; the code is cut to 12
            // and ends at its first NUL.
            EXPECT_LE(l.Nom.Longueur, 25);
            EXPECT_LE(l.IdentifiantTexte.Longueur, 80);
            EXPECT_LE(l.CodeEleve.Longueur, 12);
            EXPECT_LE(l.CodeUtilisateur.Longueur, 3);
            EXPECT_EQ(l.CodeEleve.Texte().find('\0'), std::string::npos);
            // 536 bytes covers the largest layout; older bases write fewer.
            std::vector<std::uint8_t> ecrit(536);
            ASSERT_TRUE(UEleve::LigneVersNet(&l, ecrit.data(), 0, GM_Modification));
        }
    }
}

TEST(Eleves, LookupsKeepTheCurrentRow) {
    TBaseEleves b(Version(6, 0, 7));
    TEleve e;
    e.Identifiant = 1;
    e.Nom = "A";
    const std::uint32_t a = b.AjouterEleve(536, e);
    e.Identifiant = 2;
    e.Nom = "B";
    const std::uint32_t c = b.AjouterEleve(1072, e);
    ASSERT_NE(a, 0u);
    ASSERT_NE(c, 0u);
    // Record a is made current so each lookup below can be checked for leaving it there.
    ASSERT_TRUE(XiLireNumero(UEleve::Table, a));

    EXPECT_EQ(EleveParNumero(1072), c);
    EXPECT_EQ(EleveParNumero(999), 0u);
    EXPECT_EQ(NumeroEleve(c), 1072);
    EXPECT_EQ(NumeroEleve(77), 0);
    EXPECT_TRUE(EleveExiste(c));
    EXPECT_FALSE(EleveExiste(77));
    // Record number 0 never exists, because 0 means no row.
    EXPECT_FALSE(EleveExiste(0));
    EXPECT_TRUE(EleveNumeroExiste(536));
    EXPECT_FALSE(EleveNumeroExiste(537));
    EXPECT_EQ(XiNumeroCourant(UEleve::Table), a);

    // A failed search reads the previous row again, so a stays current; a successful one moves to
    // c.
    EXPECT_FALSE(ChercherEleveParNumero(999));
    EXPECT_EQ(XiNumeroCourant(UEleve::Table), a);
    EXPECT_TRUE(ChercherEleveParNumero(1072));
    EXPECT_EQ(XiNumeroCourant(UEleve::Table), c);

    // The pushed position is c; reading a in between does not change what RestaurerEleveCourant
    // brings back.
    SauverEleveCourant();
    ASSERT_TRUE(XiLireNumero(UEleve::Table, a));
    RestaurerEleveCourant();
    EXPECT_EQ(XiNumeroCourant(UEleve::Table), c);
}

struct TVisite {
    std::vector<std::string> Noms;
    std::string Arret;
    // Reads the current row, which the walk moves to each student in turn. Returning 1 on the name
    // in Arret stops the walk; an empty Arret never matches, since every name here has a first
    // name.
    std::intptr_t Visiter(void*) {
        Noms.push_back(UEleve::Ligne()->Nom.Texte() + " " + UEleve::Ligne()->Prenom.Texte());
        return Noms.back() == Arret ? 1 : 0;
    }
};

TEST(Eleves, TheWalkFollowsTheKeyAndStopsOnTrue) {
    TBaseEleves b(Version(6, 0, 7));
    // MOREAU and moreau compare equal under key 8, so the first name decides their order: Anne
    // before Bruno.
    const char* const noms[][2] = {{"MOREAU", "Bruno"}, {"BERNARD", "Alice"}, {"moreau", "Anne"}};
    std::uint32_t article = 536;
    for (const auto& n : noms) {
        TEleve e;
        // The network number doubles as the identifier, which keeps key 5 unique.
        e.Identifiant = article;
        e.Nom = n[0];
        e.Prenom = n[1];
        ASSERT_NE(b.AjouterEleve(article, e), 0u);
        article += 536;
    }
    ASSERT_TRUE(ChercherEleveParNumero(536));
    const std::uint32_t courant = XiNumeroCourant(UEleve::Table);

    TVisite v;
    // No visit stops the walk, so it returns false, and the position saved before is restored
    // afterwards.
    EXPECT_FALSE(ParcourirEleves(kCleEleveNomPrenom, MethodeDe<&TVisite::Visiter>(&v), nullptr));
    EXPECT_EQ(v.Noms, (std::vector<std::string>{"BERNARD Alice", "moreau Anne", "MOREAU Bruno"}));
    EXPECT_EQ(XiNumeroCourant(UEleve::Table), courant);

    TVisite w;
    w.Arret = "moreau Anne";
    // The walk stops at the second name, so it returns true after two visits.
    EXPECT_TRUE(ParcourirEleves(kCleEleveNomPrenom, MethodeDe<&TVisite::Visiter>(&w), nullptr));
    EXPECT_EQ(w.Noms.size(), 2u);
    EXPECT_EQ(XiNumeroCourant(UEleve::Table), courant);

    // Key 9 is outside 0..8, so the walk answers false.
    EXPECT_FALSE(ParcourirEleves(9, MethodeDe<&TVisite::Visiter>(&w), nullptr));
}

TEST(Eleves, TheBirthDateAsFrenchShortDate) {
    TBaseEleves b(Version(6, 0, 7));
    // The current row of a fresh base holds no date, so the text is empty.
    EXPECT_EQ(DateNaissanceEleveCourant(), "");
    struct TCas {
        double Date;
        const char* Texte;
    };
    const TCas cas[] = {
        {EncoderDate(2005, 3, 14), "14/03/2005"},
        {EncoderDate(1999, 12, 1) + 0.75, "01/12/1999"},
        {EncoderDate(9999, 12, 31), "31/12/9999"},
        {0.0, ""},
        {-3.0, ""},
        {1e300, ""},
        {std::numeric_limits<double>::quiet_NaN(), ""},
        {std::numeric_limits<double>::infinity(), ""},
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Texte);
        // The date is written straight into the current-row buffer, which is what
        // DateNaissanceEleveCourant reads; nothing is stored in the table.
        UEleve::Ligne()->DateNaissance = c.Date;
        EXPECT_EQ(DateNaissanceEleveCourant(), c.Texte);
    }
}

}  // namespace

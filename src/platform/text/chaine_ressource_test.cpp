/*
 * Checks the generated resource-string map and the loaders. LireCarte parses the map's "#define"
 * and STRINGTABLE lines, so that the tests can compare names, identifiers and texts with
 * IdentifiantChaineRessource and the executable's string table. The Chargeurs fixture installs
 * function-pointer loaders and records through static members what they were asked. Its TearDown
 * restores both default loaders, because the slots are shared by every test in the process.
 */
#include "platform/text/chaine_ressource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace plateforme {
namespace {

// The run-time library's range-check message, declared as the foundation declares it (this test program does
// not link the foundation).
TV_CHAINE_RESSOURCE(SRangeError, "Erreur de vérification d'étendue");
// Test files are not scanned by the build, so this name is not in the map.
TV_CHAINE_RESSOURCE(ChaineRessourceTest_RS_HorsCarte, "D\u00e9j\u00e0 vu \u20ac \u2014 \u2713");

// One "#define Name Identifier" line, with the identifier kept as text.
struct LigneDefine {
    std::string nom;
    std::string identifiant;
};

struct LigneTable {
    std::string nom;
    std::string texte;  // unescaped
};

// The map read back: its "#define" lines and its STRINGTABLE lines, in order.
struct CarteLue {
    std::vector<LigneDefine> defines;
    std::vector<LigneTable> table;
};

// A backslash followed by 'r' or 'n' gives CR or LF. Any other escaped character is kept without
// its backslash, so \" gives ". A backslash at the very end is kept as is.
std::string Desechapper(std::string_view texte) {
    std::string sortie;
    for (std::size_t i = 0; i < texte.size(); ++i) {
        if (texte[i] != '\\' || i + 1 == texte.size()) {
            sortie += texte[i];
            continue;
        }
        const char c = texte[++i];
        sortie += c == 'r' ? '\r' : c == 'n' ? '\n' : c;
    }
    return sortie;
}

// Splits the map on CR LF and treats lines between "BEGIN" and "END" as table entries; every other
// line is ignored.
CarteLue LireCarte(std::string_view drc) {
    CarteLue carte;
    bool dansTable = false;
    std::size_t debut = 0;
    while (debut < drc.size()) {
        const std::size_t fin = drc.find("\r\n", debut);
        EXPECT_NE(fin, std::string_view::npos) << "every line ends with CR LF";
        // Stops at a final line without CR LF instead of looping on it.
        if (fin == std::string_view::npos) break;
        const std::string_view ligne = drc.substr(debut, fin - debut);
        EXPECT_EQ(ligne.find('\n'), std::string_view::npos) << "no bare line feed";
        debut = fin + 2;
        if (ligne.starts_with("#define ")) {
            const std::string_view reste = ligne.substr(8);
            // The name ends at the first space; the rest of the line is the identifier.
            const std::size_t blanc = reste.find(' ');
            carte.defines.push_back(
                {std::string(reste.substr(0, blanc)), std::string(reste.substr(blanc + 1))});
        } else if (ligne == "BEGIN") {
            dansTable = true;
        } else if (ligne == "END") {
            dansTable = false;
        } else if (dansTable) {
            // An entry is a tab, the name, a comma, a tab and the quoted text.
            const std::size_t virgule = ligne.find(",\t\"");
            EXPECT_EQ(ligne.front(), '\t');
            EXPECT_EQ(ligne.back(), '"');
            // For "\tAB,\t\"xy\"" (9 bytes) the separator is at 3, so the name is substr(1, 2) =
            // "AB" and the text is substr(6, 9 - 3 - 4 = 2) = "xy", without the closing quote.
            carte.table.push_back({std::string(ligne.substr(1, virgule - 1)),
                                   Desechapper(ligne.substr(virgule + 3, ligne.size() - virgule - 4))});
        }
    }
    return carte;
}

TEST(CarteChainesRessource, LayoutOfTheGeneratedMap) {
    const std::string_view drc = DrcProgramme();
    // The map opens with a comment, then holds one STRINGTABLE block that ends the file.
    EXPECT_TRUE(drc.starts_with("/*"));
    EXPECT_NE(drc.find("\r\nSTRINGTABLE\r\nBEGIN\r\n"), std::string_view::npos);
    EXPECT_TRUE(drc.ends_with("\r\nEND\r\n"));
    EXPECT_EQ(UNatureExecutable, 1);
}

TEST(CarteChainesRessource, KnownNameOnceInEachPartWithItsCp1252Text) {
    const std::string nom = "ChaineUnicode_RS_PageDeCodeInconnue_D";
    const std::int32_t id = IdentifiantChaineRessource(nom);
    // Counting down from 65535 keeps every identifier at five digits, so 10000 is the floor.
    EXPECT_GE(id, 10000);
    EXPECT_LE(id, 65535);
    const std::string drc(DrcProgramme());
    const std::string define = "\r\n#define " + nom + " " + std::to_string(id) + "\r\n";
    const std::size_t position = drc.find(define);
    ASSERT_NE(position, std::string::npos);
    // Searching again from just past the first match shows the define appears only once.
    EXPECT_EQ(drc.find(define, position + 1), std::string::npos);
    const std::string ligne = "\r\n\t" + nom +
                              ",\t\"La page de code %d n'est pas install\xE9"
                              "e\"\r\n";
    const std::size_t positionTexte = drc.find(ligne);
    ASSERT_NE(positionTexte, std::string::npos);
    // The text line must come after the STRINGTABLE keyword, not among the defines.
    EXPECT_GT(positionTexte, drc.find("STRINGTABLE"));
    EXPECT_EQ(drc.find(ligne, positionTexte + 1), std::string::npos);
}

// Every name of the map: sorted, numbered from 65535 down, listed in the same order in both parts, and
// answered with its text by the executable's string table.
TEST(CarteChainesRessource, IdentifiersFollowTheNameOrder) {
    const CarteLue carte = LireCarte(DrcProgramme());
    ASSERT_FALSE(carte.defines.empty());
    ASSERT_EQ(carte.table.size(), carte.defines.size());
    for (std::size_t i = 0; i < carte.defines.size(); ++i) {
        const LigneDefine& d = carte.defines[i];
        SCOPED_TRACE(d.nom);
        if (i > 0) {
            EXPECT_LT(carte.defines[i - 1].nom, d.nom);
        }
        // The i-th name in sorted order gets 65535 - i; the third name (i = 2) gets 65533.
        EXPECT_EQ(d.identifiant, std::to_string(65535 - static_cast<int>(i)));
        EXPECT_EQ(IdentifiantChaineRessource(d.nom), 65535 - static_cast<int>(i));
        EXPECT_EQ(carte.table[i].nom, d.nom);
        // The executable's own string table, read with the 4096 buffer, holds the same text as the
        // map.
        EXPECT_EQ(ChaineDeTable(HInstance(), IdentifiantChaineRessource(d.nom), 4096), carte.table[i].texte);
    }
    const auto contient = [&](const char* nom) {
        return std::any_of(carte.defines.begin(), carte.defines.end(),
                           [&](const LigneDefine& d) { return d.nom == nom; });
    };
    EXPECT_TRUE(contient("SRangeError"));
    EXPECT_TRUE(contient("FormateurDuree_RS_ErreurChaineEnDuree_S"));
    // Test sources are not scanned, so the name declared above must be absent.
    EXPECT_FALSE(contient("ChaineRessourceTest_RS_HorsCarte"));
}

TEST(CarteChainesRessource, EscapedTextsReadBack) {
    const CarteLue carte = LireCarte(DrcProgramme());
    const auto ligne = std::find_if(carte.table.begin(), carte.table.end(), [](const LigneTable& l) {
        return l.nom == "FormateurDuree_RS_ErreurChaineEnDuree_S";
    });
    ASSERT_NE(ligne, carte.table.end());
    // The map writes the inner quotes escaped; Desechapper must give them back as plain quotes.
    EXPECT_EQ(ligne->texte,
              "Impossible de convertir en dur\xE9"
              "e la cha\xEEne \"%s\".");
}

TEST(CarteChainesRessource, UnknownNamesHaveNoIdentifier) {
    // Only exact names match: empty, a prefix, another case and a longer name all give 0.
    for (const char* nom :
         {"", "SRange", "srangeerror", "SRangeErrorX", "ChaineRessourceTest_RS_HorsCarte", "zzz"})
        EXPECT_EQ(IdentifiantChaineRessource(nom), 0) << nom;
}

// Loaders are process-wide: each test puts the defaults back.
class Chargeurs : public testing::Test {
  protected:
    void TearDown() override {
        DefinirChargeurChaineRessource(nullptr);
        DefinirChargeurChaine(nullptr);
    }
    // Static because loaders are plain function pointers: the lambdas installed below cannot
    // capture, so they reach the test's state only through these members.
    static inline TResStringRec demande;
    static inline int appels = 0;
};

TEST_F(Chargeurs, ChargerChaineRessourceReadsTheStringTableByDefault) {
    // With no loader installed, the build-numbered name is read from the executable's string
    // table, already in CP1252.
    EXPECT_EQ(ChargerChaineRessource(SRangeError), "Erreur de v\xE9rification d'\xE9tendue");
}

TEST_F(Chargeurs, NameOutsideTheMapGivesItsDefaultInCp1252) {
    // Reset here because the static counter outlives each test.
    appels = 0;
    // This loader must stay unused: each name passed below is outside the map.
    DefinirChargeurChaineRessource([](const TResStringRec&) -> std::string {
        ++appels;
        return "remplacement";
    });
    // The em dash has a CP1252 byte; the check mark has none.
    EXPECT_EQ(ChargerChaineRessource(ChaineRessourceTest_RS_HorsCarte), "D\xE9j\xE0 vu \x80 \x97 ?");
    // Not valid UTF-8: 0xFF is a lone byte and 0xC3 is cut off by the end of the text; each gives
    // one "?".
    EXPECT_EQ(ChargerChaineRessource(TChaineRessource{"Inconnu",
                                                      "a\xFF"
                                                      "b\xC3"}),
              "a?b?")
        << "not UTF-8";
    // An empty default converts to an empty text.
    EXPECT_EQ(ChargerChaineRessource(TChaineRessource{"Inconnu", ""}), "");
    EXPECT_EQ(appels, 0) << "the loader is not asked for a name the build did not number";
}

TEST_F(Chargeurs, ReplacedLoaderAnswersUntilRestored) {
    DefinirChargeurChaineRessource([](const TResStringRec& Rec) -> std::string {
        demande = Rec;
        return "traduit";
    });
    EXPECT_EQ(ChargerChaineRessource(SRangeError), "traduit");
    // ChargerChaineRessource asks for the program's own module and the build's identifier.
    EXPECT_EQ(demande.Module, HInstance());
    EXPECT_EQ(demande.Identifiant, IdentifiantChaineRessource("SRangeError"));
    // Calls made straight to LoadResString go to the replacement too, even for an identifier the
    // map does not have.
    EXPECT_EQ(LoadResString({HInstance(), 12}), "traduit");
    EXPECT_EQ(demande.Identifiant, 12);
    // The default loader stays reachable while it is replaced, which is what replacement loaders
    // fall back on.
    EXPECT_EQ(LoadResStringParDefaut({HInstance(), IdentifiantChaineRessource("SRangeError")}),
              "Erreur de v\xE9rification d'\xE9tendue");

    // nullptr restores the default loader.
    DefinirChargeurChaineRessource(nullptr);
    EXPECT_EQ(ChargerChaineRessource(SRangeError), "Erreur de v\xE9rification d'\xE9tendue");
}

TEST_F(Chargeurs, LoadResStringDefaultReadsTheOwningModuleCutAt4095) {
    auto r = std::make_shared<TRessourcesModule>();
    // A string longer than the 4096 buffer, placed in a data module built in memory.
    r->Chaines[65535] = std::string(5000, 'a');
    const THandleModule m = ChargerModuleDonnees("/tmp/long.rcc", r);
    EXPECT_EQ(LoadResString({m, 65535}), std::string(4095, 'a'));
    // An identifier the module lacks gives "".
    EXPECT_EQ(LoadResString({m, 65534}), "");
    LibererModule(m);
    // Once the module is freed, its handle gives "".
    EXPECT_EQ(LoadResString({m, 65535}), "") << "freed";
    // Handle 0 gives "".
    EXPECT_EQ(LoadResString({0, 65535}), "");
}

TEST_F(Chargeurs, LoadStrWalksTheLoadedModules) {
    const std::int32_t id = IdentifiantChaineRessource("SRangeError");
    EXPECT_EQ(LoadStr(id), "Erreur de v\xE9rification d'\xE9tendue");
    // No loaded module has identifier 1.
    EXPECT_EQ(LoadStr(1), "");

    // A data module is not in the list, so its string table is not walked.
    auto r = std::make_shared<TRessourcesModule>();
    r->Chaines[1] = "un";
    const THandleModule m = ChargerModuleDonnees("/tmp/un.rcc", r);
    // Only modules in the list are searched, so identifier 1 still gives "".
    EXPECT_EQ(LoadStr(1), "");
    LibererModule(m);

    // Captureless, so the lambda converts to the loader's function-pointer type.
    DefinirChargeurChaine([](std::int32_t Identifiant) { return "n" + std::to_string(Identifiant); });
    EXPECT_EQ(LoadStr(5), "n5");
    EXPECT_EQ(LoadStrParDefaut(id), "Erreur de v\xE9rification d'\xE9tendue");
    DefinirChargeurChaine(nullptr);
    // After the restore, identifier 5 goes back to the string tables and is not found.
    EXPECT_EQ(LoadStr(5), "");
}

}  // namespace
}  // namespace plateforme

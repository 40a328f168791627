// The resource-string generator: literal decoding, scanning, assembling, the map's escapes, and the tool's
// "write only when changed" rule.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../tools/drc_gen_noyau.h"

namespace drc_gen {
namespace {

TEST(DecoderLitteral, Escapes) {
    const struct {
        std::string corps, attendu;
    } cas[] = {
        {"abc", "abc"},
        {R"(a\"b\\c)", "a\"b\\c"},
        {R"(\n\r\t\a\b\f\v)", "\n\r\t\a\b\f\v"},
        {R"(\'\?)", "'?"},
        {R"(\x41\xe9z)", "A\xE9z"},
        {R"(\101\7\0128)", std::string("A\a\n8")},
        {R"(a\0b)", std::string("a\0b", 3)},
        {R"(\u00E9\U0001F600)", "\xC3\xA9\xF0\x9F\x98\x80"},
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},  // UTF-8 bytes pass through
        {"a\\\nb", "ab"},                            // line splice
        {"", ""},
    };
    for (const auto& c : cas)
        EXPECT_EQ(DecoderLitteral(c.corps), c.attendu) << c.corps;
}

TEST(DecoderLitteral, MalformedEscapesStopTheBuild) {
    for (const char* corps : {R"(\q)", R"(\x)", R"(\x100)", R"(\u12)", R"(\uD800)", R"(\U00110000)", "a\\",
                              R"(\400)", R"(\u12G4)"})
        EXPECT_THROW(DecoderLitteral(corps), ErreurGeneration) << corps;
}

TEST(LireDeclarations, FoundWhereCodeIs) {
    const std::string source = R"source(// TV_CHAINE_RESSOURCE(EnCommentaire, "non")
/* TV_CHAINE_RESSOURCE(EnBloc, "non") */
#define TV_CHAINE_RESSOURCE(Nom, Texte) inline constexpr X Nom{#Nom, Texte}
#define AUTRE \
    TV_CHAINE_RESSOURCE(EnDirective, "non")
#error don't stop here
const char* s = "TV_CHAINE_RESSOURCE(EnChaine, \"non\")";
const char* r = R"x(TV_CHAINE_RESSOURCE(EnBrut, "non"))x";
const char c = '"';
const int n = 1'000'000;
TV_CHAINE_RESSOURCE(Simple_RS_Un, "un");
TV_CHAINE_RESSOURCE(
    Multiple_RS_Deux,  // a comment between the pieces
    "deux "
    /* another */ u8"lignes\n");
)source";
    const std::vector<DeclarationTrouvee> trouvees = LireDeclarations(source, "a.h");
    ASSERT_EQ(trouvees.size(), 2u);
    EXPECT_EQ(trouvees[0].Nom, "Simple_RS_Un");
    EXPECT_EQ(trouvees[0].TexteUtf8, "un");
    EXPECT_EQ(trouvees[0].Ligne, 11);
    EXPECT_EQ(trouvees[1].Nom, "Multiple_RS_Deux");
    EXPECT_EQ(trouvees[1].TexteUtf8, "deux lignes\n");
    EXPECT_EQ(trouvees[1].Ligne, 12);
}

TEST(LireDeclarations, MalformedDeclarationNamesFileAndLine) {
    const struct {
        const char* source;
        const char* lieu;
    } cas[] = {
        {"\nTV_CHAINE_RESSOURCE;", "f.cpp:2:"},
        {"TV_CHAINE_RESSOURCE(A, kTexte);", "f.cpp:1:"},
        {"TV_CHAINE_RESSOURCE(A, \"x\" + y);", "f.cpp:1:"},
        {"TV_CHAINE_RESSOURCE(\"x\", A);", "f.cpp:1:"},
        {"TV_CHAINE_RESSOURCE(A, \"x\\q\");", "f.cpp:1:"},
        {"\n\nTV_CHAINE_RESSOURCE(A, \"x);", "f.cpp:3:"},
        {"/* open", "f.cpp:1:"},
    };
    for (const auto& c : cas) {
        try {
            LireDeclarations(c.source, "f.cpp");
            ADD_FAILURE() << "no error: " << c.source;
        } catch (const ErreurGeneration& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with(c.lieu)) << e.what();
        }
    }
}

using Fichiers = std::vector<std::pair<std::string, std::vector<DeclarationTrouvee>>>;

TEST(Assembler, SortedByBytesNumberedDownFromTheTop) {
    const Fichiers fichiers = {
        {"a.h", {{"b", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC", 1}, {"B", "x", 2}}},
        {"b.h", {{"a_b", "y", 1}, {"B", "x", 5}}},  // declared again with the same text: one string
    };
    const std::vector<ChaineProgramme> chaines = Assembler(fichiers);
    ASSERT_EQ(chaines.size(), 3u);
    EXPECT_EQ(chaines[0].Nom, "B");
    EXPECT_EQ(chaines[0].Identifiant, 65535);
    EXPECT_EQ(chaines[1].Nom, "a_b");
    EXPECT_EQ(chaines[1].Identifiant, 65534);
    EXPECT_EQ(chaines[2].Nom, "b");
    EXPECT_EQ(chaines[2].Identifiant, 65533);
    EXPECT_EQ(chaines[2].TexteCp1252, "\xE9t\xE9 \x80");
}

TEST(Assembler, RefusedTextsNameTheFileAndTheString) {
    const struct {
        Fichiers fichiers;
        const char* fragments[2];
    } cas[] = {
        {{{"a.h", {{"Coche", "\xE2\x9C\x93", 4}}}}, {"a.h:4", "Coche"}},                 // no CP1252 byte
        {{{"a.h", {{"Brut", "\xE9t\xE9", 7}}}}, {"a.h:7", "Brut"}},                      // not UTF-8
        {{{"a.h", {{"X", "un", 1}}}, {"b.h", {{"X", "deux", 9}}}}, {"b.h:9", "a.h:1"}},  // two texts
    };
    for (const auto& c : cas) {
        try {
            Assembler(c.fichiers);
            ADD_FAILURE() << "no error for " << c.fragments[1];
        } catch (const ErreurGeneration& e) {
            for (const char* fragment : c.fragments)
                EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
        }
    }
}

TEST(TexteDrc, LinesAndEscapes) {
    const std::vector<ChaineProgramme> chaines = {{"A", 65535,
                                                   "d\xE9"
                                                   "but\\fin"},
                                                  {"B", 65534, "\"cit\xE9\"\r\nligne\ttab"}};
    EXPECT_EQ(TexteDrc(chaines),
              "/* Resource strings of the program. Generated: do not edit. */\r\n"
              "#define A 65535\r\n"
              "#define B 65534\r\n"
              "STRINGTABLE\r\n"
              "BEGIN\r\n"
              "\tA,\t\"d\xE9"
              "but\\\\fin\"\r\n"
              "\tB,\t\"\\\"cit\xE9\\\"\\r\\nligne\ttab\"\r\n"
              "END\r\n");
    EXPECT_EQ(
        TexteDrc({}),
        "/* Resource strings of the program. Generated: do not edit. */\r\nSTRINGTABLE\r\nBEGIN\r\nEND\r\n");
}

TEST(LitteralCpp, EveryByteSurvives) {
    EXPECT_EQ(LitteralCpp(std::string("a\"\\\0\xE9?\n", 7)), R"("a\"\\\000\351\077\012")");
}

// The tool itself: an output with the same content is left untouched (so nothing is rebuilt); a change
// rewrites it; a refused source stops with an error and leaves the output as it was.
class OutilDrcGen : public testing::Test {
  protected:
    void SetUp() override {
        dossier_ =
            std::filesystem::temp_directory_path() /
            ("drc_gen_test_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(dossier_);
    }
    void TearDown() override { std::filesystem::remove_all(dossier_); }

    void Ecrire(const std::string& nom, const std::string& contenu) {
        std::ofstream(dossier_ / nom, std::ios::binary) << contenu;
    }
    std::string Lire(const std::string& nom) {
        std::ifstream entree(dossier_ / nom, std::ios::binary);
        std::ostringstream tampon;
        tampon << entree.rdbuf();
        return tampon.str();
    }
    int Lancer() {
        const std::string commande = std::string("'") + TV_DRC_GEN + "' '" +
                                     (dossier_ / "sortie.cpp").string() + "' '" +
                                     (dossier_ / "source.h").string() + "' 2>/dev/null";
        return std::system(commande.c_str());
    }

    std::filesystem::path dossier_;
};

TEST_F(OutilDrcGen, RewritesOnlyWhenTheContentChanges) {
    Ecrire("source.h", "TV_CHAINE_RESSOURCE(Essai_RS_Un, \"un\");\n");
    ASSERT_EQ(Lancer(), 0);
    const std::string premier = Lire("sortie.cpp");
    EXPECT_NE(premier.find("#define Essai_RS_Un 65535"), std::string::npos);

    const auto ancienne = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(dossier_ / "sortie.cpp", ancienne);
    Ecrire("source.h", "// only a comment changes\nTV_CHAINE_RESSOURCE(Essai_RS_Un, \"un\");\n");
    ASSERT_EQ(Lancer(), 0);
    EXPECT_EQ(std::filesystem::last_write_time(dossier_ / "sortie.cpp"), ancienne);

    Ecrire("source.h", "TV_CHAINE_RESSOURCE(Essai_RS_Un, \"deux\");\n");
    ASSERT_EQ(Lancer(), 0);
    EXPECT_NE(Lire("sortie.cpp"), premier);

    const std::string avant = Lire("sortie.cpp");
    Ecrire("source.h", "TV_CHAINE_RESSOURCE(Essai_RS_Un, \"\xE2\x9C\x93\");\n");
    EXPECT_NE(Lancer(), 0);
    EXPECT_EQ(Lire("sortie.cpp"), avant);
}

}  // namespace
}  // namespace drc_gen

// The preferences block field by field, the whole-base stream against the file set written on disk, the
// manifest and the scenario of the committed sample.
#include "sorties.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "chaines.h"
#include "constructeur.h"
#include "description.h"
#include "generateur.h"

namespace basegen {
namespace {

// Reads a whole file as bytes; a file that cannot be opened yields an empty string rather than an
// error.
std::string LireFichier(const std::filesystem::path& chemin) {
    std::ifstream entree(chemin, std::ios::binary);
    std::ostringstream tampon;
    tampon << entree.rdbuf();
    return tampon.str();
}

// The default site name is UTF-8 here; the manifest test looks for these exact bytes.
TBaseExemple Demo() {
    TOptionsConstruction options;
    options.nomSiteDefaut =
        "Site par d\xC3\xA9"
        "faut";
    return ConstruireBase(LireDescription(LireFichier(TV_BASEGEN_DEMO)), options);
}

// Little-endian 16-bit read; at() throws past the end, so a short block fails the test instead of
// reading beyond it.
int U16(const Octets& o, std::size_t p) {
    return o.at(p) | o.at(p + 1) << 8;
}
// The top byte is widened to unsigned before the shift so it can reach the sign bit, e.g. FF FF FF
// FF reads as -1.
std::int32_t I32(const Octets& o, std::size_t p) {
    return static_cast<std::int32_t>(o.at(p) | o.at(p + 1) << 8 | o.at(p + 2) << 16 |
                                     static_cast<std::uint32_t>(o.at(p + 3)) << 24);
}
// Short string: byte p gives the length and the text follows.
std::string Txt(const Octets& o, std::size_t p) {
    return std::string(reinterpret_cast<const char*>(&o.at(p + 1)), o.at(p));
}

TEST(BlocPreferences, HeaderAndFieldsAtVersion6072) {
    const TBaseExemple base = Demo();
    const Octets bloc = BlocPreferences(base);
    // Every offset below depends on this total.
    ASSERT_EQ(bloc.size(), 1060u);
    const struct {
        std::size_t position;
        int valeur;
    } entete[] = {{0, 6},  {2, 0},   {4, 7},  {6, 20}, {8, 5},  {10, 10}, {12, 0x3E}, {14, 10}, {16, 0},
                  {18, 0}, {20, 0},  {22, 2}, {24, 0}, {26, 0}, {28, 1},  {30, 0},    {32, 12}, {34, 0},
                  {36, 8}, {38, 12}, {40, 2}, {42, 0}, {44, 0}, {46, 0},  {48, 0},    {50, 0}};
    for (const auto& [position, valeur] : entete)
        EXPECT_EQ(U16(bloc, position), valeur) << position;
    // Bytes 52 to 63 close the 64-byte header and must be zero.
    for (std::size_t p = 52; p < 64; ++p)
        EXPECT_EQ(bloc[p], 0) << p;
    const std::int32_t parametres[7] = {0, 3500, 300, 143500, 13000, 3, 18450};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(I32(bloc, 64 + 4 * static_cast<std::size_t>(i)), parametres[i]);
    // The first date is an 8-byte double; memcpy avoids an unaligned read.
    double premiereDate = 0;
    std::memcpy(&premiereDate, &bloc[92], 8);
    EXPECT_EQ(premiereDate, 45537.0);
    // 7 passed-week bytes plus the 20-byte test block span 100 to 126.
    for (std::size_t p = 100; p < 127; ++p)
        EXPECT_EQ(bloc[p], 0) << p;  // passed weeks, test block
    // Hour labels: place 0 from 08h00 to 08h30, place 19 ends at 18h00 on a full hour.
    EXPECT_EQ(Txt(bloc, 127), "08h00");
    EXPECT_EQ(bloc[134], 1);
    EXPECT_EQ(bloc[135], 1);
    EXPECT_EQ(Txt(bloc, 136), "08h30");
    EXPECT_EQ(bloc[143], 0);
    EXPECT_EQ(Txt(bloc, 127 + 19 * 18), "17h30");
    EXPECT_EQ(Txt(bloc, 127 + 19 * 18 + 9), "18h00");
    EXPECT_EQ(bloc[127 + 19 * 18 + 16], 1);
    // The counters, by counter index.
    for (int i = 0; i < 42; ++i)
        EXPECT_EQ(I32(bloc, 487 + 4 * static_cast<std::size_t>(i)), base.compteurs[i]);
    EXPECT_EQ(I32(bloc, 487 + 4 * 17), 28);
    // The counters end at 487 + 168 = 655, which holds the single byte that precedes the HTML
    // name; its Int32 length 16 sits at 656 and its text at 660 to 675.
    EXPECT_EQ(bloc[655], 29);
    EXPECT_EQ(I32(bloc, 656), 16);
    EXPECT_EQ(std::string(bloc.begin() + 660, bloc.begin() + 676), "C:\\Web\\index.htm");
    EXPECT_EQ(bloc[676], 0);
    // The establishment name is stored as single-byte text (é as 0xE9), unlike the UTF-8 manifest,
    // and fills 677 to 932.
    EXPECT_EQ(Txt(bloc, 677), "Universit\xE9 de D\xE9monstration");
    EXPECT_EQ(I32(bloc, 934), 4);   // backup interval
    EXPECT_EQ(I32(bloc, 959), 15);  // archive interval
    EXPECT_EQ(I32(bloc, 977), 5);   // 0x80010900
    EXPECT_EQ(bloc[981], 1);        // sites managed
    EXPECT_EQ(I32(bloc, 989), 1);
    EXPECT_EQ(I32(bloc, 997), 10);
    EXPECT_EQ(I32(bloc, 1005), 19);
    EXPECT_EQ(I32(bloc, 1009), 3);
    EXPECT_EQ(I32(bloc, 1013), 3);
    EXPECT_EQ(I32(bloc, 1035), 0);   // export text
    EXPECT_EQ(I32(bloc, 1049), 12);  // export count
    EXPECT_EQ(bloc[1053], 1);
    // The block ends with a 3-byte short string.
    EXPECT_EQ(std::string(bloc.end() - 4, bloc.end()), std::string("\x03"
                                                                   "FIN"));
}

TEST(Flux, StreamAndFileSetHoldTheSameBytes) {
    const TBaseExemple base = Demo();
    const std::filesystem::path dossier = std::filesystem::temp_directory_path() / "basegen_flux_test";
    std::filesystem::remove_all(dossier);
    EcrireTout(base, dossier.string());
    const std::string flux = LireFichier(dossier / "DEMO.flux");
    ASSERT_GE(flux.size(), 256u);
    EXPECT_EQ(flux.substr(0, 9),
              "\x08"
              "DEMO.SMP");
    // The 256-byte short string is a length byte of 8, the name, then zero padding.
    EXPECT_EQ(flux.substr(9, 247), std::string(247, '\0'));
    std::size_t position = 256;
    // -1 stands for the control file, then each table follows in declaration order, each prefixed
    // by its Int32 size.
    for (int fichier = -1; fichier < kNombreTables; ++fichier) {
        const std::string extension = fichier < 0 ? ".SMP" : DeclarationsTables()[fichier].tag;
        const std::string attendu = LireFichier(dossier / "fichiers" / ("DEMO" + extension));
        ASSERT_LE(position + 4, flux.size()) << extension;
        const Octets taille(flux.begin() + static_cast<std::ptrdiff_t>(position),
                            flux.begin() + static_cast<std::ptrdiff_t>(position + 4));
        ASSERT_EQ(static_cast<std::size_t>(I32(taille, 0)), attendu.size()) << extension;
        EXPECT_EQ(flux.substr(position + 4, attendu.size()), attendu) << extension;
        position += 4 + attendu.size();
    }
    // No bytes may follow the last table file.
    EXPECT_EQ(position, flux.size());
    const Octets controle = BlocPreferences(base);
    // The control file on disk must be exactly the preferences block.
    EXPECT_EQ(LireFichier(dossier / "fichiers" / "DEMO.SMP"), std::string(controle.begin(), controle.end()));
    std::filesystem::remove_all(dossier);
}

TEST(Manifeste, TablesCountersAndRows) {
    const TBaseExemple base = Demo();
    const std::string manifeste = Manifeste(base);
    // rfind from position 0 tests that the manifest starts with this line.
    EXPECT_EQ(manifeste.rfind("base DEMO.SMP version=6.0.7.2\n", 0), 0u);
    EXPECT_NE(manifeste.find("\ncounter 17 28\n"), std::string::npos);
    EXPECT_NE(manifeste.find("\ntable 27 .CRS size=102 rows=16\n"), std::string::npos);
    EXPECT_NE(manifeste.find("\ntable 23 .RLP size=8 rows=0\n"), std::string::npos);
    // References appear as tag@article number, as the manifest format requires.
    EXPECT_NE(manifeste.find("\nrow .RES 3920 teacher:MARTIN identifiant=\"MARTIN\" nom=\"MARTIN\""),
              std::string::npos);
    EXPECT_NE(manifeste.find("civilite=\".CIV@12\" statut=\".STP@72\" motDePasse=\"martin2024\""),
              std::string::npos);
    EXPECT_NE(manifeste.find("nom=\"Site par d\xC3\xA9"
                             "faut\""),
              std::string::npos);
}

TEST(Demo, TheSampleInstitution) {
    const TBaseExemple base = Demo();
    const auto& res = base.tables[tRES].articles;
    // One row not published on the web of each kind the spaces name: teacher, group, diploma, part, room.
    int nonPublie = 0, salleMultiple = 0, salleProtegee = 0;
    int nonPubliesParGenre[6] = {};
    for (const Octets& r : res) {
        // Counts rows of kind 0 (byte 180) with byte 81 set and byte 152 zero.
        nonPublie += r[180] == 0 && r[81] != 0 && r[152] == 0;
        // The r[180] < 6 check keeps the kind inside the array; kind 4 is counted but not checked.
        if (r[81] != 0 && r[152] == 0 && r[180] < 6) ++nonPubliesParGenre[r[180]];
        // A kind-5 row counts here when its Int32 at 184 is 2, and under the next line when byte
        // 188 is 1.
        salleMultiple += r[180] == 5 && I32(r, 184) == 2;
        salleProtegee += r[180] == 5 && r[188] == 1;
    }
    EXPECT_EQ(nonPublie, 1);
    for (int genre : {0, 1, 2, 3, 5})
        EXPECT_EQ(nonPubliesParGenre[genre], 1) << genre;
    int elevesNonPublies = 0;
    for (const Octets& e : base.tables[tELE].articles)
        elevesNonPublies += e[513] == 0;
    EXPECT_EQ(elevesNonPublies, 1);
    EXPECT_EQ(salleMultiple, 1);
    EXPECT_EQ(salleProtegee, 1);
    int places = 0, nonPlaces = 0, dureeNulle = 0, parents = 0, enfants = 0;
    for (const Octets& c : base.tables[tCRS].articles) {
        (c[1] == 1 ? places : nonPlaces) += 1;
        dureeNulle += U16(c, 21) == 0;
        parents += c[0] == 0;
        enfants += c[0] == 1;
    }
    EXPECT_EQ(places + nonPlaces, 16);
    EXPECT_GT(nonPlaces, 0);
    EXPECT_EQ(dureeNulle, 1);
    EXPECT_EQ(parents, 1);
    EXPECT_EQ(enfants, 2);
    EXPECT_EQ(base.tables[tSIT].articles.size(), 2u);
    EXPECT_EQ(base.tables[tRRU].articles.size(), 2u);
    // The scenario: supervisor, guest, an administrator, a teacher user; profiles of the three kinds.
    const TScenario& s = base.scenario;
    // Guards the indexed reads of the first two users.
    ASSERT_GE(s.utilisateurs.size(), 4u);
    EXPECT_EQ(s.utilisateurs[0].code, "KXF");
    EXPECT_TRUE(s.utilisateurs[0].peutAdministrer);
    EXPECT_EQ(s.utilisateurs[1].code, "HWK");
    ASSERT_EQ(s.profilsUtilisateurs.size(), 3u);
    for (int genre = 0; genre < 3; ++genre)
        EXPECT_EQ(s.profilsUtilisateurs[genre].genre, genre);
    EXPECT_EQ(s.profilsServeurs.size(), 1u);
    EXPECT_EQ(s.affectations.size(), 3u);
    const std::string json = Scenario(base);
    EXPECT_NE(json.find("\"code\": \"HWK\""), std::string::npos);
    // Checks only the first hex digits of the first profile's rights.
    EXPECT_NE(json.find("\"droits\": \"FEFF"), std::string::npos);
    // Backslashes are doubled once by JSON and once more by the C++ literal.
    EXPECT_NE(json.find("\"chemin\": \"C:\\\\Bases\\\\DEMO.SMP\""), std::string::npos);
}

TEST(Chaines, TheDefaultSiteNameOfTheFrenchModule) {
    std::string texte;
    ASSERT_TRUE(TexteChaine(LireFichier(TV_BASEGEN_CHAINES), "VelEtatNomSiteDefaut", texte));
    EXPECT_FALSE(texte.empty());
    // Entities are decoded, so "&amp;" becomes "&".
    EXPECT_TRUE(TexteChaine("<chaine cle=\"K\">a &amp; &lt;b&gt;</chaine>", "K", texte));
    EXPECT_EQ(texte, "a & <b>");
    // An unknown entity makes the lookup fail.
    EXPECT_FALSE(TexteChaine("<chaine cle=\"K\">a &bad; b</chaine>", "K", texte));
    EXPECT_FALSE(TexteChaine("<chaine cle=\"L\">x</chaine>", "K", texte));
}

}  // namespace
}  // namespace basegen

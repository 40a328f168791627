/*
 * Checks the code-page 20127 table two ways, both reading it through TChaineUnicode::WideVersAnsi
 * over all 65,536 code units. The first test compares each unit against the mapping list, read
 * straight from the file named by TV_US_ASCII_NLS_LISTE. The second checks rules stated on the
 * table itself: ASCII maps to itself, fullwidth forms fold down, Latin Extended-A gives letters,
 * and a set of sampled units gives exact bytes.
 */
#include "foundation/text/code_page_us_ascii.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "foundation/text/chaine_unicode.h"

namespace {

// The whole table as seen through the code-page 20127 conversion: one byte per code unit 0 to 65,535.
std::string TableParLaConversion() {
    // The string includes U+0000 and the lone surrogates, and the test expects one output byte for
    // each of the 65,536 units.
    std::u16string tous(65536, u'\0');
    for (std::size_t i = 0; i < tous.size(); ++i)
        tous[i] = static_cast<char16_t>(i);
    return TChaineUnicode::WideVersAnsi(tous, 20127);
}

// Reads the mapping list the table is generated from, on its own.
std::map<unsigned, unsigned> LireListe() {
    std::ifstream f(TV_US_ASCII_NLS_LISTE);
    EXPECT_TRUE(f.is_open()) << TV_US_ASCII_NLS_LISTE;
    std::map<unsigned, unsigned> liste;
    std::string ligne;
    while (std::getline(f, ligne)) {
        // Text after "#" is a comment; a blank or comment-only line yields no first field and is
        // skipped.
        ligne = ligne.substr(0, ligne.find('#'));
        std::istringstream champs(ligne);
        std::string code, octet;
        if (!(champs >> code)) continue;
        EXPECT_TRUE(champs >> octet) << ligne;
        const unsigned u = std::stoul(code, nullptr, 16);
        // emplace answers false for a code unit already read, so a unit listed twice fails the
        // test.
        EXPECT_TRUE(liste.emplace(u, std::stoul(octet, nullptr, 16)).second) << ligne;
    }
    return liste;
}

TEST(TableUSASCII, ChaqueCodeDeLaListeEtLeRestePointDInterrogation) {
    const std::map<unsigned, unsigned> liste = LireListe();
    ASSERT_FALSE(liste.empty());
    const std::string table = TableParLaConversion();
    ASSERT_EQ(table.size(), 65536u);
    for (unsigned u = 0; u < 65536; ++u) {
        const auto it = liste.find(u);
        // 0x3F is "?", expected for each unit the list does not name.
        const unsigned attendu = it == liste.end() ? 0x3F : it->second;
        ASSERT_EQ(static_cast<unsigned char>(table[u]), attendu) << "U+" << std::hex << u;
    }
    // Two calls giving the same address show that the table is one static object, built once.
    EXPECT_EQ(&detail::TableUSASCII(), &detail::TableUSASCII());
}

// The rules of the table, checked on the table itself rather than on the list it comes from.
TEST(TableUSASCII, ReglesDeLaTable) {
    const std::string table = TableParLaConversion();
    const auto octet = [&](unsigned u) { return static_cast<char>(table[u]); };
    for (unsigned u = 0; u < 0x80; ++u)
        EXPECT_EQ(octet(u), static_cast<char>(u)) << u;
    // Units U+FF01 to U+FF5E fold by 0xFEE0 onto 0x21 to 0x7E; for example, U+FF21 - 0xFEE0 =
    // 0x41, which is "A".
    for (unsigned u = 0xFF01; u <= 0xFF5E; ++u)
        EXPECT_EQ(octet(u), static_cast<char>(u - 0xFEE0)) << u;
    EXPECT_EQ(octet(0xFF21), 'A');
    // The units just outside that range on either side give "?".
    EXPECT_EQ(octet(0xFF00), '?');
    EXPECT_EQ(octet(0xFF5F), '?');
    // Latin Extended-A: a letter of the same case, except the eight without a plain base letter.
    for (unsigned u = 0x100; u <= 0x17E; ++u) {
        // These eight units are the only ones in U+0100 to U+017E expected to give "?"; each of
        // the others must give an ASCII letter.
        const bool sansBase = u == 0x132 || u == 0x133 || u == 0x138 || u == 0x13F || u == 0x140 ||
                              u == 0x149 || u == 0x14A || u == 0x14B;
        if (sansBase) {
            EXPECT_EQ(octet(u), '?') << u;
        } else {
            EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(octet(u)))) << u;
        }
    }
    // Exact bytes for sampled units, including U+D800 (a lone surrogate) and U+FFFF.
    const std::pair<char16_t, char> exemples[] = {
        {0x0100, 'A'}, {0x0142, 'l'},  {0x0152, 'O'}, {0x0153, 'o'}, {0x0131, 'i'}, {0x0110, 'D'},
        {0x0178, 'Y'}, {0x017E, 'z'},  {0x017F, '?'}, {0x00A0, ' '}, {0x00A3, '?'}, {0x00B7, '.'},
        {0x00B8, ','}, {0x00DF, '?'},  {0x00F0, '?'}, {0x00FF, 'y'}, {0x01CD, 'A'}, {0x01DC, 'u'},
        {0x01F0, 'j'}, {0x02B9, '\''}, {0x02BA, '"'}, {0x0300, '`'}, {0x0332, '_'}, {0x2006, ' '},
        {0x2007, '?'}, {0x2014, '-'},  {0x201E, '"'}, {0x2026, '.'}, {0x2122, 'T'}, {0x20AC, '?'},
        {0xD800, '?'}, {0xFFFF, '?'},
    };
    for (const auto& [u, attendu] : exemples)
        EXPECT_EQ(octet(u), attendu) << "U+" << std::hex << unsigned(u);
}

}  // namespace

/*
 * Checks FormaterTexte against a table of patterns with their expected texts, and against a table
 * of patterns that must raise EConvertError. Each case runs under SCOPED_TRACE so a failure names
 * its pattern.
 */
#include "foundation/trace/traceur_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/text/code_page_erreur.h"

namespace {

TEST(FormaterTexte, DirectivesGiveTheTextsOfTheFormatRoutine) {
    // The string is built with an explicit length of 4 so the embedded zero byte is kept. The last
    // case checks that the high bytes and the zero are copied unchanged.
    const std::string octets("\x80\xff\0z", 4);
    struct Cas {
        const char* format;
        std::vector<TArgumentFormat> arguments;
        std::string attendu;
    };
    // Some cases worked through: "%*d" with 4 and 7 takes 4 as the width, then prints 7. "%u" with
    // the int -1 is a 32-bit argument, hence 4294967295. "%.2e" of 0.001 keeps two significant
    // digits, giving "1.0E-003".
    const std::vector<Cas> cas = {
        {"sans directive", {}, "sans directive"},
        {"100%%", {}, "100%"},
        {"%d", {42}, "42"},
        {"[ %5d ] ", {12}, "[    12 ] "},
        {"%-5d|", {12}, "12   |"},
        {"%.4d", {-12}, "-0012"},
        {"%d", {int64_t{-9000000000}}, "-9000000000"},
        {"%u", {-1}, "4294967295"},
        {"%x", {255}, "FF"},
        {"%x", {-1}, "FFFFFFFF"},
        {"%.4x", {int64_t{255}}, "00FF"},
        {"%f", {1.5}, "1.50"},
        {"%.3f", {-2.0}, "-2.000"},
        {"%.0f", {2.5}, "2"},
        {"%n", {1234567.891}, "1,234,567.89"},
        {"%.1n", {-999.0}, "-999.0"},
        {"%e", {1.5}, "1.50000000000000E+000"},
        {"%.3e", {-12345.0}, "-1.23E+004"},
        {"%.2e", {0.001}, "1.0E-003"},
        {"%g", {1.5}, "1.5"},
        {"%g", {0.0}, "0"},
        {"%g", {100.0}, "100"},
        {"%g", {1e20}, "1E+020"},
        {"%g", {0.00001}, "0.00001"},
        {"%g", {0.000001}, "1E-006"},
        {"%s", {"texte"}, "texte"},
        {"%.3s|%-6s|%6s", {"abcdef", "ab", "cd"}, "abc|ab    |    cd"},
        {"%*d", {4, 7}, "   7"},
        {"%-*.*s|", {5, 2, "abc"}, "ab   |"},
        {"%1:s %0:s %s", {"a", "b"}, "b a b"},
        {"%S %D", {"maj", 3}, "maj 3"},
        {"%p", {static_cast<const void*>(nullptr)}, "0000000000000000"},
        {"%s", {octets}, octets},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.format);
        // The span views the case's vector, which outlives the call as the header requires.
        EXPECT_EQ(FormaterTexte(c.format, std::span<const TArgumentFormat>(c.arguments)), c.attendu);
    }
}

TEST(FormaterTexte, AFormatThatDoesNotFitItsArgumentsRaisesAConversionError) {
    struct Cas {
        const char* format;
        std::vector<TArgumentFormat> arguments;
    };
    // The limit cases raise before any overflow. "%99999999d" fails at its seventh digit, since
    // 9999999 is above 1000000. "%2:d" fails only when argument 2 is taken.
    const std::vector<Cas> cas = {
        {"%d", {}},             // missing argument
        {"%d %d", {1}},         // missing second argument
        {"%d", {1.5}},          // float for an integer
        {"%f", {1}},            // integer for a float
        {"%s", {1}},            // integer for a text
        {"%x", {"a"}},          // text for an integer
        {"%p", {1}},            // integer for a pointer
        {"%q", {1}},            // unknown type
        {"%", {}},              // unterminated directive
        {"%5", {1}},            // unterminated directive
        {"%2:d", {1, 2}},       // index past the arguments
        {"%99999999d", {1}},    // width beyond the limit
        {"%*d", {"a", 1}},      // * takes an integer
        {"%.9999999f", {1.0}},  // precision beyond the limit
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.format);
        EXPECT_THROW(FormaterTexte(c.format, std::span<const TArgumentFormat>(c.arguments)), EConvertError);
    }
}

}  // namespace

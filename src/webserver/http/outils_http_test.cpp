/*
 * Table-driven GoogleTest cases for the HTTP text and path helpers. Each table pairs an input with
 * its expected output, and each loop reports the failing input or case name. The cases pin the
 * edge behaviour: partial hexadecimal digits in UrlDecode, names that only look like dot
 * components, the cleared or found value of ExtractURLEncodedValue, each refusal of the UTF-8
 * reader, and the blank runs of the HTML escape. The directory test works on the document folder
 * of a TDossierHttp.
 */
#include "webserver/http/outils_http.h"

#include <gtest/gtest.h>

#include <string>

#include "webserver/http/banc_http_test.h"

namespace {

TEST(OutilsHttp, UrlDecode) {
    // Several expected values hold a NUL, so they are built with explicit lengths. In "%%41", the
    // first '%' reads "%4", whose first character is no digit; that gives byte 0 and consumes
    // three characters, and then "1" is copied.
    const std::pair<std::string, std::string> cas[] = {
        {"/a%20b", "/a b"},
        {"%41%42", "AB"},
        {"%4a%4A", "JJ"},
        {"%4z", std::string("\x04", 1)},
        {"%zz", std::string("\0", 1)},
        {"%00x", std::string("\0x", 2)},
        {"a%4", "a%4"},
        {"%", "%"},
        {"a+b", "a+b"},
        {"%%41", std::string("\0"
                             "1",
                             2)},
        {"%2e%2e/", "../"},
        {"..%5c", "..\\"},
        {"%e9", "\xE9"},
    };
    for (const auto& [entree, attendu] : cas)
        EXPECT_EQ(UrlDecode(entree), attendu) << entree;
}

TEST(OutilsHttp, AbsolutisePath) {
    // "..." and "..b" are ordinary names and stay, and so does "..\\b", since only '/' separates.
    // "/../../a/../../b" shows that each ".." at the root drops only itself.
    const std::pair<const char*, const char*> cas[] = {
        {"", ""},
        {".", ""},
        {"..", ""},
        {"/", "/"},
        {"/.", "/"},
        {"/a/.", "/a"},
        {"/a/./b", "/a/b"},
        {"/a/b/../c", "/a/c"},
        {"/a/b/..", "/a"},
        {"/a/b/../", "/a/"},
        {"/a/..", "/"},
        {"/../a", "/a"},
        {"/../../a/../../b", "/b"},
        {"/a//b/", "/a//b/"},
        {"/a/.../b", "/a/.../b"},
        {"/a/..b/c", "/a/..b/c"},
        {"/a/..\\b", "/a/..\\b"},
        {"/srv/www/../secret", "/srv/secret"},
        {"a/../b", "b"},
    };
    for (const auto& [entree, attendu] : cas)
        EXPECT_EQ(AbsolutisePath(entree), attendu) << entree;
    // Every separator is swapped, so a path mixing both kinds comes out uniform.
    EXPECT_EQ(UnixPathToDosPath("/a/b\\c"), "\\a\\b\\c");
    EXPECT_EQ(DosPathToUnixPath("\\a/b\\c"), "/a/b/c");
}

TEST(OutilsHttp, DirExists) {
    TDossierHttp dossier;
    EXPECT_TRUE(DirExists(dossier.DocDir()));
    EXPECT_TRUE(DirExists(dossier.DocDir() + "/"));
    // The root alone is tested as it stands, because DirExists keeps a lone "/".
    EXPECT_TRUE(DirExists("/"));
    // An existing file is no directory.
    EXPECT_FALSE(DirExists(dossier.DocDir() + "/a.txt"));
    EXPECT_FALSE(DirExists(dossier.DocDir() + "/absent"));
    EXPECT_FALSE(DirExists(""));
}

TEST(OutilsHttp, ExtractURLEncodedValue) {
    struct Cas {
        const char* Texte;
        const char* Nom;
        bool Trouve;
        std::string Valeur;
    };
    // "a=&b" with the name "a" finds an empty value and is true. "b" alone has no '=' and matches
    // nothing.
    const Cas cas[] = {
        {"a=1&b=2", "b", true, "2"},
        {"a=1&B=2&b=3", "b", true, "2"},
        {"ab=1&a=2", "a", true, "2"},
        {"a=x+y%20z%41", "A", true, "x y zA"},
        {"a=%zz%4", "a", true, "%zz%4"},
        {"a=&b", "a", true, ""},
        {"b", "b", false, ""},
        {"a=1", "b", false, ""},
        {"", "a", false, ""},
        {"a=%00", "a", true, std::string("\0", 1)},
    };
    for (const Cas& c : cas) {
        // Starts non-empty so that each case also shows Valeur being cleared, on a false result as
        // well as a true one.
        std::string valeur = "avant";
        EXPECT_EQ(ExtractURLEncodedValue(c.Texte, c.Nom, valeur), c.Trouve) << c.Texte;
        EXPECT_EQ(valeur, c.Valeur) << c.Texte;
    }
}

// The UTF-8 reading of a query value: well-formed UTF-8 only, each character with its CP1252 byte.
TEST(OutilsHttp, LectureUtf8EnCp1252) {
    // The empty optional, expected whenever the reader refuses or the text is pure ASCII.
    const std::optional<std::string> aucune;
    const struct {
        const char* Nom;
        std::string Texte;
        std::optional<std::string> Lecture;
    } cas[] = {
        {"accented name", "\xC3\x89LO\xC3\x8FSE \xC3\x87\xC3\x80-\xC3\x91", "\xC9LO\xCFSE \xC7\xC0-\xD1"},
        {"three-byte characters of the 0x80 row", "\xE2\x82\xAC \xC5\x93 \xE2\x80\x99", "\x80 \x9C \x92"},
        {"a control of the C1 row CP1252 leaves free", "\xC2\x81", "\x81"},
        {"ASCII only reads the same", "DUPONT", aucune},
        {"empty", "", aucune},
        {"CP1252 bytes", "\xC9LO\xCFSE", aucune},
        {"lone continuation byte", "a\x80", aucune},
        {"cut two-byte sequence", "\xC3", aucune},
        {"cut three-byte sequence", "\xE2\x82", aucune},
        {"lead byte then ASCII", "\xC3\x41", aucune},
        {"overlong slash", "\xC0\xAF", aucune},
        {"overlong A", "\xC1\x81", aucune},
        {"overlong \xC9 in three bytes", "\xE0\x83\x89", aucune},
        {"overlong \xC9 in four bytes", "\xF0\x80\x83\x89", aucune},
        {"surrogate", "\xED\xA0\x80", aucune},
        {"past U+10FFFF", "\xF4\x90\x80\x80", aucune},
        {"byte F5", "\xF5\x80\x80\x80", aucune},
        {"a character CP1252 lacks (not \"?\")", "A\xC4\x80", aucune},
        {"an emoji", "\xF0\x9F\x98\x80", aucune},
        {"U+0080 has no CP1252 byte", "\xC2\x80", aucune},
        {"NUL among letters", std::string("\xC3\xA9\0", 3), std::string("\xE9\0", 2)},
    };
    // SCOPED_TRACE names the case in any failure of the comparison below.
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        EXPECT_EQ(LectureUtf8EnCp1252(c.Texte), c.Lecture);
    }
}

TEST(OutilsHttp, TextToHtmlText) {
    // In "a  b   c", the first blank of each run stays and each later one becomes "&nbsp;". The
    // bytes 0x80, 0x9F and '\r' are below 160 and are copied as they are.
    const std::pair<std::string, std::string> cas[] = {
        {"<a href=\"x\">&'", "&lt;a href=&#34;x&#34;&gt;&amp;&#39;"},
        {"a  b   c", "a &nbsp;b &nbsp;&nbsp;c"},
        {" \t ", " &nbsp; "},
        {"l1\nl2", "l1\n<BR>l2"},
        {"\xE9t\xE9 \xA0\xFF", "&eacute;t&eacute; &nbsp;&yuml;"},
        {"\x80\x9F\r", "\x80\x9F\r"},
        {"", ""},
    };
    for (const auto& [entree, attendu] : cas)
        EXPECT_EQ(TextToHtmlText(entree), attendu) << entree;
}

}  // namespace

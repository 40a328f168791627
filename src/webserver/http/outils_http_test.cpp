#include "webserver/http/outils_http.h"

#include <gtest/gtest.h>

#include <string>

#include "webserver/http/banc_http_test.h"

namespace {

TEST(OutilsHttp, UrlDecode) {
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
    EXPECT_EQ(UnixPathToDosPath("/a/b\\c"), "\\a\\b\\c");
    EXPECT_EQ(DosPathToUnixPath("\\a/b\\c"), "/a/b/c");
}

TEST(OutilsHttp, DirExists) {
    TDossierHttp dossier;
    EXPECT_TRUE(DirExists(dossier.DocDir()));
    EXPECT_TRUE(DirExists(dossier.DocDir() + "/"));
    EXPECT_TRUE(DirExists("/"));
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
        std::string valeur = "avant";
        EXPECT_EQ(ExtractURLEncodedValue(c.Texte, c.Nom, valeur), c.Trouve) << c.Texte;
        EXPECT_EQ(valeur, c.Valeur) << c.Texte;
    }
}

TEST(OutilsHttp, TextToHtmlText) {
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

// The settings INI text: a key given twice in two spellings of its segments, its section's included, reads
// and saves its later value under its first spelling; what is saved reads back the same.
#include "platform/files/format_ini.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using plateforme::TFichierIni;

TEST(FormatIni, AKeyGivenTwiceInAnySpellingKeepsItsLaterValue) {
    struct TCas {
        const char* Nom;
        const char* Texte;
        TFichierIni::TChemin Chemin;  // asked in another spelling again
        const char* Valeur;
        const char* Ecrit;  // the text saved
    };
    const TCas cas[] = {
        {"one spelling", "[a]\nb=1\nb=2\n", {u"A", u"B"}, "2", "[a]\nb=2\n"},
        {"the key's case", "[a]\nb=1\nB=2\n", {u"a", u"b"}, "2", "[a]\nb=2\n"},
        {"the section's case",
         "[Soft]\nx\\y=1\n[SOFT]\nX\\Y=2\n",
         {u"soft", u"x", u"y"},
         "2",
         "[Soft]\nx\\y=2\n"},
        {"%General in two cases",
         "[%General]\nk=1\n[%GENERAL]\nk=2\n",
         {u"general", u"k"},
         "2",
         "[%General]\nk=2\n"},
        {"a key between them keeps its place",
         "[s]\nk=1\nm=3\n[S]\nK=2\n",
         {u"s", u"k"},
         "2",
         "[s]\nk=2\nm=3\n"},
        {"[General] and a key without section", "k=1\n[general]\nK=2\n", {u"k"}, "2", "[General]\nk=2\n"},
        {"non-ASCII letters",
         "[s]\n%E9t%E9=1\n%C9T%C9=2\n",
         {u"S", u"\u00e9t\u00e9"},
         "2",
         "[s]\n%E9t%E9=2\n"},
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Nom);
        const TFichierIni ini(c.Texte);
        EXPECT_EQ(ini.Valeur(c.Chemin),
                  std::u16string(c.Valeur, c.Valeur + std::char_traits<char>::length(c.Valeur)));
        EXPECT_EQ(ini.Octets(), c.Ecrit);
        // Saved, it reads the same.
        EXPECT_EQ(TFichierIni(ini.Octets()).Valeur(c.Chemin), ini.Valeur(c.Chemin));
    }
}

// Two sections that are one "General" in two spellings, with two different keys: saved under one
// "[%General]" header, which reads back as what was saved.
TEST(FormatIni, TheGeneralSectionInTwoSpellingsIsSavedOnce) {
    const TFichierIni ini("[%GENERAL]\na=1\n[x]\nb=2\n[%General]\nc=3\n");
    EXPECT_EQ(ini.Octets(), "[%General]\na=1\nc=3\n\n[x]\nb=2\n");
    EXPECT_EQ(TFichierIni(ini.Octets()).Octets(), ini.Octets());
    EXPECT_EQ(ini.Valeur({u"General", u"c"}), u"3");
}

// A key set after others takes the spelling of the groups it joins; one removed leaves the others in order
// and a later key in its groups keeps their spelling.
TEST(FormatIni, SettingAndRemovingKeepTheGroupsSpellingAndTheOrder) {
    TFichierIni ini("[Software]\nOmbrelys\\A=1\nOmbrelys\\B=2\n");
    ini.Definir({u"SOFTWARE", u"OMBRELYS", u"C"}, u"3");
    EXPECT_EQ(ini.Octets(), "[Software]\nOmbrelys\\A=1\nOmbrelys\\B=2\nOmbrelys\\C=3\n");
    EXPECT_TRUE(ini.Supprimer({u"software", u"ombrelys", u"a"}));
    EXPECT_FALSE(ini.Supprimer({u"software", u"ombrelys", u"a"}));
    ini.Definir({u"software", u"ombrelys", u"b"}, u"4");
    ini.Definir({u"software", u"OMBRELYS", u"D"}, u"5");
    EXPECT_EQ(ini.Octets(), "[Software]\nOmbrelys\\B=4\nOmbrelys\\C=3\nOmbrelys\\D=5\n");
}

// U+FEFF is a character as any other inside the text, in a value at its start, after an escape or in
// quotes, and in a key: read, saved and read back the same. Only the file's own byte-order mark, at its very
// start, is no part of the text.
TEST(FormatIni, AByteOrderMarkInsideTheTextIsACharacter) {
    struct TCas {
        const char* Nom;
        const char* Texte;
        TFichierIni::TChemin Chemin;
        std::u16string Valeur;
    };
    const TCas cas[] = {
        {"a value that is one", "[S]\nk=\xef\xbb\xbf\n", {u"S", u"k"}, u"\uFEFF"},
        {"a value that starts with one", "[S]\nk=\xef\xbb\xbfx\n", {u"S", u"k"}, u"\uFEFFx"},
        {"two at the start", "[S]\nk=\xef\xbb\xbf\xef\xbb\xbf\n", {u"S", u"k"}, u"\uFEFF\uFEFF"},
        {"after an escape", "[S]\nk=a\\t\xef\xbb\xbf\n", {u"S", u"k"}, u"a\t\uFEFF"},
        {"after a quote", "[S]\nk=\"\xef\xbb\xbf \"\n", {u"S", u"k"}, u"\uFEFF "},
        {"in a key", "[S]\n\xef\xbb\xbfk=1\n", {u"S", u"\uFEFFk"}, u"1"},
        {"the file's own mark", "\xef\xbb\xbf[S]\nk=1\n", {u"S", u"k"}, u"1"},
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Nom);
        const TFichierIni ini(c.Texte);
        EXPECT_EQ(ini.Valeur(c.Chemin), c.Valeur);
        EXPECT_EQ(TFichierIni(ini.Octets()).Valeur(c.Chemin), c.Valeur);
        // Set so and saved, it reads back the same.
        TFichierIni defini;
        defini.Definir(c.Chemin, c.Valeur);
        EXPECT_EQ(TFichierIni(defini.Octets()).Valeur(c.Chemin), c.Valeur);
    }
}

}  // namespace

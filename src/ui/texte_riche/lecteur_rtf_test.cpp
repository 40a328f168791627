/*
 * Tests of LireRtf and CibleLienInstruction. Each reading case loads an RTF string into a new
 * QTextDocument. The result is then compared with the expected value, either as paragraphs of
 * format runs from MorceauxDocumentRtf or as paragraph texts joined by "|". Well-formed cases must
 * return Ok. Malformed ones must report the error kind and the byte offset where reading stopped,
 * and keep what was read before it. The bounds test builds input just past kEntreesTableMaxRtf,
 * kLongueurNomMaxRtf and kLongueurInstructionMaxRtf to check what each limit keeps.
 */
#include "ui/texte_riche/lecteur_rtf.h"

#include <gtest/gtest.h>

#include <QTextDocument>

#include <string>

#include "ui/texte_riche/morceaux_rtf_test.h"

namespace {

// One well-formed case: Nom labels a failure, and Attendu lists paragraphs of (text, format) runs
// with adjacent runs of equal format already joined.
struct TCasLectureRtf {
    const char* Nom;
    std::string Rtf;
    TDocumentRtfTest Attendu;
};

const QString kEuro = QString(QChar(0x20AC));

// Documents as other editors write them, and each element of the subset.
TEST(LecteurRtf, LitLeSousEnsemble) {
    // The empty format has no flags, size 0 and no colour, font or link; unformatted text read
    // from RTF compares equal to it.
    const TFormatRtf aucun;
    const TCasLectureRtf cas[] = {
        {"texte seul", "{\\rtf1 Bonjour}", {{{"Bonjour", aucun}}}},
        {"gras, italique, souligne et leurs fins",
         "{\\rtf1 a\\b b\\i c\\ul d\\b0 e\\i0 f\\ulnone g\\ul h\\ul0 i}",
         {{{"a", aucun},
           {"b", FormatRtfTest("b")},
           {"c", FormatRtfTest("bi")},
           {"d", FormatRtfTest("biu")},
           {"e", FormatRtfTest("iu")},
           {"f", FormatRtfTest("u")},
           {"g", aucun},
           {"h", FormatRtfTest("u")},
           {"i", aucun}}}},
        {"un groupe rend le format d'avant",
         "{\\rtf1 a{\\b\\fs28 b}c}",
         {{{"a", aucun}, {"b", FormatRtfTest("b", 28)}, {"c", aucun}}}},
        {"\\plain", "{\\rtf1\\b\\i\\fs30 a\\plain b}", {{{"a", FormatRtfTest("bi", 30)}, {"b", aucun}}}},
        {"taille hors bornes ignoree",
         "{\\rtf1\\fs1 a\\fs99999 b\\fs21 c}",
         {{{"ab", aucun}, {"c", FormatRtfTest("", 21)}}}},
        {"table des couleurs, entree automatique",
         "{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue128;}a\\cf1 b\\cf2 c\\cf0 d\\cf9 "
         "e}",
         {{{"a", aucun},
           {"b", FormatRtfTest("", 0, 0xFF0000)},
           {"c", FormatRtfTest("", 0, 0x000080)},
           {"de", aucun}}}},
        {"table des polices en groupes, mots inconnus sautes",
         "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\froman{\\*\\panose 0}Times "
         "New "
         "Roman;}}\\f1 a\\f0 b\\f7 c}",
         {{{"a", FormatRtfTest("", 0, -1, "Times New Roman")},
           {"b", FormatRtfTest("", 0, -1, "Arial")},
           {"c", aucun}}}},
        {"table des polices sans groupes",
         "{\\rtf1{\\fonttbl\\f0 Arial;\\f3 Courier New;}\\f3 x}",
         {{{"x", FormatRtfTest("", 0, -1, "Courier New")}}}},
        {"paragraphes, \\pard, retour apres barre oblique",
         "{\\rtf1\\pard un\\par\\par deux\\\ntrois\\par}",
         {{{"un", aucun}}, {}, {{"deux", aucun}}, {{"trois", aucun}}, {}}},
        {"saut de ligne et tabulations",
         "{\\rtf1 a\\line b\\tab c\td}",
         {{{QString("a") + QChar(0x2028) + "b\tc\td", aucun}}}},
        {"fins de ligne ignorees, espace apres mot consomme",
         "{\\rtf1 a\r\nb\\b  c}",
         {{{"ab", aucun}, {" c", FormatRtfTest("b")}}}},
        {"echappements de caracteres", "{\\rtf1 \\\\\\{\\}}", {{{"\\{}", aucun}}}},
        {"hexadecimal en page 1252",
         "{\\rtf1 \\'e9t\\'e9 \\'80\\'9c}",
         {{{QString::fromUtf8("\xC3\xA9t\xC3\xA9 ") + kEuro + QChar(0x0153), aucun}}}},
        {"octets au-dela d'ASCII en page 1252",
         "{\\rtf1 \xE9\x80}",
         {{{QString::fromUtf8("\xC3\xA9") + kEuro, aucun}}}},
        {"unicode et son remplacant", "{\\rtf1 \\u8364?x}", {{{kEuro + "x", aucun}}}},
        {"unicode negatif", "{\\rtf1 \\u-3913 ?}", {{{QString(QChar(0xF0B7)), aucun}}}},
        {"remplacant en hexadecimal", "{\\rtf1 \\u233\\'e9!}", {{{QString::fromUtf8("\xC3\xA9!"), aucun}}}},
        {"\\uc2 et \\uc0",
         "{\\rtf1\\uc2\\u8364 xyz{\\uc0\\u8364 w}}",
         {{{kEuro + "z" + kEuro + "w", aucun}}}},
        {"le remplacant s'arrete a la fin du groupe", "{\\rtf1{\\uc3\\u8364 a}b}", {{{kEuro + "b", aucun}}}},
        {"paire de substitution",
         "{\\rtf1 \\u-10179?\\u-8704?}",
         {{{QString::fromUtf8("\xF0\x9F\x98\x80"), aucun}}}},
        {"lien hypertexte",
         "{\\rtf1 Voir {\\field{\\*\\fldinst{HYPERLINK \"http://exemple.fr/a\"}}{\\fldrslt{\\ul\\cf1 le "
         "site}}} ici.}",
         {{{"Voir ", aucun},
           {"le site", FormatRtfTest("u", 0, -1, {}, "http://exemple.fr/a")},
           {" ici.", aucun}}}},
        {"lien avec commutateurs et guillemets echappes",
         "{\\rtf1{\\field{\\fldinst HYPERLINK \\\\l \"ancre\" \\\\o \"bulle\" \"http://x/\\\\\"q\\\\\\\\\"}"
         "{\\fldrslt z}}}",
         {{{"z", FormatRtfTest("", 0, -1, {}, "http://x/\"q\\")}}}},
        {"autre champ: resultat sans lien",
         "{\\rtf1{\\field{\\*\\fldinst{PAGE}}{\\fldrslt 3}}}",
         {{{"3", aucun}}}},
        {"\\fldrslt hors d'un champ", "{\\rtf1{\\fldrslt a}}", {{{"a", aucun}}}},
        {"destinations sans texte sautees",
         "{\\rtf1{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}}{\\*\\generator G;}{\\*\\inconnu{x}y}"
         "{\\pict\\wmetafile8 0102}{\\header h}a}",
         {{{"a", aucun}}}},
        {"mots hors du sous-ensemble sautes",
         "{\\rtf1\\qc\\sa200\\highlight3\\strike a\\~b\\-c\\page d}",
         {{{"abcd", aucun}}}},
        {"donnees \\bin sautees", "{\\rtf1 a{\\*\\x\\bin4 }}{}b}c}", {{{"ac", aucun}}}},
        {"rien apres la fin du groupe externe", "{\\rtf1 a} b{", {{{"a", aucun}}}},
        {"document vide", "{\\rtf1}", {{}}},
        {"caracteres de controle laisses", "{\\rtf1 a\x01\\u1?\\u8233?b}", {{{"ab", aucun}}}},
    };
    for (const TCasLectureRtf& c : cas) {
        // A new document for each case, so no text or format carries over from one case to the
        // next.
        QTextDocument document;
        const TLectureRtf r = LireRtf(c.Rtf, document);
        // The error kind and offset are printed only on failure, to show where a case stopped.
        EXPECT_TRUE(r.Ok()) << c.Nom << " (erreur " << r.Erreur << " en " << r.Position << ")";
        EXPECT_EQ(MorceauxDocumentRtf(document), c.Attendu) << c.Nom;
    }
}

// One malformed case. For "{\rtf1 a\par b" the Position is 14, the input's length, because the
// input ends with the group still open.
struct TCasRtfMalforme {
    const char* Nom;
    std::string Rtf;
    const char* TexteLu;  // paragraphs joined by "|"
    TErreurRtf Erreur;
    std::size_t Position;
};

// Joins block texts with "|", with no separator before the first block, so a document of one empty
// block gives "" as the non-RTF cases expect.
QString TexteParagraphesRtf(const QTextDocument& Document) {
    QString t;
    for (QTextBlock b = Document.begin(); b.isValid(); b = b.next()) {
        if (b != Document.begin()) t += u'|';
        t += b.text();
    }
    return t;
}

// Malformed input keeps what was read before the fault and says where it stopped.
TEST(LecteurRtf, EntreeMalformeeLueJusquALaFaute) {
    // "{\rtf1 a" takes offsets 0 to 7 and the extra braces start at 8, so the last of them, at 7 +
    // kProfondeurMaxRtf, is where the depth runs over.
    const std::string profond = "{\\rtf1 a" + std::string(kProfondeurMaxRtf, '{') + "b";
    // Worked offset: in the 32-letter case "{\rtf1 a\" is 9 bytes, the word 32 and " b" 2, so 43
    // is the end of input; a 33-letter word fails at 8, the backslash that starts it.
    const TCasRtfMalforme cas[] = {
        {"pas du RTF", "Bonjour", "", erPasRtf, 0},
        {"vide", "", "", erPasRtf, 0},
        {"accolade sans \\rtf", "{ a}", "", erPasRtf, 0},
        {"accolade fermante manquante", "{\\rtf1 a\\par b", "a|b", erFinInattendue, 14},
        {"groupes trop profonds", profond, "a", erTropProfond, 7 + kProfondeurMaxRtf},
        {"nombre de 11 chiffres", "{\\rtf1 a\\fs12345678901 b}", "a", erNombreInvalide, 8},
        {"nombre hors de 32 bits", "{\\rtf1 a\\u-9999999999 b}", "a", erNombreInvalide, 8},
        {"mot trop long", "{\\rtf1 a\\" + std::string(33, 'x') + " b}", "a", erMotTropLong, 8},
        {"mot de 32 lettres accepte", "{\\rtf1 a\\" + std::string(32, 'x') + " b", "ab", erFinInattendue, 43},
        {"hexadecimal coupe", "{\\rtf1 a\\'4", "a", erHexaInvalide, 8},
        {"hexadecimal invalide", "{\\rtf1 a\\'zz b}", "a", erHexaInvalide, 8},
        {"barre oblique finale", "{\\rtf1 a\\", "a", erFinInattendue, 8},
        {"\\bin au-dela de la fin", "{\\rtf1 a\\bin99 xy}", "a", erBinaireCoupe, 8},
        {"texte apres un paragraphe garde", "{\\rtf1 un\\par deux\\'g0", "un|deux", erHexaInvalide, 18},
    };
    for (const TCasRtfMalforme& c : cas) {
        QTextDocument document;
        // Old text is set first; the expected "" for non-RTF input shows the document is emptied
        // even when nothing is read.
        document.setPlainText("ancien");
        const TLectureRtf r = LireRtf(c.Rtf, document);
        EXPECT_EQ(r.Erreur, c.Erreur) << c.Nom;
        EXPECT_EQ(r.Position, c.Position) << c.Nom;
        EXPECT_EQ(TexteParagraphesRtf(document), QString(c.TexteLu)) << c.Nom;
    }
}

// The keyword matches in any case but must stand alone ("HYPERLINKX" gives nothing). \o skips its
// quoted argument, \h takes none and \l makes the target empty. Inside quotes a backslash escapes
// a quote or a backslash, and an unclosed quote runs to the end.
TEST(LecteurRtf, CibleDuChampHyperlink) {
    const struct {
        const char* Instruction;
        const char* Cible;
    } cas[] = {
        {"HYPERLINK \"http://a.fr/\"", "http://a.fr/"},
        {"  hyperlink  http://nu.fr/x  ", "http://nu.fr/x"},
        {"HYPERLINK \\l \"ancre\"", ""},
        {"HYPERLINK \\o \"bulle\" \"mailto:a@b.fr\"", "mailto:a@b.fr"},
        {"HYPERLINK \\h \"http://h/\"", "http://h/"},
        {"HYPERLINK \"a\\\"b\\\\c\"", "a\"b\\c"},
        {"HYPERLINK \"sans fin", "sans fin"},
        {"HYPERLINK", ""},
        {"PAGE \"http://p/\"", ""},
        {"HYPERLINKX \"http://p/\"", ""},
        {"", ""},
    };
    for (const auto& c : cas)
        EXPECT_EQ(CibleLienInstruction(c.Instruction), QString(c.Cible)) << c.Instruction;
}

// The bounds of the tables, names and instructions.
TEST(LecteurRtf, BornesDesTablesEtDesNoms) {
    // A colour table of one automatic entry followed by kEntreesTableMaxRtf + 10 entries, each
    // with red 1 only, so each kept entry reads as 0x010000.
    std::string rtf = "{\\rtf1{\\colortbl ;";
    for (int i = 0; i < kEntreesTableMaxRtf + 10; ++i)
        rtf += "\\red1;";
    // One font name 50 characters longer than kLongueurNomMaxRtf; the expected font is that name
    // cut to the limit.
    rtf += "}{\\fonttbl{\\f0 " + std::string(kLongueurNomMaxRtf + 50, 'N') + ";}}";
    // \cf at kEntreesTableMaxRtf leaves "a" without colour, while kEntreesTableMaxRtf - 1 is still
    // kept, so only indices below the limit survive.
    rtf += "\\cf" + std::to_string(kEntreesTableMaxRtf) + " a\\cf" + std::to_string(kEntreesTableMaxRtf - 1) +
           "\\f0 b";
    // An instruction longer than kLongueurInstructionMaxRtf gives "c" no link, so it joins "b" in
    // a single run.
    rtf += "{\\field{\\*\\fldinst HYPERLINK \"http://x/" + std::string(kLongueurInstructionMaxRtf, 'y') +
           "\"}{\\fldrslt c}}}";
    QTextDocument document;
    ASSERT_TRUE(LireRtf(rtf, document).Ok());
    const TDocumentRtfTest attendu = {
        {{"a", TFormatRtf{}}, {"bc", FormatRtfTest("", 0, 0x010000, QString(kLongueurNomMaxRtf, 'N'))}}};
    EXPECT_EQ(MorceauxDocumentRtf(document), attendu);
}

}  // namespace

/*
 * Tests that EcrireRtf writes what LireRtf takes back. Each round-trip case fills a source
 * document from a TDocumentRtfTest (paragraphs of text and TFormatRtf runs) with
 * RemplirDocumentRtf. It checks that MorceauxDocumentRtf gives the same runs back, then writes the
 * document, reads it into a second document, compares the runs and writes again. A second test
 * pins the exact bytes of a small document. A third checks that a link target the reader cannot
 * take back leaves only the run's other formatting.
 */
#include "ui/texte_riche/ecrivain_rtf.h"

#include <gtest/gtest.h>

#include <QTextDocument>

#include <string>

#include "ui/texte_riche/lecteur_rtf.h"
#include "ui/texte_riche/morceaux_rtf_test.h"

namespace {

// Nom only labels failure messages.
struct TCasAllerRetourRtf {
    const char* Nom;
    TDocumentRtfTest Document;
};

// Documents as design mode makes them: written, then read back to the same paragraphs and runs; the
// output is ASCII and writing the read document again gives the same bytes.
TEST(EcrivainRtf, DocumentsRelusALIdentique) {
    const TFormatRtf aucun;
    // The family of a fresh document, so the "defaut" run names the same family as the document's
    // own \f0 entry.
    const QString defaut = QTextDocument().defaultFont().family();
    // The query's & and the braces must pass through the field instruction and come back
    // unchanged.
    const QString lien = "http://exemple.fr/aide?a=1&b={2}";
    const TCasAllerRetourRtf cas[] = {
        {"vide", {{}}},
        {"un paragraphe", {{{"Bonjour tout le monde.", aucun}}}},
        {"paragraphes vides autour", {{}, {{"milieu", aucun}}, {}, {}}},
        {"gras, italique, souligne",
         {{{"a", FormatRtfTest("b")},
           {"b", FormatRtfTest("i")},
           {"c", FormatRtfTest("u")},
           {"d", FormatRtfTest("biu")},
           {"e", aucun}}}},
        {"tailles",
         {{{"8 ", FormatRtfTest("", 16)},
           {"10,5 ", FormatRtfTest("", 21)},
           {"72", FormatRtfTest("b", 144)}}}},
        {"couleurs reprises",
         {{{"rouge", FormatRtfTest("", 0, 0xFF0000)}, {"bleu", FormatRtfTest("", 0, 0x0000FF)}},
          {{"noir", FormatRtfTest("", 0, 0x000000)}, {"rouge", FormatRtfTest("u", 0, 0xFF0000)}}}},
        {"polices",
         {{{"defaut", FormatRtfTest("", 0, -1, defaut)},
           {"courier", FormatRtfTest("", 0, -1, "Courier New")},
           {"accent", FormatRtfTest("i", 0, -1, QString::fromUtf8("Fa\xC3\xA7on{1}"))},
           {"sans", aucun}}}},
        {"caracteres a echapper",
         {{{QString("\\ {x} \t") + QChar(0x2028) + "? 12", aucun}, {"3\\4", FormatRtfTest("b")}}}},
        {"page 1252 et au-dela",
         {{{QString::fromUtf8(
                "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xC5\x93 \xC2\xA0 \xCE\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80"),
            aucun},
           {QString(QChar(0x0081)) + QChar(0x0080) + QChar(0xFFFF), FormatRtfTest("b")}}}},
        {"chiffres apres les mots", {{{"1", FormatRtfTest("b", 20)}, {"2", aucun}}, {{"3", aucun}}}},
        {"liens",
         {{{"Voir ", aucun},
           {"le ", FormatRtfTest("u", 0, 0x0000FF, {}, lien)},
           {"site", FormatRtfTest("bu", 0, 0x0000FF, {}, lien)},
           {"mail", FormatRtfTest("", 0, -1, {}, "mailto:a@b.fr")},
           {"autre", FormatRtfTest("", 0, -1, {}, "http://x/\"q\\r")},
           {".", aucun}},
          {{"lien seul", FormatRtfTest("", 0, -1, {}, QString::fromUtf8("http://\xC3\xA9t\xC3\xA9/\t"))}}}},
    };
    for (const TCasAllerRetourRtf& c : cas) {
        QTextDocument source;
        RemplirDocumentRtf(source, c.Document);
        // Checking the fixture first keeps a fault in RemplirDocumentRtf from being reported as a
        // fault of the writer.
        ASSERT_EQ(MorceauxDocumentRtf(source), c.Document) << c.Nom;
        const std::string rtf = EcrireRtf(source);
        // The byte is cast to unsigned char so that bytes past 0x7F fail the test instead of
        // reading as negative.
        for (const char o : rtf)
            ASSERT_LT(static_cast<unsigned char>(o), 0x80) << c.Nom;
        QTextDocument relu;
        const TLectureRtf r = LireRtf(rtf, relu);
        // The reader's error code, its offset and the written RTF are printed to locate the fault.
        EXPECT_TRUE(r.Ok()) << c.Nom << " (erreur " << r.Erreur << " en " << r.Position << ")\n" << rtf;
        EXPECT_EQ(MorceauxDocumentRtf(relu), c.Document) << c.Nom << "\n" << rtf;
        // Writing the read document again must give the same bytes, so the table order and the run
        // grouping depend only on the runs.
        EXPECT_EQ(EcrireRtf(relu), rtf) << c.Nom;
    }
}

// The layout other readers rely on: header, tables, a run as a group, a link as a field.
TEST(EcrivainRtf, FormeDuTexteEcrit) {
    QTextDocument document;
    // The first paragraph holds a bold, underlined 12-point run in colour 0x102030 and Courier
    // New, then a link run with no other formatting. The second paragraph holds plain text.
    RemplirDocumentRtf(document, {{{"a", FormatRtfTest("bu", 24, 0x102030, "Courier New")},
                                   {"b", FormatRtfTest("", 0, -1, {}, "http://x/")}},
                                  {{"c", TFormatRtf{}}}});
    // 0x102030 gives red 16, green 32 and blue 48 behind the empty automatic entry 0, so the run
    // uses \cf1, and Courier New is \f1. The link run has no other formatting, so its result group
    // holds only the text. The last paragraph has no \par.
    const std::string attendu = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 " +
                                document.defaultFont().family().toStdString() +
                                ";}{\\f1 Courier New;}}{\\colortbl ;\\red16\\green32\\blue48;}\n"
                                "{\\b\\ul\\fs24\\cf1\\f1 a}{\\field{\\*\\fldinst{HYPERLINK \"http://x/\"}}"
                                "{\\fldrslt{b}}}\\par\nc}\n";
    EXPECT_EQ(EcrireRtf(document), attendu);
}

// A link target the reader could not take back (nothing left of it, or too long) is written as plain text.
TEST(EcrivainRtf, LienIntransmissibleEcritSansLien) {
    const TFormatRtf aucun;
    // U+0001 is dropped by CaractereDocumentRtf, so nothing is left of the target. The second
    // target is longer than kLongueurInstructionMaxRtf, so the reader would mark the instruction
    // as overflowing.
    for (const QString& cible :
         {QString(QChar(0x0001)), QString("http://x/") + QString(kLongueurInstructionMaxRtf, 'y')}) {
        QTextDocument document;
        RemplirDocumentRtf(document, {{{"a", FormatRtfTest("b", 0, -1, {}, cible)}, {"b", aucun}}});
        QTextDocument relu;
        ASSERT_TRUE(LireRtf(EcrireRtf(document), relu).Ok());
        // Only the link is lost: the run keeps its bold.
        EXPECT_EQ(MorceauxDocumentRtf(relu), (TDocumentRtfTest{{{"a", FormatRtfTest("b")}, {"b", aucun}}}));
    }
}

}  // namespace

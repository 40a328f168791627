// The character format of the rich-text documents, as far as the program's RTF reader and writer carry it:
// bold, italic, underline, size in half points, colour, font family and hyperlink target. The rich-text
// document keeps more (weights, underline styles, brushes); FormatRtfDe keeps only what RTF carries, so two
// documents that read back the same have equal TFormatRtf runs.
//
// Default values mean "the document's own": DemiPoints 0 is the document's size, ACouleur false its text
// colour, Police "" its font family, Lien "" no link.
#pragma once

#include <QString>

class QTextCharFormat;

struct TFormatRtf {
    bool Gras = false, Italique = false, Souligne = false;
    int DemiPoints = 0;
    bool ACouleur = false;
    unsigned Couleur = 0;  // 0xRRGGBB when ACouleur
    QString Police;
    QString Lien;

    bool operator==(const TFormatRtf&) const = default;
};

// Sizes the reader and writer accept, in half points (1 to 1638 points).
inline constexpr int kDemiPointsMinRtf = 2;
inline constexpr int kDemiPointsMaxRtf = 3276;

// Whether a character belongs in a document's text: control characters other than the tab, the paragraph
// separator and the document's own markers (frames, objects) are left out by the reader and the writer.
inline bool CaractereDocumentRtf(char16_t c) {
    return (c >= 0x20 || c == u'\t') && c != 0x2029 && c != 0xFDD0 && c != 0xFDD1 && c != 0xFFFC;
}

// What RTF carries of a character format of the rich-text document: bold is a weight above normal; a size
// outside the bounds above is the document's.
TFormatRtf FormatRtfDe(const QTextCharFormat& Format);

// The character format for a TFormatRtf: only the properties that differ from the document's are set; a
// link sets the anchor and its target.
QTextCharFormat FormatTexteDe(const TFormatRtf& Format);

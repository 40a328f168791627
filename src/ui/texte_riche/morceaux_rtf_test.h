// Test support of the RTF reader and writer: a rich-text document as paragraphs of runs (text and
// TFormatRtf, adjacent runs of one format joined), built from and compared with tables of cases.
#pragma once

#include <QString>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <ostream>
#include <utility>
#include <vector>

#include "ui/texte_riche/format_rtf.h"

using TParagrapheRtfTest = std::vector<std::pair<QString, TFormatRtf>>;
using TDocumentRtfTest = std::vector<TParagrapheRtfTest>;

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const TFormatRtf& f, std::ostream* os) {
    *os << '{' << (f.Gras ? "b" : "") << (f.Italique ? "i" : "") << (f.Souligne ? "u" : "") << " fs"
        << f.DemiPoints;
    if (f.ACouleur) *os << " #" << std::hex << f.Couleur << std::dec;
    if (!f.Police.isEmpty()) *os << " font=" << f.Police.toStdString();
    if (!f.Lien.isEmpty()) *os << " link=" << f.Lien.toStdString();
    *os << '}';
}

// A format from its flags ("b", "i", "u" in any order), size in half points, colour (-1 none), font, link.
inline TFormatRtf FormatRtfTest(const char* Drapeaux = "", int DemiPoints = 0, long Couleur = -1,
                                const QString& Police = {}, const QString& Lien = {}) {
    TFormatRtf f;
    for (const char* c = Drapeaux; *c; ++c) {
        if (*c == 'b') f.Gras = true;
        if (*c == 'i') f.Italique = true;
        if (*c == 'u') f.Souligne = true;
    }
    f.DemiPoints = DemiPoints;
    if (Couleur >= 0) {
        f.ACouleur = true;
        f.Couleur = static_cast<unsigned>(Couleur);
    }
    f.Police = Police;
    f.Lien = Lien;
    return f;
}

inline TDocumentRtfTest MorceauxDocumentRtf(const QTextDocument& Document) {
    TDocumentRtfTest d;
    for (QTextBlock b = Document.begin(); b.isValid(); b = b.next()) {
        TParagrapheRtfTest& p = d.emplace_back();
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.isValid() || f.text().isEmpty()) continue;
            const TFormatRtf format = FormatRtfDe(f.charFormat());
            if (!p.empty() && p.back().second == format)
                p.back().first += f.text();
            else
                p.emplace_back(f.text(), format);
        }
    }
    return d;
}

// Fills a document with the paragraphs, as typing them would.
inline void RemplirDocumentRtf(QTextDocument& Document, const TDocumentRtfTest& Paragraphes) {
    Document.clear();
    QTextCursor c(&Document);
    for (std::size_t i = 0; i < Paragraphes.size(); ++i) {
        if (i > 0) c.insertBlock();
        for (const auto& [texte, format] : Paragraphes[i])
            c.insertText(texte, FormatTexteDe(format));
    }
}

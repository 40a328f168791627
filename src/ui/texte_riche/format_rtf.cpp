/*
 * Converts character formats both ways between the rich-text document's QTextCharFormat and
 * TFormatRtf. FormatRtfDe reduces a format to the properties RTF carries, so formats that read
 * back the same compare equal. FormatTexteDe builds the format the reader inserts text with,
 * setting only the properties that differ from the document's.
 */
#include "ui/texte_riche/format_rtf.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QTextCharFormat>

#include <cmath>

TFormatRtf FormatRtfDe(const QTextCharFormat& Format) {
    TFormatRtf f;
    // Only an explicitly set weight counts, and any weight above QFont::Normal, Medium included,
    // becomes bold.
    f.Gras = Format.hasProperty(QTextFormat::FontWeight) && Format.fontWeight() > QFont::Normal;
    f.Italique = Format.fontItalic();
    f.Souligne = Format.fontUnderline();
    if (Format.hasProperty(QTextFormat::FontPointSize)) {
        // Points are rounded to half points: 10.5 gives 21, 10.3 gives 20.6 and so 21. A size
        // outside 2..3276 half points leaves 0, the document's own size.
        const double demi = std::round(Format.fontPointSize() * 2);
        if (demi >= kDemiPointsMinRtf && demi <= kDemiPointsMaxRtf) f.DemiPoints = static_cast<int>(demi);
    }
    if (Format.hasProperty(QTextFormat::ForegroundBrush) && Format.foreground().style() != Qt::NoBrush) {
        f.ACouleur = true;
        // rgb() returns 0xAARRGGBB; the mask drops the alpha.
        f.Couleur = Format.foreground().color().rgb() & 0xFFFFFFu;
    }
    if (Format.hasProperty(QTextFormat::FontFamilies)) {
        const QStringList familles = Format.fontFamilies().toStringList();
        // Only the first family of the list is kept.
        if (!familles.isEmpty()) f.Police = familles.front();
    }
    if (Format.isAnchor()) f.Lien = Format.anchorHref();
    return f;
}

QTextCharFormat FormatTexteDe(const TFormatRtf& Format) {
    QTextCharFormat f;
    if (Format.Gras) f.setFontWeight(QFont::Bold);
    if (Format.Italique) f.setFontItalic(true);
    if (Format.Souligne) f.setFontUnderline(true);
    // Half points back to points: 21 gives 10.5.
    if (Format.DemiPoints >= kDemiPointsMinRtf && Format.DemiPoints <= kDemiPointsMaxRtf)
        f.setFontPointSize(Format.DemiPoints / 2.0);
    // The colour is made fully opaque, because TFormatRtf stores no alpha.
    if (Format.ACouleur) f.setForeground(QColor::fromRgb(static_cast<QRgb>(Format.Couleur | 0xFF000000u)));
    if (!Format.Police.isEmpty()) f.setFontFamilies(QStringList{Format.Police});
    if (!Format.Lien.isEmpty()) {
        f.setAnchor(true);
        f.setAnchorHref(Format.Lien);
    }
    return f;
}

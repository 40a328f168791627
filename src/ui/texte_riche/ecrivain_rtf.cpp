#include "ui/texte_riche/ecrivain_rtf.h"

#include <QFont>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <cstdio>
#include <vector>

#include "platform/text/texte_cp1252.h"
#include "ui/texte_riche/format_rtf.h"
#include "ui/texte_riche/lecteur_rtf.h"

namespace {

struct TMorceauRtf {
    QString Texte;
    TFormatRtf Format;
};

void AjouterEntierRtf(std::string& s, long v) {
    s += std::to_string(v);
}

// Text of the document as RTF characters. In a font name or a field instruction (Nom), where the reader
// takes no control word, a tab and a line break are escapes of their character.
void EchapperTexteRtf(std::string& s, QStringView Texte, bool Nom = false) {
    for (const QChar q : Texte) {
        const char16_t c = q.unicode();
        // Characters that CaractereDocumentRtf rejects are dropped from the output.
        if (!CaractereDocumentRtf(c)) continue;
        if (c == u'\\' || c == u'{' || c == u'}') {
            s += '\\';
            s += static_cast<char>(c);
        } else if (c == u'\t') {
            s += Nom ? "\\'09" : "\\tab ";
        } else if (c == u'\u2028') {
            s += Nom ? "\\u8232?" : "\\line ";
        } else if (c < 0x7F) {
            s += static_cast<char>(c);
        } else {
            const char b = plateforme::UnicodeVersCp1252(c);
            if (b != '?' && plateforme::Cp1252VersUnicode(static_cast<unsigned char>(b)) == c) {
                char hexa[5];
                std::snprintf(hexa, sizeof hexa, "\\'%02x", static_cast<unsigned char>(b));
                s += hexa;
            } else {
                s += "\\u";
                AjouterEntierRtf(s, static_cast<std::int16_t>(c));
                s += '?';
            }
        }
    }
}

// The instruction's argument for a link target (\ and " escaped), with the characters the documents carry;
// empty when nothing is left or when the instruction would pass the reader's bound (no link then).
QString CibleInstructionRtf(const QString& Lien) {
    QString cible;
    for (const QChar c : Lien) {
        if (!CaractereDocumentRtf(c.unicode())) continue;
        if (c == u'\\' || c == u'"') cible += u'\\';
        cible += c;
    }
    // The 12 is the length of HYPERLINK "" around the argument, so the whole instruction stays
    // within kLongueurInstructionMaxRtf.
    if (cible.isEmpty() || cible.size() + 12 > kLongueurInstructionMaxRtf) return {};
    return cible;
}

// Returns the index of the value, appending it when absent, so every table holds each value once,
// in the order it was first met.
int RangRtf(std::vector<QString>& Liste, const QString& Valeur) {
    for (std::size_t i = 0; i < Liste.size(); ++i)
        if (Liste[i] == Valeur) return static_cast<int>(i);
    Liste.push_back(Valeur);
    return static_cast<int>(Liste.size() - 1);
}

int RangRtf(std::vector<unsigned>& Liste, unsigned Valeur) {
    for (std::size_t i = 0; i < Liste.size(); ++i)
        if (Liste[i] == Valeur) return static_cast<int>(i);
    Liste.push_back(Valeur);
    return static_cast<int>(Liste.size() - 1);
}

class TEcrivainRtf {
  public:
    explicit TEcrivainRtf(const QTextDocument& Document) : Document_(Document) {}

    std::string Ecrire() {
        // The document's default font is entry 0, matching \deff0, and runs in that family share
        // index 0.
        Polices_.push_back(Document_.defaultFont().family());
        std::vector<std::vector<TMorceauRtf>> paragraphes;
        for (QTextBlock b = Document_.begin(); b.isValid(); b = b.next()) {
            std::vector<TMorceauRtf>& morceaux = paragraphes.emplace_back();
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                if (!f.isValid()) continue;
                TFormatRtf format = FormatRtfDe(f.charFormat());
                if (!format.Police.isEmpty()) RangRtf(Polices_, format.Police);
                if (format.ACouleur) RangRtf(Couleurs_, format.Couleur);
                // Neighbouring fragments of equal format merge into one run, so each change of
                // format opens exactly one group.
                if (!morceaux.empty() && morceaux.back().Format == format)
                    morceaux.back().Texte += f.text();
                else
                    morceaux.push_back({f.text(), std::move(format)});
            }
        }
        std::string s = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
        for (std::size_t i = 0; i < Polices_.size(); ++i) {
            s += "{\\f";
            AjouterEntierRtf(s, static_cast<long>(i));
            s += ' ';
            QString nom = Polices_[i];
            // Semicolons are removed because ";" ends a font-table entry.
            nom.remove(u';');
            EchapperTexteRtf(s, nom, true);
            s += ";}";
        }
        s += '}';
        if (!Couleurs_.empty()) {
            // The leading empty entry is colour 0, the automatic one. This is why \cf uses the
            // table index + 1. A colour of 0x3366CC is written as \red51\green102\blue204.
            s += "{\\colortbl ;";
            for (unsigned c : Couleurs_) {
                s += "\\red";
                AjouterEntierRtf(s, (c >> 16) & 0xFF);
                s += "\\green";
                AjouterEntierRtf(s, (c >> 8) & 0xFF);
                s += "\\blue";
                AjouterEntierRtf(s, c & 0xFF);
                s += ';';
            }
            s += '}';
        }
        s += '\n';
        for (std::size_t p = 0; p < paragraphes.size(); ++p) {
            // \par goes only between paragraphs, so reading the output back gives the same number
            // of blocks.
            if (p > 0) s += "\\par\n";
            EcrireParagraphe(s, paragraphes[p]);
        }
        s += "}\n";
        return s;
    }

  private:
    void EcrireParagraphe(std::string& s, const std::vector<TMorceauRtf>& Morceaux) {
        for (std::size_t i = 0; i < Morceaux.size();) {
            const QString& lien = Morceaux[i].Format.Lien;
            if (lien.isEmpty()) {
                EcrireMorceau(s, Morceaux[i++]);
                continue;
            }
            const QString cible = CibleInstructionRtf(lien);
            // When the target is unusable, the runs of that link are written as plain text with
            // the link cleared.
            if (cible.isEmpty()) {
                for (; i < Morceaux.size() && Morceaux[i].Format.Lien == lien; ++i) {
                    TMorceauRtf m = Morceaux[i];
                    m.Format.Lien.clear();
                    EcrireMorceau(s, m);
                }
                continue;
            }
            s += "{\\field{\\*\\fldinst{HYPERLINK \"";
            EchapperTexteRtf(s, cible, true);
            s += "\"}}{\\fldrslt{";
            for (; i < Morceaux.size() && Morceaux[i].Format.Lien == lien; ++i)
                EcrireMorceau(s, Morceaux[i]);
            s += "}}}";
        }
    }

    // Every font and colour was ranked in the first pass, so RangRtf only finds them here and the
    // tables already written stay complete.
    void EcrireMorceau(std::string& s, const TMorceauRtf& m) {
        const TFormatRtf& f = m.Format;
        std::string mots;
        if (f.Gras) mots += "\\b";
        if (f.Italique) mots += "\\i";
        if (f.Souligne) mots += "\\ul";
        if (f.DemiPoints != 0) {
            mots += "\\fs";
            AjouterEntierRtf(mots, f.DemiPoints);
        }
        if (f.ACouleur) {
            mots += "\\cf";
            AjouterEntierRtf(mots, RangRtf(Couleurs_, f.Couleur) + 1);
        }
        if (!f.Police.isEmpty()) {
            mots += "\\f";
            AjouterEntierRtf(mots, RangRtf(Polices_, f.Police));
        }
        // A run without formatting needs no group. A formatted run is braced so that its control
        // words do not leak into later runs.
        if (mots.empty()) {
            EchapperTexteRtf(s, m.Texte);
            return;
        }
        s += '{';
        s += mots;
        // The space ends the last control word, so text starting with a letter or digit is not
        // read as part of it.
        s += ' ';
        EchapperTexteRtf(s, m.Texte);
        s += '}';
    }

    const QTextDocument& Document_;
    std::vector<QString> Polices_;
    std::vector<unsigned> Couleurs_;
};

}  // namespace

std::string EcrireRtf(const QTextDocument& Document) {
    return TEcrivainRtf(Document).Ecrire();
}

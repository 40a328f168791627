#include "ui/texte_riche/lecteur_rtf.h"

#include <QString>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdint>
#include <map>
#include <vector>

#include "platform/text/texte_cp1252.h"
#include "ui/texte_riche/format_rtf.h"

namespace {

// Letters allowed in a control word; the 33rd letter is an error.
constexpr std::size_t kLettresMotMaxRtf = 32;
// With at most 10 digits, the value fits std::int64_t before it is checked against 32 bits.
constexpr int kChiffresMaxRtf = 10;
// A \fN in the font table above this number starts no entry.
constexpr int kNumeroPoliceMaxRtf = 32767;
constexpr int kUcMaxRtf = 16;

// Where the characters of a group go.
enum TDestinationRtf { dsTexte, dsPolices, dsCouleurs, dsInstruction, dsIgnoree };

struct TGroupeRtf {
    TDestinationRtf Destination = dsTexte;
    TFormatRtf Format;
    int Uc = 1;
    int Champ = -1;           // the field this group is in (index in the field stack), -1 none
    bool OuvreChamp = false;  // this group's \field pushed the field on top of the stack
    bool Debut = true;        // nothing read in the group yet
    bool Etoile = false;      // the group opened with \*
};

// Deborde is set once the instruction reaches kLongueurInstructionMaxRtf characters; the field
// then makes no link.
struct TChampRtf {
    QString Instruction;
    bool Deborde = false;
};

// Auto stays true for an entry with no \red, \green or \blue, such as the empty entry 0.
struct TCouleurRtf {
    bool Auto = true;
    unsigned Rgb = 0;
};

// Destinations that hold no text of the document: their groups are skipped whole.
bool DestinationIgnoreeRtf(std::string_view Mot) {
    static constexpr std::string_view kMots[] = {
        "stylesheet",
        "info",
        "pict",
        "object",
        "header",
        "headerl",
        "headerr",
        "headerf",
        "footer",
        "footerl",
        "footerr",
        "footerf",
        "footnote",
        "annotation",
        "listtable",
        "listoverridetable",
        "revtbl",
        "rsidtbl",
        "filetbl",
        "pntext",
        "pntxta",
        "pntxtb",
        "nonshppict",
        "shp",
        "xmlnstbl",
        "themedata",
        "datastore",
        "latentstyles",
        "colorschememapping",
        "template",
        "txe",
        "xe",
        "tc",
    };
    // Exact, case-sensitive comparison.
    for (std::string_view m : kMots)
        if (m == Mot) return true;
    return false;
}

bool LettreRtf(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool ChiffreRtf(char c) {
    return c >= '0' && c <= '9';
}
int ValeurHexaRtf(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

class TLecteurRtf {
  public:
    // The cursor starts at the start of the document, which LireRtf has just cleared.
    TLecteurRtf(std::string_view Rtf, QTextDocument& Document) : Rtf_(Rtf), Curseur_(&Document) {}

    TLectureRtf Lire() {
        TLectureRtf r = Analyser();
        // Flushing after Analyser, whatever its result, inserts the text read before a fault.
        Vider();
        return r;
    }

  private:
    TLectureRtf Erreur(TErreurRtf e, std::size_t Position) {
        TLectureRtf r;
        r.Erreur = e;
        r.Position = Position;
        return r;
    }

    TLectureRtf Analyser() {
        std::size_t p = 0;
        const std::size_t n = Rtf_.size();
        // Leading blanks are skipped, so erPasRtf reports the offset of the first other byte.
        while (p < n && (Rtf_[p] == ' ' || Rtf_[p] == '\t' || Rtf_[p] == '\r' || Rtf_[p] == '\n'))
            ++p;
        // substr clamps at the end, so input shorter than five bytes compares unequal.
        if (Rtf_.substr(p, 5) != "{\\rtf") return Erreur(erPasRtf, p);
        while (p < n) {
            const char c = Rtf_[p];
            if (c == '{') {
                if (static_cast<int>(Groupes_.size()) >= kProfondeurMaxRtf) return Erreur(erTropProfond, p);
                // A new group inherits its parent's state, including its field index, so nested
                // \fldinst and \fldrslt groups reach the field. Only the flags about the group's
                // own first word are reset. The outer group starts from the defaults.
                TGroupeRtf g = Groupes_.empty() ? TGroupeRtf{} : Groupes_.back();
                g.Debut = true;
                g.Etoile = false;
                g.OuvreChamp = false;
                Groupes_.push_back(std::move(g));
                ASauter_ = 0;
                ++p;
            } else if (c == '}') {
                // The stack is never empty here: the input opens with '{', and reading stops when
                // the outer group closes.
                if (Groupes_.back().OuvreChamp) Champs_.pop_back();
                Groupes_.pop_back();
                ASauter_ = 0;
                ++p;
                // Whatever follows the outer group's closing brace is ignored.
                if (Groupes_.empty()) return {};
            } else if (c == '\\') {
                TLectureRtf r = Controle(p);
                if (!r.Ok()) return r;
            } else {
                ++p;
                if (c == '\r' || c == '\n') continue;
                if (c == '\t') {
                    Unite(u'\t');
                } else if (static_cast<unsigned char>(c) >= 0x20) {
                    // Bytes past ASCII are read as code page 1252.
                    Unite(plateforme::Cp1252VersUnicode(static_cast<unsigned char>(c)));
                }
            }
        }
        // Input ended inside a group.
        return Erreur(erFinInattendue, n);
    }

    // A control word or symbol at p (a backslash); p moves past it.
    TLectureRtf Controle(std::size_t& p) {
        const std::size_t debut = p;
        const std::size_t n = Rtf_.size();
        // A backslash as the last byte.
        if (p + 1 >= n) return Erreur(erFinInattendue, debut);
        const char d = Rtf_[p + 1];
        if (LettreRtf(d)) {
            std::size_t q = p + 1;
            while (q < n && LettreRtf(Rtf_[q])) {
                if (q - (p + 1) >= kLettresMotMaxRtf) return Erreur(erMotTropLong, debut);
                ++q;
            }
            const std::string_view mot = Rtf_.substr(p + 1, q - (p + 1));
            bool aParametre = false;
            std::int64_t valeur = 0;
            bool negatif = false;
            // A '-' is a sign only when a digit follows; otherwise it is left in the input as
            // text.
            if (q + 1 < n && Rtf_[q] == '-' && ChiffreRtf(Rtf_[q + 1])) {
                negatif = true;
                ++q;
            }
            int chiffres = 0;
            while (q < n && ChiffreRtf(Rtf_[q])) {
                // The 11th digit is an error.
                if (++chiffres > kChiffresMaxRtf) return Erreur(erNombreInvalide, debut);
                valeur = valeur * 10 + (Rtf_[q] - '0');
                aParametre = true;
                ++q;
            }
            if (negatif) valeur = -valeur;
            if (valeur > INT32_MAX || valeur < INT32_MIN) return Erreur(erNombreInvalide, debut);
            // One space after a control word is its delimiter and belongs to it, so "\b text"
            // reads as "text".
            if (q < n && Rtf_[q] == ' ') ++q;
            p = q;
            if (mot == "bin") {
                // Raw bytes follow: skipped whatever the destination.
                if (aParametre && valeur > 0) {
                    // n - p bytes are left after the word: \bin3 with two bytes left is an error.
                    if (static_cast<std::uint64_t>(valeur) > n - p) return Erreur(erBinaireCoupe, debut);
                    // The raw bytes are skipped without clearing Debut or counting as fallback
                    // characters.
                    p += static_cast<std::size_t>(valeur);
                }
                return {};
            }
            Mot(mot, aParametre, static_cast<int>(valeur));
            return {};
        }
        if (d == '\'') {
            // Two characters must follow \'; "\'e" at the end of the input is an error.
            if (p + 3 >= n) return Erreur(erHexaInvalide, debut);
            const int h = ValeurHexaRtf(Rtf_[p + 2]), l = ValeurHexaRtf(Rtf_[p + 3]);
            if (h < 0 || l < 0) return Erreur(erHexaInvalide, debut);
            p += 4;
            // For example, \'e9 is byte 0xE9 of code page 1252, é.
            Unite(plateforme::Cp1252VersUnicode(static_cast<unsigned char>(h * 16 + l)));
            return {};
        }
        p += 2;
        if (d == '\\' || d == '{' || d == '}') {
            Unite(static_cast<char16_t>(d));
        } else if (d == '*') {
            TGroupeRtf& g = Groupes_.back();
            // \* counts only as the first thing in a group. Mot then ignores the group unless its
            // first word is fldinst.
            if (g.Debut) g.Etoile = true;
        } else if (d == '\r' || d == '\n') {
            // A backslash before a line end starts a paragraph like \par.
            Mot("par", false, 0);
        } else {
            // Another control symbol: skipped, but it stands for a fallback character after \u.
            Groupes_.back().Debut = false;
            if (ASauter_ > 0) --ASauter_;
        }
        return {};
    }

    // A character of the input (a byte, an escape): skipped while \u's fallback is pending.
    void Unite(char16_t c) {
        // Any character read means a later \* no longer opens this group.
        Groupes_.back().Debut = false;
        if (ASauter_ > 0) {
            --ASauter_;
            return;
        }
        Caractere(c);
    }

    void Caractere(char16_t c) {
        // The filter applies to every destination, so control characters never enter font names or
        // field instructions either.
        if (!CaractereDocumentRtf(c)) return;
        TGroupeRtf& g = Groupes_.back();
        switch (g.Destination) {
            case dsTexte:
                // A change of format flushes the buffer, so each buffered run has the one format
                // FormatTampon_.
                if (!Tampon_.isEmpty() && !(g.Format == FormatTampon_)) Vider();
                if (Tampon_.isEmpty()) FormatTampon_ = g.Format;
                Tampon_ += QChar(c);
                break;
            case dsPolices:
                if (c == u';') {
                    // The name is stored under the last \fN of the entry, and later entries with
                    // the same number replace it. A name read with no \fN is dropped.
                    if (NumeroPolice_ >= 0 && static_cast<int>(Polices_.size()) < kEntreesTableMaxRtf)
                        Polices_[NumeroPolice_] = NomPolice_.trimmed();
                    NomPolice_.clear();
                    NumeroPolice_ = -1;
                } else if (NomPolice_.size() < kLongueurNomMaxRtf) {
                    NomPolice_ += QChar(c);
                }
                break;
            case dsCouleurs:
                if (c == u';') {
                    // Each ';' closes an entry. "{\colortbl ;\red255\green0\blue0;}" gives an
                    // automatic entry, then 0xFF0000.
                    if (static_cast<int>(Couleurs_.size()) < kEntreesTableMaxRtf)
                        Couleurs_.push_back(Couleur_);
                    Couleur_ = {};
                }
                break;
            case dsInstruction:
                if (g.Champ >= 0) {
                    TChampRtf& champ = Champs_[static_cast<std::size_t>(g.Champ)];
                    // Characters past the limit are dropped and mark the instruction as
                    // overflowing.
                    if (champ.Instruction.size() >= kLongueurInstructionMaxRtf)
                        champ.Deborde = true;
                    else
                        champ.Instruction += QChar(c);
                }
                break;
            case dsIgnoree:
                break;
        }
    }

    void Mot(std::string_view mot, bool aParametre, int valeur) {
        TGroupeRtf& g = Groupes_.back();
        // Whether this word is the first thing read in its group, for the \* rule below.
        const bool premier = g.Debut;
        g.Debut = false;
        if (ASauter_ > 0) {
            --ASauter_;
            return;
        }
        if (g.Destination == dsIgnoree) return;
        // Groups such as "{\*\generator x;}" are skipped; "{\*\fldinst ...}" is kept.
        if (premier && g.Etoile && mot != "fldinst") {
            g.Destination = dsIgnoree;
            return;
        }
        // The current group becomes ignored, and the groups inside it inherit that, so the whole
        // destination is skipped.
        if (DestinationIgnoreeRtf(mot)) {
            g.Destination = dsIgnoree;
            return;
        }
        if (mot == "fonttbl") {
            g.Destination = dsPolices;
            NumeroPolice_ = -1;
            NomPolice_.clear();
        } else if (mot == "colortbl") {
            g.Destination = dsCouleurs;
            Couleur_ = {};
        } else if (mot == "field") {
            // A second \field in the same group resets its field instead of pushing another.
            if (g.OuvreChamp) {
                Champs_.back() = {};
            } else {
                // The index is kept in the group; nested groups inherit it, and the closing brace
                // of this group pops the field.
                g.Champ = static_cast<int>(Champs_.size());
                g.OuvreChamp = true;
                Champs_.emplace_back();
            }
        } else if (mot == "fldinst") {
            // \fldinst outside a field is skipped.
            g.Destination = g.Champ >= 0 ? dsInstruction : dsIgnoree;
        } else if (mot == "fldrslt") {
            g.Destination = dsTexte;
            if (g.Champ >= 0) {
                const TChampRtf& champ = Champs_[static_cast<std::size_t>(g.Champ)];
                // The instruction group comes before \fldrslt, so it is complete here. The link
                // becomes part of this group's format, is inherited by the groups inside it and
                // ends at its closing brace.
                const QString cible = champ.Deborde ? QString() : CibleLienInstruction(champ.Instruction);
                if (!cible.isEmpty()) g.Format.Lien = cible;
            }
        } else if (mot == "u") {
            if (aParametre && valeur >= -32768 && valeur <= 65535) {
                const int unite = valeur < 0 ? valeur + 65536 : valeur;
                if (unite != 0) Caractere(static_cast<char16_t>(unite));
                // The next g.Uc characters, control words or symbols are skipped, unless a brace
                // comes first.
                ASauter_ = g.Uc;
            }
        } else if (mot == "uc") {
            if (aParametre && valeur >= 0 && valeur <= kUcMaxRtf) g.Uc = valeur;
        } else if (g.Destination == dsPolices) {
            // A font number starts a new name in the table.
            if (mot == "f" && aParametre && valeur >= 0 && valeur <= kNumeroPoliceMaxRtf) {
                NumeroPolice_ = valeur;
                NomPolice_.clear();
            }
        } else if (g.Destination == dsCouleurs) {
            if (aParametre && valeur >= 0 && valeur <= 255) {
                const unsigned v = static_cast<unsigned>(valeur);
                // Components are set one byte at a time into a colour reset after each ';', so a
                // missing component stays 0.
                if (mot == "red") Couleur_.Rgb = (Couleur_.Rgb & 0x00FFFFu) | (v << 16);
                if (mot == "green") Couleur_.Rgb = (Couleur_.Rgb & 0xFF00FFu) | (v << 8);
                if (mot == "blue") Couleur_.Rgb = (Couleur_.Rgb & 0xFFFF00u) | v;
                if (mot == "red" || mot == "green" || mot == "blue") Couleur_.Auto = false;
            }
        } else if (g.Destination == dsTexte) {
            MotTexte(g, mot, aParametre, valeur);
        }
    }

    void MotTexte(TGroupeRtf& g, std::string_view mot, bool aParametre, int valeur) {
        TFormatRtf& f = g.Format;
        // A word with no parameter, or with a nonzero one, turns its property on: \b and \b1 set
        // bold, \b0 clears it.
        const bool actif = !aParametre || valeur != 0;
        if (mot == "par") {
            // Flushing before the new block keeps the buffered text in the paragraph it was read
            // in.
            Vider();
            Curseur_.insertBlock();
        } else if (mot == "line") {
            Caractere(u'\u2028');
        } else if (mot == "tab") {
            Caractere(u'\t');
        } else if (mot == "b") {
            f.Gras = actif;
        } else if (mot == "i") {
            f.Italique = actif;
        } else if (mot == "ul") {
            f.Souligne = actif;
        } else if (mot == "ulnone") {
            f.Souligne = false;
        } else if (mot == "fs") {
            if (aParametre && valeur >= kDemiPointsMinRtf && valeur <= kDemiPointsMaxRtf)
                f.DemiPoints = valeur;
        } else if (mot == "cf") {
            // \cfN indexes the colour table. An out-of-range index changes nothing, and an
            // automatic entry such as \cf0 returns to the document's colour.
            if (aParametre && valeur >= 0 && static_cast<std::size_t>(valeur) < Couleurs_.size()) {
                const TCouleurRtf& c = Couleurs_[static_cast<std::size_t>(valeur)];
                f.ACouleur = !c.Auto;
                f.Couleur = c.Auto ? 0 : c.Rgb;
            }
        } else if (mot == "f") {
            const auto it = aParametre ? Polices_.find(valeur) : Polices_.end();
            // An unknown number, or \f with no number, returns to the document's family.
            f.Police = it == Polices_.end() ? QString() : it->second;
        } else if (mot == "plain") {
            // \plain keeps the link, so text inside a field result stays linked.
            TFormatRtf neuf;
            neuf.Lien = f.Lien;
            f = neuf;
        }
    }

    void Vider() {
        if (Tampon_.isEmpty()) return;
        // The format is converted once per buffered run.
        Curseur_.insertText(Tampon_, FormatTexteDe(FormatTampon_));
        Tampon_.clear();
    }

    std::string_view Rtf_;
    QTextCursor Curseur_;
    std::vector<TGroupeRtf> Groupes_;
    std::vector<TChampRtf> Champs_;
    std::map<int, QString> Polices_;
    int NumeroPolice_ = -1;
    QString NomPolice_;
    std::vector<TCouleurRtf> Couleurs_;
    TCouleurRtf Couleur_;
    int ASauter_ = 0;
    QString Tampon_;
    TFormatRtf FormatTampon_;
};

// An argument of a field instruction at i: quoted (\" and \\ stand for the characters) or a bare word.
QString ArgumentInstructionRtf(const QString& s, qsizetype& i) {
    QString a;
    const qsizetype n = s.size();
    if (i < n && s[i] == u'"') {
        ++i;
        while (i < n && s[i] != u'"') {
            if (s[i] == u'\\' && i + 1 < n && (s[i + 1] == u'"' || s[i + 1] == u'\\')) ++i;
            a += s[i++];
        }
        if (i < n) ++i;
    } else {
        while (i < n && !s[i].isSpace())
            a += s[i++];
    }
    return a;
}

}  // namespace

QString CibleLienInstruction(const QString& Instruction) {
    const QString& s = Instruction;
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n && s[i].isSpace())
        ++i;
    const qsizetype debut = i;
    while (i < n && !s[i].isSpace())
        ++i;
    if (s.mid(debut, i - debut).compare(u"HYPERLINK", Qt::CaseInsensitive) != 0) return {};
    for (;;) {
        while (i < n && s[i].isSpace())
            ++i;
        // An instruction with no argument after its switches gives "", so no link.
        if (i >= n) return {};
        if (s[i] == u'\\') {
            // i may step past the end here; the loop and the argument reader stop on i >= n.
            const QChar commutateur = i + 1 < n ? s[i + 1].toLower() : QChar();
            i += 2;
            // \l (place in the document), \o (tip) and \t (target frame) take an argument.
            if (commutateur == u'l' || commutateur == u'o' || commutateur == u't') {
                while (i < n && s[i].isSpace())
                    ++i;
                ArgumentInstructionRtf(s, i);
            }
            continue;
        }
        // The first argument that belongs to no switch is the target. An empty quoted argument
        // gives "" and so no link.
        return ArgumentInstructionRtf(s, i);
    }
}

TLectureRtf LireRtf(std::string_view Rtf, QTextDocument& Document) {
    // The document is cleared even when the input turns out not to be RTF.
    Document.clear();
    TLecteurRtf lecteur(Rtf, Document);
    return lecteur.Lire();
}

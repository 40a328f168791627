#include "platform/files/format_ini.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace plateforme {

namespace {

QString VersQString(const std::u16string& texte) {
    return QString(reinterpret_cast<const QChar*>(texte.data()), static_cast<qsizetype>(texte.size()));
}

std::u16string DeQString(const QString& texte) {
    return std::u16string(reinterpret_cast<const char16_t*>(texte.utf16()),
                          static_cast<std::size_t>(texte.size()));
}

// A segment as the case-insensitive comparison sees it: each character folded alone (surrogate pairs as
// one), as QString's comparison without case folds them.
void AjouterReplie(std::u16string& cle, const std::u16string& segment) {
    for (std::size_t i = 0; i < segment.size(); ++i) {
        char32_t c = segment[i];
        if (QChar::isHighSurrogate(c) && i + 1 < segment.size() && QChar::isLowSurrogate(segment[i + 1])) {
            c = QChar::surrogateToUcs4(segment[i], segment[i + 1]);
            ++i;
        }
        c = QChar::toCaseFolded(c);
        if (QChar::requiresSurrogates(c)) {
            cle += QChar::highSurrogate(c);
            cle += QChar::lowSurrogate(c);
        } else {
            cle += static_cast<char16_t>(c);
        }
    }
}

// The length of a segment before it, so that the joined segments of two paths never meet.
void AjouterLongueur(std::u16string& cle, std::size_t longueur) {
    cle += static_cast<char16_t>(longueur >> 16);
    cle += static_cast<char16_t>(longueur & 0xFFFF);
}

// The key of the first Taille segments of a path in the case-insensitive index.
std::u16string CleRepliee(const TFichierIni::TChemin& chemin, std::size_t taille) {
    std::u16string cle;
    for (std::size_t k = 0; k < taille; ++k) {
        const std::size_t debut = cle.size();
        AjouterLongueur(cle, 0);
        AjouterReplie(cle, chemin[k]);
        const std::size_t longueur = cle.size() - debut - 2;
        cle[debut] = static_cast<char16_t>(longueur >> 16);
        cle[debut + 1] = static_cast<char16_t>(longueur & 0xFFFF);
    }
    return cle;
}

// The key of a group: K, the path's first K segments as they are spelled, then its segment K folded.
std::u16string CleGroupe(const TFichierIni::TChemin& chemin, std::size_t k) {
    std::u16string cle;
    AjouterLongueur(cle, k);
    for (std::size_t i = 0; i < k; ++i) {
        AjouterLongueur(cle, chemin[i].size());
        cle += chemin[i];
    }
    AjouterReplie(cle, chemin[k]);
    return cle;
}

bool Blanc(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view SansBlancs(std::string_view texte) {
    while (!texte.empty() && Blanc(texte.front()))
        texte.remove_prefix(1);
    while (!texte.empty() && Blanc(texte.back()))
        texte.remove_suffix(1);
    return texte;
}

int ValeurHexa(char16_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The text of UTF-8 bytes of a line: a U+FEFF at their start is a character as any other (QString::fromUtf8
// would drop it as a byte-order mark; the file's own mark is left out once, at its very start).
QString DepuisUtf8(std::string_view octets) {
    constexpr std::string_view kMarque = "\xEF\xBB\xBF";
    QString texte;
    while (octets.substr(0, kMarque.size()) == kMarque) {
        texte += QChar(0xFEFF);
        octets.remove_prefix(kMarque.size());
    }
    return texte + QString::fromUtf8(octets.data(), static_cast<qsizetype>(octets.size()));
}

// A key's escaped text: "\" a separator ("/"), "%XX" and "%UXXXX" characters; a "%" that begins no
// escape stands for itself.
QString DecoderCle(std::string_view octets) {
    const QString texte = DepuisUtf8(octets);
    QString cle;
    for (qsizetype i = 0; i < texte.size();) {
        const QChar c = texte[i];
        if (c == u'\\') {
            cle += u'/';
            ++i;
            continue;
        }
        if (c != u'%' || i + 1 == texte.size()) {
            cle += c;
            ++i;
            continue;
        }
        qsizetype debut = i + 1;
        int chiffres = 2;
        if (texte[debut] == u'U') {
            ++debut;
            chiffres = 4;
        }
        char16_t code = 0;
        bool valide = debut + chiffres <= texte.size();
        for (int k = 0; valide && k < chiffres; ++k) {
            const int h = ValeurHexa(texte[debut + k].unicode());
            valide = h >= 0;
            code = static_cast<char16_t>(code * 16 + h);
        }
        if (!valide) {
            cle += u'%';
            ++i;
            continue;
        }
        cle += QChar(code);
        i = debut + chiffres;
    }
    return cle;
}

QByteArray EncoderCle(const QString& cle) {
    static constexpr char kHexa[] = "0123456789ABCDEF";
    QByteArray octets;
    for (const QChar qc : cle) {
        const char16_t c = qc.unicode();
        if (c == u'/') {
            octets += '\\';
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                   c == '-' || c == '.') {
            octets += static_cast<char>(c);
        } else if (c <= 0xFF) {
            octets += '%';
            octets += kHexa[c >> 4];
            octets += kHexa[c & 0xF];
        } else {
            octets += "%U";
            for (int decalage = 12; decalage >= 0; decalage -= 4)
                octets += kHexa[(c >> decalage) & 0xF];
        }
    }
    return octets;
}

// The text a value's escaped text stands for (one value: the caller has sent a comma outside quotes to the
// hand-edited rule). Blanks before the value and after a closing quote are skipped; blanks at the end are
// cut unless a quote was seen, and never before an escape.
QString DecoderValeur(std::string_view octets) {
    QString texte;
    bool guillemets = false;
    bool cite = false;
    qsizetype garde = 0;  // blanks at the end are cut down to this length
    std::size_t i = 0;
    const auto sauterBlancs = [&] {
        while (i < octets.size() && (octets[i] == ' ' || octets[i] == '\t'))
            ++i;
    };
    sauterBlancs();
    while (i < octets.size()) {
        const char c = octets[i];
        if (c == '\\') {
            if (++i == octets.size()) break;
            const char e = octets[i++];
            switch (e) {
                case 'a':
                    texte += u'\a';
                    break;
                case 'b':
                    texte += u'\b';
                    break;
                case 'f':
                    texte += u'\f';
                    break;
                case 'n':
                    texte += u'\n';
                    break;
                case 'r':
                    texte += u'\r';
                    break;
                case 't':
                    texte += u'\t';
                    break;
                case 'v':
                    texte += u'\v';
                    break;
                case '"':
                case '?':
                case '\'':
                case '\\':
                    texte += QChar(static_cast<char16_t>(e));
                    break;
                case 'x': {
                    if (i < octets.size() && ValeurHexa(static_cast<unsigned char>(octets[i])) >= 0) {
                        char16_t code = 0;
                        for (int h; i < octets.size() &&
                                    (h = ValeurHexa(static_cast<unsigned char>(octets[i]))) >= 0;
                             ++i)
                            code = static_cast<char16_t>(code * 16 + h);
                        texte += QChar(code);
                    }
                    break;
                }
                default:
                    if (e >= '0' && e <= '7') {
                        char16_t code = static_cast<char16_t>(e - '0');
                        for (; i < octets.size() && octets[i] >= '0' && octets[i] <= '7'; ++i)
                            code = static_cast<char16_t>(code * 8 + (octets[i] - '0'));
                        texte += QChar(code);
                    }
                    // Any other escaped character is left out.
                    break;
            }
            garde = texte.size();
        } else if (c == '"') {
            ++i;
            cite = true;
            guillemets = !guillemets;
            if (!guillemets) sauterBlancs();
            garde = texte.size();
        } else {
            std::size_t j = i + 1;
            while (j < octets.size() && octets[j] != '\\' && octets[j] != '"')
                ++j;
            texte += DepuisUtf8(octets.substr(i, j - i));
            i = j;
        }
    }
    if (!cite) {
        qsizetype n = texte.size();
        while (n > garde && (texte[n - 1] == u' ' || texte[n - 1] == u'\t'))
            --n;
        texte.truncate(n);
    }
    return texte;
}

// The forms of a text that starts with "@".
QString SansArobase(const QString& texte) {
    if (!texte.startsWith(u'@')) return texte;
    if (texte.endsWith(u')')) {
        if (texte.startsWith(QLatin1String("@String("))) return texte.sliced(8).chopped(1);
        if (texte.startsWith(QLatin1String("@ByteArray("))) {
            const QByteArray octets = texte.sliced(11).chopped(1).toLatin1();
            return DepuisUtf8(std::string_view(octets.constData(), static_cast<std::size_t>(octets.size())));
        }
        if (texte == QLatin1String("@Invalid()")) return QString();
    }
    if (texte.startsWith(QLatin1String("@@"))) return texte.sliced(1);
    return texte;
}

QByteArray EncoderValeur(QString texte) {
    if (texte.contains(QChar(u'\0')))
        texte = QLatin1String("@String(") + texte + u')';
    else if (texte.startsWith(u'@'))
        texte.prepend(u'@');
    QByteArray octets;
    QString suite;  // characters written as they are, in UTF-8
    const auto vider = [&] {
        octets += suite.toUtf8();
        suite.clear();
    };
    bool guillemets = false;
    bool echapperChiffre = false;  // after \0 or \x..., a hexadecimal digit would join the escape
    for (const QChar qc : texte) {
        const char16_t c = qc.unicode();
        if (c == u';' || c == u',' || c == u'=') guillemets = true;
        if (echapperChiffre && ValeurHexa(c) >= 0) {
            vider();
            octets += "\\x" + QByteArray::number(c, 16);
            continue;
        }
        echapperChiffre = false;
        const char* echappe = nullptr;
        switch (c) {
            case u'\0':
                echappe = "\\0";
                echapperChiffre = true;
                break;
            case u'\a':
                echappe = "\\a";
                break;
            case u'\b':
                echappe = "\\b";
                break;
            case u'\f':
                echappe = "\\f";
                break;
            case u'\n':
                echappe = "\\n";
                break;
            case u'\r':
                echappe = "\\r";
                break;
            case u'\t':
                echappe = "\\t";
                break;
            case u'\v':
                echappe = "\\v";
                break;
            case u'"':
                echappe = "\\\"";
                break;
            case u'\\':
                echappe = "\\\\";
                break;
            default:
                break;
        }
        if (echappe != nullptr) {
            vider();
            octets += echappe;
        } else if (c <= 0x1F) {
            vider();
            octets += "\\x" + QByteArray::number(c, 16);
            echapperChiffre = true;
        } else {
            suite += qc;
        }
    }
    vider();
    if (guillemets || octets.startsWith(' ') || octets.endsWith(' ')) octets = '"' + octets + '"';
    return octets;
}

// A section named "General" in any case of its ASCII letters (written "[%General]").
bool SectionGeneral(const std::u16string& section) {
    constexpr std::u16string_view general = u"general";
    if (section.size() != general.size()) return false;
    for (std::size_t i = 0; i < general.size(); ++i) {
        char16_t c = section[i];
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
        if (c != general[i]) return false;
    }
    return true;
}

TFichierIni::TChemin Segments(const QString& cle) {
    TFichierIni::TChemin segments;
    for (const QString& s : cle.split(u'/', Qt::SkipEmptyParts))
        segments.push_back(DeQString(s));
    return segments;
}

}  // namespace

TFichierIni::TFichierIni(std::string_view Octets) {
    if (Octets.substr(0, 3) == "\xEF\xBB\xBF") Octets.remove_prefix(3);
    while (!Octets.empty() && Octets.back() == '\0')
        Octets.remove_suffix(1);
    TChemin section;
    std::size_t debut = 0;
    while (debut < Octets.size()) {
        std::size_t fin = debut;
        while (fin < Octets.size() && Octets[fin] != '\n' && Octets[fin] != '\r')
            ++fin;
        const std::string_view ligne = Octets.substr(debut, fin - debut);
        debut = fin + (fin + 1 < Octets.size() && Octets[fin] == '\r' && Octets[fin + 1] == '\n' ? 2 : 1);
        const std::string_view texte = SansBlancs(ligne);
        if (texte.empty() || texte.front() == ';') continue;
        if (texte.front() == '[') {
            std::string_view nom = texte.substr(1, texte.find(';') - 1);
            nom = SansBlancs(nom.substr(0, nom.find(']')));
            const QString brut = DepuisUtf8(nom);
            if (brut.compare(QLatin1String("general"), Qt::CaseInsensitive) == 0)
                section.clear();
            else if (brut.compare(QLatin1String("%general"), Qt::CaseInsensitive) == 0)
                section = {DeQString(brut.sliced(1))};
            else
                section = Segments(DecoderCle(nom));
            continue;
        }
        // As the line is read: "\" takes the next character, a double quote opens or closes, "=" outside
        // quotes ends the key, ";" outside quotes starts a comment.
        std::size_t egal = std::string_view::npos;
        std::size_t finValeur = ligne.size();
        bool guillemets = false, barreFinale = false, virgule = false;
        for (std::size_t i = 0; i < ligne.size(); ++i) {
            const char c = ligne[i];
            if (c == '\\') {
                if (i + 1 == ligne.size()) barreFinale = true;
                ++i;
            } else if (c == '"') {
                guillemets = !guillemets;
            } else if (c == '=' && !guillemets && egal == std::string_view::npos) {
                egal = i;
            } else if (c == ',' && !guillemets && egal != std::string_view::npos) {
                virgule = true;
            } else if (c == ';' && !guillemets) {
                finValeur = i;
                break;
            }
        }
        if (egal == std::string_view::npos || egal > finValeur) continue;
        std::string_view cle = ligne.substr(0, egal);
        while (!cle.empty() && Blanc(cle.front()))
            cle.remove_prefix(1);
        while (!cle.empty() && (cle.back() == ' ' || cle.back() == '\t'))
            cle.remove_suffix(1);
        TChemin chemin = section;
        for (std::u16string& s : Segments(DecoderCle(cle)))
            chemin.push_back(std::move(s));
        if (chemin.size() == section.size()) continue;
        const std::string_view brut = ligne.substr(egal + 1, finValeur - egal - 1);
        // A hand-edited value that the escapes would join to the next lines or make a list: its own text.
        const QString valeur = SansArobase(guillemets || barreFinale || virgule ? DepuisUtf8(SansBlancs(brut))
                                                                                : DecoderValeur(brut));
        // A key given again, in any spelling, takes the later value where the first one stands.
        if (const std::ptrdiff_t i = Trouver(chemin); i >= 0)
            entrees_[static_cast<std::size_t>(i)].Valeur = DeQString(valeur);
        else
            Ajouter(TEntree{std::move(chemin), DeQString(valeur)});
    }
}

void TFichierIni::Ajouter(TEntree Entree) {
    index_.emplace(CleRepliee(Entree.Chemin, Entree.Chemin.size()), entrees_.size());
    for (std::size_t k = 0; k + 1 < Entree.Chemin.size(); ++k)
        groupes_.emplace(CleGroupe(Entree.Chemin, k), Entree.Chemin[k]);
    entrees_.push_back(std::move(Entree));
}

std::ptrdiff_t TFichierIni::Trouver(const TChemin& Chemin) const {
    const auto trouve = index_.find(CleRepliee(Chemin, Chemin.size()));
    return trouve != index_.end() ? static_cast<std::ptrdiff_t>(trouve->second) : -1;
}

std::optional<std::u16string> TFichierIni::Valeur(const TChemin& Chemin) const {
    const std::ptrdiff_t i = Trouver(Chemin);
    if (i < 0) return std::nullopt;
    return entrees_[static_cast<std::size_t>(i)].Valeur;
}

void TFichierIni::Definir(const TChemin& Chemin, std::u16string Valeur) {
    if (const std::ptrdiff_t i = Trouver(Chemin); i >= 0) {
        entrees_[static_cast<std::size_t>(i)].Valeur = std::move(Valeur);
        return;
    }
    // The groups it joins keep their spelling: the first key's under the same groups before them.
    TChemin chemin = Chemin;
    for (std::size_t k = 0; k + 1 < chemin.size(); ++k)
        if (const auto groupe = groupes_.find(CleGroupe(chemin, k)); groupe != groupes_.end())
            chemin[k] = groupe->second;
    Ajouter(TEntree{std::move(chemin), std::move(Valeur)});
}

bool TFichierIni::Supprimer(const TChemin& Chemin) {
    const std::ptrdiff_t i = Trouver(Chemin);
    if (i < 0) return false;
    std::vector<TEntree> entrees = std::move(entrees_);
    entrees.erase(entrees.begin() + i);
    entrees_.clear();
    index_.clear();
    groupes_.clear();
    for (TEntree& e : entrees)
        Ajouter(std::move(e));
    return true;
}

std::string TFichierIni::Octets() const {
    // The sections in the order their first key came, each with its keys in their order.
    std::vector<std::pair<std::u16string, std::vector<const TEntree*>>> sections;
    std::unordered_map<std::u16string, std::size_t> rangs;
    for (const TEntree& e : entrees_) {
        const std::u16string section = e.Chemin.size() > 1 ? e.Chemin.front() : std::u16string();
        // Every spelling of "General" is written "[%General]": one section, which reads back as one (keyed by
        // a name no segment has).
        const auto [rang, nouvelle] =
            rangs.emplace(SectionGeneral(section) ? std::u16string(u"/General") : section, sections.size());
        if (nouvelle) sections.emplace_back(section, std::vector<const TEntree*>());
        sections[rang->second].second.push_back(&e);
    }
    QByteArray octets;
    for (const auto& [section, entrees] : sections) {
        if (!octets.isEmpty()) octets += '\n';
        if (section.empty())
            octets += "[General]\n";
        else if (SectionGeneral(section))
            octets += "[%General]\n";
        else
            octets += '[' + EncoderCle(VersQString(section)) + "]\n";
        for (const TEntree* entree : entrees) {
            const TEntree& e = *entree;
            QString cle;
            for (std::size_t k = section.empty() ? 0 : 1; k < e.Chemin.size(); ++k) {
                if (!cle.isEmpty()) cle += u'/';
                cle += VersQString(e.Chemin[k]);
            }
            octets += EncoderCle(cle) + '=' + EncoderValeur(VersQString(e.Valeur)) + '\n';
        }
    }
    return octets.toStdString();
}

}  // namespace plateforme

// Core of the resource-string generator (drc_gen.cpp), kept in a header so that its rules can be tested.
//
// Reading: a source file is scanned as C++ text. Comments, character and string literals (raw ones too) and
// preprocessor lines (with their continuations) are skipped; every other occurrence of the identifier
// TV_CHAINE_RESSOURCE must read
//     TV_CHAINE_RESSOURCE ( Name , "literal" ["literal" ...] )
// with blanks and comments allowed between the pieces. The literals are ordinary or u8 literals; their
// escapes are decoded (\' \" \? \\ \a \b \f \n \r \t \v, octal \ooo, \xhh..., \uXXXX, \UXXXXXXXX, line
// splices) and the pieces joined. The bytes between the quotes are UTF-8 text.
//
// Assembling: each text is converted from UTF-8 to CP1252; a character CP1252 lacks, or bytes that are not
// UTF-8, stop the build with the file and the name. A name declared twice must carry the same text. Names
// are sorted in byte order and numbered from 65535 downward, so at most 55536 strings fit in five digits.
//
// Writing: the resource-string map (CP1252, each line ended by CR LF): a comment block, one line
// "#define <name> <identifier>" per string, then "STRINGTABLE", "BEGIN", one line per string made of a tab,
// the name, a comma, a tab and the text between double quotes, and "END". In the text a backslash becomes
// \\, a double quote \", CR \r and LF \n; every other byte is written as it is. The C++ unit written
// defines the functions of platform/files/ressources_programme.h over these tables, and UNatureExecutable
// = 1.
#pragma once

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace drc_gen {

// A failure that stops the build; the message names the file (and the line or string) at fault.
class ErreurGeneration : public std::runtime_error {
  public:
    explicit ErreurGeneration(const std::string& message) : std::runtime_error(message) {}
};

// A declaration found in a source file: its name, its text as written (UTF-8) and its line.
struct DeclarationTrouvee {
    std::string Nom;
    std::string TexteUtf8;
    int Ligne = 0;
};

// A string of the program, as written out.
struct ChaineProgramme {
    std::string Nom;
    std::int32_t Identifiant = 0;
    std::string TexteCp1252;
};

inline constexpr std::int32_t kPremierIdentifiant = 65535;
inline constexpr std::int32_t kDernierIdentifiant = 10000;
inline constexpr std::string_view kMacro = "TV_CHAINE_RESSOURCE";

namespace detail {

inline bool EstDebutIdentifiant(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
inline bool EstCaractereIdentifiant(char c) {
    return EstDebutIdentifiant(c) || (c >= '0' && c <= '9');
}
inline bool EstChiffreOctal(char c) {
    return c >= '0' && c <= '7';
}
inline int ValeurHexa(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

inline void AjouterUtf8(std::string& sortie, std::uint32_t point) {
    if (point < 0x80) {
        sortie += static_cast<char>(point);
    } else if (point < 0x800) {
        sortie += static_cast<char>(0xC0 | (point >> 6));
        sortie += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        sortie += static_cast<char>(0xE0 | (point >> 12));
        sortie += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        sortie += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        sortie += static_cast<char>(0xF0 | (point >> 18));
        sortie += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        sortie += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        sortie += static_cast<char>(0x80 | (point & 0x3F));
    }
}

// Walks a source text, skipping what cannot hold a declaration, and reads the declarations.
class Lecteur {
  public:
    Lecteur(std::string_view source, std::string_view fichier) : source_(source), fichier_(fichier) {}

    std::vector<DeclarationTrouvee> Lire() {
        std::vector<DeclarationTrouvee> trouvees;
        bool debutDeLigne = true;  // only blanks since the last line break
        while (pos_ < source_.size()) {
            const char c = source_[pos_];
            if (c == '\n') {
                ++ligne_;
                ++pos_;
                debutDeLigne = true;
                continue;
            }
            if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                ++pos_;
                continue;
            }
            if (c == '#' && debutDeLigne) {
                SauterDirective();
                continue;
            }
            debutDeLigne = false;
            if (SauterCommentaire()) continue;
            if (c == '"' || c == '\'') {
                SauterLitteral(c);
                continue;
            }
            if (c >= '0' && c <= '9') {
                SauterNombre();
                continue;
            }
            if (EstDebutIdentifiant(c)) {
                const std::size_t debut = pos_;
                while (pos_ < source_.size() && EstCaractereIdentifiant(source_[pos_]))
                    ++pos_;
                const std::string_view mot = source_.substr(debut, pos_ - debut);
                if (pos_ < source_.size() && source_[pos_] == '"' && EstPrefixeLitteral(mot)) {
                    if (mot.back() == 'R')
                        SauterLitteralBrut();
                    else
                        SauterLitteral('"');
                } else if (pos_ < source_.size() && source_[pos_] == '\'' && EstPrefixeLitteral(mot)) {
                    SauterLitteral('\'');
                } else if (mot == kMacro) {
                    trouvees.push_back(LireDeclaration());
                }
                continue;
            }
            ++pos_;
        }
        return trouvees;
    }

  private:
    [[noreturn]] void Echouer(const std::string& message) const {
        throw ErreurGeneration(std::string(fichier_) + ":" + std::to_string(ligne_) + ": " + message);
    }

    static bool EstPrefixeLitteral(std::string_view mot) {
        return mot == "u8" || mot == "u" || mot == "U" || mot == "L" || mot == "R" || mot == "u8R" ||
               mot == "uR" || mot == "UR" || mot == "LR";
    }

    // A comment at the position: skips it and answers true.
    bool SauterCommentaire() {
        if (source_.compare(pos_, 2, "//") == 0) {
            while (pos_ < source_.size() && source_[pos_] != '\n')
                ++pos_;
            return true;
        }
        if (source_.compare(pos_, 2, "/*") == 0) {
            const std::size_t fin = source_.find("*/", pos_ + 2);
            if (fin == std::string_view::npos) Echouer("unterminated comment");
            ligne_ += static_cast<int>(std::count(source_.begin() + pos_, source_.begin() + fin, '\n'));
            pos_ = fin + 2;
            return true;
        }
        return false;
    }

    // A preprocessor line, with its continuations and the comments it holds. Its quotes are not read as
    // literals, so that "#error don't" is not an unterminated one.
    void SauterDirective() {
        while (pos_ < source_.size()) {
            if (SauterCommentaire()) continue;
            const char c = source_[pos_];
            if (c == '\n') return;
            if (c == '\\' && pos_ + 1 < source_.size() &&
                (source_[pos_ + 1] == '\n' || source_.compare(pos_ + 1, 2, "\r\n") == 0)) {
                pos_ += source_[pos_ + 1] == '\n' ? 2 : 3;
                ++ligne_;
                continue;
            }
            ++pos_;
        }
    }

    // A number, digit separators and exponent signs included (1'000, 1e-5, 0x1p+3).
    void SauterNombre() {
        while (pos_ < source_.size()) {
            const char c = source_[pos_];
            if ((c == '+' || c == '-') && pos_ > 0 &&
                (source_[pos_ - 1] == 'e' || source_[pos_ - 1] == 'E' || source_[pos_ - 1] == 'p' ||
                 source_[pos_ - 1] == 'P')) {
                ++pos_;
            } else if (EstCaractereIdentifiant(c) || c == '.' ||
                       (c == '\'' && pos_ + 1 < source_.size() &&
                        EstCaractereIdentifiant(source_[pos_ + 1]))) {
                ++pos_;
            } else {
                return;
            }
        }
    }

    // A quoted literal starting at the position; answers the bytes between the quotes, escapes undecoded.
    std::string_view SauterLitteral(char guillemet) {
        const std::size_t debut = ++pos_;
        while (pos_ < source_.size()) {
            const char c = source_[pos_];
            if (c == guillemet) return source_.substr(debut, pos_++ - debut);
            if (c == '\\') {
                if (pos_ + 1 < source_.size() && source_[pos_ + 1] == '\n') ++ligne_;
                pos_ += 2;
                continue;
            }
            if (c == '\n') break;
            ++pos_;
        }
        Echouer("unterminated literal");
    }

    // R"delimiter( ... )delimiter" starting at the quote.
    void SauterLitteralBrut() {
        const std::size_t parenthese = source_.find('(', pos_);
        if (parenthese == std::string_view::npos) Echouer("malformed raw literal");
        // The closing sequence, appended piece by piece (a literal added to a temporary trips g++ 12's
        // -Wrestrict).
        std::string fin(1, ')');
        fin.append(source_.substr(pos_ + 1, parenthese - pos_ - 1)).append(1, '"');
        const std::size_t position = source_.find(fin, parenthese);
        if (position == std::string_view::npos) Echouer("unterminated raw literal");
        ligne_ += static_cast<int>(std::count(source_.begin() + pos_, source_.begin() + position, '\n'));
        pos_ = position + fin.size();
    }

    void SauterBlancs() {
        while (pos_ < source_.size()) {
            const char c = source_[pos_];
            if (c == '\n') {
                ++ligne_;
                ++pos_;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                ++pos_;
            } else if (!SauterCommentaire()) {
                return;
            }
        }
    }

    void Attendre(char attendu) {
        SauterBlancs();
        if (pos_ >= source_.size() || source_[pos_] != attendu)
            Echouer(std::string(kMacro) + ": '" + attendu + "' expected");
        ++pos_;
    }

    DeclarationTrouvee LireDeclaration() {
        DeclarationTrouvee declaration;
        declaration.Ligne = ligne_;
        Attendre('(');
        SauterBlancs();
        const std::size_t debut = pos_;
        while (pos_ < source_.size() && EstCaractereIdentifiant(source_[pos_]))
            ++pos_;
        if (pos_ == debut || !EstDebutIdentifiant(source_[debut]))
            Echouer(std::string(kMacro) + ": a name is expected");
        declaration.Nom = std::string(source_.substr(debut, pos_ - debut));
        Attendre(',');
        int morceaux = 0;
        for (;;) {
            SauterBlancs();
            if (source_.compare(pos_, 3, "u8\"") == 0) pos_ += 2;
            if (pos_ >= source_.size() || source_[pos_] != '"') break;
            const int ligneDuLitteral = ligne_;
            const std::string_view corps = SauterLitteral('"');
            try {
                declaration.TexteUtf8 += DecoderLitteral(corps);
            } catch (const ErreurGeneration& e) {
                ligne_ = ligneDuLitteral;
                Echouer(declaration.Nom + ": " + e.what());
            }
            ++morceaux;
        }
        if (morceaux == 0) Echouer(declaration.Nom + ": the text must be one or more string literals");
        if (pos_ >= source_.size() || source_[pos_] != ')') Echouer(declaration.Nom + ": ')' expected");
        ++pos_;
        return declaration;
    }

  public:
    // The bytes of an ordinary literal whose body (between the quotes) is Corps.
    static std::string DecoderLitteral(std::string_view corps) {
        std::string sortie;
        for (std::size_t i = 0; i < corps.size();) {
            const char c = corps[i];
            if (c != '\\') {
                sortie += c;
                ++i;
                continue;
            }
            if (i + 1 >= corps.size()) throw ErreurGeneration("lone backslash at the end of a literal");
            const char e = corps[i + 1];
            i += 2;
            switch (e) {
                case '\'':
                    sortie += '\'';
                    break;
                case '"':
                    sortie += '"';
                    break;
                case '?':
                    sortie += '?';
                    break;
                case '\\':
                    sortie += '\\';
                    break;
                case 'a':
                    sortie += '\a';
                    break;
                case 'b':
                    sortie += '\b';
                    break;
                case 'f':
                    sortie += '\f';
                    break;
                case 'n':
                    sortie += '\n';
                    break;
                case 'r':
                    sortie += '\r';
                    break;
                case 't':
                    sortie += '\t';
                    break;
                case 'v':
                    sortie += '\v';
                    break;
                case '\n':
                    break;  // line splice
                case '\r':
                    if (i < corps.size() && corps[i] == '\n') ++i;
                    break;
                case 'x': {
                    std::uint32_t valeur = 0;
                    const std::size_t debut = i;
                    while (i < corps.size() && ValeurHexa(corps[i]) >= 0) {
                        valeur = valeur * 16 + static_cast<std::uint32_t>(ValeurHexa(corps[i]));
                        if (valeur > 0xFF) throw ErreurGeneration("\\x escape out of range");
                        ++i;
                    }
                    if (i == debut) throw ErreurGeneration("\\x escape without digits");
                    sortie += static_cast<char>(valeur);
                    break;
                }
                case 'u':
                case 'U': {
                    const std::size_t chiffres = e == 'u' ? 4 : 8;
                    if (i + chiffres > corps.size()) throw ErreurGeneration("short universal character name");
                    std::uint32_t point = 0;
                    for (std::size_t k = 0; k < chiffres; ++k) {
                        const int v = ValeurHexa(corps[i + k]);
                        if (v < 0) throw ErreurGeneration("malformed universal character name");
                        point = point * 16 + static_cast<std::uint32_t>(v);
                    }
                    if (point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
                        throw ErreurGeneration("universal character name out of range");
                    i += chiffres;
                    AjouterUtf8(sortie, point);
                    break;
                }
                default:
                    if (EstChiffreOctal(e)) {
                        std::uint32_t valeur = static_cast<std::uint32_t>(e - '0');
                        for (int k = 0; k < 2 && i < corps.size() && EstChiffreOctal(corps[i]); ++k, ++i)
                            valeur = valeur * 8 + static_cast<std::uint32_t>(corps[i] - '0');
                        if (valeur > 0xFF) throw ErreurGeneration("octal escape out of range");
                        sortie += static_cast<char>(valeur);
                        break;
                    }
                    throw ErreurGeneration(std::string("unknown escape \\") + e);
            }
        }
        return sortie;
    }

  private:
    std::string_view source_;
    std::string_view fichier_;
    std::size_t pos_ = 0;
    int ligne_ = 1;
};

}  // namespace detail

// The declarations of one source file, in the order they appear. Throws ErreurGeneration.
inline std::vector<DeclarationTrouvee> LireDeclarations(std::string_view source, std::string_view fichier) {
    return detail::Lecteur(source, fichier).Lire();
}

// The bytes of an ordinary string literal whose body is Corps. Throws ErreurGeneration.
inline std::string DecoderLitteral(std::string_view corps) {
    return detail::Lecteur::DecoderLitteral(corps);
}

// Texte (UTF-8) in CP1252; false when Texte is not UTF-8 or holds a character CP1252 lacks.
inline bool Utf8VersCp1252(std::string_view texte, std::string& sortie) {
    sortie.clear();
    if (texte.empty()) return true;
    const iconv_t cd = iconv_open("CP1252", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw ErreurGeneration("iconv cannot convert UTF-8 to CP1252");
    std::string entree(texte);
    std::string tampon(entree.size(), '\0');  // CP1252 never needs more bytes than UTF-8
    char* in = entree.data();
    std::size_t resteEntree = entree.size();
    char* out = tampon.data();
    std::size_t resteSortie = tampon.size();
    const std::size_t resultat = iconv(cd, &in, &resteEntree, &out, &resteSortie);
    iconv_close(cd);
    if (resultat == static_cast<std::size_t>(-1) || resteEntree != 0) return false;
    tampon.resize(tampon.size() - resteSortie);
    sortie = std::move(tampon);
    return true;
}

// A text as the map writes it between its double quotes.
inline std::string EchapperTexteDrc(std::string_view texte) {
    std::string sortie;
    sortie.reserve(texte.size());
    for (const char c : texte) {
        switch (c) {
            case '\\':
                sortie += "\\\\";
                break;
            case '"':
                sortie += "\\\"";
                break;
            case '\r':
                sortie += "\\r";
                break;
            case '\n':
                sortie += "\\n";
                break;
            default:
                sortie += c;
        }
    }
    return sortie;
}

// The program's strings from the declarations of every file (file name -> declarations): converted,
// checked, sorted by name and numbered. Throws ErreurGeneration.
inline std::vector<ChaineProgramme> Assembler(
    const std::vector<std::pair<std::string, std::vector<DeclarationTrouvee>>>& fichiers) {
    struct Origine {
        std::string TexteUtf8;
        std::string Lieu;
        std::string TexteCp1252;
    };
    std::map<std::string, Origine> parNom;  // byte order
    for (const auto& [fichier, declarations] : fichiers) {
        for (const DeclarationTrouvee& d : declarations) {
            const std::string lieu = fichier + ":" + std::to_string(d.Ligne);
            const auto existant = parNom.find(d.Nom);
            if (existant != parNom.end()) {
                if (existant->second.TexteUtf8 != d.TexteUtf8)
                    throw ErreurGeneration(lieu + ": " + d.Nom +
                                           " is already declared with another text at " +
                                           existant->second.Lieu);
                continue;
            }
            Origine origine{d.TexteUtf8, lieu, {}};
            if (!Utf8VersCp1252(d.TexteUtf8, origine.TexteCp1252))
                throw ErreurGeneration(lieu + ": " + d.Nom +
                                       ": the text is not UTF-8 or holds a character that CP1252 lacks");
            parNom.emplace(d.Nom, std::move(origine));
        }
    }
    if (parNom.size() > static_cast<std::size_t>(kPremierIdentifiant - kDernierIdentifiant + 1))
        throw ErreurGeneration("too many resource strings for five-digit identifiers");
    std::vector<ChaineProgramme> chaines;
    chaines.reserve(parNom.size());
    std::int32_t identifiant = kPremierIdentifiant;
    for (auto& [nom, origine] : parNom)
        chaines.push_back(ChaineProgramme{nom, identifiant--, std::move(origine.TexteCp1252)});
    return chaines;
}

// The resource-string map of Chaines (sorted and numbered as Assembler answers them).
inline std::string TexteDrc(const std::vector<ChaineProgramme>& chaines) {
    std::string drc = "/* Resource strings of the program. Generated: do not edit. */\r\n";
    for (const ChaineProgramme& c : chaines)
        drc += "#define " + c.Nom + " " + std::to_string(c.Identifiant) + "\r\n";
    drc += "STRINGTABLE\r\nBEGIN\r\n";
    for (const ChaineProgramme& c : chaines)
        drc += "\t" + c.Nom + ",\t\"" + EchapperTexteDrc(c.TexteCp1252) + "\"\r\n";
    drc += "END\r\n";
    return drc;
}

// Bytes as a C++ string literal (quotes included): printable ASCII as it is, everything else in octal.
inline std::string LitteralCpp(std::string_view octets) {
    std::string sortie = "\"";
    for (const char c : octets) {
        const auto octet = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            sortie += '\\';
            sortie += c;
        } else if (octet >= 0x20 && octet < 0x7F && c != '?') {
            sortie += c;
        } else {
            char echappement[5];
            std::snprintf(echappement, sizeof echappement, "\\%03o", octet);
            sortie += echappement;
        }
    }
    return sortie + "\"";
}

// A string_view expression over Octets (embedded NULs kept).
inline std::string VueCpp(std::string_view octets) {
    return "std::string_view(" + LitteralCpp(octets) + ", " + std::to_string(octets.size()) + ")";
}

// The C++ unit defining the tables of platform/files/ressources_programme.h.
inline std::string SourceGeneree(const std::vector<ChaineProgramme>& chaines) {
    std::string s =
        "// The program's resource strings. Generated by drc_gen from the sources: do not edit.\n"
        "#include \"platform/files/ressources_programme.h\"\n\n"
        "namespace plateforme::detail {\n\nnamespace {\n\n";

    s += "constexpr std::string_view kDrc =\n";
    const std::string drc = TexteDrc(chaines);
    for (std::size_t debut = 0; debut < drc.size();) {
        std::size_t fin = drc.find('\n', debut);
        fin = fin == std::string::npos ? drc.size() : fin + 1;
        s += "    " + LitteralCpp(std::string_view(drc).substr(debut, fin - debut)) + "\n";
        debut = fin;
    }
    s += "    \"\";\n\n";

    if (!chaines.empty()) {
        s += "constexpr TNomChaineProgramme kNoms[] = {\n";
        for (const ChaineProgramme& c : chaines)
            s += "    {" + VueCpp(c.Nom) + ", " + std::to_string(c.Identifiant) + "},\n";
        s += "};\n\nconstexpr TTexteChaineProgramme kTextes[] = {\n";
        for (auto c = chaines.rbegin(); c != chaines.rend(); ++c)
            s += "    {" + std::to_string(c->Identifiant) + ", " + VueCpp(c->TexteCp1252) + "},\n";
        s += "};\n\n";
    }
    s += "}  // namespace\n\n";
    s += "std::string_view DrcGenere() { return kDrc; }\n";
    if (chaines.empty()) {
        s += "std::span<const TNomChaineProgramme> NomsChainesProgramme() { return {}; }\n";
        s += "std::span<const TTexteChaineProgramme> TextesChainesProgramme() { return {}; }\n";
    } else {
        s += "std::span<const TNomChaineProgramme> NomsChainesProgramme() { return kNoms; }\n";
        s += "std::span<const TTexteChaineProgramme> TextesChainesProgramme() { return kTextes; }\n";
    }
    s += "\n}  // namespace plateforme::detail\n\n";
    s += "extern const std::uint8_t UNatureExecutable = 1;\n";
    return s;
}

}  // namespace drc_gen

/*
 * Turns a pattern and a span of typed arguments into text, raising EConvertError when they do not
 * fit. FormaterTexte builds one TLecteur per call. Its Formater walks the pattern byte by byte,
 * copies plain bytes and hands each directive to Directive. Directive reads the index, left flag,
 * width and precision through Nombre, which takes an integer argument for each *. Convertir then
 * takes the value argument and converts it, and the width padding comes last. All steps share two
 * cursors, pos_ in the pattern and indice_ in the arguments, so * arguments are taken before the
 * value they size.
 */
#include "foundation/trace/traceur_format.h"

#include <cinttypes>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "foundation/text/code_page_erreur.h"

namespace {

// Ceiling on every index, width and precision, whether written or given by *. Checking it after
// each digit keeps the accumulated number far from int64 overflow.
constexpr int64_t kLimiteTaille = 1000000;

[[noreturn]] void Invalide(std::string_view format) {
    throw EConvertError("Format '" + std::string(format) + "' invalide ou incompatible avec l'argument");
}

class TLecteur {
  public:
    TLecteur(std::string_view format, std::span<const TArgumentFormat> arguments)
        : format_(format), arguments_(arguments) {}

    std::string Formater() {
        std::string resultat;
        while (pos_ < format_.size()) {
            const char c = format_[pos_++];
            if (c != '%') {
                resultat += c;
                continue;
            }
            // "%%" is checked before Directive, so "100%%" gives "100%" and takes no argument.
            if (pos_ < format_.size() && format_[pos_] == '%') {
                resultat += '%';
                ++pos_;
                continue;
            }
            Directive(resultat);
        }
        return resultat;
    }

  private:
    // An index set past the arguments by "n:" is caught only here, when its argument is taken.
    const TArgumentFormat& Suivant() {
        if (indice_ >= arguments_.size()) Invalide(format_);
        return arguments_[indice_++];
    }

    int64_t EntierSuivant() {
        const TArgumentFormat& a = Suivant();
        if (a.GenreArgument() != TArgumentFormat::Genre::Entier32 &&
            a.GenreArgument() != TArgumentFormat::Genre::Entier64)
            Invalide(format_);
        return a.Entier();
    }

    // A number, *, or nothing (-1).
    int64_t Nombre() {
        // A negative * value reads as -1, the same as an absent number, so it pads nothing. A *
        // value above the ceiling raises.
        if (pos_ < format_.size() && format_[pos_] == '*') {
            ++pos_;
            const int64_t n = EntierSuivant();
            if (n > kLimiteTaille) Invalide(format_);
            return n < 0 ? -1 : n;
        }
        int64_t n = -1;
        while (pos_ < format_.size() && format_[pos_] >= '0' && format_[pos_] <= '9') {
            n = (n < 0 ? 0 : n) * 10 + (format_[pos_++] - '0');
            if (n > kLimiteTaille) Invalide(format_);
        }
        return n;
    }

    void Directive(std::string& resultat) {
        // This number is provisional: followed by ':' it is the argument index, otherwise it is
        // the width.
        int64_t n = Nombre();
        if (pos_ < format_.size() && format_[pos_] == ':') {
            ++pos_;
            if (n < 0) Invalide(format_);
            // Later directives go on from here: "%1:s %0:s %s" with two texts takes the second,
            // then the first, then the second again.
            indice_ = static_cast<size_t>(n);
            n = Nombre();
        }
        bool gauche = false;
        // '-' is read only before any width digits. A '-' after digits is taken as the type and
        // raises.
        if (n < 0 && pos_ < format_.size() && format_[pos_] == '-') {
            gauche = true;
            ++pos_;
            n = Nombre();
        }
        const int64_t largeur = n;
        int64_t precision = -1;
        if (pos_ < format_.size() && format_[pos_] == '.') {
            ++pos_;
            // A '.' with no number, or a negative * precision, means precision 0.
            precision = Nombre();
            if (precision < 0) precision = 0;
        }
        if (pos_ >= format_.size()) Invalide(format_);
        // OR-ing 0x20 lower-cases an ASCII letter, so "%S" and "%D" act as "%s" and "%d".
        const char type = static_cast<char>(format_[pos_++] | 0x20);
        std::string texte = Convertir(type, precision);
        if (largeur > 0 && static_cast<int64_t>(texte.size()) < largeur) {
            const std::string blancs(static_cast<size_t>(largeur) - texte.size(), ' ');
            texte = gauche ? texte + blancs : blancs + texte;
        }
        resultat += texte;
    }

    static std::string AvecChiffresMinimum(std::string chiffres, int64_t precision) {
        // Zeros go after a leading minus: "-12" at precision 4 has 2 digits and becomes "-0012".
        const bool negatif = !chiffres.empty() && chiffres[0] == '-';
        const size_t nombre = chiffres.size() - (negatif ? 1 : 0);
        if (precision > 0 && static_cast<size_t>(precision) > nombre)
            chiffres.insert(negatif ? 1 : 0, static_cast<size_t>(precision) - nombre, '0');
        return chiffres;
    }

    double FlottantSuivant() {
        const TArgumentFormat& a = Suivant();
        if (a.GenreArgument() != TArgumentFormat::Genre::Flottant) Invalide(format_);
        return a.Flottant();
    }

    std::string Convertir(char type, int64_t precision) {
        char tampon[64];
        switch (type) {
            case 'd': {
                return AvecChiffresMinimum(std::to_string(EntierSuivant()), precision);
            }
            case 'u':
            case 'x': {
                const TArgumentFormat& a = Suivant();
                uint64_t v;
                // A 32-bit argument goes through uint32_t, so -1 prints as 4294967295 or FFFFFFFF
                // rather than as a 64-bit pattern.
                if (a.GenreArgument() == TArgumentFormat::Genre::Entier32)
                    v = static_cast<uint32_t>(a.Entier());
                else if (a.GenreArgument() == TArgumentFormat::Genre::Entier64)
                    v = static_cast<uint64_t>(a.Entier());
                else
                    Invalide(format_);
                std::snprintf(tampon, sizeof tampon, type == 'u' ? "%" PRIu64 : "%" PRIX64, v);
                return AvecChiffresMinimum(tampon, precision);
            }
            case 'f':
            case 'n': {
                const double v = FlottantSuivant();
                const int p = static_cast<int>(precision < 0 ? 2 : std::min<int64_t>(precision, 18));
                std::string texte = Fixe(v, p);
                if (type == 'n') Grouper(texte);
                return texte;
            }
            case 'e': {
                const double v = FlottantSuivant();
                // The precision is 15 digits when absent or above 18, and 0 becomes 1, since a
                // mantissa needs one digit. The g case below uses the same rule.
                const int p =
                    static_cast<int>(precision < 0 || precision > 18 ? 15 : std::max<int64_t>(precision, 1));
                return Scientifique(v, p, false);
            }
            case 'g': {
                const double v = FlottantSuivant();
                const int p =
                    static_cast<int>(precision < 0 || precision > 18 ? 15 : std::max<int64_t>(precision, 1));
                return General(v, p);
            }
            case 'p': {
                const TArgumentFormat& a = Suivant();
                if (a.GenreArgument() != TArgumentFormat::Genre::Pointeur) Invalide(format_);
                // The field is zero-padded to 16 digits, so a null pointer prints as sixteen
                // zeros.
                std::snprintf(tampon, sizeof tampon, "%016" PRIXPTR,
                              reinterpret_cast<uintptr_t>(a.Pointeur()));
                return tampon;
            }
            case 's': {
                const TArgumentFormat& a = Suivant();
                if (a.GenreArgument() != TArgumentFormat::Genre::Texte) Invalide(format_);
                std::string_view t = a.Texte();
                if (precision >= 0 && static_cast<size_t>(precision) < t.size())
                    t = t.substr(0, static_cast<size_t>(precision));
                return std::string(t);
            }
            default:
                Invalide(format_);
        }
    }

    static void EcrireFormate(char* Destination, size_t Taille, const char* Format, ...) {
        va_list arguments;
        va_start(arguments, Format);
        std::vsnprintf(Destination, Taille, Format, arguments);
        va_end(arguments);
    }

    static std::string NonFini(double v) {
        // Non-finite values are spelled here for every floating type, so precision and grouping
        // never touch them.
        if (std::isnan(v)) return "NAN";
        return v < 0 ? "-INF" : "INF";
    }

    static std::string Fixe(double v, int precision) {
        if (!std::isfinite(v)) return NonFini(v);
        // Measured, then written into a string of that size; the second call goes through vsnprintf, as
        // the compiler cannot see that the first call's answer sizes the destination.
        const int n = std::snprintf(nullptr, 0, "%.*f", precision, v);
        if (n <= 0) return std::string();
        std::string texte(static_cast<size_t>(n) + 1, '\0');
        EcrireFormate(texte.data(), texte.size(), "%.*f", precision, v);
        texte.resize(static_cast<size_t>(n));
        return texte;
    }

    static void Grouper(std::string& texte) {
        // Grouping runs leftward from the point (or the end) and stops at any minus. "1234567.89"
        // gets commas at 4 and then at 1, giving "1,234,567.89". "-999.0" has only three digits
        // and gets none.
        const size_t debut = (!texte.empty() && texte[0] == '-') ? 1 : 0;
        size_t fin = texte.find('.');
        if (fin == std::string::npos) fin = texte.size();
        for (size_t i = fin; i > debut + 3; i -= 3)
            texte.insert(i - 3, 1, ',');
    }

    // Mantissa with precision significant digits, "E", sign, at least three exponent digits; without the
    // trailing zeros of the mantissa when compact.
    static std::string Scientifique(double v, int precision, bool compact) {
        if (!std::isfinite(v)) return NonFini(v);
        char tampon[64];
        // precision-1 decimals give precision significant digits: 1.5 at 15 gives
        // "1.50000000000000E+00".
        std::snprintf(tampon, sizeof tampon, "%.*E", precision - 1, v);
        std::string texte = tampon;
        const size_t e = texte.find('E');
        std::string mantisse = texte.substr(0, e);
        // The exponent is re-read as an integer so it can be rewritten with at least three digits:
        // "E+00" becomes "E+000" and "E-03" becomes "E-003".
        const int exposant = std::stoi(texte.substr(e + 1));
        // Only a mantissa with a point is trimmed: "1.00000000000000" becomes "1", which is how
        // 1e20 prints as "1E+020".
        if (compact && mantisse.find('.') != std::string::npos) {
            while (mantisse.back() == '0')
                mantisse.pop_back();
            if (mantisse.back() == '.') mantisse.pop_back();
        }
        std::snprintf(tampon, sizeof tampon, "E%c%03d", exposant < 0 ? '-' : '+', std::abs(exposant));
        return mantisse + tampon;
    }

    static std::string General(double v, int precision) {
        if (!std::isfinite(v)) return NonFini(v);
        if (v == 0) return "0";
        char tampon[64];
        std::snprintf(tampon, sizeof tampon, "%.*E", precision - 1, v);
        // The exponent is taken from the value rounded to precision digits, so a value that rounds
        // up to a power of ten is judged by its new exponent.
        const int exposant = std::stoi(std::string(tampon).substr(std::string(tampon).find('E') + 1));
        // 0.00001 has exponent -5 and stays fixed, while 0.000001 has -6 and becomes "1E-006".
        // 1e20 at 15 digits has exponent 20, above 14, and goes scientific.
        if (exposant < -5 || exposant >= precision) return Scientifique(v, precision, true);
        // The decimals keep precision significant digits: 100, with exponent 2, gets 12 decimals.
        // The trimming below then turns "100.000000000000" into "100".
        std::string texte = Fixe(v, std::max(0, precision - 1 - exposant));
        if (texte.find('.') != std::string::npos) {
            while (texte.back() == '0')
                texte.pop_back();
            if (texte.back() == '.') texte.pop_back();
        }
        return texte;
    }

    std::string_view format_;
    std::span<const TArgumentFormat> arguments_;
    size_t pos_ = 0;
    size_t indice_ = 0;
};

}  // namespace

std::string FormaterTexte(std::string_view Format, std::span<const TArgumentFormat> Arguments) {
    return TLecteur(Format, Arguments).Formater();
}

/*
 * Implements the stored-duration helpers and the debugging formatter. Every comparison funnels
 * into ComparerValeurs, which settles NaN and infinities first and only then applies the relative
 * tolerance. EnChaine writes the general-format number, then splits the absolute value through the
 * chain of factors in kUnites. In that chain, each factor turns the fraction left by one unit into
 * the next smaller unit. EssayerLireDuree matches the three special texts verbatim, then checks
 * the shape of the leading token with EstNombre before handing it to std::from_chars; DepuisChaine
 * turns a failed reading into an error result.
 */
#include "foundation/system/duree_stockee.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "foundation/results/erreur_chaine_en_duree.h"

TV_DEFINIR_CLASSE(TCustomFormateurDuree, TObject)
TV_DEFINIR_CLASSE(TFormateurDureePourDebogage, TCustomFormateurDuree)

namespace {

// Serves both as the relative factor and as the absolute floor of the equality tolerance.
constexpr double kResolution = 1e-12;
// The text of the largest double in the general number format, read as a long double.
constexpr long double kPlusGrandEcrit = 1.79769313486232E308L;

std::int8_t ComparerValeurs(double a, double b) noexcept {
    const bool nanA = std::isnan(a);
    const bool nanB = std::isnan(b);
    // Two NaNs are equal; a lone NaN compares greater, so NaN sorts after every number.
    if (nanA || nanB) return nanA == nanB ? 0 : (nanA ? 1 : -1);
    if (a == b) return 0;
    // The tolerance would be infinite next to an infinity.
    if (std::isinf(a) || std::isinf(b)) return a < b ? -1 : 1;
    // Relative to the smaller magnitude, with a floor. For 1e6 and 1e6 + 5e-7 the tolerance is
    // 1e-6, so they are equal; 1e6 + 2e-6 is not. Near 0 the floor gives 1e-12.
    const double tolerance = std::max(std::min(std::fabs(a), std::fabs(b)) * kResolution, kResolution);
    if (std::fabs(a - b) <= tolerance) return 0;
    return a < b ? -1 : 1;
}

// The whole number n (a truncated double, n >= 0) in decimal digits, exactly, however large.
std::string TexteEntier(double n) {
    // Fixed notation of the largest double needs 309 digits, well within this buffer.
    char tampon[400];
    // Fixed format with precision 0 gives the integer digits with no decimal point, all of them
    // exact: 1e20 becomes "100000000000000000000".
    const auto r = std::to_chars(tampon, tampon + sizeof tampon, n, std::chars_format::fixed, 0);
    return std::string(tampon, r.ptr);
}

struct Unite {
    double facteur;
    const char* singulier;
    const char* pluriel;
};

// Each factor converts the fraction left by the row above. Days are taken whole, then the fraction
// times 24 gives hours, times 60 minutes, times 60 seconds and times 1000 milliseconds. Anything
// below a millisecond is not written.
constexpr Unite kUnites[] = {
    {1, "jour", "jours"},
    {24, "heure", "heures"},
    {60, "minute", "minutes"},
    {60, "seconde", "secondes"},
    {1000, "milli-seconde", "milli-secondes"},
};

bool EstChiffre(char c) {
    return c >= '0' && c <= '9';
}

// True when t is [+|-]digits[.digits][(E|e)[+|-]digits] with a digit on at least one side of the ".".
bool EstNombre(std::string_view t) {
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t chiffres = 0;
    while (i < t.size() && EstChiffre(t[i]))
        ++i, ++chiffres;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && EstChiffre(t[i]))
            ++i, ++chiffres;
    }
    // A digit is needed before or after the point, so "." and "e5" fail while ".5" and "5." pass.
    if (chiffres == 0) return false;
    if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        std::size_t exposant = 0;
        while (i < t.size() && EstChiffre(t[i]))
            ++i, ++exposant;
        // An exponent marker needs at least one digit after its optional sign, so "1e" fails.
        if (exposant == 0) return false;
    }
    // Any character left over, as in "1.5x" or "0x10", makes the token fail.
    return i == t.size();
}

}  // namespace

void Initialiser(TypeDureeStockee& D, double Valeur) noexcept {
    D.Valeur = Valeur;
}

double Valeur(const TypeDureeStockee& D) noexcept {
    return D.Valeur;
}

void Copier(const TypeDureeStockee& Source, TypeDureeStockee& Destination) noexcept {
    Destination.Valeur = Source.Valeur;
    // The reference never travels: the source's is not copied and the destination's is cleared.
    Destination.Reference = nullptr;
}

bool EstNaN(const TypeDureeStockee& D) noexcept {
    return std::isnan(D.Valeur);
}

bool EstInfinie(const TypeDureeStockee& D) noexcept {
    return std::isinf(D.Valeur);
}

std::int8_t Comparer(const TypeDureeStockee& D1, const TypeDureeStockee& D2) noexcept {
    return ComparerValeurs(D1.Valeur, D2.Valeur);
}

std::int8_t ComparerA(const TypeDureeStockee& D, double X) noexcept {
    return ComparerValeurs(D.Valeur, X);
}

bool EgaleA(const TypeDureeStockee& D, double X) noexcept {
    return ComparerA(D, X) == 0;
}

bool SuperieureA(const TypeDureeStockee& D, double X) noexcept {
    return ComparerA(D, X) == 1;
}

double Multiplier(const TypeDureeStockee& D, std::int32_t N) noexcept {
    // N is converted first, so the product is a double multiplication. For example, 0.25 times
    // -2147483648 gives -536870912 exactly.
    return static_cast<double>(N) * D.Valeur;
}

std::string TFormateurDureePourDebogage::EnChaine(const TypeDureeStockee& D) const {
    double valeur = D.Valeur;
    if (std::isnan(valeur)) return "NAN";
    if (std::isinf(valeur)) return valeur > 0 ? "+ infini" : "- infini";
    // Anything within the tolerance of 0, such as 1e-13 or -0.0, prints as "0" with no split.
    if (ComparerValeurs(valeur, 0.0) == 0) return "0";

    std::string texte = detail::TexteNombreGeneral(valeur) + " soit";
    if (valeur < 0) {
        texte += "- ";
        valeur = -valeur;
    }
    double reste = valeur;
    // Traced for 3.0625: 3 whole days leave 0.0625; times 24 is 1.5, giving 1 hour and leaving
    // 0.5; times 60 is 30 minutes. Seconds and milliseconds are then 0 and skipped.
    for (const Unite& u : kUnites) {
        reste *= u.facteur;
        const double n = std::trunc(reste);
        reste -= n;
        // Zero parts are left out, so 2e-12, which is not within tolerance of 0 but below a
        // millisecond, prints as "2E-12 soit".
        if (n == 0) continue;
        if (n == 1) {
            texte += " 1 ";
            texte += u.singulier;
        } else {
            texte += ' ';
            texte += TexteEntier(n);
            texte += ' ';
            texte += u.pluriel;
        }
    }
    return texte;
}

bool TFormateurDureePourDebogage::EssayerLireDuree(std::string_view Texte, TypeDureeStockee& D) {
    // The special texts must match exactly, case and spacing included; "nan" or "+ infini " fall
    // to the numeric path and fail there.
    if (Texte == "NAN") {
        D.Valeur = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    if (Texte == "+ infini") {
        D.Valeur = std::numeric_limits<double>::infinity();
        return true;
    }
    if (Texte == "- infini") {
        D.Valeur = -std::numeric_limits<double>::infinity();
        return true;
    }
    // With no space, find gives npos and substr takes the whole text. An empty leading token, as
    // for " 1.5", fails in EstNombre.
    std::string_view nombre = Texte.substr(0, Texte.find(' '));
    // Set before any check, so every path that returns false leaves D.Valeur NaN.
    D.Valeur = std::numeric_limits<double>::quiet_NaN();
    if (!EstNombre(nombre)) return false;
    // from_chars reads no leading "+".
    if (nombre.front() == '+') nombre.remove_prefix(1);
    const char* const fin = nombre.data() + nombre.size();
    double valeur = 0;
    const auto r = std::from_chars(nombre.data(), fin, valeur, std::chars_format::general);
    // Success needs the whole token consumed.
    if (r.ec == std::errc{} && r.ptr == fin) {
        D.Valeur = valeur;
        return true;
    }
    // Only a range error goes on. That covers both overflow, like 1e400, and underflow, like
    // 1e-400.
    if (r.ec != std::errc::result_out_of_range) return false;
    // Out of the double's range. The largest doubles are written rounded up to 15 digits, just past the
    // largest double (1.79769313486232E308): such a text reads back as the largest double rather than
    // failing. A number too small for a double reads as its nearest double, 0 or subnormal.
    long double large = 0;
    // The second reading, as long double, sorts out the range cases. 1e-400 converts to 0 (or -0
    // with its sign), and 1.79769313486232E308 clamps to the largest double. 1.79769313486233E308
    // and 1e400 exceed kPlusGrandEcrit and fail. 1e5000 does not read at all.
    const auto rl = std::from_chars(nombre.data(), fin, large, std::chars_format::general);
    if (rl.ec != std::errc{} || rl.ptr != fin || std::fabs(large) > kPlusGrandEcrit) return false;
    constexpr double kMax = std::numeric_limits<double>::max();
    // Values between the largest double and kPlusGrandEcrit clamp to plus or minus the largest
    // double instead of becoming infinite.
    if (std::fabs(large) <= kMax)
        D.Valeur = static_cast<double>(large);
    else
        D.Valeur = large < 0 ? -kMax : kMax;
    return true;
}

TResultat* TFormateurDureePourDebogage::DepuisChaine(std::string_view Texte, TypeDureeStockee& D) const {
    if (EssayerLireDuree(Texte, D)) return nullptr;
    // D is already NaN from the failed reading; the error gets the text and an empty complement.
    return CreerResultat<TErreurChaineEnDuree>(std::string(Texte), std::string());
}

std::string detail::MessageErreurChaineEnDuree(std::string_view Texte, std::string_view Complement) {
    std::string message = plateforme::ChargerChaineRessource(FormateurDuree_RS_ErreurChaineEnDuree_S);
    const std::size_t position = message.find("%s");
    // The text is inserted as is, so a text that itself contains "%s" is not expanded again.
    message.replace(position, 2, Texte);
    if (!Complement.empty()) {
        message += ' ';
        message += Complement;
    }
    return message;
}

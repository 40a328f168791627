#include "platform/text/texte_locale.h"

#include <gtest/gtest.h>
#include <unicode/ucnv.h>
#include <unicode/ucol.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <latch>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace plateforme {
namespace {

// The order as the collator gives it, on texts converted by ICU's own CP1252 converter: the reference every
// answer of ComparerTexteLocale is checked against. Not thread-safe (the converter keeps state).
class Reference {
  public:
    Reference() {
        UErrorCode code = U_ZERO_ERROR;
        collateur_ = ucol_open("fr", &code);
        ucol_setAttribute(collateur_, UCOL_STRENGTH, UCOL_SECONDARY, &code);
        ucol_setAttribute(collateur_, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &code);
        convertisseur_ = ucnv_open("windows-1252", &code);
        if (U_FAILURE(code)) {
            ADD_FAILURE() << "ICU: " << u_errorName(code);
            std::abort();
        }
    }
    ~Reference() {
        ucnv_close(convertisseur_);
        ucol_close(collateur_);
    }
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;

    std::u16string EnUnicode(std::string_view texte) const {
        std::u16string u(texte.size() * 2 + 1, u'\0');
        UErrorCode code = U_ZERO_ERROR;
        const int32_t n = ucnv_toUChars(convertisseur_, u.data(), static_cast<int32_t>(u.size()),
                                        texte.data(), static_cast<int32_t>(texte.size()), &code);
        EXPECT_FALSE(U_FAILURE(code)) << u_errorName(code);
        u.resize(static_cast<std::size_t>(n));
        return u;
    }

    int Signe(std::string_view a, std::string_view b) const {
        const std::u16string ua = EnUnicode(a);
        const std::u16string ub = EnUnicode(b);
        return Signe(ua, ub);
    }
    int Signe(const std::u16string& a, const std::u16string& b) const {
        return ucol_strcoll(collateur_, a.data(), static_cast<int32_t>(a.size()), b.data(),
                            static_cast<int32_t>(b.size()));
    }

    // Word sort: the hyphen and the apostrophe become a control character, which the collator ignores
    // completely (and which breaks a contraction as they would); between texts then equal, their
    // (position, character) pairs decide, a shorter sequence first.
    std::u16string EnUnicodeMots(std::string_view texte) const {
        std::u16string u = EnUnicode(texte);
        std::replace_if(
            u.begin(), u.end(), [](char16_t c) { return c == u'-' || c == u'\''; }, u'\x01');
        return u;
    }
    static std::vector<std::pair<std::size_t, char>> Speciaux(std::string_view texte) {
        std::vector<std::pair<std::size_t, char>> speciaux;
        for (std::size_t i = 0; i < texte.size(); ++i) {
            if (texte[i] == '-' || texte[i] == '\'') speciaux.emplace_back(i, texte[i]);
        }
        return speciaux;
    }
    int SigneMots(std::string_view a, std::string_view b) const {
        const int r = Signe(EnUnicodeMots(a), EnUnicodeMots(b));
        if (r != 0) return r;
        const auto sa = Speciaux(a);
        const auto sb = Speciaux(b);
        return sa < sb ? -1 : (sb < sa ? 1 : 0);
    }

    std::string CleDeTri(std::string_view texte) const { return CleDeTri(EnUnicode(texte)); }
    std::string CleDeTriMots(std::string_view texte) const {
        std::string cle = CleDeTri(EnUnicodeMots(texte));
        cle.push_back('\0');  // the sort key holds no zero byte: the specials follow it
        for (const auto& [position, c] : Speciaux(texte)) {
            for (int decalage = 24; decalage >= 0; decalage -= 8)
                cle.push_back(static_cast<char>(1 + ((position >> decalage) & 0x7F)));
            cle.push_back(c);
        }
        return cle;
    }

    std::string CleDeTri(const std::u16string& u) const {
        std::string cle(64, '\0');
        for (;;) {
            const int32_t n =
                ucol_getSortKey(collateur_, u.data(), static_cast<int32_t>(u.size()),
                                reinterpret_cast<uint8_t*>(cle.data()), static_cast<int32_t>(cle.size()));
            if (static_cast<std::size_t>(n) <= cle.size()) {
                cle.resize(static_cast<std::size_t>(n));
                return cle;
            }
            cle.resize(static_cast<std::size_t>(n));
        }
    }

  private:
    UCollator* collateur_ = nullptr;
    UConverter* convertisseur_ = nullptr;
};

const Reference& Icu() {
    static const Reference reference;
    return reference;
}

std::string Montrer(std::string_view texte) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string s = "\"";
    for (const unsigned char c : texte) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            s += static_cast<char>(c);
        } else {
            s += "\\x";
            s += kHex[c >> 4];
            s += kHex[c & 0xF];
        }
    }
    return s + "\"";
}

// The two orders: what each routine answers and what ICU gives for it.
enum class Ordre { Chaines, Mots };

int Comparer(Ordre ordre, std::string_view a, std::string_view b) {
    return ordre == Ordre::Chaines ? ComparerTexteLocale(a, b) : ComparerTexteLocaleMots(a, b);
}
int SigneIcu(Ordre ordre, std::string_view a, std::string_view b) {
    return ordre == Ordre::Chaines ? Icu().Signe(a, b) : Icu().SigneMots(a, b);
}

// Checks one pair against the reference, both ways round.
void VerifierCommeIcu(std::string_view a, std::string_view b, Ordre ordre = Ordre::Chaines) {
    const int attendu = SigneIcu(ordre, a, b);
    ASSERT_EQ(Comparer(ordre, a, b), attendu) << Montrer(a) << " vs " << Montrer(b);
    ASSERT_EQ(Comparer(ordre, b, a), -attendu) << Montrer(b) << " vs " << Montrer(a);
}

// Checks every pair of `textes` by sorting them in the reference order (by sort key) and comparing
// neighbours: both routines compare derived key sequences lexicographically, so each is a total preorder, and
// a total preorder that agrees with the reference on every pair of neighbours agrees with it on every pair.
void VerifierOrdreComplet(std::vector<std::string> textes, Ordre ordre = Ordre::Chaines) {
    std::vector<std::pair<std::string, std::string>> tries;
    tries.reserve(textes.size());
    for (std::string& t : textes)
        tries.emplace_back(ordre == Ordre::Chaines ? Icu().CleDeTri(t) : Icu().CleDeTriMots(t), std::move(t));
    std::sort(tries.begin(), tries.end());
    for (std::size_t k = 1; k < tries.size(); ++k) {
        const int attendu = tries[k - 1].first == tries[k].first ? 0 : -1;
        const std::string& a = tries[k - 1].second;
        const std::string& b = tries[k].second;
        ASSERT_EQ(Comparer(ordre, a, b), attendu) << Montrer(a) << " vs " << Montrer(b);
        ASSERT_EQ(Comparer(ordre, b, a), -attendu) << Montrer(b) << " vs " << Montrer(a);
    }
}

struct Cas {
    std::string_view a;
    std::string_view b;
    int attendu;
};

// Texts are CP1252 bytes: \xE9 é, \xC9 É, \xF4 ô, \x9C œ, \x8C Œ, \xE6 æ, \xDF ß, \x85 …, \x99 ™, \xB7 ·,
// \xAD soft hyphen, \x81 a byte the code page leaves undefined.
TEST(ComparerTexteLocale, CasDeReference) {
    using namespace std::string_view_literals;
    const Cas cas[] = {
        // case is ignored
        {"abc", "ABC", 0},
        {"\xC9LAN", "\xE9lan", 0},
        {"\x9C", "\x8C", 0},
        // empty texts and prefixes
        {"", "", 0},
        {"", "a", -1},
        {"abc", "abcd", -1},
        {"ABC", "abcd", -1},
        // accents are significant, after the letters
        {"e", "\xE9", -1},
        {"\xC9lan", "elan", 1},
        {"\xE9lan", "elbn", -1},
        {"\xE9", "\xE8", -1},
        // ligatures and expansions: equal letters, then the ligature after
        {"oe", "\x9C", -1},
        {"OE", "\x9C", -1},
        {"\x9C", "of", -1},
        {"ae", "\xE6", -1},
        {"ss", "\xDF", -1},
        {"\xDF", "st", -1},
        {"...", "\x85", 0},
        {"tm", "\x99", 0},
        {"1/4", "\xBC", -1},
        // punctuation and space are significant (string sort), before letters and digits
        {"co-op", "coop", -1},
        {"coop", "co-op", 1},
        {"l'eau", "leau", -1},
        {"a b", "ab", -1},
        {"a-b", "a'b", -1},
        {"9", "a", -1},
        {"10", "2", -1},
        // the middle dot after l is an accent of the l, elsewhere a punctuation mark
        {"ll", "l\xB7l", -1},
        {"L\xB7l", "l\xB7L", 0},
        {"l\xB7", "l.", -1},
        {"a\xB7", "a.", 1},
        {"l\xB7l", "lm", -1},
        {"l\xB7\xB7", "l\xB7", 1},
        // ignorable bytes: controls, soft hyphen, NUL, undefined bytes
        {"co\xADop", "coop", 0},
        {"a\x01"
         "b",
         "ab", 0},
        {"a\0b"sv, "ab", 0},
        {"a\x81", "a", 0},
        {"l\x01\xB7", "l\xB7", 1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(Montrer(c.a) + " vs " + Montrer(c.b));
        EXPECT_EQ(Icu().Signe(c.a, c.b), c.attendu) << "expected value disagrees with ICU";
        EXPECT_EQ(ComparerTexteLocale(c.a, c.b), c.attendu);
        EXPECT_EQ(ComparerTexteLocale(c.b, c.a), -c.attendu);
    }
}

TEST(ComparerTexteLocale, AccentsComparesDuDebutVersLaFin) {
    // "fr" does not compare accents backwards: the first accent decides.
    const std::vector<std::string> attendu = {"cote", "cot\xE9", "c\xF4te", "c\xF4t\xE9"};
    std::vector<std::string> tries = {"c\xF4t\xE9", "cot\xE9", "c\xF4te", "cote"};
    std::sort(tries.begin(), tries.end(),
              [](const std::string& a, const std::string& b) { return ComparerTexteLocale(a, b) < 0; });
    EXPECT_EQ(tries, attendu);
    for (std::size_t k = 1; k < attendu.size(); ++k)
        EXPECT_LT(Icu().Signe(attendu[k - 1], attendu[k]), 0);
}

TEST(ComparerTexteLocale, LongueurExplicite) {
    const char texte[] = "abcABC";
    EXPECT_EQ(ComparerTexteLocale(texte, 3, texte + 3, 3), 0);
    EXPECT_EQ(ComparerTexteLocale(texte, 2, texte + 3, 3), -1);
    EXPECT_EQ(ComparerTexteLocale(nullptr, 0, texte, 0), 0);
    EXPECT_EQ(ComparerTexteLocale(nullptr, 0, texte, 1), -1);
}

TEST(ComparerTexteLocale, TousLesCouplesDOctets) {
    for (int x = 0; x < 256; ++x) {
        for (int y = x; y < 256; ++y) {
            const char a = static_cast<char>(x);
            const char b = static_cast<char>(y);
            ASSERT_NO_FATAL_FAILURE(VerifierCommeIcu({&a, 1}, {&b, 1}));
        }
    }
}

// Characters whose pairs exercise expansions, accents, case, the middle-dot contraction, punctuation,
// ignorable bytes and symbols.
constexpr std::string_view kCaracteresChoisis =
    "aAeElLosSt0 -'./\xE9\xC9\xE8\xEA\xF4\x9C\x8C\xE6\xC6\xDF\xB7\x85\x99\xBC\x01\xAD\x81\xFF\x9F";

TEST(ComparerTexteLocale, TousLesCouplesDeTextesDeDeuxCaracteres) {
    std::vector<std::string> textes;
    for (const char x : kCaracteresChoisis) {
        for (const char y : kCaracteresChoisis)
            textes.push_back({x, y});
    }
    std::vector<std::u16string> unicode;
    for (const std::string& t : textes)
        unicode.push_back(Icu().EnUnicode(t));
    for (std::size_t i = 0; i < textes.size(); ++i) {
        for (std::size_t j = i; j < textes.size(); ++j) {
            const int attendu = Icu().Signe(unicode[i], unicode[j]);
            ASSERT_EQ(ComparerTexteLocale(textes[i], textes[j]), attendu)
                << Montrer(textes[i]) << " vs " << Montrer(textes[j]);
        }
    }
}

TEST(ComparerTexteLocale, TousLesTextesDAuPlusDeuxOctets) {
    std::vector<std::string> textes = {""};
    for (int x = 0; x < 256; ++x) {
        textes.push_back({static_cast<char>(x)});
        for (int y = 0; y < 256; ++y)
            textes.push_back({static_cast<char>(x), static_cast<char>(y)});
    }
    VerifierOrdreComplet(std::move(textes));
}

class TextesAleatoires {
  public:
    std::string Texte() {
        std::string t(std::uniform_int_distribution<std::size_t>(0, 12)(hasard_), '\0');
        for (char& c : t)
            c = Caractere();
        return t;
    }

    // A text near `t`: one character changed (often to a case or accent variant), added or removed.
    std::string Voisin(std::string t) {
        const std::size_t position = std::uniform_int_distribution<std::size_t>(0, t.size())(hasard_);
        switch (std::uniform_int_distribution<int>(0, 2)(hasard_)) {
            case 0:
                if (position < t.size()) {
                    t[position] = Caractere();
                    break;
                }
                [[fallthrough]];
            case 1:
                t.insert(t.begin() + static_cast<std::ptrdiff_t>(position), Caractere());
                break;
            default:
                if (position < t.size()) t.erase(position, 1);
        }
        return t;
    }

  private:
    char Caractere() {
        static constexpr std::string_view kAlphabet =
            "abcdeloszABCDELOSZ"                                                        // letters
            "\xE0\xE2\xE4\xE7\xE8\xE9\xEA\xEB\xEE\xEF\xF4\xF6\xF9\xFB\xFC\xFF"          // accented letters
            "\xC0\xC2\xC7\xC8\xC9\xCA\xCE\xD4\xD9\xDB\x9C\x8C\xE6\xC6\xDF\x8A\x9A\x9F"  // and more
            "0129"                                                                      // digits
            " -'.,;!?()/\xB7\x85\x92\x96\xAB\xBB"                                       // punctuation, space
            "\x01\xAD\x81\x99\xBC\x80";  // ignorable bytes, symbols
        return kAlphabet[std::uniform_int_distribution<std::size_t>(0, kAlphabet.size() - 1)(hasard_)];
    }

    std::mt19937 hasard_{20240611};
};

TEST(ComparerTexteLocale, TextesAleatoires) {
    TextesAleatoires generateur;
    for (int k = 0; k < 50000; ++k) {
        const std::string a = generateur.Texte();
        ASSERT_NO_FATAL_FAILURE(VerifierCommeIcu(a, generateur.Texte()));
        ASSERT_NO_FATAL_FAILURE(VerifierCommeIcu(a, generateur.Voisin(a)));
    }
    std::vector<std::string> textes;
    for (int k = 0; k < 10000; ++k) {
        textes.push_back(generateur.Texte());
        textes.push_back(generateur.Voisin(textes.back()));
    }
    VerifierOrdreComplet(std::move(textes));
}

// The shortcut of ComparerTexteLocale (the identical beginning skipped eight bytes at a time, then one
// primary weight per byte where both differing bytes have one) against the comparison by the weight
// tables alone: every pair of bytes as the first difference, at the start, after the first byte of the
// middle-dot contraction, and past an eight-byte step; then the end of the texts, the contraction's
// second byte, or a letter.
TEST(ComparerTexteLocale, RaccourciCommeLesTablesPourTousLesCouplesDOctets) {
    const std::string_view debuts[] = {"", "l", "ETUDIANT 0"};
    const std::string_view fins[] = {"", "\xB7", "a"};
    for (const std::string_view debut : debuts) {
        for (const std::string_view fin : fins) {
            std::string a = std::string(debut) + '\0' + std::string(fin);
            std::string b = a;
            const std::size_t i = debut.size();
            for (int x = 0; x < 256; ++x) {
                a[i] = static_cast<char>(x);
                for (int y = 0; y < 256; ++y) {
                    b[i] = static_cast<char>(y);
                    const int attendu =
                        detail::ComparerTexteLocaleTables(a.data(), a.size(), b.data(), b.size());
                    ASSERT_EQ(ComparerTexteLocale(a.data(), a.size(), b.data(), b.size()), attendu)
                        << Montrer(a) << " vs " << Montrer(b);
                }
            }
        }
    }
}

// Texts that differ first at every offset of a long beginning, against the tables and against the collator.
TEST(ComparerTexteLocale, RaccourciAChaquePositionDUnLongDebut) {
    const std::string debut = "Groupe de travaux dirig\xE9s num\xE9ro ";
    const std::string autres = "aAzZ\xE9\xC9\xB7 -'0\x01";
    for (std::size_t position = 0; position <= debut.size(); ++position) {
        for (const char c : autres) {
            std::string b = debut;
            if (position < b.size())
                b[position] = c;
            else
                b.push_back(c);
            const int attendu =
                detail::ComparerTexteLocaleTables(debut.data(), debut.size(), b.data(), b.size());
            ASSERT_EQ(ComparerTexteLocale(debut, b), attendu) << Montrer(b);
            ASSERT_EQ(ComparerTexteLocale(b, debut), -attendu) << Montrer(b);
            ASSERT_NO_FATAL_FAILURE(VerifierCommeIcu(debut, b));
        }
    }
}

// The same texts in both orders, side by side: string sort (the record store's short-string keys) and word
// sort (the text elements of arrays).
TEST(ComparerTexteLocaleMots, CasDeReferenceAvecLeTriDeChaines) {
    struct DeuxOrdres {
        std::string_view a;
        std::string_view b;
        int chaines;
        int mots;
    };
    const DeuxOrdres cas[] = {
        // the hyphen: set aside by word sort, so "mi-temps" sorts next to "mitemps", after "mise"
        {"mi-temps", "mise", -1, 1},
        {"mi-temps", "mitemps", -1, 1},
        {"mi-temps", "mitemps-", -1, -1},
        {"mi-temps", "mitempt", -1, -1},
        {"co-op", "coop", -1, 1},
        {"co-op", "coo-p", -1, -1},
        {"co-op", "CO-OP", 0, 0},
        {"co-op", "Coop", -1, 1},
        {"a-b-c", "a-bc", -1, 1},
        {"-", "", 1, 1},
        {"-", "a", -1, -1},
        // the apostrophe, as in "aujourd'hui"
        {"aujourd'hui", "aujourdhui", -1, 1},
        {"aujourd'hui", "aujourd hui", 1, 1},
        {"aujourd'hui", "AUJOURD'HUI", 0, 0},
        {"aujourd'hui", "aujourd-hui", 1, -1},
        {"l'\xE9t\xE9", "le", -1, 1},
        {"l'\xE9t\xE9", "l\xE9", -1, 1},
        {"l'\xE9t\xE9", "letz", -1, -1},
        // other punctuation and spaces stay significant in both orders
        {"a b", "ab", -1, -1},
        {"a.b", "ab", -1, -1},
        {"a\x96"
         "b",
         "ab", -1, -1},
        {"a\x92"
         "b",
         "ab", -1, -1},
        // accents and case as in string sort
        {"\xC9t\xE9", "ete", 1, 1},
        {"\xE9-t\xE9", "\xC9T\xC9", -1, 1},
        {"c\xF4te", "cot\xE9", 1, 1},
        {"\x9C"
         "uvre",
         "OEUVRE", 1, 1},
        // the middle-dot contraction: a hyphen between l and the dot breaks it, as a control character does
        {"l-\xB7", "l\xB7", 1, 1},
        {"l\x01\xB7", "l-\xB7", 1, -1},
    };
    for (const DeuxOrdres& c : cas) {
        SCOPED_TRACE(Montrer(c.a) + " vs " + Montrer(c.b));
        EXPECT_EQ(Icu().Signe(c.a, c.b), c.chaines) << "expected value disagrees with ICU";
        EXPECT_EQ(Icu().SigneMots(c.a, c.b), c.mots) << "expected value disagrees with the ICU reference";
        EXPECT_EQ(ComparerTexteLocale(c.a, c.b), c.chaines);
        EXPECT_EQ(ComparerTexteLocale(c.b, c.a), -c.chaines);
        EXPECT_EQ(ComparerTexteLocaleMots(c.a, c.b), c.mots);
        EXPECT_EQ(ComparerTexteLocaleMots(c.b, c.a), -c.mots);
    }
}

TEST(ComparerTexteLocaleMots, TousLesCouplesDOctets) {
    for (int x = 0; x < 256; ++x) {
        for (int y = x; y < 256; ++y) {
            const char a = static_cast<char>(x);
            const char b = static_cast<char>(y);
            ASSERT_NO_FATAL_FAILURE(VerifierCommeIcu({&a, 1}, {&b, 1}, Ordre::Mots));
        }
    }
}

TEST(ComparerTexteLocaleMots, TousLesTextesDAuPlusDeuxOctets) {
    std::vector<std::string> textes = {""};
    for (int x = 0; x < 256; ++x) {
        textes.push_back({static_cast<char>(x)});
        for (int y = 0; y < 256; ++y)
            textes.push_back({static_cast<char>(x), static_cast<char>(y)});
    }
    VerifierOrdreComplet(std::move(textes), Ordre::Mots);
}

TEST(ComparerTexteLocaleMots, TousLesTextesDeTroisCaracteresChoisis) {
    std::vector<std::string> textes;
    for (const char x : kCaracteresChoisis) {
        for (const char y : kCaracteresChoisis) {
            for (const char z : kCaracteresChoisis)
                textes.push_back({x, y, z});
        }
    }
    VerifierOrdreComplet(std::move(textes), Ordre::Mots);
}

TEST(ComparerTexteLocaleMots, TextesAleatoires) {
    TextesAleatoires generateur;
    for (int k = 0; k < 50000; ++k) {
        const std::string a = generateur.Texte();
        ASSERT_NO_FATAL_FAILURE(VerifierCommeIcu(a, generateur.Texte(), Ordre::Mots));
        ASSERT_NO_FATAL_FAILURE(VerifierCommeIcu(a, generateur.Voisin(a), Ordre::Mots));
    }
    std::vector<std::string> textes;
    for (int k = 0; k < 10000; ++k) {
        textes.push_back(generateur.Texte());
        textes.push_back(generateur.Voisin(textes.back()));
    }
    VerifierOrdreComplet(std::move(textes), Ordre::Mots);
}

// Texts equal in word sort hash alike: checked on neighbours and random pairs, and on the equal neighbours
// of a sorted run of random texts.
TEST(ComparerTexteLocaleMots, LesTextesEgauxOntLeMemeHachage) {
    TextesAleatoires generateur;
    std::vector<std::string> textes = {"abc",  "ABC",   "...",   "\x85",   "tm",
                                       "\x99", "co-op", "CO-OP", "a\x01b", "ab"};
    for (int k = 0; k < 20000; ++k) {
        textes.push_back(generateur.Texte());
        textes.push_back(generateur.Voisin(textes.back()));
    }
    std::sort(textes.begin(), textes.end(),
              [](const std::string& a, const std::string& b) { return ComparerTexteLocaleMots(a, b) < 0; });
    int egaux = 0;
    for (std::size_t k = 1; k < textes.size(); ++k) {
        if (ComparerTexteLocaleMots(textes[k - 1], textes[k]) != 0) continue;
        ++egaux;
        ASSERT_EQ(HacherTexteLocaleMots(textes[k - 1]), HacherTexteLocaleMots(textes[k]))
            << Montrer(textes[k - 1]) << " vs " << Montrer(textes[k]);
    }
    EXPECT_GT(egaux, 5);
    EXPECT_NE(HacherTexteLocaleMots("abc"), HacherTexteLocaleMots("abd"));
}

// The word-sort key orders texts exactly as ComparerTexteLocaleMots: checked on chosen pairs (hyphens,
// apostrophes, accents, case, contractions, ignorable bytes, prefixes, equal and empty texts), on random
// pairs and neighbours, and on every text of at most two bytes and of three chosen characters, sorted by key
// (both are total preorders, so agreeing on each pair of neighbours is agreeing on every pair).
int SigneCle(std::string_view a, std::string_view b) {
    std::string ca, cb;
    AjouterCleTexteLocaleMots(a, ca);
    AjouterCleTexteLocaleMots(b, cb);
    const int r = ca.compare(cb);  // std::string compares its chars as unsigned bytes (char_traits)
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

void VerifierCle(std::string_view a, std::string_view b) {
    ASSERT_EQ(SigneCle(a, b), ComparerTexteLocaleMots(a, b)) << Montrer(a) << " vs " << Montrer(b);
    ASSERT_EQ(SigneCle(b, a), ComparerTexteLocaleMots(b, a)) << Montrer(b) << " vs " << Montrer(a);
}

void VerifierClesTriees(std::vector<std::string> textes) {
    std::vector<std::pair<std::string, std::string>> tries;
    tries.reserve(textes.size());
    for (std::string& t : textes) {
        std::string cle;
        AjouterCleTexteLocaleMots(t, cle);
        tries.emplace_back(std::move(cle), std::move(t));
    }
    std::sort(tries.begin(), tries.end());
    for (std::size_t k = 1; k < tries.size(); ++k) {
        const int attendu = tries[k - 1].first == tries[k].first ? 0 : -1;
        ASSERT_EQ(ComparerTexteLocaleMots(tries[k - 1].second, tries[k].second), attendu)
            << Montrer(tries[k - 1].second) << " vs " << Montrer(tries[k].second);
    }
}

TEST(ComparerTexteLocaleMots, LaCleOrdonneCommeLaComparaison) {
    const std::vector<std::string> choisis = {
        "",           "-",           "'",          "--",          "'-",          "-'",
        "a",          "A",           "a-",         "-a",          "a'",          "'a",
        "mise",       "mitemps",     "mi-temps",   "MI-TEMPS",    "mi-temp",     "mi-tempss",
        "mitemps-",   "aujourd'hui", "aujourdhui", "AUJOURD'HUI", "aujourd-hui", "coop",
        "co-op",      "coo-p",       "CO-OP",      "co--op",      "c-o-o-p",     "\xE9t\xE9",
        "ete",        "\xC9T\xC9",   "\xE9te",     "et\xE9",      "c\xF4te",     "cote",
        "c\xF4t\xE9", "cot\xE9",     "\x9Cuvre",   "oeuvre",      "\x8Cuvre",    "l\xB7l",
        "L\xB7L",     "l\xB7",       "ll",         "l",           "a\x01\x62",   "ab",
        "a\xAD\x62",  "a\x81\x62",   "nom-12",     "nom-123",     "nom-1234",    "nom12",
        "nom",        "abc",         "abcd",       "ab",          "\x85",        "...",
        "\x99",       "tm"};
    for (std::size_t i = 0; i < choisis.size(); ++i) {
        for (std::size_t j = i; j < choisis.size(); ++j)
            ASSERT_NO_FATAL_FAILURE(VerifierCle(choisis[i], choisis[j]));
    }
    TextesAleatoires generateur;
    for (int k = 0; k < 20000; ++k) {
        const std::string a = generateur.Texte();
        ASSERT_NO_FATAL_FAILURE(VerifierCle(a, generateur.Texte()));
        ASSERT_NO_FATAL_FAILURE(VerifierCle(a, generateur.Voisin(a)));
    }
    std::vector<std::string> textes = {""};
    for (int x = 0; x < 256; ++x) {
        textes.push_back({static_cast<char>(x)});
        for (int y = 0; y < 256; ++y)
            textes.push_back({static_cast<char>(x), static_cast<char>(y)});
    }
    for (const char x : kCaracteresChoisis) {
        for (const char y : kCaracteresChoisis) {
            for (const char z : kCaracteresChoisis)
                textes.push_back({x, y, z});
        }
    }
    VerifierClesTriees(std::move(textes));
}

// The key is appended: what the key holds already stays in front.
TEST(ComparerTexteLocaleMots, LaCleSAjouteALaSuite) {
    std::string cle = "xy";
    AjouterCleTexteLocaleMots("a-b", cle);
    std::string seule;
    AjouterCleTexteLocaleMots("a-b", seule);
    EXPECT_EQ(cle, "xy" + seule);
}

// A UTF-16 text that CP1252 holds compares exactly as the same text in CP1252; other characters count as "?"
// and then decide by their units.
TEST(ComparerTexteLocaleMots, TextesLargesCommeLeursOctets) {
    UErrorCode code = U_ZERO_ERROR;
    UConverter* convertisseur = ucnv_open("windows-1252", &code);
    ASSERT_FALSE(U_FAILURE(code));
    const auto large = [&](std::string_view texte) {
        std::u16string u(texte.size() + 1, u'\0');
        UErrorCode erreur = U_ZERO_ERROR;
        const int32_t n = ucnv_toUChars(convertisseur, u.data(), static_cast<int32_t>(u.size()), texte.data(),
                                        static_cast<int32_t>(texte.size()), &erreur);
        u.resize(static_cast<std::size_t>(n));
        return u;
    };
    TextesAleatoires generateur;
    for (int k = 0; k < 20000; ++k) {
        const std::string a = generateur.Texte();
        const std::string b = k % 2 == 0 ? generateur.Texte() : generateur.Voisin(a);
        ASSERT_EQ(ComparerTexteLocaleMots(large(a), large(b)), ComparerTexteLocaleMots(a, b))
            << Montrer(a) << " vs " << Montrer(b);
    }
    ucnv_close(convertisseur);
    // one "?" for a surrogate pair, then the units decide
    EXPECT_EQ(ComparerTexteLocaleMots(u"a\U0001F600", u"A?"), 1);
    EXPECT_EQ(ComparerTexteLocaleMots(u"a\U0001F600b", u"a?b"), 1);
    EXPECT_EQ(ComparerTexteLocaleMots(u"a\U0001F600", u"a\u03A9"), 1);
    EXPECT_EQ(ComparerTexteLocaleMots(u"a\u03A9", u"a\U0001F600"), -1);
    EXPECT_EQ(ComparerTexteLocaleMots(u"\u03A9-x", u"\u03A9x"), 1);
    EXPECT_EQ(ComparerTexteLocaleMots(u"mi-temps", u"MITEMPS"), 1);
}

// The table is built on the first call: several threads making that first call at once must all get right
// answers. The death-test machinery runs the body in a fresh process (threadsafe style re-executes the
// program), where no comparison has been made yet.
TEST(ComparerTexteLocaleDeathTest, PremierAppelDepuisPlusieursFils) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TextesAleatoires generateur;
    std::vector<Cas> cas;
    std::vector<std::string> textes;
    textes.reserve(2000);
    for (int k = 0; k < 1000; ++k) {
        textes.push_back(generateur.Texte());
        textes.push_back(generateur.Voisin(textes.back()));
        cas.push_back({textes[textes.size() - 2], textes.back(),
                       Icu().Signe(textes[textes.size() - 2], textes.back())});
    }
    EXPECT_EXIT(
        {
            constexpr int kFils = 8;
            std::latch depart(kFils);
            std::atomic<int> erreurs{0};
            std::vector<std::thread> fils;
            for (int f = 0; f < kFils; ++f) {
                fils.emplace_back([&] {
                    depart.arrive_and_wait();
                    for (const Cas& c : cas) {
                        if (ComparerTexteLocale(c.a, c.b) != c.attendu) erreurs.fetch_add(1);
                    }
                });
            }
            for (std::thread& f : fils)
                f.join();
            std::exit(erreurs.load() == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace plateforme

#include "platform/text/texte_locale.h"

#include <unicode/ucol.h>
#include <unicode/ucoleitr.h>
#include <unicode/uset.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace plateforme {
namespace {

// How the order is kept without calling the collator per comparison.
//
// At secondary strength the collator compares, first, the sequences of the non-zero primary weights of the
// two texts' collation elements, then, if equal, the sequences of their non-zero secondary weights (the
// sequence read backwards when the collator's French-secondary attribute is on). The elements of a CP1252
// text are the concatenation of the elements of its characters, with one exception found in the collator's
// data: a contraction, where two adjacent characters give elements of their own. For "fr" the only
// contractions among CP1252 characters are "l·" and "L·" (the middle dot after l becomes a secondary weight
// of the l). The table therefore keeps, per byte, the primary and secondary weights of its elements, and, for
// a byte that ends a contraction, the entry to use after each preceding byte: the contraction's elements
// minus those of its first character, which the table build checks are a prefix of them. Contractions of more
// than two CP1252 characters, or chained ones, are not representable and stop the program at the table build;
// the collator's data has none.
//
// Weights are stored as ranks (1, 2, ... in the order of the weights; 0 ends a text) so that an entry stays
// small.

// Unicode code points of bytes 0x80-0x9F. The five bytes the code page leaves undefined keep their own value
// (U+0081, U+008D, U+008F, U+0090, U+009D), as the Windows conversion gives them; the collator ignores these
// C1 controls completely, so such bytes are ignorable in this order.
constexpr std::array<char16_t, 32> kCp1252De80 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t VersUnicode(std::uint8_t octet) {
    return octet >= 0x80 && octet < 0xA0 ? kCp1252De80[octet - 0x80] : char16_t{octet};
}

constexpr int kPrimaire = 0;
constexpr int kSecondaire = 1;
constexpr int kPoidsMax = 4;            // weights of one level in one entry
constexpr int kFinsContractionMax = 4;  // bytes that end a contraction
constexpr int kEntreesMax = 256 + 32;   // one per byte, then one per contraction

struct Entree {
    std::uint16_t poids[2][kPoidsMax];  // ranks of the non-zero weights, per level
    std::uint8_t nombre[2];
    std::uint8_t finContraction;  // 0, or 1 + the row of Table::apres for a byte that ends a contraction
};

// Classes of bytes: two bytes in the same class have the same weights (at one level, or at both levels: the
// third class). Class 0 is kept for the bytes that end a contraction, whose weights depend on the byte
// before.
constexpr int kLesDeux = 2;

struct Table {
    std::array<Entree, kEntreesMax> entrees;
    std::array<std::array<std::uint16_t, 256>, 3> classes;
    // The one primary weight of a byte that has exactly one and does not end a contraction (its weights
    // never depend on its neighbours); 0 for every other byte. Read by the shortcut of ComparerTexteLocale.
    std::array<std::uint16_t, 256> primaireSeul;
    // apres[row][x]: the entry of the byte of that row when byte x precedes it.
    std::array<std::array<std::uint16_t, 256>, kFinsContractionMax> apres;
    bool secondairesInverses;
};

// One table per order: string sort, then word sort (the same weights with the hyphen and the apostrophe
// ignorable; the tie they leave is broken by OrdreSpeciaux).
constexpr int kTriChaines = 0;
constexpr int kTriMots = 1;
std::array<Table, 2> gTables;
std::array<std::once_flag, 2> gTablesConstruites;
std::array<std::atomic<bool>, 2> gTablesPretes{};

// The two characters that word sort sets aside: the apostrophe and the hyphen-minus.
constexpr bool EstSpecialMots(std::uint8_t octet) {
    return octet == 0x27 || octet == 0x2D;
}

[[noreturn]] void Echec(const char* raison, UErrorCode code = U_ZERO_ERROR) {
    std::fprintf(stderr, "ComparerTexteLocale: %s (%s)\n", raison, u_errorName(code));
    std::abort();
}

// A collation element with its primary (32 bits) and secondary (16 bits) weights.
struct Element {
    std::uint32_t primaire;
    std::uint32_t secondaire;
};

// The collation iterator hands a 64-bit element out as two 32-bit ones: the first holds the high 16 bits of
// the primary weight and the high byte of the secondary; the second, marked by 0xC0 in its low byte (the one
// value the case bits of a first half never take), holds the low 16 bits of the primary and the low byte of
// the secondary. The two halves are joined back here.
std::vector<Element> ElementsDe(const UCollator* collateur, const char16_t* texte, int32_t longueur) {
    UErrorCode code = U_ZERO_ERROR;
    UCollationElements* iterateur = ucol_openElements(collateur, texte, longueur, &code);
    if (U_FAILURE(code)) Echec("ucol_openElements", code);
    std::vector<Element> elements;
    for (;;) {
        const std::int32_t ce = ucol_next(iterateur, &code);
        if (U_FAILURE(code)) Echec("ucol_next", code);
        if (ce == UCOL_NULLORDER) break;
        const auto primaire = static_cast<std::uint32_t>(ucol_primaryOrder(ce));
        const auto secondaire = static_cast<std::uint32_t>(ucol_secondaryOrder(ce));
        if ((ce & 0xC0) == 0xC0) {
            if (elements.empty()) Echec("continuation element without a first half");
            elements.back().primaire |= primaire;
            elements.back().secondaire |= secondaire;
        } else {
            elements.push_back({primaire << 16, secondaire << 8});
        }
    }
    ucol_closeElements(iterateur);
    return elements;
}

// Byte of a code point of the code page, or -1.
int OctetDe(char16_t c) {
    for (int octet = 0; octet < 256; ++octet) {
        if (VersUnicode(static_cast<std::uint8_t>(octet)) == c) return octet;
    }
    return -1;
}

// Rank of each weight among the sorted distinct non-zero weights, from 1.
class Rangs {
  public:
    void Ajouter(std::uint32_t poids) {
        if (poids != 0) poids_.push_back(poids);
    }
    void Trier() {
        std::sort(poids_.begin(), poids_.end());
        poids_.erase(std::unique(poids_.begin(), poids_.end()), poids_.end());
        if (poids_.size() >= 0xFFFF) Echec("too many distinct weights");
    }
    std::uint16_t De(std::uint32_t poids) const {
        return static_cast<std::uint16_t>(std::lower_bound(poids_.begin(), poids_.end(), poids) -
                                          poids_.begin() + 1);
    }

  private:
    std::vector<std::uint32_t> poids_;
};

void ConstruireTable(int ordre) {
    Table& table = gTables[ordre];
    UErrorCode code = U_ZERO_ERROR;
    UCollator* collateur = ucol_open("fr", &code);
    if (U_FAILURE(code)) Echec("ucol_open(\"fr\")", code);
    ucol_setAttribute(collateur, UCOL_STRENGTH, UCOL_SECONDARY, &code);
    ucol_setAttribute(collateur, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &code);
    const UColAttributeValue francais = ucol_getAttribute(collateur, UCOL_FRENCH_COLLATION, &code);
    if (U_FAILURE(code)) Echec("collator attributes", code);
    table.secondairesInverses = francais == UCOL_ON;

    // The elements of every entry: one per byte, then the contractions found in the collator's data.
    std::vector<std::vector<Element>> elements(256);
    for (int octet = 0; octet < 256; ++octet) {
        if (ordre == kTriMots && EstSpecialMots(static_cast<std::uint8_t>(octet))) continue;
        const char16_t c = VersUnicode(static_cast<std::uint8_t>(octet));
        elements[octet] = ElementsDe(collateur, &c, 1);
    }
    struct Contraction {
        int premier;
        int second;
        int entree;
    };
    std::vector<Contraction> contractions;
    USet* ensemble = uset_openEmpty();
    ucol_getContractionsAndExpansions(collateur, ensemble, nullptr, true, &code);
    if (U_FAILURE(code)) Echec("ucol_getContractionsAndExpansions", code);
    const int32_t nombre = uset_getItemCount(ensemble);
    for (int32_t i = 0; i < nombre; ++i) {
        char16_t texte[64];
        UChar32 debut = 0;
        UChar32 fin = 0;
        const int32_t longueur = uset_getItem(ensemble, i, &debut, &fin, texte, 64, &code);
        if (U_FAILURE(code)) Echec("uset_getItem", code);
        if (longueur == 0) continue;  // a range of code points, not a string
        bool toutCp1252 = true;
        for (int32_t k = 0; k < longueur; ++k)
            toutCp1252 = toutCp1252 && OctetDe(texte[k]) >= 0;
        if (!toutCp1252) continue;
        if (longueur != 2) Echec("contraction of more than two CP1252 characters");
        const int premier = OctetDe(texte[0]);
        if (ordre == kTriMots && (EstSpecialMots(static_cast<std::uint8_t>(premier)) ||
                                  EstSpecialMots(static_cast<std::uint8_t>(OctetDe(texte[1])))))
            Echec("contraction with a hyphen or an apostrophe");
        const std::vector<Element> tout = ElementsDe(collateur, texte, 2);
        const std::vector<Element>& tete = elements[premier];
        const bool prefixe =
            tout.size() >= tete.size() &&
            std::equal(tete.begin(), tete.end(), tout.begin(), [](const Element& x, const Element& y) {
                return x.primaire == y.primaire && x.secondaire == y.secondaire;
            });
        if (!prefixe) Echec("contraction whose elements do not start with those of its first character");
        if (static_cast<int>(elements.size()) >= kEntreesMax) Echec("too many contractions");
        const auto suite = tout.begin() + static_cast<std::ptrdiff_t>(tete.size());
        contractions.push_back({premier, OctetDe(texte[1]), static_cast<int>(elements.size())});
        elements.emplace_back(suite, tout.end());
    }
    uset_close(ensemble);
    ucol_close(collateur);

    for (const Contraction& c : contractions) {
        for (const Contraction& d : contractions) {
            if (c.second == d.premier) Echec("chained contractions");
        }
    }

    Rangs rangs[2];
    for (const auto& suite : elements) {
        for (const Element& e : suite) {
            rangs[kPrimaire].Ajouter(e.primaire);
            rangs[kSecondaire].Ajouter(e.secondaire);
        }
    }
    rangs[kPrimaire].Trier();
    rangs[kSecondaire].Trier();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        Entree& entree = table.entrees[i];
        entree = Entree{};
        for (const Element& e : elements[i]) {
            const std::uint32_t poids[2] = {e.primaire, e.secondaire};
            for (int niveau : {kPrimaire, kSecondaire}) {
                if (poids[niveau] == 0) continue;
                if (entree.nombre[niveau] == kPoidsMax)
                    Echec("too many collation elements for one character");
                entree.poids[niveau][entree.nombre[niveau]++] = rangs[niveau].De(poids[niveau]);
            }
        }
    }

    for (int niveau : {kPrimaire, kSecondaire, kLesDeux}) {
        std::map<std::vector<std::uint16_t>, std::uint16_t> numeros;
        for (int octet = 0; octet < 256; ++octet) {
            const Entree& entree = table.entrees[octet];
            std::vector<std::uint16_t> poids;
            for (int n : {kPrimaire, kSecondaire}) {
                if (niveau != kLesDeux && niveau != n) continue;
                poids.push_back(entree.nombre[n]);
                poids.insert(poids.end(), entree.poids[n], entree.poids[n] + entree.nombre[n]);
            }
            const auto [place, nouveau] =
                numeros.emplace(poids, static_cast<std::uint16_t>(numeros.size() + 1));
            table.classes[niveau][octet] = place->second;
        }
    }

    int lignes = 0;
    for (const Contraction& c : contractions) {
        Entree& fin = table.entrees[c.second];
        if (fin.finContraction == 0) {
            if (lignes == kFinsContractionMax) Echec("too many bytes ending a contraction");
            table.apres[lignes].fill(static_cast<std::uint16_t>(c.second));
            fin.finContraction = static_cast<std::uint8_t>(++lignes);
        }
        table.apres[fin.finContraction - 1][c.premier] = static_cast<std::uint16_t>(c.entree);
        for (auto& classes : table.classes)
            classes[c.second] = 0;
    }
    for (int octet = 0; octet < 256; ++octet) {
        const Entree& entree = table.entrees[octet];
        table.primaireSeul[octet] =
            entree.nombre[kPrimaire] == 1 && entree.finContraction == 0 ? entree.poids[kPrimaire][0] : 0;
    }
    gTablesPretes[ordre].store(true, std::memory_order_release);
}

const Table& TableChargee(int ordre) noexcept {
    if (!gTablesPretes[ordre].load(std::memory_order_acquire))
        std::call_once(gTablesConstruites[ordre], ConstruireTable, ordre);
    return gTables[ordre];
}

// A text of CP1252 bytes, read in place.
struct Octets {
    const std::uint8_t* p;
    std::size_t n;
    std::size_t size() const { return n; }
    std::uint8_t operator[](std::size_t i) const { return p[i]; }
};

bool EstSurrogateHaut(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool EstSurrogateBas(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

// The CP1252 byte of a UTF-16 unit, or -1 when the code page lacks it.
int OctetCp1252(char16_t u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    for (std::size_t k = 0; k < kCp1252De80.size(); ++k) {
        if (kCp1252De80[k] == u) return static_cast<int>(0x80 + k);
    }
    return -1;
}

// A UTF-16 text read in place as CP1252 bytes: a unit the code page holds gives its byte, any other character
// gives "?" (a surrogate pair counts as one character: its low unit gives the ignorable byte 0x01).
struct Unites {
    const char16_t* p;
    std::size_t n;
    std::size_t size() const { return n; }
    std::uint8_t operator[](std::size_t i) const {
        const char16_t u = p[i];
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<std::uint8_t>(u);
        const int octet = OctetCp1252(u);
        if (octet >= 0) return static_cast<std::uint8_t>(octet);
        if (EstSurrogateBas(u) && i > 0 && EstSurrogateHaut(p[i - 1])) return 0x01;
        return '?';
    }
};

// Entry of the byte at position i, given the byte before it (if any) for contractions.
template <class Texte>
inline const Entree& EntreeDe(const Table& table, const Texte& t, std::size_t i) {
    const Entree& entree = table.entrees[t[i]];
    if (entree.finContraction == 0 || i == 0) return entree;
    return table.entrees[table.apres[entree.finContraction - 1][t[i - 1]]];
}

// Yields the non-zero weights of one level of a text, from position i onwards, then 0.
template <int Niveau, class Texte>
class Avant {
  public:
    Avant(const Table& table, const Texte& t, std::size_t i) : table_(table), t_(t), i_(i) {}

    std::uint16_t Suivant() {
        while (poids_ == finPoids_) {
            if (i_ == t_.size()) return 0;
            const Entree& entree = EntreeDe(table_, t_, i_++);
            poids_ = entree.poids[Niveau];
            finPoids_ = poids_ + entree.nombre[Niveau];
        }
        return *poids_++;
    }

  private:
    const Table& table_;
    const Texte& t_;
    std::size_t i_;
    const std::uint16_t* poids_ = nullptr;
    const std::uint16_t* finPoids_ = nullptr;
};

// Yields the non-zero secondary weights of a whole text from its end, then 0.
template <class Texte>
class Arriere {
  public:
    Arriere(const Table& table, const Texte& t) : table_(table), t_(t), i_(t.size()) {}

    std::uint16_t Suivant() {
        while (poids_ == debutPoids_) {
            if (i_ == 0) return 0;
            const Entree& entree = EntreeDe(table_, t_, --i_);
            debutPoids_ = entree.poids[kSecondaire];
            poids_ = debutPoids_ + entree.nombre[kSecondaire];
        }
        return *--poids_;
    }

  private:
    const Table& table_;
    const Texte& t_;
    std::size_t i_;
    const std::uint16_t* poids_ = nullptr;
    const std::uint16_t* debutPoids_ = nullptr;
};

template <class Curseur>
int ComparerSuites(Curseur a, Curseur b) {
    for (;;) {
        const std::uint16_t x = a.Suivant();
        const std::uint16_t y = b.Suivant();
        if (x != y) return x < y ? -1 : 1;
        if (x == 0) return 0;
    }
}

// The two levels of weights of one order. The bytes before Debut are the same in both texts.
template <class Texte>
int ComparerPoids(const Table& table, const Texte& a, const Texte& b, std::size_t Debut = 0) {
    const std::size_t commun = std::min(a.size(), b.size());

    // Leading pairs of bytes with the same weights give both texts the same leading weights, so a forward
    // comparison may start after them: all of them at the level they agree on. A skipped byte's weights do
    // not depend on its neighbours (the bytes that end a contraction are in class 0 and stop the skip), and
    // the first byte compared looks at the byte before it in its own text.
    const auto accordes = [&](int niveau, std::size_t i) {
        const std::array<std::uint16_t, 256>& classes = table.classes[niveau];
        while (i < commun && classes[a[i]] == classes[b[i]] && classes[a[i]] != 0)
            ++i;
        return i;
    };
    const std::size_t egaux = accordes(kLesDeux, Debut);
    if (egaux == a.size() && egaux == b.size()) return 0;

    const std::size_t i = accordes(kPrimaire, egaux);
    const int primaire =
        ComparerSuites(Avant<kPrimaire, Texte>(table, a, i), Avant<kPrimaire, Texte>(table, b, i));
    if (primaire != 0) return primaire;
    // Read backwards, the secondary weights of the leading bytes come last: the whole texts are compared.
    if (table.secondairesInverses) return ComparerSuites(Arriere<Texte>(table, a), Arriere<Texte>(table, b));
    const std::size_t j = accordes(kSecondaire, egaux);
    return ComparerSuites(Avant<kSecondaire, Texte>(table, a, j), Avant<kSecondaire, Texte>(table, b, j));
}

// Word sort's last level, between texts whose weights are equal: the hyphens and apostrophes the weights
// ignored, as sequences of (position, character) in text order, compared pair by pair (an earlier position
// first, then the apostrophe before the hyphen); a sequence that is the beginning of the other comes first,
// so "coop" sorts just before "co-op".
template <class Texte>
int OrdreSpeciaux(const Texte& a, const Texte& b) {
    std::size_t i = 0;
    std::size_t j = 0;
    for (;; ++i, ++j) {
        while (i < a.size() && !EstSpecialMots(a[i]))
            ++i;
        while (j < b.size() && !EstSpecialMots(b[j]))
            ++j;
        const bool finA = i == a.size();
        const bool finB = j == b.size();
        if (finA || finB) return finA == finB ? 0 : (finA ? -1 : 1);
        if (i != j) return i < j ? -1 : 1;
        if (a[i] != b[j]) return a[i] < b[j] ? -1 : 1;
    }
}

// Between wide texts still equal: the units CP1252 lacks, in text order, compared unit by unit; a sequence
// that is the beginning of the other comes first.
int OrdreHorsPage(const char16_t* a, std::size_t la, const char16_t* b, std::size_t lb) {
    std::size_t i = 0;
    std::size_t j = 0;
    for (;; ++i, ++j) {
        while (i < la && OctetCp1252(a[i]) >= 0)
            ++i;
        while (j < lb && OctetCp1252(b[j]) >= 0)
            ++j;
        const bool finA = i == la;
        const bool finB = j == lb;
        if (finA || finB) return finA == finB ? 0 : (finA ? -1 : 1);
        if (a[i] != b[j]) return a[i] < b[j] ? -1 : 1;
    }
}

// The length of the longest common beginning of two byte texts of at least n bytes each, eight bytes at a
// time.
std::size_t PrefixeCommun(const std::uint8_t* a, const std::uint8_t* b, std::size_t n) noexcept {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t x;
        std::uint64_t y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y) {
            // The lowest differing byte in memory order, on a little-endian machine.
            return i + static_cast<std::size_t>(__builtin_ctzll(x ^ y) / 8);
        }
    }
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

}  // namespace

// The shortcut: bytes that are the same in both texts give both the same weights at both levels (a byte
// that ends a contraction has the same byte before it in both), so the comparison starts at the first byte
// that differs. When both bytes there have one primary weight each, of their own, and those differ, the
// primary sequences first differ there, which decides. Every other case goes on with the tables from that
// byte (ComparerPoids).
int ComparerTexteLocale(const char* a, std::size_t la, const char* b, std::size_t lb) noexcept {
    const Table& table = TableChargee(kTriChaines);
    const auto* pa = reinterpret_cast<const std::uint8_t*>(a);
    const auto* pb = reinterpret_cast<const std::uint8_t*>(b);
    const std::size_t commun = std::min(la, lb);
    const std::size_t i = commun == 0 ? 0 : PrefixeCommun(pa, pb, commun);
    if (i == commun) {
        if (la == lb) return 0;
    } else {
        const std::uint16_t x = table.primaireSeul[pa[i]];
        const std::uint16_t y = table.primaireSeul[pb[i]];
        if (x != 0 && y != 0 && x != y) return x < y ? -1 : 1;
    }
    return ComparerPoids(table, Octets{pa, la}, Octets{pb, lb}, i);
}

namespace detail {

int ComparerTexteLocaleTables(const char* a, std::size_t la, const char* b, std::size_t lb) noexcept {
    return ComparerPoids(TableChargee(kTriChaines), Octets{reinterpret_cast<const std::uint8_t*>(a), la},
                         Octets{reinterpret_cast<const std::uint8_t*>(b), lb});
}

}  // namespace detail

int ComparerTexteLocaleMots(const char* a, std::size_t la, const char* b, std::size_t lb) noexcept {
    const Octets ta{reinterpret_cast<const std::uint8_t*>(a), la};
    const Octets tb{reinterpret_cast<const std::uint8_t*>(b), lb};
    const int r = ComparerPoids(TableChargee(kTriMots), ta, tb);
    return r != 0 ? r : OrdreSpeciaux(ta, tb);
}

std::uint64_t HacherTexteLocaleMots(const char* texte, std::size_t longueur) noexcept {
    const Octets t{reinterpret_cast<const std::uint8_t*>(texte), longueur};
    Avant<kPrimaire, Octets> poids(TableChargee(kTriMots), t, 0);
    std::uint64_t h = 14695981039346656037ull;  // FNV-1a over the primary weights
    for (std::uint16_t w = poids.Suivant(); w != 0; w = poids.Suivant()) {
        h = (h ^ (w & 0xFF)) * 1099511628211ull;
        h = (h ^ (w >> 8)) * 1099511628211ull;
    }
    return h;
}

namespace {
// Writes the weights a cursor yields (never 0 before the end), two bytes each, big-endian, then 0 0: a
// sequence that is the beginning of the other gives the smaller key, as ComparerSuites answers.
template <class Curseur>
std::uint8_t* EcrireSuite(std::uint8_t* sortie, Curseur c) {
    for (std::uint16_t w = c.Suivant(); w != 0; w = c.Suivant()) {
        *sortie++ = static_cast<std::uint8_t>(w >> 8);
        *sortie++ = static_cast<std::uint8_t>(w & 0xFF);
    }
    *sortie++ = 0;
    *sortie++ = 0;
    return sortie;
}

// The most bytes the key of a text of n bytes takes: per byte at most kPoidsMax weights of each level (two
// bytes each) or one special pair (ten bytes), and five bytes of ends.
constexpr std::size_t kOctetsCleParOctet = 4 * kPoidsMax;
static_assert(kOctetsCleParOctet >= 10);

// Writes the key of t at sortie (room for kOctetsCleParOctet x size + 5 bytes); answers its end.
std::uint8_t* EcrireCleMots(const Table& table, const Octets& t, std::uint8_t* sortie) {
    // ComparerPoids compares the whole sequences of each level (its skip over agreeing leading bytes only
    // saves reading them), so the key holds them whole, in the order it reads them.
    sortie = EcrireSuite(sortie, Avant<kPrimaire, Octets>(table, t, 0));
    if (table.secondairesInverses)
        sortie = EcrireSuite(sortie, Arriere<Octets>(table, t));
    else
        sortie = EcrireSuite(sortie, Avant<kSecondaire, Octets>(table, t, 0));
    // OrdreSpeciaux: pair by pair, the end of a sequence first (0 before 1), then the position, then the
    // character (the apostrophe 0x27 before the hyphen 0x2D).
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (!EstSpecialMots(t[i])) continue;
        *sortie++ = 1;
        for (int decalage = 56; decalage >= 0; decalage -= 8)
            *sortie++ = static_cast<std::uint8_t>((static_cast<std::uint64_t>(i) >> decalage) & 0xFF);
        *sortie++ = t[i];
    }
    *sortie++ = 0;
    return sortie;
}
}  // namespace

void AjouterCleTexteLocaleMots(const char* texte, std::size_t longueur, std::string& Cle) {
    const Octets t{reinterpret_cast<const std::uint8_t*>(texte), longueur};
    const Table& table = TableChargee(kTriMots);
    constexpr std::size_t kCourt = 64;
    if (longueur <= kCourt) {
        std::uint8_t tampon[kOctetsCleParOctet * kCourt + 5];
        const std::uint8_t* fin = EcrireCleMots(table, t, tampon);
        Cle.append(reinterpret_cast<const char*>(tampon), static_cast<std::size_t>(fin - tampon));
        return;
    }
    if (longueur > (Cle.max_size() - Cle.size() - 5) / kOctetsCleParOctet)
        throw std::length_error("AjouterCleTexteLocaleMots");
    const std::size_t debut = Cle.size();
    Cle.resize(debut + kOctetsCleParOctet * longueur + 5);
    auto* sortie = reinterpret_cast<std::uint8_t*>(Cle.data() + debut);
    Cle.resize(debut + static_cast<std::size_t>(EcrireCleMots(table, t, sortie) - sortie));
}

int ComparerTexteLocaleMots(const char16_t* a, std::size_t la, const char16_t* b, std::size_t lb) noexcept {
    const Unites ta{a, la};
    const Unites tb{b, lb};
    int r = ComparerPoids(TableChargee(kTriMots), ta, tb);
    if (r == 0) r = OrdreSpeciaux(ta, tb);
    return r != 0 ? r : OrdreHorsPage(a, la, b, lb);
}

}  // namespace plateforme

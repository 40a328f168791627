// The paged key array with tiny blocks, so that every split and join happens, checked step by step
// against a plain sorted vector of (value, number).
#include "dataengines/xi/cle_xi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace {

using detail::CleXi;
using detail::VueArticles;

constexpr std::uint32_t kMaxArticles = 600;
constexpr std::uint32_t kTaille = 8;  // a 4-byte value compared as a cardinal, then padding

// Record n's slot lies at (n - 1) * kTaille of one page.
struct Stockage {
    std::vector<unsigned char> Octets = std::vector<unsigned char>(kMaxArticles * kTaille, 0);
    unsigned char* Page = nullptr;

    Stockage() : Page(Octets.data()) {}
    VueArticles Vue() const {
        return VueArticles{&Page, kMaxArticles, kTaille, VueArticles::MagiePour(kMaxArticles)};
    }
    unsigned char* Article(std::uint32_t n) { return Page + std::size_t{n - 1} * kTaille; }
    std::uint32_t Valeur(std::uint32_t n) {
        std::uint32_t v;
        std::memcpy(&v, Article(n), 4);
        return v;
    }
    void Ecrire(std::uint32_t n, std::uint32_t v) { std::memcpy(Article(n), &v, 4); }
};

struct Scenario {
    std::uint32_t Capacite;
    std::uint32_t Valeurs;  // distinct values: few make long runs of equal keys
    unsigned Graine;
};

class CleXiPaginee : public ::testing::TestWithParam<Scenario> {
  protected:
    void SetUp() override {
        cle_.Champs.push_back(detail::ChampCleXi(ComparerCardinal, 0, 4));
        cle_.FixerCapaciteBloc(GetParam().Capacite);
        cle_.Rattacher(&vue_);
        hasard_.seed(GetParam().Graine);
    }

    std::uint32_t Au(std::uint32_t n) { return static_cast<std::uint32_t>(hasard_() % n); }

    // The model's order: value, then number.
    bool Avant(std::uint32_t a, std::uint32_t b) {
        const std::uint32_t va = s_.Valeur(a), vb = s_.Valeur(b);
        return va < vb || (va == vb && a < b);
    }
    // Model position (1-based) of the first entry not below (v, n).
    std::uint32_t BorneModele(std::uint32_t v, std::uint32_t n) {
        std::uint32_t p = 1;
        for (std::uint32_t x : modele_) {
            const std::uint32_t vx = s_.Valeur(x);
            if (vx > v || (vx == v && x >= n)) break;
            ++p;
        }
        return p;
    }

    void VerifierTout(const CleXi& cle, const char* quoi) {
        ASSERT_EQ(cle.Nombre(), modele_.size()) << quoi;
        for (std::uint32_t p = 1; p <= modele_.size(); ++p)
            ASSERT_EQ(cle.NumeroA(p), modele_[p - 1]) << quoi << " at position " << p;
    }

    void Pas() {
        const auto taille = static_cast<std::uint32_t>(modele_.size());
        switch (Au(6)) {
            case 0:
            case 1: {  // a new record at its sorted place, after the uniqueness test
                if (libres_.empty()) break;
                const std::uint32_t n = libres_.back();
                libres_.pop_back();
                const std::uint32_t v = Au(GetParam().Valeurs);
                s_.Ecrire(n, v);
                const std::uint32_t lb = BorneModele(v, 0);
                const bool doublon = lb <= taille && s_.Valeur(modele_[lb - 1]) == v;
                ASSERT_EQ(cle_.Violee(s_.Article(n), n), doublon);
                cle_.Inserer(s_.Article(n), n);
                modele_.insert(modele_.begin() + (BorneModele(v, n) - 1), n);
                break;
            }
            case 2: {  // removal at a position
                if (taille == 0) break;
                const std::uint32_t p = 1 + Au(taille);
                libres_.push_back(modele_[p - 1]);
                cle_.Retirer(p);
                modele_.erase(modele_.begin() + (p - 1));
                break;
            }
            case 3: {  // a record changes value: moved from its position to the one found for it
                if (taille == 0) break;
                const std::uint32_t n = modele_[Au(taille)];
                std::uint32_t image[2] = {Au(GetParam().Valeurs), 0};
                const auto* octets = reinterpret_cast<const unsigned char*>(image);
                const std::uint32_t o = cle_.Chercher(s_.Article(n), n, true, 0, taille + 1, -1);
                const std::uint32_t p = cle_.Chercher(octets, n, false, 0, taille + 1, -1);
                ASSERT_EQ(o, cle_.Trouver(n));
                cle_.Deplacer(o, p, octets);
                s_.Ecrire(n, image[0]);
                modele_.erase(std::find(modele_.begin(), modele_.end(), n));
                modele_.insert(modele_.begin() + (BorneModele(image[0], n) - 1), n);
                break;
            }
            case 4: {  // lower bound over the whole key and over a part of it, with what was compared
                std::uint32_t image[2] = {Au(GetParam().Valeurs + 1), 0};
                const auto* octets = reinterpret_cast<const unsigned char*>(image);
                std::optional<std::int32_t> comparaison;
                const std::uint32_t p = cle_.Chercher(octets, 0, false, 0, taille + 1, -1, &comparaison);
                ASSERT_EQ(p, BorneModele(image[0], 0));
                if (comparaison) {
                    ASSERT_LE(p, taille);
                    ASSERT_EQ(*comparaison, s_.Valeur(modele_[p - 1]) == image[0] ? 0 : 1);
                }
                const std::uint32_t lo = Au(p), hi = p + Au(taille + 2 - p);
                ASSERT_EQ(cle_.Chercher(octets, 0, false, lo, hi, -1), p);
                // The run of equal values, read from the entries across blocks.
                std::vector<std::uint32_t> egaux{7}, attendus{7};
                for (std::uint32_t x : modele_)
                    if (s_.Valeur(x) == image[0]) attendus.push_back(x);
                ASSERT_EQ(cle_.NumerosEgaux(octets, 1, egaux), attendus.size() - 1);
                ASSERT_EQ(egaux, attendus);
                break;
            }
            default: {  // reading by rank, forward as a traversal does
                if (taille == 0) break;
                const std::uint32_t debut = 1 + Au(taille);
                for (std::uint32_t p = debut; p <= std::min(taille, debut + 20); ++p)
                    ASSERT_EQ(cle_.NumeroA(p), modele_[p - 1]);
                if (Au(4) == 0) {
                    const std::uint32_t n = modele_[debut - 1];
                    ASSERT_EQ(cle_.Trouver(n), debut);
                }
                break;
            }
        }
    }

    Stockage s_;
    const VueArticles vue_ = s_.Vue();
    CleXi cle_;
    std::vector<std::uint32_t> modele_;
    std::vector<std::uint32_t> libres_;
    std::mt19937 hasard_;
};

TEST_P(CleXiPaginee, AgreesWithASortedVector) {
    for (std::uint32_t n = kMaxArticles; n >= 1; --n)
        libres_.push_back(n);
    // Grow to a few hundred records, then a mixed sequence, then empty it again.
    for (int i = 0; i < 4000; ++i) {
        ASSERT_NO_FATAL_FAILURE(Pas());
        if (i % 500 == 0) {
            ASSERT_NO_FATAL_FAILURE(VerifierTout(cle_, "step"));
        }
    }
    ASSERT_NO_FATAL_FAILURE(VerifierTout(cle_, "end"));
    while (!modele_.empty()) {
        const std::uint32_t p = 1 + Au(static_cast<std::uint32_t>(modele_.size()));
        cle_.Retirer(p);
        modele_.erase(modele_.begin() + (p - 1));
    }
    EXPECT_EQ(cle_.Nombre(), 0u);
    EXPECT_EQ(cle_.Chercher(s_.Article(1), 0, false, 0, 1, -1), 1u);
}

// Keys filled in their own order (record numbers, identifiers) and appends at the end; then a copy moved
// to other storage answers from that storage.
TEST_P(CleXiPaginee, AppendsAndCopyToOtherStorage) {
    for (std::uint32_t n = 1; n <= 300; ++n) {
        s_.Ecrire(n, n / 3);
        if (n % 2 == 0)
            cle_.InsererA(n, n, s_.Article(n));
        else
            cle_.Inserer(s_.Article(n), n);
        modele_.push_back(n);
    }
    ASSERT_NO_FATAL_FAILURE(VerifierTout(cle_, "appended"));

    Stockage autre;
    autre.Octets = s_.Octets;
    autre.Page = autre.Octets.data();
    CleXi copie = cle_;
    const VueArticles vueAutre = autre.Vue();
    copie.Rattacher(&vueAutre);
    std::fill(s_.Octets.begin(), s_.Octets.end(), 0xFF);
    const std::uint32_t image[2] = {50, 0};
    EXPECT_EQ(copie.Chercher(reinterpret_cast<const unsigned char*>(image), 0, false, 0, 301, -1), 150u);
    EXPECT_TRUE(copie.Violee(reinterpret_cast<const unsigned char*>(image), 0));
    EXPECT_FALSE(copie.Violee(reinterpret_cast<const unsigned char*>(image), 150));
}

// Insertions in the orders a load brings: the key's own order (with runs of equal values), the reverse,
// the key's order broken now and then by a record that goes before the last one, equal values arriving
// with numbers below the last one's, and ascending runs that start over. Every other record goes through
// the uniqueness test first, whose place the insertion then takes.
TEST_P(CleXiPaginee, InsertionsInKeyOrderAndOutOfIt) {
    struct Cas {
        const char* Nom;
        std::uint32_t (*Valeur)(std::uint32_t i);  // value of the i-th record inserted (from 0)
        std::uint32_t (*Numero)(std::uint32_t i);  // its number, 1..300 each once
    };
    const auto rang = [](std::uint32_t i) { return i + 1; };
    const Cas cas[] = {
        {"ascending with equal runs", [](std::uint32_t i) { return i / 3; }, rang},
        {"descending", [](std::uint32_t i) { return 1000 - i; }, rang},
        {"ascending, every fifth before the last", [](std::uint32_t i) { return i % 5 == 4 ? i - 3 : i; },
         rang},
        {"equal values, numbers below the last", [](std::uint32_t i) { return i / 10; },
         [](std::uint32_t i) { return i % 2 == 0 ? i + 2 : i; }},
        {"ascending runs starting over", [](std::uint32_t i) { return i % 40; }, rang},
    };
    for (const Cas& c : cas) {
        CleXi cle;
        cle.Champs.push_back(detail::ChampCleXi(ComparerCardinal, 0, 4));
        cle.FixerCapaciteBloc(GetParam().Capacite);
        cle.Rattacher(&vue_);
        modele_.clear();
        for (std::uint32_t i = 0; i < 300; ++i) {
            const std::uint32_t n = c.Numero(i), v = c.Valeur(i);
            s_.Ecrire(n, v);
            if (i % 2 == 0) {
                const std::uint32_t lb = BorneModele(v, 0);
                const bool doublon = lb <= modele_.size() && s_.Valeur(modele_[lb - 1]) == v;
                ASSERT_EQ(cle.Violee(s_.Article(n), n), doublon) << c.Nom << " record " << i;
            }
            cle.Inserer(s_.Article(n), n);
            modele_.insert(modele_.begin() + (BorneModele(v, n) - 1), n);
        }
        ASSERT_NO_FATAL_FAILURE(VerifierTout(cle, c.Nom));
    }
}

// The same orders on a key whose first field is not held in the entries (two one-byte fields read from
// the records, the second descending).
TEST(CleXi, InsertionsOnFieldsReadFromTheRecords) {
    Stockage s;
    CleXi cle;
    cle.Champs.push_back(detail::ChampCleXi(ComparerOctets, 0, 1));
    cle.Champs.push_back(detail::ChampCleXi(ComparerOctetInverse, 1, 0));
    cle.FixerCapaciteBloc(4);
    const VueArticles vue = s.Vue();
    cle.Rattacher(&vue);
    std::vector<std::uint32_t> modele;
    const auto avant = [&](std::uint32_t a, std::uint32_t b) {
        const unsigned char* x = s.Article(a);
        const unsigned char* y = s.Article(b);
        if (x[0] != y[0]) return x[0] < y[0];
        if (x[1] != y[1]) return x[1] > y[1];
        return a < b;
    };
    for (std::uint32_t n = 1; n <= 200; ++n) {
        unsigned char* a = s.Article(n);
        a[0] = static_cast<unsigned char>(n < 100 ? n / 4 : (n * 7) % 30);
        a[1] = static_cast<unsigned char>(n % 3);
        cle.Inserer(a, n);
        modele.insert(std::upper_bound(modele.begin(), modele.end(), n, avant), n);
    }
    ASSERT_EQ(cle.Nombre(), modele.size());
    for (std::uint32_t p = 1; p <= modele.size(); ++p)
        ASSERT_EQ(cle.NumeroA(p), modele[p - 1]) << "position " << p;
}

// A key of four in-line fields (a byte, a descending byte, a signed and an unsigned 32-bit value, the
// last past what the entries hold) with many ties and the extreme values, against a model of the order:
// insertions, the uniqueness test, lower bounds and the runs of equal leading fields.
TEST(CleXi, LeadingInLineFieldsHeldInTheEntries) {
    constexpr std::uint32_t kTailleArticle = 12, kNombre = 400;
    std::vector<unsigned char> octets(kNombre * kTailleArticle, 0);
    unsigned char* page = octets.data();
    const auto article = [&](std::uint32_t n) { return page + std::size_t{n - 1} * kTailleArticle; };
    CleXi cle;
    cle.Champs.push_back(detail::ChampCleXi(ComparerOctet, 0, 0));
    cle.Champs.push_back(detail::ChampCleXi(ComparerOctetInverse, 1, 0));
    cle.Champs.push_back(detail::ChampCleXi(ComparerEntier, 4, 0));
    cle.Champs.push_back(detail::ChampCleXi(ComparerCardinal, 8, 0));
    cle.FixerCapaciteBloc(8);
    const VueArticles vue{&page, kNombre, kTailleArticle, VueArticles::MagiePour(kNombre)};
    cle.Rattacher(&vue);
    std::mt19937 hasard(7);
    const std::uint8_t octetsA[] = {0, 1, 255};
    const std::uint8_t octetsB[] = {0, 200, 255};
    const std::int32_t entiers[] = {INT32_MIN, -1, 0, 3, INT32_MAX};
    const std::uint32_t cardinaux[] = {0, 1, 0x80000000u, 0xFFFFFFFFu};
    const auto remplir = [&](unsigned char* a) {
        a[0] = octetsA[hasard() % 3];
        a[1] = octetsB[hasard() % 3];
        const std::int32_t e = entiers[hasard() % 5];
        const std::uint32_t c = cardinaux[hasard() % 4];
        std::memcpy(a + 4, &e, 4);
        std::memcpy(a + 8, &c, 4);
    };
    // The model's comparison of the first NbChamps fields of two records.
    const auto comparer = [](const unsigned char* x, const unsigned char* y, std::size_t NbChamps) {
        if (x[0] != y[0]) return x[0] < y[0] ? -1 : 1;
        if (NbChamps == 1) return 0;
        if (x[1] != y[1]) return x[1] > y[1] ? -1 : 1;
        if (NbChamps == 2) return 0;
        std::int32_t ex, ey;
        std::memcpy(&ex, x + 4, 4);
        std::memcpy(&ey, y + 4, 4);
        if (ex != ey) return ex < ey ? -1 : 1;
        if (NbChamps == 3) return 0;
        std::uint32_t cx, cy;
        std::memcpy(&cx, x + 8, 4);
        std::memcpy(&cy, y + 8, 4);
        return cx == cy ? 0 : (cx < cy ? -1 : 1);
    };
    std::vector<std::uint32_t> modele;
    const auto borne = [&](const unsigned char* image, std::uint32_t n) {
        std::uint32_t p = 1;
        for (std::uint32_t x : modele) {
            const int c = comparer(article(x), image, 4);
            if (c > 0 || (c == 0 && x >= n)) break;
            ++p;
        }
        return p;
    };
    for (std::uint32_t n = 1; n <= kNombre; ++n) {
        remplir(article(n));
        const std::uint32_t lb = borne(article(n), 0);
        const bool doublon = lb <= modele.size() && comparer(article(modele[lb - 1]), article(n), 4) == 0;
        ASSERT_EQ(cle.Violee(article(n), n), doublon) << "record " << n;
        cle.Inserer(article(n), n);
        modele.insert(modele.begin() + (borne(article(n), n) - 1), n);
    }
    ASSERT_EQ(cle.Nombre(), kNombre);
    for (std::uint32_t p = 1; p <= kNombre; ++p)
        ASSERT_EQ(cle.NumeroA(p), modele[p - 1]) << "position " << p;
    unsigned char image[kTailleArticle];
    for (int i = 0; i < 200; ++i) {
        remplir(image);
        ASSERT_EQ(cle.Chercher(image, 0, false, 0, kNombre + 1, -1), borne(image, 0));
        for (std::size_t champs = 1; champs <= 4; ++champs) {
            std::vector<std::uint32_t> egaux, attendus;
            for (std::uint32_t x : modele)
                if (comparer(article(x), image, champs) == 0) attendus.push_back(x);
            cle.NumerosEgaux(image, champs, egaux);
            ASSERT_EQ(egaux, attendus) << champs << " fields";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Blocs, CleXiPaginee,
                         ::testing::Values(Scenario{2, 50, 1}, Scenario{3, 5, 2}, Scenario{4, 1000, 3},
                                           Scenario{7, 3, 4}, Scenario{16, 40, 5}, Scenario{512, 40, 6}));

}  // namespace

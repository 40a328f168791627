/*
 * Exercises a record table whose handle is also the buffer of its current record. A table is
 * created with a record size and a key count, and its keys are described by fields located inside
 * that buffer. Records are then added, read, moved through, changed and deleted by number, by rank
 * in a key, or by key value. Most tests build a three-key table through the TableXi fixture, fill
 * it with known records, and check the per-thread status XiStatut, the reported violated key and
 * the current number after each call. Later tests cover traversal callbacks, saved positions,
 * copies, versions, iterators and views that read without moving the current record, and reads
 * from several threads.
 */
#include "dataengines/xi/xi.h"

#include <gtest/gtest.h>

#include <barrier>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "dataengines/xi/appel_routine.h"
#include "dataengines/xi/version_xi.h"

namespace {

// Key 1: Groupe (signed, not unique). Key 2: Id (unsigned, unique). Key 3: Nom (short string, unique).
struct Fiche {
    std::uint32_t Id;
    std::int32_t Groupe;
    // A length-prefixed short string, as Ecrire writes it: byte 0 holds the length and the
    // characters follow. Key 3 compares all 16 bytes with ComparerChaineCourte, and the duplicate
    // and search cases below show that this comparison ignores case.
    unsigned char Nom[16];
    std::int32_t Donnee;
};

// Key numbers as passed to the table. Key 0 needs no definition and orders records by number, as
// the key-0 reads in these tests show.
constexpr std::int32_t kGroupe = 1;
constexpr std::int32_t kId = 2;
constexpr std::int32_t kNom = 3;

void Ecrire(Fiche* f, std::uint32_t id, std::int32_t groupe, const std::string& nom,
            std::int32_t donnee = 0) {
    // Zeroing the whole record first makes the unused name bytes zero. The memcmp and EstNul
    // checks in the tests rely on that.
    std::memset(f, 0, sizeof *f);
    f->Id = id;
    f->Groupe = groupe;
    // The name must fit in the 15 bytes after the length byte; every name used here does.
    f->Nom[0] = static_cast<unsigned char>(nom.size());
    std::memcpy(f->Nom + 1, nom.data(), nom.size());
    f->Donnee = donnee;
}

// True when every byte of the record is zero. The tests use it to confirm that a call leaving no
// current record clears the buffer.
bool EstNul(const Fiche* f) {
    const auto* o = reinterpret_cast<const unsigned char*>(f);
    for (std::size_t i = 0; i < sizeof *f; ++i)
        if (o[i] != 0) return false;
    return true;
}

// Gives each test a fresh three-key table t with no record limit. t is both the handle passed to
// every call and the Fiche buffer that reads fill and that adds and modifies take their values
// from.
class TableXi : public ::testing::Test {
  protected:
    void SetUp() override { Creer(0); }
    void TearDown() override { XiDetruireTable(t); }

    // Destroying first lets a test call Creer again and get a clean table. On the first call t is
    // nullptr, which XiDetruireTable accepts. A maximum of 0 sets no record limit; a positive
    // maximum caps the count, as the "add full" rows show.
    void Creer(std::int32_t maximum) {
        XiDetruireTable(t);
        XiCreerTable(t, maximum, sizeof(Fiche), 3);
        // ASSERT_NE inside a void helper only returns from Creer. The calling test goes on, so a
        // failure here also shows up as later errors.
        ASSERT_NE(t, nullptr);
        XiDefinirCle(t, kGroupe, 1, false);
        // Field positions are given as addresses inside the handle's own buffer.
        // KeyDefinitionsAreChecked shows that each field must lie wholly within the record.
        XiDefinirChampCle(t, kGroupe, 1, &t->Groupe, 4, ComparerEntier);
        XiDefinirCle(t, kId, 1, true);
        XiDefinirChampCle(t, kId, 1, &t->Id, 4, ComparerCardinal);
        XiDefinirCle(t, kNom, 1, true);
        XiDefinirChampCle(t, kNom, 1, &t->Nom, sizeof t->Nom, ComparerChaineCourte);
        // Status 0 after the last definition means none was refused.
        ASSERT_EQ(XiStatut, 0);
    }

    // Returns true only when the add succeeds. A duplicate or a full table returns false, and
    // XiStatut then tells which.
    bool Ajouter(std::uint32_t id, std::int32_t groupe, const std::string& nom, std::int32_t donnee = 0) {
        Ecrire(t, id, groupe, nom, donnee);
        return XiAjouter(t);
    }

    // Records 1..n: Id 10 x i, Groupe i mod 3, Nom "n<i>".
    void Remplir(std::uint32_t n) {
        // On a fresh table the i-th record added gets number i, so numbers, Ids (10 x number) and
        // names line up. For example, record 4 has Id 40, group 1 and name "n4".
        for (std::uint32_t i = 1; i <= n; ++i)
            ASSERT_TRUE(Ajouter(10 * i, static_cast<std::int32_t>(i % 3), "n" + std::to_string(i)));
    }

    // Numbers in the order of a key, read rank by rank.
    std::vector<std::uint32_t> Ordre(std::int32_t cle) {
        std::vector<std::uint32_t> numeros;
        // Ranks start at 1, and XiLireRang fails past the last rank, which ends the loop. Each
        // read moves the current record, so a caller loses its position.
        for (std::uint32_t r = 1; XiLireRang(t, cle, r); ++r)
            numeros.push_back(XiNumeroCourant(t));
        return numeros;
    }

    Fiche* t = nullptr;
};

using Numeros = std::vector<std::uint32_t>;

// Each row gives maximum and record size, then the expected rounded size, page size and records
// per page. The rows fit one rule: the size is rounded up to an even number of bytes; the page
// holds that size times 1024, or times a positive maximum, capped at 262144 bytes; and records per
// page is page over size. For 400 bytes, 400 x 1024 exceeds the cap, so 262144 / 400 gives 655. A
// maximum of -1 lays out like 0.
TEST(XiCreation, PageLayout) {
    struct Cas {
        std::int32_t maximum, taille;
        std::int32_t article, page;
        std::uint32_t parPage;
    };
    const Cas cas[] = {
        {0, 7, 8, 8192, 1024},
        {100, 8, 8, 800, 100},
        {0, 400, 400, 262144, 655},
        {-1, 400, 400, 262144, 655},
        {0, 262144, 262144, 262144, 1},
        {3, 262143, 262144, 262144, 1},
        {1, 1, 2, 2, 1},
    };
    for (const Cas& c : cas) {
        TypeTableXi h = nullptr;
        // Set to a non-zero value first, so the check below proves that creation itself sets the
        // status to 0.
        XiStatut = 99;
        XiCreerTable(h, c.maximum, c.taille, 2);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(XiStatut, 0);
        const detail::InfosTableXi infos = detail::XiInfos(h);
        EXPECT_EQ(infos.TailleArticle, c.article) << c.taille;
        EXPECT_EQ(infos.TaillePage, c.page) << c.taille;
        EXPECT_EQ(infos.ArticlesParPage, c.parPage) << c.taille;
        EXPECT_EQ(infos.NombrePages, 0u);  // no page before the first insertion
        EXPECT_EQ(infos.CleCourante, -1);
        EXPECT_EQ(XiNombreArticles(h), 0u);
        EXPECT_EQ(XiNumeroCourant(h), 0u);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(h) % 16, 0u);
        XiDetruireTable(h);
    }
}

TEST(XiCreation, BadArgumentsAreRefused) {
    struct Cas {
        std::int32_t maximum, taille, cles;
    };
    // The refused rows are: size 0, a negative size, a size one past 262144, maximum -2 (while -1
    // is accepted above), a maximum of 1 << 30 with 4-byte records, and a negative key count.
    const Cas cas[] = {{0, 0, 1}, {0, -2, 1}, {0, 262145, 1}, {-2, 8, 1}, {1 << 30, 4, 1}, {0, 8, -1}};
    for (const Cas& c : cas) {
        // A non-null sentinel handle proves that a refused creation writes nullptr into the handle
        // rather than leaving it as it was.
        TypeTableXi h = reinterpret_cast<TypeTableXi>(std::uintptr_t{16});
        XiStatut = 0;
        XiCreerTable(h, c.maximum, c.taille, c.cles);
        EXPECT_EQ(h, nullptr) << c.maximum << " " << c.taille << " " << c.cles;
        EXPECT_EQ(XiStatut, XiStatutRefus);
    }
    TypeTableXi sansCle = nullptr;
    // With no keys the buffer contents never matter. Two adds of the same bytes both succeed, and
    // key 0 still orders them by number.
    XiCreerTable(sansCle, 0, 4, 0);  // key 0 only
    ASSERT_NE(sansCle, nullptr);
    EXPECT_TRUE(XiAjouter(sansCle));
    EXPECT_TRUE(XiAjouter(sansCle));
    EXPECT_TRUE(XiPremier(sansCle, 0));
    EXPECT_EQ(XiNumeroCourant(sansCle), 1u);
    XiDetruireTable(sansCle);
}

TEST_F(TableXi, KeyDefinitionsAreChecked) {
    // One past the last byte of the 28-byte record buffer, used to place fields at or beyond the
    // end.
    const auto* fin = reinterpret_cast<const unsigned char*>(t) + sizeof(Fiche);
    struct Cas {
        const char* quoi;
        std::function<void()> appel;
    };
    // Every call must be refused. The cases are: a key outside 1..3, a negative field count, a
    // field index outside the key's one field, a field outside the record or running past it, a
    // missing comparator, or a nil handle. For example, Donnee sits at offset 24, so 5 bytes end
    // at 29, past 28.
    const Cas cas[] = {
        {"key 0", [&] { XiDefinirCle(t, 0, 1, false); }},
        {"key past the count", [&] { XiDefinirCle(t, 4, 1, false); }},
        {"negative field count", [&] { XiDefinirCle(t, 1, -1, false); }},
        {"field 0", [&] { XiDefinirChampCle(t, kId, 0, &t->Id, 4, ComparerCardinal); }},
        {"field past the count", [&] { XiDefinirChampCle(t, kId, 2, &t->Id, 4, ComparerCardinal); }},
        {"field key 0", [&] { XiDefinirChampCle(t, 0, 1, &t->Id, 4, ComparerCardinal); }},
        {"field key past", [&] { XiDefinirChampCle(t, 4, 1, &t->Id, 4, ComparerCardinal); }},
        {"address before", [&] { XiDefinirChampCle(t, kId, 1, &t->Id - 1, 4, ComparerCardinal); }},
        {"address at the end", [&] { XiDefinirChampCle(t, kId, 1, fin, 1, ComparerOctet); }},
        {"address far", [&] { XiDefinirChampCle(t, kId, 1, fin + 4096, 4, ComparerCardinal); }},
        {"null address", [&] { XiDefinirChampCle(t, kId, 1, nullptr, 4, ComparerCardinal); }},
        {"value runs past", [&] { XiDefinirChampCle(t, kId, 1, fin - 2, 4, ComparerCardinal); }},
        {"bytes run past", [&] { XiDefinirChampCle(t, kId, 1, &t->Donnee, 5, ComparerOctets); }},
        {"string runs past", [&] { XiDefinirChampCle(t, kNom, 1, &t->Donnee, 16, ComparerChaineCourte); }},
        {"no comparator", [&] { XiDefinirChampCle(t, kId, 1, &t->Id, 4, nullptr); }},
        {"nil handle", [&] { XiDefinirCle(nullptr, 1, 1, false); }},
    };
    for (const Cas& c : cas) {
        // Reset before each call, so the refusal seen belongs to that call alone.
        XiStatut = 0;
        c.appel();
        EXPECT_EQ(XiStatut, XiStatutRefus) << c.quoi;
    }
    // The refusals changed nothing: the keys still work.
    Remplir(3);
    EXPECT_EQ(Ordre(kId), (Numeros{1, 2, 3}));
    // Id 20 repeats record 2's Id on the unique key, so the add is refused and kId is reported.
    Ecrire(t, 20, 0, "x");
    EXPECT_FALSE(XiAjouter(t));
    EXPECT_EQ(XiCleViolee, kId);

    // Once records exist, keys can no longer be redefined.
    XiStatut = 0;
    // Redefinition is refused even when it would only make the non-unique key unique. The second
    // call tries a different field and is refused as well.
    XiDefinirCle(t, kGroupe, 1, true);
    EXPECT_EQ(XiStatut, XiStatutRefus);
    XiStatut = 0;
    XiDefinirChampCle(t, kGroupe, 1, &t->Donnee, 4, ComparerEntier);
    EXPECT_EQ(XiStatut, XiStatutRefus);
}

TEST(XiCreation, ShortStringWithoutParameterStaysInsideTheRecord) {
    // Four bytes in all: one byte, then a three-byte short string at offset 1. A string field here
    // can span at most 3 bytes before the record ends.
    struct Petite {
        std::uint8_t Octet;
        unsigned char Nom[3];
    };
    Petite* h = nullptr;
    XiCreerTable(h, 0, sizeof(Petite), 1);
    XiDefinirCle(h, 1, 1, false);
    XiDefinirChampCle(h, 1, 1, &h->Nom, 0, ComparerChaineCourte);  // no parameter: clamped to 3 bytes
    EXPECT_EQ(XiStatut, 0);
    // Both records carry a length byte of 250. Because the key is bound to the 3 bytes of Nom,
    // ordering depends only on bytes inside the record. The key is not unique, so both adds
    // succeed.
    for (const char* nom : {"b", "A"}) {
        h->Nom[0] = 250;  // a length byte that would read far past the record
        h->Nom[1] = static_cast<unsigned char>(nom[0]);
        h->Nom[2] = 'z';
        ASSERT_TRUE(XiAjouter(h));
    }
    EXPECT_TRUE(XiPremier(h, 1));
    EXPECT_EQ(XiNumeroCourant(h), 2u);  // "Az" before "bz"
    XiDetruireTable(h);
}

// Key 1 has two fields but only the second is described. The first field compares equal, so Id
// alone orders key 1. Key 2 is never defined, so all its records compare equal and ties fall back
// to number. Ids 30, 10 and 20 get numbers 1, 2 and 3.
TEST(XiCreation, UndescribedFieldsAndKeysCompareEqual) {
    Fiche* h = nullptr;
    XiCreerTable(h, 0, sizeof(Fiche), 2);
    XiDefinirCle(h, 1, 2, false);  // two fields, only the second described
    XiDefinirChampCle(h, 1, 2, &h->Id, 4, ComparerCardinal);
    // key 2 never defined: orders by number
    for (std::uint32_t id : {30u, 10u, 20u}) {
        Ecrire(h, id, 0, "");
        ASSERT_TRUE(XiAjouter(h));
    }
    std::vector<std::uint32_t> ids, numeros;
    // XiPremier, then XiSuivant until it fails, walks the key once in order. The buffer holds each
    // record as it is reached.
    for (bool ok = XiPremier(h, 1); ok; ok = XiSuivant(h, 1))
        ids.push_back(h->Id);
    for (bool ok = XiPremier(h, 2); ok; ok = XiSuivant(h, 2))
        numeros.push_back(XiNumeroCourant(h));
    EXPECT_EQ(ids, (Numeros{10, 20, 30}));
    EXPECT_EQ(numeros, (Numeros{1, 2, 3}));
    XiDetruireTable(h);
}

TEST_F(TableXi, NumberReuseAndTrimming) {
    struct Cas {
        const char* quoi;
        std::uint32_t remplir;
        Numeros supprimes;  // deleted in this order
        Numeros libres;     // free list afterwards
        std::uint32_t suivant;
    };
    // The rows show these rules. A deleted number joins a free list kept in ascending order. If
    // the deleted number was the highest, the highest drops to the next live record and every free
    // number above that goes too. An add takes the smallest free number, else highest + 1.
    // Example: with 6 records, delete 2, 4, 6, 5; after 6 and 5 the highest live record is 3, so 4
    // leaves the list and {2} remains.
    const Cas cas[] = {
        {"empty table", 0, {}, {}, 1},
        {"middle number reused", 3, {2}, {2}, 2},
        {"highest deleted", 3, {3}, {}, 3},
        {"highest deleted with a gap below", 3, {2, 3}, {}, 2},
        {"1 and 5 live", 5, {2, 3, 4, 5}, {}, 2},
        {"smallest free first", 6, {4, 2, 5}, {2, 4, 5}, 2},
        {"only record", 1, {1}, {}, 1},
        {"trim drops the gaps above the new highest", 6, {2, 4, 6, 5}, {2}, 2},
    };
    for (const Cas& c : cas) {
        // A fresh table for each row; the table from the previous row is destroyed here.
        Creer(0);
        Remplir(c.remplir);
        for (std::uint32_t n : c.supprimes) {
            // XiSupprimer deletes the current record, so each number is read first.
            ASSERT_TRUE(XiLireNumero(t, n)) << c.quoi;
            ASSERT_TRUE(XiSupprimer(t)) << c.quoi;
        }
        EXPECT_EQ(detail::XiInfos(t).Libres, c.libres) << c.quoi;
        ASSERT_TRUE(Ajouter(1000, 0, "nouveau")) << c.quoi;
        EXPECT_EQ(XiNumeroCourant(t), c.suivant) << c.quoi;
        // The count shows that the new record took a reused or new number without displacing
        // another record.
        EXPECT_EQ(XiNombreArticles(t), c.remplir - c.supprimes.size() + 1) << c.quoi;
    }
}

TEST_F(TableXi, PagesAreAddedAndReleasedFromTheEnd) {
    Creer(9);  // pages of 9 records... for a maximum of 9: one page holds them all
    EXPECT_EQ(detail::XiInfos(t).ArticlesParPage, 9u);

    TypeTableXi h = nullptr;
    // 131072-byte records are half the 262144-byte page cap, so each page holds two records and
    // five records need three pages.
    XiCreerTable(h, 0, 131072, 0);  // two records per page
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(XiAjouter(h));
    EXPECT_EQ(detail::XiInfos(h).NombrePages, 3u);
    struct Etape {
        std::uint32_t numero, pages;
    };
    // Deleting 3 and 4 empties the middle page, which stays while record 5 lives.
    for (const Etape& e : {Etape{3, 3}, Etape{4, 3}, Etape{5, 1}, Etape{1, 1}, Etape{2, 0}}) {
        // Pages are released only from the end. Deleting 5 leaves records 1 and 2 on the first
        // page, so the empty middle page goes together with the last one. Deleting 2 then leaves
        // no page at all.
        ASSERT_TRUE(XiLireNumero(h, e.numero));
        ASSERT_TRUE(XiSupprimer(h));
        EXPECT_EQ(detail::XiInfos(h).NombrePages, e.pages) << e.numero;
    }
    // With every record gone the free list is empty, so the next add takes number 1.
    EXPECT_TRUE(XiAjouter(h));
    EXPECT_EQ(XiNumeroCourant(h), 1u);
    XiDetruireTable(h);
}

TEST_F(TableXi, PositioningStatuses) {
    Remplir(5);  // groups: 1->1, 2->2, 3->0, 4->1, 5->2; Ids 10..50
    struct Cas {
        const char* quoi;
        std::function<void()> preparer;  // the buffer before the call
        std::function<bool()> appel;
        bool resultat;
        std::int32_t statut;
        // The current number expected afterwards; 0 means no current record.
        std::uint32_t numero;
    };
    // Group order is 3, 1, 4, 2, 5. Rank 2 of kGroupe is record 1 (group 1): against a buffer
    // holding group 1 the status is 1, against group 2 it is 2. First is record 3 (equal, group 0)
    // and last is record 5 (different, group 2). XiChercherParCle returns a rank: Id 25 lands on
    // rank 3 with status 2, and Id 51 on rank 6, one past the five records, with status 0 and no
    // current record.
    const Cas cas[] = {
        {"number", [&] {}, [&] { return XiLireNumero(t, 3); }, true, 1, 3},
        {"number after other buffer", [&] { Ecrire(t, 77, 9, "q"); }, [&] { return XiLireNumero(t, 3); },
         true, 1, 3},
        {"number 0", [&] {}, [&] { return XiLireNumero(t, 0); }, false, 0, 0},
        {"number past", [&] {}, [&] { return XiLireNumero(t, 6); }, false, 0, 0},
        {"number far past", [&] {}, [&] { return XiLireNumero(t, 4000000000u); }, false, 0, 0},
        {"rank equal keys", [&] { Ecrire(t, 0, 1, ""); }, [&] { return XiLireRang(t, kGroupe, 2); }, true, 1,
         1},
        {"rank other keys", [&] { Ecrire(t, 0, 2, ""); }, [&] { return XiLireRang(t, kGroupe, 2); }, true, 2,
         1},
        {"rank 0", [&] {}, [&] { return XiLireRang(t, kGroupe, 0); }, false, 0, 0},
        {"rank past", [&] {}, [&] { return XiLireRang(t, kGroupe, 6); }, false, 0, 0},
        {"rank key 0", [&] {}, [&] { return XiLireRang(t, 0, 4); }, true, 1, 4},
        {"first", [&] { Ecrire(t, 0, 0, ""); }, [&] { return XiPremier(t, kGroupe); }, true, 1, 3},
        {"last", [&] { Ecrire(t, 0, 0, ""); }, [&] { return XiDernier(t, kGroupe); }, true, 2, 5},
        {"search exact", [&] { Ecrire(t, 30, 0, ""); }, [&] { return XiChercherParCle(t, kId) == 3; }, true,
         1, 3},
        {"search between", [&] { Ecrire(t, 25, 0, ""); }, [&] { return XiChercherParCle(t, kId) == 3; }, true,
         2, 3},
        {"search before all", [&] { Ecrire(t, 1, 0, ""); }, [&] { return XiChercherParCle(t, kId) == 1; },
         true, 2, 1},
        {"search past", [&] { Ecrire(t, 51, 0, ""); }, [&] { return XiChercherParCle(t, kId) == 6; }, true, 0,
         0},
        {"search name ignoring case", [&] { Ecrire(t, 0, 0, "N4"); },
         [&] { return XiChercherParCle(t, kNom) == 4; }, true, 1, 4},
        {"search key 0", [&] { Ecrire(t, 30, 0, ""); }, [&] { return XiChercherParCle(t, 0) == 0; }, true, 0,
         0},
        {"bad key", [&] {}, [&] { return XiLireRang(t, 4, 1); }, false, XiStatutRefus, 2},
        {"negative key", [&] {}, [&] { return XiPremier(t, -1); }, false, XiStatutRefus, 2},
    };
    for (const Cas& c : cas) {
        // Record 2 is made current before each case, so a refused call can be seen leaving it in
        // place.
        XiLireNumero(t, 2);
        c.preparer();
        // Snapshot of the buffer, compared after a refusal to show the call did not touch it.
        const Fiche avant = *t;
        EXPECT_EQ(c.appel(), c.resultat) << c.quoi;
        EXPECT_EQ(XiStatut, c.statut) << c.quoi;
        EXPECT_EQ(XiNumeroCourant(t), c.numero) << c.quoi;
        // There are three outcomes. A refusal leaves the buffer unchanged byte for byte. A call
        // leaving no current record leaves the buffer all zero. Otherwise the buffer holds the
        // record read, whose Id is 10 x its number.
        if (c.statut == XiStatutRefus) {
            EXPECT_EQ(0, std::memcmp(&avant, t, sizeof avant)) << c.quoi;
        } else if (c.numero == 0) {
            EXPECT_TRUE(EstNul(t)) << c.quoi;
        } else {
            EXPECT_EQ(t->Id, 10 * c.numero) << c.quoi;
        }
    }
}

TEST_F(TableXi, ChangeStatuses) {
    struct Cas {
        const char* quoi;
        std::int32_t maximum;
        std::function<bool()> appel;
        bool resultat;
        std::int32_t statut;
        std::int32_t violee;   // 42: no uniqueness check ran
        std::uint32_t numero;  // current number afterwards
        std::uint32_t nombre;
    };
    // Every row starts from records 10/a, 20/b and 30/c, with record 3 current. Statuses: 1 for an
    // add, 0 for a delete or modify, -1 full, -2 duplicate on add, -3 and -4 for a delete or
    // modify with no current record, -5 duplicate on modify. Fullness is checked first, so a full
    // table leaves XiCleViolee at 42. When Id and name both clash, kId is reported. Names clash
    // ignoring case, and a record's own values never clash with itself.
    const Cas cas[] = {
        {"add", 0, [&] { return Ajouter(40, 0, "d"); }, true, 1, 0, 4, 4},
        {"add into a hole", 0,
         [&] {
             // Deleting 2 frees its number. The add then takes 2 even though record 1 was current,
             // and the count returns to 3.
             XiLireNumero(t, 2);
             XiSupprimer(t);
             XiLireNumero(t, 1);
             return Ajouter(40, 0, "d");
         },
         true, 1, 0, 2, 3},
        {"add full", 3, [&] { return Ajouter(40, 0, "d"); }, false, -1, 42, 3, 3},
        {"add full and duplicate", 3, [&] { return Ajouter(10, 0, "a"); }, false, -1, 42, 3, 3},
        {"add duplicate Id", 0, [&] { return Ajouter(20, 5, "z"); }, false, -2, kId, 3, 3},
        {"add duplicate name", 0, [&] { return Ajouter(99, 5, "B"); }, false, -2, kNom, 3, 3},
        {"add duplicate both", 0, [&] { return Ajouter(20, 5, "B"); }, false, -2, kId, 3, 3},
        {"delete", 0, [&] { return XiSupprimer(t); }, true, 0, 42, 0, 2},
        {"delete without current", 0,
         [&] {
             // Reading number 0 fails and leaves no current record.
             XiLireNumero(t, 0);
             return XiSupprimer(t);
         },
         false, -3, 42, 0, 3},
        {"modify", 0,
         [&] {
             t->Donnee = 5;
             return XiModifier(t);
         },
         true, 0, 0, 3, 3},
        {"modify without current", 0,
         [&] {
             // Number 9 does not exist, so the read fails and leaves no current record.
             XiLireNumero(t, 9);
             return XiModifier(t);
         },
         false, -4, 42, 0, 3},
        {"modify duplicate Id", 0,
         [&] {
             t->Id = 10;
             return XiModifier(t);
         },
         false, -5, kId, 3, 3},
        {"modify duplicate name", 0,
         [&] {
             // Keeps its own Id 30 but takes the name "A", which clashes with record 1's "a".
             Ecrire(t, 30, 0, "A");
             return XiModifier(t);
         },
         false, -5, kNom, 3, 3},
        {"modify keeping its own unique values", 0,
         [&] {
             t->Groupe = 7;
             return XiModifier(t);
         },
         true, 0, 0, 3, 3},
    };
    for (const Cas& c : cas) {
        Creer(c.maximum);
        ASSERT_TRUE(Ajouter(10, 0, "a"));
        ASSERT_TRUE(Ajouter(20, 0, "b"));
        ASSERT_TRUE(Ajouter(30, 0, "c"));
        XiCleViolee = 42;
        // The buffer holds record 3 as stored, because a successful add leaves the buffer
        // unchanged.
        const Fiche stocke = *t;
        EXPECT_EQ(c.appel(), c.resultat) << c.quoi;
        const Fiche apres = *t;
        EXPECT_EQ(XiStatut, c.statut) << c.quoi;
        EXPECT_EQ(XiCleViolee, c.violee) << c.quoi;
        EXPECT_EQ(XiNumeroCourant(t), c.numero) << c.quoi;
        EXPECT_EQ(XiNombreArticles(t), c.nombre) << c.quoi;
        if (c.statut == -2) {
            // The previous record still current, the buffer still holding the refused values.
            EXPECT_EQ(apres.Groupe, 5) << c.quoi;
            // Re-reading record 3 reloads the buffer. It must match what was stored before the
            // refused add, which shows the refusal wrote nothing.
            EXPECT_TRUE(XiLireNumero(t, 3));
            EXPECT_EQ(0, std::memcmp(&stocke, t, sizeof stocke)) << c.quoi;
        }
        if (c.statut == -5) {
            // Keeps the refused buffer, so the checks below can show that the stored record
            // differs from it.
            const Fiche tampon = *t;
            EXPECT_TRUE(XiLireNumero(t, 3));
            EXPECT_EQ(0, std::memcmp(&stocke, t, sizeof stocke)) << c.quoi;  // the stored record unchanged
            EXPECT_NE(0, std::memcmp(&tampon, t, sizeof tampon)) << c.quoi;
        }
        if (c.statut == 0 && c.numero == 0) {
            EXPECT_TRUE(EstNul(t)) << c.quoi;
        }
        // Key Id still lists exactly the live records, so the key stayed in step with every add,
        // delete and refused change.
        EXPECT_EQ(Ordre(kId).size(), c.nombre) << c.quoi;
    }
}

TEST_F(TableXi, AddedRecordIsCurrentWithTheBufferUnchanged) {
    Remplir(2);
    Ecrire(t, 5, 1, "new", 123);
    const Fiche avant = *t;
    ASSERT_TRUE(XiAjouter(t));
    EXPECT_EQ(0, std::memcmp(&avant, t, sizeof avant));
    // An add leaves no current key, yet the new record's rank in kId is still found.
    EXPECT_EQ(detail::XiInfos(t).CleCourante, -1);
    EXPECT_EQ(XiRangCourant(t, kId), 1u);  // Id 5 sorts first
}

TEST_F(TableXi, DuplicateFoundWhileRecordsAreStillGathered) {
    // Many insertions in a row, then duplicates of early, late and middle ones.
    for (std::uint32_t i = 0; i < 500; ++i)
        ASSERT_TRUE(Ajouter((i * 7919u) % 1000u, 0, "k" + std::to_string(i)));
    // The 500 Ids (i x 7919) mod 1000 must all be distinct for the adds above to pass on the
    // unique key. Each chosen i is tried again with its own Id, which clashes on kId. It is then
    // tried with a fresh Id and "K<i>", which clashes with "k<i>" on the case-ignoring name key.
    for (std::uint32_t i : {0u, 499u, 250u, 498u}) {
        EXPECT_FALSE(Ajouter((i * 7919u) % 1000u, 0, "autre"));
        EXPECT_EQ(XiStatut, -2);
        EXPECT_EQ(XiCleViolee, kId);
        EXPECT_FALSE(Ajouter(5000 + i, 0, "K" + std::to_string(i)));
        EXPECT_EQ(XiCleViolee, kNom);
    }
    const Numeros ordre = Ordre(kId);
    ASSERT_EQ(ordre.size(), 500u);
    // Record number r holds i = r - 1, so its Id is (r - 1) x 7919 mod 1000. Walking kId by rank
    // must give strictly rising Ids.
    for (std::size_t r = 1; r < ordre.size(); ++r)
        EXPECT_LT((ordre[r - 1] - 1) * 7919u % 1000u, (ordre[r] - 1) * 7919u % 1000u);
}

TEST_F(TableXi, EqualKeysInAscendingNumber) {
    Remplir(9);  // group 0: 3, 6, 9; group 1: 1, 4, 7; group 2: 2, 5, 8
    // Deleting in the order 4, 1, 6 still yields an ascending free list, {1, 4, 6}.
    for (std::uint32_t n : {4u, 1u, 6u}) {
        XiLireNumero(t, n);
        XiSupprimer(t);
    }
    // Re-added in reverse number order of reuse: 1, 4, 6 come back in group 1.
    ASSERT_TRUE(Ajouter(100, 1, "x"));
    ASSERT_TRUE(Ajouter(101, 1, "y"));
    ASSERT_TRUE(Ajouter(102, 1, "z"));
    Numeros groupe1;
    // The buffer holds only group 1. The search lands on the first record of group 1 with status
    // 1, and XiSuivant walks on while the group stays 1. Equal keys come in ascending number, so
    // record 7, added before 1, 4 and 6 came back, still comes after them.
    Ecrire(t, 0, 1, "");
    for (bool ok = XiChercherParCle(t, kGroupe) > 0 && XiStatut == 1; ok && t->Groupe == 1;
         ok = XiSuivant(t, kGroupe))
        groupe1.push_back(XiNumeroCourant(t));
    EXPECT_EQ(groupe1, (Numeros{1, 4, 6, 7}));
    // Group 0 keeps 3 and 9 and group 2 keeps 2, 5 and 8; key 0 is plain number order.
    EXPECT_EQ(Ordre(kGroupe), (Numeros{3, 9, 1, 4, 6, 7, 2, 5, 8}));
    EXPECT_EQ(Ordre(0), (Numeros{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// The numbers of a run of equal leading key fields, collected without positioning: on a key whose first
// field is kept in the entries and on one that reads every field from the records.
TEST(XiNumerosEgaux, RunsOfEqualLeadingFields) {
    Fiche* t = nullptr;
    XiCreerTable(t, 0, sizeof(Fiche), 2);
    // Key 1 orders by group, then name; key 2 by name, then Id. Neither key is unique.
    XiDefinirCle(t, 1, 2, false);  // Groupe, then Nom
    XiDefinirChampCle(t, 1, 1, &t->Groupe, 4, ComparerEntier);
    XiDefinirChampCle(t, 1, 2, &t->Nom, sizeof t->Nom, ComparerChaineCourte);
    XiDefinirCle(t, 2, 2, false);  // Nom, then Id
    XiDefinirChampCle(t, 2, 1, &t->Nom, sizeof t->Nom, ComparerChaineCourte);
    XiDefinirChampCle(t, 2, 2, &t->Id, 4, ComparerCardinal);
    // 600 records over several blocks: Groupe i mod 5 - 2 (negative values too), Nom "a" or "b".
    for (std::uint32_t i = 1; i <= 600; ++i) {
        Ecrire(t, i, static_cast<std::int32_t>(i % 5) - 2, i % 2 == 0 ? "a" : "b");
        ASSERT_TRUE(XiAjouter(t));
    }
    // Record 599, the highest odd number, is last in key 2 ("b" after "a", then by Id). The cases
    // check that collecting runs never moves this current record.
    XiLireNumero(t, 42);
    XiDernier(t, 2);
    t->Donnee = 77;  // an unwritten edit of the buffer survives
    const Fiche avant = *t;
    // The numbers that the first filter keeps, then those that the second keeps.
    const auto attendus = [](auto garder, auto puis) {
        Numeros n{999};  // what Numeros held is kept
        for (std::uint32_t i = 1; i <= 600; ++i)
            if (garder(i)) n.push_back(i);
        for (std::uint32_t i = 1; i <= 600; ++i)
            if (puis(i)) n.push_back(i);
        return n;
    };
    // Keeps nothing, for runs that a single filter describes.
    const auto aucun = [](std::uint32_t) { return false; };
    struct Cas {
        const char* quoi;
        std::int32_t cle, champs, groupe;
        const char* nom;
        Numeros attendu;
    };
    // champs is how many leading fields are compared. With one field on key 1 only Groupe matters,
    // so the name "zz" is ignored. Group -2 is i mod 5 = 0: the even ones (i mod 10 = 0, name a)
    // come before the odd ones (i mod 10 = 5, name b). Group 2 with two fields means i mod 5 = 4
    // and even.
    const Cas cas[] = {
        // In key order: name "a" (even numbers) before "b".
        {"group -2", 1, 1, -2, "zz",
         attendus([](std::uint32_t i) { return i % 10 == 0; }, [](std::uint32_t i) { return i % 10 == 5; })},
        {"group 2, name a", 1, 2, 2, "a",
         attendus([](std::uint32_t i) { return i % 5 == 4 && i % 2 == 0; }, aucun)},
        {"group 3: none", 1, 1, 3, "", Numeros{999}},
        {"name b", 2, 1, 0, "b", attendus([](std::uint32_t i) { return i % 2 == 1; }, aucun)},
        {"name c: none", 2, 1, 0, "c", Numeros{999}},
    };
    for (const Cas& c : cas) {
        Fiche image;
        Ecrire(&image, 0, c.groupe, c.nom);
        // The search values reach the buffer through a whole-record copy, so the check after the
        // call can compare every byte.
        std::memcpy(t, &image, sizeof image);
        // XiNumerosEgaux appends to n and returns how many numbers it added; the 999 already in n
        // must survive.
        Numeros n{999};
        // A status set beforehand must come through unchanged: collecting sets no status when it
        // succeeds.
        XiStatut = 5;
        EXPECT_EQ(XiNumerosEgaux(t, c.cle, c.champs, n), c.attendu.size() - 1) << c.quoi;
        EXPECT_EQ(n, c.attendu) << c.quoi;
        EXPECT_EQ(XiStatut, 5) << c.quoi;
        EXPECT_EQ(std::memcmp(t, &image, sizeof image), 0) << c.quoi << ": the buffer is left alone";
        EXPECT_EQ(XiNumeroCourant(t), 599u) << c.quoi;  // the last of name "b"
    }
    // Puts the buffer back as it stood, Donnee 77 included, before moving on.
    std::memcpy(t, &avant, sizeof avant);
    // The current key and rank are those of the last move: the previous record in key 2 comes next.
    EXPECT_TRUE(XiPrecedent(t, 2));
    EXPECT_EQ(XiRangCourant(t, 2), 599u);
    EXPECT_EQ(XiNumeroCourant(t), 597u);

    // Refusals: nothing appended.
    Numeros n;
    // Refused pairs: key 0, which has no fields; keys outside 1..2; and field counts of 0, above
    // the key's two fields, or negative.
    for (const auto& [cle, champs] : {std::pair{0, 1}, {3, 1}, {-1, 1}, {1, 0}, {1, 3}, {2, -1}}) {
        XiStatut = 0;
        EXPECT_EQ(XiNumerosEgaux(t, cle, champs, n), 0u) << cle << "/" << champs;
        EXPECT_EQ(XiStatut, XiStatutRefus) << cle << "/" << champs;
    }
    XiStatut = 0;
    EXPECT_EQ(XiNumerosEgaux(nullptr, 1, 1, n), 0u);
    EXPECT_EQ(XiStatut, XiStatutRefus);
    EXPECT_TRUE(n.empty());
    XiDetruireTable(t);

    // An empty table: nothing.
    XiCreerTable(t, 0, sizeof(Fiche), 1);
    XiDefinirCle(t, 1, 1, false);
    XiDefinirChampCle(t, 1, 1, &t->Groupe, 4, ComparerEntier);
    // An empty table with a valid key appends nothing and returns 0.
    EXPECT_EQ(XiNumerosEgaux(t, 1, 1, n), 0u);
    EXPECT_TRUE(n.empty());
    XiDetruireTable(t);
}

TEST_F(TableXi, MovesWrapAroundTheEnds) {
    Remplir(3);
    EXPECT_TRUE(XiDernier(t, kId));
    // Past the last record XiSuivant fails with status 0, not a refusal. The next XiSuivant starts
    // again at the first record, as it does from no current record.
    EXPECT_FALSE(XiSuivant(t, kId));
    EXPECT_EQ(XiStatut, 0);
    EXPECT_TRUE(XiSuivant(t, kId));
    EXPECT_EQ(XiNumeroCourant(t), 1u);
    // Likewise, before the first record XiPrecedent fails once and then starts again at the last.
    EXPECT_FALSE(XiPrecedent(t, kId));
    EXPECT_EQ(XiStatut, 0);
    EXPECT_TRUE(XiPrecedent(t, kId));
    EXPECT_EQ(XiNumeroCourant(t), 3u);

    // From a record read by number, the moves continue from its place in the key.
    XiLireNumero(t, 2);
    EXPECT_TRUE(XiSuivant(t, kId));
    EXPECT_EQ(XiNumeroCourant(t), 3u);
    XiLireNumero(t, 2);
    EXPECT_TRUE(XiPrecedent(t, kId));
    EXPECT_EQ(XiNumeroCourant(t), 1u);
    // From no current record at all, XiSuivant reads the first record and XiPrecedent the last.
    XiLireNumero(t, 0);
    EXPECT_TRUE(XiSuivant(t, kId));
    EXPECT_EQ(XiNumeroCourant(t), 1u);
    XiLireNumero(t, 0);
    EXPECT_TRUE(XiPrecedent(t, kId));
    EXPECT_EQ(XiNumeroCourant(t), 3u);

    // On an empty table every move fails with status 0, not a refusal.
    Creer(0);
    EXPECT_FALSE(XiPremier(t, kId));
    EXPECT_FALSE(XiSuivant(t, kId));
    EXPECT_FALSE(XiPrecedent(t, kId));
    EXPECT_EQ(XiStatut, 0);
}

TEST_F(TableXi, MovesAfterADeletionKeepTheKeyAndRank) {
    struct Cas {
        bool suivant;
        std::uint32_t rangSupprime;
        std::uint32_t attendu;  // number read; 0: none
    };
    // Key Id orders numbers 1..5; deleting at rank r leaves 1..5 without r.
    const Cas cas[] = {{true, 2, 4}, {false, 2, 1}, {true, 1, 3}, {false, 1, 0},
                       {true, 5, 0}, {false, 5, 4}, {true, 4, 0}};
    // Each row deletes the record at one rank of kId, then moves. The rank stays that of the
    // deleted record, and a move goes from it in the shortened order. Deleting rank 2 leaves 1, 3,
    // 4, 5, so XiSuivant reads rank 3, number 4, skipping 3, while XiPrecedent reads rank 1,
    // number 1. Moving past either end reads nothing (0).
    for (const Cas& c : cas) {
        Creer(0);
        Remplir(5);
        ASSERT_TRUE(XiLireRang(t, kId, c.rangSupprime));
        ASSERT_TRUE(XiSupprimer(t));
        EXPECT_EQ(detail::XiInfos(t).CleCourante, kId);
        EXPECT_EQ(XiRangCourant(t, kId), c.rangSupprime);
        const bool lu = c.suivant ? XiSuivant(t, kId) : XiPrecedent(t, kId);
        EXPECT_EQ(lu, c.attendu != 0) << c.rangSupprime;
        EXPECT_EQ(XiNumeroCourant(t), c.attendu) << c.rangSupprime << (c.suivant ? " next" : " previous");
    }
}

TEST_F(TableXi, CurrentRank) {
    Remplir(6);  // Groupe order: 3, 6, 1, 4, 2, 5
    XiLireNumero(t, 0);
    // A sentinel status, to show that XiRangCourant does not change XiStatut.
    XiStatut = 7;
    EXPECT_EQ(XiRangCourant(t, kGroupe), 0u);  // no current record
    EXPECT_EQ(XiStatut, 7);
    XiLireNumero(t, 4);
    XiStatut = 7;
    // Record 4 is rank 4 in all three orders; in group order 3, 6, 1, 4, 2, 5 it is fourth as
    // well.
    EXPECT_EQ(XiRangCourant(t, kGroupe), 4u);
    EXPECT_EQ(XiRangCourant(t, kId), 4u);
    EXPECT_EQ(XiRangCourant(t, 0), 4u);
    // The last rank asked for was in key 0, and the current key is left at 0.
    EXPECT_EQ(detail::XiInfos(t).CleCourante, 0);
    EXPECT_EQ(XiStatut, 7);
    // Rank 2 of kGroupe is record 6, whose name "n6" sorts after "n1" to "n5".
    XiLireRang(t, kGroupe, 2);
    EXPECT_EQ(XiRangCourant(t, kGroupe), 2u);
    EXPECT_EQ(XiRangCourant(t, kNom), 6u);  // "n6" is last
    // Key 9 does not exist and a nil handle has no records; both answer 0.
    EXPECT_EQ(XiRangCourant(t, 9), 0u);
    EXPECT_EQ(XiRangCourant(nullptr, 1), 0u);

    // Key 0 with free numbers below: the bounded search still finds every record.
    for (std::uint32_t n : {1u, 3u}) {
        XiLireNumero(t, n);
        XiSupprimer(t);
    }
    // With 1 and 3 free, record 2 is rank 1 and each record from 4 up is two below its number; for
    // example, 6 is at rank 4.
    for (std::uint32_t n : {2u, 4u, 5u, 6u}) {
        XiLireNumero(t, n);
        EXPECT_EQ(XiRangCourant(t, 0), n == 2 ? 1u : n - 2);
    }
}

TEST_F(TableXi, ModifyMovesOnlyTheChangedKeys) {
    Remplir(6);
    const Numeros groupe = Ordre(kGroupe), id = Ordre(kId), nom = Ordre(kNom);

    XiLireNumero(t, 4);
    t->Donnee = 99;  // not a key field
    ASSERT_TRUE(XiModifier(t));
    EXPECT_EQ(Ordre(kGroupe), groupe);
    EXPECT_EQ(Ordre(kId), id);
    EXPECT_EQ(Ordre(kNom), nom);

    struct Cas {
        std::uint32_t numero;
        std::uint32_t id;
        Numeros ordre;
    };
    // Up and down, to each end, and to the same place.
    const Cas cas[] = {{4, 65, {1, 2, 3, 5, 6, 4}}, {4, 5, {4, 1, 2, 3, 5, 6}},  {4, 25, {1, 2, 4, 3, 5, 6}},
                       {4, 26, {1, 2, 4, 3, 5, 6}}, {1, 55, {2, 4, 3, 5, 1, 6}}, {6, 1, {6, 2, 4, 3, 5, 1}}};
    // The rows run on the same table, each starting from the Ids the previous rows left. After
    // record 4 takes Id 25 and then 26, it stays between 20 and 30. Record 1 at 55 then sits
    // between record 5 (50) and record 6 (60). Record 6 at Id 1 goes first, and record 1 becomes
    // last.
    for (const Cas& c : cas) {
        ASSERT_TRUE(XiLireNumero(t, c.numero));
        t->Id = c.id;
        ASSERT_TRUE(XiModifier(t));
        EXPECT_EQ(XiStatut, 0);
        EXPECT_EQ(XiNumeroCourant(t), c.numero);
        // A modify leaves no current key, as an add does.
        EXPECT_EQ(detail::XiInfos(t).CleCourante, -1);
        EXPECT_EQ(Ordre(kId), c.ordre) << c.id;
        // Changing only Id leaves the group and name orders as they were.
        EXPECT_EQ(Ordre(kGroupe), groupe);
        EXPECT_EQ(Ordre(kNom), nom);
    }
    // Changing a group moves the record among its new equals by number.
    XiLireNumero(t, 2);
    t->Groupe = 0;
    ASSERT_TRUE(XiModifier(t));
    // Record 2 joins group 0 ahead of 3 and 6, because equal keys are ordered by number.
    EXPECT_EQ(Ordre(kGroupe), (Numeros{2, 3, 6, 1, 4, 5}));
}

TEST_F(TableXi, SavedPositionsAcrossEdits) {
    Remplir(4);
    XiLireNumero(t, 2);
    // XiSauverPointeur pushes the current position onto the table's stack. XiRestaurerPointeur
    // pops it and re-reads that record into the buffer, so the unwritten edits are lost.
    XiSauverPointeur(t);
    t->Donnee = 555;  // edit not written back
    Ecrire(t, 0, 0, "");
    EXPECT_TRUE(XiRestaurerPointeur(t));
    EXPECT_EQ(XiStatut, 1);
    EXPECT_EQ(XiNumeroCourant(t), 2u);
    EXPECT_EQ(t->Id, 20u);
    EXPECT_EQ(t->Donnee, 0);

    // Nested saves come back in reverse order, across insertions and modifications.
    XiLireNumero(t, 1);
    XiSauverPointeur(t);
    XiLireNumero(t, 3);
    XiSauverPointeur(t);
    // Saving with no current record pushes an empty position; restoring it later fails with status
    // 0.
    XiLireNumero(t, 0);
    XiSauverPointeur(t);
    // An add and a modify in between leave the saved positions intact; the restored record 3 shows
    // its new Id 1.
    ASSERT_TRUE(Ajouter(5, 9, "e"));
    XiLireNumero(t, 3);
    t->Id = 1;
    ASSERT_TRUE(XiModifier(t));
    EXPECT_FALSE(XiRestaurerPointeur(t));  // the saved 0
    EXPECT_EQ(XiStatut, 0);
    EXPECT_TRUE(XiRestaurerPointeur(t));
    EXPECT_EQ(XiNumeroCourant(t), 3u);
    EXPECT_EQ(t->Id, 1u);
    EXPECT_TRUE(XiRestaurerPointeur(t));
    EXPECT_EQ(XiNumeroCourant(t), 1u);

    // A record deleted since its save.
    XiSauverPointeur(t);
    // Deletes the record whose position was just saved. Restoring fails, leaves no current record
    // and zeroes the buffer.
    XiSupprimer(t);
    XiLireNumero(t, 2);
    EXPECT_FALSE(XiRestaurerPointeur(t));
    EXPECT_EQ(XiStatut, 0);
    EXPECT_EQ(XiNumeroCourant(t), 0u);
    EXPECT_TRUE(EstNul(t));

    // An empty stack and a nil handle change nothing, the status included.
    XiLireNumero(t, 2);
    XiStatut = 5;
    EXPECT_FALSE(XiRestaurerPointeur(t));
    EXPECT_EQ(XiStatut, 5);
    EXPECT_EQ(XiNumeroCourant(t), 2u);
    EXPECT_FALSE(XiRestaurerPointeur(nullptr));
    XiSauverPointeur(nullptr);
    EXPECT_EQ(XiStatut, 5);
}

// Traversal helpers: each sees the table through a small context.
struct Contexte {
    // The handle whose current record the callbacks read and change.
    Fiche* table;
    // Numbers seen by the action, in visiting order.
    std::vector<std::uint32_t> vus;
    std::uint32_t aSupprimer = 0;  // deleted when the action sees record vus[0]
    std::size_t arretApres = 0;    // stops after that many visits (0: never)
    std::uint32_t ajouts = 0;      // records added by the action
};

// Action callback. It records the current number, on the first visit optionally deletes another
// record (which moves the table's current record), optionally adds a record, and returns true to
// stop once arretApres visits are reached.
bool Visiter(void* donnee) {
    auto* c = static_cast<Contexte*>(donnee);
    c->vus.push_back(XiNumeroCourant(c->table));
    if (c->aSupprimer != 0 && c->vus.size() == 1) {
        XiLireNumero(c->table, c->aSupprimer);
        XiSupprimer(c->table);
    }
    if (c->ajouts > 0) {
        // Ids from 1001 up sort after every Id of the six filled records in kId.
        Ecrire(c->table, 1000 + c->ajouts, -1, "ajout" + std::to_string(c->ajouts));
        --c->ajouts;
        XiAjouter(c->table);
    }
    return c->arretApres != 0 && c->vus.size() == c->arretApres;
}

// Filter callback that reads the group from the buffer, so it relies on the traversal loading each
// record there before asking.
bool GroupeImpair(void* donnee) {
    return static_cast<Contexte*>(donnee)->table->Groupe % 2 != 0;
}

TEST_F(TableXi, Traversals) {
    struct Cas {
        const char* quoi;
        bool filtre;
        std::uint32_t aSupprimer;
        std::size_t arretApres;
        std::uint32_t ajouts;
        Numeros vus;
        bool resultat;
    };
    // Key Id visits 1..6; groups 1, 2, 0, 1, 2, 0.
    const Cas cas[] = {
        {"all", false, 0, 0, 0, {1, 2, 3, 4, 5, 6}, false},
        {"filtered", true, 0, 0, 0, {1, 4}, false},
        {"deletes the next", false, 2, 0, 0, {1, 3, 4, 5, 6}, false},
        {"deletes a later one", false, 5, 0, 0, {1, 2, 3, 4, 6}, false},
        {"stops on the third", false, 0, 3, 0, {1, 2, 3}, true},
        {"adds records", false, 0, 0, 3, {1, 2, 3, 4, 5, 6}, false},
    };
    // Every row runs twice, once with plain functions and once with TAppelRoutine methods, on a
    // fresh table with record 4 current. The final true saves the position and restores it, so
    // record 4 is current afterwards unless the action deleted it. A record the action deletes
    // before it is reached is skipped. Records it adds (Ids 1001..1003, after 60 in kId) are not
    // visited. The result is true only when the action asked to stop.
    for (const Cas& c : cas) {
        for (bool methode : {false, true}) {
            Creer(0);
            Remplir(6);
            Contexte ctx{t, {}, c.aSupprimer, c.arretApres, c.ajouts};
            XiLireNumero(t, 4);
            bool r;
            if (methode) {
                TAppelRoutine action([](void* d) -> std::intptr_t { return Visiter(d); });
                TAppelRoutine filtre([](void* d) -> std::intptr_t { return GroupeImpair(d); });
                TMethode ma, mf;
                action.CommeMethode(ma);
                // Without a filter, mf stays a default TMethode, which the traversal takes as no
                // filter, as the unfiltered rows show.
                if (c.filtre) filtre.CommeMethode(mf);
                r = XiParcourirMethode(t, kId, &ctx, ma, mf, &ctx, true);
            } else {
                r = XiParcourir(t, kId, Visiter, &ctx, c.filtre ? GroupeImpair : nullptr, &ctx, true);
            }
            EXPECT_EQ(r, c.resultat) << c.quoi;
            EXPECT_EQ(ctx.vus, c.vus) << c.quoi << (methode ? " (methods)" : "");
            EXPECT_EQ(XiNumeroCourant(t), c.aSupprimer == 4 ? 0u : 4u) << c.quoi;  // restored
            EXPECT_EQ(XiNombreArticles(t), 6u - (c.aSupprimer != 0) + c.ajouts) << c.quoi;
        }
    }

    // Counting, without saving the position.
    Creer(0);
    Remplir(7);
    std::int32_t n = 0;
    Contexte ctx{t, {}};
    EXPECT_FALSE(XiParcourir(t, kGroupe, CompterParcours, &n, GroupeImpair, &ctx, false));
    EXPECT_EQ(n, 3);  // groups 1: records 1, 4, 7
    // Without saving, the current record is left at 7, the last record counted, rather than 5,
    // which ends kGroupe order.
    EXPECT_EQ(XiNumeroCourant(t), 7u);
    n = 0;
    EXPECT_FALSE(XiParcourir(t, 0, CompterParcours, &n, nullptr, nullptr, false));
    EXPECT_EQ(n, 7);
    // A nil handle or key 12 walks nothing, so n stays 7.
    EXPECT_FALSE(XiParcourir(nullptr, 0, CompterParcours, &n, nullptr, nullptr, true));
    EXPECT_FALSE(XiParcourir(t, 12, CompterParcours, &n, nullptr, nullptr, false));
    EXPECT_EQ(n, 7);
    const TMethode rien;
    EXPECT_FALSE(XiParcourirMethode(nullptr, 0, nullptr, rien, rien, nullptr, true));
}

TEST_F(TableXi, IndependentDuplicates) {
    Remplir(5);
    XiLireNumero(t, 2);
    XiSupprimer(t);  // a free number in the copy too
    XiLireNumero(t, 3);
    XiSauverPointeur(t);
    XiLireNumero(t, 4);
    XiSauverPointeur(t);
    t->Donnee = 777;  // pending edit
    Fiche* copie = nullptr;
    XiStatut = 9;
    // The copy gets its own records, free list and saved positions. Its buffer is loaded from its
    // stored current record, so the pending 777 is not carried over.
    XiDupliquerTable(t, copie);
    ASSERT_NE(copie, nullptr);
    ASSERT_NE(copie, t);
    EXPECT_EQ(XiStatut, 0);
    EXPECT_EQ(copie->Donnee, 0);  // the stored record, not the edit
    EXPECT_EQ(copie->Id, 40u);
    EXPECT_EQ(t->Donnee, 777);  // the source's buffer kept
    EXPECT_EQ(XiNumeroCourant(copie), 4u);
    EXPECT_EQ(detail::XiInfos(copie).CleCourante, -1);
    EXPECT_EQ(detail::XiInfos(copie).Libres, (Numeros{2}));

    // Changes to either leave the other intact.
    ASSERT_TRUE(XiModifier(t));
    Ecrire(copie, 60, 0, "copie");
    // The copy reuses its own free number 2; the source still has no record 2, as checked below.
    ASSERT_TRUE(XiAjouter(copie));
    EXPECT_EQ(XiNumeroCourant(copie), 2u);
    XiLireNumero(copie, 1);
    XiSupprimer(copie);
    // Each has four records: the source 1, 3, 4, 5 and the copy 2, 3, 4, 5.
    EXPECT_EQ(XiNombreArticles(t), 4u);
    EXPECT_EQ(XiNombreArticles(copie), 4u);
    XiLireNumero(t, 4);
    EXPECT_EQ(t->Donnee, 777);
    XiLireNumero(copie, 4);
    EXPECT_EQ(copie->Donnee, 0);
    EXPECT_FALSE(XiLireNumero(t, 2));

    // Saved positions in the same order.
    EXPECT_TRUE(XiRestaurerPointeur(copie));
    EXPECT_EQ(XiNumeroCourant(copie), 4u);
    EXPECT_TRUE(XiRestaurerPointeur(copie));
    EXPECT_EQ(XiNumeroCourant(copie), 3u);
    EXPECT_FALSE(XiRestaurerPointeur(copie));
    EXPECT_EQ(detail::XiInfos(t).PositionsSauvees, 2u);

    // The copy's keys are its own.
    Fiche* copie2 = nullptr;
    // A copy of the copy works through its own buffer after the table it came from is destroyed.
    // Id 35 lies between 30 and 40, so the search returns rank 2 and loads record 4 (Id 40).
    XiDupliquerTable(copie, copie2);
    XiDetruireTable(copie);
    Ecrire(copie2, 35, 0, "");
    EXPECT_EQ(XiChercherParCle(copie2, kId), 2u);  // Ids 30, 40, 50, 60
    EXPECT_EQ(copie2->Id, 40u);
    XiDetruireTable(copie2);

    Fiche* inchangee = t;
    // A nil source leaves the destination handle untouched.
    XiDupliquerTable(nullptr, inchangee);
    EXPECT_EQ(inchangee, t);
}

TEST_F(TableXi, DuplicateWithNoCurrentRecord) {
    Remplir(2);
    // With no current record, the Id written into the source buffer is not copied: the copy's
    // buffer is all zero.
    XiLireNumero(t, 0);
    t->Id = 5;
    TypeTableXi copie = nullptr;
    XiDupliquerTable(t, copie);
    EXPECT_EQ(XiNumeroCourant(copie), 0u);
    EXPECT_TRUE(EstNul(static_cast<Fiche*>(copie)));
    EXPECT_EQ(XiStatut, 0);
    XiDetruireTable(copie);
}

// The version changes with every change that succeeds, and with nothing else; a copy or a new table never
// takes a version an existing table had.
TEST_F(TableXi, TheVersionFollowsTheChangesOnly) {
    const std::uint64_t vide = XiVersion(t);
    // Even an empty table has a non-zero version; 0 is what a nil handle reports.
    EXPECT_NE(vide, 0u);
    Remplir(3);
    std::uint64_t avant = XiVersion(t);
    EXPECT_NE(avant, vide);
    struct Cas {
        const char* Nom;
        std::function<bool()> Faire;
        bool Change;
    };
    const Cas cas[] = {
        {"read", [this] { return XiLireNumero(t, 2); }, false},
        {"moves", [this] { return XiPremier(t, kNom) && XiSuivant(t, kNom); }, false},
        {"search",
         [this] {
             Ecrire(t, 20, 0, "");
             return XiChercherParCle(t, kId) != 0;
         },
         false},
        {"modify",
         [this] {
             XiLireNumero(t, 2);
             t->Donnee = 5;
             return XiModifier(t);
         },
         true},
        {"duplicate key",
         [this] {
             XiLireNumero(t, 2);
             t->Id = 30;
             return !XiModifier(t);
         },
         false},
        {"add", [this] { return Ajouter(40, 1, "n4"); }, true},
        {"refused add", [this] { return !Ajouter(40, 1, "autre"); }, false},
        {"delete",
         [this] {
             XiLireNumero(t, 1);
             return XiSupprimer(t);
         },
         true},
        {"delete nothing",
         [this] {
             XiLireNumero(t, 0);
             return !XiSupprimer(t);
         },
         false},
    };
    // The rows run in order on one table, each compared with the version the previous row left.
    // Reads, moves, searches and buffer edits never change it. Only a successful modify, add or
    // delete does; a refused modify or add, and a delete with no current record, leave it
    // unchanged.
    for (const Cas& c : cas) {
        ASSERT_TRUE(c.Faire()) << c.Nom;
        EXPECT_EQ(XiVersion(t) != avant, c.Change) << c.Nom;
        avant = XiVersion(t);
    }
    Fiche* copie = nullptr;
    XiDupliquerTable(t, copie);
    EXPECT_NE(XiVersion(copie), XiVersion(t));
    Fiche* autre = nullptr;
    XiCreerTable(autre, 0, sizeof(Fiche), 0);
    EXPECT_NE(XiVersion(autre), XiVersion(t));
    EXPECT_NE(XiVersion(autre), XiVersion(copie));
    XiDetruireTable(copie);
    XiDetruireTable(autre);
    EXPECT_EQ(XiVersion(nullptr), 0u);
}

TEST(XiNil, NilHandleIsRefusedOrIgnored) {
    // Destroying nil is accepted without effect, and counts on nil answer 0.
    XiDetruireTable(nullptr);
    EXPECT_EQ(XiNombreArticles(nullptr), 0u);
    EXPECT_EQ(XiNumeroCourant(nullptr), 0u);
    struct Cas {
        const char* quoi;
        std::function<bool()> appel;
    };
    const Cas cas[] = {
        {"add", [] { return XiAjouter(nullptr); }},
        {"delete", [] { return XiSupprimer(nullptr); }},
        {"modify", [] { return XiModifier(nullptr); }},
        {"number", [] { return XiLireNumero(nullptr, 1); }},
        {"rank", [] { return XiLireRang(nullptr, 0, 1); }},
        {"first", [] { return XiPremier(nullptr, 0); }},
        {"next", [] { return XiSuivant(nullptr, 0); }},
        {"previous", [] { return XiPrecedent(nullptr, 0); }},
        {"search", [] { return XiChercherParCle(nullptr, 1) != 0; }},
    };
    for (const Cas& c : cas) {
        // Reset before each call, so each refusal is seen on its own.
        XiStatut = 0;
        EXPECT_FALSE(c.appel()) << c.quoi;
        EXPECT_EQ(XiStatut, XiStatutRefus) << c.quoi;
    }
}

TEST(XiNil, ReadsWithoutPositionAnswerNothingAndLeaveTheStatus) {
    Fiche f{};
    // Set beforehand: none of the position-free calls here may change the status, refusals
    // included.
    XiStatut = 77;
    EXPECT_EQ(XiVoirArticle(nullptr, 1), nullptr);
    EXPECT_FALSE(XiCopierArticle(nullptr, 1, &f));
    EXPECT_EQ(XiTailleArticle(nullptr), 0);
    Fiche* t = nullptr;
    XiCreerTable(t, 0, sizeof(Fiche), 1);
    XiDefinirCle(t, 1, 1, false);
    XiDefinirChampCle(t, 1, 1, &t->Id, 4, ComparerCardinal);
    Ecrire(t, 5, 0, "a");
    ASSERT_TRUE(XiAjouter(t));
    XiStatut = 77;
    // Keys -1 and 2 lie outside a one-key table, so every iterator call fails and no record is
    // reached.
    for (const std::int32_t cle : {-1, 2}) {
        TIterateurXi i(t, cle);
        EXPECT_FALSE(i.Premier() || i.Dernier() || i.Suivant() || i.Precedent() || i.LireRang(1)) << cle;
        EXPECT_EQ(i.ChercherParCle(t), 0u) << cle;
        EXPECT_EQ(i.IntervalleEgal(t, 1).Nombre(), 0u) << cle;
        EXPECT_FALSE(i.Valide());
        EXPECT_EQ(i.Article(), nullptr);
    }
    // An iterator on a nil handle moves nowhere.
    TIterateurXi nil(nullptr, 0);
    EXPECT_FALSE(nil.Premier() || nil.Suivant() || nil.Precedent());
    // Key 0 has no fields: no search, no range; a field count outside the key's: an empty range.
    TIterateurXi parNumero(t, 0);
    EXPECT_EQ(parNumero.ChercherParCle(t), 0u);
    EXPECT_FALSE(parNumero.Valide());
    TIterateurXi parId(t, 1);
    // The buffer still holds Id 5, which matches the single record on the key's one field. Field
    // counts of 0 or 2 fall outside the key and give an empty range.
    EXPECT_EQ(parId.IntervalleEgal(t, 2).Nombre(), 0u);
    EXPECT_EQ(parId.IntervalleEgal(t, 0).Nombre(), 0u);
    EXPECT_EQ(parId.IntervalleEgal(t, 1).Nombre(), 1u);
    // Copying needs a destination and an existing number.
    EXPECT_FALSE(XiCopierArticle(t, 1, nullptr));
    EXPECT_FALSE(XiCopierArticle(t, 2, &f));
    EXPECT_EQ(XiTailleArticle(t), static_cast<std::int32_t>(sizeof(Fiche)));
    EXPECT_EQ(XiNombreChampsCle(t, 1), 1);
    EXPECT_EQ(XiNombreChampsCle(t, 0), 0);
    EXPECT_EQ(XiNombreChampsCle(t, 2), 0);
    EXPECT_EQ(XiNombreChampsCle(nullptr, 1), 0);
    EXPECT_EQ(XiStatut, 77);
    XiDetruireTable(t);
}

// A view stays on its record while the table's current record and buffer move and change; an iterator goes
// on from its rank after a deletion, and its view is gone with its record.
TEST_F(TableXi, ReadsWithoutPositionAcrossChanges) {
    Remplir(6);  // Groupe: 1 2 0 1 2 0 for records 1..6
    // A view points at the stored record 4, so reading record 2 and editing the buffer leave it
    // showing Id 40.
    const auto* vue = static_cast<const Fiche*>(XiVoirArticle(t, 4));
    ASSERT_NE(vue, nullptr);
    ASSERT_TRUE(XiLireNumero(t, 2));
    t->Id = 999;  // an edit of the buffer, never written
    EXPECT_EQ(vue->Id, 40u);
    TIterateurXi i(t, kGroupe);
    Fiche image{};
    image.Groupe = 1;
    // Group order is 3, 6, 1, 4, 2, 5. Group 1 spans ranks 3 and 4, given as the half-open range
    // [3, 5), and the iterator is left on its first record, number 1.
    const TIterateurXi::Intervalle groupe1 = i.IntervalleEgal(&image, 1);
    EXPECT_EQ(groupe1.Debut, 3u);
    EXPECT_EQ(groupe1.Fin, 5u);
    EXPECT_EQ(i.Numero(), 1u);
    ASSERT_TRUE(i.Suivant());
    EXPECT_EQ(i.Numero(), 4u);
    // Record 4 deleted: the iterator keeps rank 4 and number 4; its view is gone; the next is rank 5.
    ASSERT_TRUE(XiLireNumero(t, 4));
    ASSERT_TRUE(XiSupprimer(t));
    EXPECT_EQ(i.Rang(), 4u);
    EXPECT_EQ(i.Article(), nullptr);
    // After the deletion the order is 3, 6, 1, 2, 5. Moving from rank 4 goes to rank 5, so record
    // 2, now at rank 4, is passed over.
    ASSERT_TRUE(i.Suivant());
    EXPECT_EQ(i.Rang(), 5u);
    EXPECT_EQ(i.Numero(), 5u);  // groupe 2: 2, 5
    EXPECT_EQ(static_cast<const Fiche*>(i.Article())->Groupe, 2);
    // Deleting through the table left it with no current record; the iterator's position is kept
    // apart from it.
    EXPECT_EQ(XiNumeroCourant(t), 0u);
}

// An iterator whose record is deleted and whose number a later creation takes again (the free list's
// smallest number, or count + 1 for the highest) answers no record: the new record is another one. A record
// that stays, and an iterator placed after the creation, still read theirs.
TEST_F(TableXi, AnIteratorTellsAReusedNumberFromItsRecord) {
    struct Cas {
        const char* Nom;
        std::uint32_t Supprime;  // 2: a free number; 6: the highest
    };
    for (const Cas& c : {Cas{"free number", 2}, Cas{"highest number", 6}}) {
        SCOPED_TRACE(c.Nom);
        Creer(0);
        Remplir(6);
        // Both iterators walk key 0, where rank equals number on a table without gaps.
        TIterateurXi sur(t, 0), reste(t, 0);
        ASSERT_TRUE(sur.LireRang(c.Supprime));
        ASSERT_TRUE(reste.LireRang(1));
        ASSERT_EQ(sur.Numero(), c.Supprime);
        // Deletes and adds by number without moving the table's position; the add returns the
        // number it gave.
        ASSERT_TRUE(XiSupprimerArticle(t, c.Supprime));
        Fiche nouvelle{};
        Ecrire(&nouvelle, 700, 0, "nouvelle");
        // For 2 the free list gives 2 back. For 6 the deletion trims the highest to 5, so the next
        // number is 6 again.
        ASSERT_EQ(XiAjouterArticle(t, &nouvelle), c.Supprime);
        EXPECT_EQ(sur.Article(), nullptr);
        Fiche lue{};
        EXPECT_FALSE(sur.Copier(&lue));
        ASSERT_NE(reste.Article(), nullptr);
        EXPECT_EQ(static_cast<const Fiche*>(reste.Article())->Id, 10u);
        TIterateurXi apres(t, 0);
        ASSERT_TRUE(apres.LireRang(c.Supprime));
        ASSERT_NE(apres.Article(), nullptr);
        EXPECT_EQ(static_cast<const Fiche*>(apres.Article())->Id, 700u);
        // A later change of another record leaves the new record the iterator's own.
        ASSERT_TRUE(XiSupprimerArticle(t, 1));
        ASSERT_NE(apres.Article(), nullptr);
        EXPECT_EQ(static_cast<const Fiche*>(apres.Article())->Id, 700u);
    }
}

// Four threads read one table at once without a position (views, copies, walks both ways, searches and
// ranges) and each finds what one thread alone finds through a cursor on a copy. The keys' blocks are small
// and were last changed by insertions in no order, so the counts before each block are out of date: the
// reads must go without them rather than bring them up to date (shared state). Run under ThreadSanitizer
// too (a build with TV_TSAN).
TEST(XiThreads, ReadsWithoutPositionFromSeveralThreads) {
    Fiche* t = nullptr;
    XiCreerTable(t, 0, sizeof(Fiche), 2);
    XiDefinirCle(t, 1, 1, false);
    XiDefinirChampCle(t, 1, 1, &t->Groupe, 4, ComparerEntier);
    XiDefinirCle(t, 2, 1, false);
    XiDefinirChampCle(t, 2, 1, &t->Nom, sizeof t->Nom, ComparerChaineCourte);
    // Small key blocks (8), so 2000 records spread over many of them.
    detail::XiFixerCapaciteBloc(t, 8);
    for (std::uint32_t i = 0; i < 2000; ++i) {
        // Donnee is the insertion index. Since numbers follow insertion on a fresh table, record n
        // holds n - 1, which the copying reads check. Groups run from 0 to 36 and names from "n0"
        // to "n499".
        const std::uint32_t v = (i * 7919u) % 2003u;
        Ecrire(t, v, static_cast<std::int32_t>(v % 37), "n" + std::to_string(v % 500),
               static_cast<std::int32_t>(i));
        ASSERT_TRUE(XiAjouter(t));
    }
    // The cursor's answers, from a copy so that the table's own keys stay as the insertions left them.
    Fiche* copie = nullptr;
    XiDupliquerTable(t, copie);
    std::vector<Numeros> ordres(3);
    for (std::int32_t cle = 0; cle <= 2; ++cle)
        for (bool lu = XiPremier(copie, cle); lu; lu = XiSuivant(copie, cle))
            ordres[static_cast<std::size_t>(cle)].push_back(XiNumeroCourant(copie));
    std::vector<std::uint32_t> rangsGroupe;
    // Groups -1 to 37 reach one below and one above the stored 0..36, so the ranks include the
    // before-all and past-all cases.
    for (std::int32_t g = -1; g <= 37; ++g) {
        copie->Groupe = g;
        rangsGroupe.push_back(XiChercherParCle(copie, 1));
    }
    XiDetruireTable(copie);

    // Each thread walks every key both ways through its own iterators, inserting the backward walk
    // at the front so it ends in forward order. It then searches and walks each group's equal
    // range, and copies every record by number. The sum gains 1 per record found in its group and
    // 0 per correct copy, while any wrong record costs 100000, so a correct run totals 2000.
    const auto lire = [&](std::vector<Numeros>& vus, std::vector<std::uint32_t>& rangs, long& somme) {
        for (std::int32_t cle = 0; cle <= 2; ++cle) {
            TIterateurXi i(t, cle);
            Numeros avant, arriere;
            for (bool lu = i.Premier(); lu; lu = i.Suivant())
                avant.push_back(i.Numero());
            for (bool lu = i.Dernier(); lu; lu = i.Precedent())
                arriere.insert(arriere.begin(), i.Numero());
            vus.push_back(avant);
            vus.push_back(arriere);
        }
        Fiche image{};
        TIterateurXi parGroupe(t, 1);
        for (std::int32_t g = -1; g <= 37; ++g) {
            image.Groupe = g;
            rangs.push_back(parGroupe.ChercherParCle(&image));
            const TIterateurXi::Intervalle r = parGroupe.IntervalleEgal(&image, 1);
            // IntervalleEgal leaves the iterator on the range's first record, so the loop counts
            // exactly Fin - Debut records, calling Suivant after each one.
            for (std::uint32_t k = r.Debut; k < r.Fin; ++k, parGroupe.Suivant())
                somme += static_cast<const Fiche*>(parGroupe.Article())->Groupe == g ? 1 : -100000;
        }
        Fiche f{};
        for (std::uint32_t n = 1; n <= 2000; ++n)
            if (XiCopierArticle(t, n, &f))
                somme += f.Donnee == static_cast<std::int32_t>(n - 1) ? 0 : -100000;
    };
    // Twice: with the counts out of date, then brought up to date by XiPreparerLecture.
    for (int tour = 0; tour < 2; ++tour) {
        if (tour == 1) XiPreparerLecture(t);
        std::vector<Numeros> vus[4];
        std::vector<std::uint32_t> rangs[4];
        long sommes[4] = {};
        std::vector<std::thread> fils;
        for (int f = 0; f < 4; ++f)
            fils.emplace_back(lire, std::ref(vus[f]), std::ref(rangs[f]), std::ref(sommes[f]));
        for (std::thread& f : fils)
            f.join();
        for (int f = 0; f < 4; ++f) {
            ASSERT_EQ(vus[f].size(), 6u);
            for (std::size_t k = 0; k < 6; ++k)
                EXPECT_EQ(vus[f][k], ordres[k / 2]) << "round " << tour << " thread " << f << " walk " << k;
            EXPECT_EQ(rangs[f], rangsGroupe) << "round " << tour << " thread " << f;
            EXPECT_EQ(sommes[f], 2000) << "round " << tour << " thread " << f;
        }
    }
    XiDetruireTable(t);
}

TEST(XiThreads, StatusIsPerThread) {
    XiStatut = 0;
    XiCleViolee = 0;
    std::barrier etape(2);
    std::int32_t vu[2][3] = {};
    auto travail = [&](int i) {
        vu[i][0] = XiStatut;  // 0 when a thread starts
        TypeTableXi h = nullptr;
        XiCreerTable(h, 0, 8, 1);
        XiDefinirCle(h, 1, 1, true);
        // The key's one field is the first four bytes of the 8-byte buffer, addressed through the
        // handle itself.
        XiDefinirChampCle(h, 1, 1, h, 4, ComparerCardinal);
        XiAjouter(h);
        if (i == 0) {
            XiAjouter(h);  // duplicate: -2, key 1
        } else {
            XiLireNumero(h, 0);
            XiModifier(h);  // -4
        }
        etape.arrive_and_wait();  // both statuses set before either is read
        vu[i][1] = XiStatut;
        vu[i][2] = XiCleViolee;
        // The second wait keeps each thread from destroying its table until both have read their
        // statuses.
        etape.arrive_and_wait();
        XiDetruireTable(h);
    };
    std::thread a(travail, 0), b(travail, 1);
    a.join();
    b.join();
    EXPECT_EQ(vu[0][0], 0);
    EXPECT_EQ(vu[1][0], 0);
    EXPECT_EQ(vu[0][1], -2);
    EXPECT_EQ(vu[0][2], 1);
    EXPECT_EQ(vu[1][1], -4);
    EXPECT_EQ(vu[1][2], 0);
    EXPECT_EQ(XiStatut, 0);  // this thread's own values untouched
}

}  // namespace

// Course memos and groupings: identifiers and the counter, the records both ways, the three operations in
// both modes (the memo's identifier as the parameter of a modification and a deletion), a row's memo set by
// its text, the memo texts by mode, and the grouping records.
#include "timetable/courses/memos/memo_cours.h"

#include <gtest/gtest.h>

#include "timetable/courses/memos/regroupement_cours.h"
#include "timetable/curricula/essai_curricula_test.h"

using namespace essai_curricula;
using Octets = std::vector<std::uint8_t>;

namespace {

// The table numbers that B->Creer and b.Ordre take to reach the memo and grouping tables.
constexpr std::int32_t kMemos = VelMemoCours::IndiceTable;
constexpr std::int32_t kRegroupements = VelRegroupementCours::IndiceTable;

// The record follows the network layout: bytes 0 to 3 stay zero, the identifier is at +4 and the
// 256-byte text field at +8. It therefore equals what LigneVersNet writes for the same row.
TEnregistrement RecordMemo(std::uint32_t Identifiant, const std::string& Texte) {
    return TEnregistrement(264).Entier(4, Identifiant).Texte(8, 256, Texte);
}

// The body of a creation or modification request: the text as length byte and characters, the rest
// of the 256 bytes zero.
Octets TexteSur256(const std::string& Texte) {
    Octets d(256, 0);
    curricula::EcrireTexteCourt(d.data(), 256, Texte);
    return d;
}

class Memos : public TEssaiCurricula {};

// In local mode nothing is sent. Reading identifier 40 raises the counter to 40, so the first
// local creation takes 41.
TEST_F(Memos, LocalCreationTakesTheLargestIdentifierSeenPlusOne) {
    ModeLocal(true);
    B->Creer(kMemos, 1, RecordMemo(40, "lu"));
    EXPECT_EQ(CompteurMemos(), 40);
    ASSERT_TRUE(CreerMemo("premier"));
    EXPECT_EQ(LigneMemo()->IdentifiantMemo, 41u);
    EXPECT_EQ(LigneMemo()->Texte.Texte(), "premier");
    EXPECT_EQ(CompteurMemos(), 41);

    // A larger identifier read moves the counter; a smaller one leaves it.
    B->Creer(kMemos, 2, RecordMemo(90, "grand"));
    B->Creer(kMemos, 3, RecordMemo(7, "petit"));
    EXPECT_EQ(CompteurMemos(), 90);
    // 300 characters are cut to 255, and the counter of 90 gives identifier 91.
    ASSERT_TRUE(CreerMemo(std::string(300, 'x')));
    EXPECT_EQ(LigneMemo()->IdentifiantMemo, 91u);
    EXPECT_EQ(LigneMemo()->Texte.Texte(), std::string(255, 'x'));
    EXPECT_EQ(Signaux, std::vector<TypeCodeTraitement>(2, kCreerMemo));
    EXPECT_TRUE(Requetes().empty());

    // A refused insertion (identifier already read from the network) raises nothing.
    CompteurMemos() = 89;
    // With the counter put back to 89 the creation picks 90, which the unique key 1 already holds.
    // The insertion is refused and the counter stays 89. The table keeps identifiers 40, 41, 90, 7
    // and 91, which makes 5 rows.
    EXPECT_FALSE(CreerMemo("doublon"));
    EXPECT_EQ(CompteurMemos(), 89);
    EXPECT_EQ(XiNombreArticles(VelMemoCours::Table), 5u);
}

TEST_F(Memos, ModificationAndDeletionLocally) {
    ModeLocal(true);
    B->Creer(kMemos, 5, RecordMemo(12, "avant"));
    EXPECT_FALSE(ModifierMemo("rien"));  // no current memo
    EXPECT_FALSE(SupprimerMemo());
    // Finding the memo makes it current, and modification and deletion act on the current memo.
    ASSERT_TRUE(ChercherMemoParIdentifiant(12));
    ASSERT_TRUE(ModifierMemo("apr\xE8s"));
    // Reading the row again by Numero shows the new text was stored and the identifier was kept.
    ASSERT_TRUE(ChercherMemoParNumero(5));
    EXPECT_EQ(LigneMemo()->Texte.Texte(), "apr\xE8s");
    EXPECT_EQ(LigneMemo()->IdentifiantMemo, 12u);
    ASSERT_TRUE(SupprimerMemo());
    EXPECT_EQ(XiNombreArticles(VelMemoCours::Table), 0u);
    EXPECT_FALSE(ChercherMemoParIdentifiant(12));
    EXPECT_EQ(Signaux, (std::vector<TypeCodeTraitement>{kModifierMemo, kSupprimerMemo}));
}

// Without ModeLocal, each operation sends a request and waits for the queued answer. The creation
// answer's four bytes carry 5, and the memo already held under Numero 5, identifier 12, becomes
// current. That is why the next two requests carry 12.
TEST_F(Memos, RequestsCarryTheTextAndTheMemosIdentifier) {
    B->Creer(kMemos, 5, RecordMemo(12, "avant"));
    Repondre(kCreerMemo, 1, {5, 0, 0, 0});
    Repondre(kModifierMemo, 1);
    Repondre(kSupprimerMemo, 1);
    ASSERT_TRUE(CreerMemo("nouveau"));  // the answered memo becomes current
    EXPECT_EQ(LigneMemo()->IdentifiantMemo, 12u);
    ASSERT_TRUE(ModifierMemo("chang\xE9"));
    ASSERT_TRUE(SupprimerMemo());
    ReinitialiserTableMemos();
    const auto r = Requetes();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0]->Requete, kCreerMemo);
    EXPECT_EQ(r[0]->Valeur, 0);
    EXPECT_EQ(r[0]->Donnees, TexteSur256("nouveau"));
    EXPECT_EQ(r[1]->Requete, kModifierMemo);
    EXPECT_EQ(r[1]->Valeur, 12);
    EXPECT_EQ(r[1]->Donnees, TexteSur256("chang\xE9"));
    EXPECT_EQ(r[2]->Requete, kSupprimerMemo);
    EXPECT_EQ(r[2]->Valeur, 12);
    EXPECT_TRUE(r[2]->Donnees.empty());
    // The reset request is the last one sent, after the three operations.
    EXPECT_EQ(r[3]->Requete, kReinitialiserMemos);
    // The replica changes only by the server's orders.
    ASSERT_TRUE(ChercherMemoParNumero(5));
    EXPECT_EQ(LigneMemo()->Texte.Texte(), "avant");
    // The counter still holds 12 from the read, because a creation by request does not raise it.
    EXPECT_EQ(CompteurMemos(), 12);
    EXPECT_TRUE(Signaux.empty());
}

TEST_F(Memos, ARowsMemoSetByItsText) {
    ModeLocal(true);
    std::int32_t memo = 0;
    // No memo and an empty text: nothing.
    ASSERT_TRUE(DefinirMemo(memo, ""));
    EXPECT_EQ(memo, 0);
    EXPECT_TRUE(Signaux.empty());
    // A text creates one, a second text modifies it, an empty text deletes it.
    ASSERT_TRUE(DefinirMemo(memo, "Salle 12"));
    ASSERT_NE(memo, 0);
    const std::int32_t premier = memo;
    EXPECT_EQ(TexteDuMemo(static_cast<std::uint32_t>(memo)), "Salle 12");
    ASSERT_TRUE(DefinirMemo(memo, "Salle 14"));
    EXPECT_EQ(memo, premier);
    EXPECT_EQ(TexteDuMemo(static_cast<std::uint32_t>(memo)), "Salle 14");
    EXPECT_EQ(XiNombreArticles(VelMemoCours::Table), 1u);
    ASSERT_TRUE(DefinirMemo(memo, ""));
    EXPECT_EQ(memo, 0);
    EXPECT_EQ(XiNombreArticles(VelMemoCours::Table), 0u);
    EXPECT_EQ(Signaux, (std::vector<TypeCodeTraitement>{kCreerMemo, kModifierMemo, kSupprimerMemo}));

    // A refused request keeps the memo and the reference.
    B->Creer(kMemos, 3, RecordMemo(20, "garde"));
    // The reference is the record number found from identifier 20, the form DefinirMemo takes.
    memo = static_cast<std::int32_t>(MemoDeIdentifiant(20));
    ModeLocal(false);
    // An answer of 0 refuses the deletion, so DefinirMemo answers False and the reference still
    // names memo 20.
    Repondre(kSupprimerMemo, 0);
    EXPECT_FALSE(DefinirMemo(memo, ""));
    EXPECT_EQ(memo, static_cast<std::int32_t>(MemoDeIdentifiant(20)));
}

TEST_F(Memos, AnOlderCourseRecordsTextBecomesAMemo) {
    B->Creer(kMemos, 1, RecordMemo(30, "lu"));
    ASSERT_TRUE(ChercherMemoParNumero(1));
    // An empty text answers 0 and inserts nothing.
    EXPECT_EQ(CreerMemoDepuisLecture(""), 0u);
    const std::uint32_t m = CreerMemoDepuisLecture("ancien texte");
    ASSERT_NE(m, 0u);
    // The counter of 30, raised by the read above, gives identifier 31, and the counter follows to
    // 31.
    EXPECT_EQ(IdentifiantDuMemo(m), 31u);
    EXPECT_EQ(TexteDuMemo(m), "ancien texte");
    EXPECT_EQ(CompteurMemos(), 31);
    EXPECT_EQ(LigneMemo()->IdentifiantMemo, 30u);  // the current memo is kept
    EXPECT_TRUE(Requetes().empty());               // request mode, yet nothing sent
    EXPECT_TRUE(Signaux.empty());
}

// IdentifiantDuMemo, MemoDeIdentifiant and TexteDuMemo read through the reader, so memo 4, made
// current by the search, stays current.
TEST_F(Memos, LookUpsKeepTheCurrentMemo) {
    B->Creer(kMemos, 1, RecordMemo(3, "a"));
    B->Creer(kMemos, 2, RecordMemo(4, "b"));
    ASSERT_TRUE(ChercherMemoParNumero(2));
    const std::uint32_t a = MemoDeIdentifiant(3);
    ASSERT_NE(a, 0u);
    EXPECT_EQ(IdentifiantDuMemo(a), 3u);
    EXPECT_EQ(TexteDuMemo(a), "a");
    EXPECT_EQ(TexteDuMemo(0), "");
    EXPECT_EQ(MemoDeIdentifiant(99), 0u);
    EXPECT_EQ(LigneMemo()->IdentifiantMemo, 4u);
    // A failed search reads the previous row again.
    EXPECT_FALSE(ChercherMemoParIdentifiant(99));
    EXPECT_EQ(LigneMemo()->IdentifiantMemo, 4u);
    // SauverMemoCourant pushes memo 4 on the unit's stack; RestaurerMemoCourant brings it back
    // after another search moved the cursor.
    SauverMemoCourant();
    ASSERT_TRUE(ChercherMemoParNumero(1));
    RestaurerMemoCourant();
    EXPECT_EQ(LigneMemo()->IdentifiantMemo, 4u);
}

TEST(VelMemoCours, RecordBothWaysByteForByte) {
    TBaseCurricula b(Version(6, 0, 7));
    // The counters are zeroed so the read identifier 0x01020304 is larger and becomes the counter.
    CompteursTables().fill(0);
    TEnregistrement e = RecordMemo(0x01020304, std::string(255, 'm'));
    b.Creer(kMemos, 264, e);
    EXPECT_EQ(CompteurMemos(), 0x01020304);
    ASSERT_TRUE(ChercherMemoParNumero(264));
    // Filling with 0xEE shows that LigneVersNet writes every byte, the four leading zeros
    // included.
    Octets net(264, 0xEE);
    ASSERT_TRUE(VelMemoCours::LigneVersNet(LigneMemo(), net.data(), 528, GM_Modification));
    EXPECT_EQ(net, e.Octets);
    // Writing under article number 528 sets the row's Numero to 528, replacing 264.
    EXPECT_EQ(LigneMemo()->Numero, 528);
    // The unused leading bytes are not kept; a hostile length byte is clamped to the field.
    TEnregistrement sale = RecordMemo(9, "ok");
    // Byte 0 lies in the unused leading bytes, so the record written back equals a clean one.
    sale.Octet(0, 0xAB);
    b.Creer(kMemos, 8, sale);
    ASSERT_TRUE(ChercherMemoParNumero(8));
    ASSERT_TRUE(VelMemoCours::LigneVersNet(LigneMemo(), net.data(), 0, GM_Modification));
    EXPECT_EQ(net, RecordMemo(9, "ok").Octets);
    // The text key ignores case; the identifier key is unique.
    EXPECT_NE(b.Ordre(kMemos, GM_Creation, 16, RecordMemo(9, "autre").Octets), nullptr);
}

TEST(VelMemoCours, TextsByMode) {
    struct Cas {
        std::string Texte;
        std::int32_t Mode;
        std::int32_t Ligne;
        std::string Attendu;
        bool Coupe;
    };
    // Tracing "a\r\n\r\nb" in mode 1: replacing "\n\r" gives "a\r \nb", no "\r\n" is left, then
    // "\n" and "\r" each become a space. The result is "a" and three spaces and "b".
    const std::vector<Cas> cas{
        {"a\n\rb\r\nc\nd\re", 1, 0, "a b c d e", false},
        // "\n\r" goes first: the middle pair of two "\r\n" is one break, each lone end another.
        {"a\r\n\r\nb", 1, 0, "a   b", false},
        {"une ligne", 2, 0, "une ligne", false},
        {"haut\r\nbas", 2, 0, "haut", true},
        {"\nbas", 2, 0, "", true},
        {"l0\r\nl1\nl2\rl3", 3, 2, "l2", false},
        {"l0\r\nl1", 3, 0, "l0", false},
        {"l0\r\nl1", 3, 5, "l0\r\nl1", false},
        {"l0\r\n", 3, 1, "l0\r\n", false},
        {"a\nb", 0, 0, "a\nb", false},
    };
    for (const Cas& c : cas) {
        // Starting from the opposite of the expected value shows the function writes Coupe in
        // every mode.
        bool coupe = !c.Coupe;
        EXPECT_EQ(TexteMemoSelonMode(c.Texte, c.Mode, " ", c.Ligne, &coupe), c.Attendu) << c.Texte << c.Mode;
        EXPECT_EQ(coupe, c.Coupe) << c.Texte << c.Mode;
    }
    // Even the default mode cuts 300 characters to 255, and a null Coupe is accepted.
    EXPECT_EQ(TexteMemoSelonMode(std::string(300, 'z'), 0, "", 0, nullptr).size(), 255u);
}

// Groupings come in 9-byte records. A length byte of 200 is clamped to 8, so record 36 holds eight
// q's.
TEST(VelRegroupementCours, RecordsNamesAndNumbers) {
    TBaseCurricula b(Version(6, 0, 7));
    b.Creer(kRegroupements, 9, TEnregistrement(9).Texte(0, 9, "TPinfo"));
    Octets hostile(9, 'q');
    hostile[0] = 200;
    b.Creer(kRegroupements, 18, TEnregistrement(9).Texte(0, 9, "x"));
    // "tpINFO" collides with "TPinfo" on the case-insensitive unique key 1. Ordre answers
    // non-null, and no row is stored under 27.
    EXPECT_NE(b.Ordre(kRegroupements, GM_Creation, 27, TEnregistrement(9).Texte(0, 9, "tpINFO").Octets),
              nullptr);
    EXPECT_EQ(b.Ordre(kRegroupements, GM_Creation, 36, hostile), nullptr);
    const std::uint32_t r = RegroupementDeNumero(9);
    ASSERT_NE(r, 0u);
    EXPECT_EQ(NomDuRegroupement(r), "TPinfo");
    EXPECT_EQ(NumeroDuRegroupement(r), 9u);
    EXPECT_EQ(RegroupementDeNumero(27), 0u);
    ASSERT_TRUE(ChercherRegroupementParNumero(36));
    EXPECT_EQ(LigneRegroupement()->Nom.Texte(), "qqqqqqqq");
    Octets net(9, 0xEE);
    ASSERT_TRUE(VelRegroupementCours::LigneVersNet(LigneRegroupement(), net.data(), 0, GM_Modification));
    // Writing back gives length 8 and the eight characters, so the clamp holds both ways.
    EXPECT_EQ(net, (Octets{8, 'q', 'q', 'q', 'q', 'q', 'q', 'q', 'q'}));
    ASSERT_TRUE(ChercherRegroupementParNumero(9));
    ASSERT_TRUE(VelRegroupementCours::LigneVersNet(LigneRegroupement(), net.data(), 0, GM_Modification));
    EXPECT_EQ(net, TEnregistrement(9).Texte(0, 9, "TPinfo").Octets);
}

// In request mode the reset sends one request; in local mode it sends none and raises no signal.
// The row stays in both modes.
TEST_F(Memos, GroupingResetChangesNothing) {
    B->Creer(kRegroupements, 9, TEnregistrement(9).Texte(0, 9, "G1"));
    ReinitialiserTableRegroupements();
    ModeLocal(true);
    ReinitialiserTableRegroupements();
    const auto r = Requetes();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]->Requete, kReinitialiserRegroupements);
    EXPECT_EQ(XiNombreArticles(VelRegroupementCours::Table), 1u);
    EXPECT_TRUE(Signaux.empty());
}

}  // namespace

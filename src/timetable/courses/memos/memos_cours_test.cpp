// A course's memo through the memo services the memo unit gives the courses: set by its text (created,
// modified, deleted by an empty text, nothing for an empty text without a memo), its identifier on the
// course record both ways, and an older course record's memo text read from a whole-base stream.
#include <gtest/gtest.h>

#include "timetable/courses/memos/memo_cours.h"
#include "timetable/courses/memos/textes_memo_cours.h"
#include "timetable/courses/operations_cours.h"
#include "timetable/courses/services_cours.h"
#include "timetable/courses/vel_cours.h"
#include "timetable/curricula/essai_curricula_test.h"

using namespace essai_curricula;

namespace {

constexpr std::int32_t kTableMemos = VelMemoCours::IndiceTable;

class MemosCours : public TEssaiCurricula {
  protected:
    // A new course, current.
    std::uint32_t AjouterCours() {
        ReinitialiserCours();
        // Numero is 102 times the row count plus one (102, 204, ...), so each new course gets its
        // own key value.
        LigneCours()->Numero = static_cast<std::int32_t>(102 * (XiNombreArticles(VelCours::Table) + 1));
        EXPECT_TRUE(XiAjouter(VelCours::Table));
        return XiNumeroCourant(VelCours::Table);
    }
};

TEST_F(MemosCours, ACoursesMemoSetByItsText) {
    ModeLocal(true);
    // With the counter at 6, the first memo created takes identifier 7.
    CompteurMemos() = 6;
    const std::uint32_t cours = AjouterCours();
    ASSERT_TRUE(DefinirMemoCours(""));  // no memo, empty text: nothing
    EXPECT_EQ(LigneCours()->Memo, 0u);
    EXPECT_TRUE(Signaux.empty());

    ASSERT_TRUE(DefinirMemoCours("Projet"));
    const std::uint32_t memo = LigneCours()->Memo;
    ASSERT_NE(memo, 0u);
    EXPECT_EQ(IdentifiantDuMemo(memo), 7u);
    // The course services and the memo unit agree on the identifier in both directions.
    EXPECT_EQ(IdentifiantMemoCours(memo), 7u);
    EXPECT_EQ(MemoParIdentifiant(7), memo);
    EXPECT_EQ(TexteDuMemo(memo), "Projet");

    ASSERT_TRUE(DefinirMemoCours("Projet 2"));
    EXPECT_EQ(LigneCours()->Memo, memo);
    EXPECT_EQ(TexteDuMemo(memo), "Projet 2");

    ASSERT_TRUE(DefinirMemoCours(""));
    EXPECT_EQ(LigneCours()->Memo, 0u);
    EXPECT_EQ(XiNombreArticles(VelMemoCours::Table), 0u);
    // Reading the course record again shows that the cleared reference was written to the table,
    // not only to the buffer.
    ASSERT_TRUE(XiLireNumero(VelCours::Table, cours));
    EXPECT_EQ(LigneCours()->Memo, 0u);
    EXPECT_EQ(Signaux, (std::vector<TypeCodeTraitement>{kCreerMemo, kModifierMemo, kSupprimerMemo}));
}

TEST_F(MemosCours, TheCardTextsByMode) {
    ModeLocal(true);
    AjouterCours();
    EXPECT_EQ(LibelleMemoCours(1), "");  // no memo
    ASSERT_TRUE(DefinirMemoCours("Salle B\r\ncl\xE9 au secr\xE9tariat"));
    EXPECT_EQ(LibelleMemoCours(1), "Salle B cl\xE9 au secr\xE9tariat");
    EXPECT_EQ(TexteMemoCours(1, " / "), "Salle B / cl\xE9 au secr\xE9tariat");
    bool coupe = false;
    EXPECT_EQ(LibelleMemoCours(2, 0, &coupe), "Salle B");
    EXPECT_TRUE(coupe);
    EXPECT_EQ(LibelleMemoCours(3, 1), "cl\xE9 au secr\xE9tariat");
}

// The course is saved with its reference to memo 15 so that DefinirMemoCours finds the memo. In
// request mode the modification and the deletion each carry identifier 15.
TEST_F(MemosCours, ACoursesMemoAsRequests) {
    AjouterCours();
    B->Creer(kTableMemos, 264, TEnregistrement(264).Entier(4, 15).Texte(8, 256, "avant"));
    LigneCours()->Memo = MemoDeIdentifiant(15);
    ASSERT_TRUE(XiModifier(VelCours::Table));
    Repondre(kModifierMemo, 1);
    Repondre(kSupprimerMemo, 1);
    ASSERT_TRUE(DefinirMemoCours("apr\xE8s"));
    ASSERT_TRUE(DefinirMemoCours(""));
    const auto r = Requetes();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0]->Requete, kModifierMemo);
    EXPECT_EQ(r[0]->Valeur, 15);
    EXPECT_EQ(r[1]->Requete, kSupprimerMemo);
    EXPECT_EQ(r[1]->Valeur, 15);
    EXPECT_EQ(TexteDuMemo(MemoDeIdentifiant(15)), "avant");  // the server's orders change the replica
}

// A base of version 3.0.1 reads a 108-byte course record whose 34-byte text field starts at 74.
// Under EB_LectureFlux that text is inserted as a memo without any request. It takes identifier 41
// from the counter of 40, and the counter follows to 41.
TEST(MemosCoursAnciens, AnOlderRecordsMemoTextReadFromAStream) {
    TBaseCurricula b(Version(3, 0, 1));
    CompteursTables().fill(0);
    CompteurMemos() = 40;
    TEnregistrement e(108);
    e.Octet(0, 2).Octet(1, 3).Texte(74, 34, "Texte ancien");
    b.Base.AjouterEtat(EB_LectureFlux);
    b.Creer(VelCours::IndiceTable, 108, e);
    b.Base.RetirerEtat(EB_LectureFlux);
    ASSERT_TRUE(ChercherCoursParNumero(108));
    const std::uint32_t memo = LigneCours()->Memo;
    ASSERT_NE(memo, 0u);
    EXPECT_EQ(TexteDuMemo(memo), "Texte ancien");
    EXPECT_EQ(IdentifiantDuMemo(memo), 41u);
    EXPECT_EQ(CompteurMemos(), 41);
    // An empty memo text gives no memo.
    b.Base.AjouterEtat(EB_LectureFlux);
    b.Creer(VelCours::IndiceTable, 216, TEnregistrement(108).Octet(0, 2).Octet(1, 3));
    b.Base.RetirerEtat(EB_LectureFlux);
    ASSERT_TRUE(ChercherCoursParNumero(216));
    // A second record with an empty text gets no memo, and the table keeps its single row.
    EXPECT_EQ(LigneCours()->Memo, 0u);
    EXPECT_EQ(XiNombreArticles(VelMemoCours::Table), 1u);
}

}  // namespace

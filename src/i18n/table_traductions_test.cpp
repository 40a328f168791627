/*
 * Unit tests of the table of translations. A fixture owns one table and wraps its additions and
 * searches as UTF-8 texts, and subclasses of the text and node classes count their destructions to
 * show who frees what. The cases cover key searches with case folding and duplicate keys, the
 * resource index's unique rule with its (0, 0) exception, and re-binding through
 * ModifierRessource. They also check that searches leave the transient table's count unchanged,
 * and that the destructor frees every text and node.
 */
#include "i18n/table_traductions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dataengines/objectdb/columns/champs.h"
#include "dataengines/objectdb/tables/table_de_transitoires.h"
#include "foundation/text/chaine_unicode.h"
#include "i18n/entites_html.h"
#include "i18n/noeud_texte_sgml.h"

namespace {

// A text that counts its destructions.
class TChaineComptee : public TChaineUnicode {
  public:
    // Holds a reference, so the counter must outlive every instance; the destruction test reads it
    // after the table's scope has ended.
    explicit TChaineComptee(int& Detruites) : detruites_(Detruites) {}
    ~TChaineComptee() override { ++detruites_; }

  private:
    int& detruites_;
};

class TNoeudCompte : public TNoeudTexteSgml {
  public:
    // Built on the caller's entity table, which must outlive the node.
    TNoeudCompte(const TEntitesHtml& Entites, int& Detruits)
        : TNoeudTexteSgml(Entites, false), detruits_(Detruits) {}
    ~TNoeudCompte() override { ++detruits_; }

  private:
    int& detruits_;
};

class TableTraductionsTest : public testing::Test {
  protected:
    // Adds an article whose text is Texte (UTF-8); its number.
    int32_t Ajouter(const std::string& Cle, const std::string& Texte, int32_t Id = 0, uint32_t Module = 0) {
        // A plain text is enough here; only the destruction test needs counted texts.
        auto chaine = std::make_unique<TChaineUnicode>();
        chaine->SetUTF8(Texte);
        const int32_t numero = Table.Ajouter(Cle, Id, Module, chaine);
        EXPECT_EQ(chaine == nullptr, numero != kAucunArticle);  // taken over only when filed
        return numero;
    }

    // The text found by key; "<absent>" when the search is not an exact match.
    std::string ParCle(const std::string& Cle) {
        TTraduction* article = nullptr;
        // False covers both a search that lands nowhere and one that lands on a different key, so
        // the text is read only on an exact match.
        if (!Table.ChercherParCle(Cle, article)) return "<absent>";
        return article->GetChaineUnicode()->GetUTF8();
    }

    std::string ParRessource(int32_t Id, uint32_t Module) {
        TTraduction* article = nullptr;
        if (!Table.ChercherParRessource(Id, Module, article)) return "<absent>";
        return article->GetChaineUnicode()->GetUTF8();
    }

    TTableTraductions Table;
};

TEST_F(TableTraductionsTest, SearchByKey) {
    // Two articles share a key so that the first-added rule can be checked.
    Ajouter("Unite_Bonjour", "bonjour");
    Ajouter("Unite_Bonjour", "doublon");
    Ajouter("Avec blanc ", "blanc");
    Ajouter("\xC9t\xE9", "saison");  // "Été" in CP1252
    const struct {
        const char* cle;
        const char* attendu;
    } cas[] = {
        {"Unite_Bonjour", "bonjour"},  // of equal keys, the first added
        {"UNITE_BONJOUR", "bonjour"},  // letter case ignored
        {"unite_bonjour", "bonjour"},
        {"Avec blanc ", "blanc"},
        {"Avec blanc", "<absent>"},  // the blank is part of the key
        {"\xE9t\xE9", "saison"},     // case of accented letters too
        {"Unite_Bonjou", "<absent>"},
        {"Zzz", "<absent>"},  // beyond the last key
        {"", "<absent>"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(ParCle(c.cle), c.attendu) << c.cle;
}

// "A" lands on the next key, "B": the model is bound to it, yet the answer is False. Past the last
// key, "C" lands nowhere, and Article is set back to nullptr.
TEST_F(TableTraductionsTest, ASearchThatLandsWithoutMatchBindsTheModelAndAnswersFalse) {
    Ajouter("B", "b");
    TTraduction* article = nullptr;
    EXPECT_FALSE(Table.ChercherParCle("A", article));
    ASSERT_NE(article, nullptr);
    EXPECT_EQ(article->GetCle(), "B");
    EXPECT_FALSE(Table.ChercherParCle("C", article));
    EXPECT_EQ(article, nullptr);
}

TEST_F(TableTraductionsTest, SearchByResourceAndTheUniqueRuleExceptZero) {
    // Searched before any article exists, (0, 0) is absent.
    EXPECT_EQ(ParRessource(0, 0), "<absent>");
    Ajouter("Libre1", "l1");
    Ajouter("Libre2", "l2");  // two free keys: (0, 0) twice is allowed
    EXPECT_NE(Ajouter("Nom_RS_A", "a", 65535, 1), kAucunArticle);
    // The same identifier in another module is a different pair, so both additions are filed.
    EXPECT_NE(Ajouter("Nom_RS_A", "a du module 2", 65535, 2), kAucunArticle);
    int detruites = 0;
    // Uses a counted text so the refused addition can be followed. The refused text stays with the
    // caller: doublon still holds it after the call.
    std::unique_ptr<TChaineUnicode> doublon = std::make_unique<TChaineComptee>(detruites);
    EXPECT_EQ(Table.Ajouter("Nom_RS_B", 65535, 1, doublon), kAucunArticle);
    EXPECT_NE(doublon, nullptr);
    // Four articles: the two free ones and the two bound ones; the refused addition added nothing.
    EXPECT_EQ(Table.GetNombre(), 4);

    // Of the two (0, 0) articles, the first one added is found.
    EXPECT_EQ(ParRessource(0, 0), "l1");
    EXPECT_EQ(ParRessource(65535, 1), "a");
    EXPECT_EQ(ParRessource(65535, 2), "a du module 2");
    EXPECT_EQ(ParRessource(65535, 3), "<absent>");
    EXPECT_EQ(ParRessource(65534, 1), "<absent>");
}

TEST_F(TableTraductionsTest, RebindingMovesTheArticleInTheResourceIndex) {
    const int32_t numero = Ajouter("Nom_RS_A", "a", 65535, 1);
    // The old pair must no longer find the article and the new one must, while its key entry stays
    // as it was.
    EXPECT_TRUE(Table.ModifierRessource(numero, 65000, 7));
    EXPECT_EQ(ParRessource(65535, 1), "<absent>");
    EXPECT_EQ(ParRessource(65000, 7), "a");
    EXPECT_EQ(ParCle("Nom_RS_A"), "a");

    // A binding already held by another article is refused and changes nothing.
    const int32_t autre = Ajouter("Nom_RS_B", "b", 65534, 1);
    EXPECT_FALSE(Table.ModifierRessource(autre, 65000, 7));
    EXPECT_EQ(ParRessource(65534, 1), "b");
    EXPECT_EQ(ParRessource(65000, 7), "a");
    // 99 is beyond the two articles added in this test, so the write is refused.
    EXPECT_FALSE(Table.ModifierRessource(99, 1, 1));
}

TEST_F(TableTraductionsTest, SearchesMakeNoWorkingCopy) {
    Ajouter("A", "a", 65535, 1);
    // This is the transient table of the TTraduction class. It must already exist and have no
    // collection active, so any working copy a search made would remain and raise its count.
    TTableDeTransitoires* transitoires =
        TGestionnaireTablesTransitoires::TableExistante(TTraduction::Classe());
    ASSERT_NE(transitoires, nullptr);
    EXPECT_FALSE(transitoires->Collectable().GetCollecteActive());
    const int32_t avant = transitoires->GetNombre();
    for (int i = 0; i < 100; ++i) {
        ParCle("A");
        ParRessource(65535, 1);
    }
    EXPECT_EQ(transitoires->GetNombre(), avant);
}

// Three counted texts are filed, and one counted node is set on the second article. None is freed
// while the table lives; all four are freed when it goes out of scope.
TEST(TableTraductionsDestruction, FreesEveryTextAndNode) {
    TEntitesHtml entites;
    int chaines = 0, noeuds = 0;
    {
        TTableTraductions table;
        for (int i = 0; i < 3; ++i) {
            std::unique_ptr<TChaineUnicode> chaine = std::make_unique<TChaineComptee>(chaines);
            ASSERT_NE(table.Ajouter("Cle" + std::to_string(i), 0, 0, chaine), kAucunArticle);
        }
        TTraduction* article = nullptr;
        ASSERT_TRUE(table.ChercherParCle("Cle1", article));
        // Written through the model, which the search has just bound to the article Cle1.
        article->SetNoeudTexteSgml(new TNoeudCompte(entites, noeuds));
        EXPECT_EQ(chaines, 0);
    }
    EXPECT_EQ(chaines, 3);
    EXPECT_EQ(noeuds, 1);
}

}  // namespace

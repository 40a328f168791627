// Record tables: the content format, the orders, writing and renumbering, save and restore, and the
// article numbers to verify.
#include "clientserver/data/net_xi.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "clientserver/data/essai_donnees_test.h"
#include "clientserver/data/net_base.h"
#include "foundation/results/puits_erreurs.h"
#include "foundation/serialization/binary_formatter.h"
#include "platform/files/magasin_reglages.h"
#include "platform/interface_utilisateur_enregistreuse.h"
#include "platform/streams/flux_memoire.h"

using namespace essai;
using E0 = Emplacement<0>;
using Lignes = std::vector<std::vector<uint32_t>>;

namespace {

// Writes the bytes into a memory stream, rewinds it and reads it through the binary formatter with
// T->Lire. An empty vector skips the write and leaves an empty stream, and the read sees no
// records at all.
TErreur* LireOctets(TNetXi* T, const std::vector<uint8_t>& Octets) {
    plateforme::TMemoryStream m;
    if (!Octets.empty()) m.WriteBuffer(Octets.data(), static_cast<int64_t>(Octets.size()));
    m.SetPosition(0);
    TFichierReseau f(&m, ClasseFormatterDe<TBinaryFormatter>(), false);
    return T->Lire(&f);
}

// Writes the table through the same stream and formatter pair and returns every byte written even
// when Ecrire answers an error. A failed write can then be checked for how far it got, as the
// conversion-failure test does.
std::vector<uint8_t> EcrireOctets(TNetXi* T, TErreur** Erreur = nullptr) {
    plateforme::TMemoryStream m;
    TFichierReseau f(&m, ClasseFormatterDe<TBinaryFormatter>(), false);
    TErreur* e = T->Ecrire(&f);
    if (Erreur != nullptr) *Erreur = e;
    return std::vector<uint8_t>(m.Memory(), m.Memory() + m.Size());
}

// Builds an order whose article buffer holds Ident in its first four bytes and Valeur in the next
// four. The tests show that Ordre(GM_Creation, 16, 2, 20) yields the row {16, 2, 20}.
TypeOrdreModification Ordre(TypeGenreModif Genre, uint32_t Numero, uint32_t Ident = 0, uint32_t Valeur = 0) {
    TypeOrdreModification o;
    o.Genre = Genre;
    o.NumeroArticle = static_cast<int32_t>(Numero);
    std::memcpy(o.Article, &Ident, 4);
    std::memcpy(o.Article + 4, &Valeur, 4);
    return o;
}

// Copies the table's free-place list (PlacesLibres) into a vector, keeping its order, so it can be
// compared with EXPECT_EQ.
std::vector<uint32_t> Libres(TNetXi* T) {
    return std::vector<uint32_t>(T->PlacesLibres->Valeurs(),
                                 T->PlacesLibres->Valeurs() + T->PlacesLibres->NombreElements());
}

class NetXiTest : public ::testing::Test {
  protected:
    // The read-stop flag and the noted questions are global, so each test starts with both
    // cleared. A flag left on would make LireArticle stop the content early.
    void SetUp() override {
        ArretLecture() = false;
        QuestionsArticlesRefuses().clear();
        // Creer(true), used by the unique-key tests, makes the store refuse a repeated identifier.
        // The fixture's false store accepts it.
        E0::Creer(false);
        // Every message and journal line of the fixture's table names it by this tag, ".PON".
        T = DeclarerEssai<0>(Base, ".PON");
    }
    // Clears the questions so a test that noted some, or one that failed before answering them,
    // does not leave them to the next test.
    void TearDown() override {
        QuestionsArticlesRefuses().clear();
        E0::Detruire();
    }

    // Records the messages, events and journal of the tests and plays back the answers scripted
    // with RepondreProchain. The headless test below has no such interface and gets the setting's
    // answer instead.
    plateforme::TInterfaceUtilisateurEnregistreuse ui;
    TNetBase Base;
    TNetXi* T = nullptr;
};

TEST_F(NetXiTest, ContentEdgeCases) {
    // One empty record: no row, no error.
    EXPECT_EQ(LireOctets(T, Contenu8({})), nullptr);
    EXPECT_EQ(T->NombreArticles(), 0u);

    // A trailing partial record is ignored.
    std::vector<uint8_t> c = Contenu8({{7, 70}, {8, 80}});
    // Three bytes are less than one 8-byte record, so the read drops them.
    c.insert(c.end(), {1, 2, 3});
    EXPECT_EQ(LireOctets(T, c), nullptr);
    // Article numbers are byte offsets: record 1 is article 8 and record 2 is article 16 (1 x 8
    // and 2 x 8).
    EXPECT_EQ(E0::Lignes(), (Lignes{{8, 7, 70}, {16, 8, 80}}));
    // DernierIdentifiant keeps the largest identifier met, 8 rather than 7.
    EXPECT_EQ(T->DernierIdentifiant, 8u);
}

TEST_F(NetXiTest, FreePlacesGoToTheListAndACreationTakesItsNumberBack) {
    const uint32_t ff = 0xFFFFFFFF;
    // The all-0xFF records at offsets 16 and 32 are free places, so they get no row.
    EXPECT_EQ(LireOctets(T, Contenu8({{1, 10}, {ff, ff}, {3, 30}, {ff, ff}})), nullptr);
    EXPECT_EQ(E0::Lignes(), (Lignes{{8, 1, 10}, {24, 3, 30}}));
    // Free places are listed in file order.
    EXPECT_EQ(Libres(T), (std::vector<uint32_t>{16, 32}));

    // A creation at a free number takes it out of the list. The new row comes last in the store's
    // record order.
    EXPECT_EQ(T->AppliquerModification(Ordre(GM_Creation, 16, 2, 20)), nullptr);
    EXPECT_EQ(Libres(T), (std::vector<uint32_t>{32}));
    EXPECT_EQ(E0::Lignes(), (Lignes{{8, 1, 10}, {24, 3, 30}, {16, 2, 20}}));
}

TEST_F(NetXiTest, ArticleNumbersAreByteOffsets) {
    // The table declared here uses slot 1, so it must be destroyed by the test itself: TearDown
    // only destroys slot 0.
    Emplacement<1>::Creer(false);
    TNetXi* t4 = DeclarerEssai<1>(Base, ".RES", 4);
    std::vector<uint8_t> c;
    // With TailleArticle 4, record 0 is four 0xFF bytes, and each following 32-bit word is one
    // record, numbered 4, 8 and 12.
    AjouterFF(c, 4);
    for (uint32_t i : {5u, 6u, 7u})
        Ajouter32(c, i);
    EXPECT_EQ(LireOctets(t4, c), nullptr);
    // A 4-byte record carries a single word, so the third column of each row stays 0.
    EXPECT_EQ(Emplacement<1>::Lignes(), (Lignes{{4, 5, 0}, {8, 6, 0}, {12, 7, 0}}));
    Emplacement<1>::Detruire();
}

TEST_F(NetXiTest, Orders) {
    ASSERT_EQ(LireOctets(T, Contenu8({{1, 10}, {2, 20}})), nullptr);
    // Record 2 is made current, and every order below must leave it current.
    XiLireNumero(E0::Table, 2);  // a current row that every order must leave current

    // Modification of a missing article: nothing changes, no error.
    EXPECT_EQ(T->AppliquerModification(Ordre(GM_Modification, 40, 9, 90)), nullptr);
    EXPECT_EQ(E0::Lignes(), (Lignes{{8, 1, 10}, {16, 2, 20}}));

    // Modification of an existing article.
    EXPECT_EQ(T->AppliquerModification(Ordre(GM_Modification, 8, 1, 11)), nullptr);
    EXPECT_EQ(E0::Lignes(), (Lignes{{8, 1, 11}, {16, 2, 20}}));

    // Deletion, then the same deletion again: ignored.
    EXPECT_EQ(T->AppliquerModification(Ordre(GM_Suppression, 8)), nullptr);
    EXPECT_EQ(E0::Lignes(), (Lignes{{16, 2, 20}}));
    EXPECT_EQ(Libres(T), (std::vector<uint32_t>{8}));
    // Deleting the same article again finds nothing, answers no error and changes nothing.
    EXPECT_EQ(T->AppliquerModification(Ordre(GM_Suppression, 8)), nullptr);
    EXPECT_EQ(E0::Lignes(), (Lignes{{16, 2, 20}}));

    // A creation for an existing number adds a second row.
    EXPECT_EQ(T->AppliquerModification(Ordre(GM_Creation, 16, 3, 30)), nullptr);
    EXPECT_EQ(E0::Lignes(), (Lignes{{16, 3, 30}, {16, 2, 20}}));  // the new row takes the free record 1
    EXPECT_EQ(T->DernierIdentifiant, 3u);
    EXPECT_EQ(XiNumeroCourant(E0::Table), 2u);

    // A record that fails to convert is answered as an error and changes nothing.
    TErreur* e = T->AppliquerModification(Ordre(GM_Modification, 16, 2, kValeurRefusee));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(E0::Lignes(), (Lignes{{16, 3, 30}, {16, 2, 20}}));
}

TEST_F(NetXiTest, ACreationRefusedByAUniqueKeyIsReportedAndChangesNothing) {
    // The unique store refuses a second row with identifier 1, which article 8 already uses.
    E0::Creer(true);
    ASSERT_EQ(LireOctets(T, Contenu8({{1, 10}})), nullptr);
    TErreur* e = T->AppliquerModification(Ordre(GM_Creation, 16, 1, 99));
    ASSERT_NE(e, nullptr);
    // The refusal comes back as one child error that names the article, 16, and the key as the
    // store reports it.
    ASSERT_EQ(e->NombreFils(), 1);
    EXPECT_NE(e->Enfant(0)->GetMessage().find("cr\xE9"
                                              "ation de l'article 16 refus\xE9"
                                              "e : cl\xE9 unique 2 d\xE9j\xE0 prise par un autre article"),
              std::string::npos)
        << e->Enfant(0)->GetMessage();
    // The refused creation leaves the table as it was.
    EXPECT_EQ(E0::Lignes(), (Lignes{{8, 1, 10}}));
}

// A modification that gives an article the unique key of another is refused by the store: reported with the
// key, the stored article unchanged.
TEST_F(NetXiTest, AModificationRefusedByAUniqueKeyIsReportedAndChangesNothing) {
    E0::Creer(true);
    ASSERT_EQ(LireOctets(T, Contenu8({{1, 10}, {2, 20}})), nullptr);
    // Giving article 16 the identifier 1 of article 8 is refused in the same way as a duplicate
    // creation.
    TErreur* e = T->AppliquerModification(Ordre(GM_Modification, 16, 1, 99));
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->NombreFils(), 1);
    EXPECT_NE(e->Enfant(0)->GetMessage().find("modification de l'article 16 refus\xE9"
                                              "e : cl\xE9 unique 2 d\xE9j\xE0 prise par un autre article"),
              std::string::npos)
        << e->Enfant(0)->GetMessage();
    EXPECT_EQ(E0::Lignes(), (Lignes{{8, 1, 10}, {16, 2, 20}}));
}

TEST_F(NetXiTest, WritingRenumbersInKeyZeroOrderAndReadsBack) {
    const uint32_t ff = 0xFFFFFFFF;
    // Free places at offsets 16 and 32 sit between the rows.
    ASSERT_EQ(LireOctets(T, Contenu8({{1, 10}, {ff, ff}, {3, 30}, {ff, ff}, {5, 50}})), nullptr);
    const std::vector<uint8_t> ecrit = EcrireOctets(T);
    // Writing drops the free places and packs the rows in key-0 order.
    EXPECT_EQ(ecrit, Contenu8({{1, 10}, {3, 30}, {5, 50}}));
    // The write renumbers the rows in memory too: 8, 16 and 24 replace the former 8, 24 and 40.
    EXPECT_EQ(E0::Lignes(), (Lignes{{8, 1, 10}, {16, 3, 30}, {24, 5, 50}}));

    // Recreating the store empties it, so the read-back does not add rows to those already there.
    E0::Creer(false);
    ASSERT_EQ(LireOctets(T, ecrit), nullptr);
    EXPECT_EQ(E0::Lignes(), (Lignes{{8, 1, 10}, {16, 3, 30}, {24, 5, 50}}));
    // The packed file has no free places left.
    EXPECT_TRUE(Libres(T).empty());
}

TEST_F(NetXiTest, ARowThatFailsToConvertStopsTheWriteWithAnError) {
    // kValeurIllisible passes the read but fails the conversion back to bytes.
    ASSERT_EQ(LireOctets(T, Contenu8({{1, 10}, {2, kValeurIllisible}, {3, 30}})), nullptr);
    TErreur* e = nullptr;
    const std::vector<uint8_t> ecrit = EcrireOctets(T, &e);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetMessage(), "TNetXi.SerialiserArticle : .PON : erreur de conversion");
    // The stream holds record 0 and the first row only, because the failing second row stopped the
    // write.
    EXPECT_EQ(ecrit, Contenu8({{1, 10}}));
}

// With a window, nobody is asked during the read: the records are left out, the journal names them, and the
// question is noted for after the read. Asked then, its progress window hidden first, as a confirmation with
// Yes and No of the program's own; the answer goes to the journal on one line with the question. No gives
// the cause of the abandoned read and asks no further question (a box closed without a button: its setting
// answers, questions_programme_test.cpp).
TEST_F(NetXiTest, WithAWindowTheQuestionIsAskedAfterTheRead) {
    const std::vector<uint8_t> c = Contenu8({{1, 10}, {2, kValeurRefusee}, {3, 30}});
    // The refused record makes the read answer an error, but the rows around it are still loaded.
    TErreur* e = LireOctets(T, c);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetMessage(), "LireDonnee .PON : Erreur chargement");
    // Record 3 keeps its offset number 24: reading does not renumber the rows.
    EXPECT_EQ(E0::Lignes(), (Lignes{{8, 1, 10}, {24, 3, 30}}));
    // No box is shown during the read, because the read runs under the tables' lock.
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(T->NombreArticlesRefuses, 1u);
    std::vector<std::string> journal = ui.Journal();
    // The journal holds one detailed line for the refused record and one count line for the table.
    ASSERT_EQ(journal.size(), 2u);
    const std::string debut =
        "Article refus\xE9 : table .PON, article 16 : LireArticle .PON : Erreur de convertion : ";
    EXPECT_EQ(journal[0].rfind(debut, 0), 0u) << journal[0];
    EXPECT_GT(journal[0].size(), debut.size());
    EXPECT_EQ(journal[1], "1 article(s) refus\xE9(s) : table .PON");
    ASSERT_EQ(QuestionsArticlesRefuses().size(), 1u);
    EXPECT_EQ(QuestionsArticlesRefuses()[0].Etiquette, ".PON");

    ui.Vider();
    // The scripted answer Yes is given to the next box shown.
    ui.RepondreProchain(plateforme::MR_Oui);
    EXPECT_TRUE(RepondreQuestionsArticlesRefuses());
    EXPECT_TRUE(QuestionsArticlesRefuses().empty());
    EXPECT_TRUE(CauseAbandonLecture().empty());
    const auto evenements = ui.Evenements();
    using EGenre = plateforme::TInterfaceUtilisateurEnregistreuse::EGenre;
    ASSERT_GE(evenements.size(), 2u);
    // The progress window is hidden before the question box appears.
    EXPECT_EQ(evenements[0].Genre, EGenre::ProgressionMasquee);
    EXPECT_EQ(evenements[1].Genre, EGenre::Message);
    EXPECT_EQ(evenements[1].Type, plateforme::GM_Confirmation);
    EXPECT_EQ(evenements[1].Boutons, plateforme::BM_Oui | plateforme::BM_Non);
    EXPECT_TRUE(evenements[1].SansCommande);
    const std::string question = evenements[1].Texte;
    // The question is shown on two lines. The journal joins them into one, followed by the answer
    // and who gave it.
    ASSERT_NE(question.find("\r\n"), std::string::npos);
    const std::string surUneLigne =
        question.substr(0, question.find("\r\n")) + question.substr(question.find("\r\n") + 2);
    EXPECT_EQ(ui.Journal(), std::vector<std::string>{surUneLigne + " -> Oui (r\xE9ponse \xE0 la question)"});

    // Two tables noted: No to the first ends the asking.
    ui.Vider();
    // Two questions are noted directly, so that the test can check the asking stops after the
    // first No.
    QuestionsArticlesRefuses() = {{question, ".PON"}, {question, ".RLC"}};
    ui.RepondreProchain(plateforme::MR_Non);
    EXPECT_FALSE(RepondreQuestionsArticlesRefuses());
    // Only one box is shown: the first No ends the asking.
    EXPECT_EQ(ui.Messages().size(), 1u);
    EXPECT_TRUE(QuestionsArticlesRefuses().empty());
    EXPECT_EQ(ui.Journal(), std::vector<std::string>{surUneLigne + " -> Non (r\xE9ponse \xE0 la question)"});
    // The cause names the table and the answer that ended the read.
    EXPECT_EQ(CauseAbandonLecture(),
              "Des articles de la table .PON ont \xE9t\xE9 refus\xE9s et la lecture "
              "n'a pas \xE9t\xE9 poursuivie (Non, r\xE9ponse \xE0 la question).");
    // Nothing noted: nothing shown, Yes.
    ui.Vider();
    // With no question noted, nothing is shown and the answer is Yes.
    EXPECT_TRUE(RepondreQuestionsArticlesRefuses());
    EXPECT_TRUE(ui.Evenements().empty());
}

// A record of the base the store refuses names the record and the unique key it repeats.
TEST_F(NetXiTest, ARecordRepeatingAUniqueKeyNamesItInTheJournal) {
    E0::Creer(true);
    // The second record repeats identifier 1, so the unique store refuses it and the read answers
    // an error.
    EXPECT_NE(LireOctets(T, Contenu8({{1, 10}, {1, 20}})), nullptr);
    EXPECT_EQ(E0::Lignes(), (Lignes{{8, 1, 10}}));
    const std::vector<std::string> journal = ui.Journal();
    // The journal holds one detail line and one count line, the same two-line shape as for a
    // failed conversion.
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0],
              "Article refus\xE9 : table .PON, article 16 : LireArticle .PON : Erreur de cr\xE9"
              "ation : LireArticle .PON : article 16 non cr\xE9\xE9 : cl\xE9 unique 2 d\xE9j\xE0 prise par "
              "un autre article");
}

TEST_F(NetXiTest, RefusedRecordsPastTheDetailedOnesAreOnlyCounted) {
    // Builds 25 refused records (20 + 5) and one good record.
    std::vector<std::pair<uint32_t, uint32_t>> lignes;
    for (uint32_t i = 1; i <= kJournalArticlesRefusesMax + 5; ++i)
        lignes.push_back({i, kValeurRefusee});
    lignes.push_back({999, 30});
    EXPECT_NE(LireOctets(T, Contenu8(lignes)), nullptr);
    EXPECT_EQ(T->NombreArticlesRefuses, kJournalArticlesRefusesMax + 5);
    const std::vector<std::string> journal = ui.Journal();
    // The journal holds 20 detail lines and one count line, 21 in all, with the count of 25 at
    // index 20.
    ASSERT_EQ(journal.size(), kJournalArticlesRefusesMax + 1);
    EXPECT_EQ(journal[kJournalArticlesRefusesMax],
              std::to_string(kJournalArticlesRefusesMax + 5) + " article(s) refus\xE9(s) : table .PON");

    // A sound read counts nothing again.
    E0::Creer(false);
    // A new read resets NombreArticlesRefuses, so a sound read leaves it at 0.
    EXPECT_EQ(LireOctets(T, Contenu8({{1, 10}})), nullptr);
    EXPECT_EQ(T->NombreArticlesRefuses, 0u);
}

TEST(NetXiSansEcranTest, RefusedRecordsHeadlessAreAnsweredByTheSetting) {
    // The machine settings are pointed at a directory unique to this process, so the test reads
    // only the values it writes itself.
    const auto dossier =
        std::filesystem::temp_directory_path() / ("i24_reglages_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dossier);
    ::setenv(plateforme::kVariableReglagesMachine, dossier.c_str(), 1);
    ArretLecture() = false;
    E0::Creer(false);
    TNetBase base;
    TNetXi* t = DeclarerEssai<0>(base, ".PON");
    const std::vector<uint8_t> c = Contenu8({{1, 10}, {2, kValeurRefusee}});
    // With no setting written, the default Yes lets the read go on. The read still answers an
    // error, and only one row is loaded.
    EXPECT_NE(LireOctets(t, c), nullptr);  // default: Yes, the read goes on
    EXPECT_EQ(E0::Lignes().size(), 1u);
    // The setting read by the program's one rule for yes/no values; a value that is none of its words
    // answers the default (Yes) with a notice that names it.
    const struct {
        const char* Valeur;
        bool Poursuivie;
        bool Avis;
    } cas[] = {
        {"0", false, false}, {"non", false, false}, {"false", false, false}, {"Non", false, false},
        {"1", true, false},  {"oui", true, false},  {"true", true, false},   {"", true, true},
        {"2", true, true},   {"nein", true, true},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(k.Valeur);
        ASSERT_TRUE(plateforme::EcrireTexteReglage(plateforme::EPorteeReglages::Machine, kCleReglagesReseau,
                                                   kReglageAccepterArticlesRefuses, k.Valeur));
        E0::Creer(false);
        // Collects the notices raised during this one read.
        TPuitsErreursCollecteur puits;
        if (k.Poursuivie)
            EXPECT_NE(LireOctets(t, c), nullptr);
        else
            EXPECT_THROW(LireOctets(t, c), EAbandonLecture);
        ASSERT_EQ(puits.Textes().size(), k.Avis ? 1u : 0u);
        if (k.Avis) {
            EXPECT_NE(puits.Textes()[0].find(std::string("AccepterArticlesRefuses \"") + k.Valeur + "\""),
                      std::string::npos)
                << puits.Textes()[0];
        }
    }
    // Slot 0 is destroyed, the environment variable removed and the directory deleted, so no later
    // test sees these settings.
    E0::Detruire();
    ::unsetenv(plateforme::kVariableReglagesMachine);
    std::filesystem::remove_all(dossier);
}

TEST_F(NetXiTest, RestoreTableTwice) {
    ASSERT_EQ(LireOctets(T, Contenu8({{1, 10}, {0xFFFFFFFF, 0xFFFFFFFF}})), nullptr);
    // Saves the table before two orders change it.
    EXPECT_EQ(T->SauverTable(), nullptr);
    // The creation takes free number 16 and the deletion frees 8, so the live table then holds
    // article 16 alone.
    EXPECT_EQ(T->AppliquerModification(Ordre(GM_Creation, 16, 2, 20)), nullptr);
    EXPECT_EQ(T->AppliquerModification(Ordre(GM_Suppression, 8)), nullptr);
    EXPECT_EQ(E0::Lignes(), (Lignes{{16, 2, 20}}));

    EXPECT_EQ(T->RestaurerTable(false), nullptr);
    // Restoring brings back both the rows and the free list as they were saved: 16 is free again.
    EXPECT_EQ(E0::Lignes(), (Lignes{{8, 1, 10}}));
    EXPECT_EQ(Libres(T), (std::vector<uint32_t>{16}));
    // RestaurerTable(false) keeps no copy of the saved table, so a second restore answers an
    // error.
    TErreur* e = T->RestaurerTable(false);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetMessage(), ".PON.RestaurerTable : Impossible de restaurer une table non sauvée");
    // With the saved table already gone, LibererTableSauvee also answers an error.
    EXPECT_NE(T->LibererTableSauvee(), nullptr);
}

TEST_F(NetXiTest, NumbersToVerifyFollowNoterModificationTable) {
    // NoterModificationTable reaches tables through the base of index 0, so Base is installed as
    // that base first.
    DefinirNetBaseZero(&Base);
    ASSERT_EQ(LireOctets(T, Contenu8({{1, 10}, {2, 20}})), nullptr);
    // The list is absent until something builds it, so the test builds it empty.
    T->NumerosAVerifier = std::make_unique<std::vector<uint32_t>>();
    ASSERT_EQ(NetBaseZero(), &Base);
    ASSERT_EQ(Base.NombreTables(), 1);

    // The row of article 16 is made current, and that is the row the calls below note.
    ASSERT_TRUE(E0::Existe(16));
    NoterModificationTable(GM_Modification, T->NumeroDonnee);
    EXPECT_EQ(*T->NumerosAVerifier, (std::vector<uint32_t>{16}));
    // Noting the same article twice keeps a single entry.
    NoterModificationTable(GM_Modification, T->NumeroDonnee);
    EXPECT_EQ(*T->NumerosAVerifier, (std::vector<uint32_t>{16}));
    // A deletion takes the article's number out of the list.
    NoterModificationTable(GM_Suppression, T->NumeroDonnee);
    EXPECT_TRUE(T->NumerosAVerifier->empty());

    // A row whose article number is 0 is never added.
    E0::Ligne()->Numero = 0;
    E0::Ligne()->Ident = 7;
    ASSERT_TRUE(XiAjouter(E0::Table));
    // The new row, last in record order, is made current before it is noted.
    XiLireNumero(E0::Table, XiNombreArticles(E0::Table));
    NoterModificationTable(GM_Creation, T->NumeroDonnee);
    EXPECT_TRUE(T->NumerosAVerifier->empty());
    // Base is removed as the index-0 base, so no later test reaches this fixture's Base after it
    // is destroyed.
    DefinirNetBaseZero(nullptr);
}

TEST_F(NetXiTest, LocalChangesAndNumberTranslations) {
    ASSERT_EQ(LireOctets(T, Contenu8({{1, 10}, {2, 20}})), nullptr);
    uint32_t v = 0;
    // The locator value 2 leads to article 16, the row whose identifier is 2.
    EXPECT_TRUE(T->TraduireNumero(2, v));
    EXPECT_EQ(v, 16u);
    EXPECT_TRUE(T->ArticleVersIdentifiant(8, v));
    EXPECT_EQ(v, 1u);
    EXPECT_TRUE(T->ArticleVersEnregistrement(16, v));
    EXPECT_EQ(v, 2u);
    // No row holds article 24, so the translation answers false.
    EXPECT_FALSE(T->ArticleVersEnregistrement(24, v));
    std::vector<uint32_t> r;
    EXPECT_TRUE(T->ValeursVersEnregistrements({2, 1}, r));
    EXPECT_EQ(r, (std::vector<uint32_t>{2, 1}));
    // The array form answers false as soon as one value (here 9) has no record.
    EXPECT_FALSE(T->ValeursVersEnregistrements({2, 9}, r));
    // The list form leaves out the numbers without a conversion and keeps the order of the others.
    TypeListeNumeros articles, enregistrements;
    ListeNumerosInitialiser(articles);
    ListeNumerosInitialiser(enregistrements);
    for (uint32_t a : {16u, 24u, 8u})
        ListeNumerosAjouter(a, articles);
    T->ArticlesVersEnregistrements(articles, enregistrements);
    EXPECT_EQ(
        std::vector<uint32_t>(enregistrements.Elements, enregistrements.Elements + enregistrements.Nombre),
        (std::vector<uint32_t>{2, 1}));
    ListeNumerosLiberer(articles);
    ListeNumerosLiberer(enregistrements);

    // With automatic numbering, Creer gives the new row the identifier DernierIdentifiant + 1,
    // here 2 + 1 = 3, and stores it in the row.
    T->NumerotationAutomatique = true;
    std::memset(E0::Table, 0, sizeof(LigneEssai));
    EXPECT_EQ(T->Creer(), nullptr);
    EXPECT_EQ(T->DernierIdentifiant, 3u);
    EXPECT_EQ(E0::Ligne()->Ident, 3u);
    EXPECT_EQ(T->Detruire(), nullptr);
    // Detruire removes the created row, leaving the two rows read before.
    EXPECT_EQ(XiNombreArticles(E0::Table), 2u);
}

TEST_F(NetXiTest, NumberTranslationsKeepTheCurrentRowOrNone) {
    ASSERT_EQ(LireOctets(T, Contenu8({{1, 10}, {2, 20}})), nullptr);
    // Runs once with record 1 current and once with no current row (0). Both states must come back
    // unchanged.
    for (const uint32_t courant : {1u, 0u}) {
        SCOPED_TRACE(courant);
        XiLireNumero(E0::Table, courant);
        const LigneEssai avant = *E0::Ligne();
        uint32_t v = 0;
        EXPECT_TRUE(T->ArticleVersEnregistrement(16, v));  // the search makes record 2 current
        EXPECT_FALSE(T->ArticleVersEnregistrement(24, v));
        EXPECT_TRUE(T->EnregistrementVersArticle(2, v));
        EXPECT_EQ(XiNumeroCourant(E0::Table), courant);
        // Compares the whole row buffer, so the translations restore its contents as well as the
        // record number.
        EXPECT_EQ(std::memcmp(E0::Ligne(), &avant, sizeof avant), 0);
    }
}

// A table whose merge comparison refuses rows with Ident 2.
class TNetXiFusion : public TNetXi {
  public:
    using TNetXi::TNetXi;
    // Refuses each row whose identifier is 2 and counts every comparison it is asked for.
    TErreur* ComparerFusion(uint8_t* Ligne, TTraitementArticles*) override {
        ++Comparaisons;
        return reinterpret_cast<LigneEssai*>(Ligne)->Ident == 2 ? TErreur::Creer("doublon") : nullptr;
    }
    int Comparaisons = 0;
};

TEST_F(NetXiTest, NotificationsDispatchMerges) {
    ASSERT_EQ(LireOctets(T, Contenu8({{1, 10}, {2, 20}, {3, 30}})), nullptr);
    Emplacement<1>::Creer(false);
    auto* autre = DeclarerEssai<1, TNetXiFusion>(Base, ".RES");

    TTraitementArticles creation;
    // Genre 0 is not among the kinds that lead to a merge, so the notification answers no error.
    creation.Genre = 0;  // not among the kinds notified by default ({1, 3})
    EXPECT_EQ(T->TraiterNotification(nullptr, &creation), nullptr);

    TTraitementArticles fusion;
    fusion.Genre = 1;
    fusion.Table1 = T;
    fusion.Table2 = autre;
    TErreur* e = T->TraiterNotification(nullptr, &fusion);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetMessage(), "Erreur pendant la fusion");
    // The walk stops at the first error: the second row holds identifier 2, so only two
    // comparisons are made.
    EXPECT_EQ(autre->Comparaisons, 2);  // stopped at the second row
    // Slot 1 belongs to this test, so the test destroys it itself.
    Emplacement<1>::Detruire();
}

}  // namespace

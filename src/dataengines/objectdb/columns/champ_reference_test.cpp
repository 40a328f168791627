// Reference columns: validity rules, assignment, clearing, referencing lists with and without index, the
// deletion rules (cascade, forbid, default value), the deletion test, cycles and the verification.
#include "dataengines/objectdb/columns/champ_reference.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dataengines/objectdb/articles/article.h"
#include "dataengines/objectdb/articles/liste_articles.h"
#include "dataengines/objectdb/columns/champs.h"
#include "dataengines/objectdb/indexes/index.h"
#include "dataengines/objectdb/tables/table.h"
#include "foundation/containers/arrays/array_of_tobject.h"
#include "foundation/object/rtti.h"
#include "foundation/parameters/parametre.h"
#include "foundation/results/erreur.h"
#include "foundation/results/resultat.h"
#include "foundation/serialization/serializable.h"

namespace {

// Columns: 0 Code.
class TArticleCible : public TArticle {
    TV_DECLARER_CLASSE(TArticleCible)

  public:
    explicit TArticleCible(TConstructionVierge v) : TArticle(v) {}
};
// Publishes one integer property, Code, at column 0, which Creer writes through EcrireEntier(0,
// ...).
TV_DEFINIR_CLASSE_VIERGE_PUBLIEE(TArticleCible, TArticle, Publiee("Code", TypesPublies::Integer, 0))

// Columns: 0 Code, 1 Cible (-> TArticleCible), 2 Parent (-> TArticleLien).
class TArticleLien : public TArticle {
    TV_DECLARER_CLASSE(TArticleLien)

  public:
    explicit TArticleLien(TConstructionVierge v) : TArticle(v) {}
};
// Cible's type TArticleCible and Parent's own class TArticleLien make columns 1 and 2 reference
// columns. Because Parent points at its own class, the cycle test can build loops inside one
// table.
TV_DEFINIR_CLASSE_VIERGE_PUBLIEE(TArticleLien, TArticle, Publiee("Code", TypesPublies::Integer, 0),
                                 Publiee("Cible", TypesPublies::Classe<TArticleCible>(), 1),
                                 Publiee("Parent", TypesPublies::Classe<TArticleLien>(), 2))

// A class that names a default article for every table.
class TArticleAvecDefaut : public TArticle {
    TV_DECLARER_CLASSE(TArticleAvecDefaut)

  public:
    explicit TArticleAvecDefaut(TConstructionVierge v) : TArticle(v) {}
    // A single static article serves every table, so ReferenceValide under RSR_ValeurParDefaut
    // finds a default for any reference with a table.
    TArticle* ArticleParDefaut(TCustomTable*) override {
        static TArticle defaut{TConstructionVierge{}};
        return &defaut;
    }
};
TV_DEFINIR_CLASSE_VIERGE(TArticleAvecDefaut, TArticle)

std::string Message(TResultat* Resultat) {
    // A missing result prints as <nil>, so a failed lookup shows up in the assertion message
    // instead of being dereferenced.
    return Resultat != nullptr ? Resultat->GetMessage() : "<nil>";
}

TResultat* Fils(TResultat* Resultat, int32_t i) {
    // Children are looked up by position and cast; a child that is not a TResultat gives nullptr.
    return dynamic_cast<TResultat*>(Resultat->GetFils(i));
}

class ChampReferenceTest : public ::testing::Test {
  protected:
    // Each test gets fresh tables. The test with and without index also calls this itself, to
    // start over on each loop pass.
    void SetUp() override {
        Cibles = std::make_unique<TTable>(TArticleCible::Classe(), 1024, true, nullptr);
        Liens = std::make_unique<TTable>(TArticleLien::Classe(), 1024, true, nullptr);
    }

    void TearDown() override {
        // Liens goes first, since its reference columns point into Cibles.
        Liens.reset();
        Cibles.reset();
    }

    // A new article of Table with Code; its index.
    static int32_t Creer(TTable* Table, int32_t Code) {
        // The transient copy only carries the values, and it is released once AjouterArticle has
        // stored them.
        TArticle* copie = TArticle::NouveauTransitoire(Table->GetClasseArticle(), nullptr, kAucunArticle);
        copie->EcrireEntier(0, Code);
        const int32_t numero = Table->AjouterArticle(copie);
        copie->LibererTransitoire();
        EXPECT_NE(numero, kAucunArticle);
        // AjouterArticle's number is one above the article index, which is why the tests pass c +
        // 1 to Article and Supprimer.
        return numero - 1;
    }

    // These casts rely on columns 1 and 2 being reference columns, which the first test checks.
    TChampReference* Cible() { return static_cast<TChampReference*>(Liens->GetChamp(1)); }
    TChampReference* Parent() { return static_cast<TChampReference*>(Liens->GetChamp(2)); }

    static std::vector<int32_t> Indices(TListeArticles* Liste, TCustomTable* Table) {
        // Takes ownership of the list that ListeReferencants returns, and checks that every entry
        // lies in the expected table.
        std::unique_ptr<TListeArticles> possedee(Liste);
        possedee->RendrePermanent();
        std::vector<int32_t> indices;
        for (int32_t i = 0; i < possedee->GetNombreElements(); ++i) {
            EXPECT_EQ(possedee->Lire(i).Table, Table);
            indices.push_back(possedee->Lire(i).IndiceArticle);
        }
        return indices;
    }

    std::unique_ptr<TTable> Cibles;
    std::unique_ptr<TTable> Liens;
};

// A freshly made reference column allows null, uses RSR_ValeurParDefaut and keeps an index;
// NomType gives the referenced class name.
TEST_F(ChampReferenceTest, ColumnsOfArticleTypedPropertiesCarryTheDefaults) {
    ASSERT_TRUE(Liens->GetChamp(1)->EstReference());
    EXPECT_EQ(Cible()->NomType(), "TArticleCible");
    EXPECT_EQ(Parent()->NomType(), "TArticleLien");
    EXPECT_EQ(Cible()->ClasseArticle, TArticleCible::Classe());
    EXPECT_TRUE(Cible()->ReferenceNulle);
    EXPECT_EQ(Cible()->RegleSuppressionReference, RSR_ValeurParDefaut);
    EXPECT_NE(Cible()->Index, nullptr);
    EXPECT_FALSE(Liens->GetChamp(0)->EstReference());
}

TEST_F(ChampReferenceTest, ReferenceValideFollowsTheRuleTable) {
    // Each row gives a rule and ReferenceNulle, then the expected answers for three references:
    // the null one, one with a table whose class names no default, and one whose class names a
    // default.
    struct Cas {
        TypeRegleSuppressionReference Regle;
        bool ReferenceNulle;
        bool Nulle, AvecTable, AvecDefaut;  // expected answers per kind of reference
    };
    // Worked row: RSR_ValeurParDefaut with null forbidden gives false for null (no table, so no
    // default lookup) and false for TArticleCible, which has no default. It gives true for
    // TArticleAvecDefaut. The other rules only need a table.
    const Cas cas[] = {
        {RSR_Suppression, true, true, true, true},     {RSR_SuppressionInterdite, true, true, true, true},
        {RSR_Suppression, false, false, true, true},   {RSR_SuppressionInterdite, false, false, true, true},
        {RSR_ValeurParDefaut, true, true, true, true}, {RSR_ValeurParDefaut, false, false, false, true},
    };
    auto* table = reinterpret_cast<TCustomTable*>(Cibles.get());
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::to_string(c.Regle) + (c.ReferenceNulle ? " nulle permise" : " nulle interdite"));
        // Columns are built outside any table and with no index, so ReferenceValide is tested on
        // its own.
        std::unique_ptr<TCustomChamp> sansDefaut =
            TCustomChamp::CreerChamp(TChampReference::Classe(), "Ref", nullptr, {}, false);
        auto* champ = static_cast<TChampReference*>(sansDefaut.get());
        champ->CreateReference("Ref", nullptr, TArticleCible::Classe(), {}, c.ReferenceNulle, c.Regle, false);
        EXPECT_EQ(champ->ReferenceValide(ReferenceArticleNulle()), c.Nulle);
        EXPECT_EQ(champ->ReferenceValide(TypeReferenceArticle(0, table)), c.AvecTable);

        std::unique_ptr<TCustomChamp> avecDefaut =
            TCustomChamp::CreerChamp(TChampReference::Classe(), "Ref", nullptr, {}, false);
        champ = static_cast<TChampReference*>(avecDefaut.get());
        champ->CreateReference("Ref", nullptr, TArticleAvecDefaut::Classe(), {}, c.ReferenceNulle, c.Regle,
                               false);
        EXPECT_EQ(champ->ReferenceValide(TypeReferenceArticle(0, table)), c.AvecDefaut);
    }
}

TEST_F(ChampReferenceTest, AffecterReferenceStoresTheNullReferenceForNoTableOrNoIndex) {
    const int32_t c = Creer(Cibles.get(), 1);
    const int32_t l = Creer(Liens.get(), 10);
    // Sets l to c, then clears it in both ways AffecterReference recognises: kAucunArticle with a
    // table, and an index with no table.
    Cible()->AffecterReference(c, Cibles.get(), l);
    EXPECT_EQ(Cible()->Reference(l).Table, Cibles.get());
    EXPECT_EQ(Cible()->Reference(l).IndiceArticle, c);

    Cible()->AffecterReference(kAucunArticle, Cibles.get(), l);
    EXPECT_EQ(Cible()->Reference(l).Table, nullptr);
    EXPECT_EQ(Cible()->Reference(l).IndiceArticle, kAucunArticle);

    Cible()->AffecterReference(c, Cibles.get(), l);
    Cible()->AffecterReference(5, nullptr, l);
    EXPECT_EQ(Cible()->Reference(l).Table, nullptr);
    EXPECT_EQ(Cible()->Reference(l).IndiceArticle, kAucunArticle);
    // The index followed: nothing references c any more.
    EXPECT_TRUE(
        Indices(Cible()->ListeReferencants(TypeReferenceArticle(c, Cibles.get()), nullptr), Liens.get())
            .empty());

    // Article takes the number c + 1, and AffecterArticle reads the reference back from it, so
    // index c is stored.
    Cible()->AffecterArticle(Cibles->Article(c + 1, false), l);
    EXPECT_EQ(Cible()->Reference(l).IndiceArticle, c);
    Cible()->AffecterArticle(nullptr, l);
    EXPECT_TRUE(EstReferenceNulle(Cible()->Reference(l)));
}

// The same answers whether the column keeps an index or is scanned.
TEST_F(ChampReferenceTest, ListeReferencantsAndAnnulerReferencesWithAndWithoutIndex) {
    // The fixture has already run SetUp. Each pass calls it again for fresh tables and calls
    // TearDown at its end, so the fixture's own TearDown then finds nothing left.
    for (const bool avecIndex : {true, false}) {
        SCOPED_TRACE(avecIndex ? "avec index" : "sans index");
        SetUp();
        // Dropping the index makes every search go through Chercher's scan.
        if (!avecIndex) Cible()->Index.reset();
        const int32_t c1 = Creer(Cibles.get(), 1), c2 = Creer(Cibles.get(), 2);
        std::vector<int32_t> liens;
        for (int32_t i = 0; i < 6; ++i)
            liens.push_back(Creer(Liens.get(), 10 + i));
        // Assigned out of order so that the index order is not the order of writing.
        for (int32_t i : {4, 0, 2, 5})
            Cible()->AffecterReference(c1, Cibles.get(), liens[i]);
        Cible()->AffecterReference(c2, Cibles.get(), liens[1]);

        const TypeReferenceArticle r1(c1, Cibles.get()), r2(c2, Cibles.get());
        // Both passes expect ascending article order even though the writes went 4, 0, 2, 5. So
        // neither the index nor the scan returns articles in the order they were written.
        EXPECT_EQ(Indices(Cible()->ListeReferencants(r1, nullptr), Liens.get()),
                  (std::vector<int32_t>{liens[0], liens[2], liens[4], liens[5]}));

        // A filter sees each candidate with the column; here it keeps the even codes only.
        class TFiltrePair : public TCustomFiltreArticle {
          public:
            TFiltrePair() : TCustomFiltreArticle(false) {}
            bool Accepter(TChampReference* Champ) override {
                Champs.push_back(Champ);
                // Reference is the position the column set through PositionnerSur, so this keeps
                // candidates with an even article index.
                return Reference.IndiceArticle % 2 == 0;
            }
            std::vector<TChampReference*> Champs;
        };
        TFiltrePair filtre;
        filtre.RendrePermanent();
        // One of the four candidates is rejected, yet Accepter ran for all four, each time
        // receiving the column itself.
        EXPECT_EQ(Indices(Cible()->ListeReferencants(r1, &filtre), Liens.get()),
                  (std::vector<int32_t>{liens[0], liens[2], liens[4]}));
        EXPECT_EQ(filtre.Champs, std::vector<TChampReference*>(4, Cible()));

        // Clears the four articles that pointed at c1, while liens[1] keeps its c2 value. A second
        // call finds nothing and answers false.
        EXPECT_TRUE(Cible()->AnnulerReferences(r1));
        for (int32_t i : {0, 2, 4, 5})
            EXPECT_TRUE(EstReferenceNulle(Cible()->Reference(liens[i])));
        EXPECT_EQ(Cible()->Reference(liens[1]).IndiceArticle, c2);
        EXPECT_FALSE(Cible()->AnnulerReferences(r1));
        EXPECT_TRUE(Indices(Cible()->ListeReferencants(r1, nullptr), Liens.get()).empty());
        // Clearing the null reference changes nothing and ends.
        EXPECT_FALSE(Cible()->AnnulerReferences(ReferenceArticleNulle()));
        EXPECT_EQ(Indices(Cible()->ListeReferencants(r2, nullptr), Liens.get()),
                  std::vector<int32_t>{liens[1]});
        TearDown();
    }
}

TEST_F(ChampReferenceTest, AForbiddenNullIsStoredButNotIndexedAndIsReported) {
    // With RSR_ValeurParDefaut and no default article even a set reference would be invalid.
    Cible()->ReferenceNulle = false;
    Cible()->RegleSuppressionReference = RSR_SuppressionInterdite;
    const int32_t c = Creer(Cibles.get(), 1);
    const int32_t l = Creer(Liens.get(), 10), m = Creer(Liens.get(), 11);
    Cible()->AffecterReference(c, Cibles.get(), m);
    // The index refuses l because its stored value is the null reference.
    EXPECT_FALSE(Cible()->IndexerArticle(l));

    std::unique_ptr<TListeArticles> liste(new TListeArticles(false, 32, true));
    liste->AjouterNumero(l, Liens.get());
    liste->AjouterNumero(m, Liens.get());
    // The verifier walks both articles. The failure with a single child shows that m, which points
    // at c, passes and only l is reported.
    std::unique_ptr<TVerifierArticle> verifier(new TVerifierArticle(0, nullptr));
    verifier->RendrePermanent();
    EXPECT_FALSE(liste->Parcourir(verifier.get(), 0));
    TResultat* resultat = verifier->Resultat;
    ASSERT_NE(resultat, nullptr);
    EXPECT_EQ(Message(resultat), "Erreur Verification Articles");
    ASSERT_EQ(resultat->NombreFils(), 1);  // only l
    TResultat* regle = Fils(resultat, 0);
    EXPECT_EQ(Message(regle), "Erreur de règle d'intégrité du champ référence");
    ASSERT_EQ(regle->NombreFils(), 1);
    EXPECT_EQ(Message(Fils(regle, 0)), "Référence nulle non autorisée pour le champ TArticleLien.Cible");
}

TEST_F(ChampReferenceTest, DeletionCascadesRecursivelyThroughSuppressionColumns) {
    // Both columns cascade: deleting c takes l1 through Cible, and removing l1 takes l2 through
    // Parent. l3 points at another target and stays.
    Cible()->RegleSuppressionReference = RSR_Suppression;
    Parent()->RegleSuppressionReference = RSR_Suppression;
    const int32_t c = Creer(Cibles.get(), 1), autre = Creer(Cibles.get(), 2);
    const int32_t l1 = Creer(Liens.get(), 10), l2 = Creer(Liens.get(), 11), l3 = Creer(Liens.get(), 12);
    Cible()->AffecterReference(c, Cibles.get(), l1);
    Parent()->AffecterReference(l1, Liens.get(), l2);  // l2 goes with l1
    Cible()->AffecterReference(autre, Cibles.get(), l3);

    // A null test result means the deletion is allowed.
    EXPECT_EQ(Cibles->Article(c + 1, false)->TesterSuppression(), nullptr);
    ASSERT_TRUE(Cibles->Supprimer(c + 1));
    EXPECT_FALSE(Cibles->ArticleExiste(c));
    EXPECT_FALSE(Liens->ArticleExiste(l1));
    EXPECT_FALSE(Liens->ArticleExiste(l2));
    EXPECT_TRUE(Liens->ArticleExiste(l3));
    EXPECT_TRUE(Cibles->ArticleExiste(autre));
}

TEST_F(ChampReferenceTest, DeletionRepointsValeurParDefautReferencesToNull) {
    // Under the default rule with null allowed, deleting c repoints l to null rather than deleting
    // it, and the index no longer lists l under c.
    const int32_t c = Creer(Cibles.get(), 1);
    const int32_t l = Creer(Liens.get(), 10);
    Cible()->AffecterReference(c, Cibles.get(), l);
    ASSERT_TRUE(Cibles->Supprimer(c + 1));
    EXPECT_FALSE(Cibles->ArticleExiste(c));
    ASSERT_TRUE(Liens->ArticleExiste(l));
    EXPECT_TRUE(EstReferenceNulle(Cible()->Reference(l)));
    EXPECT_TRUE(
        Indices(Cible()->ListeReferencants(TypeReferenceArticle(c, Cibles.get()), nullptr), Liens.get())
            .empty());
}

TEST_F(ChampReferenceTest, SuppressionInterditeRefusesWithAnErrorWithoutChild) {
    // Forbidding deletion yields a single error with no child. Supprimer then fails with
    // ET_SuppressionImpossible and leaves both the target and l's reference unchanged.
    Cible()->RegleSuppressionReference = RSR_SuppressionInterdite;
    const int32_t c = Creer(Cibles.get(), 1);
    const int32_t l = Creer(Liens.get(), 10);
    Cible()->AffecterReference(c, Cibles.get(), l);

    TResultat* erreur = Cibles->Article(c + 1, false)->TesterSuppression();
    ASSERT_NE(erreur, nullptr);
    EXPECT_EQ(Message(erreur), "Suppression article Impossible : TArticleCible");
    EXPECT_EQ(erreur->NombreFils(), 0);
    EXPECT_FALSE(Cibles->Supprimer(c + 1));
    EXPECT_EQ(Cibles->GetErreur(), ET_SuppressionImpossible);
    EXPECT_TRUE(Cibles->ArticleExiste(c));
    EXPECT_EQ(Cible()->Reference(l).IndiceArticle, c);
}

TEST_F(ChampReferenceTest, AProtectedCascadingArticleBlocksWithItsErrorAsChild) {
    // The cascade meets a forbid one level down: l1 would go with c, but l2 forbids deleting l1.
    // So c's error carries l1's error as its child, and nothing is deleted.
    Cible()->RegleSuppressionReference = RSR_Suppression;
    Parent()->RegleSuppressionReference = RSR_SuppressionInterdite;
    const int32_t c = Creer(Cibles.get(), 1);
    const int32_t l1 = Creer(Liens.get(), 10), l2 = Creer(Liens.get(), 11);
    Cible()->AffecterReference(c, Cibles.get(), l1);
    Parent()->AffecterReference(l1, Liens.get(), l2);

    TResultat* erreur = Cibles->Article(c + 1, false)->TesterSuppression();
    ASSERT_NE(erreur, nullptr);
    EXPECT_EQ(Message(erreur), "Suppression article Impossible : TArticleCible");
    ASSERT_EQ(erreur->NombreFils(), 1);
    EXPECT_EQ(Message(Fils(erreur, 0)), "Suppression article Impossible : TArticleLien");
    EXPECT_FALSE(Cibles->Supprimer(c + 1));
    EXPECT_TRUE(Cibles->ArticleExiste(c));
    EXPECT_TRUE(Liens->ArticleExiste(l1));
    EXPECT_TRUE(Liens->ArticleExiste(l2));
}

// A cycle of cascading references ends the test and the deletion with an error, leaving every article.
TEST_F(ChampReferenceTest, ACascadeCycleEndsWithAnError) {
    // Only Parent cascades. The loop reuses the same tables, so articles from earlier cases stay
    // in Liens while each case builds its own cycle.
    Parent()->RegleSuppressionReference = RSR_Suppression;
    struct Cas {
        const char* Nom;
        int32_t Longueur;  // articles in the cycle
    };
    for (const Cas& cas : {Cas{"soi-même", 1}, Cas{"deux", 2}, Cas{"trois", 3}}) {
        SCOPED_TRACE(cas.Nom);
        std::vector<int32_t> liens;
        for (int32_t i = 0; i < cas.Longueur; ++i)
            liens.push_back(Creer(Liens.get(), 100 + i));
        // Article i points at article (i + 1) mod Longueur: with three, 0 -> 1, 1 -> 2 and 2 -> 0;
        // with one, the article points at itself.
        for (int32_t i = 0; i < cas.Longueur; ++i)
            Parent()->AffecterReference(liens[(i + 1) % cas.Longueur], Liens.get(), liens[i]);

        // Deleting liens[0] cascades to the articles whose Parent is being deleted. For three,
        // that is liens[2], then liens[1], then liens[0] again.
        TResultat* erreur = Liens->Article(liens[0] + 1, false)->TesterSuppression();
        ASSERT_NE(erreur, nullptr);
        EXPECT_EQ(Message(erreur), "Suppression article Impossible : TArticleLien");
        // The innermost error names the cycle.
        TResultat* fond = erreur;
        // Follows the first child at each level down to the deepest error.
        while (fond->NombreFils() > 0)
            fond = Fils(fond, 0);
        EXPECT_EQ(Message(fond),
                  "Suppression article Impossible : références en cascade circulaires (TArticleLien)");

        // The refused deletion keeps every article of the cycle, and earlier cases' articles are
        // untouched.
        EXPECT_FALSE(Liens->Supprimer(liens[0] + 1));
        EXPECT_EQ(Liens->GetErreur(), ET_SuppressionImpossible);
        for (int32_t l : liens)
            EXPECT_TRUE(Liens->ArticleExiste(l));
    }
}

TEST_F(ChampReferenceTest, AssignerCopiesOptionsValuesAndAWorkingIndex) {
    // Options are set on the source so the copy can be checked for them. l2 is written before l1,
    // so the writing order differs from the expected ascending order.
    Cible()->RegleSuppressionReference = RSR_SuppressionInterdite;
    Cible()->ReferenceNulle = false;
    const int32_t c = Creer(Cibles.get(), 1);
    const int32_t l1 = Creer(Liens.get(), 10), l2 = Creer(Liens.get(), 11);
    Cible()->AffecterReference(c, Cibles.get(), l2);
    Cible()->AffecterReference(c, Cibles.get(), l1);

    // A blank column, with no index and no class, receives everything through Assigner.
    auto copie = std::unique_ptr<TChampReference>(
        static_cast<TChampReference*>(TChampReference::Classe()->CreerVierge()));
    copie->Assigner(Cible(), nullptr, nullptr, Liens.get(), Liens.get());
    EXPECT_EQ(copie->Nom, "Cible");
    EXPECT_EQ(copie->ClasseArticle, TArticleCible::Classe());
    EXPECT_FALSE(copie->ReferenceNulle);
    EXPECT_EQ(copie->RegleSuppressionReference, RSR_SuppressionInterdite);
    ASSERT_NE(copie->Index, nullptr);
    // The copied index is filed over the copy itself, which the clearing below relies on.
    EXPECT_EQ(copie->Index->Champs.front().Champ, copie.get());
    // The entries Assigner queued are sorted by the time ListeReferencants reads them, giving l1
    // before l2.
    EXPECT_EQ(Indices(copie->ListeReferencants(TypeReferenceArticle(c, Cibles.get()), nullptr), Liens.get()),
              (std::vector<int32_t>{l1, l2}));
    // Clearing on the copy changes only the copy's values. With null forbidden, the cleared
    // articles are not re-indexed, so the search loop ends once both are cleared.
    EXPECT_TRUE(copie->AnnulerReferences(TypeReferenceArticle(c, Cibles.get())));
    EXPECT_TRUE(EstReferenceNulle(copie->Reference(l1)));
    EXPECT_EQ(Cible()->Reference(l1).IndiceArticle, c);  // the source kept its values
}

TEST_F(ChampReferenceTest, ValuesGoThroughTheReferenceParameter) {
    const int32_t c = Creer(Cibles.get(), 1);
    const int32_t l = Creer(Liens.get(), 10), m = Creer(Liens.get(), 11);
    Cible()->AffecterReference(c, Cibles.get(), l);
    // The round trip copies l's reference into the parameter, and from the parameter into m.
    TParametreReferenceArticle parametre;
    Cible()->ValeurVersParametre(l, &parametre);
    EXPECT_EQ(parametre.GetValeur().Table, Cibles.get());
    EXPECT_EQ(parametre.GetValeur().IndiceArticle, c);
    Cible()->ValeurDepuisParametre(m, &parametre);
    EXPECT_EQ(Cible()->Reference(m).IndiceArticle, c);
    TParametreInteger autre;
    // A parameter of another type is refused with EInvalidCast.
    EXPECT_THROW(Cible()->ValeurVersParametre(l, &autre), EInvalidCast);

    // A valid value traces the block with the referenced table and the article index.
    const std::string trace = parametre.TracerProprietes(nullptr);
    EXPECT_NE(trace.find("TypeReferenceArticle"), std::string::npos) << trace;
    EXPECT_NE(trace.find("Table = "), std::string::npos) << trace;
    EXPECT_NE(trace.find("IndiceArticle = " + std::to_string(c)), std::string::npos) << trace;
}

}  // namespace

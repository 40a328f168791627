/*
 * Checks the translation article and its table: TTraduction publishes five properties in a fixed
 * order, TTableTraductions builds one column per property with matching types and a key index and
 * a resource index, and Ajouter stores values that the accessors read back. The property indices 0
 * to 4 are the column numbers that the index definitions and accessors rely on.
 */
#include "i18n/traduction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataengines/objectdb/columns/champ_object.h"
#include "dataengines/objectdb/columns/champs.h"
#include "dataengines/objectdb/tables/table_de_transitoires.h"
#include "foundation/object/rtti.h"
#include "foundation/text/chaine_unicode.h"
#include "i18n/noeud_texte_sgml.h"
#include "i18n/table_traductions.h"

namespace {

using TraductionTest = testing::Test;

// Each property's Indice must equal its position, since the table's column i holds property i.
TEST_F(TraductionTest, FivePublishedPropertiesInOrder) {
    const std::vector<TInfoPropriete> proprietes = ProprietesPubliees(TTraduction::Classe());
    ASSERT_EQ(proprietes.size(), 5u);
    const struct {
        const char* nom;
        const char* type;
        int32_t indice;
    } attendues[] = {{"Cle", "String", 0},
                     {"IdRessource", "Integer", 1},
                     {"Module", "Cardinal", 2},
                     {"ChaineUnicode", "TChaineUnicode", 3},
                     {"NoeudTexteSgml", "TNoeudTexteSgml", 4}};
    for (size_t i = 0; i < proprietes.size(); ++i) {
        EXPECT_EQ(proprietes[i].Nom, attendues[i].nom) << i;
        EXPECT_EQ(proprietes[i].NomDuType, attendues[i].type) << i;
        EXPECT_EQ(proprietes[i].Indice, attendues[i].indice) << i;
    }
}

// Three indexes exist, but only the two named ones are checked here.
TEST_F(TraductionTest, ATableGetsItsColumnsAndBothIndexes) {
    TTableTraductions table;
    ASSERT_EQ(table.NombreChamps(), 5);
    EXPECT_EQ(table.GetChamp(0)->ClassType(), TChampString::Classe());
    EXPECT_EQ(table.GetChamp(1)->ClassType(), TChampInteger::Classe());
    EXPECT_EQ(table.GetChamp(2)->ClassType(), TChampCardinal::Classe());
    EXPECT_EQ(table.GetChamp(3)->ClassType(), TChampObject::Classe());
    EXPECT_EQ(table.GetChamp(4)->ClassType(), TChampObject::Classe());

    ASSERT_EQ(table.NombreIndex(), 3);
    TIndex* parCle = table.GetIndex(IDX_TraductionParCle);
    EXPECT_EQ(parCle->Nom, "IDX_TraductionParCle");
    EXPECT_EQ(parCle->Regle, ruiSansRegle);
    ASSERT_EQ(parCle->Champs.size(), 1u);
    EXPECT_EQ(parCle->Champs[0].NumeroChamp, TTraduction::iCle);

    TIndex* parRessource = table.GetIndex(IDX_TraductionParIdRessource);
    EXPECT_EQ(parRessource->Nom, "IDX_TraductionParIdRessource");
    EXPECT_EQ(parRessource->Regle, ruiCleUniqueSiNonNulle);
    // By resource, the index orders on the pair (IdRessource, Module), both ascending, so the same
    // identifier may appear once per module.
    ASSERT_EQ(parRessource->Champs.size(), 2u);
    EXPECT_EQ(parRessource->Champs[0].NumeroChamp, TTraduction::iIdRessource);
    EXPECT_EQ(parRessource->Champs[1].NumeroChamp, TTraduction::iModule);
    EXPECT_FALSE(parRessource->Champs[0].Descendant || parRessource->Champs[1].Descendant);
}

TEST_F(TraductionTest, AccessorsReadAndWriteTheirColumns) {
    TTableTraductions table;
    auto chaine = std::make_unique<TChaineUnicode>();
    // The raw pointer is kept before Ajouter takes the owner, so the test can check that the
    // article holds that very object.
    TChaineUnicode* texte = chaine.get();
    const int32_t numero = table.Ajouter("Cle", 65535, 7, chaine);
    ASSERT_NE(numero, kAucunArticle);
    auto* article = static_cast<TTraduction*>(table.Article(numero, false));
    EXPECT_EQ(article->GetCle(), "Cle");
    // 65535 checks that a full 16-bit resource identifier comes back unchanged.
    EXPECT_EQ(article->GetIdRessource(), 65535);
    EXPECT_EQ(article->GetModule(), 7u);
    EXPECT_EQ(article->GetChaineUnicode(), texte);
    // With only a Unicode text given, the SGML node column stays empty.
    EXPECT_EQ(article->GetNoeudTexteSgml(), nullptr);
}

}  // namespace

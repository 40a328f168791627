// The reference parameter: its value is never streamed, and its trace is empty for a null reference.
#include "dataengines/objectdb/articles/parametre_reference_article.h"

#include <gtest/gtest.h>

#include <memory>

#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/serialization/binary_formatter.h"
#include "platform/streams/flux_memoire.h"

namespace {

TEST(ParametreReferenceArticle, WrittenThenReadGivesTheNullReference) {
    // The class must be registered before it can be found by its name.
    InitialiserModuleParametreReferenceArticle();
    EXPECT_EQ(TGestionnaireNomsDeClasse::Trouver("TParametreReferenceArticle"),
              TParametreReferenceArticle::Classe());

    TParametreReferenceArticle parametre("Origine", false);
    // The table address is never dereferenced, because the value is neither written nor traced
    // here.
    parametre.SetValeur(TypeReferenceArticle(4, reinterpret_cast<TCustomTable*>(0x1000)));
    plateforme::TMemoryStream flux;
    TBinaryFormatter f(&flux, nullptr, false);
    parametre.Ecrire(&f, nullptr);
    // Exactly what a parameter of another member writes before its value.
    plateforme::TMemoryStream fluxBase;
    TBinaryFormatter fBase(&fluxBase, nullptr, false);
    TParametreInteger base("Origine", false);
    // Only the base-class part of an integer parameter is written, so equal sizes show that the
    // reference adds no bytes.
    base.TCustomParametre::Ecrire(&fBase, nullptr);
    EXPECT_EQ(flux.Size(), fluxBase.Size());

    flux.Seek(0, plateforme::soBeginning);
    TParametreReferenceArticle lu(TConstructionVierge{});
    // Reading the same bytes back restores the name and yields the null reference. The stream ends
    // exactly where the writing stopped.
    lu.Lire(&f, nullptr);
    EXPECT_EQ(lu.Nom, "Origine");
    EXPECT_TRUE(EstReferenceNulle(lu.GetValeur()));
    EXPECT_EQ(lu.GetValeur().IndiceArticle, kAucunArticle);
    EXPECT_EQ(flux.Position(), flux.Size());
}

TEST(ParametreReferenceArticle, NullReferenceTracesNothing) {
    TParametreReferenceArticle parametre;
    EXPECT_EQ(parametre.TracerProprietes(nullptr), "");
    // An index of kAucunArticle makes a null reference even with a table, so nothing is traced.
    parametre.SetValeur(TypeReferenceArticle(kAucunArticle, reinterpret_cast<TCustomTable*>(0x1000)));
    EXPECT_EQ(parametre.TracerProprietes(nullptr), "");
}

}  // namespace

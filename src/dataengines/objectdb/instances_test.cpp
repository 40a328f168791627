// The element families of the object database's arrays: article references and access-path steps.
#include <gtest/gtest.h>

#include "dataengines/objectdb/articles/article.h"
#include "dataengines/objectdb/articles/methodes_reference_article.h"
#include "dataengines/objectdb/columns/methodes_item_info_acces.h"
#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/serialization/binary_formatter.h"
#include "platform/streams/flux_memoire.h"

namespace {

// Table pointers made from plain addresses only fix the order of tables in these tests: 0x1000
// comes before 0x2000.
TCustomTable* Table(uintptr_t Adresse) {
    return reinterpret_cast<TCustomTable*>(Adresse);
}

// An interface whose reference count is watched.
struct Compte : IInterface {
    int32_t QueryInterface(const TGUID&, void**) override { return -1; }
    int32_t _AddRef() override { return ++References; }
    int32_t _Release() override { return --References; }
    int References = 0;
};

TEST(ArrayOfReferenceArticle, OrdersByTableThenUnsignedIndexIgnoringTheInterface) {
    Compte interface;
    TArrayOfReferenceArticle tableau(32, true, false, false);
    // Kept sorted on each addition.
    tableau.SetToujoursTrie(true);
    TypeReferenceArticle avecInterface(2, Table(0x2000));
    avecInterface.Interface = &interface;
    // The count held by avecInterface itself.
    interface._AddRef();
    tableau.Ajouter(avecInterface);
    tableau.Ajouter(TypeReferenceArticle(-1, Table(0x1000)));  // 4294967295 unsigned: after 5
    tableau.Ajouter(TypeReferenceArticle(5, Table(0x1000)));
    tableau.Ajouter(TypeReferenceArticle(1, Table(0x2000)));
    // Table first; within a table the index compared unsigned puts -1 after 5.
    const std::pair<uintptr_t, int32_t> attendu[] = {{0x1000, 5}, {0x1000, -1}, {0x2000, 1}, {0x2000, 2}};
    ASSERT_EQ(tableau.GetNombreElements(), 4);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(tableau.Lire(i).Table, Table(attendu[i].first));
        EXPECT_EQ(tableau.Lire(i).IndiceArticle, attendu[i].second);
    }
    TypeReferenceArticle sansInterface(2, Table(0x2000));
    int32_t position = -1;
    // The reference without the interface is found at position 3, where the one that has it
    // stands, since the interface plays no part in the order.
    EXPECT_TRUE(tableau.Chercher(sansInterface, position, -1));
    EXPECT_EQ(position, 3);
    tableau.Vider();
    avecInterface = TypeReferenceArticle();
    EXPECT_EQ(interface.References, 0);  // every counted copy was given back
}

TEST(ArrayOfReferenceArticle, NullReferencesHaveAnEmptyDumpAndStreamNothing) {
    // A null article index or a null table both dump as an empty string.
    EXPECT_EQ(
        TMethodesReferenceArticle::Tracer(TypeReferenceArticle(kAucunArticle, Table(0x1000)), false, nullptr),
        "");
    EXPECT_EQ(TMethodesReferenceArticle::Tracer(TypeReferenceArticle(4, nullptr), true, nullptr), "");
    const TypeReferenceArticle vide = TMethodesReferenceArticle::ValeurVide();
    EXPECT_TRUE(EstReferenceNulle(vide));
    EXPECT_EQ(vide.Interface, nullptr);
}

TEST(ArrayOfItemInfoAcces, EmptySlotAndComparison) {
    TArrayOfItemInfoAcces tableau(32, true, false, false);
    tableau.EcrirePlace(TypeItemInfoAcces{TArticle::Classe(), 3, nullptr}, 1);
    // Writing at place 1 leaves place 0 filled with the empty value: TArticle's class, field
    // kAucunArticle, no filter.
    const TypeItemInfoAcces vide = tableau.LirePlace(0);
    EXPECT_EQ(vide.ClasseArticle, TArticle::Classe());
    EXPECT_EQ(vide.NumeroChamp, kAucunArticle);
    EXPECT_EQ(vide.Filtre, nullptr);
    const TypeItemInfoAcces a{TArticle::Classe(), 1, nullptr}, b{TArticle::Classe(), -1, nullptr};
    EXPECT_EQ(TMethodesItemInfoAcces::Comparer(a, b, 0, 0), -1);  // NumeroChamp compared unsigned
    EXPECT_EQ(TMethodesItemInfoAcces::Comparer(a, a, 0, 0), 0);
}

TEST(ArrayOfItemInfoAcces, StreamRoundTripFindsTheClassByName) {
    // Registering the class by name is what lets the read find it again.
    TGestionnaireNomsDeClasse::Enregistrer(TArticle::Classe());
    plateforme::TMemoryStream flux;
    TBinaryFormatter f(&flux, nullptr, false);
    TMethodesItemInfoAcces::Ecrire(TypeItemInfoAcces{TArticle::Classe(), 7, nullptr}, &f, nullptr);
    // A hand-written element naming a class never registered: it reads back with a null class and
    // its field number.
    f.EcrireChaine("TClasseJamaisEnregistree");
    f.EcrireEntier(2);
    flux.SetPosition(0);
    const TypeItemInfoAcces lu = TMethodesItemInfoAcces::Lire(&f, nullptr);
    EXPECT_EQ(lu.ClasseArticle, TArticle::Classe());
    EXPECT_EQ(lu.NumeroChamp, 7);
    const TypeItemInfoAcces inconnu = TMethodesItemInfoAcces::Lire(&f, nullptr);
    EXPECT_EQ(inconnu.ClasseArticle, nullptr);
    EXPECT_EQ(inconnu.NumeroChamp, 2);
    EXPECT_ANY_THROW(TMethodesItemInfoAcces::Lire(&f, nullptr));  // the stream ends inside an element
}

}  // namespace

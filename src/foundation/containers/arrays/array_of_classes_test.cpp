/*
 * Tests TArrayOfClasses in sorted mode with duplicates off, then in a round trip through
 * TBinaryFormatter. Classes are written by name and resolved through the class-name registry on
 * reading, so a class missing from the registry comes back as nullptr.
 */
#include "foundation/containers/arrays/array_of_classes.h"

#include <gtest/gtest.h>

#include <memory>

#include "foundation/containers/arrays/array_of_cardinal.h"
#include "foundation/containers/arrays/array_of_string.h"
#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/serialization/binary_formatter.h"

namespace {

TEST(TArrayOfClasses, SortsByNameAndReadsBackByClassName) {
    // Registers the three array classes whose names the reread must resolve.
    InitialiserModuleArrayOfClasses();
    InitialiserModuleArrayOfCardinal();
    InitialiserModuleArrayOfString();
    EXPECT_EQ(TGestionnaireNomsDeClasse::Trouver("TArrayOfClasses"), TArrayOfClasses::Classe());

    TArrayOfClasses a(32, true, false, false);
    a.SetToujoursTrie(true);
    a.SetAvecDoublons(false);
    for (TClass c :
         {TArrayOfString::Classe(), TObject::Classe(), TArrayOfCardinal::Classe(), TArrayOfClasses::Classe()})
        a.Ajouter(c);
    // Duplicates are off, so a second TObject is refused with -1.
    EXPECT_EQ(a.Ajouter(TObject::Classe()), -1);
    ASSERT_EQ(a.GetNombreElements(), 4);
    // The sorted order is TArrayOfCardinal, TArrayOfClasses, TArrayOfString, TObject.
    EXPECT_EQ(a.Lire(0), TArrayOfCardinal::Classe());
    EXPECT_EQ(a.Lire(1), TArrayOfClasses::Classe());
    EXPECT_EQ(a.Lire(2), TArrayOfString::Classe());
    EXPECT_EQ(a.Lire(3), TObject::Classe());

    TBinaryFormatter f(nullptr, nullptr, false);
    f.EcrireObjet(&a, nullptr);
    // Rewinds the stream so that the reader starts at the object just written.
    f.SetPosition(0);
    std::unique_ptr<TArrayOfClasses> relu(LireObjetDe<TArrayOfClasses>(f, nullptr));
    ASSERT_NE(relu, nullptr);
    EXPECT_EQ(relu->Lire(0), TArrayOfCardinal::Classe());
    EXPECT_EQ(relu->Lire(1), TArrayOfClasses::Classe());
    EXPECT_EQ(relu->Lire(2), TArrayOfString::Classe());
    EXPECT_EQ(relu->Lire(3), nullptr) << "TObject is not registered by name";
    EXPECT_TRUE(relu->GetToujoursTrie());
}

}  // namespace

/*
 * Checks the class-name association. Names match byte for byte with case kept, and writing nullptr
 * removes a name. Classes written into an owning instance survive it. The class keeps its own name
 * and reports TObjetInterfacable as parent.
 */
#include "foundation/containers/associations/association_string_class.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TClasseA : public TObject {
    TV_DECLARER_CLASSE(TClasseA)
};
class TClasseB : public TObject {
    TV_DECLARER_CLASSE(TClasseB)
};

}  // namespace

TV_DEFINIR_CLASSE(TClasseA, TObject)
TV_DEFINIR_CLASSE(TClasseB, TObject)

TEST(TAssociationStringClass, NamesAreCaseSensitiveByteStrings) {
    TAssociationStringClass noms(false, false);
    EXPECT_EQ(noms.Lire("TClasseA"), nullptr);
    noms.Ecrire("TClasseA", TClasseA::Classe());
    noms.Ecrire("tclassea", TClasseB::Classe());
    EXPECT_EQ(noms.Lire("TClasseA"), TClasseA::Classe());
    EXPECT_EQ(noms.Lire("tclassea"), TClasseB::Classe());
    EXPECT_EQ(noms.Lire("TCLASSEA"), nullptr);
    // A proper prefix of a present key is a separate, absent key.
    EXPECT_FALSE(noms.Existe("TClasse"));
    EXPECT_EQ(noms.NombreCles(), 2);

    noms.Ecrire("TClasseA", nullptr);
    EXPECT_FALSE(noms.Existe("TClasseA"));
    EXPECT_EQ(noms.NombreCles(), 1);
}

TEST(TAssociationStringClass, ClassesAreNotOwned) {
    {
        // Ownership is on here, yet removing and destroying must not touch the class.
        TAssociationStringClass noms(true, false);
        noms.Ecrire("TObject", TObject::Classe());
        EXPECT_EQ(noms.Supprimer("TObject"), 1);
        noms.Ecrire("TObject", TObject::Classe());
    }
    // Reading the class name after the owning instance is gone shows that the class was never
    // destroyed.
    EXPECT_EQ(TObject::Classe()->NomClasse, "TObject");
}

TEST(TAssociationStringClass, KeepsItsClassName) {
    TAssociationStringClass noms(false, false);
    EXPECT_EQ(noms.ClassName(), "TAssociationStringClass");
    EXPECT_EQ(noms.ClassParent(), TObjetInterfacable::Classe());
}

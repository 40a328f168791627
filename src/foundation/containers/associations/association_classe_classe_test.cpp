/*
 * Checks, on the class-keyed and object-keyed associations, that a TObject value removes the key
 * while TObject as a key is kept.
 */
#include "foundation/containers/associations/association_classe_classe.h"

#include <gtest/gtest.h>

#include "foundation/containers/associations/association_objet_classe.h"

// Both class-valued instances share the rule: the class TObject is the empty value.
TEST(TAssociationClasseClasse, TheClassTObjectIsTheEmptyValue) {
    TAssociationClasseClasse parClasse;
    parClasse.Ecrire(TObjetInterfacable::Classe(), TObjetInterfacable::Classe());
    // TObject is the empty value only on the value side; as a key it is stored like any other,
    // giving two keys.
    parClasse.Ecrire(TObject::Classe(), TObjetInterfacable::Classe());
    EXPECT_EQ(parClasse.Lire(TObject::Classe()), TObjetInterfacable::Classe());
    EXPECT_EQ(parClasse.NombreCles(), 2);
    parClasse.Ecrire(TObjetInterfacable::Classe(), TObject::Classe());
    EXPECT_FALSE(parClasse.Existe(TObjetInterfacable::Classe()));
    EXPECT_EQ(parClasse.Lire(TObjetInterfacable::Classe()), TObject::Classe());

    TAssociationObjetClasse parObjet;
    TObject o;
    parObjet.Ecrire(&o, TObjetInterfacable::Classe());
    EXPECT_EQ(parObjet.Lire(&o), TObjetInterfacable::Classe());
    parObjet.Ecrire(&o, TObject::Classe());
    EXPECT_EQ(parObjet.NombreCles(), 0);
}

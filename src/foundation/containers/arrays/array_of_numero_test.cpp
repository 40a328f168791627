/*
 * Tests that TArrayOfNumero is registered, has the Cardinal array as parent, and round-trips under
 * its own name.
 */
#include "foundation/containers/arrays/array_of_numero.h"

#include <gtest/gtest.h>

#include <memory>

#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/serialization/binary_formatter.h"

namespace {

TEST(TArrayOfNumero, IsACardinalArrayReadBackUnderItsOwnName) {
    InitialiserModuleArrayOfNumero();
    // The Cardinal module is initialised as well, so the parent class is registered too.
    InitialiserModuleArrayOfCardinal();
    EXPECT_EQ(TGestionnaireNomsDeClasse::Trouver("TArrayOfNumero"), TArrayOfNumero::Classe());
    EXPECT_EQ(TArrayOfNumero::Classe()->Parent, TArrayOfCardinal::Classe());

    TArrayOfNumero a(32, true, false, false);
    a.Ajouter(12);
    EXPECT_EQ(a.ClassName(), "TArrayOfNumero");
    TBinaryFormatter f(nullptr, nullptr, false);
    f.EcrireObjet(&a, nullptr);
    f.SetPosition(0);
    std::unique_ptr<TObject> relu(f.LireObjet(nullptr));
    // The stream names TArrayOfNumero, so the array comes back as that class rather than as a
    // plain Cardinal array.
    auto* numeros = dynamic_cast<TArrayOfNumero*>(relu.get());
    ASSERT_NE(numeros, nullptr);
    EXPECT_EQ(numeros->Comparer(&a), 0);
    EXPECT_NE(a.Tracer(false, nullptr).find("TArrayOfNumero"), std::string::npos);
}

}  // namespace

#include "dataengines/objectdb/columns/parametre_interface.h"

#include <gtest/gtest.h>

#include <memory>

#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/object/objet_interfacable.h"
#include "foundation/parameters/registre_types_parametre.h"
#include "foundation/serialization/binary_formatter.h"
#include "foundation/trace/traceur.h"

namespace {

using ParametreInterface = ::testing::Test;

TEST_F(ParametreInterface, IsRegisteredUnderInterfaceAndByClassName) {
    EXPECT_EQ(TrouverClasseParametre("INTERFACE"), TParametreInterface::Classe());
    EXPECT_EQ(TGestionnaireNomsDeClasse::Trouver("TParametreInterface"), TParametreInterface::Classe());
}

TEST_F(ParametreInterface, WrittenThenReadHoldsNoInterfaceButKeepsTheInheritedPart) {
    TObjetInterfacable cible;
    TParametreInterface p("P", false);
    p.Indice = 7;
    p.SetValeur(static_cast<IInterface*>(&cible));
    EXPECT_EQ(p.GetValeur(), static_cast<IInterface*>(&cible));

    TBinaryFormatter avec(nullptr, nullptr, false);
    avec.EcrireObjet(&p, nullptr);
    TParametreInterface vide("P", false);
    vide.Indice = 7;
    TBinaryFormatter sans(nullptr, nullptr, false);
    sans.EcrireObjet(&vide, nullptr);
    // The value leaves no byte on the stream.
    EXPECT_EQ(avec.GetTaille(), sans.GetTaille());

    avec.SetPosition(0);
    std::unique_ptr<TCustomParametre> lu(LireObjetDe<TCustomParametre>(avec, nullptr));
    ASSERT_NE(lu, nullptr);
    auto* interface = dynamic_cast<TParametreInterface*>(lu.get());
    ASSERT_NE(interface, nullptr);
    EXPECT_EQ(interface->Nom, "P");
    EXPECT_EQ(interface->Indice, 7);
    EXPECT_EQ(interface->GetValeur(), nullptr);
    EXPECT_EQ(avec.GetPosition(), avec.GetTaille());
}

TEST_F(ParametreInterface, TraceIsTheBlockWithoutValueLine) {
    TObjetInterfacable cible;
    TParametreInterface p;
    p.SetValeur(static_cast<IInterface*>(&cible));
    TCustomTraceur traceur;
    EXPECT_EQ(p.TracerProprietes(&traceur), "Interface\r\n");
    EXPECT_EQ(traceur.Niveau(), 0);
}

TEST_F(ParametreInterface, AssignerCopiesTheReference) {
    TObjetInterfacable cible;
    TParametreInterface source("S", false), copie;
    source.SetValeur(static_cast<IInterface*>(&cible));
    copie.Assigner(source);
    EXPECT_EQ(copie.Nom, "S");
    EXPECT_EQ(copie.GetValeur(), static_cast<IInterface*>(&cible));
}

}  // namespace

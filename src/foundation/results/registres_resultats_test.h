// RegistresResultats: the fixture of the tests of results and errors that start from fresh registries. Each
// test starts with the class-level singletons finalised, the collector active and empty, and the parameter,
// object-array, published-property and result classes registered again; at its end a collector pass frees
// the temporaries and the singletons are finalised again.
#pragma once

#include <gtest/gtest.h>

#include "foundation/containers/arrays/array_of_tobject.h"
#include "foundation/object/classe_finalisable.h"
#include "foundation/parameters/parametre.h"
#include "foundation/results/resultat.h"
#include "foundation/serialization/serializable.h"
#include "foundation/services/ramasse_miettes.h"

class RegistresResultats : public ::testing::Test {
  protected:
    void SetUp() override {
        FinaliserClassesFinalisables();
        TSingletonRamasseMiettes::SetActif(true);
        TSingletonRamasseMiettes::Executer();
        InitialiserParametres();
        InitialiserModuleArrayOfTObject();
        InitialiserProprietesPubliees();
        InitialiserModuleResultat();
    }
    void TearDown() override {
        TSingletonRamasseMiettes::Executer();
        FinaliserClassesFinalisables();
    }
};

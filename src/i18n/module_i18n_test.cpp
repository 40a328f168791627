// The test program's environment: the registrations of the libraries below localisation (the object
// database's start-up, and so the foundation's), once, before the first test. The translation module itself
// (InitialiserModuleTraduction, the rest of InitialiserI18n) depends on the program's folder and the locale,
// which the start-up tests set case by case in processes of their own.
#include <gtest/gtest.h>

#include "dataengines/objectdb/module_objectdb.h"

namespace {

class EnvironnementI18n : public ::testing::Environment {
  public:
    void SetUp() override { InitialiserObjectDb(); }
};

[[maybe_unused]] ::testing::Environment* const kEnvironnement =
    ::testing::AddGlobalTestEnvironment(new EnvironnementI18n);

}  // namespace

// The timetable test program runs under the tests' rights context (essai_autorisations_test.h).
#include "timetable/global/essai_autorisations_test.h"

#include <gtest/gtest.h>

namespace {

class EnvironnementAutorisations : public testing::Environment {
  public:
    void SetUp() override { RetablirContexteAutorisationsEssai(); }
};

[[maybe_unused]] const testing::Environment* const kEnvironnementAutorisations =
    testing::AddGlobalTestEnvironment(new EnvironnementAutorisations);

}  // namespace

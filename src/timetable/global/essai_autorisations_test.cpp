#include "timetable/global/essai_autorisations_test.h"

#include <gtest/gtest.h>

#include <string>

#include "clientserver/userbase/base_utilisateurs.h"
#include "timetable/global/autorisations.h"

void RetablirContexteAutorisationsEssai() {
    // Never freed: the context may be read until the program's end.
    static auto* base = new TBaseUtilisateurs;
    DefinirContexteAutorisations(base, [] { return std::string(); });
}

namespace {

class EnvironnementAutorisations : public testing::Environment {
  public:
    void SetUp() override { RetablirContexteAutorisationsEssai(); }
};

[[maybe_unused]] const testing::Environment* const kEnvironnementAutorisations =
    testing::AddGlobalTestEnvironment(new EnvironnementAutorisations);

}  // namespace

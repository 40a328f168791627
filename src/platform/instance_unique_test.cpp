// The single-instance check in a private runtime folder: the first holder gets false, a second asker true,
// and the holder hears the request to come to the front.
#include "platform/instance_unique.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/application_plateforme.h"

namespace plateforme {
namespace {

TEST(InstanceUnique, TheSecondAskerIsRefusedAndTheHolderHearsIt) {
    static int argc = 1;
    static char nom[] = "platform_tests";
    static char* argv[] = {nom, nullptr};
    TApplicationPlateforme& application = TApplicationPlateforme::Creer(argc, argv);
    std::string modele = (std::filesystem::temp_directory_path() / "instance_XXXXXX").string();
    ASSERT_NE(mkdtemp(modele.data()), nullptr);
    const char* ancien = std::getenv("XDG_RUNTIME_DIR");
    const std::string sauve = ancien != nullptr ? ancien : "";
    setenv("XDG_RUNTIME_DIR", modele.c_str(), 1);

    int demandes = 0;
    SetSurDemandePremierPlan([&demandes] { ++demandes; });
    const std::string nomInstance = "900150983cd24fb0d6963f7d28e17f72";
    EXPECT_FALSE(InstanceDejaLancee(nomInstance, ""));
    EXPECT_TRUE(std::filesystem::exists(modele + "/" + nomInstance + ".verrou"));
    EXPECT_TRUE(InstanceDejaLancee(nomInstance, "TApplication"));
    for (int i = 0; i < 100 && demandes == 0; ++i) {
        application.PosterAppel([] {});
        application.TraiterUnMessage();
    }
    EXPECT_EQ(demandes, 1);
    // Another name, and a name that is not a plain file name, stand on their own.
    EXPECT_FALSE(InstanceDejaLancee("autre", ""));
    EXPECT_FALSE(InstanceDejaLancee("../x/y", ""));
    EXPECT_TRUE(std::filesystem::exists(modele + "/.._x_y.verrou"));
    EXPECT_TRUE(InstanceDejaLancee("../x/y", ""));
    EXPECT_FALSE(InstanceDejaLancee(std::string(300, 'n'), ""));
    EXPECT_TRUE(InstanceDejaLancee(std::string(250, 'n'), ""));  // the same name once cut
    SetSurDemandePremierPlan(nullptr);

    if (ancien != nullptr)
        setenv("XDG_RUNTIME_DIR", sauve.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
}  // namespace plateforme

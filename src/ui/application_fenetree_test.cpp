// The widget application of a windowed run keeps the loop's semantics that the connection state machine
// relies on: the "queue empty" hook fires once after a burst, an idle step that is not done runs again
// without waiting, and exceptions of handlers and hooks go to the handler with the loop going on.
#include "ui/application_fenetree.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <vector>

#include "platform/boucle_essais_test.h"
#include "ui/environnement_ui_test.h"

const auto* const kEnvironnementUi = testing::AddGlobalTestEnvironment(new EnvironnementUi);

namespace {

using plateforme::TApplicationPlateforme;

class BoucleFenetree : public testing::Test {
  protected:
    void SetUp() override {
        A.Reprendre();
        A.SetSurFileVide(nullptr);
        A.SetSurRepos(nullptr);
        A.SetGestionnaireException(nullptr);
    }
    void TearDown() override { SetUp(); }
    TApplicationPlateforme& A = *TApplicationPlateforme::Instance();
};

TEST_F(BoucleFenetree, TheApplicationIsAWidgetApplicationOnTheUnixDispatcher) {
    EXPECT_TRUE(A.EstFenetree());
    EXPECT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr);
    EXPECT_STREQ(std::getenv("QT_NO_GLIB"), "1");
}

TEST_F(BoucleFenetree, TheQueueEmptyHookFiresOnceAfterABurstEvenWithAWindowShown) {
    QWidget fenetre;
    fenetre.resize(50, 20);
    fenetre.show();
    int traites = 0;
    std::vector<int> vus;
    for (int i = 0; i < 1000; ++i)
        A.PosterAppel([&traites] { ++traites; });
    A.SetSurFileVide([&] {
        vus.push_back(traites);
        if (traites == 1000) A.Terminer();
    });
    boucle_essais::Boucler(A);
    ASSERT_FALSE(vus.empty());
    EXPECT_EQ(vus.front(), 1000);
}

TEST_F(BoucleFenetree, TheIdleStepThatIsNotDoneRunsAgainWithoutWaiting) {
    boucle_essais::VerifierReposNonFini(A);
}

TEST_F(BoucleFenetree, ExceptionsOfHandlersAndHooksGoToTheHandlerAndTheLoopGoesOn) {
    boucle_essais::VerifierExceptions(A);
}

}  // namespace

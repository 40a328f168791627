// The widget application of a windowed run keeps the loop's semantics that the connection state machine
// relies on: the "queue empty" hook fires once after a burst, an idle step that is not done runs again
// without waiting, and exceptions of handlers and hooks go to the handler with the loop going on.
#include "ui/application_fenetree.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <stdexcept>
#include <string>
#include <vector>

#include "ui/environnement_ui_test.h"

const auto* const kEnvironnementUi = testing::AddGlobalTestEnvironment(new EnvironnementUi);

namespace {

using plateforme::TApplicationPlateforme;

void BouclerFenetree(TApplicationPlateforme& a) {
    for (int i = 0; i < 10000 && !a.Termine(); ++i)
        a.TraiterUnMessage();
}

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
    BouclerFenetree(A);
    ASSERT_FALSE(vus.empty());
    EXPECT_EQ(vus.front(), 1000);
}

TEST_F(BoucleFenetree, TheIdleStepThatIsNotDoneRunsAgainWithoutWaiting) {
    int fileVide = 0, repos = 0;
    A.SetSurFileVide([&] { ++fileVide; });
    A.SetSurRepos([&](bool& Done) {
        EXPECT_TRUE(Done);
        if (++repos < 3)
            Done = false;
        else
            A.Terminer();
    });
    BouclerFenetree(A);
    EXPECT_EQ(repos, 3);
    EXPECT_EQ(fileVide, 3);
}

TEST_F(BoucleFenetree, ExceptionsOfHandlersAndHooksGoToTheHandlerAndTheLoopGoesOn) {
    std::vector<std::string> recus;
    A.SetGestionnaireException([&](std::exception_ptr e) { recus.push_back(plateforme::TexteException(e)); });
    A.PosterAppel([] { throw std::runtime_error("appel"); });
    int fois = 0;
    A.SetSurFileVide([&] {
        if (++fois == 1) throw std::runtime_error("file vide");
        A.Terminer();
    });
    A.SetSurRepos([](bool&) { throw 42; });
    BouclerFenetree(A);
    EXPECT_EQ(recus, (std::vector<std::string>{"appel", "file vide", "Exception inconnue"}));
}

}  // namespace

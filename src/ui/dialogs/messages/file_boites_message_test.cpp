// The shown counter and the queue of waiting boxes, with boxes that record when they are shown and may ask
// for other boxes from inside their modal run.
#include "ui/dialogs/messages/file_boites_message.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/dialogs/messages/message_en_cours.h"

namespace {

// Shared log: a box appends its name when shown and its name after a tilde when destroyed; SetUp
// clears it.
std::vector<std::string> journalBoitesFile;

struct TBoiteFileEssai : IBoiteMessageFile {
    TBoiteFileEssai(std::string Nom, bool Queueable) : Nom_(std::move(Nom)), Queueable_(Queueable) {}
    ~TBoiteFileEssai() override { journalBoitesFile.push_back("~" + Nom_); }
    bool EstQueueable() const override { return Queueable_; }
    void MontrerModal() override {
        // The suffix records whether ExecuterBoiteMessage had counted the box as shown while
        // MontrerModal runs.
        journalBoitesFile.push_back(Nom_ + (MessageEnCoursAffichage() ? "" : " sans compteur"));
        // Lets a test ask for further boxes from inside this box's modal run.
        if (PendantAffichage) PendantAffichage();
    }
    std::string Nom_;
    bool Queueable_;
    std::function<void()> PendantAffichage;
};

class FileBoitesMessage : public testing::Test {
  protected:
    void SetUp() override { journalBoitesFile.clear(); }
    void TearDown() override {
        // Frees any handed-over boxes still queued, then checks that every modal run lowered the
        // counter again.
        LibererFileBoites();
        EXPECT_FALSE(MessageEnCoursAffichage());
    }
};

// Trace: info1 and info2, asked while the confirmation shows, are queued. The confirmation is not
// queueable, so its end leaves them waiting. info3 finds nothing shown, is displayed, and then
// drains info1 and info2 in order.
TEST_F(FileBoitesMessage, InformationsBehindAConfirmationWaitForTheNextQueueableBox) {
    TBoiteFileEssai confirmation("confirmation", false), info1("info1", true), info2("info2", true),
        info3("info3", true);
    confirmation.PendantAffichage = [&] {
        ExecuterBoiteMessage(info1, true);
        ExecuterBoiteMessage(info2, true);
        EXPECT_EQ(NombreBoitesEnFile(), 2u);
    };
    ExecuterBoiteMessage(confirmation, true);
    EXPECT_EQ(journalBoitesFile, std::vector<std::string>({"confirmation"}));
    EXPECT_EQ(NombreBoitesEnFile(), 2u);
    ExecuterBoiteMessage(info3, true);
    EXPECT_EQ(journalBoitesFile, std::vector<std::string>({"confirmation", "info3", "info1", "info2"}));
    EXPECT_FALSE(FileBoitesExiste());
}

TEST_F(FileBoitesMessage, NotImmediateInformationIsQueuedEvenWhenNothingShows) {
    TBoiteFileEssai info("info", true);
    // With Immediat off the box is queued even with the counter at zero; nothing runs it until a
    // queueable box finishes.
    ExecuterBoiteMessage(info, false);
    EXPECT_TRUE(journalBoitesFile.empty());
    EXPECT_TRUE(EstEnFile(info));
    // A confirmation run later does not work the queue off.
    TBoiteFileEssai confirmation("confirmation", false);
    ExecuterBoiteMessage(confirmation, false);
    EXPECT_EQ(journalBoitesFile, std::vector<std::string>({"confirmation"}));
    EXPECT_EQ(NombreBoitesEnFile(), 1u);
}

TEST_F(FileBoitesMessage, ConfirmationOverAnInformationShowsAtOnce) {
    TBoiteFileEssai info("info", true), confirmation("confirmation", false);
    int niveau = 0;
    // This is read while nested inside the information's modal run, so two boxes are counted.
    confirmation.PendantAffichage = [&] { niveau = NombreMessagesAffiches(); };
    info.PendantAffichage = [&] { ExecuterBoiteMessage(confirmation, true); };
    ExecuterBoiteMessage(info, true);
    EXPECT_EQ(journalBoitesFile, std::vector<std::string>({"info", "confirmation"}));
    EXPECT_EQ(niveau, 2);
    EXPECT_FALSE(FileBoitesExiste());
}

// The handed-over box is shown after autre and destroyed right after it. The second one is never
// shown and is destroyed by LibererFileBoites.
TEST_F(FileBoitesMessage, HandedOverBoxesAreFreedOnceShownOrAtTheEnd) {
    auto* confiee = new TBoiteFileEssai("confiee", true);
    auto* restante = new TBoiteFileEssai("restante", true);
    TBoiteFileEssai autre("autre", true);
    EXPECT_FALSE(ConfierALaFile(*confiee));  // not queued
    ExecuterBoiteMessage(*confiee, false);
    EXPECT_TRUE(ConfierALaFile(*confiee));
    ExecuterBoiteMessage(autre, true);
    EXPECT_EQ(journalBoitesFile, std::vector<std::string>({"autre", "confiee", "~confiee"}));

    ExecuterBoiteMessage(*restante, false);
    ConfierALaFile(*restante);
    LibererFileBoites();
    EXPECT_EQ(journalBoitesFile.back(), "~restante");
    EXPECT_FALSE(FileBoitesExiste());
}

TEST_F(FileBoitesMessage, ADestroyedBoxLeavesTheQueue) {
    {
        // Leaving this scope destroys the queued box, whose destructor empties the queue and so
        // frees it.
        TBoiteFileEssai info("info", true);
        ExecuterBoiteMessage(info, false);
        EXPECT_EQ(NombreBoitesEnFile(), 1u);
    }
    EXPECT_FALSE(FileBoitesExiste());
}

}  // namespace

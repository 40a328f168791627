// The network bases by index, and the one application object with its typed accessors.
#include "app/application_netlib.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/application_serveur_http.h"
#include "app/environnement_test.h"
#include "app/identite_produit.h"
#include "app/service_nt_calvane.h"
#include "clientserver/data/net_base.h"
#include "clientserver/dataclient/application_reseau.h"
#include "foundation/parameters/custom_parametre.h"

namespace {

// Each freed TBaseTest appends "libere <n>" here, so a test can check which bases were freed and
// in what order; the test that reads it clears it first.
std::vector<std::string> journalBases;

class TBaseTest : public TObject {
  public:
    explicit TBaseTest(int Numero) : Numero_(Numero) {}
    ~TBaseTest() override { journalBases.push_back("libere " + std::to_string(Numero_)); }

  private:
    int Numero_;
};

class TApplicationBases : public TApplicationNetlib {
  public:
    int Creees = 0;
    bool Refuser = false;
    // Numbers each base by the count of bases made so far, starting at 1. With Refuser set it
    // makes nothing and leaves the count unchanged, standing for a CreerBase that declines.
    std::unique_ptr<TObject> CreerBase() override {
        if (Refuser) return nullptr;
        return std::make_unique<TBaseTest>(++Creees);
    }
};

TEST(ApplicationNetlib, ItIsTheNetworkLayersApplicationFromAfterConstructionToItsEnd) {
    // The program's one application object, made by a test run earlier, stays registered: set it aside for
    // this case and put it back after.
    IApplicationReseau* const ailleurs = ApplicationReseau();
    // With the registration cleared, the check below proves that construction alone registers
    // nothing; only AfterConstruction does.
    DefinirApplicationReseau(nullptr);
    {
        TApplicationBases application;
        EXPECT_EQ(ApplicationReseau(), nullptr);
        application.AfterConstruction();
        ASSERT_EQ(ApplicationReseau(), &application);
        EXPECT_FALSE(ApplicationReseau()->BaseExiste(2));
        TObject* deux = application.Base(2);
        // BaseExiste, reached through the interface, counts only filled slots, so it turns true
        // only once Base(2) has filled slot 2.
        EXPECT_TRUE(ApplicationReseau()->BaseExiste(2));
        EXPECT_NE(deux, nullptr);
        EXPECT_EQ(application.Creees, 1);  // only base 2
        EXPECT_EQ(ApplicationReseau()->DebutRequete(), 0);
        application.Finaliser();
    }
    // The destructor at the end of the block cleared the registration, because it still pointed at
    // this object.
    EXPECT_EQ(ApplicationReseau(), nullptr);
    // Restores the application registered before this case, so later tests still find it.
    DefinirApplicationReseau(ailleurs);
}

TEST(ApplicationNetlib, BasesAreCreatedOnDemandByIndexAndFreedByTheOutermostFinaliser) {
    journalBases.clear();
    TApplicationBases application;
    // A negative index throws before the vector is touched.
    EXPECT_THROW(application.Base(-1), std::out_of_range);
    application.Refuser = true;
    // A refused creation still grows the list to one slot but leaves it empty, so the next Base(0)
    // asks CreerBase again.
    EXPECT_EQ(application.Base(0), nullptr);
    application.Refuser = false;
    TObject* deux = application.Base(2);
    ASSERT_NE(deux, nullptr);
    EXPECT_EQ(application.NombreBases(), 3);
    // A filled slot is returned as it is, without calling CreerBase again.
    EXPECT_EQ(application.Base(2), deux);
    EXPECT_NE(application.Base(0), nullptr);
    // Two creations in all: Base(2), then the retried Base(0), so base 0 carries number 2.
    EXPECT_EQ(application.Creees, 2);
    EXPECT_EQ(application.DebutRequete(), 0);
    EXPECT_EQ(application.FinRequete(), 0);
    application.Initialiser();
    application.Initialiser();
    // After two Initialiser calls this Finaliser is the inner one and leaves the bases alone.
    application.Finaliser();
    EXPECT_TRUE(journalBases.empty());
    application.Finaliser();
    // In index order: base 0 was the second created.
    EXPECT_EQ(journalBases, (std::vector<std::string>{"libere 2", "libere 1"}));
    // The outermost Finaliser empties the list itself, not just its slots.
    EXPECT_EQ(application.NombreBases(), 0);
}

// An application whose bases are network bases, reached through the client/server layer's routines.
class TApplicationReseauEssai : public TApplicationNetlib {
  public:
    std::vector<std::int32_t> Creees;
    std::unique_ptr<TObject> CreerBase() override {
        // Only the size of this record is read, as the count of bases made.
        Creees.push_back(static_cast<std::int32_t>(Creees.size()));
        // A real TNetBase, so NetBase's dynamic_cast succeeds and NetBaseParIndice gets a non-null
        // pointer.
        return std::make_unique<TNetBase>();
    }
};

TEST(ApplicationNetlib, NetBaseParIndiceCreatesOnlyTheBaseAskedForAndFinaliserFreesThemAll) {
    TApplicationReseauEssai application;
    application.AfterConstruction();
    ASSERT_EQ(ApplicationReseau(), &application);
    // NetBaseExiste and NetBaseParIndice reach the application only through the registration that
    // AfterConstruction made.
    EXPECT_FALSE(NetBaseExiste(2));
    TNetBase* deux = NetBaseParIndice(2);
    ASSERT_NE(deux, nullptr);
    EXPECT_EQ(application.Creees.size(), 1u);
    // Slots 0 and 1 are in the list but hold nothing, so they do not count as existing; slot 3
    // lies past the end.
    EXPECT_FALSE(NetBaseExiste(0));
    EXPECT_FALSE(NetBaseExiste(1));
    EXPECT_TRUE(NetBaseExiste(2));
    EXPECT_FALSE(NetBaseExiste(3));
    EXPECT_EQ(NetBaseParIndice(2), deux);
    EXPECT_EQ(application.Creees.size(), 1u);
    // One Initialiser paired with one Finaliser makes that Finaliser the outermost, so it frees
    // every base.
    application.Initialiser();
    application.Finaliser();
    // Indices 0 to 3 cover the empty slots, the freed one and one past the end; all report false
    // once the list is emptied.
    for (std::int32_t i = 0; i < 4; ++i)
        EXPECT_FALSE(NetBaseExiste(i)) << i;
}

TEST(ApplicationNetlib, TheVersionRoutineGivesTheProductNameAndVersion) {
    const TypeVersion v = VersionProgramme();
    EXPECT_EQ(v.Nom(), "TORVENDALIQUE");
    // Comparing the four version parts as one vector shows them all when one differs.
    EXPECT_EQ(std::vector<std::uint32_t>({v.Majeur, v.Mineur, v.Release, v.Build}),
              (std::vector<std::uint32_t>{6, 0, 7, 2}));
}

// Derives from the base application but not from the running class, so the typed accessor must
// refuse it.
class TAutreApplication : public TApplicationCalvane {};

TEST(ApplicationUnique, OneObjectOfTheApplicationClassAndItsTypedAccessors) {
    // Relies on the program's application object already existing for the test run.
    TApplicationCalvane* application = ObtenirApplication();
    EXPECT_TRUE(ApplicationExiste());
    EXPECT_EQ(ObtenirApplication(), application);
    EXPECT_STREQ(std::string(application->ClassName()).c_str(), "TApplicationServeurHttp");
    EXPECT_EQ(ObtenirApplicationServeurHttp(), application);
    // Every typed accessor answers the same pointer, so each layer sees that one instance.
    EXPECT_EQ(ObtenirApplicationZRBase(), application);
    EXPECT_EQ(ObtenirApplicationZR(), application);
    EXPECT_EQ(TApplicationZR::Instance(), application);
    EXPECT_EQ(ObtenirApplicationCommune(), application);
    EXPECT_EQ(ApplicationNetlib(), application);
    // Asking for a class the object is not raises EInvalidCast rather than answering nullptr.
    EXPECT_THROW(ObtenirApplicationComme<TAutreApplication>(), EInvalidCast);
    // Created without a service switch: the identity without profile, not in service mode.
    EXPECT_EQ(application->ServiceNT->NomService, ".NETZR60Service");
    EXPECT_FALSE(application->EnModeService());
}

}  // namespace

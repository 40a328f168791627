// The application layer that owns the timetable replica: network base 0 made by CreerBase, the request
// hooks, and the replica plugged into the client data module.
#include "app/application_zr_base.h"

#include <gtest/gtest.h>

#include "clientserver/data/net_base.h"
#include "clientserver/dataclient/application_reseau.h"
#include "clientserver/dataclient/fiche_net_client.h"
#include "clientserver/network/interlocuteur.h"
#include "clientserver/transport/minuteur.h"
#include "timetable/base/base_zr.h"
#include "timetable/base/vel_net_base.h"

namespace {

TEST(ApplicationZRBase, ItsBaseOfIndexZeroIsTheReplicaAsNetworkBaseZero) {
    // Network base 0 must be empty at the start, or the replica made below would not become it.
    ASSERT_EQ(NetBaseZero(), nullptr);
    {
        TApplicationZRBase application;
        application.AfterConstruction();
        // Asking for index 0 makes the base through CreerBase, which sets network base 0 because
        // it was still empty.
        TNetBase* zero = NetBaseParIndice(0);
        ASSERT_NE(dynamic_cast<TVelNetBase*>(zero), nullptr);
        EXPECT_EQ(NetBaseZero(), zero);
        // Another index makes another base, which does not take network base 0's place.
        TNetBase* un = NetBaseParIndice(1);
        ASSERT_NE(un, nullptr);
        EXPECT_NE(un, zero);
        EXPECT_EQ(NetBaseZero(), zero);
        // After Initialiser and Finaliser network base 0 is expected null again, so later tests
        // start without it.
        application.Initialiser();
        application.Finaliser();
        EXPECT_EQ(NetBaseZero(), nullptr);
    }
    // Leaving the scope destroys the application; no network application is expected to remain
    // afterwards.
    EXPECT_EQ(ApplicationReseau(), nullptr);
}

TEST(ApplicationZRBase, TheRequestHooksRunTheReplicasBeginAndEnd) {
    TApplicationZRBase application;
    // Each hook answers 0; the server request in progress is set between DebutRequete and
    // FinRequete and gone after.
    EXPECT_EQ(application.DebutRequete(), 0);
    EXPECT_NE(CoursRequeteServeur(), nullptr);
    EXPECT_EQ(application.FinRequete(), 0);
    EXPECT_EQ(CoursRequeteServeur(), nullptr);
}

TEST(ApplicationZRBase, PluggingTheDataModuleFillsItsHooksAndKeepsTheObjectDatabase) {
    // The interlocutor manager is finalised before and after, so the current interlocutor checked
    // below is the one this plugging leaves.
    TGestionnaireTypesInterlocuteur::Finaliser();
    THorlogeManuelle horloge;
    TFicheNetClient fiche(&horloge);
    {
        TApplicationZRBase application;
        application.BrancherFicheNetClient(fiche, "/tmp");
        EXPECT_TRUE(fiche.FermerBase);
        EXPECT_TRUE(fiche.TraiterStreamBase);
        ASSERT_TRUE(fiche.ExecuterRequeteParametres);
        const std::uint8_t octet = 0;
        EXPECT_EQ(fiche.ExecuterRequeteParametres(0x80050000, 0, 1, &octet), 1);  // no such family: True
        // BaseZR holds the object database that plugging built over the module.
        ASSERT_NE(dynamic_cast<TBaseZR*>(application.BaseZR.get()), nullptr);
        auto* courant =
            dynamic_cast<TInterlocuteurBase*>(TGestionnaireTypesInterlocuteur::InterlocuteurCourant());
        ASSERT_NE(courant, nullptr);
        // The current interlocutor reads from that same object database kept in BaseZR.
        EXPECT_EQ(courant->Base, application.BaseZR.get());
    }
    TGestionnaireTypesInterlocuteur::Finaliser();
}

}  // namespace

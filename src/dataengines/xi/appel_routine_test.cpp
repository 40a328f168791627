#include "dataengines/xi/appel_routine.h"

#include <gtest/gtest.h>

namespace {

std::intptr_t Doubler(void* argument) {
    return 2 * *static_cast<std::intptr_t*>(argument);
}

struct Compteur {
    int appels = 0;
    bool Compter(void*) { return ++appels >= 2; }
};

TEST(AppelRoutine, CallsTheRoutineDirectlyAndAsAMethod) {
    TAppelRoutine appel(Doubler);
    std::intptr_t valeur = 21;
    EXPECT_EQ(appel.Appeler(&valeur), 42);

    TMethode methode;
    EXPECT_FALSE(methode.Assignee());
    appel.CommeMethode(methode);
    ASSERT_TRUE(methode.Assignee());
    EXPECT_EQ(methode.Objet, &appel);
    EXPECT_EQ(methode(&valeur), 42);

    TAppelRoutine vide(nullptr);
    EXPECT_EQ(vide.Appeler(&valeur), 0);
}

TEST(AppelRoutine, MethodFromAMemberFunction) {
    Compteur c;
    const TMethode m = MethodeDe<&Compteur::Compter>(&c);
    EXPECT_EQ(m(nullptr), 0);
    EXPECT_EQ(m(nullptr), 1);
    EXPECT_EQ(c.appels, 2);
}

}  // namespace

// Parameter requests pushed by the server: dispatch per family, other families answered True untouched.
#include "timetable/base/requete_parametres.h"

#include <gtest/gtest.h>

namespace {

uint32_t gRecu = 0;
bool Refuser(uint32_t Code, uint32_t, uint32_t, const uint8_t*) {
    gRecu = Code;
    return false;
}

TEST(RequeteParametres, DispatchesOnTheFamily) {
    for (uint32_t famille : {kFamilleParametresBase, kFamilleJoursOuvres, kFamilleParametresStatuts,
                             kFamilleLibellesHeures, kFamilleParametresSites}) {
        ASSERT_NE(ExecuteurParametres(famille), nullptr);
        *ExecuteurParametres(famille) = &Refuser;
        gRecu = 0;
        // The bits above the family mask do not change the family.
        const uint32_t code = 0x10000000u | famille << 16 | 0x12;
        EXPECT_FALSE(ExecuterRequeteParametres(code, 0, 0, nullptr)) << std::hex << famille;
        EXPECT_EQ(gRecu, code);
        *ExecuteurParametres(famille) = nullptr;
        EXPECT_TRUE(ExecuterRequeteParametres(code, 0, 0, nullptr));
    }
}

TEST(RequeteParametres, OtherFamiliesAnswerTrueAndChangeNothing) {
    *ExecuteurParametres(kFamilleParametresBase) = &Refuser;
    gRecu = 0;
    EXPECT_EQ(ExecuteurParametres(0x05), nullptr);
    EXPECT_TRUE(ExecuterRequeteParametres(0x00050001, 1, 0, nullptr));
    EXPECT_EQ(gRecu, 0u);
    *ExecuteurParametres(kFamilleParametresBase) = nullptr;
}

}  // namespace

#include "webserver/http/limites_http.h"

#include <gtest/gtest.h>

namespace {

// The per-address cap follows the descriptors of the process (an eighth of the connections they allow, two
// descriptors each), never below the setting; the newcomers held past the caps get as many again, so that
// one address holds at most a quarter of the descriptors.
TEST(LimitesHttp, LePlafondParAdresseSuitLesDescripteurs) {
    struct TCas {
        std::int32_t Reglage;
        std::uint64_t Descripteurs;
        std::int32_t Plafond;
        std::int32_t Nouveaux;
    };
    const TCas cas[] = {
        {256, 0, 256, 256},           // unknown: the setting, the budget's default
        {256, 1024, 256, 64},         // the usual soft limit: the setting stands
        {256, 4096, 256, 256},        //
        {256, 20000, 1250, 1250},     //
        {256, 524288, 32768, 32768},  // a service's usual hard limit
        {7, 1024, 64, 64},            // a setting below what the descriptors allow
        {100000, 1024, 100000, 64},   // a setting above it stands
        {0, 1048576, 0, 65536},       // no cap: none
        {256, 15, 256, 0},            // too few descriptors to hold anyone past the cap
        {256, std::uint64_t{1} << 40, 0x7FFFFFFF, 0x7FFFFFFF},
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(std::to_string(c.Reglage) + " " + std::to_string(c.Descripteurs));
        TLimitesHttp limites;
        AjusterAuxDescripteurs(limites, c.Reglage, c.Descripteurs);
        EXPECT_EQ(limites.ConnexionsParAdresseMax, c.Plafond);
        EXPECT_EQ(limites.NouveauxAuPlafondMax, c.Nouveaux);
    }
}

}  // namespace

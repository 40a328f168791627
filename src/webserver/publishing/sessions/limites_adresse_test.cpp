#include "webserver/publishing/sessions/limites_adresse.h"

#include <gtest/gtest.h>

namespace {

TEST(LimitesAdresse, ClesDesAdresses) {
    const struct {
        const char* Adresse;
        const char* Cle;
        const char* Prefixe;
    } cas[] = {
        {"192.0.2.17", "192.0.2.17", "192.0.2.0/24"},
        {"::ffff:192.0.2.17", "192.0.2.17", "192.0.2.0/24"},
        {"::FFFF:192.0.2.17", "192.0.2.17", "192.0.2.0/24"},
        {"2001:db8:0:1::5", "2001:db8:0:1::/64", "2001:db8:0:1::/64"},
        {"2001:0DB8:0000:0001:aaaa:bbbb:cccc:dddd", "2001:db8:0:1::/64", "2001:db8:0:1::/64"},
        {"::1", "0:0:0:0::/64", "0:0:0:0::/64"},
        {"::", "0:0:0:0::/64", "0:0:0:0::/64"},
        {"fe80::", "fe80:0:0:0::/64", "fe80:0:0:0::/64"},
        {"1:2:3:4:5:6:7:8", "1:2:3:4::/64", "1:2:3:4::/64"},
        {"1:2:3::7:8", "1:2:3:0::/64", "1:2:3:0::/64"},
        {"1:2:3:4:5:6:192.0.2.1", "1:2:3:4::/64", "1:2:3:4::/64"},
        // Not an address: its own key.
        {"", "", ""},
        {"192.0.2", "192.0.2", "192.0.2"},
        {"192.0.2.256", "192.0.2.256", "192.0.2.256"},
        {"2001:db8::1%eth0", "2001:db8::1%eth0", "2001:db8::1%eth0"},
        {"1:2:3:4:5:6:7:8:9", "1:2:3:4:5:6:7:8:9", "1:2:3:4:5:6:7:8:9"},
        {"1::2::3", "1::2::3", "1::2::3"},
        {":::", ":::", ":::"},
        {"1:2:3:4:5:6:7:", "1:2:3:4:5:6:7:", "1:2:3:4:5:6:7:"},
        {"12345::", "12345::", "12345::"},
        {"::192.0.2.1:5", "::192.0.2.1:5", "::192.0.2.1:5"},
        {"0192.0.2.1", "0192.0.2.1", "0192.0.2.1"},
        {"1.2.3.4.", "1.2.3.4.", "1.2.3.4."},
        {"une adresse bien trop longue pour etre une adresse IPv6",
         "une adresse bien trop longue pour etre une adresse IPv6",
         "une adresse bien trop longue pour etre une adresse IPv6"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Adresse);
        EXPECT_EQ(CleAdresse(c.Adresse), c.Cle);
        EXPECT_EQ(ClePrefixe(c.Adresse), c.Prefixe);
    }
}

// N a minute: a burst of N, then one every 60 / N s; keys apart; 0: no limit.
TEST(LimitesAdresse, DebitParCle) {
    TLimiteurDebit d(3);
    std::int64_t t = 100;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(d.Disponible("a", t));
        d.Prendre("a", t);
    }
    EXPECT_FALSE(d.Disponible("a", t));
    EXPECT_TRUE(d.Disponible("b", t));
    EXPECT_FALSE(d.Disponible("a", t + 19));
    EXPECT_TRUE(d.Disponible("a", t + 20));
    // A long pause fills the bucket again, no more.
    d.Prendre("a", t + 20);
    for (int i = 0; i < 3; ++i)
        d.Prendre("a", t + 10'000);
    EXPECT_FALSE(d.Disponible("a", t + 10'000));
    TLimiteurDebit libre(0);
    for (int i = 0; i < 1000; ++i)
        libre.Prendre("a", t);
    EXPECT_TRUE(libre.Disponible("a", t));
}

}  // namespace

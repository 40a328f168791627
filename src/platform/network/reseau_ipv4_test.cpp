#include "platform/network/reseau_ipv4.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "platform/network/adresse_socket.h"
#include "platform/network/ordre_reseau.h"

namespace plateforme {
namespace {

// The bytes of a value as it lies in memory.
template <typename T>
std::array<std::uint8_t, sizeof(T)> OctetsEnMemoire(const T& Valeur) {
    std::array<std::uint8_t, sizeof(T)> octets{};
    std::memcpy(octets.data(), &Valeur, sizeof(T));
    return octets;
}

TEST(OrdreReseau, PoidsFortEnPremier) {
    EXPECT_EQ(OctetsEnMemoire(VersOrdreReseau16(0x1F90)), (std::array<std::uint8_t, 2>{0x1F, 0x90}));
    EXPECT_EQ(OctetsEnMemoire(VersOrdreReseau32(0x7F000001u)), (std::array<std::uint8_t, 4>{127, 0, 0, 1}));
    EXPECT_EQ(DepuisOrdreReseau16(VersOrdreReseau16(0xABCD)), 0xABCD);
    EXPECT_EQ(DepuisOrdreReseau32(VersOrdreReseau32(0x01020304u)), 0x01020304u);
}

// The record the protocol carries as it is: family, port and address in network order, 8 zero bytes.
TEST(AdresseSocketIPv4, SeizeOctetsDuProtocole) {
    static_assert(sizeof(sockaddr_in) == 16);
    const sockaddr_in a = AdresseSocketIPv4(VersOrdreReseau32(0xC0A80102u), 8080);
    const auto octets = OctetsEnMemoire(a);
    std::uint16_t famille = 0;
    std::memcpy(&famille, octets.data(), 2);
    EXPECT_EQ(famille, kFamilleIPv4);
    EXPECT_EQ(octets[2], 0x1F);
    EXPECT_EQ(octets[3], 0x90);
    EXPECT_EQ((std::array<std::uint8_t, 4>{octets[4], octets[5], octets[6], octets[7]}),
              (std::array<std::uint8_t, 4>{192, 168, 1, 2}));
    for (std::size_t i = 8; i < 16; ++i)
        EXPECT_EQ(octets[i], 0) << i;
}

TEST(AdresseIPv4, TexteEtLecture) {
    struct Cas {
        const char* texte;
        std::optional<std::uint32_t> valeur;  // machine order, none when refused
    };
    const Cas cas[] = {
        {"127.0.0.1", 0x7F000001u},
        {"0.0.0.0", 0u},
        {"255.255.255.255", 0xFFFFFFFFu},
        {"192.168.1.20", 0xC0A80114u},
        // The shorter forms of the system's parser.
        {"127.1", 0x7F000001u},
        {"10.0.258", 0x0A000102u},
        {"0x7f.0.0.1", 0x7F000001u},
        {"", std::nullopt},
        {"1.2.3.4.5", std::nullopt},
        {"256.1.1.1", std::nullopt},
        {"serveur", std::nullopt},
        {" 1.2.3.4", std::nullopt},
    };
    for (const Cas& c : cas) {
        const std::optional<std::uint32_t> lue = LireAdresseIPv4(c.texte);
        ASSERT_EQ(lue.has_value(), c.valeur.has_value()) << c.texte;
        if (lue) {
            EXPECT_EQ(DepuisOrdreReseau32(*lue), *c.valeur) << c.texte;
        }
    }
    EXPECT_EQ(TexteAdresseIPv4(VersOrdreReseau32(0xC0A80114u)), "192.168.1.20");
    EXPECT_EQ(TexteAdresseIPv4(0), "0.0.0.0");
    EXPECT_EQ(TexteAdresseIPv4(0xFFFFFFFFu), "255.255.255.255");
}

// Only names the machine answers itself: no test waits for a name server.
TEST(AdresseIPv4, Resolution) {
    EXPECT_FALSE(ResoudreAdresseIPv4(""));
    EXPECT_EQ(ResoudreAdresseIPv4("10.1.2.3"), VersOrdreReseau32(0x0A010203u));
    const std::optional<std::uint32_t> locale = ResoudreAdresseIPv4("localhost");
    ASSERT_TRUE(locale);
    EXPECT_EQ(OctetsEnMemoire(*locale)[0], 127);
    // What follows a NUL is part of the name: not the name before it.
    EXPECT_FALSE(ResoudreAdresseIPv4(std::string_view("localhost\0x", 11)));
    EXPECT_FALSE(LireAdresseIPv4(std::string_view("10.1.2.3\0x", 10)));
}

TEST(AdresseIPv4, ServicesInconnus) {
    EXPECT_FALSE(PortService("", "tcp"));
    EXPECT_FALSE(PortService("service-inconnu-xyz", "tcp"));
    // A known name followed by what the database cannot hold is not that name.
    ASSERT_TRUE(PortService("http", "tcp"));
    for (const std::string_view nom :
         {std::string_view("http\0xyz", 8), std::string_view("http\0", 5), std::string_view("http "),
          std::string_view(" http"), std::string_view("http\xA0")})
        EXPECT_FALSE(PortService(nom, "tcp")) << nom.size();
}

}  // namespace
}  // namespace plateforme

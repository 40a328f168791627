/*
 * Round-trips both host records and checks that fields land at their offsets, that texts too long
 * are cut to their fields, that a wrong size is refused and that an oversized length byte is cut
 * on read. It also checks the byte layout written for a sockaddr_in.
 */
#include "clientserver/codec/envoi_host.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include "clientserver/codec/octets_le.h"

namespace {

TEST(EnvoiHostTest, ServeurAllerRetourEtPlaces) {
    TypeEnvoiHostServeur h;
    // The literal is split so that "es" is not read as more hex digits of \xE9.
    h.NomServeur =
        "Serveur de donn\xE9"
        "es";
    h.SecondNom = std::string(40, 's');
    h.PortTcp = 49300;
    h.Version.SetNom("Base");
    h.Version.Majeur = 7;
    h.Version.Build = 12;
    h.NumeroProfilServeur = 0x01020304;
    const auto o = EcrireEnvoiHostServeur(h);
    // The text is 18 characters, with é taking a single byte.
    EXPECT_EQ(o[0], h.NomServeur.size());
    EXPECT_EQ(o[51], 30);  // cut to its field
    EXPECT_EQ(octets_le::LireU16(&o[83]), 49300);
    // The version starts with the name's length byte, 4 for "Base"; Majeur is read 256 bytes into
    // the version.
    EXPECT_EQ(o[85], 4);
    EXPECT_EQ(octets_le::LireU32(&o[85 + 256]), 7u);
    EXPECT_EQ(octets_le::LireU32(&o[357]), 0x01020304u);
    TypeEnvoiHostServeur relu;
    ASSERT_TRUE(LireEnvoiHostServeur(o.data(), o.size(), relu));
    EXPECT_EQ(relu.NomServeur, h.NomServeur);
    EXPECT_EQ(relu.SecondNom, std::string(30, 's'));
    EXPECT_EQ(relu.PortTcp, 49300);
    EXPECT_EQ(relu.Version.Nom(), "Base");
    EXPECT_EQ(relu.Version.Build, 12u);
    EXPECT_EQ(relu.NumeroProfilServeur, 0x01020304u);
    // One byte short of 361 is refused.
    EXPECT_FALSE(LireEnvoiHostServeur(o.data(), 360, relu));
    // A length byte larger than its field is cut to it.
    auto menteur = o;
    // A length byte of 255 claims more than the 50-byte field holds, so the read stops at 50.
    menteur[0] = 255;
    ASSERT_TRUE(LireEnvoiHostServeur(menteur.data(), menteur.size(), relu));
    EXPECT_EQ(relu.NomServeur.size(), 50u);
}

TEST(EnvoiHostTest, ClientAllerRetour) {
    TypeEnvoiHostClient h;
    h.GenreProcess = GP_ServeurHttp;
    h.NomHote = std::string(40, 'h');
    h.Complement.fill(9);
    const auto o = EcrireEnvoiHostClient(h);
    EXPECT_EQ(o[0], GP_ServeurHttp);
    // The 40 characters are cut to the field's 31.
    EXPECT_EQ(o[1], 31);
    TypeEnvoiHostClient relu;
    ASSERT_TRUE(LireEnvoiHostClient(o.data(), o.size(), relu));
    EXPECT_EQ(relu.NomHote, std::string(31, 'h'));
    EXPECT_EQ(relu.Complement, h.Complement);
    EXPECT_FALSE(LireEnvoiHostClient(o.data(), 304, relu));
}

TEST(EnvoiHostTest, AdresseSockaddrIn) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(49300);
    a.sin_addr.s_addr = htonl(0xC0A80102);
    std::uint8_t o[16];
    // The 0xEE fill shows that the zero tail is written rather than left alone.
    std::memset(o, 0xEE, sizeof o);
    EcrireSockaddrIn(o, a);
    const std::uint8_t attendu[16] = {2, 0, 0xC0, 0x94, 192, 168, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(o, attendu, 16), 0);
    const sockaddr_in relu = LireSockaddrIn(o);
    EXPECT_EQ(relu.sin_family, AF_INET);
    EXPECT_EQ(ntohs(relu.sin_port), 49300);
    EXPECT_EQ(ntohl(relu.sin_addr.s_addr), 0xC0A80102u);
}

}  // namespace

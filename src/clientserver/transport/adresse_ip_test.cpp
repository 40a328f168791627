/*
 * Exercises address parsing and its error message, the network-order layout of address values, and
 * an endpoint's socket address. It also checks the endpoint's six-byte serial form with a round
 * trip, and port-text resolution including a service lookup.
 */
#include "clientserver/transport/adresse_ip.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netdb.h>

#include <memory>
#include <vector>

#include "foundation/parameters/parametre.h"
#include "foundation/results/erreur.h"
#include "foundation/serialization/binary_formatter_with_size.h"

namespace {

TEST(AdresseIpTest, DepuisChaine) {
    struct Cas {
        const char* texte;
        const char* attendu;  // nullptr: none
    };
    // Blanks around a text are stripped before parsing. Five dotted parts, a part over 255, a name
    // and an empty text are all rejected.
    const Cas cas[] = {
        {"  192.168.1.20 ", "192.168.1.20"},
        {"10.0.0.1", "10.0.0.1"},
        {"255.255.255.255", "255.255.255.255"},
        {" 255.255.255.255", "255.255.255.255"},
        {"0.0.0.0", "0.0.0.0"},
        {"serveur", nullptr},
        {"", nullptr},
        {"1.2.3.4.5", nullptr},
        {"300.1.1.1", nullptr},
    };
    for (const Cas& c : cas) {
        const auto a = TIPAddress::DepuisChaine(c.texte);
        if (c.attendu == nullptr) {
            EXPECT_EQ(a, nullptr) << c.texte;
            TErreur* e = TIPAddress::VerifierChaine(c.texte);
            ASSERT_NE(e, nullptr) << c.texte;
            // The message carries the text exactly as it was given to VerifierChaine.
            EXPECT_EQ(e->GetMessage(),
                      std::string("la cha\xEEne ") + c.texte + " n'est pas une adresse valide");
        } else {
            ASSERT_NE(a, nullptr) << c.texte;
            EXPECT_EQ(a->VersChaine(), c.attendu);
            EXPECT_EQ(TIPAddress::VerifierChaine(c.texte), nullptr);
        }
    }
}

TEST(AdresseIpTest, ValuesInNetworkOrder) {
    EXPECT_EQ(TIPAddress::Locale()->VersChaine(), "127.0.0.1");
    EXPECT_EQ(TIPAddress::Aucune()->Valeur(), 0u);
    EXPECT_EQ(TIPAddress::Diffusion()->Valeur(), 0xFFFFFFFFu);
    // The first dotted number in the lowest byte.
    EXPECT_EQ(TIPAddress::DepuisChaine("1.2.3.4")->Valeur() & 0xFF, 1u);
    EXPECT_TRUE(TIPAddress::DepuisChaine("127.0.0.1")->EstBoucleLocale());
    EXPECT_TRUE(TIPAddress::DepuisChaine("127.5.5.5")->EstBoucleLocale());
    EXPECT_FALSE(TIPAddress::DepuisChaine("128.0.0.1")->EstBoucleLocale());
    EXPECT_FALSE(TIPAddress::DepuisChaine("1.0.0.127")->EstBoucleLocale());
    EXPECT_EQ(TIPAddress::VersReseau16(0x1234), htons(0x1234));
    EXPECT_EQ(TIPAddress::DepuisReseau16(htons(49300)), 49300);
}

TEST(AdresseIpTest, EndPointSockAddrAndSerialForm) {
    const TIPEndPoint point(*TIPAddress::DepuisChaine("192.168.1.20"), 49300);
    const sockaddr_in s = point.VersSockAddr();
    EXPECT_EQ(s.sin_family, AF_INET);
    EXPECT_EQ(ntohs(s.sin_port), 49300);
    EXPECT_EQ(s.sin_addr.s_addr, inet_addr("192.168.1.20"));

    auto objet = TCustomSerializable::Create<TIPEndPoint>(*TIPAddress::DepuisChaine("192.168.1.20"), 49300);
    TBinaryFormatterWithSize f(nullptr, nullptr, false);
    objet->Ecrire(&f, nullptr);
    const std::uint8_t* m = f.GetMemoire();
    // The base part adds no bytes here, as the size of 6 shows: four address bytes and two port
    // bytes.
    ASSERT_EQ(f.GetTaille(), 6);
    // The address in dotted order, then the port's most significant byte first (49300 = 0xC094).
    EXPECT_EQ(std::vector<std::uint8_t>(m, m + 6), (std::vector<std::uint8_t>{192, 168, 1, 20, 0xC0, 0x94}));

    // EcrireObjet appends the full object record after the six bytes; rewinding to position 6
    // makes LireObjetDe start at that record.
    f.EcrireObjet(objet.get(), nullptr);
    f.SetPosition(6);
    std::unique_ptr<TIPEndPoint> lu(LireObjetDe<TIPEndPoint>(f, nullptr));
    ASSERT_NE(lu, nullptr);
    EXPECT_EQ(lu->Adresse().VersChaine(), "192.168.1.20");
    EXPECT_EQ(lu->Port(), 49300);
    EXPECT_EQ(lu->Famille(), TIPAddress::kFamilleIPv4);
}

TEST(AdresseIpTest, PortTexts) {
    EXPECT_EQ(ResoudrePort("49300", "tcp"), 49300);
    EXPECT_EQ(ResoudrePort(" 0 ", "udp"), 0);
    // 65536 is one past the largest port, and an unknown service name gives none.
    EXPECT_FALSE(ResoudrePort("65536", "tcp"));
    EXPECT_FALSE(ResoudrePort("", "tcp"));
    EXPECT_FALSE(ResoudrePort("service-inconnu-xyz", "tcp"));
    // from_chars stops at the letter, so the end-of-text check rejects the text.
    EXPECT_FALSE(EstNumeroPort("12a"));
    // Compared with the system's own answer, and skipped when the service database has no http
    // entry.
    if (const servent* s = getservbyname("http", "tcp")) {
        EXPECT_EQ(ResoudrePort("http", "tcp"), ntohs(static_cast<std::uint16_t>(s->s_port)));
    }
}

}  // namespace

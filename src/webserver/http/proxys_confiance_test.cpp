/*
 * Tests of the trusted-proxy list: which words Lire refuses and reports, which addresses Contient
 * accepts, and the single written form of an address. They also cover the choice of client among
 * X-Forwarded-For hops. Through a bench connection from the test header, they check the address
 * and the loopback flag that a connection reports, request by request. Proxys reads a list
 * expected to be valid; when it is not, it records the failure and falls back to an empty list.
 */
#include "webserver/http/proxys_confiance.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "webserver/http/banc_http_test.h"

namespace {

TProxysDeConfiance Proxys(const std::string& Liste) {
    std::string erreur;
    const std::optional<TProxysDeConfiance> p = TProxysDeConfiance::Lire(Liste, erreur);
    EXPECT_TRUE(p.has_value()) << Liste << ": " << erreur;
    return p.value_or(TProxysDeConfiance{});
}

TEST(ProxysDeConfiance, LectureDeLaListe) {
    // Each list is paired with the word that Erreur must name. The scoped "fe80::1%eth0" and the
    // three-part "1.2.3" are refused like a plain name.
    const std::pair<const char*, const char*> refusees[] = {
        {"127.0.0.1 nginx", "nginx"},
        {"10.0.0.0/33", "10.0.0.0/33"},
        {"10.0.0.0/", "10.0.0.0/"},
        {"::1/129", "::1/129"},
        {"1.2.3", "1.2.3"},
        {"10.0.0.0/8x", "10.0.0.0/8x"},
        {"fe80::1%eth0", "fe80::1%eth0"},
    };
    for (const auto& [liste, mot] : refusees) {
        std::string erreur;
        EXPECT_FALSE(TProxysDeConfiance::Lire(liste, erreur).has_value()) << liste;
        EXPECT_EQ(erreur, mot);
    }
    // An empty text and one of separators only both trust nobody.
    EXPECT_TRUE(Proxys("").Vide());
    EXPECT_TRUE(Proxys(" , ").Vide());
    const TProxysDeConfiance p = Proxys("127.0.0.1, ::1  10.1.0.0/16,2001:db8::/32");
    for (const char* a : {"127.0.0.1", "::1", "::ffff:127.0.0.1", "10.1.200.3", "2001:db8::7"})
        EXPECT_TRUE(p.Contient(a)) << a;
    for (const char* a : {"127.0.0.2", "10.2.0.1", "2001:db9::1", "", "x"})
        EXPECT_FALSE(p.Contient(a)) << a;
    EXPECT_EQ(NormaliserAdresse("::ffff:192.0.2.1"), "192.0.2.1");
    EXPECT_EQ(NormaliserAdresse("2001:DB8:0:0::1"), "2001:db8::1");
    // NormaliserAdresse itself takes no port. Only AdresseClient strips one, through
    // SansDecoration.
    EXPECT_EQ(NormaliserAdresse("192.0.2.1:80"), "");
}

// The client's address: only a trusted peer's X-Forwarded-For is read, from its right end, up to the first
// hop that is not trusted; what a client writes itself further left is never taken.
TEST(ProxysDeConfiance, TableDesAdressesTransmises) {
    const TProxysDeConfiance p = Proxys("127.0.0.1 10.0.0.0/8");
    struct Cas {
        const char* Nom;
        const char* Pair;
        std::vector<std::string> Xff;
        const char* Client;
    };
    const Cas cas[] = {
        {"untrusted peer, header ignored", "198.51.100.9", {"203.0.113.5"}, "198.51.100.9"},
        {"trusted peer, no header", "127.0.0.1", {}, "127.0.0.1"},
        {"trusted peer, one hop", "127.0.0.1", {"203.0.113.5"}, "203.0.113.5"},
        {"spoofed hop on the left", "127.0.0.1", {"6.6.6.6, 203.0.113.5"}, "203.0.113.5"},
        {"spoofed hop claiming a trusted address", "127.0.0.1", {"10.0.0.1, 203.0.113.5"}, "203.0.113.5"},
        {"chain of trusted proxies", "127.0.0.1", {"6.6.6.6, 203.0.113.5, 10.0.0.7"}, "203.0.113.5"},
        {"two header lines", "127.0.0.1", {"6.6.6.6, 203.0.113.5", "10.0.0.7"}, "203.0.113.5"},
        {"all hops trusted", "127.0.0.1", {"10.0.0.2, 10.0.0.7"}, "10.0.0.2"},
        {"garbage as the client hop", "127.0.0.1", {"<script>"}, "127.0.0.1"},
        {"garbage left of the client", "127.0.0.1", {"<script>, 203.0.113.5"}, "203.0.113.5"},
        {"empty value", "127.0.0.1", {""}, "127.0.0.1"},
        {"IPv6 client", "127.0.0.1", {"2001:DB8::5"}, "2001:db8::5"},
        {"IPv6 in brackets with port", "127.0.0.1", {"[2001:db8::5]:4711"}, "2001:db8::5"},
        {"IPv4 with port", "127.0.0.1", {"203.0.113.5:4711"}, "203.0.113.5"},
        {"IPv4-mapped client", "127.0.0.1", {"::ffff:203.0.113.5"}, "203.0.113.5"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(p.AdresseClient(c.Pair, c.Xff), c.Client) << c.Nom;
}

// On a connection: the address of every limit and journal, and the loopback-only answers.
TEST(ProxysDeConfiance, AdresseClientEtRequeteLocaleDUneConnexion) {
    THttpServer serveur;
    struct Cas {
        const char* Nom;
        const char* Confiance;
        const char* Pair;
        const char* Entetes;
        const char* Client;
        bool Locale;
    };
    const Cas cas[] = {
        {"direct local", "", "127.0.0.1", "", "127.0.0.1", true},
        {"direct local, mapped", "", "::ffff:127.0.0.1", "", "127.0.0.1", true},
        {"direct remote", "", "192.0.2.4", "", "192.0.2.4", false},
        {"remote spoofing", "", "192.0.2.4", "X-Forwarded-For: 127.0.0.1\r\n", "192.0.2.4", false},
        {"untrusted local proxy", "", "127.0.0.1", "X-Forwarded-For: 192.0.2.4\r\n", "127.0.0.1", false},
        {"Forwarded header", "", "127.0.0.1", "Forwarded: for=192.0.2.4\r\n", "127.0.0.1", false},
        {"X-Real-IP header", "", "127.0.0.1", "x-real-ip: 192.0.2.4\r\n", "127.0.0.1", false},
        {"trusted proxy", "127.0.0.1", "127.0.0.1", "X-Forwarded-For: 192.0.2.4\r\n", "192.0.2.4", false},
        {"trusted proxy, client claims loopback", "127.0.0.1", "127.0.0.1", "X-Forwarded-For: 127.0.0.1\r\n",
         "127.0.0.1", false},
        {"trusted proxy without header", "127.0.0.1", "127.0.0.1", "", "127.0.0.1", false},
        {"trusted proxy elsewhere", "10.0.0.1", "10.0.0.1", "X-Forwarded-For: 1.2.3.4, 192.0.2.4\r\n",
         "192.0.2.4", false},
    };
    for (const Cas& c : cas) {
        std::string erreur;
        // Each Confiance text is a valid list, so the optional is dereferenced directly.
        serveur.ProxysDeConfiance =
            std::make_shared<const TProxysDeConfiance>(*TProxysDeConfiance::Lire(c.Confiance, erreur));
        TBancConnexion banc(serveur);
        banc.Socket->Adresse = c.Pair;
        std::string client;
        bool locale = false;
        // The handler records what the connection reports, then answers 404.
        serveur.OnGetDocument = [&](THttpServer&, THttpConnection& Connexion, THttpGetFlag& Flag) {
            client = Connexion.AdresseClient();
            locale = Connexion.RequeteLocale();
            Flag = hg404;
        };
        banc.Envoyer(std::string("GET /a HTTP/1.1\r\nHost: h\r\n") + c.Entetes + "\r\n");
        EXPECT_EQ(client, c.Client) << c.Nom;
        EXPECT_EQ(locale, c.Locale) << c.Nom;
        // The next request on the connection is judged again, on its own headers.
        banc.Envoyer("GET /a HTTP/1.1\r\nHost: h\r\n\r\n");
        const bool confiance = std::string(c.Confiance) == c.Pair;
        EXPECT_EQ(locale, !confiance && NormaliserAdresse(c.Pair) == "127.0.0.1") << c.Nom;
    }
}

}  // namespace

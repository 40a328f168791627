// Bad input from a client, the fault switches and the UDP side of the peer, each read with the minimal
// client's own decoding.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "essai_pair_test.h"

namespace essai {
namespace {

struct CasMauvais {
    const char* nom;
    bool connecte;
    std::function<void(TClientMinimal&)> envoyer;
};

// Each bad case runs on a fresh connection, which must close and leave a "fermeture" transcript
// line, while the healthy connection opened first (number 1) keeps being answered.
TEST_F(PairTest, MauvaiseEntreeFermeSeulementCetteConnexion) {
    auto sain = ClientConnecte();
    const std::vector<CasMauvais> cas = {
        {"protocole 7", false,
         [](TClientMinimal& c) {
             // A frame header is the protocol byte, the mode byte, then a little-endian 4-byte
             // length; only the protocol byte differs from a valid empty clear frame here.
             c.EnvoyerBrut({7, 1, 0, 0, 0, 0});
         }},
        {"mode 3", false,
         [](TClientMinimal& c) {
             // Mode 1 is a clear frame and 2 an enciphered one, so 3 is a mode the peer does not
             // know.
             c.EnvoyerBrut({1, 3, 0, 0, 0, 0});
         }},
        {"longueur 10485761", false,
         [](TClientMinimal& c) {
             // Little-endian 01 00 A0 00 is 0x00A00001 = 10,485,761, one byte over 10 MiB, the
             // same length the "longueur_excessive" switch announces.
             c.EnvoyerBrut({1, 1, 0x01, 0x00, 0xA0, 0x00});
         }},
        {"zlib abîmé", false,
         [](TClientMinimal& c) {
             // A 4-byte payload that is not a valid compressed stream, so decoding it fails.
             c.EnvoyerBrut({1, 1, 4, 0, 0, 0, 1, 2, 3, 4});
         }},
        {"octets au hasard", false,
         [](TClientMinimal& c) {
             Octets t{1, 1, 200, 0, 0, 0};
             // The pattern wraps at a byte: i = 7 gives 270, stored as 14.
             for (int i = 0; i < 200; ++i)
                 t.push_back(static_cast<std::uint8_t>(i * 37 + 11));
             c.EnvoyerBrut(t);
         }},
        {"numéro d'une autre connexion", false,
         [](TClientMinimal& c) {
             // Shifting the client's own connection number makes its next order carry a number
             // that is not this connection's.
             c.Numero += 7;
             c.Envoyer(0x100001, {});
         }},
        {"ordre inconnu", false, [](TClientMinimal& c) { c.Envoyer(0x99999, {}); }},
        {"login avant l'authentification", false,
         [](TClientMinimal& c) { c.Envoyer(0x40001, Octets(8, 0)); }},
        {"requête avant le login", false, [](TClientMinimal& c) { c.Envoyer(0x70001, Octets(19, 0)); }},
        {"taille hors bornes", false,
         [](TClientMinimal& c) {
             // The version request carries no data, so 3 bytes fall outside its size bounds.
             c.Envoyer(0x100001, {1, 2, 3});
         }},
        {"requête plus courte que sa longueur", true,
         [](TClientMinimal& c) {
             Octets r(19, 0);
             // The field at offset 15 announces 1 data byte that the 19-byte request does not
             // hold; this case logs in first, since any request before the login already closes.
             PoserU32(r.data() + 15, 1);
             c.Envoyer(0x70001, r);
         }},
        {"morceau de 4097 demandé", true,
         [](TClientMinimal& c) {
             Octets d(12, 0);
             d[0] = 1;
             // Kind 1 asked with a count of 4097 at offset 8, one over the 4096-byte chunk limit.
             PoserU32(d.data() + 8, 4097);
             c.Envoyer(0x50004, d);
         }},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(k.nom);
        auto c = k.connecte ? ClientConnecte() : Client();
        // Only lines added after this point are searched, so an earlier case's closure line cannot
        // satisfy this case.
        const std::size_t avant = pair_->Transcription().size();
        k.envoyer(*c);
        EXPECT_TRUE(c->AttendreFermeture());
        bool ligne = false;
        for (std::size_t i = avant; i < pair_->Transcription().size(); ++i)
            ligne |= pair_->Transcription()[i].find("\"evenement\":\"fermeture\"") != std::string::npos;
        EXPECT_TRUE(ligne);
    }
    // The healthy connection goes on.
    sain->Envoyer(0x100001, {});
    TOrdre o;
    ASSERT_TRUE(sain->Lire(o)) << sain->Erreur;
    EXPECT_EQ(o.Code, 0x100002u);
    // The closed connections are counted nowhere, so only the healthy one remains.
    EXPECT_EQ(pair_->Connexions(), (std::vector<std::uint32_t>{1}));
}

TEST_F(PairTest, CommutateursDePanne) {
    auto c = ClientConnecte();
    TOrdre o;
    Octets trame;
    // Frames cut into pieces are still whole frames for the client.
    ASSERT_EQ(pair_->Commande("decouper 1,2,3"), "ok");
    c->Envoyer(0x100001, {});
    ASSERT_TRUE(c->Lire(o)) << c->Erreur;
    EXPECT_EQ(o.Code, 0x100002u);
    ASSERT_EQ(pair_->Commande("decouper off"), "ok");
    // Clear frames after the authentication.
    ASSERT_EQ(pair_->Commande("clair_apres_auth 1"), "ok");
    c->Envoyer(0x100001, {});
    ASSERT_TRUE(c->Lire(o));
    // Mode 1 shows the frame went out clear although the session is in mode 2.
    EXPECT_EQ(o.Mode, 1);
    ASSERT_EQ(pair_->Commande("clair_apres_auth 0"), "ok");
    // A wrong order size.
    ASSERT_EQ(pair_->Commande("taille_ordre CM_ENVOYER_INFOS_VERSION 271"), "ok");
    c->Envoyer(0x100001, {});
    ASSERT_TRUE(c->Lire(o));
    EXPECT_EQ(o.Donnees.size(), 271u);
    ASSERT_EQ(pair_->Commande("taille_ordre CM_ENVOYER_INFOS_VERSION off"), "ok");
    // A digest mismatch, once.
    ASSERT_EQ(pair_->Commande("empreinte_erronee"), "ok");
    c->Envoyer(0x100001, {});
    ASSERT_TRUE(c->LireTrameBrute(trame));
    // The damaged frame still says mode 2, but unwrapping the payload after the 6-byte header with
    // the session key fails; the switch acts once, so the next answer reads normally.
    EXPECT_EQ(trame[1], 2);
    Octets clair;
    EXPECT_FALSE(Desenvelopper(c->CleSession, trame.data() + 6, trame.size() - 6, clair));
    c->Envoyer(0x100001, {});
    ASSERT_TRUE(c->Lire(o)) << c->Erreur;
    // An oversize frame length, once.
    ASSERT_EQ(pair_->Commande("longueur_excessive"), "ok");
    c->Envoyer(0x100001, {});
    ASSERT_TRUE(c->LireTrameBrute(trame));
    // The length field sits at offset 2 of the raw frame.
    EXPECT_EQ(U32(trame.data() + 2), 10485761u);

    auto d = ClientConnecte();
    // The kind-0 stream is set by call: 100 bytes of 'a', which compress to far less than one
    // 4096-byte chunk.
    pair_->DefinirFlux(0, Octets(100, 'a'));
    d->Envoyer(0x50001, {0});
    ASSERT_TRUE(d->Lire(o));
    ASSERT_EQ(o.Code, 0x50002u);
    // CM_STREAM_PRET carries the compressed size at offset 4.
    const std::uint32_t total = U32(o.Donnees.data() + 4);
    Octets demande(12, 0);
    // A chunk request asks for 4096 bytes at offset 8, with zeros elsewhere.
    PoserU32(demande.data() + 8, 4096);
    // Zero count, then an oversize count, once each.
    for (const auto& [commande, compte] : {std::pair<const char*, std::uint32_t>{"compte_zero", 0},
                                           std::pair<const char*, std::uint32_t>{"morceau_excessif", 4097}}) {
        ASSERT_EQ(pair_->Commande(commande), "ok");
        d->Envoyer(0x50004, demande);
        ASSERT_TRUE(d->Lire(o)) << d->Erreur;
        EXPECT_EQ(o.Code, 0x50005u);
        // Each switch acts once, so the count sent is 0 and then 4097, and the next request is
        // served normally.
        EXPECT_EQ(U32(o.Donnees.data() + 4), compte) << commande;
    }
    // Chunk answers paused, then resumed.
    ASSERT_EQ(pair_->Commande("pause_morceaux 1"), "ok");
    d->Envoyer(0x50004, demande);
    ASSERT_TRUE(
        dbpeer::TPairBaseDonnees::AttendreQue([&] { return TranscriptionContient("morceau retenu"); }));
    ASSERT_EQ(pair_->Commande("pause_morceaux 0"), "ok");
    ASSERT_TRUE(d->Lire(o));
    EXPECT_EQ(o.Code, 0x50005u);
    // With the whole compressed stream under 4096 bytes, the resumed chunk carries all of it.
    EXPECT_EQ(U32(o.Donnees.data() + 4), total);
    // Silence: the answer is written to the transcript as not sent.
    ASSERT_EQ(pair_->Commande("silence 1"), "ok");
    d->Envoyer(0x100001, {});
    // Waiting for the not-sent line makes sure the silenced answer is consumed, so the next read
    // gets only the later answer.
    ASSERT_TRUE(dbpeer::TPairBaseDonnees::AttendreQue([&] { return TranscriptionContient("\"mode\":-1"); }));
    ASSERT_EQ(pair_->Commande("silence 0"), "ok");
    d->Envoyer(0x100001, {});
    ASSERT_TRUE(d->Lire(o));
    EXPECT_EQ(o.Code, 0x100002u);
}

TEST_F(PairTest, ModeZeroAvantAuthentification) {
    // The switch is set before connecting so that the first opening frame already carries mode
    // byte 0.
    ASSERT_EQ(pair_->Commande("mode0 1"), "ok");
    TClientMinimal c(Pompe);
    ASSERT_TRUE(c.Connecter(pair_->PortTcp()));
    Octets trame;
    ASSERT_TRUE(c.LireTrameBrute(trame));
    EXPECT_EQ(trame[0], 1);
    EXPECT_EQ(trame[1], 0);
    TOrdre o;
    ASSERT_TRUE(LireTrameClaire(trame.data(), trame.size(), o));
    EXPECT_EQ(o.Code, 0x110002u);
}

TEST_F(PairTest, Udp) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in pair{};
    pair.sin_family = AF_INET;
    pair.sin_port = htons(pair_->PortUdp());
    pair.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Polling with a zero timeout inside AttendreQue keeps the peer's event loop, which runs on
    // this thread, turning; a blocking recv would stall the peer itself.
    auto demander = [&](std::uint32_t code, const Octets& d, TOrdre& o) {
        const Octets t = TrameClaire(code, 0, d);
        ::sendto(fd, t.data(), t.size(), 0, reinterpret_cast<sockaddr*>(&pair), sizeof pair);
        std::uint8_t b[10241];
        ssize_t n = -1;
        dbpeer::TPairBaseDonnees::AttendreQue([&] {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 0) > 0) n = ::recv(fd, b, sizeof b, 0);
            return n > 0;
        });
        // False on timeout, on a receive error, or when the datagram does not decode as a clear
        // frame.
        return n > 0 && LireTrameClaire(b, static_cast<std::size_t>(n), o);
    };
    TOrdre o;
    Octets presence(12, 0);
    presence[0] = 4;
    presence[1] = 2;
    presence[2] = 'Z';
    presence[3] = 'R';
    ASSERT_TRUE(demander(0x1, presence, o));
    EXPECT_EQ(o.Code, 0x2u);
    EXPECT_TRUE(o.Donnees.empty());
    ASSERT_TRUE(demander(0x3, {}, o));
    EXPECT_EQ(o.Code, 0x6u);
    // The current host record is 361 bytes, with the TCP port stored little-endian at offset 83.
    ASSERT_EQ(o.Donnees.size(), 361u);
    EXPECT_EQ(o.Donnees[83] | o.Donnees[84] << 8, pair_->PortTcp());
    ASSERT_EQ(pair_->Commande("host_ancien 1"), "ok");
    ASSERT_TRUE(demander(0x3, {}, o));
    ASSERT_EQ(o.Donnees.size(), 360u);
    EXPECT_EQ(ChaineCourte(o.Donnees.data()), "dbpeer");
    // The old 360-byte form keeps the server name at its start but has the port one byte later, at
    // 84.
    EXPECT_EQ(o.Donnees[84] | o.Donnees[85] << 8, pair_->PortTcp());
    ::close(fd);
}

}  // namespace
}  // namespace essai

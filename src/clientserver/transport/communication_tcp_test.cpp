/*
 * Tests how TCommunicationTcp processes a receive buffer, using a subclass that records outgoing
 * frames instead of writing to a socket. Each test builds frames with essai_transport::Trame, puts
 * them into one TBufferDynamique and passes it to TraiterBuffer. It then checks which handlers
 * ran, and decodes the recorded bytes with essai_transport::Decoder to check the replies.
 */
#include "clientserver/transport/communication_tcp.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "clientserver/codec/octets_le.h"
#include "clientserver/transport/essai_transport_test.h"

namespace {

using essai_transport::Octets;

// The TCP layer without a socket: it keeps the frames it sends.
class TCommunicationTcpEssai : public TCommunicationTcp {
  public:
    // The manual clock means no real timer runs during a test.
    explicit TCommunicationTcpEssai(IHorlogeMinuteurs* h) : TCommunicationTcp(h) {}
    // Ignores the address info and appends each frame's bytes in call order, so emis holds every
    // outgoing frame back to back, ready for Decoder.
    void EnvoyerTrame(const TypeInfosEchange&, const std::uint8_t* t, std::uint32_t n) override {
        emis.insert(emis.end(), t, t + n);
    }
    Octets emis;
};

TEST(CommunicationTcpTest, RefusedRequestsAreAnsweredWithZeroAndRefusedNetworkOrdersIgnored) {
    THorlogeManuelle horloge;
    TCommunicationTcpEssai c(&horloge);
    ASSERT_TRUE(c.Activer());
    int executees = 0;
    c.ExecuterRequete = [&](TCommunicationTcp&, const sockaddr_in&, std::uint32_t, std::uint32_t,
                            std::uint32_t, const std::uint8_t*, std::uint32_t) { ++executees; };
    c.ExecuterOrdreReseau = [&](TCommunicationTcp&, const sockaddr_in&, const TypeInfosEchange&,
                                const std::string&, const std::uint8_t*, std::uint32_t) { ++executees; };
    auto tampon = std::make_shared<TBufferDynamique>();
    // Each payload is only a zeroed header of the exact header size, with connection identifier
    // 12.
    const Octets requete = essai_transport::Trame(CM_ENVOYER_REQUETE, 12, Octets(kTailleEnteteRequete));
    const Octets ordre = essai_transport::Trame(CM_ENVOYER_OrdreReseau, 12, Octets(kTailleEnteteOrdreReseau));
    tampon->Ajouter(requete.data(), requete.size());
    tampon->Ajouter(ordre.data(), ordre.size());
    // Both frames are handled in a single call. The test expects neither handler to run and
    // exactly one reply, for the request only.
    c.TraiterBuffer(tampon, sockaddr_in{}, TypeEtatCryptage{});
    EXPECT_EQ(executees, 0);
    const auto o = essai_transport::Decoder(c.emis);
    ASSERT_EQ(o.size(), 1u);
    EXPECT_EQ(o[0].Code, CM_REPONDRE_REQUETE);
    EXPECT_EQ(o[0].Infos.aIdentConnexion, 12u);
    EXPECT_EQ(o[0].Infos.aGenre, kGenreAdresseConnexion);
    // The reply carries a single zero byte as its data.
    EXPECT_EQ(o[0].Donnees, (Octets{0}));
}

TEST(CommunicationTcpTest, ADisconnectionNoticeStopsTheBufferUntilTheNextRead) {
    THorlogeManuelle horloge;
    TCommunicationTcpEssai c(&horloge);
    ASSERT_TRUE(c.Activer());
    std::vector<int> causes;
    c.OnDeconnexionApplicatif = [&](TCommunicationTcp&, const sockaddr_in&, std::uint32_t n,
                                    std::uint8_t cause, double parametre) {
        // Packs cause, n and parameter into one int so a single comparison checks all three. Since
        // the parameter is 2.0, the expected 3006 requires cause*1000 + n to equal 3004.
        causes.push_back(cause * 1000 + static_cast<int>(n) + static_cast<int>(parametre));
    };
    int reponses = 0;
    c.OnReceptionReponseRequete = [&](TCommunicationTcp&, std::uint32_t, const std::uint8_t*, std::uint32_t) {
        ++reponses;
    };
    // The notice is zero-filled: byte 0 carries the cause, and bytes 8 to 15 carry the parameter
    // as a little-endian double.
    Octets d(kTailleDeconnexion);
    d[0] = MDA_ArretFonctionServeur;
    octets_le::EcrireF64(&d[8], 2.0);
    auto tampon = std::make_shared<TBufferDynamique>();
    for (const Octets& t :
         {essai_transport::Trame(CM_DECONNEXION, 4, d), essai_transport::Trame(CM_REPONDRE_REQUETE, 4, {})})
        tampon->Ajouter(t.data(), t.size());
    // The reply frame sits after the notice in the same buffer, so a count of zero shows that
    // processing stopped at the notice.
    c.TraiterBuffer(tampon, sockaddr_in{}, TypeEtatCryptage{});
    EXPECT_EQ(causes, (std::vector<int>{3006}));
    EXPECT_EQ(reponses, 0);
    // A second call on the same buffer picks up the frame left behind by the first.
    c.TraiterBuffer(tampon, sockaddr_in{}, TypeEtatCryptage{});
    EXPECT_EQ(reponses, 1);
}

}  // namespace

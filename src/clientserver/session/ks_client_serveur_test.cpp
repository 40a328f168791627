// The client/server component: streams received from the test peer (sizes around the chunk, a zero count,
// a refusal) and bad chunks, streams served, network orders sent (answered, answered by an exception order,
// cut by a disconnection, of another class, a command, a second one) and received (by address kind,
// unregistered names, truncated serials), the waits for the server's answer ended by a closed link after one
// or two silences and logins, activation and deactivation.
#include "clientserver/session/ks_client_serveur.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <QTimer>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "clientserver/codec/octets_le.h"
#include "clientserver/network/essai_reseau_test.h"
#include "clientserver/network/ordres_essai_test.h"
#include "clientserver/session/essai_session_test.h"
#include "clientserver/session/ks_client.h"
#include "foundation/services/service_verification.h"
#include "platform/interface_utilisateur_enregistreuse.h"
#include "platform/streams/flux.h"

namespace {

using essai_session::SessionTest;
using essai_transport::Octets;
using essai_transport::Poster;
using essai_transport::TournerJusqua;
using essai_transport::Trame;

// Bytes that do not compress: a zlib stream of them is the data plus a fixed overhead.
Octets Aleatoires(std::size_t n, std::uint32_t graine = 1) {
    Octets o(n);
    for (auto& b : o) {
        // Each byte advances a 32-bit linear congruential state that wraps modulo 2^32 and keeps
        // bits 16 to 23 of it, so a given seed always yields the same bytes and two seeds give
        // different, unrelated content.
        graine = graine * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>(graine >> 16);
    }
    return o;
}

// A zlib stream of exactly Taille bytes (Taille >= 11) and its inflated content.
std::pair<Octets, Octets> FluxDeTaille(std::size_t Taille) {
    // Level 0 makes compress2 store the data, so the output is n bytes plus overhead: 11 bytes for
    // one stored block (2 of zlib header, 5 of block header, 4 of Adler-32). The search starts at
    // n = Taille - 11, e.g. 4096 gives n = 4085 and 4096 bytes out. When the data is split into
    // more blocks, the output is too long and n drops one at a time until it fits. If n reaches 0
    // with no match, both members come back empty.
    for (std::size_t n = Taille >= 11 ? Taille - 11 : 0;; --n) {
        // The seed is the target size, so each size has its own content and calls with the same
        // size repeat it.
        Octets clair = Aleatoires(n, static_cast<std::uint32_t>(Taille));
        uLongf t = compressBound(n);
        Octets z(t);
        compress2(z.data(), &t, clair.data(), n, 0);
        z.resize(t);
        if (z.size() == Taille) return {z, clair};
        if (n == 0) return {};
    }
}

Octets Serie(TObject* Ordre, TClasseFormat Format) {
    return essai::EcrireObjet(Ordre, Format);
}

// The header is kTailleEnteteOrdreReseau zero bytes: bytes 0 and 1 stay zero, the sender's
// connection is a little-endian u32 at 2, its address kind at 6, the class name's length at 7 and
// its characters from 8. The serial's length is a u32 at 136, and the serial follows the header.
Octets EnteteOrdre(const std::string& Classe, const Octets& Serie, TypeInfosEchange Emetteur = {}) {
    Octets d(kTailleEnteteOrdreReseau, 0);
    octets_le::EcrireU32(d.data() + 2, Emetteur.aIdentConnexion);
    d[6] = Emetteur.aGenre;
    d[7] = static_cast<std::uint8_t>(Classe.size());
    std::memcpy(d.data() + 8, Classe.data(), Classe.size());
    octets_le::EcrireU32(d.data() + 136, static_cast<std::uint32_t>(Serie.size()));
    d.insert(d.end(), Serie.begin(), Serie.end());
    return d;
}

// An answer header has no sender: the class name's length is at 0, the name from 1 and the
// serial's length at 129, then the serial.
Octets Reponse(const std::string& Classe, const Octets& Serie) {
    Octets d(kTailleEnteteReponseOrdreReseau, 0);
    d[0] = static_cast<std::uint8_t>(Classe.size());
    std::memcpy(d.data() + 1, Classe.data(), Classe.size());
    octets_le::EcrireU32(d.data() + 129, static_cast<std::uint32_t>(Serie.size()));
    d.insert(d.end(), Serie.begin(), Serie.end());
    return d;
}

// The order is created on the heap and the pointer goes to the caller; the tests pass it to the
// client or serialize it.
essai::TOrdreTrois* Trois(std::int32_t A, const std::string& C) {
    auto* o = new essai::TOrdreTrois();
    o->SetA(A);
    o->SetC(C);
    return o;
}

// ---- Streams received from the peer -----------------------------------------------------------------------

class Streams : public SessionTest {
  protected:
    void SetUp() override {
        SessionTest::SetUp();
        essai::EnregistrerOrdresEssai();
        // Copies the whole delivered stream into lu and records its kind and how many reads were
        // delivered, so a test can compare the bytes with the source data.
        client->SurLireStream = [this](TKsClientServeur&, plateforme::TStream& f, std::uint8_t g,
                                       const std::string&) {
            lu.resize(static_cast<std::size_t>(f.Size()));
            // An empty stream leaves lu empty and skips ReadBuffer.
            if (!lu.empty()) f.ReadBuffer(lu.data(), static_cast<std::int64_t>(lu.size()));
            genreLu = g;
            ++lectures;
        };
        client->SurStreamRefuse = [this](TKsClientServeur&, std::uint8_t, const std::string&) { ++refus; };
        // Every Streams test starts from a logged-in session with the test orders registered.
        Ouvrir("KXF", "superviseur", "secret", "");
    }
    Octets lu;
    int genreLu = -1, lectures = 0, refus = 0;
};

TEST_F(Streams, StreamsAroundTheChunkSizeArriveWholeWithOneAcknowledgement) {
    struct Cas {
        std::size_t taille;
        int morceaux;
    };
    // Each size needs ceil(size / 4096) chunk requests, with at least one: 4095 and 4096 need 1,
    // 8192 needs 2 and 8193 needs 3. An empty stream still needs one request, which returns a
    // zero-length chunk.
    for (const Cas c : {Cas{0, 1}, Cas{4095, 1}, Cas{4096, 1}, Cas{8192, 2}, Cas{8193, 3}}) {
        SCOPED_TRACE(c.taille);
        // FluxDeTaille cannot build a stream under 11 bytes, so the empty case uses an empty pair.
        auto [z, clair] = c.taille == 0 ? std::pair<Octets, Octets>{} : FluxDeTaille(c.taille);
        ASSERT_EQ(z.size(), c.taille);
        pair->Etat().StreamsCompresses[StreamBase] = z;
        // The fixture is shared by every case of the loop, so request and acknowledgement counts
        // are taken before the transfer and compared as differences.
        const auto demandes = Lignes("CM_DEMANDER_STREAM_SUIVANT").size();
        const int acquits = Compter(CM_STREAM_BIEN_RECU);
        lectures = 0;
        client->DemanderStream(StreamBase);
        ASSERT_TRUE(TournerJusqua([&] { return lectures == 1; }));
        EXPECT_EQ(lu, clair);
        EXPECT_EQ(genreLu, StreamBase);
        EXPECT_EQ(Lignes("CM_DEMANDER_STREAM_SUIVANT").size() - demandes, std::size_t(c.morceaux));
        // The acknowledgement can arrive after the read callback, so the test waits for it first.
        // The EXPECT after the wait also catches a second acknowledgement.
        TournerJusqua([&] { return Compter(CM_STREAM_BIEN_RECU) - acquits == 1; });
        EXPECT_EQ(Compter(CM_STREAM_BIEN_RECU) - acquits, 1);
    }
}

TEST_F(Streams, AZeroCountAsksAgainAtTheSameOffset) {
    auto [z, clair] = FluxDeTaille(10000);
    pair->Etat().StreamsCompresses[StreamInfosUtilisateur] = z;
    pair->Pannes().CompteZero = true;
    client->DemanderStream(StreamInfosUtilisateur);
    ASSERT_TRUE(TournerJusqua([&] { return lectures == 1; }));
    EXPECT_EQ(lu, clair);
    std::vector<std::string> positions;
    for (const auto& l : Lignes("CM_DEMANDER_STREAM_SUIVANT")) {
        const auto p = l.find("\"position\":");
        // The text between "position": (11 characters) and the next comma or closing brace is the
        // offset asked. A 10000-byte stream gives three chunks, and the zero count at 0 makes the
        // client ask for 0 a second time.
        positions.push_back(l.substr(p + 11, l.find_first_of(",}", p) - p - 11));
    }
    EXPECT_EQ(positions, (std::vector<std::string>{"0", "0", "4096", "8192"}));
}

TEST_F(Streams, ARefusalFiresSurStreamRefuse) {
    // rfind("ok", 0) == 0 is true only when the peer's reply starts with ok.
    ASSERT_EQ(pair->Commande("refuser_stream 0 1").rfind("ok", 0), 0u);
    client->DemanderStream(StreamBase);
    ASSERT_TRUE(TournerJusqua([&] { return refus == 1; }));
    EXPECT_EQ(lectures, 0);
}

TEST_F(Streams, AnOversizeChunkEndsTheTransferAsRefused) {
    auto [z, clair] = FluxDeTaille(9000);
    pair->Etat().StreamsCompresses[StreamBase] = z;
    pair->Pannes().MorceauExcessif = true;
    client->DemanderStream(StreamBase);
    ASSERT_TRUE(TournerJusqua([&] { return refus == 1; }));
    EXPECT_EQ(lectures, 0);
    EXPECT_EQ(Compter(CM_STREAM_BIEN_RECU), 0);
}

TEST_F(Streams, LimitsRefuseATotalAboveTheSettingAndAnInflationPastItsBound) {
    pair->Etat().StreamsCompresses[StreamBase] = FluxDeTaille(5000).first;
    client->ReglagesStreams.TailleMaxStream = 4999;
    client->DemanderStream(StreamBase);
    ASSERT_TRUE(TournerJusqua([&] { return refus == 1; }));
    // The announced total of 5000 is above the 4999 setting, so the transfer is refused before any
    // chunk is asked.
    EXPECT_TRUE(Lignes("CM_DEMANDER_STREAM_SUIVANT").empty());
    client->ReglagesStreams.TailleMaxStream = 1u << 30;
    // The stored stream inflates to about 4989 bytes, far above 100, so the refusal comes from the
    // inflation bound and not from the total.
    client->ReglagesStreams.TailleMaxDecompression = 100;
    client->DemanderStream(StreamBase);
    ASSERT_TRUE(TournerJusqua([&] { return refus == 2; }));
    EXPECT_EQ(lectures, 0);
}

// Every refused stream writes one journal line that says why.
TEST_F(Streams, ARefusedStreamSaysWhy) {
    // A hex escape takes every hex digit that follows it. The literals are split after each escape
    // so that letters like e and c begin a new literal and are not read into the escape.
    const std::string prefixe = "Flux de genre 0 refus\xE9 : ";
    const auto derniere = [](const plateforme::TInterfaceUtilisateurEnregistreuse& ui) {
        const std::vector<std::string> j = ui.Journal();
        return j.empty() ? std::string() : j.back();
    };
    // The journal of ui is read after each refusal, so the last line always belongs to the refusal
    // just counted.
    plateforme::TInterfaceUtilisateurEnregistreuse ui;
    pair->Etat().StreamsCompresses[StreamBase] = FluxDeTaille(5000).first;
    client->ReglagesStreams.TailleMaxStream = 4999;
    client->DemanderStream(StreamBase);
    ASSERT_TRUE(TournerJusqua([&] { return refus == 1; }));
    EXPECT_EQ(derniere(ui), prefixe +
                                "taille annonc\xE9"
                                "e de 5000 octets (au plus 4999)");
    client->ReglagesStreams.TailleMaxStream = 1u << 30;
    client->ReglagesStreams.TailleMaxDecompression = 100;
    client->DemanderStream(StreamBase);
    ASSERT_TRUE(TournerJusqua([&] { return refus == 2; }));
    EXPECT_EQ(derniere(ui), prefixe +
                                "d\xE9"
                                "compress\xE9 au-del\xE0 de 100 octets");
    client->ReglagesStreams.TailleMaxDecompression = 1u << 30;
    Octets abime = FluxDeTaille(5000).first;
    // Flipping the first byte breaks the zlib header, so inflation fails at once. Only the start
    // of the message is compared, up to the opening parenthesis.
    abime[0] ^= 0xFF;
    pair->Etat().StreamsCompresses[StreamBase] = abime;
    client->DemanderStream(StreamBase);
    ASSERT_TRUE(TournerJusqua([&] { return refus == 3; }));
    EXPECT_EQ(derniere(ui).rfind(prefixe + "donn\xE9"
                                           "es zlib endommag\xE9"
                                           "es (",
                                 0),
              0u)
        << derniere(ui);
    // With the server told to refuse kind 0, the fourth refusal has the server as its cause.
    ASSERT_EQ(pair->Commande("refuser_stream 0 1").rfind("ok", 0), 0u);
    client->DemanderStream(StreamBase);
    ASSERT_TRUE(TournerJusqua([&] { return refus == 4; }));
    EXPECT_EQ(derniere(ui), prefixe + "refus\xE9 par le serveur");
}

// A stream that inflates a thousandfold: a chunk gives far more than one piece of output, and the limit on
// the inflated size holds to the byte.
TEST_F(Streams, AHighlyCompressedStreamArrivesWholeAndTheInflationLimitHoldsToTheByte) {
    Octets clair(3'000'000);
    for (std::size_t i = 0; i < clair.size(); ++i)
        clair[i] = static_cast<std::uint8_t>(i % 251 < 3 ? i : 0);
    uLongf t = compressBound(static_cast<uLong>(clair.size()));
    Octets z(t);
    compress2(z.data(), &t, clair.data(), static_cast<uLong>(clair.size()), 9);
    z.resize(t);
    ASSERT_GT(z.size(), 4096u) << "more than one chunk";
    pair->Etat().StreamsCompresses[StreamBase] = z;
    struct Cas {
        std::uint64_t limite;
        bool lu;
    };
    // A limit of exactly the inflated size reads the stream, one byte less refuses it, and 2^31
    // reads it again. This shows the bound is compared against the exact byte count.
    for (const Cas& c : {Cas{clair.size(), true}, Cas{clair.size() - 1, false}, Cas{1ull << 31, true}}) {
        client->ReglagesStreams.TailleMaxDecompression = c.limite;
        const int lecturesAvant = lectures, refusAvant = refus;
        lu.clear();
        client->DemanderStream(StreamBase);
        // Waits for either outcome, a read or a refusal, since the case decides which one is due.
        ASSERT_TRUE(TournerJusqua([&] { return lectures + refus > lecturesAvant + refusAvant; })) << c.limite;
        EXPECT_EQ(lectures - lecturesAvant, c.lu ? 1 : 0) << c.limite;
        if (c.lu) {
            EXPECT_TRUE(lu == clair) << c.limite;
        }
    }
}

// ---- Network orders through the peer ----------------------------------------------------------------------

TEST_F(Streams, ASynchronousOrderIsAnsweredAndReadBackIntoTheWaitingOrder) {
    std::unique_ptr<essai::TOrdreTrois> reponse(Trois(4, "x"));
    // The answer is executed before it is serialized, so it carries the results the waiting order
    // must receive. With A = 4 these are B = 8 and C = "x!".
    reponse->RendrePermanent();
    reponse->Executer();
    pair->DefinirReponseOrdreReseau("TOrdreTrois", Serie(reponse.get(), TFSModeReponse::ClasseFormat()));
    essai::TOrdreTrois* ordre = Trois(4, "x");
    // This blocks in the session's nested loop until the answer of class TOrdreTrois arrives, and
    // then reads it back into ordre.
    TResultat* r = client->EnvoyerOrdreReseauSynchrone(ordre, false);
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(r->EstErreur()) << r->GetMessage();
    EXPECT_EQ(ordre->B(), 8);
    EXPECT_EQ(ordre->C(), "x!");
    ASSERT_FALSE(pair->Recus().empty());
    // The peer logs each received order; the last one is the order just sent.
    EXPECT_EQ(pair->Recus().back().Classe, "TOrdreTrois");
}

TEST_F(Streams, AnExceptionOrderAnswerGivesItsError) {
    std::unique_ptr<TOrdreDeclencherException> ex(
        TOrdreDeclencherException::DepuisException(std::runtime_error("panne distante")));
    ex->RendrePermanent();
    // The peer answers a TOrdreTrois with an exception order. Its message must come through as the
    // error of the result.
    pair->DefinirReponseOrdreReseau("TOrdreTrois", Serie(ex.get(), TFSModeReponse::ClasseFormat()));
    TResultat* r = client->EnvoyerOrdreReseauSynchrone(Trois(1, ""), false);
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->EstErreur());
    EXPECT_NE(r->GetMessage().find("panne distante"), std::string::npos);
}

TEST_F(Streams, ADisconnectionCutsAWaitingOrder) {
    // The synchronous send below does not return until its wait ends, so the close is posted to
    // run inside that wait. It fires only once the order has reached the peer.
    Poster([this] {
        pair->AttendreQue([&] { return Compter(CM_ENVOYER_OrdreReseau) == 1; });
        pair->Fermer(client->NumeroConnexion());
    });
    TResultat* r = client->EnvoyerOrdreReseauSynchrone(Trois(1, ""), false);
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->EstErreur());
    EXPECT_NE(r->GetMessage().find("BufferReponse = NIL"), std::string::npos);
}

TEST_F(Streams, ACommandReturnsNilAtOnceAndASecondOrderWhileOneWaitsIsNotSent) {
    EXPECT_EQ(client->EnvoyerOrdreReseauSynchrone(new essai::TCommandeEssai(), false), nullptr);
    TResultat* second = nullptr;
    // Runs inside the first order's wait. The second order is refused there without being sent,
    // and the pushed answer names another class, which ends the first wait with an error.
    Poster([&] {
        second = client->EnvoyerOrdreReseauSynchrone(Trois(2, ""), false);
        // Then an answer of another class ends the first wait.
        pair->Pousser(client->NumeroConnexion(), CM_REPONDRE_OrdreReseau, Reponse("TOrdreVide", {}));
    });
    TResultat* premier = client->EnvoyerOrdreReseauSynchrone(Trois(1, ""), false);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->EstErreur());
    ASSERT_NE(premier, nullptr);
    EXPECT_TRUE(premier->EstErreur());
    EXPECT_NE(premier->GetMessage().find("autre classe"), std::string::npos);
    // The command and the first order reached the peer, not the second order.
    TournerJusqua([&] { return Compter(CM_ENVOYER_OrdreReseau) == 2; });
    EXPECT_EQ(Compter(CM_ENVOYER_OrdreReseau), 2);
}

// ---- Waits after the server's silence ---------------------------------------------------------------------

// The three waits for the server's answer: a request, a synchronous network order (both in the session's
// nested loop) and a transport wait (the closing of the base).
enum class Attente { Requete, Ordre, Transport };

// A parameter of AttentesApresSilence: the wait cut by a timeout coupures times, with a login
// after each cut, and the wait whose connection the server then closes.
struct TCasApresSilence {
    const char* nom;
    Attente coupee;  // the wait the silent server cuts (once or twice, a login between)
    Attente suivie;  // the wait the server then ends by closing the connection
    int coupures;
};

// Google Test prints the parameter through this overload, so a failing case shows its name and not
// raw bytes.
void PrintTo(const TCasApresSilence& c, std::ostream* os) {
    *os << c.nom;
}

class AttentesApresSilence : public Streams, public ::testing::WithParamInterface<TCasApresSilence> {
  protected:
    // The message that starts each wait, so a test can count how many times the client sent it.
    // Every value other than Requete and Ordre maps to the base-closing signal.
    static std::uint32_t Code(Attente a) {
        switch (a) {
            case Attente::Requete:
                return CM_ENVOYER_REQUETE;
            case Attente::Ordre:
                return CM_ENVOYER_OrdreReseau;
            default:
                return CM_SIGNALER_FERMETURE_BASE;
        }
    }
    // Starts that wait; it ends without the server's answer.
    void Attendre(Attente a) {
        switch (a) {
            case Attente::Requete:
                // A request that gets no answer must return 0.
                EXPECT_EQ(client->RequeteAuServeur(0x60, 0, nullptr, 0, nullptr, 0), 0);
                break;
            case Attente::Ordre: {
                // An order that gets no answer must come back as an error result that holds
                // "BufferReponse = NIL".
                TResultat* r = client->EnvoyerOrdreReseauSynchrone(Trois(1, ""), false);
                ASSERT_NE(r, nullptr);
                EXPECT_NE(r->GetMessage().find("BufferReponse = NIL"), std::string::npos) << r->GetMessage();
                break;
            }
            case Attente::Transport:
                // The base-closing signal must return false when the server never answers.
                EXPECT_FALSE(client->SignalerFermetureBase(1));
                break;
        }
    }
};

TEST_P(AttentesApresSilence, ALinkClosedByTheServerEndsTheWaitAfterSilencesAndLogins) {
    const TCasApresSilence& c = GetParam();
    const std::uint32_t delai = 5000;
    for (int k = 0; k < c.coupures; ++k) {
        // The answer delay is set before each cut, since each reconnection in the loop may change
        // it.
        client->CommunicationTcp()->DelaiReponseMs = delai;
        pair->Pannes().Silence = true;
        const int attendus = Compter(Code(c.coupee)) + 1;
        // Runs inside the wait. It waits until the message that started the wait has been sent,
        // then moves the manual clock past the 5000 ms delay. attendus is captured by value so the
        // lambda keeps the count of its own round.
        Poster([&, attendus] {
            pair->AttendreQue([&] { return Compter(Code(c.coupee)) == attendus; });
            horloge.Avancer(delai);
        });
        Attendre(c.coupee);
        // The timeout must take the connection down with it, or the login below would not start a
        // new connection.
        ASSERT_FALSE(client->TcpActif()) << "cut " << k;
        // Logged in again on a new connection.
        pair->Pannes().Silence = false;
        Ouvrir("KXF", "superviseur", "secret", "");
        // Each login adds one answer: one from SetUp plus one per cut, so k + 2 after cut k.
        ASSERT_EQ(reponses.size(), static_cast<std::size_t>(k) + 2) << "cut " << k;
        ASSERT_EQ(reponses.back().resultat, LoginOk);
        ASSERT_NE(client->NumeroConnexion(), 0u) << "cut " << k;
        ASSERT_EQ(reponses.back().connexion, client->NumeroConnexion()) << "cut " << k;
    }
    pair->Pannes().Silence = true;
    // The closing lambda runs inside Attendre's nested loop, so the references it captures are
    // still alive.
    const int envoyes = Compter(Code(c.suivie)) + 1;
    Poster([&] {
        pair->AttendreQue([&] { return Compter(Code(c.suivie)) == envoyes; });
        pair->Fermer(client->NumeroConnexion());
    });
    // A wait the close does not end fails at the tests' cap, then is ended from this side.
    bool plafondAtteint = false;
    // If closing the link does not end the wait, nothing else would, because the clock is no
    // longer advanced. The cap deactivates the client so the test can finish and report the
    // failure.
    QTimer plafond;
    plafond.setSingleShot(true);
    QObject::connect(&plafond, &QTimer::timeout, [&] {
        plafondAtteint = true;
        client->Desactiver(0, 2, true);
    });
    plafond.start(attente_essais::kPlafondMs);
    Attendre(c.suivie);
    EXPECT_FALSE(plafondAtteint) << "the wait outlived the closed link";
    EXPECT_FALSE(client->TcpActif());
    // Exactly one more message was sent, so the client did not resend after the close.
    EXPECT_EQ(Compter(Code(c.suivie)), envoyes);
}

INSTANTIATE_TEST_SUITE_P(
    Coupures, AttentesApresSilence,
    ::testing::Values(TCasApresSilence{"requete_requete_1", Attente::Requete, Attente::Requete, 1},
                      TCasApresSilence{"requete_requete_2", Attente::Requete, Attente::Requete, 2},
                      TCasApresSilence{"requete_ordre_1", Attente::Requete, Attente::Ordre, 1},
                      TCasApresSilence{"requete_transport_1", Attente::Requete, Attente::Transport, 1},
                      TCasApresSilence{"ordre_requete_1", Attente::Ordre, Attente::Requete, 1},
                      TCasApresSilence{"ordre_ordre_2", Attente::Ordre, Attente::Ordre, 2},
                      TCasApresSilence{"transport_requete_1", Attente::Transport, Attente::Requete, 1},
                      TCasApresSilence{"transport_transport_2", Attente::Transport, Attente::Transport, 2},
                      TCasApresSilence{"ordre_transport_2", Attente::Ordre, Attente::Transport, 2},
                      TCasApresSilence{"transport_ordre_2", Attente::Transport, Attente::Ordre, 2}),
    [](const ::testing::TestParamInfo<TCasApresSilence>& i) { return std::string(i.param.nom); });

// ---- A scripted server: orders received, streams served, activation --------------------------------------

class Composant : public essai::EssaiReseau {
  protected:
    static void SetUpTestSuite() {
        essai::EssaiReseau::SetUpTestSuite();
        InitialiserModuleSession();
        essai::EnregistrerOrdresEssai();
    }
    // The client owns the scripted socket through its TCP communication. socket is kept as a raw
    // pointer to drive it and inspect what it sent, and is valid while client lives.
    void SetUp() override {
        essai_transport::Application();
        client = std::make_unique<TKsClient>(&horloge);
        auto s = std::make_unique<essai_transport::TSocketScripte>();
        socket = s.get();
        client->SetCommunicationTcp(std::make_unique<TCommunicationTcpClient>(std::move(s), &horloge));
        // Cleared so that the server version is not checked during the scripted exchange.
        client->CommunicationTcp()->OnVerifierVersionServeur = nullptr;
        client->SetAdresseIpServeur("127.0.0.1");
        client->SetPortTcpServeur("49300");
        ASSERT_TRUE(client->Activer(2));
        socket->Connecter();
        // Connection number 7 is the little-endian u32 at offset 4 of the identification data;
        // tests then use 7 as the client's own connection.
        Recevoir(CM_ENVOYER_IDENT_CONNEXION, {0, 0, 0, 0, 7, 0, 0, 0}, 7);
        ASSERT_EQ(client->NumeroConnexion(), 7u);
        // Cleared so tests count only the messages they cause.
        socket->emis.clear();
    }
    void TearDown() override {
        client.reset();
        essai::EssaiReseau::TearDown();
    }
    void Recevoir(std::uint32_t Code, const Octets& Donnees, std::uint32_t Connexion = 7,
                  std::uint8_t Genre = kGenreAdresseConnexion) {
        socket->Recevoir(Trame(Code, Connexion, Donnees, Genre));
    }
    // Keeps only the frames sent with that code, in the order they were sent.
    std::vector<TOrdreRecu> Emis(std::uint32_t Code) const {
        std::vector<TOrdreRecu> r;
        for (auto& o : socket->OrdresEmis())
            if (o.Code == Code) r.push_back(o);
        return r;
    }

    THorlogeManuelle horloge;
    std::unique_ptr<TKsClient> client;
    essai_transport::TSocketScripte* socket = nullptr;
};

TEST_F(Composant, ReceivedOrdersRunByAddressKindAndAreAnswered) {
    struct Cas {
        std::uint32_t connexion;
        std::uint8_t genre;
        bool execute;
    };
    // Read the table as kind and connection: kinds 0 and 1 run with connection 0, and kind 2 runs
    // for connection 7 but not 8. Kind 3 runs for 8 but not 7, kind 4 for 9 but not 7, and kind 5
    // is not run.
    for (const Cas c : {Cas{0, 0, true}, Cas{0, 1, true}, Cas{7, 2, true}, Cas{8, 2, false}, Cas{8, 3, true},
                        Cas{7, 3, false}, Cas{7, 4, false}, Cas{9, 4, true}, Cas{0, 5, false}}) {
        SCOPED_TRACE(testing::Message() << int(c.genre) << " " << c.connexion);
        socket->emis.clear();
        const Octets serie = Serie(Trois(5, "a"), TFSModeRequete::ClasseFormat());
        // The order declares sender connection 3 and kind 2 in its header, but the frame's own
        // connection and kind decide whether it runs.
        Recevoir(CM_ENVOYER_OrdreReseau, EnteteOrdre("TOrdreTrois", serie, {3, 2}), c.connexion, c.genre);
        const auto reponses = Emis(CM_REPONDRE_OrdreReseau);
        ASSERT_EQ(reponses.size(), c.execute ? 1u : 0u);
        if (!c.execute) continue;
        const Octets& d = reponses[0].Donnees;
        // Byte 0 of the answer is the class name's length and the name follows it.
        EXPECT_EQ(std::string(d.begin() + 1, d.begin() + 1 + d[0]), "TOrdreTrois");
        // To the connection the order came from (the own one when it names none).
        EXPECT_EQ(reponses[0].Infos.aIdentConnexion, c.connexion != 0 ? c.connexion : 7u);
        auto lecteur = essai::Lecteur(Octets(d.begin() + kTailleEnteteReponseOrdreReseau, d.end()));
        std::unique_ptr<TObject> lu(lecteur->LireObjet(nullptr));
        auto* o = dynamic_cast<essai::TOrdreTrois*>(lu.get());
        ASSERT_NE(o, nullptr);
        // The order was sent with A = 5 and comes back executed: B = 10 and C = "a!".
        EXPECT_EQ(o->B(), 10);
        EXPECT_EQ(o->C(), "a!");
    }
}

TEST_F(Composant, OnlyRegisteredOrderClassesAreBuiltFromAReceivedOrder) {
    // An unregistered name: ignored.
    Recevoir(CM_ENVOYER_OrdreReseau, EnteteOrdre("TInconnue", Octets{1, 2, 3}), 0, 0);
    EXPECT_TRUE(Emis(CM_REPONDRE_OrdreReseau).empty());
    // A serial naming a class that is no order, and a truncated serial: read errors before anything is
    // built, answered by an exception order.
    const Octets pasOrdre = Serie(TErreur::Creer("x"), nullptr);
    Octets tronque = Serie(Trois(1, "b"), TFSModeRequete::ClasseFormat());
    tronque.resize(tronque.size() - 3);
    // The empty serial is a third read error; all three must be answered by one exception order
    // whose error is set.
    for (const Octets& serie : {pasOrdre, tronque, Octets{}}) {
        socket->emis.clear();
        Recevoir(CM_ENVOYER_OrdreReseau, EnteteOrdre("TOrdreTrois", serie), 0, 0);
        const auto r = Emis(CM_REPONDRE_OrdreReseau);
        ASSERT_EQ(r.size(), 1u);
        const Octets& d = r[0].Donnees;
        EXPECT_EQ(std::string(d.begin() + 1, d.begin() + 1 + d[0]), "TOrdreDeclencherException");
        auto lecteur = essai::Lecteur(Octets(d.begin() + kTailleEnteteReponseOrdreReseau, d.end()));
        std::unique_ptr<TObject> lu(lecteur->LireObjet(nullptr));
        auto* ex = dynamic_cast<TOrdreDeclencherException*>(lu.get());
        ASSERT_NE(ex, nullptr);
        EXPECT_TRUE(ex->Erreur()->EstErreur());
    }
}

TEST_F(Composant, ChunksOutOfTurnAreIgnoredAndEndlessZeroCountsEndTheTransfer) {
    int refus = 0, lectures = 0;
    client->SurStreamRefuse = [&](TKsClientServeur&, std::uint8_t, const std::string&) { ++refus; };
    client->SurLireStream = [&](TKsClientServeur&, plateforme::TStream&, std::uint8_t, const std::string&) {
        ++lectures;
    };
    // A chunk frame is kTailleEnvoyerStream bytes with its kind as a u32 at 0 and its count at 4.
    // A ready frame is 8 bytes: kind, then announced total.
    const auto morceau = [](std::uint32_t genre, std::uint32_t n) {
        Octets d(kTailleEnvoyerStream, 0);
        octets_le::EcrireU32(d.data(), genre);
        octets_le::EcrireU32(d.data() + 4, n);
        return d;
    };
    const auto pret = [](std::uint32_t genre, std::uint32_t total) {
        Octets d(8, 0);
        octets_le::EcrireU32(d.data(), genre);
        octets_le::EcrireU32(d.data() + 4, total);
        return d;
    };
    // No transfer under way.
    Recevoir(CM_ENVOYER_STREAM, morceau(0, 10));
    EXPECT_TRUE(Emis(CM_DEMANDER_STREAM_SUIVANT).empty());
    // Only a ready announcement starts a transfer, and it asks for the first chunk at once.
    Recevoir(CM_STREAM_PRET, pret(0, 100));
    EXPECT_EQ(Emis(CM_DEMANDER_STREAM_SUIVANT).size(), 1u);
    // Another kind.
    Recevoir(CM_ENVOYER_STREAM, morceau(1, 10));
    EXPECT_EQ(Emis(CM_DEMANDER_STREAM_SUIVANT).size(), 1u);
    // A chunk of the wrong size.
    Recevoir(CM_ENVOYER_STREAM, Octets(100, 0));
    EXPECT_EQ(Emis(CM_DEMANDER_STREAM_SUIVANT).size(), 1u);
    // Each zero count asks for the same offset again: 100 of them bring the requests to 101.
    for (int i = 0; i < 100; ++i)
        Recevoir(CM_ENVOYER_STREAM, morceau(0, 0));
    EXPECT_EQ(Emis(CM_DEMANDER_STREAM_SUIVANT).size(), 101u);
    EXPECT_EQ(refus, 0);
    // The 101st zero count in a row ends the transfer as refused and asks nothing more.
    Recevoir(CM_ENVOYER_STREAM, morceau(0, 0));
    EXPECT_EQ(refus, 1);
    EXPECT_EQ(Emis(CM_DEMANDER_STREAM_SUIVANT).size(), 101u);
    // A count past the total announced.
    Recevoir(CM_STREAM_PRET, pret(0, 100));
    // A count of 101 on a total of 100 ends the second transfer. Neither transfer reached a read
    // or an acknowledgement.
    Recevoir(CM_ENVOYER_STREAM, morceau(0, 101));
    EXPECT_EQ(refus, 2);
    EXPECT_EQ(lectures, 0);
    EXPECT_TRUE(Emis(CM_STREAM_BIEN_RECU).empty());
}

// Chunks asked ahead: a scripted server answers the requests in order, when the test says so.
class FenetreStreams : public Composant {
  protected:
    void SetUp() override {
        Composant::SetUp();
        client->SurStreamRefuse = [this](TKsClientServeur&, std::uint8_t, const std::string&) { ++refus; };
        client->SurLireStream = [this](TKsClientServeur&, plateforme::TStream& f, std::uint8_t,
                                       const std::string&) {
            lu.resize(static_cast<std::size_t>(f.Size()));
            if (!lu.empty()) f.ReadBuffer(lu.data(), static_cast<std::int64_t>(lu.size()));
            ++lectures;
        };
    }
    // Keeps the stream for Repondre and announces its length as the total for kind Genre.
    void Annoncer(const Octets& Flux, std::uint8_t Genre = StreamBase) {
        flux = Flux;
        Octets d(8, 0);
        octets_le::EcrireU32(d.data(), Genre);
        octets_le::EcrireU32(d.data() + 4, static_cast<std::uint32_t>(flux.size()));
        Recevoir(CM_STREAM_PRET, d);
    }
    // The offsets asked so far, in order.
    std::vector<std::uint32_t> Demandes() const {
        std::vector<std::uint32_t> r;
        for (const auto& o : Emis(CM_DEMANDER_STREAM_SUIVANT))
            r.push_back(octets_le::LireU32(o.Donnees.data() + 4));
        return r;
    }
    // Answers the request at Position with Compte bytes of the stream (all that is left up to 4096 when
    // Compte is absent).
    void Repondre(std::uint32_t Position, std::optional<std::uint32_t> Compte = std::nullopt,
                  std::uint8_t Genre = StreamBase) {
        // reste is 0 once Position passes the end of the stream, so an answer there sends no data.
        const auto reste = static_cast<std::uint32_t>(flux.size() > Position ? flux.size() - Position : 0);
        const std::uint32_t n = Compte ? *Compte : std::min<std::uint32_t>(4096, reste);
        Octets d(kTailleEnvoyerStream, 0);
        octets_le::EcrireU32(d.data(), Genre);
        octets_le::EcrireU32(d.data() + 4, n);
        // At most what is left, and never more than 4096, is copied. The count field can still say
        // more, which is how a count past the total is sent.
        std::memcpy(d.data() + 8, flux.data() + Position, std::min({n, reste, 4096u}));
        Recevoir(CM_ENVOYER_STREAM, d);
    }
    // Answers every request not answered yet, in order; answers how many.
    std::size_t RepondreTout() {
        std::size_t k = 0;
        // Each answer can make the client ask for more, so the list of requests is read again on
        // each pass.
        while (repondues < Demandes().size()) {
            Repondre(Demandes()[repondues++]);
            ++k;
        }
        return k;
    }

    Octets flux, lu;
    std::size_t repondues = 0;
    int refus = 0, lectures = 0;
};

TEST_F(FenetreStreams, ChunksAskedAheadArriveInOrderAndTheWindowGrowsToItsSetting) {
    client->ReglagesStreams.MorceauxEnAvance = 4;
    // 20 * 4096 + 17 bytes are 21 chunks, asked at offsets 0, 4096, ... 81920.
    auto [z, clair] = FluxDeTaille(20 * 4096 + 17);
    Annoncer(z);
    EXPECT_EQ(Demandes(), std::vector<std::uint32_t>{0});
    // Each whole chunk widens the window by one, up to four outstanding requests.
    std::size_t plusLarge = 0;
    while (repondues < Demandes().size()) {
        Repondre(Demandes()[repondues++]);
        // Outstanding requests are those asked minus those answered; the largest value seen must
        // equal the MorceauxEnAvance setting of 4.
        plusLarge = std::max(plusLarge, Demandes().size() - repondues);
    }
    EXPECT_EQ(plusLarge, 4u);
    std::vector<std::uint32_t> attendues;
    for (std::uint32_t p = 0; p < z.size(); p += 4096)
        attendues.push_back(p);
    EXPECT_EQ(Demandes(), attendues);
    ASSERT_EQ(lectures, 1);
    EXPECT_EQ(lu, clair);
    EXPECT_EQ(Emis(CM_STREAM_BIEN_RECU).size(), 1u);
    EXPECT_EQ(refus, 0);
}

TEST_F(FenetreStreams, AShortOrZeroChunkAsksAgainAndTheAnswersStillDueAreIgnored) {
    struct Cas {
        const char* nom;
        std::uint32_t compte;  // the count of the answer at 8192
    };
    for (const Cas c : {Cas{"zero", 0}, Cas{"short", 100}}) {
        SCOPED_TRACE(c.nom);
        socket->emis.clear();
        repondues = 0;
        lectures = 0;
        // 12 * 4096 bytes are 12 chunks. Each case starts over from an empty send log, so requests
        // count from zero.
        auto [z, clair] = FluxDeTaille(12 * 4096);
        Annoncer(z);
        Repondre(Demandes()[repondues++]);  // 0
        Repondre(Demandes()[repondues++]);  // 4096
        // Now 8192, 12288 and 16384 are outstanding.
        ASSERT_EQ(Demandes(), (std::vector<std::uint32_t>{0, 4096, 8192, 12288, 16384}));
        Repondre(Demandes()[repondues++], c.compte);
        // With count 0 the next request repeats 8192; with count 100 it asks 8292. In both cases
        // it is the only new request, which makes 6.
        const std::uint32_t recus = 8192 + c.compte;
        ASSERT_EQ(Demandes().back(), recus);
        ASSERT_EQ(Demandes().size(), 6u);
        // The answers to 12288 and 16384 come, carrying what the server read there: not taken.
        Repondre(Demandes()[repondues++]);
        Repondre(Demandes()[repondues++]);
        EXPECT_EQ(Demandes().size(), 6u);
        RepondreTout();
        ASSERT_EQ(lectures, 1);
        EXPECT_EQ(lu, clair);
        EXPECT_EQ(refus, 0);
        EXPECT_EQ(Emis(CM_STREAM_BIEN_RECU).size(), 1u);
    }
}

TEST_F(FenetreStreams, ARefusalOrACountPastTheTotalMidWayEndsTheTransferAndTheNextOneStartsClean) {
    struct Cas {
        const char* nom;
        std::size_t taille;
        int avant;  // whole chunks answered before the cut
        bool refuse;
    };
    for (const Cas c :
         {Cas{"refused", 10 * 4096, 3, true}, Cas{"count past the total", 6 * 4096 + 100, 6, false}}) {
        SCOPED_TRACE(c.nom);
        auto [z, clair] = FluxDeTaille(c.taille);
        socket->emis.clear();
        repondues = 0;
        refus = 0;
        lectures = 0;
        Annoncer(z);
        for (int i = 0; i < c.avant; ++i)
            Repondre(Demandes()[repondues++]);
        ASSERT_GE(Demandes().size() - repondues, 1u);
        if (c.refuse) {
            ASSERT_GT(Demandes().size() - repondues, 1u);
            // The refusal frame carries the kind in its first byte.
            Recevoir(CM_STREAM_REFUSE, {StreamBase, 0, 0, 0, 0, 0, 0, 0});
        } else {
            Repondre(Demandes()[repondues++], 4096);  // 100 bytes are left
        }
        EXPECT_EQ(refus, 1);
        // What the server still answers to the earlier requests is ignored and asks nothing.
        const std::size_t demandes = Demandes().size();
        RepondreTout();
        EXPECT_EQ(Demandes().size(), demandes);
        EXPECT_EQ(lectures, 0);
        EXPECT_TRUE(Emis(CM_STREAM_BIEN_RECU).empty());
        // The next transfer, announced after them, is whole.
        Annoncer(z);
        RepondreTout();
        ASSERT_EQ(lectures, 1);
        EXPECT_EQ(lu, clair);
        EXPECT_EQ(refus, 1);
    }
}

TEST_F(FenetreStreams, ANewAnnouncementForgetsTheRequestsTheServerDidNotAnswer) {
    auto [z, clair] = FluxDeTaille(10 * 4096);
    Annoncer(z);
    for (int i = 0; i < 3; ++i)
        Repondre(Demandes()[repondues++]);
    ASSERT_GT(Demandes().size() - repondues, 1u);
    // The same stream announced again: the requests outstanding were dropped by the server.
    socket->emis.clear();
    repondues = 0;
    Annoncer(z);
    EXPECT_EQ(Demandes(), std::vector<std::uint32_t>{0});
    RepondreTout();
    ASSERT_EQ(lectures, 1);
    EXPECT_EQ(lu, clair);
}

TEST_F(FenetreStreams, ADeactivationMidTransferReadsNothingAndForgetsTheRequests) {
    auto [z, clair] = FluxDeTaille(10 * 4096);
    Annoncer(z);
    for (int i = 0; i < 3; ++i)
        Repondre(Demandes()[repondues++]);
    ASSERT_GT(Demandes().size() - repondues, 1u);
    // The third argument is false here; the transfer stops without a read or a refusal callback.
    client->Desactiver(0, 2, false);
    EXPECT_FALSE(client->TcpActif());
    EXPECT_EQ(lectures, 0);
    EXPECT_EQ(refus, 0);
    // A new connection: a chunk with no transfer under way is ignored, then a whole transfer.
    ASSERT_TRUE(client->Activer(2));
    socket->Connecter();
    Recevoir(CM_ENVOYER_IDENT_CONNEXION, {0, 0, 0, 0, 7, 0, 0, 0}, 7);
    socket->emis.clear();
    repondues = 0;
    // flux still holds the stream, but no transfer is under way on the new connection, so this
    // chunk asks nothing.
    Repondre(0);
    EXPECT_TRUE(Demandes().empty());
    Annoncer(z);
    RepondreTout();
    ASSERT_EQ(lectures, 1);
    EXPECT_EQ(lu, clair);
    EXPECT_EQ(refus, 0);
}

TEST_F(FenetreStreams, ADamagedStreamIsAcknowledgedThenRefusedAndAWindowOfOneAsksChunkByChunk) {
    client->ReglagesStreams.MorceauxEnAvance = 1;
    auto [z, clair] = FluxDeTaille(5 * 4096);
    // Offset 3 * 4096 falls inside stored data, so inflation only fails at the Adler-32 check at
    // the end of the stream.
    z[3 * 4096] ^= 0xFF;  // inside a stored block's data: caught by the check value at the end
    Annoncer(z);
    while (repondues < Demandes().size()) {
        // With a window of one, each request is sent only after the previous chunk has arrived.
        EXPECT_EQ(Demandes().size() - repondues, 1u);
        Repondre(Demandes()[repondues++]);
    }
    EXPECT_EQ(Demandes().size(), 5u);
    // All five chunks arrived, so the transfer is acknowledged before the check fails. The stream
    // is then refused instead of read.
    EXPECT_EQ(Emis(CM_STREAM_BIEN_RECU).size(), 1u);
    EXPECT_EQ(refus, 1);
    EXPECT_EQ(lectures, 0);
}

TEST_F(Composant, StreamsServedByKindWithTheVerificationHeld) {
    IService* verification = TSingletonVerifiables::GetService();
    verification->SetActif(true);
    // Random bytes do not compress, so the served stream is longer than 6000 bytes and spans two
    // chunks.
    const Octets donnees = Aleatoires(6000);
    client->SurPreparerStream = [&](TKsClientServeur&, std::uint8_t, std::uint32_t,
                                    std::vector<std::uint8_t>& d) {
        d = donnees;
        return true;
    };
    // Kind 0 only in the server-scope exclusive mode; kind 1 always.
    Recevoir(CM_DEMANDER_STREAM, {StreamBase}, 3);
    ASSERT_EQ(Emis(CM_STREAM_REFUSE).size(), 1u);
    client->CommunicationTcp()->ChangerModeExclusif(true, GP_Serveur, 0);
    ASSERT_TRUE(client->CommunicationTcp()->ModeExclusifGeneral());
    Recevoir(CM_DEMANDER_STREAM, {StreamBase}, 3);
    const auto prets = Emis(CM_STREAM_PRET);
    ASSERT_EQ(prets.size(), 1u);
    // The compressed total is the u32 at byte 4 of the ready frame.
    const std::uint32_t total = octets_le::LireU32(prets[0].Donnees.data() + 4);
    EXPECT_EQ(client->TransfertsServis(), 1);
    // Serving a transfer turns off the verification service and counts one transfer as served.
    EXPECT_FALSE(verification->GetActif());
    // An asked size above 4096 is refused; then the chunks in 4096-byte steps.
    const auto demander = [&](std::uint32_t position, std::uint32_t taille) {
        Octets d(12, 0);
        octets_le::EcrireU32(d.data() + 4, position);
        octets_le::EcrireU32(d.data() + 8, taille);
        Recevoir(CM_DEMANDER_STREAM_SUIVANT, d, 3);
    };
    // 4097 bytes is over the 4096 that one chunk can hold, so no chunk is sent for it.
    demander(0, 4097);
    EXPECT_TRUE(Emis(CM_ENVOYER_STREAM).empty());
    Octets recu;
    for (std::uint32_t p = 0; p < total; p += 4096)
        demander(p, 4096);
    for (const auto& m : Emis(CM_ENVOYER_STREAM)) {
        const std::uint32_t n = octets_le::LireU32(m.Donnees.data() + 4);
        // Each served chunk carries its count at byte 4 and its data from byte 8. The pieces
        // joined in order rebuild the compressed stream.
        recu.insert(recu.end(), m.Donnees.begin() + 8, m.Donnees.begin() + 8 + n);
    }
    ASSERT_EQ(recu.size(), total);
    std::vector<std::uint8_t> clair(donnees.size());
    // The output buffer is exactly the original length, so uncompress returns Z_OK only if the
    // data inflates to that size and fits.
    uLongf t = clair.size();
    ASSERT_EQ(uncompress(clair.data(), &t, recu.data(), recu.size()), Z_OK);
    EXPECT_EQ(clair, donnees);
    // The acknowledgement ends the transfer: the served count goes back to 0 and the verification
    // service is active again.
    Recevoir(CM_STREAM_BIEN_RECU, {StreamBase}, 3);
    EXPECT_EQ(client->TransfertsServis(), 0);
    EXPECT_TRUE(verification->GetActif());
    // The count never goes below 0.
    Recevoir(CM_STREAM_BIEN_RECU, {StreamBase}, 3);
    EXPECT_EQ(client->TransfertsServis(), 0);
}

// The server's disconnection order reaches the handler with its cause and its parameter (a ban's length).
TEST_F(Composant, TheDisconnectionCarriesItsCauseAndParameter) {
    std::vector<std::pair<int, double>> recus;
    client->DeconnexionApplicatif = [&](TKsClientServeur&, std::uint8_t cause, double parametre) {
        recus.emplace_back(cause, parametre);
    };
    // The cause is byte 0 and the parameter is a little-endian double at byte 8, in a 16-byte
    // body.
    Octets d(16, 0);
    d[0] = 7;
    octets_le::EcrireF64(d.data() + 8, 2.5);
    Recevoir(CM_DECONNEXION, d, 3);
    ASSERT_EQ(recus.size(), 1u);
    EXPECT_EQ(recus[0].first, 7);
    EXPECT_EQ(recus[0].second, 2.5);
}

// A stream asked with nothing to write it, or whose writing fails, is refused: the asker does not wait.
TEST_F(Composant, AStreamNobodyCanWriteIsRefused) {
    struct TCas {
        const char* Nom;
        bool Gestionnaire;
        bool Reussite;
    };
    for (const TCas& c : {TCas{"sans gestionnaire", false, false}, TCas{"écriture en échec", true, false},
                          TCas{"écrit", true, true}}) {
        SCOPED_TRACE(c.Nom);
        socket->emis.clear();
        // The handler is reset on each case, so the case without a handler really has none.
        client->SurPreparerStream = nullptr;
        if (c.Gestionnaire)
            client->SurPreparerStream = [&](TKsClientServeur&, std::uint8_t, std::uint32_t,
                                            std::vector<std::uint8_t>& d) {
                d = {1, 2, 3};
                // c is captured by reference; the loop variable lives until Recevoir has returned.
                return c.Reussite;
            };
        Recevoir(CM_DEMANDER_STREAM, {StreamInfosUtilisateur}, 3);
        const auto refus = Emis(CM_STREAM_REFUSE);
        EXPECT_EQ(refus.size(), c.Reussite ? 0u : 1u);
        // The refusal names the requested kind in its first byte.
        if (!refus.empty()) EXPECT_EQ(refus[0].Donnees[0], StreamInfosUtilisateur);
        EXPECT_EQ(Emis(CM_STREAM_PRET).size(), c.Reussite ? 1u : 0u);
    }
}

TEST(ComposantActivation, AFailingTcpLeavesBothInactiveAndDesactiverWithoutBitsClosesBoth) {
    essai_transport::Application();
    InitialiserModuleSession();
    THorlogeManuelle horloge;
    TKsClient client(&horloge);
    client.SetAdresseIpServeur("127.0.0.1");
    client.SetPortUdpServeur("49399");
    client.SetPortTcpServeur("49399");
    // The TCP communication refuses its activation.
    client.CommunicationTcp()->SurRequeteActivation = [](TCommunicationIp&) { return false; };
    EXPECT_FALSE(client.Activer(3));
    EXPECT_FALSE(client.CommunicationUdp()->Actif());
    EXPECT_FALSE(client.TcpActif());
    EXPECT_FALSE(client.Actif());
    // Bit 1 alone leaves TCP out and succeeds; Desactiver with no bits then closes everything.
    ASSERT_TRUE(client.Activer(1));
    EXPECT_TRUE(client.Actif());
    client.Desactiver(0, 0, false);
    EXPECT_FALSE(client.Actif());
    // Bits 1 and 2 with a UDP communication that refuses its deactivation: TCP stays active.
    client.CommunicationTcp()->SurRequeteActivation = nullptr;
    ASSERT_TRUE(client.Activer(3));
    // The UDP communication refuses to close, so Desactiver with bits 1 and 2 leaves both UDP and
    // TCP active.
    client.CommunicationUdp()->SurRequeteDesactivation = [](TCommunicationIp&) { return false; };
    client.Desactiver(0, 3, false);
    EXPECT_TRUE(client.CommunicationUdp()->Actif());
    EXPECT_TRUE(client.TcpActif());
    client.CommunicationUdp()->SurRequeteDesactivation = nullptr;
    // Once the refusal is removed, Desactiver with no bits leaves the client inactive.
    client.Desactiver(0, 0, false);
    EXPECT_FALSE(client.Actif());
}

}  // namespace

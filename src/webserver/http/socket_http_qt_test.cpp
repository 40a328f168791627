#include "webserver/http/socket_http_qt.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "foundation/results/limiteur_lignes.h"
#include "foundation/results/puits_erreurs.h"
#include "platform/streams/flux_fichier.h"
#include "webserver/http/banc_http_test.h"

namespace {

// A connection over a Qt socket whose peer is a plain descriptor, read without the event loop; the
// kernel's buffers of both sides are small (TamponSysteme bytes) so that a large answer is held back.
class SocketQtSurBoucleLocale : public ::testing::Test {
  protected:
    void Ouvrir(int TamponSysteme) {
        ASSERT_TRUE(ecoute_.listen(QHostAddress::LocalHost, 0));
        pair_ = ::socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_GE(pair_, 0);
        ASSERT_EQ(::setsockopt(pair_, SOL_SOCKET, SO_RCVBUF, &TamponSysteme, sizeof(TamponSysteme)), 0);
        sockaddr_in adresse{};
        adresse.sin_family = AF_INET;
        adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        adresse.sin_port = htons(ecoute_.serverPort());
        ASSERT_EQ(::connect(pair_, reinterpret_cast<sockaddr*>(&adresse), sizeof(adresse)), 0);
        ASSERT_TRUE(AttendreQue([this] { return ecoute_.hasPendingConnections(); }));
        QTcpSocket* qt = ecoute_.nextPendingConnection();
        const int fd = static_cast<int>(qt->socketDescriptor());
        fdServeur_ = fd;
        ASSERT_EQ(::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &TamponSysteme, sizeof(TamponSysteme)), 0);
        connexion_.Horloge = &horloge_;
        auto s = std::make_unique<TSocketHttpQt>(qt, connexion_, [] {});
        socket_ = s.get();
        connexion_.Attacher(std::move(s), nullptr);
    }
    ~SocketQtSurBoucleLocale() override {
        if (pair_ >= 0) ::close(pair_);
    }
    // Reads what the peer has received, waiting at most AttenteMs for the first byte without running the
    // event loop.
    std::string LireSansBoucle(int AttenteMs) {
        pollfd attente{pair_, POLLIN, 0};
        if (::poll(&attente, 1, AttenteMs) != 1) return {};
        std::string lu;
        char tampon[65536];
        for (;;) {
            const ssize_t n = ::recv(pair_, tampon, sizeof(tampon), MSG_DONTWAIT);
            if (n <= 0) break;
            lu.append(tampon, static_cast<std::size_t>(n));
        }
        return lu;
    }

    QTcpServer ecoute_;
    THorlogeTest horloge_;
    THttpConnection connexion_;
    TSocketHttpQt* socket_ = nullptr;
    int pair_ = -1;
    int fdServeur_ = -1;  // Qt's descriptor of the server's side
};

// An answer goes to the system when the connection hands it over, not at a later turn of the event loop:
// on a busy loop, a later turn is seconds away.
TEST_F(SocketQtSurBoucleLocale, UneReponseEstRemiseSansAttendreLaBoucle) {
    Ouvrir(64 * 1024);
    const std::string reponse = "HTTP/1.1 200 OK\r\nContent-Length: 7\r\n\r\nbonjour";
    socket_->Ecrire(reponse.data(), static_cast<std::int64_t>(reponse.size()));
    EXPECT_EQ(socket_->EnAttente(), static_cast<std::int64_t>(reponse.size()));
    EXPECT_EQ(socket_->EnAttentePair(), 0);
    socket_->Vider();
    EXPECT_EQ(socket_->EnAttente(), 0);
    EXPECT_EQ(LireSansBoucle(5000), reponse);
}

// What the system leaves waits in the socket, counted as held by the peer; it leaves as the peer reads,
// from the event loop, and the connection notes the drain (the wait for the next request starts there).
TEST_F(SocketQtSurBoucleLocale, CeQueLeSystemeLaisseSortQuandLePairLit) {
    Ouvrir(4096);
    std::string grande(4 << 20, 'x');
    for (std::size_t i = 0; i < grande.size(); i += 997)
        grande[i] = static_cast<char>('a' + i % 26);
    socket_->Ecrire(grande.data(), static_cast<std::int64_t>(grande.size()));
    socket_->Vider();
    const std::int64_t retenus = socket_->EnAttentePair();
    EXPECT_GT(retenus, 0);
    EXPECT_EQ(socket_->EnAttente(), retenus);
    horloge_.Ms += 5000;
    std::string lu;
    const bool tout = AttendreQue(
        [&] {
            lu += LireSansBoucle(0);
            return lu.size() == grande.size() && socket_->EnAttente() == 0;
        },
        60000);
    ASSERT_TRUE(tout) << lu.size() << " of " << grande.size();
    EXPECT_EQ(lu, grande);
    EXPECT_EQ(connexion_.DebutAttente(), horloge_.Ms);
}

// Once the sending side is shut down, the system counts the end of the stream in its queue until the peer
// acknowledges it: it is no byte of the answer, and the count of bytes the peer has not taken leaves it out
// (what it has taken and what it has not make the bytes written).
TEST_F(SocketQtSurBoucleLocale, LaFinDuFluxNEstPasUnOctetNonPris) {
    Ouvrir(4096);
    const std::string bloc(512, 'x');
    std::int64_t ecrits = 0;
    // Until the system, its queue full behind a peer that reads nothing, leaves bytes.
    while (socket_->EnAttentePair() == 0 && ecrits < (8 << 20)) {
        socket_->Ecrire(bloc.data(), static_cast<std::int64_t>(bloc.size()));
        socket_->Vider();
        ecrits += static_cast<std::int64_t>(bloc.size());
    }
    ASSERT_GT(socket_->EnAttentePair(), 0);
    socket_->FermerEnvoi();
    // The peer reads a block: the system takes what was left, the sending side is shut down, and the end of
    // the stream waits behind what the system still holds.
    char tampon[512];
    EXPECT_EQ(::recv(pair_, tampon, sizeof tampon, MSG_WAITALL), static_cast<ssize_t>(sizeof tampon));
    ASSERT_TRUE(AttendreQue([&] { return socket_->EnAttente() == 0; }, 60000));
    const std::int64_t nonPris = socket_->NonPrisParPair();
    ASSERT_GT(nonPris, 0);
    EXPECT_EQ(nonPris + socket_->PrisParPair(), ecrits);
}

// A peer gone while a file leaves straight from the system (sendfile's broken pipe or reset) is the peer's
// departure like any other: the connection drops under the departures' cap and count, with no line of its
// own. The cap here is already reached for the minute: the drop is counted, not written.
TEST_F(SocketQtSurBoucleLocale, UnPairPartiPendantUnFichierEstUnDepartCompte) {
    Ouvrir(64 * 1024);
    const std::string nom =
        (std::filesystem::temp_directory_path() / ("socket_http_qt_" + std::to_string(::getpid()) + ".bin"))
            .string();
    std::ofstream(nom, std::ios::binary) << std::string(1 << 20, 'f');
    TPuitsErreursCollecteur puits;
    TLimiteurLignes limiteur(
        "Connexions HTTP abandonn\xC3\xA9"
        "es : ",
        1);
    const auto signaler = [](const std::string& l) { SignalerErreur("HTTP", l); };
    limiteur.Journaliser(TSocketHttpQt::kMotifDepart, "ligne", signaler);
    puits.Vider();
    connexion_.LimiteurJournal = &limiteur;
    // The peer resets the connection; the server's side sees it before the send (no event loop runs).
    const linger sansAttente{1, 0};
    ASSERT_EQ(::setsockopt(pair_, SOL_SOCKET, SO_LINGER, &sansAttente, sizeof sansAttente), 0);
    ::close(pair_);
    pair_ = -1;
    pollfd rompu{fdServeur_, POLLIN, 0};
    ASSERT_EQ(::poll(&rompu, 1, 60000), 1);
    connexion_.DocStream =
        std::make_unique<plateforme::TFileStream>(nom, plateforme::fmOpenRead | plateforme::fmShareDenyNone);
    EXPECT_NO_THROW(connexion_.SendStream());
    ASSERT_TRUE(AttendreQue([&] { return !socket_->Connecte(); }));
    EXPECT_TRUE(puits.Textes().empty()) << puits.Textes().front();
    limiteur.Vider(signaler);
    EXPECT_EQ(puits.Textes(),
              std::vector<std::string>{"Connexions HTTP abandonn\xC3\xA9"
                                       "es : d\xC3\xA9part du "
                                       "pair : 1 ligne(s) semblable(s) omise(s) en une minute"});
    connexion_.DocStream.reset();
    std::filesystem::remove(nom);
}

}  // namespace

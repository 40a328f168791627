#include "platform/network/socket_systeme.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/attente_test.h"

namespace plateforme {
namespace {

// A connected pair of stream sockets, both non-blocking; a file of known bytes in a folder of its own.
class SocketSystemeTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, paire_), 0);
        std::string modele = (std::filesystem::temp_directory_path() / "tv-socket-XXXXXX").string();
        ASSERT_NE(mkdtemp(modele.data()), nullptr);
        dossier_ = modele;
        const std::string nom = dossier_ + "/f";
        fichier_ = ::open(nom.c_str(), O_RDWR | O_CREAT, 0600);
        ASSERT_GE(fichier_, 0);
        ASSERT_EQ(::write(fichier_, "0123456789", 10), 10);
        ASSERT_EQ(::lseek(fichier_, 0, SEEK_SET), 0);
    }
    void TearDown() override {
        for (int& d : paire_)
            if (d >= 0) ::close(d);
        if (fichier_ >= 0) ::close(fichier_);
        std::filesystem::remove_all(dossier_);
    }
    std::string Recu() {
        char tampon[64];
        const ssize_t n = ::read(paire_[1], tampon, sizeof tampon);
        return n > 0 ? std::string(tampon, static_cast<std::size_t>(n)) : std::string();
    }
    int paire_[2] = {-1, -1};
    int fichier_ = -1;
    std::string dossier_;
};

TEST_F(SocketSystemeTest, EnvoiJusquAuTamponPlein) {
    const TResultatEnvoi r = EnvoyerSansAttente(paire_[0], "abc", 3, true);
    EXPECT_EQ(r.Envoyes, 3);
    EXPECT_FALSE(r.Echec());
    EXPECT_EQ(Recu(), "abc");
    // A full send buffer is no failure: nothing taken, try again later.
    const std::vector<char> bloc(65536, 'x');
    TResultatEnvoi plein;
    for (int i = 0; i < 1000; ++i) {
        plein = EnvoyerSansAttente(paire_[0], bloc.data(), bloc.size(), false);
        if (plein.Envoyes == 0 || plein.Echec()) break;
    }
    EXPECT_EQ(plein.Envoyes, 0);
    EXPECT_FALSE(plein.Echec()) << plein.TexteErreur;
}

TEST_F(SocketSystemeTest, PairPartiEtDescripteurInvalideSontDesEchecs) {
    // SIGPIPE at its default action, whatever the test program set before: a signal raised would end it.
    struct sigaction defaut {};
    struct sigaction avant {};
    defaut.sa_handler = SIG_DFL;
    ASSERT_EQ(::sigaction(SIGPIPE, &defaut, &avant), 0);
    struct Retablir {
        const struct sigaction& avant;
        ~Retablir() { ::sigaction(SIGPIPE, &avant, nullptr); }
    } retablir{avant};
    ::close(paire_[1]);
    paire_[1] = -1;
    const TResultatEnvoi r = EnvoyerSansAttente(paire_[0], "abc", 3, false);
    EXPECT_EQ(r.Envoyes, 0);
    EXPECT_EQ(r.Erreur, EPIPE);
    EXPECT_FALSE(r.TexteErreur.empty());
    const TResultatEnvoi f = EnvoyerFichierSansAttente(paire_[0], fichier_, 0, 4);
    EXPECT_EQ(f.Erreur, EPIPE);
    EXPECT_EQ(EnvoyerSansAttente(-1, "a", 1, false).Erreur, EBADF);
    EXPECT_EQ(EnvoyerFichierSansAttente(paire_[0], -1, 0, 4).Erreur, EBADF);
}

TEST_F(SocketSystemeTest, EnvoiDUnFichier) {
    const TResultatEnvoi r = EnvoyerFichierSansAttente(paire_[0], fichier_, 2, 3);
    EXPECT_EQ(r.Envoyes, 3);
    EXPECT_FALSE(r.Echec());
    EXPECT_EQ(Recu(), "234");
    // The file's own offset is left as it was.
    EXPECT_EQ(::lseek(fichier_, 0, SEEK_CUR), 0);
    // A file shorter than asked sends what there is; at its end, nothing and no failure.
    EXPECT_EQ(EnvoyerFichierSansAttente(paire_[0], fichier_, 8, 100).Envoyes, 2);
    EXPECT_EQ(Recu(), "89");
    const TResultatEnvoi fin = EnvoyerFichierSansAttente(paire_[0], fichier_, 10, 5);
    EXPECT_EQ(fin.Envoyes, 0);
    EXPECT_FALSE(fin.Echec());
}

TEST_F(SocketSystemeTest, FermetureDeLEnvoi) {
    FermerEnvoiSocket(paire_[0]);
    char c = 0;
    EXPECT_EQ(::read(paire_[1], &c, 1), 0);  // the peer reads the end of the stream
    EXPECT_EQ(EnvoyerSansAttente(paire_[0], "a", 1, false).Erreur, EPIPE);
    EXPECT_EQ(EnvoyerFichierSansAttente(paire_[0], fichier_, 0, 1).Erreur, EPIPE);
    EXPECT_FALSE(FixerAttenteFermeture(-1, true, 0));
    EXPECT_FALSE(AutoriserDiffusion(-1));
}

// The bytes arrived and not read: none, what was sent, none once read; an invalid descriptor tells none.
TEST_F(SocketSystemeTest, OctetsRecusEnAttente) {
    EXPECT_EQ(OctetsRecusEnAttente(paire_[1]), 0);
    ASSERT_EQ(EnvoyerSansAttente(paire_[0], "abc", 3, false).Envoyes, 3);
    EXPECT_EQ(OctetsRecusEnAttente(paire_[1]), 3);
    EXPECT_EQ(Recu(), "abc");
    EXPECT_EQ(OctetsRecusEnAttente(paire_[1]), 0);
    EXPECT_EQ(OctetsRecusEnAttente(-1), 0);
}

// Dropping the bytes arrived: at most the bound asked, none when none wait, none on an invalid descriptor.
TEST_F(SocketSystemeTest, JeterOctetsRecus) {
    EXPECT_EQ(JeterOctetsRecus(paire_[1], 100), 0);
    const std::string octets(10000, 'r');
    ASSERT_EQ(EnvoyerSansAttente(paire_[0], octets.data(), octets.size(), false).Envoyes, 10000);
    EXPECT_EQ(JeterOctetsRecus(paire_[1], 6000), 6000);
    EXPECT_EQ(OctetsRecusEnAttente(paire_[1]), 4000);
    EXPECT_EQ(JeterOctetsRecus(paire_[1], 100000), 4000);
    EXPECT_EQ(OctetsRecusEnAttente(paire_[1]), 0);
    EXPECT_EQ(JeterOctetsRecus(-1, 100), 0);
}

// A socket listening on the loopback at a port the system chose; Adresse is its address.
void EcouterBoucleLocale(int& Ecoute, sockaddr_in& Adresse) {
    Ecoute = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(Ecoute, 0);
    Adresse = sockaddr_in{};
    Adresse.sin_family = AF_INET;
    Adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(Ecoute, reinterpret_cast<sockaddr*>(&Adresse), sizeof Adresse), 0);
    socklen_t longueur = sizeof Adresse;
    ASSERT_EQ(::getsockname(Ecoute, reinterpret_cast<sockaddr*>(&Adresse), &longueur), 0);
    ASSERT_EQ(::listen(Ecoute, 1), 0);
}

// The bytes the peer has not taken, over TCP on the loopback: none while the peer's buffer takes them, some
// once it is full and the peer stops reading, fewer as it reads a part, none once it has read everything; an
// invalid descriptor cannot tell. The bytes it acknowledged are the others: what its buffer holds, then
// everything.
TEST(OctetsNonPrisTcp, SuitCeQueLePairLit) {
    int ecoute = -1;
    sockaddr_in adresse{};
    ASSERT_NO_FATAL_FAILURE(EcouterBoucleLocale(ecoute, adresse));
    const int pair = ::socket(AF_INET, SOCK_STREAM, 0);
    const int petit = 16384;
    ASSERT_EQ(::setsockopt(pair, SOL_SOCKET, SO_RCVBUF, &petit, sizeof petit), 0);
    ASSERT_EQ(::connect(pair, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
    const int envoi = ::accept(ecoute, nullptr, nullptr);
    ASSERT_GE(envoi, 0);
    ::fcntl(envoi, F_SETFL, O_NONBLOCK);
    EXPECT_EQ(OctetsNonPris(envoi), 0);
    EXPECT_EQ(OctetsAcquittes(envoi), 0);
    const std::vector<char> bloc(8192, 'x');
    std::int64_t envoyes = 0;
    for (int i = 0; i < 10000; ++i) {
        const TResultatEnvoi r = EnvoyerSansAttente(envoi, bloc.data(), bloc.size(), false);
        ASSERT_FALSE(r.Echec()) << r.TexteErreur;
        if (r.Envoyes == 0) break;
        envoyes += r.Envoyes;
    }
    const std::int64_t plein = OctetsNonPris(envoi);
    EXPECT_GT(plein, 0);
    EXPECT_LE(plein, envoyes);
    EXPECT_EQ(OctetsAcquittes(envoi), envoyes - plein);
    // Reading lets the sender's queue drain as acknowledgements come back; the peer's read waits for bytes.
    std::int64_t lus = 0;
    const auto lire = [&](std::int64_t Combien) {
        char tampon[8192];
        while (Combien > 0) {
            pollfd p{pair, POLLIN, 0};
            ASSERT_EQ(::poll(&p, 1, attente_essais::kPlafondMs), 1);
            const ssize_t n = ::recv(pair, tampon, std::min<std::int64_t>(Combien, sizeof tampon), 0);
            ASSERT_GT(n, 0);
            Combien -= n;
            lus += n;
        }
    };
    lire(plein / 2 + 1);
    lire(envoyes - lus);
    // The last acknowledgements come back (the socket is writable long before: poll alone would not wait).
    const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(attente_essais::kPlafondMs);
    while (OctetsNonPris(envoi) > 0 && std::chrono::steady_clock::now() < fin)
        ::poll(nullptr, 0, 10);
    EXPECT_EQ(OctetsNonPris(envoi), 0);
    EXPECT_EQ(OctetsAcquittes(envoi), envoyes);
    EXPECT_EQ(OctetsNonPris(-1), -1);
    EXPECT_EQ(OctetsAcquittes(-1), -1);
    ::close(envoi);
    ::close(pair);
    ::close(ecoute);
}

// A connection is broken only once the system has ended it without this side: the peer's reset, not its end
// of input.
TEST(ConnexionRompueTcp, SeulUnPairQuiReinitialiseLaRompt) {
    struct TCas {
        const char* Nom;
        bool Reinitialiser;  // else the peer shuts its sending side down
    };
    for (const TCas& cas : {TCas{"end of input", false}, TCas{"reset", true}}) {
        int ecoute = -1;
        sockaddr_in adresse{};
        ASSERT_NO_FATAL_FAILURE(EcouterBoucleLocale(ecoute, adresse));
        int pair = ::socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_EQ(::connect(pair, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
        const int envoi = ::accept(ecoute, nullptr, nullptr);
        ASSERT_GE(envoi, 0);
        // Bytes the peer has not read: a reset loses them.
        const std::vector<char> bloc(4096, 'x');
        ASSERT_EQ(EnvoyerSansAttente(envoi, bloc.data(), bloc.size(), false).Envoyes, 4096);
        EXPECT_FALSE(ConnexionRompue(envoi)) << cas.Nom;
        if (cas.Reinitialiser) {
            const linger l{1, 0};
            ASSERT_EQ(::setsockopt(pair, SOL_SOCKET, SO_LINGER, &l, sizeof l), 0);
            ::close(pair);
            pair = -1;
        } else {
            ASSERT_EQ(::shutdown(pair, SHUT_WR), 0);
        }
        pollfd p{envoi, POLLIN, 0};
        ASSERT_EQ(::poll(&p, 1, attente_essais::kPlafondMs), 1) << cas.Nom;
        EXPECT_EQ(ConnexionRompue(envoi), cas.Reinitialiser) << cas.Nom;
        ::close(envoi);
        if (pair >= 0) ::close(pair);
        ::close(ecoute);
    }
    EXPECT_FALSE(ConnexionRompue(-1));
}

}  // namespace
}  // namespace plateforme

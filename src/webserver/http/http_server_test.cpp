#include "webserver/http/http_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "foundation/results/limiteur_lignes.h"
#include "foundation/results/puits_erreurs.h"
#include "foundation/services/minuterie.h"
#include "platform/streams/flux_memoire.h"
#include "webserver/http/banc_http_test.h"

namespace {

// A client on the test's own event loop.
class TClientTest {
  public:
    // TamponReception > 0: the kernel's receive buffer of the client is set to it before connecting, so
    // that a client that stops reading holds little (the system's default may take megabytes).
    explicit TClientTest(std::uint16_t port, int TamponReception = 0) {
        QObject::connect(&socket_, &QTcpSocket::readyRead,
                         [this] { Recu += socket_.readAll().toStdString(); });
        QObject::connect(&socket_, &QTcpSocket::disconnected, [this] { Ferme = true; });
        QObject::connect(&socket_, &QTcpSocket::connected, [this] { Connecte = true; });
        if (TamponReception <= 0) {
            socket_.connectToHost(QHostAddress::LocalHost, port);
            AttendreQue([this] { return Connecte; });
            return;
        }
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        EXPECT_EQ(::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &TamponReception, sizeof(TamponReception)), 0);
        sockaddr_in adresse{};
        adresse.sin_family = AF_INET;
        adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        adresse.sin_port = htons(port);
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&adresse), sizeof(adresse)), 0);
        Connecte = socket_.setSocketDescriptor(fd);
    }
    void Envoyer(const std::string& octets) {
        socket_.write(octets.data(), static_cast<qint64>(octets.size()));
        socket_.flush();
    }
    // Waits until Texte has arrived (whole answers end with known bytes).
    bool Attendre(const std::string& texte) {
        return AttendreQue([&] { return Recu.find(texte) != std::string::npos; });
    }
    bool AttendreFermeture() {
        return AttendreQue([this] { return Ferme; });
    }
    QTcpSocket& Socket() { return socket_; }

    std::string Recu;
    bool Ferme = false;
    bool Connecte = false;

  private:
    QTcpSocket socket_;
};

// A connection made by the system from the loopback address Source to the server, before the server accepts
// it (the listen queue takes it), then made non-blocking. Closed by the destructor.
class TConnexionBrute {
  public:
    // TamponReception > 0: the kernel's receive buffer, set before connecting (a peer that holds little).
    // Segment > 0: the largest segment of the connection (1460: Ethernet's), so that the server's system
    // holds what a network connection's would, not the loopback's megabytes.
    TConnexionBrute(const char* Source, std::uint16_t Port, int TamponReception = 0, int Segment = 0)
        : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        if (TamponReception > 0)
            EXPECT_EQ(::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &TamponReception, sizeof(TamponReception)), 0);
        if (Segment > 0) EXPECT_EQ(::setsockopt(fd_, IPPROTO_TCP, TCP_MAXSEG, &Segment, sizeof(Segment)), 0);
        sockaddr_in locale{};
        locale.sin_family = AF_INET;
        EXPECT_EQ(::inet_pton(AF_INET, Source, &locale.sin_addr), 1);
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&locale), sizeof(locale)), 0);
        sockaddr_in adresse{};
        adresse.sin_family = AF_INET;
        adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        adresse.sin_port = htons(Port);
        EXPECT_EQ(::connect(fd_, reinterpret_cast<sockaddr*>(&adresse), sizeof(adresse)), 0);
        ::fcntl(fd_, F_SETFL, O_NONBLOCK);
    }
    ~TConnexionBrute() {
        if (fd_ >= 0) ::close(fd_);
    }
    void Envoyer(const std::string& Octets) {
        EXPECT_EQ(::send(fd_, Octets.data(), Octets.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(Octets.size()));
    }
    // Shuts the sending side down: the server reads the end of the stream (as nc -N and scripts do).
    void FermerEnvoi() { EXPECT_EQ(::shutdown(fd_, SHUT_WR), 0); }
    // Closes with a reset (the connection torn down, as a client killed or a tab closed mid-download).
    void Reinitialiser() {
        const linger l{1, 0};
        EXPECT_EQ(::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &l, sizeof l), 0);
        ::close(fd_);
        fd_ = -1;
    }
    TConnexionBrute(const TConnexionBrute&) = delete;
    TConnexionBrute& operator=(const TConnexionBrute&) = delete;
    // Reads what has arrived; true once the server has closed the connection.
    bool Fermee() {
        char tampon[1024];
        for (;;) {
            const ssize_t n = ::recv(fd_, tampon, sizeof(tampon), 0);
            if (n > 0) {
                Recu.append(tampon, static_cast<std::size_t>(n));
                continue;
            }
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) fermee_ = true;
            return fermee_;
        }
    }
    // The bytes that have arrived and are not read yet (the system's receive queue).
    std::int64_t Arrives() const {
        int n = 0;
        return ::ioctl(fd_, FIONREAD, &n) == 0 ? n : -1;
    }
    // Reads at most Max of the bytes that have arrived.
    void Lire(std::size_t Max) {
        char tampon[4096];
        while (Max > 0) {
            const ssize_t n = ::recv(fd_, tampon, std::min(sizeof(tampon), Max), 0);
            if (n > 0) {
                Recu.append(tampon, static_cast<std::size_t>(n));
                Max -= static_cast<std::size_t>(n);
                continue;
            }
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) fermee_ = true;
            return;
        }
    }
    // True when the bytes that have arrived, read or not, begin with Debut (those not read stay unread).
    bool Commence(const std::string& Debut) {
        if (Recu.size() >= Debut.size()) return Recu.compare(0, Debut.size(), Debut) == 0;
        std::string vu(Debut.size(), '\0');
        const ssize_t n = ::recv(fd_, vu.data(), vu.size(), MSG_PEEK);
        return n == static_cast<ssize_t>(vu.size()) && vu == Debut;
    }
    std::string Recu;

  private:
    int fd_;
    bool fermee_ = false;
};

// The body of an answer whose header ended with an empty line; empty when it has not come whole.
std::string Corps(const std::string& Reponse) {
    const std::size_t fin = Reponse.find("\r\n\r\n");
    return fin == std::string::npos ? std::string() : Reponse.substr(fin + 4);
}

// Puts Serveur on a clock of the test's, moved by hand; returns it (the server owns it).
THorlogeTest* HorlogeDeTest(THttpServer& Serveur) {
    auto h = std::make_unique<THorlogeTest>();
    THorlogeTest* horloge = h.get();
    Serveur.SetHorloge(std::move(h));
    return horloge;
}

// The request of the answer that ServirEnMemoire composes, on a connection kept alive.
const std::string kRequeteMemoire = "GET /memoire HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n";

// Each of Lecteurs reads what a reader taking OctetsParMs bytes a millisecond since Debut may have read.
void PomperLecteurs(std::vector<std::unique_ptr<TConnexionBrute>>& Lecteurs, const QElapsedTimer& Debut,
                    std::int64_t OctetsParMs) {
    for (auto& l : Lecteurs) {
        const std::int64_t permis = Debut.elapsed() * OctetsParMs - static_cast<std::int64_t>(l->Recu.size());
        if (permis > 0) l->Lire(static_cast<std::size_t>(permis));
    }
}

// Each of Lecteurs then reads at full speed until its answer has come whole: its body is Attendu, and the
// connection stays open. The cap is three minutes: sixteen answers of several megabytes read through the
// sanitizers' server on a loaded machine took most of a minute.
void LireReponsesEntieres(std::vector<std::unique_ptr<TConnexionBrute>>& Lecteurs,
                          const std::string& Attendu) {
    ASSERT_TRUE(AttendreQue(
        [&] {
            for (auto& l : Lecteurs) {
                l->Lire(Attendu.size());
                if (Corps(l->Recu).size() < Attendu.size()) return false;
            }
            return true;
        },
        180000));
    for (auto& l : Lecteurs) {
        EXPECT_EQ(Corps(l->Recu), Attendu);
        EXPECT_FALSE(l->Fermee());
    }
}

// A timer that never fires: with a clock that stays still, a capped minute stays in progress until the test
// ends it.
class TMinuterieArretee : public IMinuterie {
  public:
    void Planifier(const void*, std::int64_t, TAction) override {}
    void Annuler(const void*) override {}
    void Retirer(const void*) override {}
};

// A cap of the server's lines whose minute lasts as long as the test.
class TLimiteurArrete : public TLimiteurLignes {
  public:
    TLimiteurArrete(const char* Prefixe, int MaxParMotif)
        : TLimiteurLignes(
              Prefixe, MaxParMotif, [] { return std::int64_t{0}; }, &minuterie_) {}

  private:
    static inline TMinuterieArretee minuterie_;
};

// A sink that writes each error to a file it opens for the line and closes after, as the program's error
// journal does: it needs a free descriptor for each line.
class TPuitsFichierParLigne : public IPuitsErreurs {
  public:
    explicit TPuitsFichierParLigne(std::string Fichier)
        : fichier_(std::move(Fichier)), remplacement_(*this) {}
    void Recevoir(const TErreurSignalee& Erreur) override {
        const std::lock_guard<std::mutex> garde(verrou_);
        const int fd = ::open(fichier_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) return;
        const std::string ligne = Erreur.Texte + "\n";
        EXPECT_EQ(::write(fd, ligne.data(), ligne.size()), static_cast<ssize_t>(ligne.size()));
        ::close(fd);
    }
    // The lines that reached the file, in order.
    std::vector<std::string> Lignes() const {
        const std::lock_guard<std::mutex> garde(verrou_);
        std::vector<std::string> lignes;
        std::ifstream fichier(fichier_);
        for (std::string ligne; std::getline(fichier, ligne);)
            lignes.push_back(ligne);
        return lignes;
    }

  private:
    const std::string fichier_;
    mutable std::mutex verrou_;
    TRemplacementPuitsErreurs remplacement_;
};

std::uint16_t PortLibre() {
    QTcpServer essai;
    essai.listen(QHostAddress::LocalHost, 0);
    return essai.serverPort();
}

class ServeurHttp : public ::testing::Test {
  protected:
    ServeurHttp() {
        serveur.SetDocDir(dossier.DocDir());
        serveur.SetAddr("127.0.0.1");
        serveur.SetPort("0");
    }

    // Answers GET /memoire with Corps (which outlives the server's use of it) composed in memory, as the
    // function calls and exports are: one stream of the status line, the header and the body.
    void ServirEnMemoire(const std::string& Corps) {
        serveur.OnGetDocument = [&Corps](THttpServer&, THttpConnection& c, THttpGetFlag& Flag) {
            if (c.Path != "/memoire") return;
            Flag = hgWillSendMySelf;
            const std::string entete = c.Version +
                                       " 200 OK\r\nContent-Length: " + std::to_string(Corps.size()) +
                                       "\r\nConnection: Keep-Alive\r\n\r\n";
            auto flux = std::make_unique<plateforme::TMemoryStream>();
            flux->WriteBuffer(entete.data(), static_cast<std::int64_t>(entete.size()));
            flux->WriteBuffer(Corps.data(), static_cast<std::int64_t>(Corps.size()));
            flux->SetPosition(0);
            c.DocStream = std::move(flux);
            c.SendStream();
        };
    }

    // The server started on the test's clock (returned), answering GET /memoire with Corps (ServirEnMemoire),
    // the answers that wait for their peers bounded to MemoireMax bytes in memory and DisqueMax on disk (0:
    // nothing goes to disk, the rule for what the disk does not take), its connections dropped at that
    // bound said through Abandons.
    THorlogeTest* DemarrerEnMemoire(const std::string& Corps, std::int64_t MemoireMax,
                                    TLimiteurLignes& Abandons, std::int64_t DisqueMax = 0) {
        THorlogeTest* horloge = HorlogeDeTest(serveur);
        serveur.LimiteurJournal = &Abandons;
        serveur.Limites.MemoireReponsesMax = MemoireMax;
        serveur.Limites.DisqueReponsesMax = DisqueMax;
        ServirEnMemoire(Corps);
        serveur.Start();
        return horloge;
    }

    TDossierHttp dossier;
    THttpServer serveur;
};

TEST(ServeurHttpProprietes, ValeursParDefaut) {
    THttpServer serveur;
    EXPECT_EQ(serveur.Addr(), "0.0.0.0");
    EXPECT_EQ(serveur.Port(), "80");
    EXPECT_EQ(serveur.MaxClients, 0);
    EXPECT_EQ(serveur.ListenBacklog, 5);
    EXPECT_EQ(serveur.DocDir(), "c:\\wwwroot");
    EXPECT_EQ(serveur.TemplateDir, "c:\\wwwroot\\templates");
    EXPECT_EQ(serveur.DefaultDoc, "index.html");
    EXPECT_EQ(serveur.LingerOnOff, wsLingerNoSet);
    EXPECT_EQ(serveur.Statut, 0);
    EXPECT_TRUE(serveur.Rep);
    EXPECT_TRUE(serveur.deflate);
    EXPECT_EQ(serveur.FluxEntrantTotal, 0u);
    EXPECT_EQ(THttpServer::SrcVersion(), "1.40");
    EXPECT_FALSE(serveur.Ecoute());
    EXPECT_EQ(serveur.Limites.ConnexionsParAdresseMax, 256);

    serveur.SetDocDir("/srv/www/");
    EXPECT_EQ(serveur.DocDir(), "/srv/www");
    serveur.SetDocDir("/srv/./www/../web");
    EXPECT_EQ(serveur.DocDir(), "/srv/web");
    // Stopped, a new port is only stored.
    serveur.SetPort("8081");
    EXPECT_EQ(serveur.Port(), "8081");
    EXPECT_FALSE(serveur.Ecoute());
}

TEST_F(ServeurHttp, SertLesDocumentsEtGardeLaConnexion) {
    std::vector<THttpConnection*> connectes;
    int finies = 0;
    serveur.deflate = false;
    serveur.Statut = 0;
    serveur.OnClientConnect = [&](THttpServer&, THttpConnection& c, int) {
        EXPECT_EQ(c.Statut, 0);
        EXPECT_TRUE(c.Rep);
        EXPECT_FALSE(c.deflate);
        EXPECT_EQ(c.DocDir, dossier.DocDir());
        connectes.push_back(&c);
    };
    serveur.OnHttpRequestDone = [&](THttpServer&, THttpConnection&) { ++finies; };
    int demarre = 0;
    serveur.OnServerStarted = [&](THttpServer&) { ++demarre; };
    serveur.Start();
    EXPECT_EQ(demarre, 1);
    ASSERT_TRUE(serveur.Ecoute());
    ASSERT_NE(serveur.PortEcoute(), 0);

    TClientTest client(serveur.PortEcoute());
    ASSERT_TRUE(client.Connecte);
    client.Envoyer("GET /a.txt HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n");
    ASSERT_TRUE(client.Attendre("bonjour"));
    EXPECT_EQ(client.Recu.rfind("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 7\r\n", 0),
              0u);
    ASSERT_TRUE(AttendreQue([&] { return finies == 1; }));
    EXPECT_EQ(connectes.size(), 1u);
    EXPECT_EQ(serveur.ClientCount(), 1u);

    // Pipelined requests are answered in order on the same connection, the last one closes it.
    client.Recu.clear();
    client.Envoyer(
        "GET /absent HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\nGET / HTTP/1.1\r\nHost: "
        "h\r\nConnection: "
        "keep-alive\r\n\r\n"
        "GET /a.txt HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n");
    ASSERT_TRUE(client.AttendreFermeture());
    const std::size_t p404 = client.Recu.find("404 Not Found");
    const std::size_t pIndex = client.Recu.find("accueil");
    const std::size_t pTexte = client.Recu.find("bonjour");
    EXPECT_NE(p404, std::string::npos);
    EXPECT_LT(p404, pIndex);
    EXPECT_LT(pIndex, pTexte);
    EXPECT_EQ(connectes.size(), 1u);
    EXPECT_TRUE(AttendreQue([&] { return serveur.ClientCount() == 0; }));
}

// A large file leaves straight from the system when the socket takes it and through the send buffer when
// it does not: the bytes arrive whole and in order, on a kept-alive connection, ranges and deflate included.
TEST_F(ServeurHttp, GrosFichierEntierEtEnOrdre) {
    // 12 MiB under the sanitizers on a loaded machine can take longer than the usual wait: the bound only
    // ends a test that has already failed.
    constexpr int kAttenteGrosFichierMs = 60000;
    std::string contenu(12 << 20, '\0');
    for (std::size_t i = 0; i < contenu.size(); ++i)
        contenu[i] = static_cast<char>((i * 7919) >> 5);
    TDossierHttp::Ecrire(dossier.DocDir() + "/gros.bin", contenu);
    serveur.Start();
    // A small receive buffer: when the client stops reading, the kernel cannot take the whole file.
    TClientTest client(serveur.PortEcoute(), 16 * 1024);
    const std::string entete =
        "HTTP/1.1 200 OK\r\nContent-Type: application/binary\r\nContent-Length: 12582912\r\n";
    for (int fois = 0; fois < 2; ++fois) {
        client.Recu.clear();
        client.Envoyer("GET /gros.bin HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n");
        ASSERT_TRUE(AttendreQue(
            [&] {
                const std::size_t fin = client.Recu.find("\r\n\r\n");
                return fin != std::string::npos && client.Recu.size() >= fin + 4 + contenu.size();
            },
            kAttenteGrosFichierMs));
        EXPECT_EQ(client.Recu.rfind(entete, 0), 0u);
        EXPECT_TRUE(client.Recu.substr(client.Recu.find("\r\n\r\n") + 4) == contenu);
    }
    // A client that stops reading for a while: the system takes nothing, then part of a chunk.
    client.Recu.clear();
    client.Socket().setReadBufferSize(1);
    client.Envoyer("GET /gros.bin HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n");
    ASSERT_TRUE(AttendreQue(
        [&] { return serveur.ClientCount() == 1 && serveur.Client(0).Socket()->EnAttente() > 0; }));
    client.Socket().setReadBufferSize(0);
    client.Recu += client.Socket().readAll().toStdString();
    ASSERT_TRUE(AttendreQue(
        [&] {
            const std::size_t fin = client.Recu.find("\r\n\r\n");
            return fin != std::string::npos && client.Recu.size() >= fin + 4 + contenu.size();
        },
        kAttenteGrosFichierMs));
    EXPECT_TRUE(client.Recu.substr(client.Recu.find("\r\n\r\n") + 4) == contenu);

    client.Recu.clear();
    client.Envoyer(
        "GET /gros.bin HTTP/1.1\r\nHost: h\r\nConnection: close\r\nRange: bytes=1000000-1999999\r\n\r\n");
    ASSERT_TRUE(client.AttendreFermeture());
    EXPECT_TRUE(client.Recu.substr(client.Recu.find("\r\n\r\n") + 4) == contenu.substr(1000000, 1000000));
}

TEST_F(ServeurHttp, ChangerLePortRedemarreLEcoute) {
    serveur.Start();
    const std::uint16_t premier = serveur.PortEcoute();
    const std::uint16_t libre = PortLibre();
    serveur.SetPort(std::to_string(libre));
    EXPECT_TRUE(serveur.Ecoute());
    EXPECT_EQ(serveur.PortEcoute(), libre);
    EXPECT_NE(premier, libre);
    TClientTest client(libre);
    client.Envoyer("GET /a.txt HTTP/1.0\r\n\r\n");
    EXPECT_TRUE(client.Attendre("bonjour"));
    // The same value changes nothing.
    serveur.SetPort(std::to_string(libre));
    EXPECT_EQ(serveur.PortEcoute(), libre);
}

TEST_F(ServeurHttp, UneAdresseOccupeeLeveEtLeServeurResteArrete) {
    QTcpServer occupant;
    ASSERT_TRUE(occupant.listen(QHostAddress::LocalHost, 0));
    serveur.SetPort(std::to_string(occupant.serverPort()));
    EXPECT_THROW(serveur.Start(), ESocketException);
    EXPECT_FALSE(serveur.Ecoute());
    serveur.SetPort("un-service-qui-n-existe-pas");
    EXPECT_THROW(serveur.Start(), ESocketException);
    serveur.SetPort("0");
    serveur.SetAddr("pas une adresse");
    EXPECT_THROW(serveur.Start(), ESocketException);
}

TEST_F(ServeurHttp, StopLacheChaqueClient) {
    int arrete = 0;
    serveur.OnServerStopped = [&](THttpServer&) { ++arrete; };
    serveur.Start();
    TClientTest a(serveur.PortEcoute());
    TClientTest b(serveur.PortEcoute());
    ASSERT_TRUE(AttendreQue([&] { return serveur.ClientCount() == 2; }));
    serveur.Stop();
    EXPECT_EQ(arrete, 1);
    EXPECT_FALSE(serveur.Ecoute());
    EXPECT_TRUE(a.AttendreFermeture());
    EXPECT_TRUE(b.AttendreFermeture());
    EXPECT_EQ(serveur.ClientCount(), 0u);
}

// A client that shuts its sending side down after its requests gets every answer whole and byte-exact, then
// the close: the end of its input ends the reading, not the answers. Its small receive buffer keeps most of
// each answer on the server's side when the end of input arrives.
TEST_F(ServeurHttp, UnClientQuiFermeSonEnvoiRecoitChaqueReponseEntiere) {
    // Megabytes under the sanitizers on busy cores: the cap only ends a test that has already failed.
    constexpr int kAttenteMs = 5 * 60000;
    struct TCas {
        const char* Nom;
        std::size_t Taille;
        int Requetes;
    };
    const TCas cas[] = {
        {"one GET of 5 MB", 5 << 20, 1},
        {"200 pipelined GETs of 73 KB", 73 * 1024, 200},
    };
    serveur.Start();
    for (const TCas& c : cas) {
        std::string contenu(c.Taille, '\0');
        for (std::size_t i = 0; i < contenu.size(); ++i)
            contenu[i] = static_cast<char>((i * 7919) >> 5);
        TDossierHttp::Ecrire(dossier.DocDir() + "/demi.bin", contenu);
        TConnexionBrute client("127.0.0.1", serveur.PortEcoute(), 16 * 1024, 1460);
        std::string requetes;
        for (int i = 0; i < c.Requetes; ++i)
            requetes += "GET /demi.bin HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n";
        client.Envoyer(requetes);
        client.FermerEnvoi();
        ASSERT_TRUE(AttendreQue([&] { return client.Fermee(); }, kAttenteMs)) << c.Nom;
        // The answers one after the other, each whole, and nothing after the last.
        std::size_t debut = 0;
        int entieres = 0;
        for (; entieres < c.Requetes; ++entieres) {
            const std::size_t fin = client.Recu.find("\r\n\r\n", debut);
            if (fin == std::string::npos || client.Recu.compare(debut, 15, "HTTP/1.1 200 OK") != 0) break;
            if (client.Recu.compare(fin + 4, contenu.size(), contenu) != 0) break;
            debut = fin + 4 + contenu.size();
        }
        EXPECT_EQ(entieres, c.Requetes) << c.Nom << ": " << client.Recu.size() << " bytes received";
        EXPECT_EQ(debut, client.Recu.size()) << c.Nom;
    }
}

// An answer cut by the peer's reset or by the server's stop is journaled with the cause, as the deadlines'
// drops are. The client's small receive buffer keeps most of the 8 MiB answer on the server's side.
TEST_F(ServeurHttp, UneReponseCoupeeParLePairOuLArretEstJournalisee) {
    TDossierHttp::Ecrire(dossier.DocDir() + "/gros.bin", std::string(8 << 20, 'c'));
    struct TCas {
        const char* Nom;
        bool Reinitialiser;  // else the server stops
        const char* Ligne;
    };
    const TCas cas[] = {
        {"the peer resets", true, "abandonnée au départ du pair : réponse en attente, "},
        {"the server stops", false, "abandonnée à l'arrêt du serveur : réponse en attente, "},
    };
    TPuitsErreursCollecteur puits;
    TLimiteurLignes limiteur("Connexions HTTP abandonnées : ", 100);
    serveur.LimiteurJournal = &limiteur;
    for (const TCas& c : cas) {
        puits.Vider();
        serveur.Start();
        auto client = std::make_unique<TConnexionBrute>("127.0.0.1", serveur.PortEcoute(), 16 * 1024, 1460);
        client->Envoyer("GET /gros.bin HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n");
        ASSERT_TRUE(AttendreQue([&] {
            return serveur.ClientCount() == 1 && serveur.Client(0).DocStream != nullptr &&
                   serveur.Client(0).Socket()->EnAttentePair() > 0;
        })) << c.Nom;
        if (c.Reinitialiser) {
            client->Reinitialiser();
            ASSERT_TRUE(AttendreQue([&] { return serveur.ClientCount() == 0; })) << c.Nom;
        } else {
            serveur.Stop();
        }
        const std::vector<std::string> lignes = puits.Textes();
        ASSERT_EQ(lignes.size(), 1u) << c.Nom;
        EXPECT_NE(lignes[0].find(c.Ligne), std::string::npos) << lignes[0];
        client.reset();
        serveur.Stop();
    }
}

// The count of a drop line is what the peer misses: every byte of the answer its system had not
// acknowledged, those the server's system still held for it included. A peer that resets after the whole
// answer was handed to the system has lost what that system held; a reader still receiving at the server's
// stop gets no byte past the count (the connection is reset, not closed with the system's queue delivered
// after the line).
// At the server's stop, the lines its caps left out in the minutes in progress are counted at once, whatever
// their cause: the drops of the stop itself past the tenth, and minutes of other causes begun before.
TEST_F(ServeurHttp, LArretEcritLesComptesDesMinutesEnCours) {
    TDossierHttp::Ecrire(dossier.DocDir() + "/gros.bin", std::string(8 << 20, 'c'));
    TLimiteurArrete abandons("Connexions HTTP abandonnées : ", THttpConnection::kLignesAbandonParMinute);
    TLimiteurArrete refus("Connexions HTTP refusées : ", THttpServer::kLignesRefusParMinute);
    TLimiteurArrete ressources("Serveur HTTP : ", THttpServer::kLignesRefusParMinute);
    serveur.LimiteurJournal = &abandons;
    serveur.LimiteurRefus = &refus;
    serveur.LimiteurRessources = &ressources;
    TPuitsErreursCollecteur puits;
    const auto signaler = [](const std::string& l) { SignalerErreur("HTTP", l); };
    struct TAvant {
        TLimiteurLignes& Limiteur;
        const char* Motif;
        int Lignes;
    };
    for (const TAvant& a :
         {TAvant{abandons, "délai d'écriture", 12}, TAvant{refus, "plafond par adresse", 11},
          TAvant{ressources, "descripteurs épuisés", 13}})
        for (int i = 0; i < a.Lignes; ++i)
            a.Limiteur.Journaliser(a.Motif, "ligne", signaler);
    serveur.Start();
    // Fifteen readers whose answers the stop cuts (their small receive buffers keep most of the 8 MiB on the
    // server's side).
    std::vector<std::unique_ptr<TConnexionBrute>> lecteurs;
    for (std::size_t i = 0; i < 15; ++i) {
        lecteurs.push_back(
            std::make_unique<TConnexionBrute>("127.0.0.1", serveur.PortEcoute(), 16 * 1024, 1460));
        lecteurs.back()->Envoyer("GET /gros.bin HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n");
        // One at a time: the listen queue holds few.
        ASSERT_TRUE(AttendreQue([&] { return serveur.ClientCount() == i + 1; }));
    }
    ASSERT_TRUE(AttendreQue([&] {
        if (serveur.ClientCount() != lecteurs.size()) return false;
        for (std::size_t i = 0; i < serveur.ClientCount(); ++i)
            if (serveur.Client(i).DocStream == nullptr || serveur.Client(i).Socket()->EnAttentePair() == 0)
                return false;
        return true;
    }));
    puits.Vider();
    serveur.Stop();
    const std::vector<std::string> lignes = puits.Textes();
    ASSERT_EQ(lignes.size(), 14u) << ::testing::PrintToString(lignes);
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_EQ(lignes[i].rfind(
                      "connexion de 127.0.0.1 abandonnée à l'arrêt du serveur : réponse en attente, ", 0),
                  0u)
            << lignes[i];
    const std::vector<std::string> comptes(lignes.begin() + 10, lignes.end());
    for (const char* compte :
         {"Connexions HTTP abandonnées : arrêt du serveur : 5 ligne(s) semblable(s) omise(s) en une minute",
          "Connexions HTTP abandonnées : délai d'écriture : 2 ligne(s) semblable(s) omise(s) en une minute",
          "Connexions HTTP refusées : plafond par adresse : 1 ligne(s) semblable(s) omise(s) en une minute",
          "Serveur HTTP : descripteurs épuisés : 3 ligne(s) semblable(s) omise(s) en une minute"})
        EXPECT_NE(std::find(comptes.begin(), comptes.end(), compte), comptes.end())
            << compte << " in " << ::testing::PrintToString(comptes);
}

TEST_F(ServeurHttp, UneLigneDAbandonCompteCeQueLePairNAPasAcquitte) {
    struct TCas {
        const char* Nom;
        std::size_t Taille;  // of the file
        bool DansLeSysteme;  // the event comes once the system holds the whole answer; else while it is sent
        bool Reinitialiser;  // the event: the peer resets; else the server stops
        const char* Ligne;   // nullptr: no line, the reader gets the whole answer
    };
    const TCas cas[] = {
        {"reset, the answer wholly in the system", 40 * 1024, true, true,
         "connexion de 127.0.0.1 abandonnée au départ du pair : réponse en attente, "},
        {"stop while the reader receives", 4 << 20, false, false,
         "connexion de 127.0.0.1 abandonnée à l'arrêt du serveur : réponse en attente, "},
        // The system delivers what it holds after the close: nothing is lost, nothing is said.
        {"stop, the answer wholly in the system", 40 * 1024, true, false, nullptr},
    };
    TPuitsErreursCollecteur puits;
    TLimiteurLignes limiteur("Connexions HTTP abandonnées : ", 100);
    serveur.LimiteurJournal = &limiteur;
    for (const TCas& c : cas) {
        puits.Vider();
        TDossierHttp::Ecrire(dossier.DocDir() + "/f.bin", std::string(c.Taille, 'f'));
        serveur.Start();
        auto client = std::make_unique<TConnexionBrute>("127.0.0.1", serveur.PortEcoute(), 16 * 1024, 1460);
        client->Envoyer("GET /f.bin HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n");
        ASSERT_TRUE(AttendreQue([&] {
            if (serveur.ClientCount() != 1) return false;
            const THttpConnection& connexion = serveur.Client(0);
            if (c.DansLeSysteme)
                return connexion.DocStream == nullptr && connexion.Socket()->EnAttente() == 0 &&
                       connexion.Socket()->NonPrisParPair() > 0;
            // Everything that has arrived is acknowledged (a peer's system may delay its acknowledgements).
            return connexion.DocStream != nullptr && connexion.Socket()->EnAttentePair() > 0 &&
                   connexion.Socket()->PrisParPair() == client->Arrives();
        })) << c.Nom;
        if (c.Reinitialiser) {
            client->Reinitialiser();
            ASSERT_TRUE(AttendreQue([&] { return serveur.ClientCount() == 0; })) << c.Nom;
        } else {
            serveur.Stop();
        }
        const std::vector<std::string> lignes = puits.Textes();
        std::int64_t nonRemis = 0;
        if (c.Ligne == nullptr) {
            EXPECT_TRUE(lignes.empty()) << c.Nom << ": " << lignes.front();
        } else {
            ASSERT_EQ(lignes.size(), 1u) << c.Nom;
            ASSERT_EQ(lignes[0].rfind(c.Ligne, 0), 0u) << lignes[0];
            nonRemis = std::stoll(lignes[0].substr(std::string(c.Ligne).size()));
            EXPECT_GT(nonRemis, 0) << lignes[0];
            EXPECT_LE(nonRemis, static_cast<std::int64_t>(c.Taille)) << lignes[0];
        }
        if (!c.Reinitialiser) {
            // What the reader gets after the stop, and what the line says it missed, make the answer.
            ASSERT_TRUE(AttendreQue([&] { return client->Fermee(); }, 60000)) << c.Nom;
            const std::size_t entete = client->Recu.find("\r\n\r\n") + 4;
            ASSERT_GT(entete, 4u);
            EXPECT_EQ(static_cast<std::int64_t>(client->Recu.size()) + nonRemis,
                      static_cast<std::int64_t>(entete + c.Taille))
                << c.Nom << ": " << client->Recu.size() << " bytes received";
        }
        client.reset();
        serveur.Stop();
    }
}

// The per-address cap counts the connections of an address: busy ones and new silent ones refuse the
// newcomer, idle kept-alive ones of the same address are closed for it, the longest idle first.
TEST_F(ServeurHttp, PlafondParAdresseEtMaxClients) {
    HorlogeDeTest(serveur);
    serveur.Limites.ConnexionsParAdresseMax = 2;
    // None held past the cap: the newcomer without room gets the busy answer at once.
    serveur.Limites.NouveauxAuPlafondMax = 0;
    serveur.Start();
    TClientTest servi(serveur.PortEcoute());
    ASSERT_TRUE(AttendreQue([&] { return serveur.ClientCount() == 1; }));
    TClientTest a(serveur.PortEcoute());
    ASSERT_TRUE(AttendreQue([&] { return serveur.ClientCount() == 2; }));
    // A connection in the middle of a request is busy; the one answered and kept alive gives way.
    EXPECT_FALSE(serveur.Client(0).Inactive());
    a.Envoyer("GET /a.txt HTTP/1.1\r\n");
    ASSERT_TRUE(AttendreQue([&] { return !serveur.Client(1).RequestLine.empty(); }));
    servi.Envoyer("GET /a.txt HTTP/1.1\r\nHost: h\r\n\r\n");
    ASSERT_TRUE(servi.Attendre("bonjour"));
    ASSERT_TRUE(AttendreQue([&] { return serveur.Client(0).Inactive(); }));
    TClientTest b(serveur.PortEcoute());
    ASSERT_TRUE(servi.AttendreFermeture());
    b.Envoyer("GET /a.txt HTTP/1.1\r\n");
    ASSERT_TRUE(AttendreQue([&] {
        return serveur.ClientCount() == 2 && !serveur.Client(0).RequestLine.empty() &&
               !serveur.Client(1).RequestLine.empty();
    }));
    TClientTest c(serveur.PortEcoute());
    ASSERT_TRUE(c.AttendreFermeture());
    EXPECT_EQ(c.Recu, THttpServer::ReponseOccupe());
    // The busy answer tells the client when to come back, and that the connection closes.
    EXPECT_EQ(c.Recu.rfind("HTTP/1.0 503 Service Unavailable\r\n", 0), 0u);
    EXPECT_NE(c.Recu.find("\r\nRetry-After: 10\r\n"), std::string::npos);
    EXPECT_NE(c.Recu.find("\r\nConnection: close\r\n"), std::string::npos);
    // Its body is a short page in the site's language, with a title, its charset and its length announced.
    const std::string corps = c.Recu.substr(c.Recu.find("\r\n\r\n") + 4);
    EXPECT_NE(c.Recu.find("\r\nContent-Length: " + std::to_string(corps.size()) + "\r\n"), std::string::npos);
    EXPECT_NE(c.Recu.find("\r\nContent-Type: text/html; charset=utf-8\r\n"), std::string::npos);
    EXPECT_NE(corps.find("<html lang=\"fr\">"), std::string::npos) << corps;
    EXPECT_NE(corps.find("<title>Serveur occupé</title>"), std::string::npos) << corps;
    // Answered and kept alive, a and then b become idle: each newcomer takes the place of the longest idle.
    a.Envoyer("Host: h\r\n\r\n");
    ASSERT_TRUE(a.Attendre("bonjour"));
    b.Envoyer("Host: h\r\n\r\n");
    ASSERT_TRUE(b.Attendre("bonjour"));
    TClientTest d(serveur.PortEcoute());
    ASSERT_TRUE(a.AttendreFermeture());
    d.Envoyer("GET /a.txt HTTP/1.1\r\nHost: h\r\n\r\n");
    ASSERT_TRUE(d.Attendre("bonjour"));
    EXPECT_FALSE(b.Ferme);
    TClientTest e(serveur.PortEcoute());
    ASSERT_TRUE(b.AttendreFermeture());
    EXPECT_FALSE(d.Ferme);
    ASSERT_TRUE(AttendreQue([&] { return serveur.ClientCount() == 2; }));

    serveur.Limites.ConnexionsParAdresseMax = 0;
    serveur.MaxClients = 2;
    TClientTest f(serveur.PortEcoute());
    ASSERT_TRUE(f.AttendreFermeture());
    EXPECT_EQ(f.Recu, THttpServer::ReponseOccupe());
}

// At its address's cap, a newcomer takes the place of an idle kept-alive connection of that address (the
// longest idle first), never that of a new one that has sent nothing, however long it has waited (a browser
// writes its request on a connection it opened ahead seconds later, and would lose it), nor that of a busy
// one: otherwise it gets the busy answer and the address's connections stay.
TEST(ServeurHttpPlafond, LeNouveauVenuNePrendQueLaPlaceDUneConnexionQuiAttend) {
    enum TEtat { Muette, Inactive, Occupee };
    struct TCas {
        const char* Nom;
        TEtat Premiere;
        std::int64_t AttentePremiereMs;  // the clock's move between the first connection and the second
        TEtat Seconde;
        std::int64_t AttenteMs;  // the clock's move between the second connection and the newcomer
        int Fermee;              // the connection closed for the newcomer; -1: the newcomer is refused
    };
    const TCas cas[] = {
        {"deux muettes recentes", Muette, 4000, Muette, 999, -1},
        {"deux muettes de cinq secondes", Muette, 4000, Muette, 1000, -1},
        {"deux muettes d'une minute moins un pas", Muette, 1000, Muette, 58999, -1},
        {"inactive recente", Inactive, 0, Muette, 0, 0},
        {"muette ancienne et inactive recente", Muette, 30000, Inactive, 0, 1},
        {"deux inactives, la plus ancienne cede", Inactive, 2000, Inactive, 0, 0},
        {"inactive seule a ceder", Occupee, 0, Inactive, 0, 1},
        {"occupees au dela du delai", Occupee, 3000, Occupee, 3000, -1},
        {"muette recente et occupee ancienne", Occupee, 6000, Muette, 0, -1},
    };
    TDossierHttp dossier;
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Nom);
        THttpServer serveur;
        serveur.SetDocDir(dossier.DocDir());
        serveur.SetAddr("127.0.0.1");
        serveur.SetPort("0");
        THorlogeTest* horloge = HorlogeDeTest(serveur);
        serveur.Limites.ConnexionsParAdresseMax = 2;
        // None held past the cap: a newcomer without room is refused at once.
        serveur.Limites.NouveauxAuPlafondMax = 0;
        serveur.Start();
        auto preparer = [&](TClientTest& client, TEtat etat, std::size_t rang) {
            ASSERT_TRUE(AttendreQue([&] { return serveur.ClientCount() == rang + 1; }));
            if (etat == Inactive) {
                client.Envoyer("GET /a.txt HTTP/1.1\r\nHost: h\r\n\r\n");
                ASSERT_TRUE(client.Attendre("bonjour"));
                ASSERT_TRUE(AttendreQue([&] { return serveur.Client(rang).Inactive(); }));
            } else if (etat == Occupee) {
                client.Envoyer("GET /a.txt HTTP/1.1\r\n");
                ASSERT_TRUE(AttendreQue([&] { return !serveur.Client(rang).RequestLine.empty(); }));
            }
        };
        TClientTest premiere(serveur.PortEcoute());
        preparer(premiere, c.Premiere, 0);
        horloge->Ms += c.AttentePremiereMs;
        TClientTest seconde(serveur.PortEcoute());
        preparer(seconde, c.Seconde, 1);
        horloge->Ms += c.AttenteMs;

        TClientTest nouvelle(serveur.PortEcoute());
        TClientTest* anciennes[] = {&premiere, &seconde};
        if (c.Fermee < 0) {
            ASSERT_TRUE(nouvelle.AttendreFermeture());
            EXPECT_EQ(nouvelle.Recu, THttpServer::ReponseOccupe());
        } else {
            ASSERT_TRUE(anciennes[c.Fermee]->AttendreFermeture());
            nouvelle.Envoyer("GET /a.txt HTTP/1.1\r\nHost: h\r\n\r\n");
            ASSERT_TRUE(nouvelle.Attendre("bonjour"));
            EXPECT_FALSE(nouvelle.Ferme);
        }
        // A connection closed by the server in the newcomer's turn has its end of stream by now.
        QCoreApplication::processEvents();
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(anciennes[i]->Ferme, i == c.Fermee) << i;
        EXPECT_EQ(serveur.ClientCount(), 2u);
    }
}

// At its address's cap, a newcomer that finds no idle kept-alive connection to take the place of is not
// closed before it could write (a browser writes a request seconds later on a connection it opened ahead, and
// loses one written on a connection the server closed meanwhile): it is held until its first request, and
// room is sought again then. It is served when room was made meanwhile (a busy connection answered and left
// idle, one gone), else its request gets the busy answer, whole, before the close; the address's others stay.
TEST(ServeurHttpPlafond, LeNouveauVenuSansPlaceEstReponduASaPremiereRequete) {
    enum TEntreTemps { Rien, SecondeInactive, SecondeFermee };
    struct TCas {
        const char* Nom;
        TEntreTemps EntreTemps;
        bool Servi;
    };
    const TCas cas[] = {
        {"toujours pas de place", Rien, false},
        {"la connexion occupee devenue inactive cede", SecondeInactive, true},
        {"une connexion partie", SecondeFermee, true},
    };
    TDossierHttp dossier;
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Nom);
        THttpServer serveur;
        serveur.SetDocDir(dossier.DocDir());
        serveur.SetAddr("127.0.0.1");
        serveur.SetPort("0");
        HorlogeDeTest(serveur);
        serveur.Limites.ConnexionsParAdresseMax = 2;
        serveur.Start();
        // A connection opened ahead that has written nothing, and one in the middle of a request.
        TClientTest muette(serveur.PortEcoute());
        ASSERT_TRUE(AttendreQue([&] { return serveur.ClientCount() == 1; }));
        auto occupee = std::make_unique<TClientTest>(serveur.PortEcoute());
        ASSERT_TRUE(AttendreQue([&] { return serveur.ClientCount() == 2; }));
        occupee->Envoyer("GET /a.txt HTTP/1.1\r\n");
        ASSERT_TRUE(AttendreQue([&] { return !serveur.Client(1).RequestLine.empty(); }));

        // The newcomer, taken by the server, writes its request later.
        TClientTest nouvelle(serveur.PortEcoute());
        ASSERT_TRUE(AttendreQue([&] { return serveur.ClientCount() == 3 || nouvelle.Ferme; }));
        ASSERT_FALSE(nouvelle.Ferme) << nouvelle.Recu;
        EXPECT_TRUE(nouvelle.Recu.empty()) << nouvelle.Recu;
        if (c.EntreTemps == SecondeInactive) {
            occupee->Envoyer("Host: h\r\n\r\n");
            ASSERT_TRUE(occupee->Attendre("bonjour"));
            ASSERT_TRUE(AttendreQue([&] { return serveur.Client(1).Inactive(); }));
        } else if (c.EntreTemps == SecondeFermee) {
            occupee.reset();
            ASSERT_TRUE(AttendreQue([&] { return serveur.ClientCount() == 2; }));
        }
        nouvelle.Envoyer("GET /a.txt HTTP/1.1\r\nHost: h\r\n\r\n");
        if (c.Servi) {
            ASSERT_TRUE(nouvelle.Attendre("bonjour"));
            EXPECT_EQ(nouvelle.Recu.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << nouvelle.Recu;
            if (occupee) ASSERT_TRUE(occupee->AttendreFermeture());
            QCoreApplication::processEvents();
            EXPECT_FALSE(nouvelle.Ferme);
        } else {
            // The busy answer to its request, in its version, whole, then the close.
            ASSERT_TRUE(nouvelle.AttendreFermeture());
            EXPECT_EQ(nouvelle.Recu, "HTTP/1.1" + THttpServer::ReponseOccupe().substr(8));
            QCoreApplication::processEvents();
            EXPECT_FALSE(occupee->Ferme);
        }
        EXPECT_FALSE(muette.Ferme);
    }
}

// The newcomers held past their address's cap are bounded, all addresses together (NouveauxAuPlafondMax):
// past the budget a newcomer gets the busy answer at once; a held one that stays silent is dropped at the
// first request's deadline, and its place in the budget goes to the next.
TEST(ServeurHttpPlafond, LesNouveauxTenusAuPlafondSontBornes) {
    TDossierHttp dossier;
    THttpServer serveur;
    serveur.SetDocDir(dossier.DocDir());
    serveur.SetAddr("127.0.0.1");
    serveur.SetPort("0");
    THorlogeTest* horloge = HorlogeDeTest(serveur);
    serveur.Limites.ConnexionsParAdresseMax = 1;
    serveur.Limites.NouveauxAuPlafondMax = 1;
    serveur.Start();
    TClientTest muette(serveur.PortEcoute());
    ASSERT_TRUE(AttendreQue([&] { return serveur.ClientCount() == 1; }));
    horloge->Ms += 1000;
    TClientTest tenue(serveur.PortEcoute());
    ASSERT_TRUE(AttendreQue([&] { return serveur.ClientCount() == 2; }));
    TClientTest refusee(serveur.PortEcoute());
    ASSERT_TRUE(refusee.AttendreFermeture());
    EXPECT_EQ(refusee.Recu, THttpServer::ReponseOccupe());
    // The first silent one reaches its deadline first; then the held one.
    horloge->Ms += serveur.Limites.DelaiPremiereRequeteMs - 1000;
    serveur.VerifierDelais();
    ASSERT_TRUE(muette.AttendreFermeture());
    EXPECT_FALSE(tenue.Ferme);
    horloge->Ms += 1000;
    serveur.VerifierDelais();
    ASSERT_TRUE(tenue.AttendreFermeture());
    EXPECT_TRUE(tenue.Recu.empty()) << tenue.Recu;
    ASSERT_TRUE(AttendreQue([&] { return serveur.ClientCount() == 0; }));
    // The address and the budget free again: one counted, one held, the next refused.
    TClientTest a(serveur.PortEcoute());
    ASSERT_TRUE(AttendreQue([&] { return serveur.ClientCount() == 1; }));
    TClientTest b(serveur.PortEcoute());
    ASSERT_TRUE(AttendreQue([&] { return serveur.ClientCount() == 2; }));
    TClientTest d(serveur.PortEcoute());
    ASSERT_TRUE(d.AttendreFermeture());
    EXPECT_EQ(d.Recu, THttpServer::ReponseOccupe());
    EXPECT_FALSE(b.Ferme);
}

// Each address has its own budget of newcomers held past its cap: a silent flood from one address (127.0.0.2:
// its counted places, then its held ones, then refusals at once) takes nothing of another's. A school at its
// cap (127.0.0.1, its connections busy) still has its newcomers held until their first request, then served
// in the place of a connection of its own that became idle meanwhile; its newcomers past its own budget are
// refused at once, as the flood's are.
TEST(ServeurHttpPlafond, UneInondationDUneAdresseNePrendPasLesPlacesDAttenteDUneAutre) {
    TDossierHttp dossier;
    THttpServer serveur;
    serveur.SetDocDir(dossier.DocDir());
    serveur.SetAddr("127.0.0.1");
    serveur.SetPort("0");
    HorlogeDeTest(serveur);
    serveur.Limites.ConnexionsParAdresseMax = 2;
    serveur.Limites.NouveauxAuPlafondMax = 2;
    serveur.ListenBacklog = 64;
    serveur.Start();
    // The school at its cap: two connections in the middle of a request.
    std::vector<std::unique_ptr<TClientTest>> ecole;
    for (std::size_t i = 0; i < 2; ++i) {
        ecole.push_back(std::make_unique<TClientTest>(serveur.PortEcoute()));
        ASSERT_TRUE(AttendreQue([&] { return serveur.ClientCount() == i + 1; }));
        ecole.back()->Envoyer("GET /a.txt HTTP/1.1\r\n");
        ASSERT_TRUE(AttendreQue([&] { return !serveur.Client(i).RequestLine.empty(); }));
    }
    // The flood: two counted, two held, the rest refused at once.
    std::vector<std::unique_ptr<TConnexionBrute>> flot;
    for (std::size_t i = 0; i < 4; ++i) {
        flot.push_back(std::make_unique<TConnexionBrute>("127.0.0.2", serveur.PortEcoute()));
        ASSERT_TRUE(AttendreQue([&] { return serveur.ClientCount() == 3 + i; })) << i;
    }
    for (int i = 0; i < 3; ++i) {
        TConnexionBrute refusee("127.0.0.2", serveur.PortEcoute());
        ASSERT_TRUE(AttendreQue([&] { return refusee.Fermee(); })) << i;
        EXPECT_EQ(refusee.Recu, THttpServer::ReponseOccupe()) << i;
    }
    // The school's newcomers are held, two of them, not refused before they could write.
    std::vector<std::unique_ptr<TClientTest>> nouvelles;
    for (std::size_t i = 0; i < 2; ++i) {
        nouvelles.push_back(std::make_unique<TClientTest>(serveur.PortEcoute()));
        ASSERT_TRUE(AttendreQue([&] { return serveur.ClientCount() == 7 + i || nouvelles.back()->Ferme; }));
        ASSERT_FALSE(nouvelles.back()->Ferme) << i << ": " << nouvelles.back()->Recu;
    }
    TClientTest refusee(serveur.PortEcoute());
    ASSERT_TRUE(refusee.AttendreFermeture());
    EXPECT_EQ(refusee.Recu, THttpServer::ReponseOccupe());
    // A school connection answered and left idle gives its place to the first newcomer's request.
    ecole[0]->Envoyer("Host: h\r\n\r\n");
    ASSERT_TRUE(ecole[0]->Attendre("bonjour"));
    ASSERT_TRUE(AttendreQue([&] { return serveur.Client(0).Inactive(); }));
    nouvelles[0]->Envoyer("GET /a.txt HTTP/1.1\r\nHost: h\r\n\r\n");
    ASSERT_TRUE(nouvelles[0]->Attendre("bonjour"));
    EXPECT_EQ(nouvelles[0]->Recu.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << nouvelles[0]->Recu;
    ASSERT_TRUE(ecole[0]->AttendreFermeture());
    QCoreApplication::processEvents();
    EXPECT_FALSE(nouvelles[0]->Ferme);
    EXPECT_FALSE(nouvelles[1]->Ferme);
    EXPECT_FALSE(ecole[1]->Ferme);
    for (auto& f : flot)
        EXPECT_FALSE(f->Fermee());
}

// A flood of connections from one address at its cap (127.0.0.2), all waiting in the listen queue: the
// server takes at most kAcceptationsParTour of them in a turn of its event loop and refuses them at once,
// and a client of another address (127.0.0.1) is answered while the flood is still being taken.
TEST_F(ServeurHttp, UneInondationEstPriseParLotsEtLesAutresAdressesSontServies) {
    HorlogeDeTest(serveur);
    serveur.Limites.ConnexionsParAdresseMax = 2;
    // None held past the cap (their budget spent): the flood is refused as it is accepted.
    serveur.Limites.NouveauxAuPlafondMax = 0;
    serveur.ListenBacklog = 512;
    serveur.Start();
    TClientTest autre(serveur.PortEcoute());
    autre.Envoyer("GET /a.txt HTTP/1.1\r\nHost: h\r\n\r\n");
    ASSERT_TRUE(autre.Attendre("bonjour"));
    std::vector<std::unique_ptr<TConnexionBrute>> admises;
    for (int i = 0; i < 2; ++i)
        admises.push_back(std::make_unique<TConnexionBrute>("127.0.0.2", serveur.PortEcoute()));
    ASSERT_TRUE(AttendreQue([&] { return serveur.ClientCount() == 3; }));

    constexpr std::size_t kFlot = 6 * THttpServer::kAcceptationsParTour;
    std::vector<std::unique_ptr<TConnexionBrute>> flot;
    for (std::size_t i = 0; i < kFlot; ++i)
        flot.push_back(std::make_unique<TConnexionBrute>("127.0.0.2", serveur.PortEcoute()));
    autre.Recu.clear();
    autre.Envoyer("GET /a.txt HTTP/1.1\r\nHost: h\r\n\r\n");

    std::size_t refusees = 0;
    std::size_t refuseesALaReponse = kFlot + 1;
    QElapsedTimer minuterie;
    minuterie.start();
    while (refusees < kFlot && minuterie.elapsed() < attente_essais::kPlafondMs) {
        QCoreApplication::processEvents();
        const std::size_t avant = refusees;
        refusees = static_cast<std::size_t>(
            std::count_if(flot.begin(), flot.end(), [](const auto& f) { return f->Fermee(); }));
        EXPECT_LE(refusees - avant, THttpServer::kAcceptationsParTour);
        if (refuseesALaReponse > kFlot && autre.Recu.find("bonjour") != std::string::npos)
            refuseesALaReponse = refusees;
    }
    ASSERT_EQ(refusees, kFlot);
    EXPECT_LT(refuseesALaReponse, kFlot);
    for (const auto& f : flot)
        EXPECT_EQ(f->Recu, THttpServer::ReponseOccupe());
    // The address kept its two connections, silent for less than the delay.
    for (const auto& a : admises)
        EXPECT_FALSE(a->Fermee());
    EXPECT_EQ(serveur.ClientCount(), 3u);
}

// A crowd behind one address (a campus NAT): 60 browsers with kept-alive connections, far more than the
// cap, each get their page; the address never holds more connections than the cap.
TEST_F(ServeurHttp, UneFouleDerriereUneAdresseEstServie) {
    serveur.Limites.ConnexionsParAdresseMax = 4;
    serveur.Start();
    std::vector<std::unique_ptr<TClientTest>> navigateurs;
    for (int i = 0; i < 60; ++i) {
        navigateurs.push_back(std::make_unique<TClientTest>(serveur.PortEcoute()));
        TClientTest& n = *navigateurs.back();
        n.Envoyer("GET /a.txt HTTP/1.1\r\nHost: h\r\n\r\n");
        ASSERT_TRUE(n.Attendre("bonjour")) << i;
        EXPECT_EQ(n.Recu.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << i;
        EXPECT_LE(serveur.ClientCount(), 4u) << i;
    }
    // A trusted reverse proxy carries everyone: it is not capped.
    std::string erreur;
    serveur.ProxysDeConfiance =
        std::make_shared<const TProxysDeConfiance>(*TProxysDeConfiance::Lire("127.0.0.1", erreur));
    std::vector<std::unique_ptr<TClientTest>> parLeProxy;
    for (int i = 0; i < 8; ++i) {
        parLeProxy.push_back(std::make_unique<TClientTest>(serveur.PortEcoute()));
        parLeProxy.back()->Envoyer("GET /a.txt HTTP/1.1\r\n");
    }
    ASSERT_TRUE(AttendreQue([&] { return serveur.ClientCount() >= 8; }));
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    for (const auto& c : parLeProxy)
        EXPECT_FALSE(c->Ferme);
}

// An answer built in memory, many chunks long, leaves whole and in order over a real socket, and the request
// sent behind it in the same packet is answered after it; the connection stays open.
TEST_F(ServeurHttp, GrandeReponseEnMemoireEtRequeteQuiSuit) {
    std::string corps(3 << 20, '\0');
    for (std::size_t i = 0; i < corps.size(); ++i)
        corps[i] = static_cast<char>('a' + (i * 31) % 26);
    ServirEnMemoire(corps);
    serveur.Start();
    TClientTest client(serveur.PortEcoute());
    client.Envoyer(
        "GET /memoire HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n"
        "GET /a.txt HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n");
    ASSERT_TRUE(client.Attendre("bonjour"));
    const std::size_t fin = client.Recu.find("\r\n\r\n");
    ASSERT_NE(fin, std::string::npos);
    EXPECT_TRUE(client.Recu.compare(fin + 4, corps.size(), corps) == 0);
    EXPECT_EQ(client.Recu.find("HTTP/1.1 200 OK", fin + 4 + corps.size()), fin + 4 + corps.size());
    EXPECT_FALSE(client.Ferme);
}

TEST_F(ServeurHttp, UnGestionnaireQuiLeveNeLacheQueSonClient) {
    serveur.OnGetDocument = [](THttpServer&, THttpConnection& c, THttpGetFlag&) {
        if (c.Path == "/panne") throw std::runtime_error("panne du gestionnaire");
    };
    serveur.Start();
    TClientTest a(serveur.PortEcoute());
    TClientTest b(serveur.PortEcoute());
    a.Envoyer("GET /panne HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n");
    ASSERT_TRUE(a.AttendreFermeture());
    EXPECT_EQ(a.Recu, "");
    b.Envoyer("GET /a.txt HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n");
    EXPECT_TRUE(b.Attendre("bonjour"));
    EXPECT_TRUE(serveur.Ecoute());
}

TEST_F(ServeurHttp, DelaisSurLHorlogeDuServeur) {
    THorlogeTest* horloge = HorlogeDeTest(serveur);
    serveur.Start();
    TClientTest lent(serveur.PortEcoute());
    ASSERT_TRUE(AttendreQue([&] { return serveur.ClientCount() == 1; }));
    const std::string requete = "GET /a.txt HTTP/1.1\r\nHost: h\r\n";
    for (int s = 0; s < 10; ++s) {
        lent.Envoyer(requete.substr(static_cast<std::size_t>(s), 1));
        // The header's deadline runs from its first byte.
        ASSERT_TRUE(AttendreQue([&] {
            return !serveur.Client(0).SansPremiereRequete() && !serveur.Client(0).Socket()->OctetsArrives();
        }));
        horloge->Ms += 1000;
        ASSERT_TRUE(AttendreQue([&] { return serveur.Client(0).RequestLine.empty(); }));
        if (s < 9) {
            serveur.VerifierDelais();
            QCoreApplication::processEvents();
            ASSERT_FALSE(lent.Ferme) << s;
        }
    }
    serveur.VerifierDelais();
    EXPECT_TRUE(lent.AttendreFermeture());
}

TEST_F(ServeurHttp, UnLecteurQuiNeLitPlusEstLache) {
    THorlogeTest* horloge = HorlogeDeTest(serveur);
    TDossierHttp::Ecrire(dossier.DocDir() + "/gros.bin", std::string(24 << 20, 'g'));
    serveur.Start();
    TClientTest client(serveur.PortEcoute());
    client.Socket().setReadBufferSize(1);
    client.Envoyer("GET /gros.bin HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n");
    ASSERT_TRUE(
        AttendreQue([&] { return serveur.ClientCount() == 1 && serveur.Client(0).DocStream != nullptr; }));
    // The peer's buffers fill up; then nothing moves.
    std::int64_t avant = -1;
    ASSERT_TRUE(AttendreQue([&] {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        const std::int64_t maintenant = serveur.Client(0).DataSent;
        const bool immobile = maintenant == avant && serveur.Client(0).Socket()->EnAttente() > 0;
        avant = maintenant;
        return immobile;
    }));
    EXPECT_LT(serveur.Client(0).DataSent, 24 << 20);
    // The server's timer sees it so, then nothing moves for the deadline.
    serveur.VerifierDelais();
    ASSERT_EQ(serveur.ClientCount(), 1u);
    horloge->Ms += serveur.Limites.DelaiEcritureMs;
    serveur.VerifierDelais();
    EXPECT_EQ(serveur.ClientCount(), 0u);
}

// With nothing going to disk, the answers that wait for their peers hold at most the server's bound: past it,
// the connection whose peer takes nothing and whose answer started first is dropped (and said so), the answer
// just started and a reader are served whole. Three clients that never read ask an 8 MiB answer composed in
// memory (more than the system's send buffer takes), a second apart on the server's clock, under a bound of
// 20 MiB.
TEST_F(ServeurHttp, LaMemoireDesReponsesEnAttenteEstBornee) {
    TPuitsErreursCollecteur puits;
    TLimiteurLignes limiteur("Connexions HTTP abandonnées : ", 100);
    const std::string corps(8 << 20, 'm');
    THorlogeTest* horloge = DemarrerEnMemoire(corps, 5 << 22, limiteur);
    std::vector<std::unique_ptr<TConnexionBrute>> muets;
    for (std::size_t i = 0; i < 3; ++i) {
        muets.push_back(std::make_unique<TConnexionBrute>("127.0.0.1", serveur.PortEcoute(), 4096));
        muets.back()->Envoyer(kRequeteMemoire);
        // The answer fills the peer's buffers, then stands still (the third one's start drops the first).
        const auto derniere = [&]() -> THttpConnection& { return serveur.Client(serveur.ClientCount() - 1); };
        ASSERT_TRUE(AttendreQue([&] {
            return serveur.ClientCount() == std::min<std::size_t>(i + 1, 2) &&
                   derniere().DocStream != nullptr;
        }));
        std::int32_t avant = -1;
        ASSERT_TRUE(AttendreQue([&] {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            const std::int32_t envoye = derniere().DataSent;
            const bool immobile = envoye == avant;
            avant = envoye;
            return immobile;
        }));
        horloge->Ms += 1000;
    }
    // The third answer passed the bound: the first silent client went, the others stay.
    ASSERT_TRUE(AttendreQue([&] { return muets[0]->Fermee(); }));
    EXPECT_LT(muets[0]->Recu.size(), corps.size());
    EXPECT_EQ(serveur.ClientCount(), 2u);
    const std::string ligne =
        "connexion de 127.0.0.1 abandonnée au plafond de mémoire des réponses : "
        "réponse en attente, ";
    std::vector<std::string> lignes = puits.Textes();
    ASSERT_EQ(lignes.size(), 1u);
    EXPECT_EQ(lignes[0].rfind(ligne, 0), 0u) << lignes[0];
    // A reader's answer passes it again: the first of the two goes, the reader is served whole, and so is
    // the last silent client once it reads.
    TClientTest lecteur(serveur.PortEcoute());
    lecteur.Envoyer(kRequeteMemoire);
    // Known on the server's side first: reading a dropped client's bytes makes no reader of it, but reading
    // one still held would.
    ASSERT_TRUE(AttendreQue([&] { return puits.Textes().size() == 2; }, 60000));
    ASSERT_TRUE(AttendreQue([&] { return muets[1]->Fermee(); }, 60000));
    EXPECT_LT(muets[1]->Recu.size(), corps.size());
    ASSERT_TRUE(AttendreQue([&] {
        return lecteur.Recu.size() > corps.size() &&
               lecteur.Recu.substr(lecteur.Recu.size() - 8) == "mmmmmmmm";
    }));
    EXPECT_EQ(lecteur.Recu.substr(lecteur.Recu.find("\r\n\r\n") + 4), corps);
    EXPECT_FALSE(lecteur.Ferme);
    ASSERT_TRUE(AttendreQue([&] {
        muets[2]->Fermee();
        return muets[2]->Recu.size() > corps.size();
    }));
    EXPECT_EQ(muets[2]->Recu.substr(muets[2]->Recu.find("\r\n\r\n") + 4), corps);
    EXPECT_FALSE(muets[2]->Fermee());
    lignes = puits.Textes();
    ASSERT_EQ(lignes.size(), 2u);
    EXPECT_EQ(lignes[1].rfind(ligne, 0), 0u) << lignes[1];
}

// With nothing going to disk: readers that take their answers at 2 KB/s over Ethernet-sized segments (two
// with the system's receive buffer, one with a small one, as behind a slow link), while clients that never
// read come one a second past the memory bound: each newcomer's answer drops the non-reader before it, never
// a reader, whose answer comes whole. The server's clock moves a second at each round, as the readers read
// about 2 KB each.
TEST_F(ServeurHttp, LesLecteursLentsSontServisEntiersParmiDesNonLecteurs) {
    TPuitsErreursCollecteur puits;
    TLimiteurLignes limiteur("Connexions HTTP abandonnées : ", 100);
    const std::string corps(1 << 20, 'l');
    THorlogeTest* horloge = DemarrerEnMemoire(corps, 5 << 20, limiteur);
    constexpr int kSegment = 1460;
    constexpr std::int64_t kDebit = 2;  // bytes a millisecond
    std::vector<std::unique_ptr<TConnexionBrute>> lecteurs;
    for (const int tampon : {0, 0, 16384}) {
        lecteurs.push_back(
            std::make_unique<TConnexionBrute>("127.0.0.1", serveur.PortEcoute(), tampon, kSegment));
        lecteurs.back()->Envoyer(kRequeteMemoire);
    }
    QElapsedTimer debut;
    debut.start();
    const auto pomper = [&] { PomperLecteurs(lecteurs, debut, kDebit); };
    std::vector<std::unique_ptr<TConnexionBrute>> muets;
    const auto tour = [&] {
        horloge->Ms += 1000;
        serveur.VerifierDelais();
        std::vector<std::size_t> cibles;
        for (auto& l : lecteurs)
            cibles.push_back(l->Recu.size() + 2000);
        return AttendreQue(
            [&] {
                pomper();
                for (std::size_t i = 0; i < lecteurs.size(); ++i)
                    if (lecteurs[i]->Recu.size() < cibles[i]) return false;
                return muets.empty() || muets.back()->Commence("HTTP/1.1 200 OK\r\n");
            },
            60000);
    };
    for (int t = 0; t < 5; ++t)
        ASSERT_TRUE(tour()) << t;
    constexpr int kNonLecteurs = 8;
    for (int t = 0; t < kNonLecteurs; ++t) {
        muets.push_back(std::make_unique<TConnexionBrute>("127.0.0.1", serveur.PortEcoute(), 4096, kSegment));
        muets.back()->Envoyer(kRequeteMemoire);
        ASSERT_TRUE(tour()) << t;
    }
    // Every reader then reads at full speed and gets its whole answer.
    ASSERT_NO_FATAL_FAILURE(LireReponsesEntieres(lecteurs, corps));
    // The non-readers went, each with its line, all but the last one or two.
    const std::vector<std::string> lignes = puits.Textes();
    EXPECT_GE(lignes.size(), static_cast<std::size_t>(kNonLecteurs - 2));
    for (const std::string& l : lignes)
        EXPECT_EQ(l.rfind("connexion de 127.0.0.1 abandonnée au plafond de mémoire des réponses : ", 0), 0u)
            << l;
}

// With nothing going to disk, readers that take their answers slowly hold the memory, up to the bound: a new
// answer composed in memory is not started. Its client gets "503 Service Unavailable" with Retry-After (and a
// line is written), no reader is cut, and once the readers have their answers the client asking again is
// served.
TEST_F(ServeurHttp, QuandDesLecteursTiennentLaMemoireUneNouvelleReponseEstRefusee) {
    TPuitsErreursCollecteur puits;
    TLimiteurLignes abandons("Connexions HTTP abandonnées : ", 100);
    TLimiteurLignes refus("Connexions HTTP refusées : ", 100);
    serveur.LimiteurRefus = &refus;
    const std::string corps(1 << 20, 'r');
    DemarrerEnMemoire(corps, 4 << 20, abandons);
    std::vector<std::unique_ptr<TConnexionBrute>> lecteurs;
    QElapsedTimer debut;
    debut.start();
    for (int i = 0; i < 3; ++i) {
        lecteurs.push_back(std::make_unique<TConnexionBrute>("127.0.0.1", serveur.PortEcoute(), 0, 1460));
        lecteurs.back()->Envoyer(kRequeteMemoire);
    }
    const auto pomper = [&] { PomperLecteurs(lecteurs, debut, 2); };
    ASSERT_TRUE(AttendreQue(
        [&] {
            pomper();
            for (auto& l : lecteurs)
                if (!l->Commence("HTTP/1.1 200 OK\r\n")) return false;
            return true;
        },
        60000));
    TClientTest nouveau(serveur.PortEcoute());
    nouveau.Envoyer(kRequeteMemoire);
    ASSERT_TRUE(AttendreQue(
        [&] {
            pomper();
            return nouveau.Ferme;
        },
        60000));
    EXPECT_EQ(nouveau.Recu,
              "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/html; charset=utf-8\r\n"
              "Content-Length: " +
                  std::to_string(THttpServer::PageOccupe().size()) +
                  "\r\nRetry-After: 10\r\nConnection: close\r\n\r\n" + THttpServer::PageOccupe());
    std::vector<std::string> lignes = puits.Textes();
    ASSERT_EQ(lignes.size(), 1u);
    EXPECT_EQ(lignes[0].rfind("réponse de ", 0), 0u) << lignes[0];
    EXPECT_NE(lignes[0].find(" octet(s) à 127.0.0.1 refusée au plafond de mémoire des réponses (503) : "),
              std::string::npos)
        << lignes[0];
    ASSERT_NO_FATAL_FAILURE(LireReponsesEntieres(lecteurs, corps));
    TClientTest encore(serveur.PortEcoute());
    encore.Envoyer(kRequeteMemoire);
    ASSERT_TRUE(AttendreQue([&] { return Corps(encore.Recu).size() >= corps.size(); }, 60000));
    EXPECT_EQ(Corps(encore.Recu), corps);
    EXPECT_EQ(puits.Textes().size(), 1u);
}

// A body whose bytes tell their place, so that a byte moved, doubled or lost shows.
std::string CorpsMarque(std::size_t Taille) {
    std::string corps(Taille, '\0');
    for (std::size_t i = 0; i < Taille; ++i)
        corps[i] = static_cast<char>((i * 7 + i / 4093) & 0xFF);
    return corps;
}

// A large answer composed in memory that does not fit beside what a non-reader holds goes to disk from its
// first byte, whatever the connection sent before: on a kept-alive connection whose previous answer was
// smaller, its status line and header are sent as composed (not the hole of a file moved from where the
// previous answer ended); after a larger one, it is served, not refused with 503 as if nothing were left to
// move.
TEST_F(ServeurHttp, UneGrandeReponseDeborderSurUneConnexionReutiliseeEstEntiere) {
    struct TCas {
        const char* Nom;
        const char* Avant;  // the request answered before on the same connection
    };
    const TCas cas[] = {
        {"after a smaller file", "GET /a.txt HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n"},
        {"after a larger answer", "GET /plus HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n"},
    };
    const std::string corps = CorpsMarque(1 << 20);
    const std::string plus = CorpsMarque(2 << 20);
    TPuitsErreursCollecteur puits;
    TLimiteurLignes abandons("Connexions HTTP abandonnées : ", 100);
    TLimiteurLignes refus("Connexions HTTP refusées : ", 100);
    serveur.LimiteurRefus = &refus;
    DemarrerEnMemoire(corps, 512 << 10, abandons, std::int64_t{1} << 30);
    // /memoire (ServirEnMemoire), and /plus, a larger answer composed the same way.
    const THttpGetEvent memoire = serveur.OnGetDocument;
    serveur.OnGetDocument = [&](THttpServer& s, THttpConnection& c, THttpGetFlag& Flag) {
        if (c.Path != "/plus") return memoire(s, c, Flag);
        Flag = hgWillSendMySelf;
        const std::string entete = c.Version + " 200 OK\r\nContent-Length: " + std::to_string(plus.size()) +
                                   "\r\nConnection: Keep-Alive\r\n\r\n";
        auto flux = std::make_unique<plateforme::TMemoryStream>();
        flux->WriteBuffer(entete.data(), static_cast<std::int64_t>(entete.size()));
        flux->WriteBuffer(plus.data(), static_cast<std::int64_t>(plus.size()));
        flux->SetPosition(0);
        c.DocStream = std::move(flux);
        c.SendStream();
    };
    // A client that reads nothing: its answer goes to disk, the send buffers' bytes stay in memory.
    TConnexionBrute muet("127.0.0.2", serveur.PortEcoute(), 4096, 1460);
    muet.Envoyer(kRequeteMemoire);
    ASSERT_TRUE(AttendreQue([&] { return muet.Commence("HTTP/1.1 200 OK\r\n"); }, 60000));
    ASSERT_TRUE(AttendreQue([&] { return serveur.DisqueReponses() > 0; }, 60000));
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Nom);
        std::vector<std::unique_ptr<TConnexionBrute>> lecteur;
        lecteur.push_back(std::make_unique<TConnexionBrute>("127.0.0.1", serveur.PortEcoute()));
        TConnexionBrute& l = *lecteur.back();
        l.Envoyer(c.Avant);
        const std::string premier = c.Avant == cas[0].Avant ? std::string("bonjour") : plus;
        ASSERT_NO_FATAL_FAILURE(LireReponsesEntieres(lecteur, premier));
        l.Recu.clear();
        l.Envoyer(kRequeteMemoire);
        ASSERT_TRUE(AttendreQue([&] { return l.Fermee() || Corps(l.Recu).size() >= corps.size(); }, 60000));
        EXPECT_EQ(
            l.Recu.rfind("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(corps.size()) + "\r\n", 0),
            0u)
            << l.Recu.substr(0, 64);
        EXPECT_EQ(Corps(l.Recu), corps);
        EXPECT_FALSE(l.Fermee());
    }
    EXPECT_TRUE(puits.Textes().empty()) << puits.Textes().front();
    EXPECT_FALSE(muet.Fermee());
}

// Clients that never read, with the system's default receive buffers, from four addresses, ask answers
// composed in memory that hold far more than the bound, while list calls come: past the bound the waiting
// answers go on from disk, so that no call is refused or cut. The readers get their lists whole, and so do
// the non-readers once they read, byte for byte from the disk.
TEST_F(ServeurHttp, DesNonLecteursDePlusieursAdressesNeFontRefuserPersonne) {
    TPuitsErreursCollecteur puits;
    TLimiteurLignes abandons("Connexions HTTP abandonnées : ", 100);
    TLimiteurLignes refus("Connexions HTTP refusées : ", 100);
    serveur.LimiteurRefus = &refus;
    const std::string corps = CorpsMarque(4 << 20);
    constexpr std::int64_t kBorne = 8 << 20;
    // The clients connect before the server's event loop accepts them.
    serveur.ListenBacklog = 64;
    DemarrerEnMemoire(corps, kBorne, abandons, std::int64_t{1} << 30);
    std::vector<std::unique_ptr<TConnexionBrute>> muets;
    for (const char* adresse : {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5"})
        for (int i = 0; i < 4; ++i) {
            muets.push_back(std::make_unique<TConnexionBrute>(adresse, serveur.PortEcoute(), 0, 1460));
            muets.back()->Envoyer(kRequeteMemoire);
        }
    ASSERT_TRUE(AttendreQue(
        [&] {
            for (auto& m : muets)
                if (!m->Commence("HTTP/1.1 200 OK\r\n")) return false;
            return true;
        },
        60000));
    // 64 MiB asked: what waits in memory stays within the bound, the rest is on disk.
    EXPECT_GT(serveur.DisqueReponses(), 0);
    std::int64_t memoire = 0;
    for (std::size_t i = 0; i < serveur.ClientCount(); ++i)
        memoire += serveur.Client(i).MemoireReponse();
    EXPECT_LE(memoire, kBorne);
    std::vector<std::unique_ptr<TConnexionBrute>> lecteurs;
    for (int i = 0; i < 6; ++i) {
        lecteurs.push_back(std::make_unique<TConnexionBrute>("127.0.0.1", serveur.PortEcoute(), 0, 1460));
        lecteurs.back()->Envoyer(kRequeteMemoire);
    }
    ASSERT_NO_FATAL_FAILURE(LireReponsesEntieres(lecteurs, corps));
    ASSERT_NO_FATAL_FAILURE(LireReponsesEntieres(muets, corps));
    EXPECT_EQ(puits.Textes(), std::vector<std::string>{});
    ASSERT_TRUE(AttendreQue([&] { return serveur.DisqueReponses() == 0; }));
}

// A server whose event loop is held two minutes (composing other answers) right after an answer started
// counts none of that time against a peer that took all the system held meanwhile: the check that follows
// keeps it, and its answer comes whole. The deadline counts the time in which the peer took nothing of what
// the server had ready, however long the server's own loop was held: a peer seen taking nothing before the
// hold (a check saw what its system took at the answer's start) took nothing during it either, while its
// system held bytes for it, and the first check after the hold drops it. (What a peer's system took before
// any check counts at the first check, however late: without the check before the hold, the non-reader
// would have one more deadline; the server's own timer may make that check too.)
TEST_F(ServeurHttp, UnServeurAffameNeCompteRienContreSonPair) {
    THorlogeTest* horloge = HorlogeDeTest(serveur);
    serveur.Limites.MemoireReponsesMax = 0;
    const std::string corps = CorpsMarque(8 << 20);
    ServirEnMemoire(corps);
    serveur.Start();
    for (const bool lit : {true, false}) {
        SCOPED_TRACE(lit ? "the peer takes all the system holds" : "the peer takes nothing");
        std::vector<std::unique_ptr<TConnexionBrute>> pair;
        pair.push_back(std::make_unique<TConnexionBrute>("127.0.0.1", serveur.PortEcoute(), 0, 1460));
        pair[0]->Envoyer(kRequeteMemoire);
        // The answer has started: the system took what it could, the send buffer holds the rest of a chunk.
        ASSERT_TRUE(AttendreQue([&] {
            return serveur.ClientCount() == 1 && serveur.Client(0).DocStream != nullptr &&
                   serveur.Client(0).Socket()->EnAttentePair() > 0;
        }));
        ISocketHttp* socket = serveur.Client(0).Socket();
        if (!lit) {
            // The server hands over what it can; then nothing moves, and a check sees it so.
            std::int32_t avant = -1;
            ASSERT_TRUE(AttendreQue([&] {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
                const std::int32_t envoye = serveur.Client(0).DataSent;
                const bool immobile = envoye == avant && socket->EnAttente() > 0;
                avant = envoye;
                return immobile;
            }));
            serveur.VerifierDelais();
            ASSERT_EQ(serveur.ClientCount(), 1u);
        }
        // Two minutes without a turn of the server's event loop.
        horloge->Ms += serveur.Limites.DelaiEcritureMs;
        if (!lit) {
            serveur.VerifierDelais();
            EXPECT_EQ(serveur.ClientCount(), 0u);
            continue;
        }
        QElapsedTimer attente;
        attente.start();
        while (socket->NonPrisParPair() > 0 && attente.elapsed() < 60000)
            pair[0]->Lire(1 << 20);
        ASSERT_EQ(socket->NonPrisParPair(), 0);
        serveur.VerifierDelais();
        ASSERT_EQ(serveur.ClientCount(), 1u);
        ASSERT_NO_FATAL_FAILURE(LireReponsesEntieres(pair, corps));
        pair.clear();
        ASSERT_TRUE(AttendreQue([&] { return serveur.ClientCount() == 0; }));
    }
}

// Where the disk does not take an answer (its folder cannot hold the file, or the disk's bound is reached),
// a line says why and the answers stay in memory under the rule of the bound: the non-reader whose answer
// started first is dropped to make room for the newcomer, who is served whole.
struct TCasDisque {
    const char* Nom;
    bool DossierAbsent;  // the server's folder for them names a missing folder
    bool TmpdirAbsent;   // the server has none, and TMPDIR names a missing folder
    std::int64_t DisqueMax;
    const char* Raison;  // what the line says after "gardée en mémoire : "
};

// TMPDIR set while it lives, then put back.
class TTmpdirEssai {
  public:
    explicit TTmpdirEssai(const std::string& Valeur) {
        if (const char* v = std::getenv("TMPDIR")) ancien_ = v;
        setenv("TMPDIR", Valeur.c_str(), 1);
    }
    ~TTmpdirEssai() {
        if (ancien_)
            setenv("TMPDIR", ancien_->c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    TTmpdirEssai(const TTmpdirEssai&) = delete;
    TTmpdirEssai& operator=(const TTmpdirEssai&) = delete;

  private:
    std::optional<std::string> ancien_;
};

class ServeurHttpDisque : public ServeurHttp, public ::testing::WithParamInterface<TCasDisque> {};

TEST_P(ServeurHttpDisque, CeQueLeDisqueNePrendPasResteEnMemoireEtLeDit) {
    const TCasDisque& cas = GetParam();
    TPuitsErreursCollecteur puits;
    TLimiteurLignes abandons("Connexions HTTP abandonnées : ", 100);
    TLimiteurLignes refus("Connexions HTTP refusées : ", 100);
    serveur.LimiteurRefus = &refus;
    TLimiteurLignes ressources("Serveur HTTP : ", 100);
    serveur.LimiteurRessources = &ressources;
    if (cas.DossierAbsent) serveur.DossierDebordement = dossier.DocDir() + "/absent";
    std::optional<TTmpdirEssai> tmpdir;
    if (cas.TmpdirAbsent) tmpdir.emplace(dossier.DocDir() + "/absent");
    const std::string corps = CorpsMarque(3 << 20);
    DemarrerEnMemoire(corps, 4 << 20, abandons, cas.DisqueMax);
    std::vector<std::unique_ptr<TConnexionBrute>> muets;
    for (const char* adresse : {"127.0.0.2", "127.0.0.3"}) {
        muets.push_back(std::make_unique<TConnexionBrute>(adresse, serveur.PortEcoute(), 4096, 1460));
        muets.back()->Envoyer(kRequeteMemoire);
        ASSERT_TRUE(AttendreQue([&] { return muets.back()->Commence("HTTP/1.1 200 OK\r\n"); }, 60000));
    }
    ASSERT_TRUE(AttendreQue([&] { return muets[0]->Fermee(); }, 60000));
    std::vector<std::unique_ptr<TConnexionBrute>> dernier;
    dernier.push_back(std::move(muets[1]));
    ASSERT_NO_FATAL_FAILURE(LireReponsesEntieres(dernier, corps));
    const std::vector<std::string> lignes = puits.Textes();
    ASSERT_EQ(lignes.size(), 2u);
    EXPECT_EQ(lignes[0].rfind("réponse de ", 0), 0u) << lignes[0];
    EXPECT_NE(lignes[0].find(" octet(s) à 127.0.0.2 gardée en mémoire : " + std::string(cas.Raison)),
              std::string::npos)
        << lignes[0];
    if (cas.DossierAbsent || cas.TmpdirAbsent)
        EXPECT_NE(lignes[0].find("\"" + dossier.DocDir() + "/absent\""), std::string::npos) << lignes[0];
    EXPECT_EQ(lignes[1].rfind("connexion de 127.0.0.2 abandonnée au plafond de mémoire des réponses : ", 0),
              0u)
        << lignes[1];
}

INSTANTIATE_TEST_SUITE_P(
    Cas, ServeurHttpDisque,
    ::testing::Values(TCasDisque{"DossierAbsent", true, false, std::int64_t{1} << 30,
                                 "Impossible de créer un fichier de débordement dans "},
                      TCasDisque{"TmpdirAbsent", false, true, std::int64_t{1} << 30,
                                 "Impossible de créer un fichier de débordement dans "},
                      TCasDisque{"PlafondDeDisque", false, false, 1 << 20,
                                 "plafond de disque des réponses atteint (0 octet(s) sur 1048576)"}),
    [](const ::testing::TestParamInfo<TCasDisque>& Info) { return std::string(Info.param.Nom); });

// Connections refused at their address's cap leave one line per address and minute, with their count,
// written once the minute is over.
TEST_F(ServeurHttp, LesRefusAuPlafondSontJournalisesParMinute) {
    THorlogeTest* horloge = HorlogeDeTest(serveur);
    TPuitsErreursCollecteur puits;
    TLimiteurLignes limiteur("Connexions HTTP refusées : ", 100);
    serveur.LimiteurRefus = &limiteur;
    serveur.Limites.ConnexionsParAdresseMax = 1;
    serveur.Start();
    const std::int64_t debut = horloge->Ms;
    TClientTest occupe(serveur.PortEcoute());
    occupe.Envoyer("GET /a.txt HTTP/1.1\r\n");
    ASSERT_TRUE(
        AttendreQue([&] { return serveur.ClientCount() == 1 && !serveur.Client(0).RequestLine.empty(); }));
    // Held past the cap, each is refused at its request.
    for (int i = 0; i < 3; ++i) {
        TClientTest refuse(serveur.PortEcoute());
        refuse.Envoyer("GET /a.txt HTTP/1.1\r\nHost: h\r\n\r\n");
        ASSERT_TRUE(refuse.AttendreFermeture());
        EXPECT_EQ(refuse.Recu, "HTTP/1.1" + THttpServer::ReponseOccupe().substr(8));
        horloge->Ms += 1000;
    }
    horloge->Ms = debut + 59999;
    serveur.VerifierDelais();
    EXPECT_TRUE(puits.Textes().empty());
    horloge->Ms = debut + 60000;
    serveur.VerifierDelais();
    EXPECT_EQ(puits.Textes(),
              std::vector<std::string>{
                  "connexions de 127.0.0.1 refusées au plafond par adresse (1) : 3 en une minute"});
    horloge->Ms += 60000;
    serveur.VerifierDelais();
    EXPECT_EQ(puits.Textes().size(), 1u);
}

// The idle connections closed to make room at an address's cap leave a line of their own per address and
// minute, beside the refusals' one, each written once its own minute is over.
TEST_F(ServeurHttp, LesFermeturesAuPlafondSontJournaliseesParMinute) {
    THorlogeTest* horloge = HorlogeDeTest(serveur);
    TPuitsErreursCollecteur puits;
    TLimiteurLignes refus("Connexions HTTP refusées : ", 100);
    TLimiteurLignes ressources("Serveur HTTP : ", 100);
    serveur.LimiteurRefus = &refus;
    serveur.LimiteurRessources = &ressources;
    serveur.Limites.ConnexionsParAdresseMax = 1;
    serveur.Start();
    const std::int64_t debut = horloge->Ms;
    std::vector<std::unique_ptr<TClientTest>> clients;
    for (int i = 0; i < 3; ++i) {
        clients.push_back(std::make_unique<TClientTest>(serveur.PortEcoute()));
        if (i > 0) ASSERT_TRUE(clients[i - 1]->AttendreFermeture()) << i;
        ASSERT_TRUE(AttendreQue([&] { return serveur.ClientCount() == 1; })) << i;
        if (i < 2) {
            clients[i]->Envoyer("GET /a.txt HTTP/1.1\r\nHost: h\r\n\r\n");
            ASSERT_TRUE(clients[i]->Attendre("bonjour")) << i;
            ASSERT_TRUE(AttendreQue([&] { return serveur.Client(0).Inactive(); })) << i;
        }
        horloge->Ms += 1000;
    }
    // The last one stays silent: the next newcomer is refused at its request, the silent one keeps its place.
    TClientTest refuse(serveur.PortEcoute());
    refuse.Envoyer("GET /a.txt HTTP/1.1\r\nHost: h\r\n\r\n");
    ASSERT_TRUE(refuse.AttendreFermeture());
    EXPECT_EQ(refuse.Recu, "HTTP/1.1" + THttpServer::ReponseOccupe().substr(8));
    EXPECT_FALSE(clients[2]->Ferme);
    // The closures' minute started at the first closure (debut + 1000), the refusals' at debut + 3000.
    horloge->Ms = debut + 1000 + 59999;
    serveur.VerifierDelais();
    EXPECT_TRUE(puits.Textes().empty());
    horloge->Ms = debut + 1000 + 60000;
    serveur.VerifierDelais();
    EXPECT_EQ(puits.Textes(),
              std::vector<std::string>{"connexions inactives de 127.0.0.1 fermées au plafond par "
                                       "adresse (1) : 2 en une minute"});
    horloge->Ms = debut + 3000 + 60000;
    serveur.VerifierDelais();
    ASSERT_EQ(puits.Textes().size(), 2u);
    EXPECT_EQ(puits.Textes()[1],
              "connexions de 127.0.0.1 refusées au plafond par adresse (1) : 1 en une minute");
}

// Lowers the process's limit of open files for the object's lifetime, so that only <Restants> descriptors are
// left below it (the lowest free ones; 0: none).
class TDescripteursRestants {
  public:
    explicit TDescripteursRestants(int Restants) {
        const int libre = ::dup(0);
        ::close(libre);
        if (getrlimit(RLIMIT_NOFILE, &avant_) != 0) return;
        rlimit bas = avant_;
        bas.rlim_cur = static_cast<rlim_t>(libre + Restants);
        Ok = setrlimit(RLIMIT_NOFILE, &bas) == 0;
    }
    ~TDescripteursRestants() {
        if (Ok) setrlimit(RLIMIT_NOFILE, &avant_);
    }
    TDescripteursRestants(const TDescripteursRestants&) = delete;
    TDescripteursRestants& operator=(const TDescripteursRestants&) = delete;
    bool Ok = false;

  private:
    rlimit avant_{};
};

// Out of descriptors, the server stops accepting instead of spinning, and takes the waiting client once a
// connection has gone. The connection that got no descriptor for its duplicate says so.
TEST_F(ServeurHttp, SansDescripteurLAcceptationAttendUneFermeture) {
    TPuitsErreursCollecteur puits;
    TLimiteurLignes ressources("Serveur HTTP : ", 100);
    serveur.LimiteurRessources = &ressources;
    serveur.Start();
    {
        // One request first: the sanitizers' run-time opens files the first time it meets a type.
        TClientTest essai(serveur.PortEcoute());
        essai.Envoyer("DELETE / HTTP/1.0\r\n\r\n");
        ASSERT_TRUE(essai.AttendreFermeture());
        ASSERT_TRUE(AttendreQue([&] { return serveur.ClientCount() == 0; }));
        QCoreApplication::processEvents();
        // The sink's type is met once too.
        SignalerErreur("HTTP", "essai");
        puits.Vider();
    }
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    adresse.sin_port = htons(serveur.PortEcoute());
    // The clients' sockets exist before the limit comes down.
    int clients[2];
    for (int& c : clients)
        c = ::socket(AF_INET, SOCK_STREAM, 0);
    // The lowest free descriptor is the only one left below the new limit.
    const TDescripteursRestants limite(1);  // one descriptor left
    ASSERT_TRUE(limite.Ok);

    for (const int c : clients) {
        ASSERT_EQ(::connect(c, reinterpret_cast<sockaddr*>(&adresse), sizeof(adresse)), 0);
        fcntl(c, F_SETFL, O_NONBLOCK);
    }
    ASSERT_TRUE(AttendreQue([&] { return serveur.ClientCount() == 1; }));
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    EXPECT_EQ(serveur.ClientCount(), 1u);
    EXPECT_TRUE(serveur.Ecoute());

    auto repondu = [](int c, std::string& recu) {
        return AttendreQue([&] {
            char tampon[1024];
            const ssize_t n = ::recv(c, tampon, sizeof(tampon), 0);
            if (n > 0) recu.append(tampon, static_cast<std::size_t>(n));
            return n == 0;
        });
    };
    const std::string requete = "DELETE / HTTP/1.0\r\n\r\n";
    std::string premier;
    ASSERT_EQ(::send(clients[0], requete.data(), requete.size(), 0), static_cast<ssize_t>(requete.size()));
    ASSERT_TRUE(repondu(clients[0], premier));
    EXPECT_EQ(premier.rfind("HTTP/1.0 501 Unimplemented\r\n", 0), 0u);
    ::close(clients[0]);

    // The first connection gone, the second client is taken and served.
    std::string second;
    ASSERT_EQ(::send(clients[1], requete.data(), requete.size(), 0), static_cast<ssize_t>(requete.size()));
    ASSERT_TRUE(repondu(clients[1], second));
    EXPECT_EQ(second, premier);
    ::close(clients[1]);
    const std::vector<std::string> lignes = puits.Textes();
    ASSERT_FALSE(lignes.empty());
    EXPECT_EQ(lignes[0],
              "descripteurs épuisés (connexion de 127.0.0.1 sans descripteur d'écriture propre) : 0 "
              "connexion(s) inactive(s) fermée(s)");
}

// Out of descriptors with idle kept-alive connections open, and a new one that has sent nothing: the longest
// idle are closed, with a line that says it, and the newcomer is served at once.
TEST_F(ServeurHttp, SansDescripteurLesConnexionsInactivesFontPlace) {
    TPuitsErreursCollecteur puits;
    TLimiteurLignes ressources("Serveur HTTP : ", 100);
    serveur.LimiteurRessources = &ressources;
    serveur.Limites.ConnexionsParAdresseMax = 0;
    serveur.Start();
    TClientTest muet(serveur.PortEcoute());
    ASSERT_TRUE(AttendreQue([&] { return serveur.ClientCount() == 1; }));
    EXPECT_TRUE(serveur.Client(0).SansPremiereRequete());
    std::vector<std::unique_ptr<TClientTest>> inactifs;
    for (int i = 0; i < 3; ++i) {
        inactifs.push_back(std::make_unique<TClientTest>(serveur.PortEcoute()));
        inactifs.back()->Envoyer("GET /a.txt HTTP/1.1\r\nHost: h\r\n\r\n");
        ASSERT_TRUE(inactifs.back()->Attendre("bonjour"));
    }
    ASSERT_TRUE(AttendreQue([&] { return serveur.ClientCount() == 4; }));
    QCoreApplication::processEvents();
    // The sanitizers' run-time meets the sink's type before the descriptors run out.
    SignalerErreur("HTTP", "essai");
    puits.Vider();
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    adresse.sin_port = htons(serveur.PortEcoute());
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    // No descriptor left below the new limit.
    const TDescripteursRestants limite(0);
    ASSERT_TRUE(limite.Ok);

    ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&adresse), sizeof(adresse)), 0);
    fcntl(client, F_SETFL, O_NONBLOCK);
    const std::string requete = "GET /a.txt HTTP/1.0\r\n\r\n";
    ASSERT_EQ(::send(client, requete.data(), requete.size(), 0), static_cast<ssize_t>(requete.size()));
    std::string recu;
    ASSERT_TRUE(AttendreQue([&] {
        char tampon[1024];
        const ssize_t n = ::recv(client, tampon, sizeof(tampon), 0);
        if (n > 0) recu.append(tampon, static_cast<std::size_t>(n));
        return n == 0;
    }));
    EXPECT_EQ(recu.rfind("HTTP/1.0 200 OK\r\n", 0), 0u);
    EXPECT_NE(recu.find("bonjour"), std::string::npos);
    ::close(client);
    // The idle connections made the room, the one that never sent a request among them.
    EXPECT_TRUE(muet.AttendreFermeture());
    EXPECT_TRUE(inactifs[0]->AttendreFermeture());
    const std::vector<std::string> lignes = puits.Textes();
    ASSERT_FALSE(lignes.empty());
    EXPECT_EQ(lignes[0].rfind("descripteurs épuisés (", 0), 0u) << lignes[0];
    EXPECT_NE(lignes[0].find(") : 4 connexion(s) inactive(s) fermée(s)"), std::string::npos) << lignes[0];
}

// A file that a connection cannot open for want of descriptors is opened again once the idle connections
// have made room: the client gets its file, not a 503.
TEST_F(ServeurHttp, SansDescripteurUnFichierSOuvreUneFoisLaPlaceFaite) {
    TPuitsErreursCollecteur puits;
    TLimiteurLignes ressources("Serveur HTTP : ", 100);
    serveur.LimiteurRessources = &ressources;
    serveur.Limites.ConnexionsParAdresseMax = 0;
    serveur.Start();
    std::vector<std::unique_ptr<TClientTest>> inactifs;
    for (int i = 0; i < 3; ++i) {
        inactifs.push_back(std::make_unique<TClientTest>(serveur.PortEcoute()));
        inactifs.back()->Envoyer("GET /a.txt HTTP/1.1\r\nHost: h\r\n\r\n");
        ASSERT_TRUE(inactifs.back()->Attendre("bonjour"));
    }
    TClientTest client(serveur.PortEcoute());
    ASSERT_TRUE(AttendreQue([&] { return serveur.ClientCount() == 4; }));
    QCoreApplication::processEvents();
    // The sanitizers' run-time meets the sink's type, and the error category of a failed open, before the
    // descriptors run out.
    SignalerErreur("HTTP", "essai");
    puits.Vider();
    EXPECT_FALSE(std::error_code(EMFILE, std::generic_category()).message().empty());
    // The request is on its way before no descriptor is left below the new limit.
    client.Envoyer("GET /a.txt HTTP/1.0\r\n\r\n");
    const TDescripteursRestants limite(0);
    ASSERT_TRUE(limite.Ok);

    ASSERT_TRUE(client.AttendreFermeture());
    EXPECT_EQ(client.Recu.rfind("HTTP/1.0 200 OK\r\n", 0), 0u) << client.Recu;
    EXPECT_NE(client.Recu.find("bonjour"), std::string::npos);
    EXPECT_TRUE(inactifs[0]->AttendreFermeture());
    const std::vector<std::string> lignes = puits.Textes();
    ASSERT_FALSE(lignes.empty());
    EXPECT_EQ(lignes[0].rfind("descripteurs épuisés (", 0), 0u) << lignes[0];
}

// Out of descriptors with nothing idle to close, the line that says so cannot reach a journal opened for it
// then: it waits for a free descriptor, whether a connection goes or the lack ends, and reaches the journal.
TEST_F(ServeurHttp, SansDescripteurNiConnexionInactiveLaLigneAttendUnDescripteurPourSonJournal) {
    struct TCas {
        const char* Nom;
        bool ConnexionPartie;  // else the limit goes back up
    };
    const TCas cas[] = {{"a connection goes", true}, {"the limit goes back up", false}};
    TLimiteurArrete ressources("Serveur HTTP : ", 100);
    serveur.LimiteurRessources = &ressources;
    serveur.Start();
    const std::string ligne =
        "descripteurs épuisés (vu à la vérification du serveur) : 0 connexion(s) inactive(s) fermée(s)";
    int n = 0;
    for (const TCas& c : cas) {
        TPuitsFichierParLigne journal(dossier.Racine() + "/Erreurs-" + std::to_string(++n) + ".log");
        // The sanitizers' run-time meets the sink's calls before the descriptors run out.
        SignalerErreur("HTTP", "essai");
        // A client in the middle of its request: nothing idle to close.
        auto occupe = std::make_unique<TClientTest>(serveur.PortEcoute());
        occupe->Envoyer("GET /a.txt HTTP/1.1\r\n");
        ASSERT_TRUE(AttendreQue([&] {
            return serveur.ClientCount() == 1 && !serveur.Client(0).RequestLine.empty();
        })) << c.Nom;
        auto limite = std::make_unique<TDescripteursRestants>(0);
        ASSERT_TRUE(limite->Ok);
        serveur.VerifierDelais();
        if (c.ConnexionPartie) {
            occupe.reset();
            ASSERT_TRUE(AttendreQue([&] { return serveur.ClientCount() == 0; })) << c.Nom;
        } else {
            limite.reset();
            serveur.VerifierDelais();
        }
        const std::vector<std::string> lignes = journal.Lignes();
        ASSERT_GE(lignes.size(), 2u) << c.Nom << ": " << ::testing::PrintToString(lignes);
        EXPECT_EQ(lignes[0], "essai") << c.Nom;
        EXPECT_EQ(lignes[1], ligne) << c.Nom;
        limite.reset();
        occupe.reset();
        ASSERT_TRUE(AttendreQue([&] { return serveur.ClientCount() == 0; })) << c.Nom;
    }
}

// The lines of the server's resources are summed up under their own name, not as refusals: an answer the
// disk does not take is kept in memory, nobody is refused.
TEST(ServeurHttpJournaux, LesLignesDeRessourcesOntLeurPropreResume) {
    THttpServer serveur;
    ASSERT_NE(serveur.LimiteurRessources, serveur.LimiteurRefus);
    ASSERT_NE(serveur.LimiteurRessources, serveur.LimiteurJournal);
    std::vector<std::string> lignes;
    const auto ecrire = [&](const std::string& l) { lignes.push_back(l); };
    for (int i = 0; i <= THttpServer::kLignesRefusParMinute; ++i)
        serveur.LimiteurRessources->Journaliser("réponses gardées en mémoire", "ligne", ecrire);
    serveur.LimiteurRessources->Vider(ecrire);
    ASSERT_EQ(lignes.size(), static_cast<std::size_t>(THttpServer::kLignesRefusParMinute) + 1);
    EXPECT_EQ(lignes.back(),
              "Serveur HTTP : réponses gardées en mémoire : 1 ligne(s) semblable(s) omise(s) en une minute");
}

}  // namespace

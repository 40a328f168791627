#include "platform/network/socket_systeme.h"

#include <fcntl.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <ctime>

namespace plateforme {

namespace {

TResultatEnvoi Resultat(ssize_t n, int erreur) {
    TResultatEnvoi r;
    if (n >= 0) {
        r.Envoyes = n;
    } else if (erreur != EAGAIN && erreur != EWOULDBLOCK && erreur != EINTR) {
        r.Erreur = erreur;
        r.TexteErreur = std::strerror(erreur);
    }
    return r;
}

// sendfile has no MSG_NOSIGNAL: while it runs, SIGPIPE is held back for this thread, and the one it raised
// on a peer gone is taken off before the thread's mask is put back, so that it never ends the process.
class TSigpipeRetenu {
  public:
    TSigpipeRetenu() noexcept {
        sigemptyset(&sigpipe_);
        sigaddset(&sigpipe_, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &sigpipe_, &ancien_);
        sigset_t attente;
        sigemptyset(&attente);
        dejaEnAttente_ = sigpending(&attente) == 0 && sigismember(&attente, SIGPIPE) == 1;
    }
    // Erreur: the call's error number (EPIPE: the call raised SIGPIPE).
    void Liberer(int Erreur) noexcept {
        if (Erreur == EPIPE && !dejaEnAttente_) {
            const timespec aucuneAttente{};
            while (sigtimedwait(&sigpipe_, nullptr, &aucuneAttente) < 0 && errno == EINTR) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &ancien_, nullptr);
    }

  private:
    sigset_t sigpipe_;
    sigset_t ancien_;
    bool dejaEnAttente_ = false;
};

}  // namespace

TResultatEnvoi EnvoyerSansAttente(int Socket, const char* Octets, std::size_t Taille, bool Suite) {
    const int options = MSG_NOSIGNAL | MSG_DONTWAIT | (Suite ? MSG_MORE : 0);
    const ssize_t n = ::send(Socket, Octets, Taille, options);
    return Resultat(n, errno);
}

TResultatEnvoi EnvoyerFichierSansAttente(int Socket, int Fichier, std::int64_t Position, std::size_t Taille) {
    off_t position = static_cast<off_t>(Position);
    TSigpipeRetenu sigpipe;
    const ssize_t n = ::sendfile(Socket, Fichier, &position, Taille);
    const int erreur = n < 0 ? errno : 0;
    sigpipe.Liberer(erreur);
    return Resultat(n, erreur);
}

int DupliquerSocket(int Socket) noexcept {
    return ::fcntl(Socket, F_DUPFD_CLOEXEC, 0);
}

void FermerDescripteurSocket(int Socket) noexcept {
    ::close(Socket);
}

void FermerEnvoiSocket(int Socket) noexcept {
    ::shutdown(Socket, SHUT_WR);
}

bool FixerAttenteFermeture(int Socket, bool Active, int Secondes) noexcept {
    linger l{};
    l.l_onoff = Active ? 1 : 0;
    l.l_linger = Secondes;
    return ::setsockopt(Socket, SOL_SOCKET, SO_LINGER, &l, sizeof l) == 0;
}

bool AutoriserDiffusion(int Socket) noexcept {
    const int un = 1;
    return ::setsockopt(Socket, SOL_SOCKET, SO_BROADCAST, &un, sizeof un) == 0;
}

std::int64_t OctetsRecusEnAttente(int Socket) noexcept {
    int n = 0;
    return ::ioctl(Socket, FIONREAD, &n) == 0 && n > 0 ? n : 0;
}

std::int64_t OctetsNonPris(int Socket) noexcept {
    int n = 0;
    return ::ioctl(Socket, TIOCOUTQ, &n) == 0 && n >= 0 ? n : -1;
}

std::int64_t OctetsAcquittes(int Socket) noexcept {
    tcp_info info{};
    socklen_t taille = sizeof info;
    if (::getsockopt(Socket, IPPROTO_TCP, TCP_INFO, &info, &taille) != 0) return -1;
    // An older system fills less of the structure: the count is then not there.
    if (taille < offsetof(tcp_info, tcpi_bytes_acked) + sizeof info.tcpi_bytes_acked) return -1;
    return static_cast<std::int64_t>(info.tcpi_bytes_acked);
}

bool ConnexionRompue(int Socket) noexcept {
    tcp_info info{};
    socklen_t taille = sizeof info;
    if (::getsockopt(Socket, IPPROTO_TCP, TCP_INFO, &info, &taille) != 0) return false;
    // A reset or a failure takes the connection straight to CLOSE; an end of input leaves it in CLOSE_WAIT,
    // and this side's own close goes through the closing states.
    // (The state's number is the system's, as <netinet/tcp.h> lists the states; that header does not go
    // with <linux/tcp.h>.)
    constexpr std::uint8_t kEtatFerme = 7;
    return info.tcpi_state == kEtatFerme;
}

std::int64_t JeterOctetsRecus(int Socket, std::size_t Max) noexcept {
    char tampon[4096];
    std::size_t jetes = 0;
    while (jetes < Max) {
        const ssize_t n = ::recv(Socket, tampon, std::min(sizeof tampon, Max - jetes), MSG_DONTWAIT);
        if (n <= 0) break;
        jetes += static_cast<std::size_t>(n);
    }
    return static_cast<std::int64_t>(jetes);
}

}  // namespace plateforme

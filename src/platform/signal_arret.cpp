#include "platform/signal_arret.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <stdexcept>
#include <system_error>

#include "platform/application_plateforme.h"

namespace plateforme {

namespace {

// The write ends of the living objects' pipes, read by the signal handler (-1: a free place).
volatile sig_atomic_t ecrituresSignal[kAttentesArretMax] = {-1, -1, -1, -1};
static_assert(kAttentesArretMax == 4, "one initialiser per place");
// Set by the handler when a stop signal arrives (ArretDemande).
volatile sig_atomic_t arretSignale = 0;
struct sigaction ancienTerm, ancienInt, ancienHup;
// The living objects, and the places: under this mutex (never taken by the handler).
std::mutex verrouAttentes;
int attentesVivantes = 0;

// One byte per stop signal (which one), another for the wake-up.
constexpr char kOctetTerm = 'T';
constexpr char kOctetInt = 'I';
constexpr char kOctetHup = 'H';
constexpr char kOctetReveil = 'R';

extern "C" void SurSignalArret(int Signal) {
    const int sauve = errno;
    arretSignale = 1;
    const char octet = Signal == SIGINT ? kOctetInt : Signal == SIGHUP ? kOctetHup : kOctetTerm;
    for (int i = 0; i < kAttentesArretMax; ++i) {
        const int fd = ecrituresSignal[i];
        if (fd >= 0) {
            [[maybe_unused]] ssize_t n = write(fd, &octet, 1);
        }
    }
    errno = sauve;
}

// The handlers of the three signals, the previous dispositions kept. A SIGHUP ignored from the start (nohup)
// stays ignored: the process was asked to outlive its terminal. Answers errno, 0 when done.
int InstallerGestionnaires() {
    struct sigaction action {};
    action.sa_handler = &SurSignalArret;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (sigaction(SIGTERM, &action, &ancienTerm) != 0 || sigaction(SIGINT, &action, &ancienInt) != 0 ||
        sigaction(SIGHUP, nullptr, &ancienHup) != 0 ||
        (ancienHup.sa_handler != SIG_IGN && sigaction(SIGHUP, &action, nullptr) != 0)) {
        const int erreur = errno;
        sigaction(SIGTERM, &ancienTerm, nullptr);
        sigaction(SIGINT, &ancienInt, nullptr);
        return erreur;
    }
    return 0;
}

void RetablirGestionnaires() {
    sigaction(SIGTERM, &ancienTerm, nullptr);
    sigaction(SIGINT, &ancienInt, nullptr);
    sigaction(SIGHUP, &ancienHup, nullptr);
}

}  // namespace

bool SignalArretRecu() noexcept {
    return arretSignale != 0;
}

bool ArretDemande() noexcept {
    if (arretSignale != 0) return true;
    const TApplicationPlateforme* application = TApplicationPlateforme::Instance();
    return application != nullptr && application->Termine();
}

TAttenteArret::TAttenteArret() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe2");
    Lecture_ = fds[0];
    Ecriture_ = fds[1];
    std::lock_guard<std::mutex> garde(verrouAttentes);
    for (int i = 0; i < kAttentesArretMax && Place_ < 0; ++i)
        if (ecrituresSignal[i] < 0) Place_ = i;
    if (Place_ < 0) {
        close(Lecture_);
        close(Ecriture_);
        throw std::length_error("TAttenteArret : trop d'attentes vivantes");
    }
    if (attentesVivantes == 0) {
        arretSignale = 0;
        if (const int erreur = InstallerGestionnaires(); erreur != 0) {
            close(Lecture_);
            close(Ecriture_);
            throw std::system_error(erreur, std::generic_category(), "sigaction");
        }
    }
    ++attentesVivantes;
    ecrituresSignal[Place_] = Ecriture_;
}

TAttenteArret::~TAttenteArret() {
    {
        std::lock_guard<std::mutex> garde(verrouAttentes);
        ecrituresSignal[Place_] = -1;
        if (--attentesVivantes == 0) {
            RetablirGestionnaires();
            arretSignale = 0;
        }
    }
    close(Lecture_);
    close(Ecriture_);
}

TAttenteArret::TCause TAttenteArret::Attendre() {
    return Attendre(std::chrono::milliseconds(-1));
}

TAttenteArret::TCause TAttenteArret::Attendre(std::chrono::milliseconds Borne) {
    const auto fin = std::chrono::steady_clock::now() + Borne;
    for (;;) {
        if (Borne.count() >= 0) {
            const auto reste =
                std::chrono::duration_cast<std::chrono::milliseconds>(fin - std::chrono::steady_clock::now());
            pollfd lecture{Lecture_, POLLIN, 0};
            const int pret = poll(&lecture, 1, reste.count() > 0 ? static_cast<int>(reste.count()) : 0);
            if (pret < 0 && errno == EINTR) continue;
            if (pret == 0) return TCause::Delai;
        }
        char octet = 0;
        const ssize_t n = read(Lecture_, &octet, 1);
        if (n == 1 && octet == kOctetReveil) return TCause::Reveil;
        if (n == 1) {
            signalRecu_ = octet == kOctetInt ? SIGINT : octet == kOctetHup ? SIGHUP : SIGTERM;
            return TCause::Signal;
        }
        if (n < 0 && errno == EINTR) continue;
        // The pipe cannot fail while the object lives; an end of file would mean it was closed under us.
        return TCause::Reveil;
    }
}

void TAttenteArret::Reveiller() noexcept {
    const char octet = kOctetReveil;
    [[maybe_unused]] ssize_t n = write(Ecriture_, &octet, 1);
}

TVeilleArret::TVeilleArret(std::function<void(int Signal)> SurSignal, std::chrono::milliseconds Borne)
    : SurSignal_(std::move(SurSignal)), Borne_(Borne) {
    Thread_ = std::thread([this] { Veiller(); });
}

TVeilleArret::~TVeilleArret() {
    Attente_.Reveiller();
    Thread_.join();
}

void TVeilleArret::Veiller() {
    if (Attente_.Attendre() != TAttenteArret::TCause::Signal) return;
    const int signal = Attente_.SignalRecu();
    if (SurSignal_) SurSignal_(signal);
    // The usual order has its bound; the signals that come meanwhile change nothing.
    const auto fin = std::chrono::steady_clock::now() + Borne_;
    for (;;) {
        const auto reste =
            std::chrono::duration_cast<std::chrono::milliseconds>(fin - std::chrono::steady_clock::now());
        const TAttenteArret::TCause cause = Attente_.Attendre(std::max(reste, std::chrono::milliseconds(0)));
        if (cause == TAttenteArret::TCause::Reveil) return;
        if (cause == TAttenteArret::TCause::Delai) break;
    }
    // Past the bound the program is stuck where nothing sees the stop: the signal's own action ends it.
    struct sigaction defaut {};
    defaut.sa_handler = SIG_DFL;
    sigemptyset(&defaut.sa_mask);
    sigaction(signal, &defaut, nullptr);
    sigset_t masque;
    sigemptyset(&masque);
    sigaddset(&masque, signal);
    pthread_sigmask(SIG_UNBLOCK, &masque, nullptr);
    raise(signal);
}

}  // namespace plateforme

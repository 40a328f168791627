#include "platform/signal_arret.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/application_plateforme.h"

namespace plateforme {

namespace {

// The write end of the current object's pipe, read by the signal handler.
volatile sig_atomic_t ecritureSignal = -1;
// Set by the handler when a stop signal arrives (ArretDemande).
volatile sig_atomic_t arretSignale = 0;
struct sigaction ancienTerm, ancienInt, ancienHup;

// One byte per stop signal (which one), another for the wake-up.
constexpr char kOctetTerm = 'T';
constexpr char kOctetInt = 'I';
constexpr char kOctetHup = 'H';
constexpr char kOctetReveil = 'R';

extern "C" void SurSignalArret(int Signal) {
    const int sauve = errno;
    const int fd = ecritureSignal;
    arretSignale = 1;
    if (fd >= 0) {
        const char octet = Signal == SIGINT ? kOctetInt : Signal == SIGHUP ? kOctetHup : kOctetTerm;
        [[maybe_unused]] ssize_t n = write(fd, &octet, 1);
    }
    errno = sauve;
}

}  // namespace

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
    arretSignale = 0;
    ecritureSignal = Ecriture_;
    struct sigaction action {};
    action.sa_handler = &SurSignalArret;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // A SIGHUP ignored from the start (nohup) stays ignored: the process was asked to outlive its terminal.
    if (sigaction(SIGTERM, &action, &ancienTerm) != 0 || sigaction(SIGINT, &action, &ancienInt) != 0 ||
        sigaction(SIGHUP, nullptr, &ancienHup) != 0 ||
        (ancienHup.sa_handler != SIG_IGN && sigaction(SIGHUP, &action, nullptr) != 0)) {
        const int erreur = errno;
        sigaction(SIGTERM, &ancienTerm, nullptr);
        sigaction(SIGINT, &ancienInt, nullptr);
        ecritureSignal = -1;
        close(Lecture_);
        close(Ecriture_);
        throw std::system_error(erreur, std::generic_category(), "sigaction");
    }
}

TAttenteArret::~TAttenteArret() {
    sigaction(SIGTERM, &ancienTerm, nullptr);
    sigaction(SIGINT, &ancienInt, nullptr);
    sigaction(SIGHUP, &ancienHup, nullptr);
    ecritureSignal = -1;
    arretSignale = 0;
    close(Lecture_);
    close(Ecriture_);
}

TAttenteArret::TCause TAttenteArret::Attendre() {
    for (;;) {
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

}  // namespace plateforme

// Another account of the machine for the tests that run as root: the system account "daemon", which a forked
// child becomes for good (DevenirAutreCompte); how a child ended (IssueEnfant); a child killed at the end of
// a scope (TEnfantTenant); a one-byte message between processes (TCanalEssai).
#pragma once

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>

namespace compte_essai {

struct TCompte {
    uid_t Uid;
    gid_t Gid;
};

// The account "daemon", when the machine has it.
inline std::optional<TCompte> AutreCompte() {
    const struct passwd* compte = ::getpwnam("daemon");
    if (compte == nullptr || compte->pw_uid == 0) return std::nullopt;
    return TCompte{compte->pw_uid, compte->pw_gid};
}

// In a forked child: becomes the account (its own group, no other). False when refused.
inline bool DevenirAutreCompte(const TCompte& Compte) {
    return ::setgroups(0, nullptr) == 0 && ::setresgid(Compte.Gid, Compte.Gid, Compte.Gid) == 0 &&
           ::setresuid(Compte.Uid, Compte.Uid, Compte.Uid) == 0;
}

// Waits for the child: its exit code, or 200 + the signal that ended it.
inline int IssueEnfant(pid_t Enfant) {
    int statut = 0;
    while (::waitpid(Enfant, &statut, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(statut) ? WEXITSTATUS(statut) : 200 + WTERMSIG(statut);
}

// A child that holds something until the end of the scope: killed (SIGKILL, by its own number) and waited for
// then, whatever ends the test.
class TEnfantTenant {
  public:
    explicit TEnfantTenant(pid_t Enfant) : enfant_(Enfant) {}
    ~TEnfantTenant() {
        if (enfant_ <= 0) return;
        ::kill(enfant_, SIGKILL);
        IssueEnfant(enfant_);
    }
    TEnfantTenant(const TEnfantTenant&) = delete;
    TEnfantTenant& operator=(const TEnfantTenant&) = delete;

  private:
    pid_t enfant_;
};

// A pipe that carries one byte from a child to its parent; the parent's read waits for it (0 when the child
// ended without writing).
class TCanalEssai {
  public:
    TCanalEssai() {
        if (::pipe(fds_) != 0) fds_[0] = fds_[1] = -1;
    }
    ~TCanalEssai() {
        for (const int fd : fds_)
            if (fd >= 0) ::close(fd);
    }
    TCanalEssai(const TCanalEssai&) = delete;
    TCanalEssai& operator=(const TCanalEssai&) = delete;
    void Ecrire(char Octet) { [[maybe_unused]] const ssize_t n = ::write(fds_[1], &Octet, 1); }
    char Lire() {
        if (fds_[1] >= 0) ::close(fds_[1]);
        fds_[1] = -1;
        char octet = 0;
        ssize_t n = 0;
        do {
            n = ::read(fds_[0], &octet, 1);
        } while (n < 0 && errno == EINTR);
        return n == 1 ? octet : 0;
    }

  private:
    int fds_[2] = {-1, -1};
};

}  // namespace compte_essai

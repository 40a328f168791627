#include "platform/instance_unique.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/files/dossier_programme.h"
#include "platform/signal_arret.h"

namespace plateforme {

namespace {

constexpr char kPrefixe[] = "tv-instance/";

std::mutex verrouHook;
std::function<void()>& HookPremierPlan() {
    static std::function<void()>* hook = new std::function<void()>;
    return *hook;
}

std::string NomInstance(const std::string& NomSemaphore) {
    std::string nom = NomSemaphore;
    if (nom.empty()) {
        const std::string chemin = CheminExecutable();
        const std::size_t barre = chemin.rfind('/');
        nom = barre == std::string::npos ? chemin : chemin.substr(barre + 1);
    }
    if (nom.size() > kLongueurNomInstance) nom.resize(kLongueurNomInstance);
    return nom;
}

// The abstract address of the name: a NUL, then the name's bytes, its length given by the address's (no NUL
// at the end).
struct TAdresse {
    sockaddr_un Adresse{};
    socklen_t Longueur = 0;
};

TAdresse AdresseAbstraite(const std::string& nomAbstrait) {
    TAdresse a;
    a.Adresse.sun_family = AF_UNIX;
    std::memcpy(a.Adresse.sun_path + 1, nomAbstrait.data(), nomAbstrait.size());
    a.Longueur = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + nomAbstrait.size());
    return a;
}

int NouvellePrise() {
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
}

std::string NomDuCompte(uid_t uid) {
    struct passwd compte {};
    struct passwd* trouve = nullptr;
    std::vector<char> tampon(16384);
    if (::getpwuid_r(uid, &compte, tampon.data(), tampon.size(), &trouve) == 0 && trouve != nullptr)
        return compte.pw_name;
    return "?";
}

// Connects to the holder of the name: the system gives its process and account (SO_PEERCRED, as they were
// when it began to listen); a holder of this account hears the connection as the request to come to the
// front. Answers false when nobody listens there (ECONNREFUSED: the holder just ended, or has not listened
// yet), true otherwise, with Porteur known when the connection was made.
bool Contacter(const TAdresse& adresse, TPorteurInstance& porteur) {
    const int prise = NouvellePrise();
    if (prise < 0) return true;
    int retour;
    do {
        retour = ::connect(prise, reinterpret_cast<const sockaddr*>(&adresse.Adresse), adresse.Longueur);
    } while (retour != 0 && errno == EINTR);
    const int erreur = errno;
    if (retour == 0) {
        struct ucred pair {};
        socklen_t longueur = sizeof pair;
        if (::getsockopt(prise, SOL_SOCKET, SO_PEERCRED, &pair, &longueur) == 0) {
            porteur.Connu = true;
            porteur.Pid = pair.pid;
            porteur.Uid = pair.uid;
            porteur.Compte = NomDuCompte(pair.uid);
        }
    }
    ::close(prise);
    // Any other failure (EAGAIN: its queue is full) leaves a holder that does not answer.
    return retour == 0 || erreur != ECONNREFUSED;
}

// The process that holds a socket bound to the name, for a holder that did not answer (bound without
// listening, or its queue full): the name's socket inodes in /proc/net/unix (an abstract name shown as "@"
// and its bytes), then the first process with one of them among its descriptors (/proc/<pid>/fd, which the
// superuser may read for every process, another account for its own), and its effective uid, as the
// connection would have given it (/proc/<pid>/status). False when none is found, or when the search ends
// unfinished: past kBorneRecherchePorteur (processes holding a great many descriptors, which any account may
// open) or on a stop request, so that the refusal is said at once all the same.
constexpr auto kBorneRecherchePorteur = std::chrono::seconds(3);

bool ChercherPorteur(const std::string& nomAbstrait, TPorteurInstance& porteur) {
    std::vector<std::string> liens;
    if (std::FILE* table = std::fopen("/proc/net/unix", "re")) {
        const std::string chemin = "@" + nomAbstrait;
        char* ligne = nullptr;
        std::size_t taille = 0;
        ssize_t lus;
        // "Num: RefCount Protocol Flags Type St Inode Path"; the path is what follows the seventh field.
        while ((lus = ::getline(&ligne, &taille, table)) > 0) {
            std::string texte(ligne, static_cast<std::size_t>(lus));
            if (!texte.empty() && texte.back() == '\n') texte.pop_back();
            std::size_t p = 0;
            std::string inode;
            for (int champ = 0; champ < 7 && p != std::string::npos; ++champ) {
                p = texte.find_first_not_of(' ', p);
                if (p == std::string::npos) break;
                const std::size_t fin = texte.find(' ', p);
                if (champ == 6) inode = texte.substr(p, fin == std::string::npos ? fin : fin - p);
                p = fin;
            }
            if (p != std::string::npos && texte.compare(p + 1, std::string::npos, chemin) == 0 &&
                !inode.empty())
                liens.push_back("socket:[" + inode + "]");
        }
        std::free(ligne);
        std::fclose(table);
    }
    if (liens.empty()) return false;
    DIR* processus = ::opendir("/proc");
    if (processus == nullptr) return false;
    const auto fin = std::chrono::steady_clock::now() + kBorneRecherchePorteur;
    bool trouve = false;
    while (!trouve && !ArretDemande() && std::chrono::steady_clock::now() < fin) {
        const dirent* entree = ::readdir(processus);
        if (entree == nullptr) break;
        const std::string pid = entree->d_name;
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string dossierFd = "/proc/" + pid + "/fd";
        DIR* descripteurs = ::opendir(dossierFd.c_str());
        if (descripteurs == nullptr) continue;
        while (const dirent* fd = ::readdir(descripteurs)) {
            if (fd->d_name[0] == '.') continue;
            char cible[64];
            const ssize_t n = ::readlinkat(::dirfd(descripteurs), fd->d_name, cible, sizeof cible - 1);
            if (n <= 0) continue;
            if (std::find(liens.begin(), liens.end(), std::string(cible, static_cast<std::size_t>(n))) ==
                liens.end())
                continue;
            trouve = true;
            break;
        }
        ::closedir(descripteurs);
        if (!trouve) continue;
        // The effective uid: the second number of the line "Uid:".
        trouve = false;
        if (std::FILE* statut = std::fopen(("/proc/" + pid + "/status").c_str(), "re")) {
            char ligne[256];
            unsigned reel = 0, effectif = 0;
            while (std::fgets(ligne, sizeof ligne, statut) != nullptr)
                if (std::sscanf(ligne, "Uid: %u %u", &reel, &effectif) == 2) {
                    porteur.Connu = true;
                    porteur.Pid = std::stol(pid);
                    porteur.Uid = effectif;
                    porteur.Compte = NomDuCompte(effectif);
                    trouve = true;
                    break;
                }
            std::fclose(statut);
        }
        // A process that ended meanwhile: the others are looked at.
    }
    ::closedir(processus);
    return trouve;
}

void DirePorteur(const std::string& nomAbstrait, const TPorteurInstance& porteur) {
    if (porteur.Connu)
        std::fprintf(stderr, "Instance unique : @%s est tenu par le processus %ld du compte %s (uid %u)\n",
                     nomAbstrait.c_str(), porteur.Pid, porteur.Compte.c_str(), porteur.Uid);
    else
        std::fprintf(stderr, "Instance unique : @%s est tenu par un processus qui ne r\xC3\xA9pond pas\n",
                     nomAbstrait.c_str());
    std::fflush(stderr);
}

// Serves the requests on the listening socket Prise for the rest of the process's life: each connection is
// accepted and closed at once; one from this account calls the hook.
void Ecouter(int Prise) {
    // Never freed: the name is held for the life of the process.
    auto* avis = new QSocketNotifier(static_cast<qintptr>(Prise), QSocketNotifier::Read);
    QObject::connect(avis, &QSocketNotifier::activated, avis, [avis, Prise] {
        for (;;) {
            const int client = ::accept4(Prise, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (client < 0) {
                if (errno == EINTR || errno == ECONNABORTED) continue;
                if (errno != EAGAIN && errno != EWOULDBLOCK) {
                    // No descriptor left (EMFILE...): the connection waits in the queue; the next try in a
                    // second, rather than a loop that spins while it cannot be taken.
                    avis->setEnabled(false);
                    QTimer::singleShot(1000, avis, [avis] { avis->setEnabled(true); });
                }
                return;
            }
            struct ucred pair {};
            socklen_t longueur = sizeof pair;
            const bool duCompte = ::getsockopt(client, SOL_SOCKET, SO_PEERCRED, &pair, &longueur) == 0 &&
                                  pair.uid == ::geteuid();
            ::close(client);
            if (!duCompte) continue;
            std::function<void()> hook;
            {
                std::lock_guard<std::mutex> garde(verrouHook);
                hook = HookPremierPlan();
            }
            if (hook) hook();
        }
    });
}

}  // namespace

std::string NomAbstraitInstance(const std::string& NomSemaphore) {
    return kPrefixe + NomInstance(NomSemaphore);
}

bool InstanceDejaLancee(const std::string& NomSemaphore, const std::string& /*NomClasse*/,
                        TPorteurInstance* Porteur) {
    const std::string nomAbstrait = NomAbstraitInstance(NomSemaphore);
    const TAdresse adresse = AdresseAbstraite(nomAbstrait);
    TPorteurInstance porteur;
    // A holder that ends between the name refused and the connection has freed it: the name is tried again.
    for (int essai = 0; essai < 3; ++essai) {
        const int prise = NouvellePrise();
        std::string raison;
        if (prise < 0) {
            raison = std::strerror(errno);
        } else if (::bind(prise, reinterpret_cast<const sockaddr*>(&adresse.Adresse), adresse.Longueur) ==
                   0) {
            // Held from here on; the descriptor stays open until the process ends. A socket that cannot
            // listen still holds the name (a second instance is refused, unnamed).
            if (::listen(prise, 16) == 0) Ecouter(prise);
            return false;
        } else if (errno != EADDRINUSE) {
            raison = std::strerror(errno);
        }
        if (prise >= 0) ::close(prise);
        if (!raison.empty()) {
            std::fprintf(stderr,
                         "Instance unique : prise @%s impossible (%s) : une seconde instance ne sera pas "
                         "refus\xC3\xA9"
                         "e\n",
                         nomAbstrait.c_str(), raison.c_str());
            std::fflush(stderr);
            return false;
        }
        porteur = TPorteurInstance{};
        if (Contacter(adresse, porteur)) break;
    }
    // A holder that did not answer is looked for among the processes.
    if (!porteur.Connu) ChercherPorteur(nomAbstrait, porteur);
    DirePorteur(nomAbstrait, porteur);
    if (Porteur != nullptr) *Porteur = porteur;
    return true;
}

std::string IdentiteDossier(const std::string& Chemin) {
    struct statx etat {};
    if (::statx(AT_FDCWD, Chemin.c_str(), 0, STATX_INO | STATX_BTIME, &etat) != 0) {
        if (errno != ENOSYS) return {};
        struct stat ancien {};
        if (::stat(Chemin.c_str(), &ancien) != 0) return {};
        etat.stx_dev_major = major(ancien.st_dev);
        etat.stx_dev_minor = minor(ancien.st_dev);
        etat.stx_ino = ancien.st_ino;
        etat.stx_mask = STATX_INO;
    }
    char texte[96];
    const int n = std::snprintf(texte, sizeof texte, "%x:%x:%llx", etat.stx_dev_major, etat.stx_dev_minor,
                                static_cast<unsigned long long>(etat.stx_ino));
    if ((etat.stx_mask & STATX_BTIME) != 0)
        std::snprintf(texte + n, sizeof texte - static_cast<std::size_t>(n), ":%llx.%x",
                      static_cast<unsigned long long>(etat.stx_btime.tv_sec), etat.stx_btime.tv_nsec);
    return texte;
}

void SetSurDemandePremierPlan(std::function<void()> Hook) {
    std::lock_guard<std::mutex> garde(verrouHook);
    HookPremierPlan() = std::move(Hook);
}

}  // namespace plateforme

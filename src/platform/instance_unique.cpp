#include "platform/instance_unique.h"

#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QString>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/files/dossier_programme.h"
#include "platform/files/fichier_verrou.h"

namespace plateforme {

namespace {

std::mutex verrouHook;
std::function<void()>& HookPremierPlan() {
    static std::function<void()>* hook = new std::function<void()>;
    return *hook;
}

constexpr std::size_t kLongueurNom = 255 - sizeof(".instance") + 1;

std::string NomInstance(const std::string& NomSemaphore) {
    std::string nom = NomSemaphore;
    if (nom.empty()) {
        const std::string chemin = CheminExecutable();
        const std::size_t barre = chemin.rfind('/');
        nom = barre == std::string::npos ? chemin : chemin.substr(barre + 1);
    }
    // A file name holds at most 255 bytes, the longer suffix included.
    if (nom.size() > kLongueurNom) nom.resize(kLongueurNom);
    for (char& c : nom)
        if (c == '/') c = '_';
    if (nom.empty() || nom == "." || nom == "..") nom = "_" + nom;
    return nom;
}

void DemanderPremierPlan(const QString& chemin) {
    QLocalSocket socket;
    socket.connectToServer(chemin);
    if (socket.waitForConnected(1000)) {
        socket.write("1");
        socket.waitForBytesWritten(1000);
        socket.disconnectFromServer();
    }
}

void Ecouter(const QString& chemin) {
    // Never freed: the name is held for the life of the process. The list keeps the servers reachable.
    static std::vector<QLocalServer*>* serveurs = new std::vector<QLocalServer*>;
    auto* serveur = new QLocalServer;
    serveurs->push_back(serveur);
    serveur->setSocketOptions(QLocalServer::UserAccessOption);
    // A local socket's path holds at most sizeof(sun_path) - 1 bytes: a longer one cannot be bound.
    const QByteArray octets = chemin.toLocal8Bit();
    constexpr std::size_t kLongueurMax = sizeof(sockaddr_un::sun_path) - 1;
    std::string raison;
    if (static_cast<std::size_t>(octets.size()) > kLongueurMax) {
        raison =
            "chemin de " + std::to_string(octets.size()) + " octets, au plus " + std::to_string(kLongueurMax);
    } else {
        QLocalServer::removeServer(chemin);
        if (!serveur->listen(chemin)) raison = serveur->errorString().toStdString();
    }
    if (!raison.empty()) {
        std::fprintf(stderr,
                     "Instance unique : prise locale %s impossible (%s) : une seconde instance ne pourra "
                     "pas ramener celle-ci au premier plan\n",
                     octets.constData(), raison.c_str());
        std::fflush(stderr);
        return;
    }
    QObject::connect(serveur, &QLocalServer::newConnection, serveur, [serveur] {
        while (QLocalSocket* client = serveur->nextPendingConnection()) {
            client->disconnectFromServer();
            client->deleteLater();
            std::function<void()> hook;
            {
                std::lock_guard<std::mutex> garde(verrouHook);
                hook = HookPremierPlan();
            }
            if (hook) hook();
        }
    });
}

// The process that holds the lock of the open file Descripteur (flock), from the system's list of locks: its
// number, or 0 when it cannot be told (no /proc, a process of another pid namespace).
pid_t PorteurDuVerrou(int Descripteur) {
    struct stat fichier {};
    if (::fstat(Descripteur, &fichier) != 0) return 0;
    std::FILE* liste = std::fopen("/proc/locks", "re");
    if (liste == nullptr) return 0;
    pid_t porteur = 0;
    char ligne[256];
    while (porteur == 0 && std::fgets(ligne, sizeof ligne, liste) != nullptr) {
        char type[16] = {};
        int pid = 0;
        unsigned majeur = 0, mineur = 0;
        unsigned long long inode = 0;
        // "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF"; a waiter's line has "->" before its type.
        if (std::sscanf(ligne, "%*d: %15s %*s %*s %d %x:%x:%llu", type, &pid, &majeur, &mineur, &inode) ==
                5 &&
            std::strcmp(type, "FLOCK") == 0 && majeur == major(fichier.st_dev) &&
            mineur == minor(fichier.st_dev) && inode == fichier.st_ino)
            porteur = pid;
    }
    std::fclose(liste);
    return porteur;
}

// Names the process of another account that holds the lock: where every account that runs the program takes
// part (a program folder only the superuser writes), it may be an account outside the program's.
void DireLePorteur(int Descripteur, const std::string& Verrou) {
    const pid_t porteur = PorteurDuVerrou(Descripteur);
    struct stat processus {};
    if (porteur <= 0 || ::stat(("/proc/" + std::to_string(porteur)).c_str(), &processus) != 0 ||
        processus.st_uid == ::geteuid())
        return;
    struct passwd compte {};
    struct passwd* trouve = nullptr;
    std::vector<char> tampon(16384);
    const std::string nom =
        ::getpwuid_r(processus.st_uid, &compte, tampon.data(), tampon.size(), &trouve) == 0 &&
                trouve != nullptr
            ? std::string(compte.pw_name)
            : std::string("?");
    std::fprintf(
        stderr, "Instance unique : le verrou %s est tenu par le processus %d du compte %s (uid %u)\n",
        Verrou.c_str(), static_cast<int>(porteur), nom.c_str(), static_cast<unsigned>(processus.st_uid));
    std::fflush(stderr);
}

}  // namespace

bool InstanceDejaLancee(const std::string& NomSemaphore, const std::string& /*NomClasse*/) {
    const std::string nom = NomInstance(NomSemaphore);
    const QString dossierUtilisateur = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QString socket = dossierUtilisateur.isEmpty()
                               ? QString()
                               : dossierUtilisateur + "/" + QString::fromStdString(nom) + ".instance";
    const std::string verrou = DossierProgramme() + nom + ".verrou";
    std::string mefiance;
    const int fd = OuvrirFichierVerrou(verrou, &mefiance, EPorteeVerrou::Programme);
    if (fd < 0) {
        if (!mefiance.empty()) {
            std::fprintf(stderr,
                         "Instance unique : le verrou %s n'est pas s\xC3\xBBr (%s) : une seconde instance ne "
                         "sera pas refus\xC3\xA9"
                         "e\n",
                         verrou.c_str(), mefiance.c_str());
            std::fflush(stderr);
        }
        return false;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool tenu = errno == EWOULDBLOCK;
        if (tenu) DireLePorteur(fd, verrou);
        close(fd);
        if (tenu && !socket.isEmpty()) DemanderPremierPlan(socket);
        return tenu;
    }
    // The descriptor stays open, and the lock held, until the process ends.
    if (!socket.isEmpty()) Ecouter(socket);
    return false;
}

void SetSurDemandePremierPlan(std::function<void()> Hook) {
    std::lock_guard<std::mutex> garde(verrouHook);
    HookPremierPlan() = std::move(Hook);
}

}  // namespace plateforme

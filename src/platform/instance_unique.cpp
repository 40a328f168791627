#include "platform/instance_unique.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QString>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <vector>

#include "platform/files/dossier_programme.h"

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

// The lock file of the program folder, opened without following a symbolic link: made when missing (then
// readable by every account whatever the umask: a lock needs only a descriptor open for reading), else
// opened read-write, or read-only when this account may not write it; -1 when none of that is possible or
// when it is not a plain file.
int OuvrirVerrou(const std::string& chemin) {
    constexpr int kCommun = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    int fd = open(chemin.c_str(), O_RDWR | O_CREAT | O_EXCL | kCommun, 0644);
    if (fd >= 0) {
        fchmod(fd, 0644);
    } else if (errno == EEXIST) {
        fd = open(chemin.c_str(), O_RDWR | kCommun);
        if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
            fd = open(chemin.c_str(), O_RDONLY | kCommun);
    }
    if (fd < 0) return -1;
    struct stat etat {};
    if (fstat(fd, &etat) != 0 || !S_ISREG(etat.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

bool InstanceDejaLancee(const std::string& NomSemaphore, const std::string& /*NomClasse*/) {
    const std::string nom = NomInstance(NomSemaphore);
    const QString dossierUtilisateur = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QString socket = dossierUtilisateur.isEmpty()
                               ? QString()
                               : dossierUtilisateur + "/" + QString::fromStdString(nom) + ".instance";
    const int fd = OuvrirVerrou(DossierProgramme() + nom + ".verrou");
    if (fd < 0) return false;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool tenu = errno == EWOULDBLOCK;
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

#include "platform/files/tenant_verrou.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace plateforme {

namespace {

// The state letter of one /proc stat file (the field after the command's closing parenthesis, which may
// itself hold blanks and parentheses); 0 when it cannot be read.
char LettreEtat(const std::string& Fichier) {
    std::ifstream f(Fichier);
    std::string texte;
    if (!f || !std::getline(f, texte)) return 0;
    const std::size_t fin = texte.rfind(')');
    if (fin == std::string::npos || fin + 2 >= texte.size()) return 0;
    return texte[fin + 2];
}

}  // namespace

pid_t TenantVerrou(const std::string& Nom) {
    struct stat etat {};
    if (::lstat(Nom.c_str(), &etat) != 0) return 0;
    std::ifstream locks("/proc/locks");
    std::string ligne;
    pid_t memeInode = 0;
    int memeInodeNombre = 0;
    while (std::getline(locks, ligne)) {
        // "<n>: FLOCK  ADVISORY  WRITE <pid> <major>:<minor>:<inode> 0 EOF", a waiter's with "->" after
        // "<n>:".
        std::istringstream champs(ligne);
        std::string numero, genre, mode, acces, appareil;
        long pid = 0;
        if (!(champs >> numero >> genre)) continue;
        if (genre == "->" || genre != "FLOCK") continue;
        if (!(champs >> mode >> acces >> pid >> appareil)) continue;
        unsigned majeur = 0, mineur = 0;
        unsigned long long inode = 0;
        if (std::sscanf(appareil.c_str(), "%x:%x:%llu", &majeur, &mineur, &inode) != 3) continue;
        if (inode != static_cast<unsigned long long>(etat.st_ino) || pid <= 0) continue;
        if (majeur == ::major(etat.st_dev) && mineur == ::minor(etat.st_dev)) return static_cast<pid_t>(pid);
        // A stacked file system may name another device for the same file: taken when no other file of that
        // inode is locked.
        memeInode = static_cast<pid_t>(pid);
        ++memeInodeNombre;
    }
    return memeInodeNombre == 1 ? memeInode : 0;
}

EEtatProcessus EtatProcessus(pid_t Pid) {
    if (Pid <= 0) return EEtatProcessus::Inconnu;
    namespace fs = std::filesystem;
    const fs::path taches = fs::path("/proc") / std::to_string(Pid) / "task";
    std::error_code ec;
    fs::directory_iterator i(taches, ec);
    if (ec)
        return ec == std::errc::no_such_file_or_directory ? EEtatProcessus::Absent : EEtatProcessus::Inconnu;
    bool arrete = false, endormi = false, lu = false;
    for (fs::directory_iterator fin; i != fin; i.increment(ec)) {
        if (ec) break;
        const char lettre = LettreEtat((i->path() / "stat").string());
        if (lettre == 0) continue;  // a thread that ended meanwhile
        lu = true;
        if (lettre == 'R' || lettre == 'D') return EEtatProcessus::Actif;
        if (lettre == 'T' || lettre == 't')
            arrete = true;
        else if (lettre != 'Z' && lettre != 'X')
            endormi = true;
    }
    if (!lu) {
        std::error_code e;
        return fs::exists(taches, e) ? EEtatProcessus::Inconnu : EEtatProcessus::Absent;
    }
    if (arrete) return EEtatProcessus::Arrete;
    return endormi ? EEtatProcessus::Inactif : EEtatProcessus::Absent;
}

}  // namespace plateforme

/*
 * Runs systemctl and systemd-creds as child processes, and writes, removes and quotes the files
 * and texts that systemd reads. Both commands get at most 30 seconds to start and 30 to end, and
 * are killed if they overrun. Systemctl's standard error passes through a process-wide set of
 * lines already printed, shared by every call under one mutex. ChiffrerIdentifiant hands
 * systemd-creds' output to EcrireFichier. EcrireFichier creates a fresh temporary file beside the
 * target and renames it over the name, so a reader sees either the old file or the new one whole.
 */
#include "platform/systemd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>

#include "platform/files/chemin_fiable.h"
#include "platform/files/proprietaire_herite.h"
#include "platform/interface_utilisateur.h"

namespace plateforme::systemd {

namespace {

// Falls back to the default when the variable is unset or empty, then strips trailing slashes but
// keeps at least one character: "/tmp/unites/" gives "/tmp/unites", and "///" gives "/".
std::string Variable(const char* nom, const char* defaut) {
    const char* valeur = std::getenv(nom);
    std::string texte = valeur != nullptr && *valeur != '\0' ? valeur : defaut;
    while (texte.size() > 1 && texte.back() == '/')
        texte.pop_back();
    return texte;
}

// Loops because write may take only part of the buffer or be interrupted (EINTR, retried); any
// other failure answers false with errno left for the caller.
bool EcrireTout(int fd, std::string_view contenu) {
    while (!contenu.empty()) {
        const ssize_t n = write(fd, contenu.data(), contenu.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        contenu.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Each line systemctl wrote on its standard error, once per process; answers them all, joined by "; ".
std::string SignalerErreursSystemctl(const QByteArray& Erreurs) {
    // Function-local statics, so the set of printed lines lasts for the whole process and is
    // shared by concurrent callers under the mutex.
    static std::mutex verrou;
    static std::set<std::string> dites;
    const std::lock_guard<std::mutex> garde(verrou);
    std::string toutes;
    for (const QByteArray& ligne : Erreurs.split('\n')) {
        const std::string texte = ligne.trimmed().toStdString();
        if (texte.empty()) continue;
        toutes += (toutes.empty() ? "" : "; ") + texte;
        // The line is joined into the answer even when already printed: with calls whose standard
        // error is "x", then "x", then "y", the answers are "x", "x", "y", but stderr receives "x"
        // and "y" once each.
        if (!dites.insert(texte).second) continue;
        std::fprintf(stderr, "systemctl : %s\n", texte.c_str());
    }
    std::fflush(stderr);
    return toutes;
}

std::string TexteErreur(int Erreur) {
    return std::strerror(Erreur);
}

}  // namespace

TResultatCommande Systemctl(const std::vector<std::string>& Arguments) {
    QStringList arguments;
    for (const std::string& a : Arguments)
        arguments << QString::fromStdString(a);
    QProcess processus;
    processus.setProcessChannelMode(QProcess::SeparateChannels);
    processus.setStandardInputFile(QProcess::nullDevice());
    processus.start(QStringLiteral("systemctl"), arguments, QIODevice::ReadOnly);
    TResultatCommande resultat;
    if (!processus.waitForStarted(30000)) {
        resultat.Erreurs = "systemctl n'a pas pu être lancé (" + processus.errorString().toStdString() + ")";
        return resultat;
    }
    // After a timeout the child is killed and given 5 more seconds to be reaped; Code stays -1 and
    // Sortie stays empty.
    if (!processus.waitForFinished(30000)) {
        processus.kill();
        processus.waitForFinished(5000);
        resultat.Erreurs = "systemctl n'a pas fini en 30 s : il est arrêté";
        return resultat;
    }
    resultat.Sortie = processus.readAllStandardOutput().toStdString();
    resultat.Erreurs = SignalerErreursSystemctl(processus.readAllStandardError());
    // Code is set only on a normal exit; after a signal it stays -1, and Erreurs keeps systemctl's
    // own lines when there were any.
    if (processus.exitStatus() == QProcess::NormalExit)
        resultat.Code = processus.exitCode();
    else if (resultat.Erreurs.empty())
        resultat.Erreurs = "systemctl s'est arrêté sur un signal";
    return resultat;
}

bool ChiffrerIdentifiant(const std::string& Nom, std::string_view Texte, const std::string& Fichier) {
    // The encrypted text comes back on systemd-creds' output and reaches the file through EcrireFichier: a
    // new file of mode 0600 put in place whole, never a file or a link already at the name that is written
    // through or given another mode.
    QProcess processus;
    processus.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    processus.start(QStringLiteral("systemd-creds"),
                    {QStringLiteral("encrypt"), QString::fromStdString("--name=" + Nom), QStringLiteral("-"),
                     QStringLiteral("-")},
                    QIODevice::ReadWrite);
    bool reussi = processus.waitForStarted(30000);
    QByteArray chiffre;
    if (reussi) {
        // A short write makes the call fail; closing the write channel gives systemd-creds end of
        // file on its "-" input, so it can finish.
        reussi = processus.write(Texte.data(), static_cast<qint64>(Texte.size())) ==
                 static_cast<qint64>(Texte.size());
        processus.closeWriteChannel();
        if (!processus.waitForFinished(30000)) {
            processus.kill();
            processus.waitForFinished(5000);
            reussi = false;
        }
        reussi = reussi && processus.exitStatus() == QProcess::NormalExit && processus.exitCode() == 0;
        chiffre = processus.readAllStandardOutput();
    }
    // An empty output is refused as well, so a systemd-creds that succeeds without writing never
    // replaces Fichier with an empty file.
    return reussi && !chiffre.isEmpty() &&
           EcrireFichier(Fichier,
                         std::string_view(chiffre.constData(), static_cast<std::size_t>(chiffre.size())),
                         0600);
}

std::string DossierUnites() {
    return Variable("TV_DOSSIER_UNITES_SYSTEMD", "/etc/systemd/system");
}

std::string DossierIdentifiants() {
    return Variable("TV_DOSSIER_IDENTIFIANTS_SERVICES", "/etc/ombrelys/services");
}

bool EcrireFichier(const std::string& Chemin, std::string_view Contenu, unsigned Mode, std::string* Raison) {
    const std::filesystem::path chemin(Chemin);
    std::string refus;
    // A link refused is said in the journal; every failure's reason goes to Raison.
    const auto refuser = [&](std::string Pourquoi) {
        if (!refus.empty()) JournaliserLigne("Service : \"" + Chemin + "\" n'est pas écrit : " + refus);
        if (Raison != nullptr) *Raison = refus.empty() ? std::move(Pourquoi) : refus;
        return false;
    };
    if (chemin.has_parent_path()) {
        if (const int erreur = CreerDossiersHerites(chemin.parent_path().string(), &refus))
            return refuser("son dossier ne peut pas être créé (" + TexteErreur(erreur) + ")");
    }
    // Its folder reached through trusted links only (chemin_fiable.h); a link at the name is replaced by the
    // rename, never followed; the new file made in that folder, never through a link.
    TPlaceFichier place;
    if (const int erreur = ResoudreChemin(Chemin, place, refus, false)) return refuser(TexteErreur(erreur));
    static std::atomic<unsigned> compteur{0};
    std::string temporaire;
    int fd = -1;
    // O_EXCL makes each try a new file; a name already taken (EEXIST) moves on to the next
    // counter, at most 100 times. With name "f.identifiants", process 4242 and counter 0, the
    // temporary is ".f.identifiants.4242-0".
    for (int essai = 0; essai < 100 && fd < 0; ++essai) {
        temporaire = "." + place.Nom + "." + std::to_string(getpid()) + "-" + std::to_string(compteur++);
        do {
            fd = openat(place.Dossier, temporaire.c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0 && errno != EEXIST) return refuser(TexteErreur(errno));
    }
    if (fd < 0) return refuser(TexteErreur(EEXIST));
    // The mode is set on the descriptor before any byte lands, so the umask never decides it;
    // fsync puts the bytes on disk before the rename makes them the file's content.
    const bool ecrit = fchmod(fd, Mode) == 0 && EcrireTout(fd, Contenu) && fsync(fd) == 0;
    int erreur = ecrit ? 0 : errno;
    if (close(fd) != 0 && erreur == 0) erreur = errno;
    // The rename happens only when writing and closing both succeeded; it replaces whatever sits
    // at the name, a symbolic link included, in one step.
    if (erreur == 0 && renameat(place.Dossier, temporaire.c_str(), place.Dossier, place.Nom.c_str()) != 0)
        erreur = errno;
    if (erreur != 0) {
        unlinkat(place.Dossier, temporaire.c_str(), 0);
        return refuser(TexteErreur(erreur));
    }
    return true;
}

bool SupprimerFichier(const std::string& Chemin) {
    std::string refus;
    const int erreur = SupprimerParChemin(Chemin, refus);
    // A missing file answers false without a journal line; any other failure is journaled with the
    // refusal text, else strerror.
    if (erreur != 0 && erreur != ENOENT)
        JournaliserLigne("Service : \"" + Chemin + "\" n'est pas supprimé : " +
                         (refus.empty() ? std::string(std::strerror(erreur)) : refus));
    return erreur == 0;
}

std::string ArgumentExecStart(std::string_view Texte) {
    static const char hexa[] = "0123456789abcdef";
    std::string resultat = "\"";
    for (const char c : Texte) {
        const auto octet = static_cast<unsigned char>(c);
        // Backslash and double quote are tested first, so they get a backslash rather than hex:
        // a"b gives "a\"b".
        if (c == '\\' || c == '"') {
            resultat += '\\';
            resultat += c;
        } else if (c == '%' || c == '$') {
            resultat += c;
            resultat += c;
        } else if (octet < 0x20 || octet >= 0x7F) {
            resultat += "\\x";
            resultat += hexa[octet >> 4];
            resultat += hexa[octet & 0xF];
        } else {
            resultat += c;
        }
    }
    resultat += '"';
    return resultat;
}

std::string ValeurUnite(std::string_view Texte) {
    std::string resultat;
    for (const char c : Texte) {
        const auto octet = static_cast<unsigned char>(c);
        // Control characters and 0x7F become a blank, so a value cannot break onto a new setting
        // line; bytes from 0x80 up pass unchanged, which keeps UTF-8 intact.
        if (c == '%')
            resultat += "%%";
        else if (octet < 0x20 || octet == 0x7F)
            resultat += ' ';
        else
            resultat += c;
    }
    return resultat;
}

}  // namespace plateforme::systemd

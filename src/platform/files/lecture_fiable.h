// Reading a file by name under the rule of the writes, never waiting on what the name holds.
//
// The program run by the superuser reads files in folders other accounts may write (the settings and the
// program folder of a service that runs as its own account, a folder shared through its group): whoever
// holds such an account could put there a symbolic link to a file only the superuser may read, and have the
// program read it, use it, and quote what it cannot parse in its journals; or a fifo, on which the program
// would wait for good. Every file the program reads by name is therefore reached as the files it writes
// (chemin_fiable.h): one component of its path at a time, a symbolic link followed only when the superuser
// or this process's own account owns it (another account's link refused and said, nothing read through it);
// and opened with O_NONBLOCK, then read only when it is a regular file (fichier_ordinaire.h: a fifo, a
// socket, a device or a folder refused at once and said).
//
// OuvrirEnLecture(Nom, Refus): the descriptor (read only, O_CLOEXEC, reads that wait for the disk as usual)
// of the regular file Nom leads to; -1 otherwise, with errno: ENOENT (missing, or a dangling trusted link),
// EACCES with Refus (UTF-8) saying why (another account's link: "le lien symbolique "<path>" est d'un autre
// compte (<account>, uid <n>) : il n'est pas suivi"; no regular file: ""<path>" n'est pas un fichier
// ordinaire : c'est un tube nommé (fifo)"), EISDIR (a folder), or another system error (Refus empty).
//
// LireFichierParChemin(Nom, Octets, Refus, TailleMax): the file's bytes in Octets and 0; or the error as
// above with Octets empty; EFBIG when the file holds more than TailleMax bytes, Octets then holding the
// first TailleMax (no more is read).
//
// RaisonLecture(Erreur, Refus): why a read failed, in words (UTF-8): Refus when it is set, else the system's
// text for Erreur.
//
// Both take at most two descriptors at once (chemin_fiable.h). Thread-safe.
#pragma once

#include <cstddef>
#include <limits>
#include <string>

namespace plateforme {

int OuvrirEnLecture(const std::string& Nom, std::string& Refus);

int LireFichierParChemin(const std::string& Nom, std::string& Octets, std::string& Refus,
                         std::size_t TailleMax = std::numeric_limits<std::size_t>::max());

std::string RaisonLecture(int Erreur, const std::string& Refus);

}  // namespace plateforme

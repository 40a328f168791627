// What a name the program opens must be: a regular file, never something an open or a read waits on.
//
// An open by name of a fifo waits for its other end (for ever when nobody comes), a read of a device may
// never end (a terminal, /dev/zero), a socket cannot be opened, a folder is no file. Whoever may write a
// folder where the program opens a file by name (the program folder of a service's account, a folder shared
// through its group) could put one there and stop the program at its start. Every file opened by name
// (chemin_fiable.h, OuvrirParChemin) is therefore opened with O_NONBLOCK, an open that never waits (a fifo
// opens at once for reading, and fails with ENXIO for writing when nobody reads it), then checked here
// before anything is read or written.
//
// NatureFichier(Mode): what a file of that mode (st_mode) is, for messages (UTF-8): "un tube nommé (fifo)",
// "une socket", "un périphérique (caractère)", "un périphérique (bloc)", "un dossier", "un lien
// symbolique", "un fichier ordinaire", "un fichier d'un type inconnu".
//
// GarderFichierOrdinaire(Fd, Drapeaux, Peripheriques, Place, Refus), right after Fd = openat(Place.Dossier,
// Place.Nom, Drapeaux | O_NONBLOCK | ...) (Fd -1 with errno when it failed): answers Fd when it is a regular
// file, or a character device and Peripheriques is true (a trace sent to /dev/null or /dev/stderr), or,
// with Peripheriques, the process's own pipe reached through the system's link (Place.LienDuSysteme:
// /dev/stderr when the standard error is a pipe), with O_NONBLOCK cleared unless Drapeaux asked for it. Anything else is closed and -1 answered with errno:
// EISDIR for a folder (Refus left empty: the system's words say it); EACCES for the rest, Refus saying what
// it is ("\"<path>\" n'est pas un fichier ordinaire : c'est un tube nommé (fifo)", the path being
// Place.Chemin). An open that failed with ENXIO at a fifo (opened for writing, nobody reading it) or a
// socket is said the same way; any other failure is answered as it is (Refus untouched).
//
// Thread-safe.
#pragma once

#include <sys/types.h>

#include <string>

namespace plateforme {

class TPlaceFichier;

std::string NatureFichier(mode_t Mode);

int GarderFichierOrdinaire(int Fd, int Drapeaux, bool Peripheriques, const TPlaceFichier& Place,
                           std::string& Refus);

}  // namespace plateforme

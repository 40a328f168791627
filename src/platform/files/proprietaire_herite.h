// Files and folders that a program run by the superuser creates among those of another account (a window
// started by root in the program folder of a service that runs as its own account): each one made here gets
// the owner and group of the folder that holds it, so that the account keeps writing it. Nothing changes when
// the process is not the superuser, nor when that folder is the superuser's own.
//
// The owner is given through the descriptor of what was made, never by its name: a file is created in one
// step (O_EXCL: never an existing file, never through a link), a folder is opened again without following a
// link, so that whatever the folder's owner puts in its place meanwhile is never given away.
//
// CreerDossierHerite(Nom): creates the folder Nom (mode 0777 less the umask) when missing. Answers 0 when a
//   folder is there afterwards (made now or before), else the system's error number (ENOENT: a folder on the
//   way is missing; EEXIST: something else than a folder has the name).
// CreerFichierHerite(Nom): creates the empty file Nom (mode 0666 less the umask) when no file of that name
//   exists. Answers 0 when it created it, EEXIST when the name was taken, else the system's error number.
// DonnerProprietaireDuDossier(Descripteur, Nom): gives the file the process has just created at Nom and holds
//   open as Descripteur the owner and group of Nom's folder, under the rule above. Answers 0 (nothing to do
//   included) or the system's error number (the file then stays the superuser's).
#pragma once

#include <string>

namespace plateforme {

int CreerDossierHerite(const std::string& Nom);
int CreerFichierHerite(const std::string& Nom);
int DonnerProprietaireDuDossier(int Descripteur, const std::string& Nom);

}  // namespace plateforme

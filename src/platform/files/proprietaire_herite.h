// Files and folders that a program run by the superuser creates among those of another account (a window
// started by root in the program folder or the settings folder of a service that runs as its own account),
// or in a folder shared through its group (root:group 0775 or 2775): each one made here takes the owner and
// group of the folder that holds it, and group read and write (and search, for a folder) where that folder
// gives its group write, so that the folder's account and its group keep writing it. One rule for every file
// and folder the program makes as root: the settings files (remplacement_fichier.h) and their folders, the
// journals and their folders, the lock files (fichier_verrou.h). Nothing changes when the process is not the
// superuser, nor in a folder of the superuser's own user and group without group write.
//
// The owner is given through the descriptor of what was made, never by its name: a file is created in one
// step (O_EXCL: never an existing file, never through a link), a folder is opened again without following a
// link, so that whatever the folder's owner puts in its place meanwhile is never given away. The folder
// that holds what is made is reached through trusted links only (chemin_fiable.h): another account's
// symbolic link on the way is refused (EACCES, Refus, when given, saying which link and whose).
//
// CreerDossierHerite(Nom): creates the folder Nom (mode 0777 less the umask) when missing. Answers 0 when a
//   folder is there afterwards (made now or before), else the system's error number (ENOENT: a folder on the
//   way is missing; EEXIST: something else than a folder has the name, or a link was put there after the path
//   was judged, at every try, Refus then saying so). Nom may end with "/".
// CreerDossiersHerites(Nom): creates the folder Nom and each missing folder on its way, each one under the
// rule
//   above (the owner and group of the folder that holds it). Answers 0 when the folder is there afterwards,
//   else the system's error number of the first folder that could not be made.
// CreerFichierHerite(Nom): creates the empty file Nom (mode 0666 less the umask) when no file of that name
//   exists. Answers 0 when it created it, EEXIST when the name was taken, else the system's error number.
// DonnerProprietaireDuDossier(Descripteur, Nom): gives the file or folder the process has just created at Nom
//   and holds open as Descripteur the owner, group and group rights of Nom's folder, under the rule above.
//   Answers 0 (nothing to do included) or the system's error number (the file then stays as it was made); a
//   file with more than one link (another name leads to it) is never changed: EMLINK.
// DonnerProprietaireDuDossierOuvert(Descripteur, Dossier): the same, the folder given as a descriptor.
#pragma once

#include <string>

namespace plateforme {

int CreerDossierHerite(const std::string& Nom, std::string* Refus = nullptr);
int CreerDossiersHerites(const std::string& Nom, std::string* Refus = nullptr);
int CreerFichierHerite(const std::string& Nom, std::string* Refus = nullptr);
int DonnerProprietaireDuDossier(int Descripteur, const std::string& Nom);
int DonnerProprietaireDuDossierOuvert(int Descripteur, int Dossier);

}  // namespace plateforme

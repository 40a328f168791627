// A new file of a unique name, made empty for this process alone (mode 0600), so that no other process can
// have made or opened it before: Modele is the path it takes, whose last six characters are "XXXXXX" and are
// replaced by the unique part. Answers the file's path; on failure (a folder that is missing or not
// writable, no space, a Modele without its six X) an empty path, and Erreur says why. The file stays: the
// caller opens it and removes its name.
//
// DossierTemporaire: the folder of the program's temporary files, TMPDIR when it is set and not empty, else
// /tmp, as it is written: a missing or unwritable folder is not replaced by another (the file that cannot
// be made there says so).
#pragma once

#include <string>

namespace plateforme {

std::string CreerFichierTemporaire(const std::string& Modele, std::string& Erreur);

std::string DossierTemporaire();

}  // namespace plateforme

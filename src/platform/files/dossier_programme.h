// The program folder: where the files that live "beside the executable" are found.
//
// The folder is, in this order of precedence: the option set by DefinirDossierProgramme, the environment
// variable TV_DOSSIER_PROGRAMME when it is set and not empty, the folder of the running executable. The
// answer always ends with "/" (one is added to an option or a variable without it). Tests point the option
// or the variable at a temporary folder.
//
// Thread-safe.
#pragma once

#include <string>

namespace plateforme {

// The full path of the running executable (/proc/self/exe); empty when the system does not give it.
std::string CheminExecutable();

// The program folder, with a trailing "/". When neither the option nor the variable is set and the
// executable's path is unknown, the current folder "./".
std::string DossierProgramme();

// Sets the option; the empty text clears it.
void DefinirDossierProgramme(std::string Dossier);

}  // namespace plateforme

// What the system records about a file, read without opening it. Names are POSIX paths passed byte for
// byte; symbolic links are followed.
//
// DateModificationFichier: the time of the last change of the file's content, in whole seconds since
//   1970-01-01 UTC; none when the file cannot be read (missing, a folder on the way not searchable).
// ProprietaireFichier: the owner of the file: whether it is the superuser (user number 0), and its account
//   name (empty when the owner has no account on this machine); none when the file cannot be read.
// LisibleEtModifiable: true when this process may both read and write the existing file (the system's
//   access check with the real user); false otherwise, and for a missing file.
// DossierOuvertEnEcriture: true when Nom is an existing folder in which this process may create files (write
//   and search access, the same check); false otherwise.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace plateforme {

struct TProprietaireFichier {
    bool Superutilisateur = false;
    std::string Compte;
};

std::optional<std::int64_t> DateModificationFichier(const std::string& Nom);
std::optional<TProprietaireFichier> ProprietaireFichier(const std::string& Nom);
bool LisibleEtModifiable(const std::string& Nom);
bool DossierOuvertEnEcriture(const std::string& Nom);

}  // namespace plateforme

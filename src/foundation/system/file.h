// TFile: class-level questions about files (module KSFile), never instantiated; and CopierFichier.
//
// Names are POSIX paths ("/" separates folders), passed to the system byte for byte; symbolic links are
// followed, where a file is read or written only trusted ones (platform/files/chemin_fiable.h).
//
// CopierFichier (Source, Destination, Ecraser) copies the bytes of the regular file Source to Destination
// and answers whether the copy was made; the new file takes Source's permission bits. It never leaves a
// partial or damaged destination:
//   - Ecraser false: Destination is created exclusively (O_EXCL), so an existing Destination (file,
//     directory or link, even one made by another process at the same moment) makes the copy fail and is
//     left as it was. A copy that fails after the creation removes the file it created.
//   - Ecraser true: the bytes go to a new file beside Destination, which then replaces Destination in one
//     rename; on failure the new file is removed and Destination is left as it was. An existing link named
//     Destination is replaced by the file, not written through; a directory named Destination makes the
//     copy fail. Copying a file onto itself leaves it as it was and succeeds.
// A missing or unreadable Source, or one that is not a regular file (never waited on), makes the copy fail.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/object/classe_finalisable.h"

class TFile : public TClasseNonInstanciable {
    TV_DECLARER_CLASSE(TFile)

    // True when Nom names an existing file that is not a directory. False for an empty name and on any
    // system error.
    static bool Existe(const std::string& Nom);

    // The size in bytes of the file Nom, opened for reading while others may read and write it.
    // Raises plateforme::EFOpenError (naming the file and the reason) when it cannot be opened, a directory
    // included.
    static std::int64_t Taille(const std::string& Nom);

    // Nom unchanged when it holds a "/" (it names its folder) or is empty; otherwise Nom taken in the
    // current directory, as an absolute path ("." is the current directory itself, ".." its parent).
    // Raises std::filesystem::filesystem_error when the current directory cannot be read.
    static std::string NomComplet(const std::string& Nom);
};

bool CopierFichier(const std::string& Source, const std::string& Destination, bool Ecraser);

// Copying a file without ever leaving a partial or damaged destination.
//
// CopierFichier (Source, Destination, Ecraser) copies the bytes of the regular file Source to Destination
// and answers whether the copy was made; the new file takes Source's permission bits. Names are POSIX paths
// passed to the system byte for byte; symbolic links are followed, but only trusted ones, on Source's way
// and at its name as on Destination's way (platform/files/chemin_fiable.h, lecture_fiable.h): another
// account's link there makes the copy fail, nothing read or written.
//   - Ecraser false: Destination is created exclusively (O_EXCL), so an existing Destination (file,
//     directory or link, even one made by another process at the same moment) makes the copy fail and is
//     left as it was. A copy that fails after the creation removes the file it created.
//   - Ecraser true: the bytes go to a new file beside Destination, which then replaces Destination in one
//     rename; on failure the new file is removed and Destination is left as it was. An existing link named
//     Destination is replaced by the file, not written through; a directory named Destination makes the
//     copy fail. Copying a file onto itself leaves it as it was and succeeds.
// A missing or unreadable Source, or one that is not a regular file (never waited on), makes the copy fail.
#pragma once

#include <string>

namespace plateforme {

// Refus, when given, says why Source was refused (UTF-8: another account's link, what is no regular file);
// it is left empty for any other failure.
bool CopierFichier(const std::string& Source, const std::string& Destination, bool Ecraser,
                   std::string* Refus = nullptr);

}  // namespace plateforme

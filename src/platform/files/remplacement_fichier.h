// Writing a file whole or not at all.
//
// RemplacerFichier(Nom, Contenu) makes Contenu the content of the file Nom, created when missing, so that
// whatever stops the program or the machine meanwhile (a kill, a full disk, a power cut), Nom holds either
// its old content whole or the new one whole, never a part:
//   1. the bytes go to a new file beside Nom (same folder, hence same file system), named
//      "." + Nom's name + "." + a number + ".tmp", created exclusively;
//   2. the new file is forced to the disk (fsync) and closed;
//   3. it is renamed over Nom in one step;
//   4. the folder is forced to the disk, so that the rename survives a power cut (a file system that
//      refuses to sync a folder is not an error: the file is in place).
// The new file takes the permission bits of the file it replaces (a new one: 0666 less the umask). A
// symbolic link named Nom is replaced by the file, not written through.
//
// Errors: a new file that cannot be created (missing folder, no right) raises EFCreateError; a failed write
// (a full disk), sync, close or rename raises EWriteError. Their message (UTF-8,
// platform/streams/flux_erreurs.h) names Nom, the reason and says that the old content is kept. On any
// failure the new file is removed and Nom is left as it was.
//
// Thread-safe; two calls on one name at once leave one of the two contents whole.
#pragma once

#include <string>
#include <string_view>

namespace plateforme {

void RemplacerFichier(const std::string& Nom, std::string_view Contenu);

}  // namespace plateforme

// Reads a small private file whole, only when it is safe to trust: a plain file that is no symbolic link
// (O_NOFOLLOW), in a folder reached through trusted links only (chemin_fiable.h: another account's link on
// the way is refused, Refus naming it), never waited on (O_NONBLOCK), with one name only (a hard link could
// make another account's file pass for it), that its group and the other accounts can neither modify nor
// read (what it holds may have been copied or changed by them), of at most TailleMax bytes.
//
// LireFichierPrive(Nom, TailleMax, Refus): the file's bytes; nothing with Refus empty when there is no file
// at Nom; nothing with Refus saying why (in French, a clause such as "c'est un lien symbolique") when the
// file is there and refused or cannot be read. Thread-safe.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace plateforme {

std::optional<std::string> LireFichierPrive(const std::string& Nom, std::size_t TailleMax,
                                            std::string& Refus);

}  // namespace plateforme

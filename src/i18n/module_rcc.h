// Reading a translation module: a Qt binary resource file (made by rcc --binary) turned into the resources of
// a module loaded as data.
//
// The module's files are laid out as "/<type>/<name>": "/RCDATA/CHAINES" holds the translations text, later
// "/IMAGE/..." and "/CURSEUR/...". Each file becomes the resource <type>/<name> (the name may hold further
// "/"), with its bytes uncompressed; files directly under the root have no type and are left out. The file's
// code, if any, is never run: it is only read.
//
// File format (all numbers big-endian):
//   header   "qres", version (1 to 3), tree offset, data offset, names offset, and for version 3 a word of
//            flags; offsets count from the start of the file.
//   tree     nodes of 14 bytes (version 1) or 22 bytes (versions 2 and 3, with an 8-byte modification time);
//            node 0 is the root folder. A node: name offset (4), flags (2: 1 zlib, 2 folder, 4 zstd), then
//            for a folder the number of children (4) and the index of the first child (4), for a file a
//            territory (2), a language (2) and its data offset (4).
//   names    length in UTF-16 units (2), hash (4), the UTF-16 characters.
//   data     length (4), the bytes; zlib data begins with the uncompressed length (4), zstd data with a
//            frame whose header gives the content size (a frame that does not is refused).
// Qt reads registered bytes without knowing their size, so every offset and length is checked against the
// file's size before Qt sees them: a short or damaged file is refused, never read past its end. The walk of
// the folders is bounded in depth and in entries, so no tree can make it run for ever.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/files/modules.h"

// The resources of a file in this format (the skin package is one too); nullopt when the bytes are not a
// resource file or are damaged.
std::optional<plateforme::TRessourcesModule> LireFichierRessources(std::string_view Octets);
// The resources of a translation module; nullopt when the bytes are not a resource file, are damaged, or
// hold no "RCDATA"/"CHAINES".
std::optional<plateforme::TRessourcesModule> LireModuleRcc(std::string_view Octets);

namespace detail {

// True when every node, name and data block of the resource file lies inside Octets, the tree has no
// cycle, every name but the root's names one node (not empty, not "." or "..", no "/") and no compressed
// block announces more than the accepted uncompressed size.
bool StructureRccValide(std::string_view Octets);

// The number of nodes the tree area can hold (the bound of the walk of LireModuleRcc); 0 when the structure
// is not valid.
std::size_t NombreNoeudsRcc(std::string_view Octets);

// The deepest folder the walk of LireModuleRcc enters ("/<type>/<name>", names holding a few folders).
inline constexpr int ProfondeurRccMax = 32;

// The largest uncompressed size a zlib or zstd block may announce (a module holds texts and small pictures).
inline constexpr std::uint32_t TailleDecompresseeMax = 256u * 1024u * 1024u;

}  // namespace detail

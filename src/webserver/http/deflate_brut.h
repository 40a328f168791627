// The deflate coding of the answers ("Content-Encoding: deflate"), through zlib.
//
// HTTP's "deflate" is the zlib format (a two-byte header, the deflate stream, an Adler-32 checksum; window
// bits 15): browsers also take a raw stream, but other clients (fetch in test tools, HTTP libraries) do not.
// It is compressed at level 1 with memory level 9 and the default strategy, all input in one call sequence
// ending with the finish flag; it inflates back with zlib's inflateInit2 at window bits 15. The output
// buffer starts at (n + n / 10 + 12) bytes rounded up to a multiple of 256 (n the input length), grows by 256
// bytes while deflate has not reported the end of the stream, and is finally cut to the compressed length.
//
// A negative zlib result raises ECompressionError carrying zlib's message; the output is then left empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

class ECompressionError : public std::runtime_error {
  public:
    explicit ECompressionError(const std::string& Message) : std::runtime_error(Message) {}
};

// Deflates Longueur bytes from Donnees into Sortie (replaced).
void CompressRawDeflate(const std::uint8_t* Donnees, std::size_t Longueur, std::vector<std::uint8_t>& Sortie);

// Replaces Texte by its deflated bytes.
void CompressStringRawDeflate(std::string& Texte);

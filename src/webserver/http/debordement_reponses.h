// The rest of an answer composed in memory moved to a temporary file, so that an answer waiting for a slow
// peer holds disk instead of memory (THttpServer: past Limites.MemoireReponsesMax).
//
// DeborderReponse(Memoire, Depuis, Dossier) writes the bytes of Memoire from Depuis to its end into a new
// file of the folder Dossier, at the same offsets (the bytes before Depuis, already sent, are a hole that
// takes no disk), removes the file's name at once (the file lives as long as the stream, and nothing is left
// behind when the process ends), and answers the stream, at position Depuis; Memoire is not changed. The file
// is created with mkstemp (readable by the owner only). A file that cannot be made or written whole (a
// missing folder, a full disk) raises plateforme::EStreamError with the system's reason; no file is left.
//
// TFluxDebordement is a TFileStream (THttpConnection sends it as a file, the system moving its bytes to the
// socket), which knows the bytes it holds on disk.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/streams/flux_fichier.h"
#include "platform/streams/flux_memoire.h"

class TFluxDebordement : public plateforme::TFileStream {
  public:
    TFluxDebordement(const std::string& Nom, std::int64_t Octets);
    // The bytes written to disk (the rest of the answer when it was moved).
    std::int64_t OctetsDisque() const { return octets_; }

  private:
    std::int64_t octets_;
};

std::unique_ptr<TFluxDebordement> DeborderReponse(plateforme::TCustomMemoryStream& Memoire,
                                                  std::int64_t Depuis, const std::string& Dossier);

// The stream errors.
//
// One small hierarchy, all of it under EStreamError (itself a std::runtime_error):
//   EReadError     a read moved fewer bytes than required (ReadBuffer, CopyFrom, LoadFromStream ...);
//   EWriteError    a write moved fewer bytes than required (WriteBuffer, CopyFrom, SaveToStream ...);
//   EFCreateError  a file stream could not create its file;
//   EFOpenError    a file stream could not open its file (missing, refused, held by another opening whose
//                  sharing forbids this one, bad open mode);
//   EStreamError   itself, for a bad argument (negative count or size, position out of range) or a memory
//                  stream that cannot get the memory it needs.
// Messages (what()) are UTF-8 text for the user; those about a file name the file. The constructors take the
// whole message, so that a caller may raise any of them with a text of its own.
#pragma once

#include <stdexcept>
#include <string>

namespace plateforme {

class EStreamError : public std::runtime_error {
  public:
    explicit EStreamError(const std::string& message) : std::runtime_error(message) {}
};

class EReadError : public EStreamError {
  public:
    explicit EReadError(const std::string& message = "Erreur de lecture du flux") : EStreamError(message) {}
};

class EWriteError : public EStreamError {
  public:
    explicit EWriteError(const std::string& message = "Erreur d'écriture dans le flux")
        : EStreamError(message) {}
};

class EFCreateError : public EStreamError {
  public:
    explicit EFCreateError(const std::string& message) : EStreamError(message) {}
};

class EFOpenError : public EStreamError {
  public:
    explicit EFOpenError(const std::string& message) : EStreamError(message) {}
};

}  // namespace plateforme

// File streams.
//
// TFileStream reads and writes a file through one descriptor. Its mode is one open mode or'ed with one
// share mode:
//   open modes      fmCreate         create the file, or cut an existing one to 0 bytes; read and write
//                   fmOpenRead       open an existing file for reading
//                   fmOpenWrite      open an existing file for writing (its content is kept)
//                   fmOpenReadWrite  open an existing file for reading and writing (its content is kept)
//   share modes     fmShareExclusive  no other opening of the file while this one lasts
//                   fmShareDenyWrite  others may open it for reading, not for writing
//                   fmShareDenyNone   others may open it for reading and writing
//                   fmShareNoLock     with fmOpenRead only: takes no share lock and checks none, so that
//                                     no other opening can refuse it and it refuses none
// No share bits means fmShareExclusive. Any other bit pattern (fmShareNoLock with a writing mode among them)
// raises EFOpenError. A new stream is at position 0.
//
// fmShareNoLock is for files the program never writes in place (it replaces them whole, or never writes
// them) and that every account of the machine may read: any such account could hold the share locks below
// (a read lock needs only a descriptor open for reading) and so refuse every checking opening of the file,
// and the locks do not tell who holds them.
//
// Sharing on Linux. The share modes are kept with open-file-description locks (fcntl F_OFD_SETLK), taken
// on four bytes far past any real file end, one per thing an opening does or forbids: read access, write
// access, "denies readers", "denies writers". An opening takes shared locks on its own bytes, then fails
// when another opening holds a byte that conflicts with it (its access against their denials, its denials
// against their access). What holds:
//   - every two TFileStream openings of one file are checked against each other, in the same process
//     (other threads, other streams) as in other processes, on local file systems;
//   - two openings racing each other may both fail, never both succeed against each other's sharing;
//   - the locks go with the open file: closing the stream, or the process ending, releases them (a child
//     forked meanwhile shares them until its copy of the descriptor closes; exec closes it);
//   - the locks are advisory: programs that do not take them (an editor, cp, a shell redirection) are not
//     stopped, and removing or renaming an open file is not prevented;
//   - a file system that refuses the locks makes the opening fail (EFOpenError / EFCreateError).
// fmCreate takes its locks before it cuts the file, so that it never empties a file that another opening
// protects. A read lock needs a descriptor open for reading, so fmOpenWrite opens the file for reading and
// writing underneath (the stream still refuses to read: Read answers 0): the file must be readable too.
//
// Every mode (and CreerFichierSiAbsent) reaches the file through trusted links only and never opens it
// through a symbolic link of another account (platform/files/chemin_fiable.h): such a link, planted to have
// the superuser read or write a file of its choosing, is refused with the error below, its message saying
// which link and whose. Nothing is waited on at the opening: a reading mode opens a regular file only, a
// writing mode a regular file or a character device (a trace sent to /dev/null); a fifo, a socket or a
// device otherwise is refused at once (EFOpenError / EFCreateError), the message saying what it is.
//
// Errors: a file that cannot be created raises EFCreateError, one that cannot be opened (missing, refused,
// a directory, sharing conflict) EFOpenError; the message names the file and the reason. Read and Write
// answer short counts at the end of the file, on a full disk and on a system error (the reason then goes
// into the message of the ReadBuffer / WriteBuffer error). SetSize failing raises EWriteError.
#pragma once

#include <cstdint>
#include <string>

#include "platform/streams/flux.h"

namespace plateforme {

inline constexpr std::uint16_t fmCreate = 0xFF00;
inline constexpr std::uint16_t fmOpenRead = 0x0000;
inline constexpr std::uint16_t fmOpenWrite = 0x0001;
inline constexpr std::uint16_t fmOpenReadWrite = 0x0002;
inline constexpr std::uint16_t fmShareExclusive = 0x0010;
inline constexpr std::uint16_t fmShareDenyWrite = 0x0020;
inline constexpr std::uint16_t fmShareDenyNone = 0x0040;
inline constexpr std::uint16_t fmShareNoLock = 0x0080;

// Creates the file nomFichier empty when no file of that name exists, in one step (an existing file, even
// one that another process creates at the same moment, is left as it is); answers true when it created it.
// Raises EFCreateError (naming the file and the reason) when the file is missing and cannot be created.
bool CreerFichierSiAbsent(const std::string& nomFichier);

class TFileStream : public TStream {
  public:
    TFileStream(const std::string& nomFichier, std::uint16_t mode);
    ~TFileStream() override;

    std::int64_t Read(void* buffer, std::int64_t count) override;
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    std::int64_t Size() override;
    void SetSize(std::int64_t size) override;

    const std::string& FileName() const noexcept { return nomFichier_; }
    // The descriptor of the open file, for transfers the system makes itself (sendfile); it stays the
    // stream's. Calls that take an offset (pread, sendfile) leave the stream's position alone.
    int Descripteur() const noexcept { return descripteur_; }

  protected:
    std::string DetailErreur() const override;

  private:
    std::string nomFichier_;
    int descripteur_ = -1;
    bool lecture_ = false;    // the mode allows reading
    bool ecriture_ = false;   // the mode allows writing
    int derniereErreur_ = 0;  // errno of the last failed transfer; 0 when none
};

}  // namespace plateforme

// Streams: the byte sequences that formatters, base files, whole-base transfers, traces and journals read
// and write.
//
// TStream is the abstract stream. A stream has a size and a current position, both 64-bit byte counts; every
// read and write starts at the position and moves it past the bytes moved. The position may be set past the
// end: reading there moves nothing, writing there first extends the stream (the gap reads as zero bytes in
// the streams of this library).
//
// Two levels of transfer:
//   - Read and Write move what they can and answer the count moved; fewer than asked is not an error to
//     them (end of stream, a full disk, a fixed-size stream, a system error), the caller decides. The
//     streams of this library answer fewer than asked only in those cases, never because the bytes come
//     in pieces; a derived stream should do the same, since formatters take a short read as the end;
//   - ReadBuffer, WriteBuffer and CopyFrom require the whole count and raise EReadError / EWriteError on
//     any shortfall. They keep asking while each call moves something, so a stream that delivers in
//     pieces still serves them.
//
// Arguments are checked: a negative count or size, or a position that would be negative or overflow,
// raises EStreamError before anything moves. A count of 0 moves nothing and accepts a null buffer.
//
// A stream is used by one thread at a time.
#pragma once

#include <cstdint>
#include <string>

namespace plateforme {

enum TSeekOrigin : int {
    soBeginning = 0,  // offset from the first byte
    soCurrent = 1,    // offset from the current position
    soEnd = 2         // offset from the end (0 = just past the last byte)
};

class TStream {
  public:
    TStream() = default;
    virtual ~TStream() = default;
    TStream(const TStream&) = delete;
    TStream& operator=(const TStream&) = delete;

    // Reads up to count bytes into buffer; answers the count read.
    virtual std::int64_t Read(void* buffer, std::int64_t count) = 0;

    // Writes up to count bytes from buffer; answers the count written.
    virtual std::int64_t Write(const void* buffer, std::int64_t count) = 0;

    // Moves the position by offset from origin and answers the new position. Raises EStreamError when the
    // new position would be negative or not representable; a position past the end is allowed.
    virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) = 0;

    std::int64_t Position() { return Seek(0, soCurrent); }
    void SetPosition(std::int64_t position) { Seek(position, soBeginning); }

    // The size in bytes. This default finds it by seeking to the end and back.
    virtual std::int64_t Size();

    // Extends (with zero bytes) or cuts the stream to size bytes. A position past the new end moves to it.
    // This default raises EStreamError: a stream that can change size says so by overriding it.
    virtual void SetSize(std::int64_t size);

    // Read and Write of exactly count bytes; a shortfall raises EReadError / EWriteError (the bytes moved
    // before it stay moved).
    void ReadBuffer(void* buffer, std::int64_t count);
    void WriteBuffer(const void* buffer, std::int64_t count);

    // Copies count bytes from source, starting at source's position, onto this stream at its position.
    // A count of 0 copies the whole source from its first byte, whatever its position. Answers the count
    // copied. A source that holds fewer bytes raises EReadError, a short write EWriteError, always.
    std::int64_t CopyFrom(TStream& source, std::int64_t count);

  protected:
    // What error messages add about this stream (a file stream names its file); empty when nothing.
    virtual std::string DetailErreur() const { return {}; }

    // Raises EStreamError when count is negative.
    static void VerifierNombre(std::int64_t count);

    // The position that Seek(offset, origin) reaches from current and size; raises EStreamError when it is
    // negative, not representable, or origin is unknown.
    static std::int64_t CalculerPosition(std::int64_t offset, TSeekOrigin origin, std::int64_t current,
                                         std::int64_t size);

    // The message of an error about this stream: texte, then the detail when there is one.
    std::string Message(const std::string& texte) const;
};

}  // namespace plateforme

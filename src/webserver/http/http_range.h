// Byte ranges of a GET: the Range header's list and the stream that serves them.
//
// THttpRangeList reads the trimmed value of a Range header: its first 6 characters (the unit, "bytes=")
// are skipped unread, the rest is trimmed and cut at each "," into trimmed pieces. A piece "a-b" (cut at
// its first "-") gives a range with RangeFrom a and RangeTo b, -1 for a side left empty; a piece without
// "-", a piece with both sides empty and a piece with a side that is not a 32-bit integer give nothing.
// A list of more than kMaxRanges ranges is emptied: the whole document is sent then (one request must not
// make the server send a file many times over). For the same reason the connection sends the whole document
// when the ranges, all satisfiable, overlap or add up to more bytes than it holds (Amplifiees).
//
// Content-Range text of a range for a document of N bytes: a suffix range (-k) "(N-k)-(N-1)/N", an open
// range (a-) "a-(N-1)/N", a full range "a-b/N".
//
// THttpRangeStream is the read-only stream of the answer's body. With one range it is that range's bytes.
// With several, each range is preceded by its part header and the whole ends with the closing boundary:
//   part i:    [CRLF if i > 0] "--" boundary CRLF "Content-Type: " T CRLF
//              "Content-Range: bytes " text CRLF CRLF  <the range's bytes>
//   closing:   CRLF "--" boundary "--" CRLF CRLF
// The bytes of a range: for a suffix range of k > 0 bytes the last k bytes; otherwise from RangeFrom up to
// RangeTo included, or to the end when RangeTo is -1. A range whose start is negative or beyond N, whose
// end is beyond N, or whose start is not below its end makes the whole range set unsatisfiable (416).
// Writing to the stream raises plateforme::EStreamError "Stream is readonly".
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/streams/flux.h"

inline constexpr std::string_view kHttpBoundary = "[lka9uw3et5vxybtp87ghq23dpu7djv84nhls9p]";

struct THttpRange {
    std::int32_t RangeFrom = -1;
    std::int32_t RangeTo = -1;

    // The Content-Range text (without "bytes ") for a document of TailleComplete bytes.
    std::string GetContentRangeString(std::int64_t TailleComplete) const;
};

class THttpRangeStream;

class THttpRangeList {
  public:
    // Most ranges honoured in one request.
    static constexpr std::size_t kMaxRanges = 8;

    // Replaces the list with the ranges of the Range header's value.
    void InitFromString(std::string_view Valeur);
    void Clear() { Items.clear(); }
    bool Empty() const { return Items.empty(); }
    std::size_t Count() const { return Items.size(); }
    const THttpRange& operator[](std::size_t i) const { return Items[i]; }

    // True when the ranges, all satisfiable for a document of TailleDocument bytes, overlap one another or
    // add up to more than TailleDocument bytes (false when one is unsatisfiable: that is a 416).
    bool Amplifiees(std::int64_t TailleDocument) const;

    // The stream of the ranges over Document, of TailleDocument bytes and content type ContentType: it takes
    // Document over. Null when the ranges are unsatisfiable; Document is then left to the caller untouched.
    std::unique_ptr<THttpRangeStream> CreateRangeStream(std::unique_ptr<plateforme::TStream>& Document,
                                                        std::string_view ContentType,
                                                        std::int64_t TailleDocument) const;

    std::vector<THttpRange> Items;
};

// One part of a range stream: bytes [Debut, Fin) of the document, or a header text of its own.
struct THttpPartStream {
    bool DuDocument = false;
    std::int64_t Debut = 0;
    std::int64_t Fin = 0;
    std::string Texte;
    std::int64_t Decalage = 0;  // offset of the part in the whole
    std::int64_t Taille = 0;
};

class THttpRangeStream : public plateforme::TStream {
  public:
    THttpRangeStream(std::unique_ptr<plateforme::TStream> Document, std::vector<THttpPartStream> Parts);

    std::int64_t Read(void* buffer, std::int64_t count) override;
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    std::int64_t Seek(std::int64_t offset, plateforme::TSeekOrigin origin) override;
    std::int64_t Size() override { return taille_; }

    const std::vector<THttpPartStream>& Parts() const { return parts_; }

  private:
    std::unique_ptr<plateforme::TStream> document_;
    std::vector<THttpPartStream> parts_;
    std::int64_t taille_ = 0;
    std::int64_t position_ = 0;
};

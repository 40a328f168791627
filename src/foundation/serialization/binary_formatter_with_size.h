// TBinaryFormatterWithSize: the binary formatter whose blocks and streams carry their size.
//
// The layout is TBinaryFormatter's (formatter.h), except:
//   - a block is Int32 S, then its S bytes; a stream is Int32 N, then its N bytes;
//   - string lengths go through TBinaryFormatter's own integer operations, never a derived formatter's.
//
// EcrireBloc(Bloc, Taille) writes Taille as 4 bytes straight to the stream, then the bytes; when those 4
// bytes cannot be written it answers -1 (EWriteError when DeclencherExceptions is set), else the count of
// block bytes written.
// LireBloc(Bloc, Taille) reads the stored size S straight from the stream; 4 bytes missing: EReadError when
// DeclencherExceptions is set, else -1 (LectureIncomplete set). S = Taille: Taille bytes read, count
// answered. Otherwise M = min(S, Taille) bytes are read; fewer than M: that count is answered; else the
// S - M bytes left of the block are skipped, so that the stream stays on the next value, and the mismatch
// raises EReadError when DeclencherExceptions is set, else S is answered (a block written with 10 bytes and
// read asking for 4 fills 4 and answers 10; asked for 16 it fills 10 and answers 10). A block that
// announces more bytes than the stream holds ends the skip at the end of the stream and counts as a short
// read. A negative S reads nothing.
//
// Strings: a length that cannot be written or read whole answers -1 (a read leaves the string unchanged);
// a negative length reads as the empty string and counts as a short read.
//
// EcrireFlux writes the source's size N, then (N > 0) the whole source from its first byte; it answers N,
// or -1 when N could not be written. LireFlux reads N (-1 when it cannot be read), then copies exactly N
// bytes from the formatter's position into the destination, and answers N. A stored size that is negative
// or larger than what the stream holds raises EReadError before anything is copied, whatever
// DeclencherExceptions says, as a copy that falls short does.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/serialization/binary_formatter.h"

class TBinaryFormatterWithSize : public TBinaryFormatter {
    TV_DECLARER_CLASSE(TBinaryFormatterWithSize)

    TBinaryFormatterWithSize(plateforme::TStream* Flux, IInterface* Controleur, bool LibererFlux)
        : TBinaryFormatter(Flux, Controleur, LibererFlux) {}

    int32_t TailleEnTete() const override { return 4; }

    int32_t EcrireBloc(const void* Bloc, int32_t Taille) override;
    int32_t LireBloc(void* Bloc, int32_t Taille) override;
    int32_t EcrireChaine(const std::string& Valeur) override;
    int32_t LireChaine(std::string& Valeur) override;
    int32_t EcrireFlux(plateforme::TStream& Source) override;
    int32_t LireFlux(plateforme::TStream& Destination) override;
};

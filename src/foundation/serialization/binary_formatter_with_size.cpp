/*
 * Implements the with-size formatter's overrides: blocks and streams gain an Int32 size prefix,
 * and string lengths are read and written through TBinaryFormatter's own integer operations. Every
 * prefix is a 4-byte value, least significant byte first. Blocks encode it with EncoderFixe32
 * straight onto Flux_, while strings and streams go through the qualified
 * TBinaryFormatter::EcrireEntier and LireEntier. Payload bytes go through the inherited
 * EcrireOctets, LireOctets and LireCaracteres. Errors either set EcritureEchouee or
 * LectureIncomplete and answer -1, or raise when DeclencherExceptions is set. Sizes too large or
 * inconsistent raise unconditionally.
 */
#include "foundation/serialization/binary_formatter_with_size.h"

#include <algorithm>
#include <limits>

#include "foundation/serialization/codage_fixe.h"
#include "platform/streams/flux_erreurs.h"

TV_DEFINIR_CLASSE(TBinaryFormatterWithSize, TBinaryFormatter)

int32_t TBinaryFormatterWithSize::EcrireBloc(const void* Bloc, int32_t Taille) {
    uint8_t taille[4];
    // The size is encoded here and written straight to Flux_, so an override of EcrireEntier in a
    // derived class cannot alter the block header.
    EncoderFixe32(taille, static_cast<uint32_t>(Taille));
    if (Flux_->Write(taille, 4) != 4) {
        EcritureEchouee = true;
        if (DeclencherExceptions) throw plateforme::EWriteError();
        return -1;
    }
    return EcrireOctets(Bloc, Taille);
}

int32_t TBinaryFormatterWithSize::LireBloc(void* Bloc, int32_t Taille) {
    uint8_t octets[4];
    // This mirrors the header write: the size is read straight from the stream, not through a
    // virtual integer read.
    if (Flux_->Read(octets, 4) != 4) {
        LectureIncomplete = true;
        if (DeclencherExceptions) throw plateforme::EReadError();
        return -1;
    }
    const auto stockee = static_cast<int32_t>(DecoderFixe32(octets));
    if (stockee == Taille) return LireOctets(Bloc, Taille);

    // The clamp gives m = 0 for a negative stored size, so nothing is read into Bloc. Example:
    // stored 10, asked 4 gives m = 4; asked 16 gives m = 10.
    const int32_t m = std::max(0, std::min(stockee, Taille));
    const int32_t lus = LireOctets(Bloc, m);
    // The bytes ran out inside the part that fits: the partial count is answered, and
    // LectureIncomplete is set on this path (BlockCutShort).
    if (lus < m) return lus;
    if (stockee > m) {
        const int64_t aSauter = int64_t{stockee} - m;
        const int64_t restants = OctetsRestants();
        // The skip is capped at what remains. Example: 2^31-1 announced, 4 asked, 6 bytes after
        // the size: 4 are read, 2 are skipped to the end, the flag is set, and 0x7FFFFFFF is
        // answered.
        Flux_->Seek(std::min(aSauter, restants), plateforme::soCurrent);
        if (aSauter > restants) LectureIncomplete = true;
    }
    // This is reached only on a size mismatch. With exceptions off, the stored size is answered so
    // the caller can tell the two sizes differed.
    if (DeclencherExceptions) throw plateforme::EReadError();
    return stockee;
}

int32_t TBinaryFormatterWithSize::EcrireChaine(const std::string& Valeur) {
    // Too large for an Int32 prefix: this raises regardless of DeclencherExceptions.
    if (Valeur.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw plateforme::EStreamError(
            "Chaîne trop grande pour le formatter : " + std::to_string(Valeur.size()) + " octets");
    const auto n = static_cast<int32_t>(Valeur.size());
    // The qualified call bypasses any derived EcrireEntier, keeping the length as stored
    // (StringLengthsUseThePlainIntegerWrite). A short length write answers -1 and writes no
    // payload.
    if (TBinaryFormatter::EcrireEntier(n) != 4) return -1;
    return n > 0 ? EcrireOctets(Valeur.data(), n) : 0;
}

int32_t TBinaryFormatterWithSize::LireChaine(std::string& Valeur) {
    int32_t n = 0;
    if (TBinaryFormatter::LireEntier(n) != 4) return -1;
    // A negative length consumes only its 4 bytes. The string is cleared and the read is marked
    // truncated.
    if (n < 0) {
        Valeur.clear();
        LectureTronquee();
        return 0;
    }
    return LireCaracteres(Valeur, n);
}

int32_t TBinaryFormatterWithSize::EcrireFlux(plateforme::TStream& Source) {
    const int64_t taille = Source.Size();
    if (taille > std::numeric_limits<int32_t>::max())
        throw plateforme::EStreamError("Flux trop grand pour le formatter : " + std::to_string(taille) +
                                       " octets");
    const auto n = static_cast<int32_t>(taille);
    if (TBinaryFormatter::EcrireEntier(n) != 4) return -1;
    // Copying starts at the source's byte 0, whatever its current position. The answer is N and
    // does not depend on the copy's result.
    if (n > 0) CopierDepuis(Source, 0);
    return n;
}

int32_t TBinaryFormatterWithSize::LireFlux(plateforme::TStream& Destination) {
    int32_t n = 0;
    if (TBinaryFormatter::LireEntier(n) != 4) return -1;
    // A zero size returns before the range check, so an empty stream round-trips with nothing
    // copied.
    if (n == 0) return 0;
    // The size is checked against what remains before anything is copied, so a bad prefix leaves
    // the destination untouched. This raises even with exceptions off.
    if (n < 0 || n > OctetsRestants())
        throw plateforme::EReadError("Erreur de lecture du flux : taille de flux " + std::to_string(n) +
                                     " pour " + std::to_string(OctetsRestants()) + " octets restants");
    Destination.CopyFrom(*Flux_, n);
    return n;
}

/*
 * Writes each typed value to the underlying stream as its raw bytes, and reads it back, through
 * the two raw operations EcrireOctets and LireOctets, which track short transfers in
 * EcritureEchouee and LectureIncomplete and raise only when DeclencherExceptions is set. Integers
 * and doubles go through the fixed little-endian encoding; strings are an Int32 length then their
 * bytes; streams are copied whole with no prefix. Lengths are checked against Int32 before
 * anything is written, and lengths read back are capped by the bytes the stream still holds.
 */
#include "foundation/serialization/binary_formatter.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <vector>

#include "foundation/serialization/formatter_extended.h"
#include "platform/streams/flux_erreurs.h"

TV_DEFINIR_CLASSE(TBinaryFormatter, TCustomFormatter)

namespace {

constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

// Guards every size that must fit the Int32 length or answer, raising EStreamError naming the kind
// and its byte count before any byte of the value is written.
int32_t TailleEn32Bits(int64_t taille, const char* quoi) {
    if (taille > kInt32Max)
        throw plateforme::EStreamError(
            std::string(quoi) + " trop grand pour le formatter : " + std::to_string(taille) + " octets");
    return static_cast<int32_t>(taille);
}

}  // namespace

// The failure mark is set before the optional raise, so it stays set whichever way the caller
// learns of the short write.
int32_t TBinaryFormatter::EcrireOctets(const void* Tampon, int32_t Taille) {
    const auto ecrits = static_cast<int32_t>(Flux_->Write(Tampon, Taille));
    if (ecrits != Taille) {
        EcritureEchouee = true;
        if (DeclencherExceptions) throw plateforme::EWriteError();
    }
    return ecrits;
}

int32_t TBinaryFormatter::LireOctets(void* Tampon, int32_t Taille) {
    const auto lus = static_cast<int32_t>(Flux_->Read(Tampon, Taille));
    // Assigned on every read, so a later complete read clears the mark left by a short one.
    LectureIncomplete = lus != Taille;
    if (LectureIncomplete && DeclencherExceptions) throw plateforme::EReadError();
    return lus;
}

int32_t TBinaryFormatter::EcrireBooleen(bool Valeur) {
    const uint8_t octet = Valeur ? 1 : 0;
    return EcrireOctets(&octet, 1);
}

int32_t TBinaryFormatter::LireBooleen(bool& Valeur) {
    // Through a byte: any byte other than 0 is True, and a byte that is not 0 or 1 never lands in a bool.
    uint8_t octet = 0;
    const int32_t lus = LireOctets(&octet, 1);
    if (lus == 1) Valeur = octet != 0;
    return lus;
}

int32_t TBinaryFormatter::EcrireDouble(double Valeur) {
    // The double goes as its 64-bit pattern through the integer path, so it is little-endian like
    // the integers.
    return EcrireNombre(std::bit_cast<uint64_t>(Valeur));
}

int32_t TBinaryFormatter::LireDouble(double& Valeur) {
    // Starting from the current value's bits means a short read keeps the old bytes it did not
    // reach.
    auto bits = std::bit_cast<uint64_t>(Valeur);
    const int32_t lus = LireNombre(bits);
    Valeur = std::bit_cast<double>(bits);
    return lus;
}

int32_t TBinaryFormatter::EcrireExtended(long double Valeur) {
    const detail::TOctetsExtended octets = detail::VersExtended(Valeur);
    return EcrireOctets(octets.data(), static_cast<int32_t>(octets.size()));
}

int32_t TBinaryFormatter::LireExtended(long double& Valeur) {
    detail::TOctetsExtended octets = detail::VersExtended(Valeur);
    const int32_t lus = LireOctets(octets.data(), static_cast<int32_t>(octets.size()));
    // With nothing read the value is left untouched rather than rebuilt from unchanged bytes.
    if (lus > 0) Valeur = detail::DepuisExtended(octets);
    return lus;
}

void TBinaryFormatter::CopierDepuis(plateforme::TStream& Source, int64_t Nombre) {
    try {
        Flux_->CopyFrom(Source, Nombre);
    } catch (...) {
        // The mark is set before rethrowing so a copy that failed part way is still counted as a
        // failed write.
        EcritureEchouee = true;  // part of the value may have gone out
        throw;
    }
}

void TBinaryFormatter::LectureTronquee() {
    LectureIncomplete = true;
    if (DeclencherExceptions) throw plateforme::EReadError();
}

int32_t TBinaryFormatter::EcrireChaine(const std::string& Valeur) {
    const int32_t n = TailleEn32Bits(static_cast<int64_t>(Valeur.size()), "Chaîne");
    EcrireEntier(n);
    return n > 0 ? EcrireOctets(Valeur.data(), n) : 0;
}

int32_t TBinaryFormatter::LireChaine(std::string& Valeur) {
    int32_t n = 0;
    LireEntier(n);
    return LireCaracteres(Valeur, n);
}

int32_t TBinaryFormatter::LireCaracteres(std::string& Valeur, int32_t N) {
    if (N <= 0) {
        Valeur.clear();
        return 0;
    }
    // For example N = 10 with 4 bytes left: aLire is 4, the string holds the 4 bytes read, and
    // LectureTronquee marks the read short; at most the stream's remaining size is ever allocated.
    const int64_t restants = OctetsRestants();
    const auto aLire = static_cast<int32_t>(std::min<int64_t>(N, restants));
    Valeur.resize(static_cast<size_t>(aLire));
    const int32_t lus = aLire > 0 ? LireOctets(Valeur.data(), aLire) : 0;
    Valeur.resize(static_cast<size_t>(lus));
    if (aLire < N) LectureTronquee();
    return lus;
}

int32_t TBinaryFormatter::EcrireChaineWide(const std::u16string& Valeur) {
    // The byte count is checked, then halved back to units: a 3-unit string checks 6 bytes, writes
    // N = 3, then 6 bytes, and answers 6.
    const int32_t n = TailleEn32Bits(static_cast<int64_t>(Valeur.size()) * 2, "Chaîne") / 2;
    EcrireEntier(n);
    if (n == 0) return 0;
    // One raw write of the units' bytes, as a block the size of the string.
    std::vector<uint8_t> octets(2 * Valeur.size());
    EncoderFixeSuite(octets.data(), Valeur.data(), Valeur.size());
    return EcrireOctets(octets.data(), 2 * n);
}

int32_t TBinaryFormatter::LireChaineWide(std::u16string& Valeur) {
    int32_t n = 0;
    LireEntier(n);
    if (n <= 0) {
        Valeur.clear();
        return 0;
    }
    // Remaining bytes are halved into whole units, so an odd trailing byte is never read.
    const int64_t restants = OctetsRestants() / 2;
    const auto aLire = static_cast<int32_t>(std::min<int64_t>(n, restants));
    Valeur.resize(static_cast<size_t>(aLire));
    const int32_t lus = aLire > 0 ? LireOctets(Valeur.data(), 2 * aLire) : 0;
    // Dividing the bytes read by two drops a half unit left by an odd short read.
    Valeur.resize(static_cast<size_t>(lus / 2));
    // The units' bytes were read into the string itself: they become its units in place.
    DecoderFixeSuite(Valeur.data(), reinterpret_cast<const uint8_t*>(Valeur.data()), Valeur.size());
    if (aLire < n) LectureTronquee();
    return lus;
}

int32_t TBinaryFormatter::EcrireFlux(plateforme::TStream& Source) {
    const int32_t taille = TailleEn32Bits(Source.Size(), "Flux");
    if (taille > 0) CopierDepuis(Source, 0);
    return taille;
}

int32_t TBinaryFormatter::LireFlux(plateforme::TStream& Destination) {
    // The formatter's whole stream is copied, so a stream value read back is everything the
    // underlying stream holds, not only what follows the current position.
    const int32_t taille = TailleEn32Bits(Flux_->Size(), "Flux");
    if (taille > 0) Destination.CopyFrom(*Flux_, 0);
    return taille;
}

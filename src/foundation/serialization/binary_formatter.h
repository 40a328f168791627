// TBinaryFormatter: the binary formatter; every value goes to the stream as its raw bytes, with no prefix
// before blocks and streams (the layout of each kind: formatter.h).
//
// Raw operations: EcrireOctets and LireOctets ask the stream for the whole count once and answer the count
// moved. A short write raises EWriteError when DeclencherExceptions is set, else the short count is
// answered; either way it marks the formatter's writes failed for good (TCustomFormatter::Terminer).
// A short read sets LectureIncomplete (cleared by a complete one), raises EReadError when
// DeclencherExceptions is set, else answers the short count; the bytes not read leave the destination as it
// was. Every value operation is one raw operation (two for a non-empty string), so a value read short is
// partly filled.
//
// Strings (8-bit): Int32 N, through the virtual EcrireEntier / LireEntier (a derived formatter that changes
// integers changes this length too), then the N bytes as held, no terminator, no code-page conversion. The
// empty string is N = 0 alone. The answer is the count of string bytes moved (0 for the empty string). A
// negative N reads as the empty string. Wide strings: Int32 N, then N UTF-16 units little-endian; N <= 0
// reads as the empty string; the answer counts bytes.
// A length read from the stream is never trusted: when the stream holds fewer bytes than it announces, only
// the bytes it holds are read (nothing larger is allocated), the string is those bytes, and the read is short
// (LectureIncomplete, EReadError when DeclencherExceptions is set).
//
// Streams: EcrireFlux copies the whole source, from its first byte whatever its position, with no size
// before it, and answers the source's size. LireFlux copies the formatter's whole stream, from its first
// byte, into the destination and answers its size: a stream value read back through this formatter is
// everything the underlying stream holds. The copies raise EReadError / EWriteError on any shortfall,
// whatever DeclencherExceptions says. A stream larger than an Int32 raises EStreamError before anything is
// copied.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/serialization/codage_fixe.h"
#include "foundation/serialization/formatter_custom.h"

class TBinaryFormatter : public TCustomFormatter {
    TV_DECLARER_CLASSE(TBinaryFormatter)

    TBinaryFormatter(plateforme::TStream* Flux, IInterface* Controleur, bool LibererFlux)
        : TCustomFormatter(Flux, Controleur, LibererFlux) {}

    int32_t EcrireBloc(const void* Bloc, int32_t Taille) override { return EcrireOctets(Bloc, Taille); }
    int32_t LireBloc(void* Bloc, int32_t Taille) override { return LireOctets(Bloc, Taille); }
    int32_t Ecrire(const void* Tampon, int32_t Taille) override { return EcrireOctets(Tampon, Taille); }
    int32_t Lire(void* Tampon, int32_t Taille) override { return LireOctets(Tampon, Taille); }
    int32_t EcrireBooleen(bool Valeur) override;
    int32_t LireBooleen(bool& Valeur) override;
    int32_t EcrireCaractere(char Valeur) override { return EcrireOctets(&Valeur, 1); }
    int32_t LireCaractere(char& Valeur) override { return LireOctets(&Valeur, 1); }
    int32_t EcrireShortInt(int8_t Valeur) override { return EcrireOctets(&Valeur, 1); }
    int32_t LireShortInt(int8_t& Valeur) override { return LireOctets(&Valeur, 1); }
    int32_t EcrireSmallInt(int16_t Valeur) override { return EcrireNombre(Valeur); }
    int32_t LireSmallInt(int16_t& Valeur) override { return LireNombre(Valeur); }
    int32_t EcrireEntier(int32_t Valeur) override { return EcrireNombre(Valeur); }
    int32_t LireEntier(int32_t& Valeur) override { return LireNombre(Valeur); }
    int32_t EcrireInt64(int64_t Valeur) override { return EcrireNombre(Valeur); }
    int32_t LireInt64(int64_t& Valeur) override { return LireNombre(Valeur); }
    int32_t EcrireOctet(uint8_t Valeur) override { return EcrireOctets(&Valeur, 1); }
    int32_t LireOctet(uint8_t& Valeur) override { return LireOctets(&Valeur, 1); }
    int32_t EcrireMot(uint16_t Valeur) override { return EcrireNombre(Valeur); }
    int32_t LireMot(uint16_t& Valeur) override { return LireNombre(Valeur); }
    int32_t EcrireCardinal(uint32_t Valeur) override { return EcrireNombre(Valeur); }
    int32_t LireCardinal(uint32_t& Valeur) override { return LireNombre(Valeur); }
    int32_t EcrireDouble(double Valeur) override;
    int32_t LireDouble(double& Valeur) override;
    int32_t EcrireExtended(long double Valeur) override;
    int32_t LireExtended(long double& Valeur) override;
    int32_t EcrireChaine(const std::string& Valeur) override;
    int32_t LireChaine(std::string& Valeur) override;
    int32_t EcrireChaineWide(const std::u16string& Valeur) override;
    int32_t LireChaineWide(std::u16string& Valeur) override;
    int32_t EcrireFlux(plateforme::TStream& Source) override;
    int32_t LireFlux(plateforme::TStream& Destination) override;

    // The raw operations. REQUIRES: Taille >= 0 (EStreamError otherwise).
    virtual int32_t EcrireOctets(const void* Tampon, int32_t Taille);
    virtual int32_t LireOctets(void* Tampon, int32_t Taille);

  protected:
    // Integers of every width, little-endian whatever the host (foundation/serialization/codage_fixe.h).
    template <class N>
    int32_t EcrireNombre(N valeur);
    template <class N>
    int32_t LireNombre(N& valeur);

    // LireChaine's characters once N is known (N <= 0: the empty string).
    int32_t LireCaracteres(std::string& Valeur, int32_t N);

    // A value announced more bytes than the stream holds: a short read.
    void LectureTronquee();

    // The stream's CopyFrom onto this formatter's stream; a copy that raises marks the write failed.
    void CopierDepuis(plateforme::TStream& Source, int64_t Nombre);
};

template <class N>
int32_t TBinaryFormatter::EcrireNombre(N valeur) {
    uint8_t octets[sizeof(N)];
    EncoderFixe(octets, valeur);
    return EcrireOctets(octets, sizeof(N));
}

template <class N>
int32_t TBinaryFormatter::LireNombre(N& valeur) {
    // Through the value's own bytes, so that a short read leaves the bytes it did not reach as they were; the
    // bytes read land even when the short read raises.
    uint8_t octets[sizeof(N)];
    EncoderFixe(octets, valeur);
    int32_t lus = 0;
    try {
        lus = LireOctets(octets, sizeof(N));
    } catch (...) {
        valeur = DecoderFixe<N>(octets);
        throw;
    }
    valeur = DecoderFixe<N>(octets);
    return lus;
}

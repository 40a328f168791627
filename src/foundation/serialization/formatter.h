// IFormatter and ISerializable: how every value, object and container is written to and read from a stream.
//
// The layout is raw: values carry no type tag, so a reader reads exactly the sequence of kinds its writer
// wrote. Multi-byte numbers are little-endian. Each value operation answers the number of bytes moved
// (strings, blocks and streams: see binary_formatter.h). Write operations take the value; read operations
// fill the variable given and leave it partly filled when the stream runs short.
//
//   kind        write / read                       bytes
//   block       EcrireBloc / LireBloc              Taille bytes (with-size formatter: Int32 size first)
//   memory      Ecrire / Lire                      Taille bytes
//   Boolean     EcrireBooleen / LireBooleen        1 (0 or 1)
//   character   EcrireCaractere / LireCaractere    1 (8-bit)
//   ShortInt    EcrireShortInt / LireShortInt      1 (signed)
//   SmallInt    EcrireSmallInt / LireSmallInt      2 (signed)
//   Integer     EcrireEntier / LireEntier          4 (signed)
//   Int64       EcrireInt64 / LireInt64            8 (signed)
//   Byte        EcrireOctet / LireOctet            1
//   Word        EcrireMot / LireMot                2
//   Cardinal    EcrireCardinal / LireCardinal      4
//   Double      EcrireDouble / LireDouble          8 (IEEE 754 binary64)
//   Extended    EcrireExtended / LireExtended      10 (x87 80-bit: 64-bit significand, then sign and
//                                                      15-bit exponent)
//   string      EcrireChaine / LireChaine          Int32 N, then N bytes as held (no terminator)
//   wide string EcrireChaineWide / LireChaineWide  Int32 N, then N UTF-16 units
//   stream      EcrireFlux / LireFlux              see binary_formatter.h
//
// Objects (EcrireObjet / LireObjet): nil is the string "NIL"; an object that answers ISerializable is its
// class name as a string, then "NIL" and what its ISerializable::Ecrire writes, or the name of a format
// class and what that class writes (formatter_format.h). Any other object writes nothing. Reading names the
// class from the stream and builds the object from the class-name registry; see TCustomFormatter.
//
// ISerializable is the interface through which an object writes and reads its own state.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/object/interface.h"
#include "foundation/object/tobject.h"
#include "platform/streams/flux_erreurs.h"

namespace plateforme {
class TStream;
}

struct TClasseFormatInfo;
// A format class (formatter_format.h), or nullptr for an object's own form.
using TClasseFormat = const TClasseFormatInfo*;

struct IFormatter : virtual IInterface {
    static constexpr TGUID IID = TGUID::Lire("{C69B3581-A8CD-40B4-A22A-2E1B4DFB30B3}");

    // Position and size of the stream as 32-bit counts (EStreamError when they do not fit).
    virtual int32_t GetPosition() = 0;
    virtual void SetPosition(int32_t Position) = 0;
    virtual int32_t GetTaille() = 0;
    virtual plateforme::TStream* GetFlux() = 0;
    // True when the last raw read moved fewer bytes than asked.
    virtual bool GetLectureIncomplete() = 0;

    // Writes Objet (nullptr allowed) in its own form (ClasseFormat nullptr) or through ClasseFormat.
    virtual void EcrireObjet(TObject* Objet, TClasseFormat ClasseFormat) = 0;
    // Reads an object written by EcrireObjet; the stream names its class and format class, ClasseFormat is
    // not used. When ClasseAttendue is given, a stream naming a class that does not derive from it is a read
    // error, raised before anything is created. The caller owns the object answered (nullptr for "NIL").
    virtual TObject* LireObjet(TClasseFormat ClasseFormat, TClass ClasseAttendue = nullptr) = 0;

    virtual int32_t EcrireBloc(const void* Bloc, int32_t Taille) = 0;
    virtual int32_t LireBloc(void* Bloc, int32_t Taille) = 0;
    virtual int32_t Ecrire(const void* Tampon, int32_t Taille) = 0;
    virtual int32_t Lire(void* Tampon, int32_t Taille) = 0;
    virtual int32_t EcrireBooleen(bool Valeur) = 0;
    virtual int32_t LireBooleen(bool& Valeur) = 0;
    virtual int32_t EcrireCaractere(char Valeur) = 0;
    virtual int32_t LireCaractere(char& Valeur) = 0;
    virtual int32_t EcrireShortInt(int8_t Valeur) = 0;
    virtual int32_t LireShortInt(int8_t& Valeur) = 0;
    virtual int32_t EcrireSmallInt(int16_t Valeur) = 0;
    virtual int32_t LireSmallInt(int16_t& Valeur) = 0;
    virtual int32_t EcrireEntier(int32_t Valeur) = 0;
    virtual int32_t LireEntier(int32_t& Valeur) = 0;
    virtual int32_t EcrireInt64(int64_t Valeur) = 0;
    virtual int32_t LireInt64(int64_t& Valeur) = 0;
    virtual int32_t EcrireOctet(uint8_t Valeur) = 0;
    virtual int32_t LireOctet(uint8_t& Valeur) = 0;
    virtual int32_t EcrireMot(uint16_t Valeur) = 0;
    virtual int32_t LireMot(uint16_t& Valeur) = 0;
    virtual int32_t EcrireCardinal(uint32_t Valeur) = 0;
    virtual int32_t LireCardinal(uint32_t& Valeur) = 0;
    virtual int32_t EcrireDouble(double Valeur) = 0;
    virtual int32_t LireDouble(double& Valeur) = 0;
    virtual int32_t EcrireExtended(long double Valeur) = 0;
    virtual int32_t LireExtended(long double& Valeur) = 0;
    virtual int32_t EcrireChaine(const std::string& Valeur) = 0;
    virtual int32_t LireChaine(std::string& Valeur) = 0;
    virtual int32_t EcrireChaineWide(const std::u16string& Valeur) = 0;
    virtual int32_t LireChaineWide(std::u16string& Valeur) = 0;
    virtual int32_t EcrireFlux(plateforme::TStream& Source) = 0;
    virtual int32_t LireFlux(plateforme::TStream& Destination) = 0;

  protected:
    ~IFormatter() = default;
};

struct ISerializable : virtual IInterface {
    static constexpr TGUID IID = TGUID::Lire("{F891A438-1D4D-4C8A-AE52-642A95678D76}");

    // Writes the object's state; ClasseFormat is the format class the object is written through, or nullptr.
    virtual void Ecrire(IFormatter* Formatter, TClasseFormat ClasseFormat) = 0;
    // Reads what Ecrire wrote. On a blank instance it sets up all of the object's state.
    virtual void Lire(IFormatter* Formatter, TClasseFormat ClasseFormat) = 0;

  protected:
    ~ISerializable() = default;
};

// LireObjet for a caller that expects an object of class T (or derived): the stream naming any other class
// is a read error (plateforme::EReadError). The caller owns the object answered; nullptr for "NIL".
template <class T>
T* LireObjetDe(IFormatter& Formatter, TClasseFormat ClasseFormat) {
    TObject* objet = Formatter.LireObjet(ClasseFormat, T::Classe());
    if (objet == nullptr) return nullptr;
    if (T* resultat = dynamic_cast<T*>(objet)) return resultat;
    TObject::Free(objet);
    throw plateforme::EReadError("Erreur de lecture du flux : objet d'une autre classe que celle attendue");
}

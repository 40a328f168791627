// Format classes: classes that write and read an object in a form other than the object's own (an object
// written by reference, a declaration, request and answer markers).
//
// A format class is used as a class, never instantiated. Its three class operations are kept in a record,
// TClasseFormatInfo, that travels with the class as TClasseFormat; a derived format class that does not
// define one of them inherits its parent's, as a class-level virtual operation would:
//
//   class TFormatParReference : public TCustomFormatSerialisation {
//       TV_DECLARER_CLASSE_FORMAT(TFormatParReference)
//       static void Ecrire(TObject* Objet, IInterface* Formatter);
//       static void Lire(TObject* Objet, IInterface* Formatter);
//       static TObject* CreerEtLire(TClass Classe, IInterface* Formatter);
//   };
//   TV_DEFINIR_CLASSE_FORMAT(TFormatParReference, TCustomFormatSerialisation)   // in the source file
//   EnregistrerClasseFormat(TFormatParReference::ClasseFormat());               // at start-up
//
// The formatter is handed to the operations as a plain interface; they query it for IFormatter, so that a
// formatter aggregated into a controller is reached through the controller. CreerEtLire creates a new
// object that its caller owns.
//
// A stream names a format class by its class name. LireObjet accepts only the classes registered here,
// which EnregistrerClasseFormat also puts in the class-name registry. Main thread only; nothing is locked.
#pragma once

#include "foundation/object/objet_interfacable.h"
#include "foundation/serialization/formatter.h"

struct TClasseFormatInfo {
    TClass Classe;  // the format class's own record: its name on the stream
    void (*Ecrire)(TObject* Objet, IInterface* Formatter);
    void (*Lire)(TObject* Objet, IInterface* Formatter);
    TObject* (*CreerEtLire)(TClass Classe, IInterface* Formatter);
};

// Base of the format classes. Its class operations are abstract: each raises std::logic_error.
class TCustomFormatSerialisation : public TObjetInterfacable {
    TV_DECLARER_CLASSE(TCustomFormatSerialisation)
    static TClasseFormat ClasseFormat() noexcept;

    TCustomFormatSerialisation() = delete;

    static void Ecrire(TObject* Objet, IInterface* Formatter);
    static void Lire(TObject* Objet, IInterface* Formatter);
    static TObject* CreerEtLire(TClass Classe, IInterface* Formatter);
};

// Inside a format class's body: declares its class record and its format record.
#define TV_DECLARER_CLASSE_FORMAT(Nom) \
    TV_DECLARER_CLASSE(Nom)            \
    static TClasseFormat ClasseFormat() noexcept;

// In a source file: defines them; the operations are the nearest Ecrire, Lire and CreerEtLire in scope.
#define TV_DEFINIR_CLASSE_FORMAT(Nom, Parent)                                                            \
    TV_DEFINIR_CLASSE(Nom, Parent)                                                                       \
    TClasseFormat Nom::ClasseFormat() noexcept {                                                         \
        static const TClasseFormatInfo info{Nom::Classe(), &Nom::Ecrire, &Nom::Lire, &Nom::CreerEtLire}; \
        return &info;                                                                                    \
    }

// Registers the format class in the class-name registry and among the format classes. Again: nothing new.
// REQUIRES: ClasseFormat != nullptr (std::invalid_argument otherwise).
void EnregistrerClasseFormat(TClasseFormat ClasseFormat);

// The registered format class whose class record is Classe, or nullptr.
TClasseFormat TrouverClasseFormat(TClass Classe);

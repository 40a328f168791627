// Network identifiers and the interfaces of the objects that are designated across the network.
//
// A network identifier (TypeIdentifiantReseau, containers/associations/association_identifiant_object.h) is 16 bytes read
// as two signed 64-bit halves, least-significant byte first; 16 zero bytes is the null identifier, "no
// identifier". A new identifier is 16 random bytes from OpenSSL's RAND_bytes carrying the version-4 and
// variant bits of a random GUID (byte 7 high nibble 4, byte 8 top bits 10), so it is never null.
//
// On a stream an identifier is one block of 16 bytes (EcrireBloc / LireBloc): 16 raw bytes with the binary
// formatter, the Int32 16 then the bytes with the with-size formatter.
//
// The interfaces:
//   IObjetReseau        a serializable object that carries an identifier (SetIdentifiant / GetIdentifiant),
//                       appends its declarations and those of what it holds to a declarations list
//                       (DeclarerObjets) and takes its own out of such a list and applies them
//                       (ParametrerObjets). Implemented by the network tables and bases.
//   IDeclarationReseau  the object's declaration form (TFSDeclarationObjet, format_objet_reseau.h)
//   IReferenceReseau    the object's reference form (TFSObjetParReference)
//   IContenuReseau      a reference followed by a content (TFSContenuObjet)
#pragma once

#include "foundation/containers/associations/association_identifiant_object.h"
#include "foundation/serialization/formatter.h"

class TDeclarationObjetsReseau;

// 16 zero bytes.
inline constexpr TypeIdentifiantReseau IdentifiantReseauNul{};

inline bool EstIdentifiantNul(const TypeIdentifiantReseau& Identifiant) {
    return Identifiant == IdentifiantReseauNul;
}

// A fresh random identifier (see above). Raises std::runtime_error when the random generator fails.
TypeIdentifiantReseau NouvelIdentifiantReseau();

// The identifier as one 16-byte block.
void EcrireIdentifiantReseau(IFormatter& Formatter, const TypeIdentifiantReseau& Identifiant);
// Reads one 16-byte block into Identifiant; a short stream leaves it partly filled, or raises by the
// formatter's rules.
void LireIdentifiantReseau(IFormatter& Formatter, TypeIdentifiantReseau& Identifiant);

// Its implementers answer ISerializable as well (the interface does not derive from it, so that a class
// that is serializable through the foundation's base can implement it without a second ISerializable).
struct IObjetReseau : virtual IInterface {
    static constexpr TGUID IID = TGUID::Lire("{2888A2A3-E89C-4EE4-B94D-57A3E1A1FAA5}");

    virtual void SetIdentifiant(const TypeIdentifiantReseau& Identifiant) = 0;
    virtual void GetIdentifiant(TypeIdentifiantReseau& Identifiant) = 0;
    virtual void DeclarerObjets(TDeclarationObjetsReseau* Declarations) = 0;
    virtual void ParametrerObjets(TDeclarationObjetsReseau* Declarations) = 0;

  protected:
    ~IObjetReseau() = default;
};

struct IDeclarationReseau : virtual IInterface {
    static constexpr TGUID IID = TGUID::Lire("{35A8D3B9-D935-4470-9356-0CABFB9E6B88}");

    virtual void EcrireDeclaration(IFormatter* Formatter) = 0;
    virtual void LireDeclaration(IFormatter* Formatter) = 0;

  protected:
    ~IDeclarationReseau() = default;
};

struct IReferenceReseau : virtual IInterface {
    static constexpr TGUID IID = TGUID::Lire("{8A76EEF9-887E-4E99-8E1B-FC5145E1CF49}");

    virtual void EcrireReference(IFormatter* Formatter) = 0;
    virtual void LireReference(IFormatter* Formatter) = 0;

  protected:
    ~IReferenceReseau() = default;
};

struct IContenuReseau : virtual IReferenceReseau {
    static constexpr TGUID IID = TGUID::Lire("{FFAACA62-CE3D-485E-A669-985B89F036C8}");

    virtual void EcrireContenu(IFormatter* Formatter) = 0;
    virtual void LireContenu(IFormatter* Formatter) = 0;

  protected:
    ~IContenuReseau() = default;
};

// A data connector: takes part in the transactions of an interlocutor type or a network table. Every object
// placed in a connector list also answers ITransactionReseau (comportement.h). Nothing in this program
// implements it, so it adds no operation of its own; connector lists stay empty.
struct IConnecteurDeDonnee : virtual IObjetReseau {
    static constexpr TGUID IID = TGUID::Lire("{DB323FA5-22EB-4051-96DA-717419F15F37}");

  protected:
    ~IConnecteurDeDonnee() = default;
};

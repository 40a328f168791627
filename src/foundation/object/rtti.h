// Published properties: the run-time description of the properties a class publishes (name, type name,
// type kind, class for class types, index, stored flag), in the order that the property lists, the object
// database and the streams rely on.
//
// Declaring. A class lists the properties it declares itself in the definition of its class record, in its
// source file, in declaration order, with the *_PUBLIEE form of the record macros (tobject.h):
//
//   // erreur.h                                 // erreur.cpp
//   class TErreur : public TResultat {          TV_DEFINIR_CLASSE_VIERGE_PUBLIEE(TErreur, TResultat,
//       TV_DECLARER_CLASSE(TErreur)                 Publiee("LeMessage", TypesPublies::String, 0))
//     public:
//       static constexpr int32_t iLeMessage = 0;
//       std::string GetLeMessage() { return GetChaineParIndice(iLeMessage); }
//       void SetLeMessage(const std::string& v) { SetChaineParIndice(iLeMessage, v); }
//       ...
//   };
//
// Publiee(Nom, Type, Indice = kSansIndice, Stocke = true) declares one property; its Type comes from the
// table TypesPublies below (Classe<T>() for a property whose type is the class T, Enumeration, Record,
// Interface and Alias for the types of the other subsystems). A class that declares no property of its own
// keeps the plain macros: it inherits its parent's list. Nothing is registered at start-up: the list is part
// of the class record. The property's accessors are ordinary member functions of the class; those of a
// TSerializable read and write the parameter at the property's index (serializable.h), those of an article
// read and write its column. The index ties the declaration to the accessors: properties of serializable
// classes and articles are numbered 0, 1, 2 ... without gaps, inherited properties first.
//
// Reading. ProprietesPubliees(Classe) answers the properties of Classe in the order of the run-time
// library: the root class's own first, then each descendant's own down to Classe, each class's in
// declaration order. Each carries its declaring class, which the property descriptions write as their owner
// class, and its type name as declared ("String", "TErreur"); descriptions upper-case it.
//
// Type kinds (TTypeKind): the codes of the run-time library, written as 32-bit integers in streams and by
// name in traces (NomTypeKind: "tkUnknown" ... "tkDynArray"; a code beyond 17 answers its decimal text).
//
// The tables are constant data; any thread may read them.
#pragma once

#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/object/tobject.h"

enum TTypeKind : uint8_t {
    tkUnknown = 0,
    tkInteger = 1,
    tkChar = 2,
    tkEnumeration = 3,
    tkFloat = 4,
    tkString = 5,
    tkSet = 6,
    tkClass = 7,
    tkMethod = 8,
    tkWChar = 9,
    tkLString = 10,
    tkWString = 11,
    tkVariant = 12,
    tkArray = 13,
    tkRecord = 14,
    tkInterface = 15,
    tkInt64 = 16,
    tkDynArray = 17,
};

// "tkInteger" for 1 and so on; the decimal text of a code beyond 17.
std::string NomTypeKind(uint8_t TypeKind);

// The type of a published property. For a class type, NomDuType is empty and ClasseObjet answers the class
// (its name is the type name).
struct TTypePropriete {
    std::string_view NomDuType;
    TTypeKind TypeKind = tkUnknown;
    TClass (*ClasseObjet)() = nullptr;
};

// The index of a property declared without one: the smallest integer.
inline constexpr int32_t kSansIndice = std::numeric_limits<int32_t>::min();

// One property as a class declares it.
struct TDeclarationPropriete {
    std::string_view Nom;
    TTypePropriete Type;
    int32_t Indice = kSansIndice;
    bool Stocke = true;  // false: the declaration says the property is never stored
};

constexpr TDeclarationPropriete Publiee(std::string_view Nom, TTypePropriete Type,
                                        int32_t Indice = kSansIndice, bool Stocke = true) {
    return TDeclarationPropriete{Nom, Type, Indice, Stocke};
}

// The one table of property types: each type's name and kind, with the value its parameter holds
// (parametre.h) as comment. A class type is written with the class's name and kind 7.
namespace TypesPublies {
inline constexpr TTypePropriete Integer{"Integer", tkInteger};               // int32_t
inline constexpr TTypePropriete LongInt{"LongInt", tkInteger};               // int32_t
inline constexpr TTypePropriete Cardinal{"Cardinal", tkInteger};             // uint32_t
inline constexpr TTypePropriete Boolean{"Boolean", tkEnumeration};           // bool
inline constexpr TTypePropriete Double{"Double", tkFloat};                   // double
inline constexpr TTypePropriete Real{"Real", tkFloat};                       // double
inline constexpr TTypePropriete Single{"Single", tkFloat};                   // float
inline constexpr TTypePropriete TDateTime{"TDateTime", tkFloat};             // double (days)
inline constexpr TTypePropriete String{"String", tkLString};                 // std::string
inline constexpr TTypePropriete WideString{"WideString", tkWString};         // std::u16string
inline constexpr TTypePropriete Int64{"Int64", tkInt64};                     // int64_t
inline constexpr TTypePropriete DureeStockee{"TypeDureeStockee", tkRecord};  // TypeDureeStockee
inline constexpr TTypePropriete Objet{{}, tkClass, &TObject::Classe};        // TObject*

// A property whose type is the class T (an object reference).
template <class T>
constexpr TTypePropriete Classe() {
    return TTypePropriete{{}, tkClass, &T::Classe};
}
constexpr TTypePropriete Enumeration(std::string_view Nom) {
    return TTypePropriete{Nom, tkEnumeration};
}
constexpr TTypePropriete Record(std::string_view Nom) {
    return TTypePropriete{Nom, tkRecord};
}
constexpr TTypePropriete Interface(std::string_view Nom) {
    return TTypePropriete{Nom, tkInterface};
}
// A distinct type made from another (TypeIdent, a Cardinal of its own): its own name, the other's kind.
constexpr TTypePropriete Alias(std::string_view Nom, TTypePropriete Base) {
    return TTypePropriete{Nom, Base.TypeKind, Base.ClasseObjet};
}
}  // namespace TypesPublies

// One published property of a class, as ProprietesPubliees answers it.
struct TInfoPropriete {
    TClass ClasseDeclarante = nullptr;  // the class whose record declares the property
    std::string_view Nom;
    std::string_view NomDuType;  // as declared; a class type's class name
    TTypeKind TypeKind = tkUnknown;
    TClass ClasseObjet = nullptr;  // for tkClass the property's class, otherwise TObject
    int32_t Indice = kSansIndice;
    bool Stocke = true;
};

// The published properties of Classe (see above); empty for nullptr.
std::vector<TInfoPropriete> ProprietesPubliees(TClass Classe);

// In a source file: the record of a class that cannot be created blank, with the properties it declares
// (Publiee(...) items, in declaration order).
#define TV_DEFINIR_CLASSE_PUBLIEE(Nom, Parent, ...)                                \
    TClass Nom::Classe() noexcept {                                                \
        static constexpr TDeclarationPropriete proprietes[] = {__VA_ARGS__};       \
        static const TClassInfo info{#Nom, Parent::Classe(), nullptr, proprietes,  \
                                     static_cast<int32_t>(std::size(proprietes))}; \
        return &info;                                                              \
    }

// In a source file: as above, for a class created blank through Nom(TConstructionVierge).
#define TV_DEFINIR_CLASSE_VIERGE_PUBLIEE(Nom, Parent, ...)                                          \
    TClass Nom::Classe() noexcept {                                                                 \
        static constexpr TDeclarationPropriete proprietes[] = {__VA_ARGS__};                        \
        static const TClassInfo info{#Nom, Parent::Classe(), &CreerInstanceVierge<Nom>, proprietes, \
                                     static_cast<int32_t>(std::size(proprietes))};                  \
        return &info;                                                                               \
    }

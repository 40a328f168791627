// The shared values of the object database: the kinds of article handles, the instance states, the uniqueness
// rules of indexes, the deletion rules of reference columns, the reference of an article
// (TypeReferenceArticle) with its null value, and the names that traces give them (TChaineType).
//
// Conventions: 2147483647 (kAucunArticle) means no article, not found or no index; an article's number is
// its 0-based index plus 1.
//
// TypeReferenceArticle: {Interface, IndiceArticle, Table}. The interface reference is counted (copying a
// reference takes one with _AddRef, clearing or overwriting gives it back with _Release); the object
// database never sets it and never compares it. The null reference is {nullptr, 2147483647, nullptr}; a
// reference is null when its index is 2147483647 or its table is nullptr. On this platform the record holds
// two pointers and an Int32 (24 bytes with padding) instead of the three 4-byte fields of a 32-bit build;
// it is never written to a stream, so nothing depends on its size.
//
// TypeEnsembleChamps: a 256-bit set of column numbers (bit n set for column n); numbers above 255 are not
// recorded. TChaineType::TexteEnsemble writes it as "[" + the runs joined by "," + "]", a run of one member
// as the number, a longer one as first..last ("[0..2,5,7..9]"; the empty set "[]").
#pragma once

#include <bitset>
#include <cstdint>
#include <string>

#include "foundation/object/interface.h"

class TCustomTable;

inline constexpr int32_t kAucunArticle = 2147483647;

// The kinds of article handles: a persistent handle points at a table and an article index; a transient
// handle is a working copy in the class's transient table, linked to its origin article; an alias is
// re-pointed at another article instead of being copied into.
enum TypeGenreArticle : uint8_t { GA_Persistant = 0, GA_Transitoire = 1, GA_Alias = 2 };

enum TypeEtatInstance : uint8_t { EI_Valide = 0, EI_EnChargement = 1, EI_Detruite = 2 };
enum TypeRegleUnicite : uint8_t { ruiSansRegle = 0, ruiCleUnique = 1, ruiCleUniqueSiNonNulle = 2 };
enum TypeRegleSuppressionReference : uint8_t {
    RSR_Suppression = 0,
    RSR_SuppressionInterdite = 1,
    RSR_ValeurParDefaut = 2
};

using TypeEnsembleChamps = std::bitset<256>;

struct TypeReferenceArticle {
    IInterface* Interface = nullptr;  // counted; never set nor compared by the object database
    int32_t IndiceArticle = kAucunArticle;
    TCustomTable* Table = nullptr;

    TypeReferenceArticle() = default;
    TypeReferenceArticle(int32_t Indice, TCustomTable* Table_) noexcept
        : IndiceArticle(Indice), Table(Table_) {}
    TypeReferenceArticle(const TypeReferenceArticle& Autre) noexcept
        : Interface(Autre.Interface), IndiceArticle(Autre.IndiceArticle), Table(Autre.Table) {
        if (Interface != nullptr) Interface->_AddRef();
    }
    TypeReferenceArticle& operator=(const TypeReferenceArticle& Autre) noexcept {
        if (Autre.Interface != nullptr) Autre.Interface->_AddRef();
        if (Interface != nullptr) Interface->_Release();
        Interface = Autre.Interface;
        IndiceArticle = Autre.IndiceArticle;
        Table = Autre.Table;
        return *this;
    }
    ~TypeReferenceArticle() {
        if (Interface != nullptr) Interface->_Release();
    }
};

// The one null reference {nullptr, 2147483647, nullptr}.
const TypeReferenceArticle& ReferenceArticleNulle() noexcept;

// True when the index is 2147483647 or the table nullptr.
inline bool EstReferenceNulle(const TypeReferenceArticle& Reference) noexcept {
    return Reference.IndiceArticle == kAucunArticle || Reference.Table == nullptr;
}

// Names for traces; "Inconnu" for a value outside the enumeration.
class TChaineType {
  public:
    TChaineType() = delete;
    static std::string NomEtatInstance(int Valeur);
    static std::string NomRegleUnicite(int Valeur);
    static std::string NomRegleSuppression(int Valeur);
    static std::string TexteEnsemble(const TypeEnsembleChamps& Ensemble);
};

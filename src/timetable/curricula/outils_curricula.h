// Shared helpers of the subject, typology and curriculum tables.
//
// Short texts: a row's or a network record's text field is a length byte followed by the characters, Taille
// bytes in all (Taille - 1 characters at most). A length byte larger than the field allows is clamped to it;
// the bytes past the text are zero in a row and in a written record.
//
// Look-ups across tables (each saves the looked-up table's position and restores it, so the caller's
// current rows stay current):
//   - EnregistrementDe<U>(Numero): the record number of the row of U whose network number is Numero, 0 when
//     absent (or Numero 0, or no table); NumeroDe<U>(Enregistrement): the row's network number, 0 when
//     absent; ExisteEnregistrement<U>(Enregistrement).
//   - EnregistrementReplique / NumeroReplique / ExisteEnregistrementReplique: the same for any table of
//     network base 0, by its index in the declaration order, through the table's network layer (so whatever
//     unit owns it); 0 / False without a base or before the table is declared.
//
// TPileCurseur: a unit's own stack of saved current rows (record numbers): Sauver pushes the current record
// number (0 included), Restaurer pops one and reads it again (no record when 0); nothing on an empty stack.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "clientserver/data/net_base.h"
#include "clientserver/data/net_xi.h"
#include "dataengines/xi/stockage.h"
#include "dataengines/xi/xi.h"
#include "timetable/base/unite_table.h"

class TErreur;

namespace curricula {

// Appends to Erreurs an error of text Texte under the title Titre.
void AjouterErreur(TErreur*& Erreurs, const std::string& Texte, const std::string& Titre);
// The translation of key Cle in code page 0, Defaut when the key has none.
std::string Traduction(const char* Cle, const char* Defaut);

// The characters of a short text field of Taille bytes (length clamped).
std::string LireTexteCourt(const uint8_t* Champ, size_t Taille);
// Writes Texte (cut to Taille - 1 characters) into a short text field of Taille bytes, zeros after it.
void EcrireTexteCourt(uint8_t* Champ, size_t Taille, std::string_view Texte);
// Copies a short text field of TailleSource bytes into one of TailleCible bytes (clamped to both).
void CopierTexteCourt(uint8_t* Cible, size_t TailleCible, const uint8_t* Source, size_t TailleSource);

inline int32_t LireEntier(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
uint32_t LireCardinal(const uint8_t* p);
void EcrireCardinal(uint8_t* p, uint32_t Valeur);
inline void EcrireEntier(uint8_t* p, int32_t Valeur) {
    EcrireCardinal(p, static_cast<uint32_t>(Valeur));
}

// The record of network number Numero (the number key's first match), its network number, and whether it
// exists: read through the row readers, the table's cursor left alone.
template <class U>
uint32_t EnregistrementDe(uint32_t Numero) {
    if (U::Table == nullptr || Numero == 0) return 0;
    typename U::TypeLigne image{};
    std::memcpy(static_cast<void*>(&image), &Numero, 4);
    return U::Lecteur().Premiere(1, image).Numero;
}

template <class U>
uint32_t NumeroDe(uint32_t Enregistrement) {
    const void* l = Enregistrement != 0 ? XiVoirArticle(U::Table, Enregistrement) : nullptr;
    uint32_t n = 0;
    if (l != nullptr) std::memcpy(&n, l, 4);
    return n;
}

template <class U>
bool ExisteEnregistrement(uint32_t Enregistrement) {
    return Enregistrement != 0 && XiVoirArticle(U::Table, Enregistrement) != nullptr;
}

uint32_t EnregistrementReplique(int32_t Indice, uint32_t Numero);
uint32_t NumeroReplique(int32_t Indice, uint32_t Enregistrement);
bool ExisteEnregistrementReplique(int32_t Indice, uint32_t Enregistrement);

// Table indexes (declaration order) of the tables these units reach.
inline constexpr int32_t kIndiceCalendriers = 2;
inline constexpr int32_t kIndiceTypologies = 10;
inline constexpr int32_t kIndiceMatieres = 11;
inline constexpr int32_t kIndiceRelationsMatieres = 12;
inline constexpr int32_t kIndiceCursus = 13;
inline constexpr int32_t kIndiceModules = 14;
inline constexpr int32_t kIndiceRessources = 18;
inline constexpr int32_t kIndiceApportsMatieres = 32;
inline constexpr int32_t kIndiceRessourceMatiere = 39;
inline constexpr int32_t kIndiceCursusModule = 40;
inline constexpr int32_t kIndiceApportPeriode = 41;

// The table number that the declaration of the table of index Indice stored (-1 before).
int32_t NumeroTableDeclaree(int32_t Indice);

// Notes a local change of the table of index Indice (its after-change operation), when network base 0
// holds it.
void NoterChangementTable(int32_t Indice, TypeGenreModif Genre);

// Saves and restores the position of the table of index Indice through its network layer (nothing without
// a base or before the table is declared).
void SauverPositionReplique(int32_t Indice);
void RestaurerPositionReplique(int32_t Indice);

// Declares unit U's table into network base 0 with the network table class C (a TNetXi descendant that
// brings its own conversions and verifications), U's reset callback and find-by-number; stores the table
// number. REQUIRES: network base 0 is set.
template <class C, class U>
C* DeclarerAvecClasse() {
    TNetBase* base = NetBaseZero();
    if (base == nullptr) throw std::logic_error("DeclarerAvecClasse : aucune base d'indice 0");
    C* t = base->AjouterNetXi<C>(&U::Table, U::TailleNet, U::Tag, U::Tag, false, false);
    t->ProcApresChargement = &TUniteTable<U>::ApresChargement;
    t->ProcArticleExiste = &TUniteTable<U>::TrouverParNumero;
    NumerosTables()[static_cast<size_t>(U::IndiceTable)] = t->NumeroDonnee;
    return t;
}

class TPileCurseur {
  public:
    void Sauver(TypeTableXi Table);
    void Restaurer(TypeTableXi Table);

  private:
    TPile Pile_;
};

}  // namespace curricula

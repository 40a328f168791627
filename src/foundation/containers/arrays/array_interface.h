// ITemplateArray<M>: the array interface of the array family whose element methods are M (one interface type
// per family, so each family's operations read and return values of its own element type).
//
// It carries no interface identity (its IID is the null identity, which no interface table offers): no query
// finds it, and the only way to it is converting an array of the family to it (nullptr gives nullptr), which
// the family's GetEnumerator does (array_iterator.h). Its three IInterface entries are the array's own
// (TObjetInterfacable: no reference counting), so holding it neither keeps the array alive nor frees it.
//
// The 31 entries below, in this order, are the array operations of the same names (custom_array_template.h
// and array_template.h give their behaviour). Positions are logical indexes (ranks among the occupied slots,
// in slot order) unless EstPlace is true, in which case they are slot numbers. Elements travel as const T&
// and come back by value.
#pragma once

#include <cstdint>

#include "foundation/object/interface.h"
#include "foundation/serialization/formatter.h"

class TCustomArray;
class TCustomParametre;

// M: the family's element methods (methodes_cardinal.h shows what they provide); M::Type is the element.
template <class M>
struct ITemplateArray : virtual IInterface {
    using T = typename M::Type;

    // Hides IInterface::IID, which a query would otherwise answer with the array's IInterface.
    static constexpr TGUID IID{};

    virtual int32_t GetNombreElements() = 0;
    virtual T Lire(int32_t Indice) = 0;
    virtual void Ecrire(int32_t Indice, const T& Valeur) = 0;
    virtual bool GetAvecDoublons() = 0;
    virtual void SetAvecDoublons(bool Valeur) = 0;
    virtual bool GetToujoursTrie() = 0;
    virtual void SetToujoursTrie(bool Valeur) = 0;
    virtual bool GetTriInverse() = 0;
    virtual void SetTriInverse(bool Valeur) = 0;
    virtual std::intptr_t GetCritereComparaison() = 0;
    virtual void SetCritereComparaison(std::intptr_t Valeur) = 0;
    virtual std::intptr_t GetParametreComparaison() = 0;
    virtual void SetParametreComparaison(std::intptr_t Valeur) = 0;
    virtual int32_t GetMaximum() = 0;
    virtual void SetMaximum(int32_t Valeur) = 0;
    // Contexte may be nullptr.
    virtual void Assigner(TCustomArray* Source, TCustomParametre* Contexte) = 0;
    virtual void Vider() = 0;
    virtual int32_t Ajouter(const T& Valeur) = 0;
    virtual bool Retirer(const T& Valeur) = 0;
    virtual void Inserer(const T& Valeur, int32_t Position, bool EstPlace) = 0;
    virtual bool Supprimer(int32_t Position, bool EstPlace) = 0;
    virtual void Effacer(int32_t Position, bool EstPlace) = 0;
    virtual void Echanger(int32_t Position1, int32_t Position2, bool EstPlace) = 0;
    virtual void Deplacer(int32_t Depuis, int32_t Vers, bool EstPlace) = 0;
    virtual void Tasser() = 0;
    virtual int8_t ComparerElement(const T& Valeur, int32_t Position, bool EstPlace) = 0;
    virtual bool Chercher(const T& Valeur, int32_t& Position, int32_t Depuis) = 0;
    virtual bool ChercherDernier(const T& Valeur, int32_t& Position, int32_t Jusque) = 0;
    virtual bool Existe(const T& Valeur) = 0;
    virtual void Serialiser(IFormatter* Formatter, TClasseFormat ClasseFormat) = 0;
    virtual void Deserialiser(IFormatter* Formatter, TClasseFormat ClasseFormat) = 0;

  protected:
    ~ITemplateArray() = default;
};

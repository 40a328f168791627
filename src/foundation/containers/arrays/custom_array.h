// TCustomArray: the abstract base of every array of every element type. Code that handles arrays whatever
// their element type holds a TCustomArray and uses the operations declared here.
//
// The arrays are temporary objects (objet_temporaire.h): an array built with Temporaire true belongs to the
// garbage collector of the building thread until it is made permanent. The array answers ISerializable: its
// Ecrire and Lire are the array's Serialiser and Deserialiser (the stream form is in array_stream.h), so
// that a formatter writes and reads an array inside an object stream.
//
// The array families (TTemplateCustomArray, TTemplateArray and the named classes TArrayOf...) implement the
// operations; Comparer, AjouterTout and RetirerTout take an array of the same family and raise EInvalidCast
// (custom_parametre.h) for an array of another one.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/object/objet_temporaire.h"
#include "foundation/serialization/formatter.h"

class TCustomArray : public TObjetTemporaire, public ISerializable {
    TV_DECLARER_CLASSE(TCustomArray)

    explicit TCustomArray(bool Temporaire) : TObjetTemporaire(Temporaire) {}
    explicit TCustomArray(TConstructionVierge v) : TObjetTemporaire(v) {}

    // Capacity in slots.
    virtual int32_t GetNombreTotalElements() = 0;
    virtual void SetNombreTotalElements(int32_t N) = 0;
    // Number of occupied slots.
    virtual int32_t GetNombreElements() = 0;
    virtual bool GetTriInverse() = 0;
    virtual void SetTriInverse(bool Valeur) = 0;
    virtual void Serialiser(IFormatter* Formatter, TClasseFormat ClasseFormat) = 0;
    virtual void Deserialiser(IFormatter* Formatter, TClasseFormat ClasseFormat) = 0;
    // Three-way comparison with an array of the same family: -1, 0 or 1 (see the family).
    virtual int8_t Comparer(TCustomArray* Autre) = 0;
    virtual void Vider() = 0;
    virtual void AjouterTout(TCustomArray* Autre) = 0;
    virtual void RetirerTout(TCustomArray* Autre) = 0;

    // ISerializable: Serialiser and Deserialiser.
    void Ecrire(IFormatter* Formatter, TClasseFormat ClasseFormat) final {
        Serialiser(Formatter, ClasseFormat);
    }
    void Lire(IFormatter* Formatter, TClasseFormat ClasseFormat) final {
        Deserialiser(Formatter, ClasseFormat);
    }

    // The array's dump when Complet, else the empty text (see the family).
    virtual std::string VersChaine(bool Complet) = 0;
    // Array->VersChaine(Complet), or "NULL" for nullptr.
    static std::string VersChaine(TCustomArray* Array, bool Complet);

    // Offers ISerializable.
    bool GetInterface(const TGUID& iid, void** out) override;
};

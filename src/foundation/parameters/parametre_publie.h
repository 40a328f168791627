// TParametrePublie: the description of a published property together with the typed parameter that holds
// the property's value (custom_parametre.h); the descriptor owns the parameter.
//
// Create (the virtual constructor's step, propriete_publiee.h) also creates the parameter: the class that
// the parameter-type registry (registre_types_parametre.h) holds under NomDuType, named Libelle, not
// temporary. A type that no parameter class is registered under (the empty type of the filler descriptors
// of a property list, for one) gives no parameter.
//
// Stream form: the TProprietePubliee part, then Parametre as an object (EcrireObjet with the ClasseFormat
// given; "NIL" when there is none). Reading takes the object read as the parameter: it must be a
// TCustomParametre or nil: a stream naming any other class is a read error (plateforme::EReadError),
// raised before the object is created. The descriptor owns what it reads,
// so a parameter read with its Temporaire flag set is made permanent again: the collector must not free it
// under its owner.
//
// Trace: the lines of TProprietePubliee, then "Parametre = " followed by the parameter's TexteTrace, or
// "NIL" when there is no parameter.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "foundation/parameters/custom_parametre.h"
#include "foundation/serialization/propriete_publiee.h"

class TParametrePublie : public TProprietePubliee {
    TV_DECLARER_CLASSE(TParametrePublie)

    // Create(ClasseProprietaire, Libelle, NomDuType, TypeKind, ClasseObjet, Stocke) of this class.
    TParametrePublie(TClass ClasseProprietaire_, const std::string& Libelle_, std::string_view NomDuType_,
                     uint8_t TypeKind_, TClass ClasseObjet_, bool Stocke_);
    explicit TParametrePublie(TConstructionVierge v) : TProprietePubliee(v) {}
    ~TParametrePublie() override;

    void Create(TClass ClasseProprietaire_, const std::string& Libelle_, std::string_view NomDuType_,
                uint8_t TypeKind_, TClass ClasseObjet_, bool Stocke_) override;

    void Ecrire(IFormatter* Formatter, TClasseFormat ClasseFormat) override;
    void Lire(IFormatter* Formatter, TClasseFormat ClasseFormat) override;

    std::string TracerProprietes(TCustomTraceur* Traceur) override;

    std::unique_ptr<TCustomParametre> Parametre;
};

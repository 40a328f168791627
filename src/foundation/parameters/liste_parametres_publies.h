// TListeParametresPublies: the list of published properties whose descriptors hold the properties' values
// (TParametrePublie, parametre_publie.h); the state of a TSerializable (serializable.h).
//
// It is built as TListeProprietesPubliees (liste_proprietes_publiees.h) with TParametrePublie as the
// default descriptor class, and owns its descriptors: destroying the list destroys every descriptor and,
// with it, every parameter; reading into a list that holds descriptors destroys them first. The stream form
// is the inherited one.
#pragma once

#include <cstdint>

#include "foundation/parameters/custom_parametre.h"
#include "foundation/parameters/parametre_publie.h"
#include "foundation/serialization/liste_proprietes_publiees.h"

class TListeParametresPublies : public TListeProprietesPubliees {
    TV_DECLARER_CLASSE(TListeParametresPublies)

    // ClasseDesDescripteurs nil means TParametrePublie.
    explicit TListeParametresPublies(TClass ClasseListee, TClass ClasseDesDescripteurs = nullptr);
    explicit TListeParametresPublies(TConstructionVierge v) : TListeProprietesPubliees(v) {}
    ~TListeParametresPublies() override;

    void Deserialiser(IFormatter* Formatter, TClasseFormat ClasseFormat) override;

    // The parameter of the descriptor at Position; nullptr for an empty slot, a descriptor that is not a
    // TParametrePublie or one without parameter.
    // REQUIRES: 0 <= Position < GetNombreTotalElements() (std::out_of_range otherwise).
    TCustomParametre* Parametre(int32_t Position);
};

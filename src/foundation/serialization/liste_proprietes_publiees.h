// TListeProprietesPubliees: the descriptions of the published properties of a class (rtti.h), one
// descriptor per position, in a sparse object array (TArrayOfTObject: 32 elements per page, dynamic, not
// owning its elements, not temporary).
//
// Building (the constructor): Classe nil gives an empty list. Otherwise, for the properties of Classe in the
// order of ProprietesPubliees (inherited first, each class's in declaration order), with a position P
// starting at 0: while P is below the property's index, a filler descriptor (owner Classe, empty name and
// type, kind 0, class TObject, not stored) is appended; then the property's own descriptor, built by
// ClasseDescripteur from the property's run-time description with the declaring class as owner; P moves on
// by one for each. So the property of index I lies at position I; a property without an index (or with one
// already passed) takes the next position. ClasseDescripteur nil means TProprietePubliee. Classe and the
// declaring classes are registered by name, so that the class names the list writes can be read back.
//
// Ownership: the list does not destroy the descriptors it built; their holder does, through
// LibererDescripteurs, which destroys every object the list holds (each once) and empties it. The owning
// list TListeParametresPublies (liste_parametres_publies.h) calls it when destroyed. What a list reads from
// a stream has no other holder: a list destroys the objects it read when it is destroyed, or at once when
// the reading fails. The array's LibererElements read from the stream plays no part: the list sets it to
// False after a reading, and LibererDescripteurs clears it before it empties the array, so that no
// descriptor is destroyed twice. Nor does the collector: an object that its stream wrote temporary (a
// parameter, a result) registers itself with the reading thread's collector as it is read; the list takes
// every object it read out of the collector again (RendrePermanent, or Retirer for one that is not
// IObjetTemporaire), with every object that goes when it frees them: the elements of the object arrays
// among them (those an owning TArrayOfTObject frees, those LibererObjetLu frees with an array of the family
// that leaves them to its reader, array_of_tobject.h), nested ones included. What nothing frees along with
// them stays with the collector.
//
// Stream form (Serialiser / Deserialiser): the array's own form (array_stream.h; each occupied slot as its
// slot number and the descriptor written as an object), then the class name of Classe and the class name of
// ClasseDescripteur as strings ("NIL" for none). Reading looks both names up in the class-name registry
// ("TObject" is the root class); an unknown name is a read error (plateforme::EReadError).
#pragma once

#include <cstdint>

#include "foundation/containers/arrays/array_of_tobject.h"
#include "foundation/serialization/propriete_publiee.h"

class TListeProprietesPubliees : public TArrayOfTObject {
    TV_DECLARER_CLASSE(TListeProprietesPubliees)

    // The list of the published properties of Classe (see above).
    explicit TListeProprietesPubliees(TClass ClasseListee, TClass ClasseDesDescripteurs = nullptr);
    explicit TListeProprietesPubliees(TConstructionVierge v) : TArrayOfTObject(v) {}
    // Destroys the objects the list read (see above).
    ~TListeProprietesPubliees() override;

    void Serialiser(IFormatter* Formatter, TClasseFormat ClasseFormat) override;
    void Deserialiser(IFormatter* Formatter, TClasseFormat ClasseFormat) override;

    // The class whose properties are listed; nullptr for none.
    TClass GetClasse() const noexcept { return Classe_; }
    // The class of the descriptors (TProprietePubliee or a descendant).
    TClass GetClasseDescripteur() const noexcept { return ClasseDescripteur_; }

    // The descriptor at Position; nullptr for an empty slot or an object that is not a descriptor.
    // REQUIRES: 0 <= Position < GetNombreTotalElements() (std::out_of_range otherwise).
    TProprietePubliee* Descripteur(int32_t Position);

    // Destroys every object of the list, each once, and empties it.
    void LibererDescripteurs();

  private:
    TClass Classe_ = nullptr;
    TClass ClasseDescripteur_ = nullptr;
    bool DescripteursLus_ = false;
};

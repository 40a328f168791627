// Declarations of network objects: one side describes its objects (class name and identifier), the other
// gives its own objects the same identifiers (objet_reseau.h, IObjetReseau::DeclarerObjets and
// ParametrerObjets).
//
// TCustomInfoDeclaration: the base of the declarations; Create(Objet) describes an object, Appliquer(Objet)
// applies the description to an object.
//
// TInfoDeclarationObjetReseau: the declaration of one object.
//   Create(Objet)     Identifiant := the object's identifier when it answers IObjetReseau, null otherwise;
//                     NomClasse := its class name.
//   Appliquer(Objet)  for an IObjetReseau: withdrawn from the identification registry, given Identifiant,
//                     registered again (a null Identifiant therefore gives it a fresh identifier).
//   Stream form       NomClasse (string: Int32 length, bytes), then Identifiant (one 16-byte block).
//
// TDeclarationObjetsReseau: a list of declarations, which it owns: destroying it destroys every declaration.
// A list built by its constructor starts empty; a blank one (read from a stream) has none until it is read,
// and Ajouter then does nothing.
//   Nombre, Declaration(i)  the count; the declaration at logical index i (nullptr when that element is not a
//                           declaration or i is out of range).
//   Ajouter(Declaration)    appends and takes ownership (nullptr: nothing).
//   Extraire(i)             nullptr when i is not below Nombre; otherwise takes the declaration out of the
//                           list without destroying it and hands it to the caller.
//   Stream form             Ecrire / Lire and EcrireDeclaration / LireDeclaration write and read the same
//                           thing: the list as an object without format class ("TArrayOfTObject", "NIL",
//                           then the array's own form, each declaration written as an object). Reading
//                           replaces the list; an object other than a TArrayOfTObject, or an element that
//                           is not a declaration, is a read error (plateforme::EReadError) and nothing read
//                           is kept.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "clientserver/network/objet_reseau.h"
#include "foundation/containers/arrays/array_of_tobject.h"
#include "foundation/serialization/custom_serializable.h"

class TCustomInfoDeclaration : public TCustomSerializable {
    TV_DECLARER_CLASSE(TCustomInfoDeclaration)

    TCustomInfoDeclaration() = default;
    explicit TCustomInfoDeclaration(TConstructionVierge v) : TCustomSerializable(v) {}

    virtual void Create(TObject* Objet) = 0;
    virtual void Appliquer(TObject* Objet) = 0;
};

class TInfoDeclarationObjetReseau : public TCustomInfoDeclaration {
    TV_DECLARER_CLASSE(TInfoDeclarationObjetReseau)

    // Create(Objet) of this class.
    explicit TInfoDeclarationObjetReseau(TObject* Objet);
    explicit TInfoDeclarationObjetReseau(TConstructionVierge v) : TCustomInfoDeclaration(v) {}

    void Create(TObject* Objet) override;
    void Appliquer(TObject* Objet) override;

    void Ecrire(IFormatter* Formatter, TClasseFormat ClasseFormat) override;
    void Lire(IFormatter* Formatter, TClasseFormat ClasseFormat) override;

    TypeIdentifiantReseau Identifiant{};
    std::string NomClasse;
};

class TDeclarationObjetsReseau : public TCustomSerializable, public IDeclarationReseau {
    TV_DECLARER_CLASSE(TDeclarationObjetsReseau)

    TDeclarationObjetsReseau();
    explicit TDeclarationObjetsReseau(TConstructionVierge v) : TCustomSerializable(v) {}
    ~TDeclarationObjetsReseau() override;

    int32_t Nombre();
    TCustomInfoDeclaration* Declaration(int32_t i);
    void Ajouter(std::unique_ptr<TCustomInfoDeclaration> Declaration);
    std::unique_ptr<TCustomInfoDeclaration> Extraire(int32_t i);

    void Ecrire(IFormatter* Formatter, TClasseFormat ClasseFormat) override;
    void Lire(IFormatter* Formatter, TClasseFormat ClasseFormat) override;
    void EcrireDeclaration(IFormatter* Formatter) override;
    void LireDeclaration(IFormatter* Formatter) override;

    bool GetInterface(const TGUID& iid, void** out) override;

  private:
    void Liberer();

    // Never owning as an array: the declarations are destroyed here, once each.
    std::unique_ptr<TArrayOfTObject> Declarations_;
};

// Registers TInfoDeclarationObjetReseau and TDeclarationObjetsReseau by name.
void InitialiserModuleDeclarationObjetsReseau();

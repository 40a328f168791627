// Network bases: the object database's bases (dataengines/objectdb/tables/base.h) given a network identifier
// and a registration in the identification registry, the list of the interlocutor types they talk to, their
// transactions, and the declaration exchange of their identifiers and their tables'.
//
// TBaseReseau (IReferenceReseau, IDeclarationReseau, ITransactionReseau, IObjetReseau):
//   TBaseReseau(Nom)   the base named Nom (flag False), no listed type, not in a transaction, registered in
//   the
//                      identification registry (a new identifier). Destruction withdraws it from the
//                      registry, then the inherited destruction frees its tables.
//   CreerTable(C)      a new TTableReseau of C, column pages of 1024, in this base.
//   Ecrire / Lire (F)  the base's own form through F: F's form, then - unless F is TFSObjetParReference -
//                      the base part (name, flag). The formatter's EcrireObjet / LireObjet hand an object
//                      written through a format class to that class directly (formatter_custom.h), so as an
//                      object a base by declaration is the names and its 16 bytes, read back alike.
//   All four forms of reference and declaration: Identifiant as one 16-byte block.
//   Assigner           the inherited copy; from another TBaseReseau also its identifier (the registry is not
//                      touched).
//   AjouterTypeInterlocuteur(C)  lists C's name (once) and answers
//   TGestionnaireTypesInterlocuteur::Ajouter(C). ChercherTypeInterlocuteur(C) the registered type instance
//   when C's name is listed here, else nullptr. DeclarerObjets(L)  appends a TInfoDeclarationBaseReseau of
//   the base, then each table's declaration, in
//                      the order the base visits its tables.
//   ParametrerObjets(L) takes L's first declaration out, applies it to the base (withdrawn, given the
//   declared
//                      identifier, registered again) and destroys it; then each table takes its own out of L
//                      (table_reseau.h). An empty list leaves the base as it is.
//   Transactions       Debuter / Terminer set / clear the flag, then call the same on each listed type's
//                      registered instance, in list order; ValiderTransaction gathers the types' errors under
//                      one TErreur titled "<base class> : ValiderTransaction"; SerialiserTransaction does
//                      nothing (nullptr). A listed name with no registered instance is passed over.
// TBasePersistante: a TBaseReseau whose CreerTable makes TTablePersistante tables.
//
// TInfoDeclarationBaseReseau: a TInfoDeclarationObjetReseau that adds two strings, both the base's name
// (NomBase, LibelleBase), and the number of tables of the base (Cardinal); applying it gives the base the
// declared identifier only.
//
// TDeclarerTableReseau / TParametrerTableReseau: the visitors that run DeclarerObjets / ParametrerObjets of
// each network table of a base with their declarations list (not owned); they always answer "continue".
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "clientserver/network/comportement.h"
#include "clientserver/network/declaration_objets_reseau.h"
#include "clientserver/network/objet_reseau.h"
#include "dataengines/objectdb/tables/base.h"
#include "foundation/containers/arrays/array_of_string.h"
#include "foundation/object/visiteur_instance.h"

class TTypeInterlocuteur;

class TBaseReseau : public TBase,
                    public ISerializable,
                    public IReferenceReseau,
                    public IDeclarationReseau,
                    public ITransactionReseau,
                    public IObjetReseau {
    TV_DECLARER_CLASSE(TBaseReseau)

    explicit TBaseReseau(const std::string& Nom_);
    explicit TBaseReseau(TConstructionVierge v) : TBase(v) {}
    ~TBaseReseau() override;

    TCustomTable* CreerTable(TClass Classe, int32_t Parametre) override;
    using TBase::Ecrire;
    using TBase::Lire;
    void Ecrire(IFormatter* Formatter, TClasseFormat ClasseFormat) override;
    void Lire(IFormatter* Formatter, TClasseFormat ClasseFormat) override;
    void Assigner(TBase* Source, bool SansTables) override;

    TTypeInterlocuteur* AjouterTypeInterlocuteur(TClass ClasseType);
    TTypeInterlocuteur* ChercherTypeInterlocuteur(TClass ClasseType);

    void SetIdentifiant(const TypeIdentifiantReseau& Valeur) override { Identifiant = Valeur; }
    void GetIdentifiant(TypeIdentifiantReseau& Valeur) override { Valeur = Identifiant; }
    void DeclarerObjets(TDeclarationObjetsReseau* Declarations) override;
    void ParametrerObjets(TDeclarationObjetsReseau* Declarations) override;

    void EcrireReference(IFormatter* Formatter) override;
    void LireReference(IFormatter* Formatter) override;
    void EcrireDeclaration(IFormatter* Formatter) override;
    void LireDeclaration(IFormatter* Formatter) override;

    void DebuterTransaction() override;
    void TerminerTransaction() override;
    TErreur* SerialiserTransaction(IFormatter* Formatter) override;
    TErreur* ValiderTransaction() override;
    bool EnTransaction() override { return EnTransaction_; }

    bool GetInterface(const TGUID& iid, void** out) override;

    std::unique_ptr<TArrayOfString> TypesInterlocuteur;
    TypeIdentifiantReseau Identifiant{};

  private:
    bool Liste(const std::string& NomClasse);

    bool EnTransaction_ = false;
};

class TBasePersistante : public TBaseReseau {
    TV_DECLARER_CLASSE(TBasePersistante)
    explicit TBasePersistante(const std::string& Nom_) : TBaseReseau(Nom_) {}
    explicit TBasePersistante(TConstructionVierge v) : TBaseReseau(v) {}

    TCustomTable* CreerTable(TClass Classe, int32_t Parametre) override;
};

class TInfoDeclarationBaseReseau : public TInfoDeclarationObjetReseau {
    TV_DECLARER_CLASSE(TInfoDeclarationBaseReseau)

    explicit TInfoDeclarationBaseReseau(TObject* Base_);
    explicit TInfoDeclarationBaseReseau(TConstructionVierge v) : TInfoDeclarationObjetReseau(v) {}

    void Create(TObject* Objet) override;
    void Ecrire(IFormatter* Formatter, TClasseFormat ClasseFormat) override;
    void Lire(IFormatter* Formatter, TClasseFormat ClasseFormat) override;

    std::string NomBase;
    std::string LibelleBase;
    uint32_t NombreTables = 0;
};

class TDeclarerTableReseau : public TCustomTraiterInstance {
    TV_DECLARER_CLASSE(TDeclarerTableReseau)
    explicit TDeclarerTableReseau(TDeclarationObjetsReseau* Declarations_) : Declarations(Declarations_) {}
    bool Traiter(TObject* Instance) override;
    TDeclarationObjetsReseau* Declarations;
};

class TParametrerTableReseau : public TCustomTraiterInstance {
    TV_DECLARER_CLASSE(TParametrerTableReseau)
    explicit TParametrerTableReseau(TDeclarationObjetsReseau* Declarations_) : Declarations(Declarations_) {}
    bool Traiter(TObject* Instance) override;
    TDeclarationObjetsReseau* Declarations;
};

// Registers TBaseReseau, TBasePersistante and TInfoDeclarationBaseReseau by name.
void InitialiserModuleBaseReseau();

// Network articles and tables: the object database's tables (dataengines/objectdb/tables/table.h) given a
// network identifier, a registration in the identification registry (gestionnaire_identification_reseau.h)
// and articles numbered by a per-table counter.
//
// TArticleReseau: an article whose first column is Ident (TypeIdent, ident.h), indexed by the unique index
// "ArticleParIdent" (ascending, rule ruiCleUnique) that DefinirIndex adds to every table of the class.
//   Creer(T)     in a table whose state is EI_EnChargement (articles created with the values they carry), the
//                inherited creation alone. Otherwise Ident := T.DernierIdent + 1, the inherited creation, and
//                on success T.DernierIdent moves on by one: a failed creation leaves the counter, so the next
//                article gets the same Ident. REQUIRES: T is a TTableReseau (other tables: the inherited
//                creation).
//   Modifier / Supprimer  ModifierSelon / SupprimerSelon with option 1, which run the inherited operations
//                (the option is for subclasses).
//   Stream form  Ident (Cardinal), then the article's table (for a working copy, the table of the article it
//                copies) written with EcrireObjet and TFSObjetParReference: class name,
//                "TFSObjetParReference", 16 identifier bytes. "NIL" instead when the handle is not valid, has
//                no table or no number, or its article is not in the table.
//   Reading      the Ident value, then the table by reference (the live table of that identifier, or none);
//                the handle then designates the article of that table whose Ident is the value (found
//                through "ArticleParIdent"). When the table or the article is missing the handle is left
//                unset (no table, no number).
//
// TTableReseau: a TTable with Connecteurs (an empty TArrayOfIConnecteurDeDonnee, owned), Identifiant and
// DernierIdent (0). The constructor registers it in the identification registry (which gives it a new
// identifier) and with the verification service (TSingletonVerifiables) through a verifier companion,
// TVerifierTableReseau, whose Verifier gathers the table's own verification (TTable::Verifier for the
// scope asked) under "<table class>.Verifier"; the destructor withdraws it from both.
//   Reference form    Identifiant (16-byte block).
//   Declaration form  Identifiant (16-byte block), then the article class name (string). Reading takes the
//                     class registered under that name as article class (nullptr when none is).
//   Ecrire / Lire (F) the table's own form through F: F's form, then - unless F is TFSObjetParReference or
//                     TFSDeclarationObjet - the table's base as an object through F. (As an object, through
//                     EcrireObjet / LireObjet, the format class alone writes and reads.) Reading first resets
//                     the article class to TArticle; a base read that way is not attached to the table (a
//                     live one found by reference is left to its owner, any other is destroyed).
//   DeclarerObjets(L)   appends a TInfoDeclarationTableReseau of the table.
//   ParametrerObjets(L) takes out of L the first TInfoDeclarationTableReseau whose NomClasseArticle is the
//                       table's article class name (exact), applies it (the table moves to the declared
//                       identifier) and destroys it; nothing when none matches.
// TTablePersistante: a TTableReseau that adds nothing.
//
// TInfoDeclarationTableReseau: a TInfoDeclarationObjetReseau (declaration_objets_reseau.h) that adds
// NomClasseArticle (string), written after the inherited fields.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "clientserver/network/arrays_reseau.h"
#include "clientserver/network/declaration_objets_reseau.h"
#include "clientserver/network/ident.h"
#include "clientserver/network/objet_reseau.h"
#include "dataengines/objectdb/articles/article.h"
#include "dataengines/objectdb/tables/table.h"
#include "foundation/results/verifiable.h"

class TArticleReseau : public TArticle, public ISerializable {
    TV_DECLARER_CLASSE(TArticleReseau)

    static constexpr int32_t iIdent = 0;
    static constexpr const char* kIndexParIdent = "ArticleParIdent";

    explicit TArticleReseau(TConstructionVierge v) : TArticle(v) {}

    TypeIdent GetIdent();
    void SetIdent(TypeIdent Valeur);

    void DefinirIndex(TTable* Table_) override;
    TResultat* Creer(TTable* Table_) override;
    TResultat* Modifier(TArticle* Source) override;
    TResultat* Supprimer() override;
    virtual TResultat* ModifierSelon(int32_t Option, TArticle* Source);
    virtual TResultat* SupprimerSelon(int32_t Option);

    void Ecrire(IFormatter* Formatter, TClasseFormat ClasseFormat) override;
    void Lire(IFormatter* Formatter, TClasseFormat ClasseFormat) override;

    bool GetInterface(const TGUID& iid, void** out) override;

  private:
    // The table whose article this handle designates (a working copy: the origin's), or nullptr.
    TCustomTable* TableDesignee();
};

class TTableReseau : public TTable,
                     public ISerializable,
                     public IDeclarationReseau,
                     public IReferenceReseau,
                     public IObjetReseau {
    TV_DECLARER_CLASSE(TTableReseau)

    TTableReseau(TClass ClasseArticle_, int32_t TaillePage, TBase* Base_);
    explicit TTableReseau(TConstructionVierge v) : TTable(v) {}
    ~TTableReseau() override;

    void SetIdentifiant(const TypeIdentifiantReseau& Valeur) override { Identifiant = Valeur; }
    void GetIdentifiant(TypeIdentifiantReseau& Valeur) override { Valeur = Identifiant; }
    void DeclarerObjets(TDeclarationObjetsReseau* Declarations) override;
    void ParametrerObjets(TDeclarationObjetsReseau* Declarations) override;

    void EcrireReference(IFormatter* Formatter) override;
    void LireReference(IFormatter* Formatter) override;
    void EcrireDeclaration(IFormatter* Formatter) override;
    void LireDeclaration(IFormatter* Formatter) override;

    void Ecrire(IFormatter* Formatter, TClasseFormat ClasseFormat) override;
    void Lire(IFormatter* Formatter, TClasseFormat ClasseFormat) override;

    bool GetInterface(const TGUID& iid, void** out) override;

    // The article number of the article whose Ident is Valeur, kAucunArticle when there is none.
    int32_t NumeroSelonIdent(TypeIdent Valeur);

    std::unique_ptr<TArrayOfIConnecteurDeDonnee> Connecteurs;
    TypeIdentifiantReseau Identifiant{};
    uint32_t DernierIdent = 0;
};

class TVerifierTableReseau : public TCustomVerifiable {
    TV_DECLARER_CLASSE(TVerifierTableReseau)
    explicit TVerifierTableReseau(TTableReseau* Table_) : TCustomVerifiable(true, nullptr), Table(Table_) {}
    TErreur* Verifier(TOptionsVerification* Options) override;
    TTableReseau* Table;
};

class TTablePersistante : public TTableReseau {
    TV_DECLARER_CLASSE(TTablePersistante)
    using TTableReseau::TTableReseau;
};

class TInfoDeclarationTableReseau : public TInfoDeclarationObjetReseau {
    TV_DECLARER_CLASSE(TInfoDeclarationTableReseau)

    explicit TInfoDeclarationTableReseau(TObject* Table_);
    explicit TInfoDeclarationTableReseau(TConstructionVierge v) : TInfoDeclarationObjetReseau(v) {}

    void Create(TObject* Objet) override;
    void Ecrire(IFormatter* Formatter, TClasseFormat ClasseFormat) override;
    void Lire(IFormatter* Formatter, TClasseFormat ClasseFormat) override;

    std::string NomClasseArticle;
};

namespace detail {
// An object read through a format where a network object may come back by reference: a live registered
// network object stays its owner's, any other is destroyed (LibererObjetLu: with the elements that an object
// array read leaves to its reader).
void LibererSiNonVivant(TObject* Objet);
}  // namespace detail

// Registers TArticleReseau, TTableReseau, TTablePersistante and TInfoDeclarationTableReseau by name.
void InitialiserModuleTableReseau();

// Behaviours: how an order (ordre_reseau.h) is executed through an interlocutor (interlocuteur.h) - here,
// sent to the database server and waited for, or sent without waiting.
//
// A behaviour is a class, never instantiated, used through its one class operation Executer (Ordre,
// Interlocuteur), kept in a record, TClasseComportementInfo, that travels with the class as
// TClasseComportement (as the format classes travel, formatter_format.h). Interlocuteur may be nullptr.
//
//   class                        first choice                     second choice                  otherwise
//   TComportementLocal           I's IExecutionLocale             O's IExecutionLocale (Executer) error 1
//   TComportementOrdreParDefaut  O's IExecutionParDefaut          -                              error 1
//   TComportementAsynchrone      I's IExecutionAsynchrone         O's IExecutionAsynchrone       error 2
//   TComportementEnvoiRequete    I's IExecutionRequete            O's IExecutionRequete          error 2
// Error 1 is a new TErreur "Le comportement client serveur %s n'est pas implémenté par la classe %s" (the
// behaviour's class name, the order's class name); error 2 names the interlocutor's class instead of the
// order's when there is an interlocutor. Nothing is sent or executed then.
//
// The execution interfaces take the order (as an object) and answer a result (nullptr for success, or a
// temporary result that the collector frees). ITransactionReseau is the transaction protocol of the
// interlocutor types and the network bases; IInterlocuteurReseau the connection that carries orders, which
// the client/server component implements (no socket here).
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/object/objet_interfacable.h"
#include "foundation/serialization/formatter.h"

class TResultat;
class TErreur;
class TOrdreReseau;

struct TClasseComportementInfo {
    TClass Classe;
    TResultat* (*Executer)(TObject* Ordre, TObject* Interlocuteur);
};
using TClasseComportement = const TClasseComportementInfo*;

#define TV_DECLARER_CLASSE_COMPORTEMENT(Nom) \
    TV_DECLARER_CLASSE(Nom)                  \
    static TClasseComportement ClasseComportement() noexcept;

#define TV_DEFINIR_CLASSE_COMPORTEMENT(Nom, Parent)                               \
    TV_DEFINIR_CLASSE(Nom, Parent)                                                \
    TClasseComportement Nom::ClasseComportement() noexcept {                      \
        static const TClasseComportementInfo info{Nom::Classe(), &Nom::Executer}; \
        return &info;                                                             \
    }

// The base of the behaviours; its Executer is abstract (std::logic_error).
class TComportementCS : public TObjetInterfacable {
    TV_DECLARER_CLASSE_COMPORTEMENT(TComportementCS)
    TComportementCS() = delete;
    static TResultat* Executer(TObject* Ordre, TObject* Interlocuteur);
};

class TComportementLocal : public TComportementCS {
    TV_DECLARER_CLASSE_COMPORTEMENT(TComportementLocal)
    static TResultat* Executer(TObject* Ordre, TObject* Interlocuteur);
};

class TComportementOrdreParDefaut : public TComportementCS {
    TV_DECLARER_CLASSE_COMPORTEMENT(TComportementOrdreParDefaut)
    static TResultat* Executer(TObject* Ordre, TObject* Interlocuteur);
};

class TComportementAsynchrone : public TComportementCS {
    TV_DECLARER_CLASSE_COMPORTEMENT(TComportementAsynchrone)
    static TResultat* Executer(TObject* Ordre, TObject* Interlocuteur);
};

class TComportementEnvoiRequete : public TComportementCS {
    TV_DECLARER_CLASSE_COMPORTEMENT(TComportementEnvoiRequete)
    static TResultat* Executer(TObject* Ordre, TObject* Interlocuteur);
};

struct IExecutionLocale : virtual IInterface {
    static constexpr TGUID IID = TGUID::Lire("{84C4F9E7-3C8C-4960-9170-437E586EC582}");
    virtual TResultat* ExecuterLocalement(TObject* Ordre) = 0;

  protected:
    ~IExecutionLocale() = default;
};

struct IExecutionRequete : virtual IInterface {
    static constexpr TGUID IID = TGUID::Lire("{DEFA548F-7347-4FBF-9DF7-480FB3BBF22B}");
    virtual TResultat* ExecuterRequete(TObject* Ordre) = 0;

  protected:
    ~IExecutionRequete() = default;
};

struct IExecutionAsynchrone : virtual IInterface {
    static constexpr TGUID IID = TGUID::Lire("{90A78941-7C09-4F04-B0B7-A648F0A5C9C1}");
    virtual TResultat* ExecuterAsynchrone(TObject* Ordre) = 0;

  protected:
    ~IExecutionAsynchrone() = default;
};

struct IExecutionParDefaut : virtual IInterface {
    static constexpr TGUID IID = TGUID::Lire("{74AC1EE6-D805-431C-8341-9F0FF685D7F0}");
    virtual TResultat* ExecuterParDefaut(TObject* Ordre) = 0;

  protected:
    ~IExecutionParDefaut() = default;
};

// The connection that carries orders (the client/server component implements it).
struct IInterlocuteurReseau : virtual IInterface {
    static constexpr TGUID IID = TGUID::Lire("{A8564EE1-A179-426D-9C53-677F9741CDE3}");
    // Sends Ordre as a request and waits for its answer; the order's result after the answer.
    virtual TResultat* EnvoyerOrdreReseauSynchrone(TOrdreReseau* Ordre, bool AfficherAttente) = 0;
    // Sends Ordre without waiting; Cible 0 is the default addressing.
    virtual void EnvoyerOrdreReseau(TOrdreReseau* Ordre, uint32_t Cible) = 0;
    // True while the connection can carry orders.
    virtual bool Actif() = 0;

  protected:
    ~IInterlocuteurReseau() = default;
};

struct ITransactionReseau : virtual IInterface {
    static constexpr TGUID IID = TGUID::Lire("{4224D0BB-EE77-4912-BCEF-983234B34DCB}");
    virtual void DebuterTransaction() = 0;
    virtual void TerminerTransaction() = 0;
    virtual TErreur* SerialiserTransaction(IFormatter* Formatter) = 0;
    virtual TErreur* ValiderTransaction() = 0;
    virtual bool EnTransaction() = 0;

  protected:
    ~ITransactionReseau() = default;
};

// The text of error 1 or 2 for the behaviour Comportement and the class named NomClasse.
TErreur* ErreurComportement(TClass Comportement, std::string_view NomClasse);

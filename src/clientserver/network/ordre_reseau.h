// Network orders: serializable objects that one side builds and sends, and the other reads back by class
// name and executes; their request and response forms, and their execution through behaviours
// (comportement.h).
//
// TOrdreReseau (a TSerializable whose published properties are its parameters; abstract: Traiter):
//   AvecReponse    True after the construction of an order (False for a command): the sender waits for an
//                  answer and the receiver sends one.
//   Resultat       the result of the last execution or of the last answer read: a temporary object that the
//                  collector frees, referenced, not owned.
//   Interlocuteur  the interlocutor through which the default behaviour executes the order; the constructor
//                  takes the current one (interlocuteur.h) when none is given.
// Every order is created temporary. CreerListeParametres builds a TListeParametresPubliesReseau
// (parametre_publie_reseau.h) over the order's class and gives every parameter direction 1 (request only); a
// subclass that wants a parameter back, or both ways, calls it and then changes that parameter's direction.
//
// Forms, written with EcrireObjet (Formatter) and the format class TFSModeRequete or TFSModeReponse
// (format_ordre_reseau.h), read back with LireObjet. With the binary formatter, with no count or length of
// their own:
//   request   class name (string), "TFSModeRequete", each parameter whose direction includes the request
//             (in list order, written by its value parameter: name, Int32, Boolean temporary flag, value),
//             AvecReponse (Boolean), then whatever a subclass adds after the inherited EcrireRequete.
//   response  class name, "TFSModeReponse", each parameter whose direction includes the response, then
//             Resultat with EcrireObjet without format class ("NIL" for none; otherwise its class name, "NIL"
//             and its own form).
// An order written without format class (its own form) writes nothing, and reads nothing back.
// Reading a request or a response into an object made without its constructor first builds its parameter
// list; reading a request makes the order temporary; reading a response destroys the previous Resultat,
// reads the new one (it must be a TResultat: a read error otherwise), makes it temporary and makes the order
// temporary. A request read has no interlocutor and no result.
//
// Execution:
//   Executer                  Resultat := Traiter, or a new TResultatOKOrdreReseau when Traiter answers
//                             nullptr; answers Resultat.
//   ExecuterAvecComportement(C)  C nullptr stands for TComportementOrdreParDefaut; TComportementLocal runs
//                             Executer at once; any other behaviour runs its Executer with the order and no
//                             interlocutor.
//   ExecuterParDefaut         the interlocutor's Executer with the order. Without an interlocutor, a TErreur
//                             naming the order's class, and nothing runs.
//   ExecuterLocalement        Executer.
//   TraiterReponse            the hook run on an answer that no synchronous send waits for: nothing, nullptr.
//
// TCommandeReseau: an order that expects no answer (AvecReponse False after construction).
// TNotificationReseau: a command that answers IExecutionAsynchrone: EnvoyerAsynchrone runs its interlocutor's
// Executer when the interlocutor's behaviour is TComportementAsynchrone, and does nothing (nullptr)
// otherwise. TRequeteReseau: an order; adds nothing. TResultatOKOrdreReseau: the success result of an
// execution, not an error, with the message "Traitement de l'ordre réseau : pas d'erreur"; callers test
// EstErreur, not nullptr.
//
// Sending through a transport is the client/server component's (IInterlocuteurReseau); orders are built,
// sent, received and executed on the main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "clientserver/network/comportement.h"
#include "clientserver/network/format_ordre_reseau.h"
#include "clientserver/network/parametre_publie_reseau.h"
#include "foundation/results/resultat.h"
#include "foundation/serialization/serializable.h"

class TInterlocuteurReseau;

class TResultatOKOrdreReseau : public TResultat {
    TV_DECLARER_CLASSE(TResultatOKOrdreReseau)
    TResultatOKOrdreReseau() = default;
    explicit TResultatOKOrdreReseau(TConstructionVierge v) : TResultat(v) {}
    std::string GetMessage() override;
};

class TOrdreReseau : public TSerializable,
                     public IExecutionLocale,
                     public IExecutionParDefaut,
                     public ISerialisationReponse,
                     public ISerialisationRequete {
    TV_DECLARER_CLASSE(TOrdreReseau)

    // Temporary; Interlocuteur_ nullptr takes the current interlocutor (which may be none).
    explicit TOrdreReseau(TInterlocuteurReseau* Interlocuteur_ = nullptr);
    explicit TOrdreReseau(TConstructionVierge v) : TSerializable(v) {}

    // Through ClasseFormat only (see above).
    void Ecrire(IFormatter* Formatter, TClasseFormat ClasseFormat) override;
    void Lire(IFormatter* Formatter, TClasseFormat ClasseFormat) override;

    std::unique_ptr<TListeParametresPublies> CreerListeParametres(TClass Classe) override;
    // The order's list as a network list (nullptr while it has none).
    TListeParametresPubliesReseau* ListeReseau();

    // The order's work: nullptr for success, else an error.
    virtual TResultat* Traiter() = 0;
    virtual TResultat* Executer();
    virtual TResultat* ExecuterAvecComportement(TClasseComportement ClasseComportement);
    virtual TResultat* TraiterReponse();

    void EcrireRequete(IFormatter* Formatter) override;
    void LireRequete(IFormatter* Formatter) override;
    void EcrireReponse(IFormatter* Formatter) override;
    void LireReponse(IFormatter* Formatter) override;

    TResultat* ExecuterLocalement(TObject* Ordre) override;
    TResultat* ExecuterParDefaut(TObject* Ordre) override;

    bool GetInterface(const TGUID& iid, void** out) override;

    bool AvecReponse = true;
    TResultat* Resultat = nullptr;
    TInterlocuteurReseau* Interlocuteur = nullptr;

  private:
    // The list, built first when the order was made blank.
    TListeParametresPublies& ListePourLire();
};

class TCommandeReseau : public TOrdreReseau {
    TV_DECLARER_CLASSE(TCommandeReseau)
    explicit TCommandeReseau(TInterlocuteurReseau* Interlocuteur_ = nullptr);
    explicit TCommandeReseau(TConstructionVierge v) : TOrdreReseau(v) {}
};

class TNotificationReseau : public TCommandeReseau, public IExecutionAsynchrone {
    TV_DECLARER_CLASSE(TNotificationReseau)
    explicit TNotificationReseau(TInterlocuteurReseau* Interlocuteur_ = nullptr)
        : TCommandeReseau(Interlocuteur_) {}
    explicit TNotificationReseau(TConstructionVierge v) : TCommandeReseau(v) {}

    TResultat* ExecuterAsynchrone(TObject* Ordre) override;
    virtual TResultat* EnvoyerAsynchrone();

    bool GetInterface(const TGUID& iid, void** out) override;
};

class TRequeteReseau : public TOrdreReseau {
    TV_DECLARER_CLASSE(TRequeteReseau)
    explicit TRequeteReseau(TInterlocuteurReseau* Interlocuteur_ = nullptr) : TOrdreReseau(Interlocuteur_) {}
    explicit TRequeteReseau(TConstructionVierge v) : TOrdreReseau(v) {}
};

// Reads one order written in request or response form: a stream naming a class that is not an order is a
// read error raised before anything is created. The caller owns the order answered (nullptr for "NIL").
TOrdreReseau* LireOrdreReseau(IFormatter& Formatter);

// Registers TResultatOKOrdreReseau by name, and the foundation's object parameter for the published
// properties whose type is named "TErreur", "Exception", "TTableauIndices" or "TArrayOfNumero".
void InitialiserModuleOrdreReseau();

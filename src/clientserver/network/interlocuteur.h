// Interlocutors: the objects that stand for the other side of a connection, through which orders are
// executed (comportement.h), grouped by interlocutor type; and the process-wide registry of the types and of
// the current interlocutor, which every new order takes by default.
//
// TTypeInterlocuteur answers ITransactionReseau. Fields:
//   Connecteurs        the connectors of the type's transactions: a reference set by their owner, neither
//                      created nor destroyed here (nullptr in this program: the transactions then only move
//                      the flag)
//   Interlocuteurs     the type's interlocutors (32 per page, no duplicates): owned, destroyed with the type
//   FormatterTransaction  the memory formatter of the last ValiderTransaction
//   Create             the virtual constructor the registry runs on a blank instance of a type class
//   Ajouter(I)         appends I and answers its position; -1 when the list holds it already
//   Transactions       Debuter / Terminer set / clear the flag, then pass the call to every connector (as
//                      ITransactionReseau) in list order; SerialiserTransaction gathers the connectors'
//                      errors under one TErreur titled "<type class> : SerialiserTransaction";
//                      ValiderTransaction makes a new binary formatter over memory, keeps it, and serialises
//                      into it.
//
// TInterlocuteur(Type): stores its type and joins the registered instance of its type's class
// (TGestionnaireTypesInterlocuteur::AjouterInterlocuteur), which then owns it. When no such instance is
// registered it belongs to no list and its creator destroys it. Destroying an interlocutor takes it out of
// its type's list and, when it is the current interlocutor, leaves none current.
//
// TInterlocuteurReseau: an interlocutor over a connection (Connexion, any object; it carries orders when it
// answers IInterlocuteurReseau and is Actif), with ConnexionCible (0) and Comportement (none at creation).
//   Executer(O)           Comportement's Executer with O and this interlocutor; without a behaviour, a
//   TErreur
//                         naming O's class, and nothing runs.
//   ExecuterRequete(O), EnvoyerOrdreReseauSynchrone(O, ...)
//                         when Actif the connection's synchronous send (show-the-wait False) and its result;
//                         nullptr otherwise (nothing sent).
//   ExecuterAsynchrone(O) EnvoyerOrdreReseau(O, ConnexionCible); nullptr.
//   EnvoyerOrdreReseau(O, Cible)  the connection's, when Actif; nothing otherwise.
//   ExecuterLocalement(O) O's ExecuterAvecComportement(TComportementLocal).
// An argument that is not a TOrdreReseau gets a TErreur naming its class.
//
// TGestionnaireTypesInterlocuteur: class operations over one TAssociationStringObject (type class name ->
// owned type instance) created by the first Ajouter (which also clears the current interlocutor and joins the
// finalisation list), and the current interlocutor.
//   Ajouter(C)           the instance registered under C's name, created (blank instance, then Create) and
//                        registered when there is none. REQUIRES: C derives from TTypeInterlocuteur and can
//                        be created blank (std::invalid_argument otherwise).
//   Chercher(C), ChercherSelonNom(N)  the registered instance, or nullptr.
//   AjouterInterlocuteur(I)  -1 when nothing is registered or I's type class is not; otherwise the position
//                        answered by the registered instance's Ajouter.
//   InterlocuteurCourant, DefinirInterlocuteurCourant(I)  the latter only when I's type class is registered.
//   Finaliser            destroys the registry, every type and, through them, every interlocutor.
// Main thread only; nothing is locked.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "clientserver/network/arrays_reseau.h"
#include "clientserver/network/comportement.h"
#include "foundation/object/classe_finalisable.h"
#include "foundation/object/objet_interfacable.h"
#include "foundation/serialization/formatter_custom.h"

class TTypeInterlocuteur : public TObjetInterfacable, public ITransactionReseau {
    TV_DECLARER_CLASSE(TTypeInterlocuteur)

    TTypeInterlocuteur();
    explicit TTypeInterlocuteur(TConstructionVierge v) : TObjetInterfacable(v) {}
    ~TTypeInterlocuteur() override;

    virtual void Create();

    int32_t Ajouter(TInterlocuteur* Interlocuteur);
    // Takes Interlocuteur out of the list without destroying it; whether it was there.
    bool Retirer(TInterlocuteur* Interlocuteur);

    void DebuterTransaction() override;
    void TerminerTransaction() override;
    TErreur* SerialiserTransaction(IFormatter* Formatter) override;
    TErreur* ValiderTransaction() override;
    bool EnTransaction() override { return EnTransaction_; }

    bool GetInterface(const TGUID& iid, void** out) override;

    TArrayOfIConnecteurDeDonnee* Connecteurs = nullptr;
    std::unique_ptr<TArrayOfInterlocuteur> Interlocuteurs;
    std::unique_ptr<TCustomFormatter> FormatterTransaction;

  private:
    bool EnTransaction_ = false;
};

class TInterlocuteur : public TObjetInterfacable {
    TV_DECLARER_CLASSE(TInterlocuteur)

    explicit TInterlocuteur(TTypeInterlocuteur* TypeInterlocuteur_);
    ~TInterlocuteur() override;

    TTypeInterlocuteur* TypeInterlocuteur = nullptr;
};

class TInterlocuteurReseau : public TInterlocuteur,
                             public IExecutionRequete,
                             public IExecutionAsynchrone,
                             public IExecutionLocale,
                             public IInterlocuteurReseau {
    TV_DECLARER_CLASSE(TInterlocuteurReseau)

    // Connexion_ is not owned; nullptr allowed.
    TInterlocuteurReseau(TTypeInterlocuteur* TypeInterlocuteur_, TObject* Connexion_);

    TResultat* Executer(TObject* Ordre);

    TResultat* ExecuterRequete(TObject* Ordre) override;
    TResultat* ExecuterAsynchrone(TObject* Ordre) override;
    TResultat* ExecuterLocalement(TObject* Ordre) override;

    TResultat* EnvoyerOrdreReseauSynchrone(TOrdreReseau* Ordre, bool AfficherAttente) override;
    void EnvoyerOrdreReseau(TOrdreReseau* Ordre, uint32_t Cible) override;
    bool Actif() override;

    bool GetInterface(const TGUID& iid, void** out) override;

    TObject* Connexion = nullptr;
    uint32_t ConnexionCible = 0;
    TClasseComportement Comportement = nullptr;

  private:
    IInterlocuteurReseau* ConnexionActive();
};

class TGestionnaireTypesInterlocuteur : public TClasseFinalisable {
    TV_DECLARER_CLASSE(TGestionnaireTypesInterlocuteur)

    static TTypeInterlocuteur* Ajouter(TClass ClasseType);
    static TTypeInterlocuteur* Chercher(TClass ClasseType);
    static TTypeInterlocuteur* ChercherSelonNom(const std::string& NomClasse);
    static int32_t AjouterInterlocuteur(TInterlocuteur* Interlocuteur);
    static TInterlocuteur* InterlocuteurCourant();
    static void DefinirInterlocuteurCourant(TInterlocuteur* Interlocuteur);
    static void Finaliser();

    // Called by a departing interlocutor (see above).
    static void OublierInterlocuteur(TInterlocuteur* Interlocuteur);
};

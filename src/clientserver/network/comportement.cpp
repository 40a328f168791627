/*
 * Defines the class records of the base behaviour and its four concrete behaviours, and implements
 * each one's static Executer. A concrete Executer asks first the interlocutor, then the order, for
 * the single execution interface it depends on through Supports, and hands the order to the first
 * one that answers. If neither answers, it returns a new TErreur built by ErreurComportement.
 * TComportementCS's own Executer only throws.
 */
#include "clientserver/network/comportement.h"

#include <stdexcept>
#include <string>

#include "foundation/results/erreur.h"

// Each record is a function-local static built on the first ClasseComportement call, so every
// later call returns the same pointer, pairing the class with its own Executer.
TV_DEFINIR_CLASSE_COMPORTEMENT(TComportementCS, TObjetInterfacable)
TV_DEFINIR_CLASSE_COMPORTEMENT(TComportementLocal, TComportementCS)
TV_DEFINIR_CLASSE_COMPORTEMENT(TComportementOrdreParDefaut, TComportementCS)
TV_DEFINIR_CLASSE_COMPORTEMENT(TComportementAsynchrone, TComportementCS)
TV_DEFINIR_CLASSE_COMPORTEMENT(TComportementEnvoiRequete, TComportementCS)

namespace {

// Answers "NIL" for a missing object, so the error text always has a class name to show.
std::string_view NomDe(TObject* Objet) {
    return Objet != nullptr ? Objet->ClassName() : std::string_view("NIL");
}

// Error 2 names the interlocutor when there is one, else the order.
std::string_view NomErreur2(TObject* Ordre, TObject* Interlocuteur) {
    return Interlocuteur != nullptr ? NomDe(Interlocuteur) : NomDe(Ordre);
}

}  // namespace

// Comportement's NomClasse is the behaviour's name in the text; NomClasse is whatever class name
// the caller chose to report.
TErreur* ErreurComportement(TClass Comportement, std::string_view NomClasse) {
    return TErreur::Creer("Le comportement client serveur " + std::string(Comportement->NomClasse) +
                          " n'est pas implémenté par la classe " + std::string(NomClasse));
}

TResultat* TComportementCS::Executer(TObject*, TObject*) {
    // Reaching this means a record for the base behaviour itself was executed; no concrete
    // behaviour calls it.
    throw std::logic_error("TComportementCS.Executer : opération abstraite");
}

TResultat* TComportementLocal::Executer(TObject* Ordre, TObject* Interlocuteur) {
    IExecutionLocale* execution = nullptr;
    // When the interlocutor answers, it receives the order and the order's own interface is never
    // consulted.
    if (Supports(Interlocuteur, execution)) return execution->ExecuterLocalement(Ordre);
    if (Supports(Ordre, execution)) return execution->ExecuterLocalement(Ordre);
    // Even with an interlocutor present, this error names the order's class.
    return ErreurComportement(Classe(), NomDe(Ordre));
}

TResultat* TComportementOrdreParDefaut::Executer(TObject* Ordre, TObject*) {
    IExecutionParDefaut* execution = nullptr;
    // The interlocutor is ignored entirely; only the order can execute itself here.
    if (Supports(Ordre, execution)) return execution->ExecuterParDefaut(Ordre);
    return ErreurComportement(Classe(), NomDe(Ordre));
}

TResultat* TComportementAsynchrone::Executer(TObject* Ordre, TObject* Interlocuteur) {
    IExecutionAsynchrone* execution = nullptr;
    if (Supports(Interlocuteur, execution)) return execution->ExecuterAsynchrone(Ordre);
    if (Supports(Ordre, execution)) return execution->ExecuterAsynchrone(Ordre);
    // With an interlocutor, the error names its class rather than the order's.
    return ErreurComportement(Classe(), NomErreur2(Ordre, Interlocuteur));
}

TResultat* TComportementEnvoiRequete::Executer(TObject* Ordre, TObject* Interlocuteur) {
    IExecutionRequete* execution = nullptr;
    if (Supports(Interlocuteur, execution)) return execution->ExecuterRequete(Ordre);
    if (Supports(Ordre, execution)) return execution->ExecuterRequete(Ordre);
    // Same choice of name as the asynchronous behaviour.
    return ErreurComportement(Classe(), NomErreur2(Ordre, Interlocuteur));
}

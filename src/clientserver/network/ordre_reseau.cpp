/*
 * Implements network orders. The constructor picks up the current interlocutor, serialization goes
 * only through the request and response format classes, and execution either runs Traiter directly
 * or hands the order to a behaviour or to the interlocutor. Each request or response writer puts
 * the published parameter list in the matching mode, followed by one trailing field: the answer
 * flag or the result object. The readers first rebuild that list when the order was made blank.
 * Registration adds the OK result class and object parameters for four type names.
 */
#include "clientserver/network/ordre_reseau.h"

#include "clientserver/network/interlocuteur.h"
#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/parameters/registre_types_parametre.h"
#include "foundation/results/erreur.h"

TV_DEFINIR_CLASSE_VIERGE(TResultatOKOrdreReseau, TResultat)
TV_DEFINIR_CLASSE(TOrdreReseau, TSerializable)
TV_DEFINIR_CLASSE(TCommandeReseau, TOrdreReseau)
TV_DEFINIR_CLASSE(TNotificationReseau, TCommandeReseau)
TV_DEFINIR_CLASSE(TRequeteReseau, TOrdreReseau)

std::string TResultatOKOrdreReseau::GetMessage() {
    return "Traitement de l'ordre réseau : pas d'erreur";
}

TOrdreReseau::TOrdreReseau(TInterlocuteurReseau* Interlocuteur_)
    : TSerializable(true), Interlocuteur(Interlocuteur_) {
    // The current interlocutor may be of another class; dynamic_cast then leaves Interlocuteur
    // nullptr, just as when there is no current interlocutor.
    if (Interlocuteur == nullptr)
        Interlocuteur =
            dynamic_cast<TInterlocuteurReseau*>(TGestionnaireTypesInterlocuteur::InterlocuteurCourant());
}

void TOrdreReseau::Ecrire(IFormatter* Formatter, TClasseFormat ClasseFormat) {
    // The format class alone decides the form, so a nullptr one gives an order in its own form no
    // parameters.
    if (ClasseFormat != nullptr) ClasseFormat->Ecrire(this, Formatter);
}

void TOrdreReseau::Lire(IFormatter* Formatter, TClasseFormat ClasseFormat) {
    if (ClasseFormat != nullptr) ClasseFormat->Lire(this, Formatter);
}

std::unique_ptr<TListeParametresPublies> TOrdreReseau::CreerListeParametres(TClass Classe) {
    auto liste = std::make_unique<TListeParametresPubliesReseau>(Classe);
    const int32_t nombre = liste->GetNombreElements();
    // Only parameters that ParametreReseau answers get direction 1; any others keep the direction
    // they were built with.
    for (int32_t i = 0; i < nombre; ++i)
        if (TParametrePublieReseau* parametre = liste->ParametreReseau(i)) parametre->DefinirSens(1);
    return liste;
}

TListeParametresPubliesReseau* TOrdreReseau::ListeReseau() {
    return dynamic_cast<TListeParametresPubliesReseau*>(Liste());
}

TListeParametresPublies& TOrdreReseau::ListePourLire() {
    // Building over ClassType(), the dynamic class, gives the subclass's parameters rather than
    // those of TOrdreReseau.
    if (Liste() == nullptr) DefinirListe(CreerListeParametres(ClassType()));
    return *Liste();
}

TResultat* TOrdreReseau::Executer() {
    Resultat = Traiter();
    // Traiter's nullptr is turned into the OK result, so the caller and the response form see a
    // result object rather than NIL.
    if (Resultat == nullptr) Resultat = CreerResultat<TResultatOKOrdreReseau>();
    return Resultat;
}

TResultat* TOrdreReseau::ExecuterAvecComportement(TClasseComportement ClasseComportement) {
    if (ClasseComportement == nullptr) ClasseComportement = TComportementOrdreParDefaut::ClasseComportement();
    // The local behaviour is recognised by its class and skips the behaviour's own Executer, so
    // Traiter runs at once with no interlocutor check.
    if (ClasseComportement->Classe == TComportementLocal::Classe()) return Executer();
    // Any other behaviour gets nullptr for the interlocutor even when the order has one.
    return ClasseComportement->Executer(this, nullptr);
}

TResultat* TOrdreReseau::TraiterReponse() {
    return nullptr;
}

void TOrdreReseau::EcrireRequete(IFormatter* Formatter) {
    // A list is absent only on a blank order that has never been read into; its parameters are
    // then skipped, but the flag is still written.
    if (TListeParametresPublies* liste = Liste())
        static_cast<ISerializable*>(liste)->Ecrire(Formatter, TFSModeRequete::ClasseFormat());
    Formatter->EcrireBooleen(AvecReponse);
}

void TOrdreReseau::LireRequete(IFormatter* Formatter) {
    // Reads the parameters and then the flag, in the same order that EcrireRequete writes them.
    static_cast<ISerializable&>(ListePourLire()).Lire(Formatter, TFSModeRequete::ClasseFormat());
    Formatter->LireBooleen(AvecReponse);
    RendreTemporaire();
}

void TOrdreReseau::EcrireReponse(IFormatter* Formatter) {
    if (TListeParametresPublies* liste = Liste())
        static_cast<ISerializable*>(liste)->Ecrire(Formatter, TFSModeReponse::ClasseFormat());
    Formatter->EcrireObjet(Resultat, nullptr);
}

void TOrdreReseau::LireReponse(IFormatter* Formatter) {
    static_cast<ISerializable&>(ListePourLire()).Lire(Formatter, TFSModeReponse::ClasseFormat());
    if (Resultat != nullptr) {
        // Resultat is cleared before the delete, so if reading the new result raises, the order is
        // left with no result rather than a freed pointer.
        TResultat* precedent = Resultat;
        Resultat = nullptr;
        delete precedent;
    }
    Resultat = LireObjetDe<TResultat>(*Formatter, nullptr);
    // The order only references its result, so the result read is made temporary for the collector
    // to free.
    if (Resultat != nullptr) Resultat->RendreTemporaire();
    RendreTemporaire();
}

TResultat* TOrdreReseau::ExecuterLocalement(TObject*) {
    return Executer();
}

TResultat* TOrdreReseau::ExecuterParDefaut(TObject*) {
    // Checked before anything runs: an order without an interlocutor answers a TErreur, and
    // Traiter is never called.
    if (Interlocuteur == nullptr)
        return TErreur::Creer("TOrdreReseau.ExecuterParDefaut : l'ordre " + std::string(ClassName()) +
                              " n'a pas d'interlocuteur");
    return Interlocuteur->Executer(this);
}

bool TOrdreReseau::GetInterface(const TGUID& iid, void** out) {
    // The four execution and serialization interfaces are offered before the serializable base, so
    // a behaviour asking for any of them gets the order itself.
    return OffrirInterface<IExecutionLocale>(this, iid, out) ||
           OffrirInterface<IExecutionParDefaut>(this, iid, out) ||
           OffrirInterface<ISerialisationReponse>(this, iid, out) ||
           OffrirInterface<ISerialisationRequete>(this, iid, out) || TSerializable::GetInterface(iid, out);
}

TCommandeReseau::TCommandeReseau(TInterlocuteurReseau* Interlocuteur_) : TOrdreReseau(Interlocuteur_) {
    // Overrides the true set by the field initializer, so a command's request carries False.
    AvecReponse = false;
}

TResultat* TNotificationReseau::ExecuterAsynchrone(TObject*) {
    return EnvoyerAsynchrone();
}

TResultat* TNotificationReseau::EnvoyerAsynchrone() {
    // No interlocutor, no behaviour, or a behaviour other than the asynchronous one: any of these
    // answers nullptr without sending.
    if (Interlocuteur == nullptr || Interlocuteur->Comportement == nullptr ||
        Interlocuteur->Comportement->Classe != TComportementAsynchrone::Classe())
        return nullptr;
    return Interlocuteur->Executer(this);
}

bool TNotificationReseau::GetInterface(const TGUID& iid, void** out) {
    return OffrirInterface<IExecutionAsynchrone>(this, iid, out) || TCommandeReseau::GetInterface(iid, out);
}

TOrdreReseau* LireOrdreReseau(IFormatter& Formatter) {
    return LireObjetDe<TOrdreReseau>(Formatter, nullptr);
}

void InitialiserModuleOrdreReseau() {
    EnregistrerClasse(TResultatOKOrdreReseau::Classe());
    for (const char* nom : {"TErreur", "Exception", "TTableauIndices", "TArrayOfNumero"})
        EnregistrerClasseParametre(TParametreObject::Classe(), nom);
}

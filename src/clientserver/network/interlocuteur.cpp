/*
 * Implements interlocutor types, interlocutors and the process-wide registry that ties them
 * together. TGestionnaireTypesInterlocuteur::Ajouter makes one instance per type class and stores
 * it under the class name. Each interlocutor, when constructed, looks up the registered instance
 * of its type's class and joins that instance's list. When destroyed, it leaves that list and
 * clears the current slot if it held it. Transactions on a type reach those of its connectors that
 * answer ITransactionReseau, and network interlocutors forward orders only while their connection
 * answers IInterlocuteurReseau and reports Actif.
 */
#include "clientserver/network/interlocuteur.h"

#include <stdexcept>

#include "clientserver/network/ordre_reseau.h"
#include "foundation/containers/associations/association_string_object.h"
#include "foundation/results/erreur.h"
#include "foundation/serialization/binary_formatter.h"
#include "platform/non_detruit.h"

TV_DEFINIR_CLASSE_VIERGE(TTypeInterlocuteur, TObjetInterfacable)
TV_DEFINIR_CLASSE(TInterlocuteur, TObjetInterfacable)
TV_DEFINIR_CLASSE(TInterlocuteurReseau, TInterlocuteur)
TV_DEFINIR_CLASSE(TGestionnaireTypesInterlocuteur, TClasseFinalisable)

namespace {

// Types maps a type class name to its type instance, and Courant is the current interlocutor,
// which the registry does not own.
struct TRegistreInterlocuteurs {
    std::unique_ptr<TAssociationStringObject> Types;
    TInterlocuteur* Courant = nullptr;
};

// Left alive through static destruction: the registry is released by Finaliser, at shutdown.
TRegistreInterlocuteurs& LeRegistre() {
    static plateforme::TNonDetruit<TRegistreInterlocuteurs> registre;
    return *registre;
}

// Each connector of the list as a transaction party, in list order.
template <class F>
void PourChaqueConnecteur(TArrayOfIConnecteurDeDonnee* Connecteurs, F&& Action) {
    // A type whose Connecteurs was never set only moves its own flag in every transaction call.
    if (Connecteurs == nullptr) return;
    const int32_t nombre = Connecteurs->GetNombreElements();
    for (int32_t i = 0; i < nombre; ++i) {
        ITransactionReseau* transaction = nullptr;
        // A connector that does not answer ITransactionReseau is skipped without any error.
        if (Supports(Connecteurs->Lire(i), transaction)) Action(*transaction);
    }
}

// Builds the error for the execution entry points when the argument is not a TOrdreReseau; a null
// argument is named "NIL".
TErreur* PasUnOrdre(const char* Operation, TObject* Objet) {
    return TErreur::Creer(std::string("TInterlocuteurReseau.") + Operation + " : la classe " +
                          std::string(Objet != nullptr ? Objet->ClassName() : "NIL") +
                          " n'est pas un ordre réseau");
}

}  // namespace

TTypeInterlocuteur::TTypeInterlocuteur() {
    // The qualified call makes the normal constructor run this class's Create, while the registry
    // path (blank construction, then virtual Create) reaches an override.
    TTypeInterlocuteur::Create();
}

void TTypeInterlocuteur::Create() {
    // LibererElements is false, so the list itself deletes nothing; the destructor deletes the
    // interlocutors explicitly.
    Interlocuteurs = std::make_unique<TArrayOfInterlocuteur>(32, true, false, false);
    // Without duplicates, a second Ajouter of the same interlocutor answers -1 and the count stays
    // at 1.
    Interlocuteurs->SetAvecDoublons(false);
    EnTransaction_ = false;
}

TTypeInterlocuteur::~TTypeInterlocuteur() {
    // The list leaves first, so that the departing interlocutors find nothing to leave.
    std::unique_ptr<TArrayOfInterlocuteur> interlocuteurs = std::move(Interlocuteurs);
    if (!interlocuteurs) return;
    const int32_t nombre = interlocuteurs->GetNombreElements();
    // Each deleted interlocutor calls OublierInterlocuteur, and Retirer on this type then answers
    // false because the list is already null, so the loop's list is not modified underneath it.
    for (int32_t i = 0; i < nombre; ++i)
        delete interlocuteurs->Lire(i);
}

int32_t TTypeInterlocuteur::Ajouter(TInterlocuteur* Interlocuteur) {
    // Also answers -1 once destruction has moved the list out.
    if (!Interlocuteurs || Interlocuteur == nullptr) return -1;
    return Interlocuteurs->Ajouter(Interlocuteur);
}

bool TTypeInterlocuteur::Retirer(TInterlocuteur* Interlocuteur) {
    return Interlocuteurs && Interlocuteurs->Retirer(Interlocuteur);
}

void TTypeInterlocuteur::DebuterTransaction() {
    EnTransaction_ = true;
    // The flag is set before the connectors are told, so EnTransaction is already true while they
    // start.
    PourChaqueConnecteur(Connecteurs, [](ITransactionReseau& t) { t.DebuterTransaction(); });
}

void TTypeInterlocuteur::TerminerTransaction() {
    EnTransaction_ = false;
    PourChaqueConnecteur(Connecteurs, [](ITransactionReseau& t) { t.TerminerTransaction(); });
}

TErreur* TTypeInterlocuteur::SerialiserTransaction(IFormatter* Formatter) {
    TErreur* resultat = nullptr;
    const std::string titre = std::string(ClassName()) + " : SerialiserTransaction";
    PourChaqueConnecteur(Connecteurs, [&](ITransactionReseau& t) {
        // Every connector is serialised even after one fails, and AjouterA folds each non-null
        // error under the title. For example, with two connectors where one fails, the result is
        // one TErreur titled "<class> : SerialiserTransaction" with one child.
        TErreur::AjouterA(t.SerialiserTransaction(Formatter), resultat, titre);
    });
    return resultat;
}

TErreur* TTypeInterlocuteur::ValiderTransaction() {
    // Each call replaces the previous formatter, so FormatterTransaction holds only the latest
    // validation. With two connectors each writing one byte, its size is 2.
    FormatterTransaction = std::make_unique<TBinaryFormatter>(nullptr, nullptr, false);
    return SerialiserTransaction(FormatterTransaction.get());
}

bool TTypeInterlocuteur::GetInterface(const TGUID& iid, void** out) {
    // ITransactionReseau is offered first, then the base class's interfaces.
    return OffrirInterface<ITransactionReseau>(this, iid, out) || TObjetInterfacable::GetInterface(iid, out);
}

TInterlocuteur::TInterlocuteur(TTypeInterlocuteur* TypeInterlocuteur_)
    : TypeInterlocuteur(TypeInterlocuteur_) {
    // Joining happens in the base constructor, so a derived interlocutor is listed before its own
    // constructor body runs. When the type class is not registered, the call answers -1 and the
    // object stays unlisted.
    TGestionnaireTypesInterlocuteur::AjouterInterlocuteur(this);
}

TInterlocuteur::~TInterlocuteur() {
    // Unhooks the interlocutor from its list and from the current slot before its memory is
    // released.
    TGestionnaireTypesInterlocuteur::OublierInterlocuteur(this);
}

TInterlocuteurReseau::TInterlocuteurReseau(TTypeInterlocuteur* TypeInterlocuteur_, TObject* Connexion_)
    : TInterlocuteur(TypeInterlocuteur_), Connexion(Connexion_) {}

TResultat* TInterlocuteurReseau::Executer(TObject* Ordre) {
    // The error names the order's class, or "NIL" for a null order.
    if (Comportement == nullptr)
        return TErreur::Creer("TInterlocuteurReseau.Executer : pas de comportement pour exécuter l'ordre " +
                              std::string(Ordre != nullptr ? Ordre->ClassName() : "NIL"));
    return Comportement->Executer(Ordre, this);
}

IInterlocuteurReseau* TInterlocuteurReseau::ConnexionActive() {
    IInterlocuteurReseau* connexion = nullptr;
    // Both checks are needed: a connection that lacks the interface or reports inactive gives
    // nullptr, and every send then does nothing.
    if (!Supports(Connexion, connexion) || !connexion->Actif()) return nullptr;
    return connexion;
}

TResultat* TInterlocuteurReseau::ExecuterRequete(TObject* Ordre) {
    auto* ordre = dynamic_cast<TOrdreReseau*>(Ordre);
    if (ordre == nullptr) return PasUnOrdre("ExecuterRequete", Ordre);
    // The flag passed here is ignored by the override, which always asks the connection for no
    // wait display.
    return EnvoyerOrdreReseauSynchrone(ordre, false);
}

TResultat* TInterlocuteurReseau::ExecuterAsynchrone(TObject* Ordre) {
    auto* ordre = dynamic_cast<TOrdreReseau*>(Ordre);
    if (ordre == nullptr) return PasUnOrdre("ExecuterAsynchrone", Ordre);
    // Asynchronous sending always answers nullptr, whether or not anything was sent.
    EnvoyerOrdreReseau(ordre, ConnexionCible);
    return nullptr;
}

TResultat* TInterlocuteurReseau::ExecuterLocalement(TObject* Ordre) {
    auto* ordre = dynamic_cast<TOrdreReseau*>(Ordre);
    if (ordre == nullptr) return PasUnOrdre("ExecuterLocalement", Ordre);
    // Runs in this process whatever the state of the connection.
    return ordre->ExecuterAvecComportement(TComportementLocal::ClasseComportement());
}

// The wait flag is unnamed and unused, and false is always forwarded.
TResultat* TInterlocuteurReseau::EnvoyerOrdreReseauSynchrone(TOrdreReseau* Ordre, bool) {
    IInterlocuteurReseau* connexion = ConnexionActive();
    if (connexion == nullptr) return nullptr;
    return connexion->EnvoyerOrdreReseauSynchrone(Ordre, false);
}

void TInterlocuteurReseau::EnvoyerOrdreReseau(TOrdreReseau* Ordre, uint32_t Cible) {
    if (IInterlocuteurReseau* connexion = ConnexionActive()) connexion->EnvoyerOrdreReseau(Ordre, Cible);
}

bool TInterlocuteurReseau::Actif() {
    return ConnexionActive() != nullptr;
}

bool TInterlocuteurReseau::GetInterface(const TGUID& iid, void** out) {
    return OffrirInterface<IExecutionRequete>(this, iid, out) ||
           OffrirInterface<IExecutionAsynchrone>(this, iid, out) ||
           OffrirInterface<IExecutionLocale>(this, iid, out) ||
           OffrirInterface<IInterlocuteurReseau>(this, iid, out) || TInterlocuteur::GetInterface(iid, out);
}

TTypeInterlocuteur* TGestionnaireTypesInterlocuteur::Ajouter(TClass ClasseType) {
    // Validation comes before the registry is created, so a rejected class leaves the registry as
    // it was.
    if (ClasseType == nullptr || !ClasseType->InheritsFrom(TTypeInterlocuteur::Classe()) ||
        ClasseType->CreerVierge == nullptr)
        throw std::invalid_argument(
            "TGestionnaireTypesInterlocuteur.Ajouter : classe de type d'interlocuteur "
            "invalide");
    TRegistreInterlocuteurs& registre = LeRegistre();
    // The first registration builds the map lazily and joins the finalisation list, so Finaliser
    // runs at shutdown.
    if (!registre.Types) {
        registre.Types = std::make_unique<TAssociationStringObject>(true, false);
        registre.Courant = nullptr;
        TClasseFinalisable::Enregistrer<TGestionnaireTypesInterlocuteur>();
    }
    // Registration is idempotent: the already-registered instance is answered again.
    if (TTypeInterlocuteur* existant = Chercher(ClasseType)) return existant;
    // The unique_ptr guards the blank object until the map takes it, and it is destroyed if the
    // cast below throws.
    std::unique_ptr<TObject> objet(ClasseType->CreerVierge());
    auto* type = dynamic_cast<TTypeInterlocuteur*>(objet.get());
    if (type == nullptr)
        throw std::invalid_argument("TGestionnaireTypesInterlocuteur.Ajouter : classe invalide");
    // Blank construction skipped the normal constructor, so Create builds the interlocutor list
    // here, before AfterConstruction.
    type->Create();
    type->AfterConstruction();
    // Keyed by class name, so ChercherSelonNom("TTypeEssai") finds the instance added for
    // TTypeEssai.
    registre.Types->Ecrire(std::string(ClasseType->NomClasse), objet.release());
    return type;
}

TTypeInterlocuteur* TGestionnaireTypesInterlocuteur::Chercher(TClass ClasseType) {
    return ClasseType == nullptr ? nullptr : ChercherSelonNom(std::string(ClasseType->NomClasse));
}

TTypeInterlocuteur* TGestionnaireTypesInterlocuteur::ChercherSelonNom(const std::string& NomClasse) {
    TRegistreInterlocuteurs& registre = LeRegistre();
    if (!registre.Types) return nullptr;
    return dynamic_cast<TTypeInterlocuteur*>(registre.Types->Lire(NomClasse));
}

int32_t TGestionnaireTypesInterlocuteur::AjouterInterlocuteur(TInterlocuteur* Interlocuteur) {
    if (Interlocuteur == nullptr || Interlocuteur->TypeInterlocuteur == nullptr) return -1;
    // The lookup goes by the class of the interlocutor's type, not by the pointer. An interlocutor
    // holding an unregistered TTypeEssai object therefore joins the registered TTypeEssai
    // instance, if there is one.
    TTypeInterlocuteur* type = Chercher(Interlocuteur->TypeInterlocuteur->ClassType());
    return type == nullptr ? -1 : type->Ajouter(Interlocuteur);
}

TInterlocuteur* TGestionnaireTypesInterlocuteur::InterlocuteurCourant() {
    return LeRegistre().Courant;
}

void TGestionnaireTypesInterlocuteur::DefinirInterlocuteurCourant(TInterlocuteur* Interlocuteur) {
    if (Interlocuteur == nullptr || Interlocuteur->TypeInterlocuteur == nullptr) return;
    // Ignored when the type class is not registered, and the previous current interlocutor stays.
    if (Chercher(Interlocuteur->TypeInterlocuteur->ClassType()) != nullptr)
        LeRegistre().Courant = Interlocuteur;
}

void TGestionnaireTypesInterlocuteur::OublierInterlocuteur(TInterlocuteur* Interlocuteur) {
    TRegistreInterlocuteurs& registre = LeRegistre();
    // Cleared first, even with an empty registry, so the current slot never keeps a departed
    // object.
    if (registre.Courant == Interlocuteur) registre.Courant = nullptr;
    // Interlocuteur is dereferenced here, and the destructor passes this.
    if (!registre.Types || Interlocuteur->TypeInterlocuteur == nullptr) return;
    if (TTypeInterlocuteur* type = Chercher(Interlocuteur->TypeInterlocuteur->ClassType()))
        type->Retirer(Interlocuteur);
}

void TGestionnaireTypesInterlocuteur::Finaliser() {
    TRegistreInterlocuteurs& registre = LeRegistre();
    // Cleared before the map goes, because destroying the types deletes their interlocutors.
    registre.Courant = nullptr;
    // Destroys every type and, through them, every listed interlocutor; the next Ajouter starts a
    // fresh registry.
    registre.Types.reset();
}

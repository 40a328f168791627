/*
 * Gives object-database bases a network identity. A TBaseReseau is in the identification registry
 * from construction to destruction, keeps a duplicate-free list of interlocutor type names, and
 * passes transaction start, end and validation to each listed type's registered instance.
 * DeclarerObjets appends the base's entry, then each table's. ParametrerObjets takes the base's
 * entry from the front of the list, then lets each table take its own. TBasePersistante differs
 * only in the table class it creates.
 */
#include "clientserver/network/base_reseau.h"

#include "clientserver/network/format_objet_reseau.h"
#include "clientserver/network/gestionnaire_identification_reseau.h"
#include "clientserver/network/interlocuteur.h"
#include "clientserver/network/table_reseau.h"
#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/results/erreur.h"

TV_DEFINIR_CLASSE_VIERGE(TBaseReseau, TBase)
TV_DEFINIR_CLASSE_VIERGE(TBasePersistante, TBaseReseau)
TV_DEFINIR_CLASSE_VIERGE(TInfoDeclarationBaseReseau, TInfoDeclarationObjetReseau)
TV_DEFINIR_CLASSE(TDeclarerTableReseau, TCustomTraiterInstance)
TV_DEFINIR_CLASSE(TParametrerTableReseau, TCustomTraiterInstance)

TBaseReseau::TBaseReseau(const std::string& Nom_)
    : TBase(Nom_, false), TypesInterlocuteur(std::make_unique<TArrayOfString>(32, true, false, false)) {
    // Duplicates are refused, so adding a type already listed leaves one name and each transaction
    // reaches that type once.
    TypesInterlocuteur->SetAvecDoublons(false);
    // Registration lets a by-reference read resolve to this live base; the destructor withdraws it
    // so the identifier finds nothing afterwards.
    TGestionnaireIdentificationReseau::Enregistrer(this);
}

TBaseReseau::~TBaseReseau() {
    TGestionnaireIdentificationReseau::Retirer(this);
    TypesInterlocuteur.reset();
}

TCustomTable* TBaseReseau::CreerTable(TClass Classe, int32_t) {
    // Owned through the referential and freed with the base, as every table of a base.
    return new TTableReseau(Classe, 1024, this);
}

void TBaseReseau::Ecrire(IFormatter* Formatter, TClasseFormat ClasseFormat) {
    // The format class writes its part first. By reference that part is the whole form, so name
    // and flag are skipped; any other format, or none, appends the base part. Example by
    // declaration: the 16-byte identifier, then "B", then false.
    if (ClasseFormat != nullptr) ClasseFormat->Ecrire(this, Formatter);
    if (ClasseFormat != nullptr && ClasseFormat->Classe == TFSObjetParReference::Classe()) return;
    TBase::Ecrire(Formatter);
}

void TBaseReseau::Lire(IFormatter* Formatter, TClasseFormat ClasseFormat) {
    // Mirrors Ecrire step for step so the reader consumes exactly what was written; by reference
    // the name stays empty.
    if (ClasseFormat != nullptr) ClasseFormat->Lire(this, Formatter);
    if (ClasseFormat != nullptr && ClasseFormat->Classe == TFSObjetParReference::Classe()) return;
    TBase::Lire(Formatter);
}

void TBaseReseau::Assigner(TBase* Source, bool SansTables) {
    // The inherited copy runs first. The identifier follows only from another network base, and
    // the registry is not touched, so it still resolves that identifier to the source.
    TBase::Assigner(Source, SansTables);
    if (auto* source = dynamic_cast<TBaseReseau*>(Source); source != nullptr && source != this)
        Identifiant = source->Identifiant;
}

bool TBaseReseau::Liste(const std::string& NomClasse) {
    // Linear scan by class name; with no list every lookup fails.
    if (!TypesInterlocuteur) return false;
    const int32_t nombre = TypesInterlocuteur->GetNombreElements();
    for (int32_t i = 0; i < nombre; ++i)
        if (TypesInterlocuteur->Lire(i) == NomClasse) return true;
    return false;
}

TTypeInterlocuteur* TBaseReseau::AjouterTypeInterlocuteur(TClass ClasseType) {
    // The type registry is asked even when the name is already listed, so a second call answers
    // the same instance without growing the list.
    TTypeInterlocuteur* type = TGestionnaireTypesInterlocuteur::Ajouter(ClasseType);
    if (TypesInterlocuteur) TypesInterlocuteur->Ajouter(std::string(ClasseType->NomClasse));
    return type;
}

TTypeInterlocuteur* TBaseReseau::ChercherTypeInterlocuteur(TClass ClasseType) {
    // A type that another base listed stays invisible here: the name must be listed on this base
    // before the registry is consulted.
    if (ClasseType == nullptr || !Liste(std::string(ClasseType->NomClasse))) return nullptr;
    return TGestionnaireTypesInterlocuteur::Chercher(ClasseType);
}

void TBaseReseau::DeclarerObjets(TDeclarationObjetsReseau* Declarations) {
    if (Declarations == nullptr) return;
    // The base's own entry goes first so the receiving side can take entry 0 for its base before
    // the visitor appends each table's entries.
    Declarations->Ajouter(std::make_unique<TInfoDeclarationBaseReseau>(this));
    TDeclarerTableReseau visiteur(Declarations);
    ParcourirTables(&visiteur);
}

void TBaseReseau::ParametrerObjets(TDeclarationObjetsReseau* Declarations) {
    if (Declarations == nullptr) return;
    // Entry 0 is taken as the base's own, applied, then destroyed when the if ends. With an empty
    // list nothing is applied, and the tables find nothing either.
    if (std::unique_ptr<TCustomInfoDeclaration> declaration = Declarations->Extraire(0))
        declaration->Appliquer(this);
    TParametrerTableReseau visiteur(Declarations);
    ParcourirTables(&visiteur);
}

void TBaseReseau::EcrireReference(IFormatter* Formatter) {
    EcrireIdentifiantReseau(*Formatter, Identifiant);
}

void TBaseReseau::LireReference(IFormatter* Formatter) {
    LireIdentifiantReseau(*Formatter, Identifiant);
}

void TBaseReseau::EcrireDeclaration(IFormatter* Formatter) {
    EcrireIdentifiantReseau(*Formatter, Identifiant);
}

void TBaseReseau::LireDeclaration(IFormatter* Formatter) {
    LireIdentifiantReseau(*Formatter, Identifiant);
}

namespace {

// Each listed type's registered instance, in list order.
template <class F>
void PourChaqueType(TArrayOfString* Types, F&& Action) {
    if (Types == nullptr) return;
    const int32_t nombre = Types->GetNombreElements();
    for (int32_t i = 0; i < nombre; ++i)
        if (TTypeInterlocuteur* type = TGestionnaireTypesInterlocuteur::ChercherSelonNom(Types->Lire(i)))
            Action(*type);
}

}  // namespace

void TBaseReseau::DebuterTransaction() {
    EnTransaction_ = true;
    PourChaqueType(TypesInterlocuteur.get(), [](TTypeInterlocuteur& t) { t.DebuterTransaction(); });
}

void TBaseReseau::TerminerTransaction() {
    EnTransaction_ = false;
    PourChaqueType(TypesInterlocuteur.get(), [](TTypeInterlocuteur& t) { t.TerminerTransaction(); });
}

TErreur* TBaseReseau::SerialiserTransaction(IFormatter*) {
    return nullptr;
}

TErreur* TBaseReseau::ValiderTransaction() {
    TErreur* resultat = nullptr;
    const std::string titre = std::string(ClassName()) + " : ValiderTransaction";
    PourChaqueType(TypesInterlocuteur.get(), [&](TTypeInterlocuteur& t) {
        // Each type's error, if any, is gathered under one result titled after the class name;
        // with no errors the answer stays nullptr.
        TErreur::AjouterA(t.ValiderTransaction(), resultat, titre);
    });
    return resultat;
}

bool TBaseReseau::GetInterface(const TGUID& iid, void** out) {
    return OffrirInterface<IReferenceReseau>(this, iid, out) ||
           OffrirInterface<IDeclarationReseau>(this, iid, out) ||
           OffrirInterface<ITransactionReseau>(this, iid, out) ||
           OffrirInterface<IObjetReseau>(this, iid, out) || OffrirInterface<ISerializable>(this, iid, out) ||
           TBase::GetInterface(iid, out);
}

TCustomTable* TBasePersistante::CreerTable(TClass Classe, int32_t) {
    return new TTablePersistante(Classe, 1024, this);
}

TInfoDeclarationBaseReseau::TInfoDeclarationBaseReseau(TObject* Base_)
    : TInfoDeclarationObjetReseau(TConstructionVierge{}) {
    // Built blank, then filled through Create, called by qualified name so this class's version
    // runs.
    TInfoDeclarationBaseReseau::Create(Base_);
}

void TInfoDeclarationBaseReseau::Create(TObject* Objet) {
    TInfoDeclarationObjetReseau::Create(Objet);
    auto* base = dynamic_cast<TBase*>(Objet);
    // An object that is not a TBase yields an empty name and zero tables; the label always repeats
    // the name.
    NomBase = base != nullptr ? base->Nom : std::string();
    LibelleBase = NomBase;
    NombreTables = base != nullptr ? static_cast<uint32_t>(base->NombreTables()) : 0;
}

void TInfoDeclarationBaseReseau::Ecrire(IFormatter* Formatter, TClasseFormat ClasseFormat) {
    TInfoDeclarationObjetReseau::Ecrire(Formatter, ClasseFormat);
    Formatter->EcrireChaine(NomBase);
    Formatter->EcrireChaine(LibelleBase);
    Formatter->EcrireCardinal(NombreTables);
}

void TInfoDeclarationBaseReseau::Lire(IFormatter* Formatter, TClasseFormat ClasseFormat) {
    TInfoDeclarationObjetReseau::Lire(Formatter, ClasseFormat);
    Formatter->LireChaine(NomBase);
    Formatter->LireChaine(LibelleBase);
    Formatter->LireCardinal(NombreTables);
}

bool TDeclarerTableReseau::Traiter(TObject* Instance) {
    IObjetReseau* objet = nullptr;
    if (Supports(Instance, objet)) objet->DeclarerObjets(Declarations);
    // Answering false keeps ParcourirTables going over every table.
    return false;
}

bool TParametrerTableReseau::Traiter(TObject* Instance) {
    IObjetReseau* objet = nullptr;
    if (Supports(Instance, objet)) objet->ParametrerObjets(Declarations);
    return false;
}

void InitialiserModuleBaseReseau() {
    EnregistrerClasse(TBaseReseau::Classe());
    EnregistrerClasse(TBasePersistante::Classe());
    EnregistrerClasse(TInfoDeclarationBaseReseau::Classe());
}

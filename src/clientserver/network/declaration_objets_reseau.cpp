/*
 * Keeps a serializable list of object declarations, each recording an object's class name and
 * network identifier so that the identifier can later be put back on an object. A
 * TInfoDeclarationObjetReseau fills itself from an object in Create and re-registers an object
 * under its stored identifier in Appliquer. TDeclarationObjetsReseau holds the declarations in an
 * array whose elements it frees itself. It takes ownership in Ajouter and gives it back in
 * Extraire. On reading, it replaces its whole array with the one read, once every element is
 * checked to be a declaration.
 */
#include "clientserver/network/declaration_objets_reseau.h"

#include "clientserver/network/gestionnaire_identification_reseau.h"
#include "foundation/containers/arrays/array_of_tobject.h"
#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "platform/streams/flux_erreurs.h"

TV_DEFINIR_CLASSE(TCustomInfoDeclaration, TCustomSerializable)
TV_DEFINIR_CLASSE_VIERGE(TInfoDeclarationObjetReseau, TCustomInfoDeclaration)
TV_DEFINIR_CLASSE_VIERGE(TDeclarationObjetsReseau, TCustomSerializable)

namespace {

// Reaches the ownership flag of an array read from a stream, which the stream sets.
struct AccesArray : TArrayOfTObject {
    // Taking the member pointer through the derived class reaches the protected flag on a plain
    // TArrayOfTObject; set to false, the array no longer frees its elements when destroyed.
    static void RendreNonPossedant(TArrayOfTObject& Tableau) {
        Tableau.*(&AccesArray::LibererElements) = false;
    }
};

}  // namespace

TInfoDeclarationObjetReseau::TInfoDeclarationObjetReseau(TObject* Objet) {
    // The qualified call runs this class's Create during construction.
    TInfoDeclarationObjetReseau::Create(Objet);
}

void TInfoDeclarationObjetReseau::Create(TObject* Objet) {
    // Both fields are reset first, so a nullptr object leaves the null identifier and an empty
    // name.
    Identifiant = IdentifiantReseauNul;
    NomClasse.clear();
    if (Objet == nullptr) return;
    IObjetReseau* objet = nullptr;
    // An object without IObjetReseau keeps the null identifier but still has its class name
    // recorded.
    if (Supports(Objet, objet)) objet->GetIdentifiant(Identifiant);
    NomClasse = std::string(Objet->ClassName());
}

void TInfoDeclarationObjetReseau::Appliquer(TObject* Objet) {
    IObjetReseau* objet = nullptr;
    if (!Supports(Objet, objet)) return;
    // The object is removed from the manager before its identifier changes and registered again
    // after, so it is never left registered under the old identifier.
    TGestionnaireIdentificationReseau::Retirer(Objet);
    objet->SetIdentifiant(Identifiant);
    TGestionnaireIdentificationReseau::Enregistrer(Objet);
}

void TInfoDeclarationObjetReseau::Ecrire(IFormatter* Formatter, TClasseFormat ClasseFormat) {
    TCustomInfoDeclaration::Ecrire(Formatter, ClasseFormat);
    // Lire must read the fields back in this same order: base fields, class name, identifier.
    Formatter->EcrireChaine(NomClasse);
    EcrireIdentifiantReseau(*Formatter, Identifiant);
}

void TInfoDeclarationObjetReseau::Lire(IFormatter* Formatter, TClasseFormat ClasseFormat) {
    TCustomInfoDeclaration::Lire(Formatter, ClasseFormat);
    Formatter->LireChaine(NomClasse);
    LireIdentifiantReseau(*Formatter, Identifiant);
}

TDeclarationObjetsReseau::TDeclarationObjetsReseau()
    : Declarations_(std::make_unique<TArrayOfTObject>(32, true, false, false)) {}

TDeclarationObjetsReseau::~TDeclarationObjetsReseau() {
    Liberer();
}

// After this Declarations_ is null, so Nombre answers 0 and Ajouter does nothing until
// LireDeclaration installs a new array.
void TDeclarationObjetsReseau::Liberer() {
    if (!Declarations_) return;
    const int32_t nombre = Declarations_->GetNombreElements();
    for (int32_t i = 0; i < nombre; ++i)
        TObject::Free(Declarations_->Lire(i));
    Declarations_.reset();
}

int32_t TDeclarationObjetsReseau::Nombre() {
    return Declarations_ ? Declarations_->GetNombreElements() : 0;
}

TCustomInfoDeclaration* TDeclarationObjetsReseau::Declaration(int32_t i) {
    // Out-of-range indexes answer nullptr, as does an element that is not a declaration.
    if (i < 0 || i >= Nombre()) return nullptr;
    return dynamic_cast<TCustomInfoDeclaration*>(Declarations_->Lire(i));
}

void TDeclarationObjetsReseau::Ajouter(std::unique_ptr<TCustomInfoDeclaration> Declaration) {
    // A rejected declaration is deleted when the unique_ptr leaves scope.
    if (!Declarations_ || Declaration == nullptr) return;
    // The list has no holes (Extraire closes them up): the lowest free slot is after the last declaration.
    Declarations_->Ajouter(Declaration.get());
    // Ownership is let go only once the array holds the pointer.
    Declaration.release();
}

std::unique_ptr<TCustomInfoDeclaration> TDeclarationObjetsReseau::Extraire(int32_t i) {
    if (i < 0 || i >= Nombre()) return nullptr;
    TObject* objet = Declarations_->Lire(i);
    Declarations_->Supprimer(i, false);
    auto* declaration = dynamic_cast<TCustomInfoDeclaration*>(objet);
    // A non-declaration element is freed rather than returned; otherwise the caller now owns the
    // declaration.
    if (declaration == nullptr) {
        TObject::Free(objet);
        return nullptr;
    }
    return std::unique_ptr<TCustomInfoDeclaration>(declaration);
}

void TDeclarationObjetsReseau::Ecrire(IFormatter* Formatter, TClasseFormat ClasseFormat) {
    TCustomSerializable::Ecrire(Formatter, ClasseFormat);
    EcrireDeclaration(Formatter);
}

void TDeclarationObjetsReseau::Lire(IFormatter* Formatter, TClasseFormat ClasseFormat) {
    TCustomSerializable::Lire(Formatter, ClasseFormat);
    LireDeclaration(Formatter);
}

void TDeclarationObjetsReseau::EcrireDeclaration(IFormatter* Formatter) {
    Formatter->EcrireObjet(Declarations_.get(), nullptr);
}

void TDeclarationObjetsReseau::LireDeclaration(IFormatter* Formatter) {
    std::unique_ptr<TArrayOfTObject> lu(LireObjetDe<TArrayOfTObject>(*Formatter, nullptr));
    if (lu) {
        // Ownership is turned off at once, so destroying lu (on the throw below, for instance)
        // never frees elements that are freed explicitly.
        AccesArray::RendreNonPossedant(*lu);
        bool valide = true;
        const int32_t nombre = lu->GetNombreElements();
        for (int32_t i = 0; i < nombre; ++i)
            if (dynamic_cast<TCustomInfoDeclaration*>(lu->Lire(i)) == nullptr) valide = false;
        // On any bad element, every element read is freed and the current list is left untouched
        // by the throw.
        if (!valide) {
            for (int32_t i = 0; i < nombre; ++i)
                LibererObjetLu(lu->Lire(i));
            throw plateforme::EReadError(
                "Erreur de lecture du flux : élément d'une liste de déclarations qui n'est pas une "
                "déclaration");
        }
        // Slots left empty by the writer are closed up, so that logical indexes are the list order.
        lu->Tasser();
    }
    // A stream with no array still frees the current list, leaving Declarations_ null.
    Liberer();
    Declarations_ = std::move(lu);
}

bool TDeclarationObjetsReseau::GetInterface(const TGUID& iid, void** out) {
    // IDeclarationReseau is offered first; any other interface falls through to the base.
    return OffrirInterface<IDeclarationReseau>(this, iid, out) || TCustomSerializable::GetInterface(iid, out);
}

void InitialiserModuleDeclarationObjetsReseau() {
    // Both classes are registered by name with the class name manager.
    EnregistrerClasse(TInfoDeclarationObjetReseau::Classe());
    EnregistrerClasse(TDeclarationObjetsReseau::Classe());
}

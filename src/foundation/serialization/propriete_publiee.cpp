/*
 * Implements the published-property descriptor: setting its fields, building descriptors of a
 * chosen class, its stream form and its trace. Create upper-cases the type name and turns a nil
 * object class into TObject. Building by class goes through a blank instance, then the virtual
 * Create, then AfterConstruction, so a descendant's own Create runs. Ecrire and Lire follow each
 * other field by field, with the object class only for tkClass. Class names go to the stream
 * through NomClasseOuNil and come back through ClasseDuFlux.
 */
#include "foundation/serialization/propriete_publiee.h"

#include <stdexcept>

#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/parameters/registre_types_parametre.h"
#include "foundation/text/majuscules_ascii.h"
#include "foundation/trace/traceur_par_defaut.h"

TV_DEFINIR_CLASSE_VIERGE(TProprietePubliee, TCustomSerializable)

std::string_view detail::NomClasseOuNil(TClass Classe) noexcept {
    return Classe == nullptr ? std::string_view("NIL") : Classe->NomClasse;
}

TClass detail::ClasseDuFlux(const std::string& Nom) {
    // "NIL" is tested first so that it never reaches the registry lookup.
    if (Nom == "NIL") return nullptr;
    // The root class is answered by comparing with its own name, without asking the registry.
    if (Nom == TObject::Classe()->NomClasse) return TObject::Classe();
    TClass classe = TGestionnaireNomsDeClasse::Trouver(Nom);
    // A stream that names an unregistered class fails here, whether the name is the owner or the
    // object class.
    if (classe == nullptr) throw plateforme::EReadError("Erreur de lecture du flux : classe inconnue " + Nom);
    return classe;
}

TProprietePubliee::TProprietePubliee(TClass ClasseProprietaire_, const std::string& Libelle_,
                                     std::string_view NomDuType_, uint8_t TypeKind_, TClass ClasseObjet_,
                                     bool Stocke_) {
    // Qualified, so this class's own Create sets the fields.
    TProprietePubliee::Create(ClasseProprietaire_, Libelle_, NomDuType_, TypeKind_, ClasseObjet_, Stocke_);
}

TProprietePubliee::~TProprietePubliee() {
    LibererCompagnonTrace();
}

void TProprietePubliee::Create(TClass ClasseProprietaire_, const std::string& Libelle_,
                               std::string_view NomDuType_, uint8_t TypeKind_, TClass ClasseObjet_,
                               bool Stocke_) {
    ClasseProprietaire = ClasseProprietaire_;
    Libelle = Libelle_;
    // For example, "String" becomes "STRING".
    NomDuType = MajusculesAscii(NomDuType_);
    TypeKind = TypeKind_;
    // After Create, ClasseObjet is never nullptr; Lire keeps the same rule.
    ClasseObjet = ClasseObjet_ != nullptr ? ClasseObjet_ : TObject::Classe();
    Stocke = Stocke_;
}

void TProprietePubliee::CreateDepuisInfo(TClass ClasseProprietaire_, const TInfoPropriete& Info) {
    Create(ClasseProprietaire_, std::string(Info.Nom), Info.NomDuType, Info.TypeKind, Info.ClasseObjet,
           Info.Stocke);
}

namespace {

std::unique_ptr<TProprietePubliee> CreerVierge(TClass ClasseDescripteur) {
    // Each of the three failures (no class, a class outside the descriptor hierarchy, or a class
    // that cannot be built blank) raises std::invalid_argument before anything is allocated.
    if (ClasseDescripteur == nullptr || !ClasseDescripteur->InheritsFrom(TProprietePubliee::Classe()) ||
        ClasseDescripteur->CreerVierge == nullptr)
        throw std::invalid_argument("CreerDescripteur : classe de descripteur invalide");
    return std::unique_ptr<TProprietePubliee>(
        static_cast<TProprietePubliee*>(ClasseDescripteur->CreerVierge()));
}

}  // namespace

std::unique_ptr<TProprietePubliee> TProprietePubliee::CreerDescripteur(
    TClass ClasseDescripteur, TClass ClasseProprietaire_, const std::string& Libelle_,
    std::string_view NomDuType_, uint8_t TypeKind_, TClass ClasseObjet_, bool Stocke_) {
    std::unique_ptr<TProprietePubliee> descripteur = CreerVierge(ClasseDescripteur);
    // Create is virtual, so an override such as the one in TParametrePublie runs on the blank
    // instance. AfterConstruction comes only once the fields are set.
    descripteur->Create(ClasseProprietaire_, Libelle_, NomDuType_, TypeKind_, ClasseObjet_, Stocke_);
    descripteur->AfterConstruction();
    return descripteur;
}

std::unique_ptr<TProprietePubliee> TProprietePubliee::CreerDescripteurDepuisInfo(TClass ClasseDescripteur,
                                                                                 TClass ClasseProprietaire_,
                                                                                 const TInfoPropriete& Info) {
    std::unique_ptr<TProprietePubliee> descripteur = CreerVierge(ClasseDescripteur);
    descripteur->CreateDepuisInfo(ClasseProprietaire_, Info);
    descripteur->AfterConstruction();
    return descripteur;
}

void TProprietePubliee::Ecrire(IFormatter* Formatter, TClasseFormat) {
    Formatter->EcrireChaine(std::string(detail::NomClasseOuNil(ClasseProprietaire)));
    Formatter->EcrireChaine(Libelle);
    Formatter->EcrireChaine(NomDuType);
    // The kind goes out as an Int32; Lire keeps only its low byte.
    Formatter->EcrireEntier(TypeKind);
    if (TypeKind == tkClass) Formatter->EcrireChaine(std::string(detail::NomClasseOuNil(ClasseObjet)));
}

void TProprietePubliee::Lire(IFormatter* Formatter, TClasseFormat) {
    std::string nom;
    Formatter->LireChaine(nom);
    ClasseProprietaire = detail::ClasseDuFlux(nom);
    Formatter->LireChaine(Libelle);
    Formatter->LireChaine(NomDuType);
    int32_t kind = 0;
    Formatter->LireEntier(kind);
    // For example, 0x0107 reads as 7, which is tkClass.
    TypeKind = static_cast<uint8_t>(kind & 0xFF);
    // Reset before the branch, so a descriptor read for another kind never keeps an earlier class.
    ClasseObjet = TObject::Classe();
    if (TypeKind == tkClass) {
        // A stream cut before this name fails in this read.
        Formatter->LireChaine(nom);
        ClasseObjet = detail::ClasseDuFlux(nom);
    }
    // Stocke is not part of the stream, so every descriptor read back has it false.
    Stocke = false;
}

std::string TProprietePubliee::TracerProprietes(TCustomTraceur* Traceur) {
    // With the trace off, the result is empty and the tracer is never called.
    if (!GetTraceActive()) return {};
    if (Traceur == nullptr) Traceur = TraceurParDefaut();
    std::string texte = Traceur->TracerValeur("Libelle", Libelle);
    texte += Traceur->TracerValeur("NomDuType", NomDuType);
    texte += Traceur->TracerValeur("Type", NomTypeKind(TypeKind));
    // Only a class-typed property gets a "Classe" line.
    if (TypeKind == tkClass) texte += Traceur->TracerValeur("Classe", detail::NomClasseOuNil(ClasseObjet));
    return texte;
}

std::string TProprietePubliee::TracerContenu(bool, TCustomTraceur*) {
    return {};
}

std::string TProprietePubliee::Tracer(bool Detail, TCustomTraceur* Traceur) {
    return TracerBlocObjet(*this, ClassName(), Detail, Traceur);
}

std::string TProprietePubliee::TexteTrace() {
    if (!GetTraceActive()) return {};
    // The nullptr tracer makes the dump go through the default tracer.
    return Tracer(false, nullptr);
}

std::string TProprietePubliee::TexteTraceDe(TProprietePubliee* Descripteur) {
    return Descripteur == nullptr ? std::string("NULL") : Descripteur->TexteTrace();
}

bool TProprietePubliee::GetInterface(const TGUID& iid, void** out) {
    // ITracable is offered first; any other interface is left to the serializable base.
    return OffrirInterface<ITracable>(this, iid, out) || TCustomSerializable::GetInterface(iid, out);
}

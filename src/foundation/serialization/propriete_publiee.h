// TProprietePubliee: the description of one published property of a class (rtti.h), as the property lists
// hold it and write it.
//
// Fields: ClasseProprietaire (the class that declares the property), Libelle (its name), NomDuType (its type
// name, upper-cased: "STRING", "TERREUR"), TypeKind (the run-time type kind, rtti.h), ClasseObjet (for a
// class type, that class; otherwise TObject) and Stocke.
//
// Stream form (Ecrire / Lire, after the class name and "NIL" that EcrireObjet puts first):
//   ClasseProprietaire  string, the class name ("NIL" for none)
//   Libelle             string
//   NomDuType           string
//   TypeKind            Int32 (reading keeps its low byte)
//   ClasseObjet         string, the class name; only when TypeKind is 7 (tkClass)
// Stocke is not written and reads as false. Reading names classes through the class-name registry;
// "TObject" is the root class. A name that no class is registered under is a read error
// (plateforme::EReadError), as for any object read from a stream.
//
// Construction by class (the virtual constructor of the property lists): CreerDescripteur builds a blank
// instance of a descriptor class, then runs its Create (or CreateDepuisInfo, which takes the fields from a
// property's run-time description and calls Create); a descendant that holds more (TParametrePublie)
// overrides Create. Create stores NomDuType upper-cased.
//
// Trace (nothing while the descriptor's trace is off; the default tracer when none is given): the dump of
// tracable.h under the class name, whose properties are the lines "Libelle = ...", "NomDuType = ...",
// "Type = <kind name>" and, for a class type, "Classe = <class name>"; no contents. TexteTraceDe answers
// "NULL" for an absent descriptor.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/object/rtti.h"
#include "foundation/serialization/custom_serializable.h"
#include "foundation/trace/trace_deleguee.h"

class TProprietePubliee : public TCustomSerializable, public TTraceDeleguee {
    TV_DECLARER_CLASSE(TProprietePubliee)

    using TCustomSerializable::Create;

    // Create(ClasseProprietaire, Libelle, NomDuType, TypeKind, ClasseObjet, Stocke) of this class.
    TProprietePubliee(TClass ClasseProprietaire, const std::string& Libelle, std::string_view NomDuType,
                      uint8_t TypeKind, TClass ClasseObjet, bool Stocke);
    explicit TProprietePubliee(TConstructionVierge v) : TCustomSerializable(v) {}
    ~TProprietePubliee() override;

    // The virtual constructor's step on a blank instance: sets the fields, NomDuType upper-cased; a nil
    // ClasseObjet is taken as TObject.
    virtual void Create(TClass ClasseProprietaire_, const std::string& Libelle_, std::string_view NomDuType_,
                        uint8_t TypeKind_, TClass ClasseObjet_, bool Stocke_);
    // Create with the name, type name, kind, class and stored flag of Info.
    virtual void CreateDepuisInfo(TClass ClasseProprietaire_, const TInfoPropriete& Info);

    // A new descriptor of class ClasseDescripteur built with Create / CreateDepuisInfo (see above), its
    // class registered by name. REQUIRES: ClasseDescripteur derives from TProprietePubliee and can be created
    // blank; otherwise std::invalid_argument is raised.
    static std::unique_ptr<TProprietePubliee> CreerDescripteur(TClass ClasseDescripteur,
                                                               TClass ClasseProprietaire_,
                                                               const std::string& Libelle_,
                                                               std::string_view NomDuType_, uint8_t TypeKind_,
                                                               TClass ClasseObjet_, bool Stocke_);
    static std::unique_ptr<TProprietePubliee> CreerDescripteurDepuisInfo(TClass ClasseDescripteur,
                                                                         TClass ClasseProprietaire_,
                                                                         const TInfoPropriete& Info);

    void Ecrire(IFormatter* Formatter, TClasseFormat ClasseFormat) override;
    void Lire(IFormatter* Formatter, TClasseFormat ClasseFormat) override;

    // ITracable.
    std::string TracerProprietes(TCustomTraceur* Traceur) override;
    // Empty.
    std::string TracerContenu(bool Detail, TCustomTraceur* Traceur) override;
    std::string Tracer(bool Detail, TCustomTraceur* Traceur) override;
    // Tracer(false, default tracer) while the trace is on, empty otherwise.
    std::string TexteTrace() override;

    // Descripteur's TexteTrace; "NULL" for nullptr.
    static std::string TexteTraceDe(TProprietePubliee* Descripteur);

    // Offers ITracable besides the serializable interfaces.
    bool GetInterface(const TGUID& iid, void** out) override;

    TClass ClasseProprietaire = nullptr;
    std::string Libelle;
    std::string NomDuType;
    uint8_t TypeKind = tkUnknown;
    TClass ClasseObjet = TObject::Classe();
    bool Stocke = false;
};

namespace detail {
// The name written for a class reference: its class name, "NIL" for nullptr.
std::string_view NomClasseOuNil(TClass Classe) noexcept;
// The class named Nom in a stream: nullptr for "NIL", the root class for "TObject", else the class
// registered under Nom. Raises plateforme::EReadError for a name that no class is registered under.
TClass ClasseDuFlux(const std::string& Nom);
}  // namespace detail

// TCustomParametre: the base of the typed parameters, small named serializable objects that hold one value.
//
// A parameter holds the value of a published property, carries a value into or out of a column, and serves
// as the copy context of the containers: a copy operation given a parameter stores in Indice the position of
// the element it is copying before each element copy.
//
// Stream form (Ecrire / Lire, after the class name and "NIL" that EcrireObjet puts first):
//   Nom         string (Int32 length, then the bytes)
//   Indice      Int32
//   Temporaire  Boolean
//   then, in a member of the family (parametre.h), the value in the member's own encoding.
// Reading Temporaire True registers the parameter with the garbage collector of the reading thread.
//
// Temporary parameters: a parameter built (or read) with Temporaire true joins the calling thread's collector
// list and is freed at the next collector pass unless RendrePermanent is called first; destruction always
// takes it out of the list. A permanent parameter belongs to whoever created it.
//
// Tracing: the parameter answers ITracable. Its trace switch lives in a companion TCustomTracable created on
// first use with the parameter as its controller. Tracer gives the dump of tracable.h under the parameter's
// class name; TracerProprietes of a member gives the "Parametre" block with its type text and value line;
// TexteTrace is Tracer(false, default tracer) while tracing is on, empty otherwise.
//
// Construction by class (the virtual constructor): CreerParametre(Classe, Nom, Temporaire) builds a blank
// instance of Classe from its class record, then runs its CreateNomme. This is how a published property's
// parameter is built from the class that the parameter-type registry answers.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "foundation/object/objet_temporaire_interface.h"
#include "foundation/serialization/custom_serializable.h"
#include "foundation/trace/trace_deleguee.h"

// The platform's invalid-cast error: an object taken as a class it does not belong to (a parameter assigned
// from a parameter of another class, an array assigned from an array of another element type).
class EInvalidCast : public std::runtime_error {
  public:
    EInvalidCast() : std::runtime_error("Transtypage de classe incorrect") {}
};

class TCustomParametre : public TCustomSerializable, public TTraceDeleguee, public IObjetTemporaire {
    TV_DECLARER_CLASSE(TCustomParametre)

    // Temporaire: the new parameter joins the calling thread's collector list.
    explicit TCustomParametre(bool Temporaire = false);
    // As above, named.
    TCustomParametre(std::string Nom, bool Temporaire);
    explicit TCustomParametre(TConstructionVierge v) : TCustomSerializable(v) {}
    // Leaves the collector list when the parameter is there.
    ~TCustomParametre() override;

    // Writes / reads Nom, Indice and Temporaire (see above).
    void Ecrire(IFormatter* Formatter, TClasseFormat ClasseFormat) override;
    void Lire(IFormatter* Formatter, TClasseFormat ClasseFormat) override;

    // The virtual constructor's step on a blank instance: sets Nom and Temporaire (registering the parameter
    // with the collector when Temporaire). A member with more state to set up overrides it.
    virtual void CreateNomme(const std::string& Nom, bool Temporaire);

    // Copies Autre's name; the members also copy its value and raise EInvalidCast when Autre is of another
    // class. Indice and Temporaire are not copied.
    virtual void Assigner(TCustomParametre& Autre);

    // ITracable.
    // Empty here; the members give their "Parametre" block.
    std::string TracerProprietes(TCustomTraceur* Traceur) override;
    // Empty.
    std::string TracerContenu(bool Detail, TCustomTraceur* Traceur) override;
    std::string Tracer(bool Detail, TCustomTraceur* Traceur) override;
    std::string TexteTrace() override;

    // IObjetTemporaire.
    void RendreTemporaire() override;
    void RendrePermanent() override;
    bool EstTemporaire() override;

    // Offers ITracable and IObjetTemporaire besides the serializable interfaces.
    bool GetInterface(const TGUID& iid, void** out) override;

    // A new parameter of class Classe named Nom (see above). REQUIRES: Classe derives from TCustomParametre
    // and can be created blank (its record was defined with TV_DEFINIR_CLASSE_VIERGE); otherwise
    // std::invalid_argument is raised. When Temporaire, the collector also holds the parameter: release() the
    // pointer answered, or call RendrePermanent before the next collector pass.
    static std::unique_ptr<TCustomParametre> CreerParametre(TClass Classe, const std::string& Nom,
                                                            bool Temporaire);

    // The parameter's name (for a published property, the property's name).
    std::string Nom;
    // Position of the element being copied when the parameter is a copy context; 0 at creation.
    int32_t Indice = 0;
    // True while the parameter is registered with the collector through RendreTemporaire, the constructor or
    // Lire.
    bool Temporaire() const noexcept { return Temporaire_; }

  private:
    bool Temporaire_ = false;
};

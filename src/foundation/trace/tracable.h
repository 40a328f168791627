// ITracable: objects that dump themselves as indented text through a tracer; TCustomTracable, its base
// implementation and trace companion.
//
// The dump of an object (Tracer with Detail and a tracer; TracerBlocObjet does it for any class):
//   nothing when the object's trace is off; otherwise, with the default tracer when none is given,
//   OuvrirBloc("classe", class name), the level raised by one, TracerProprietes (one "Nom = Valeur" line per
//   own field), TracerContenu(Detail) (what the object contains, one level deeper), the level lowered by one,
//   FermerBloc("classe").
// The result is the concatenation of the lines produced; the same lines went to the tracer's stream. Detail
// is carried unchanged to the contents. An exception raised by a class's own trace operation leaves the level
// raised. TexteTrace, in the classes that provide it, is Tracer(false, default tracer) when the trace is on,
// empty otherwise.
//
// TCustomTracable serves as a base class (override the trace operations) or as a trace companion of an
// object whose base is another class: the object creates a TCustomTracable with itself as controller and
// answers ITracable itself, taking GetTraceActive/SetTraceActive from the companion and answering the four
// trace operations with its own (TracerBlocObjet gives them the dump above).
#pragma once

#include <string>
#include <string_view>

#include "foundation/object/objet_interfacable.h"
#include "foundation/trace/traceur.h"

struct ITracable : virtual IInterface {
    static constexpr TGUID IID = TGUID::Lire("{454F9B8B-6D59-4B4D-A0D5-0B40AFB5F880}");
    virtual bool GetTraceActive() = 0;
    virtual void SetTraceActive(bool Valeur) = 0;
    // Traceur may be nullptr (the default tracer) in each of these.
    virtual std::string TracerProprietes(TCustomTraceur* Traceur) = 0;
    virtual std::string TracerContenu(bool Detail, TCustomTraceur* Traceur) = 0;
    virtual std::string Tracer(bool Detail, TCustomTraceur* Traceur) = 0;
    virtual std::string TexteTrace() = 0;

  protected:
    ~ITracable() = default;
};

// The dump of Objet (see above) under the class name NomClasse.
std::string TracerBlocObjet(ITracable& Objet, std::string_view NomClasse, bool Detail,
                            TCustomTraceur* Traceur);

class TCustomTracable : public TObjetInterfacable, public ITracable {
    TV_DECLARER_CLASSE(TCustomTracable)

    // Controleur: the object this companion serves, or nullptr when the object is its own.
    explicit TCustomTracable(IInterface* Controleur = nullptr) : TObjetInterfacable(Controleur) {}
    explicit TCustomTracable(TConstructionVierge v) : TObjetInterfacable(v) {}

    bool GetTraceActive() override { return TraceActive_; }
    void SetTraceActive(bool Valeur) override { TraceActive_ = Valeur; }

    // Empty here.
    std::string TracerProprietes(TCustomTraceur* Traceur) override;
    // Empty here.
    std::string TracerContenu(bool Detail, TCustomTraceur* Traceur) override;
    // The dump of this object under its own class name.
    std::string Tracer(bool Detail, TCustomTraceur* Traceur) override;
    // Empty here.
    std::string TexteTrace() override;

    // The Tracer of Instance when it answers ITracable; empty otherwise (and for nullptr).
    static std::string TracerObjet(TObject* Instance, bool Detail, TCustomTraceur* Traceur);

    // Offers ITracable.
    bool GetInterface(const TGUID& iid, void** out) override;

  private:
    bool TraceActive_ = true;
};

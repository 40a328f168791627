// TCustomSerializable: the minimal base of the classes whose objects write themselves to a formatter and are
// read back as objects of the same class (formatter_custom.h).
//
// Ecrire and Lire write and read the object's state; the base writes and reads nothing. The object answers
// ISerializable (formatter.h) with them, and IObjetSerialisable, whose EcrireDans writes the object as an
// object: the same bytes as the formatter's EcrireObjet of it.
//
// Registration: every construction registers the object's class in the class-name registry, so that a stream
// naming it can be read back. The class of an object is known once its construction is complete, so the
// registration is the after-construction step: build objects with TCustomSerializable::Create<T>(arguments)
// (the constructor, then AfterConstruction), as the object model does for every class created by name. A
// class that must be readable before any of its objects is built is registered at start-up with
// EnregistrerClasse(T::Classe()).
//
// A class read back from a stream is created blank: it provides T(TConstructionVierge), which puts every
// member in its empty state and does nothing else, declares its record with TV_DEFINIR_CLASSE_VIERGE, and
// sets up all of its state in Lire:
//
//   class TPoint : public TCustomSerializable {
//       TV_DECLARER_CLASSE(TPoint)
//       TPoint(int32_t x, int32_t y, IInterface* Controleur = nullptr);
//       explicit TPoint(TConstructionVierge v) : TCustomSerializable(v) {}
//       void Ecrire(IFormatter* Formatter, TClasseFormat ClasseFormat) override;
//       void Lire(IFormatter* Formatter, TClasseFormat ClasseFormat) override;
//       int32_t X = 0, Y = 0;
//   };
#pragma once

#include <memory>
#include <utility>

#include "foundation/object/objet_interfacable.h"
#include "foundation/serialization/formatter.h"

struct IObjetSerialisable : virtual IInterface {
    static constexpr TGUID IID = TGUID::Lire("{AC5C3C73-E455-4879-B32E-79679FB15735}");

    // Formatter->EcrireObjet(this object, ClasseFormat).
    virtual void EcrireDans(IFormatter* Formatter, TClasseFormat ClasseFormat) = 0;

  protected:
    ~IObjetSerialisable() = default;
};

class TCustomSerializable : public TObjetInterfacable, public ISerializable, public IObjetSerialisable {
    TV_DECLARER_CLASSE(TCustomSerializable)

    explicit TCustomSerializable(IInterface* Controleur = nullptr) : TObjetInterfacable(Controleur) {}
    explicit TCustomSerializable(TConstructionVierge v) : TObjetInterfacable(v) {}

    // A new T built with Arguments, its class registered.
    template <class T, class... A>
    static std::unique_ptr<T> Create(A&&... Arguments) {
        auto objet = std::make_unique<T>(std::forward<A>(Arguments)...);
        objet->AfterConstruction();
        return objet;
    }

    void Ecrire(IFormatter*, TClasseFormat) override {}
    void Lire(IFormatter*, TClasseFormat) override {}

    void EcrireDans(IFormatter* Formatter, TClasseFormat ClasseFormat) override;

    // Registers the object's class by name.
    void AfterConstruction() override;

    bool GetInterface(const TGUID& iid, void** out) override;
};

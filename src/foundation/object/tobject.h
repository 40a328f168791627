// The root of the object model.
//
// Every class of the system derives from TObject. A class that must be known at run time (found by name when
// an object is read back from a stream, created blank, asked for its parent or its name) declares a class
// record, TClassInfo, next to itself:
//
//   class TErreur : public TResultat {
//       TV_DECLARER_CLASSE(TErreur)
//   public:
//       ...
//   };
//   TV_DEFINIR_CLASSE_VIERGE(TErreur, TResultat)   // in the source file
//
// A class with published properties defines its record with TV_DEFINIR_CLASSE_PUBLIEE or
// TV_DEFINIR_CLASSE_VIERGE_PUBLIEE instead (rtti.h), which also list its properties.
//
// A class reference (TClass) is the address of that record; one record exists per class. A class without a
// declaration of its own answers its nearest declared ancestor's record.
//
// Blank instances: reading an object back from a stream creates it without running its constructor's side
// effects, then runs only its after-construction step. Here that is the constructor taking
// TConstructionVierge, which every class created blank provides (it initialises members to their empty state
// and does nothing else), followed by AfterConstruction().
#pragma once

#include <cstdint>
#include <string_view>

class TObject;
struct TGUID;
struct TDeclarationPropriete;

// Tag selecting a class's blank constructor.
struct TConstructionVierge {};

struct TClassInfo {
    std::string_view NomClasse;  // the class's exact name, as declared ("TErreur")
    const TClassInfo* Parent;    // the parent class's record; nullptr for TObject
    TObject* (*CreerVierge)();   // creates a blank instance; nullptr for a class that cannot be created blank
    // The published properties that this class declares itself, in declaration order (rtti.h); inherited
    // ones are reached through Parent. None unless the record was defined with a *_PUBLIEE macro.
    const TDeclarationPropriete* Proprietes = nullptr;
    int32_t NombreProprietes = 0;

    // True when this class is c or derives from it.
    bool InheritsFrom(const TClassInfo* c) const noexcept {
        for (const TClassInfo* k = this; k != nullptr; k = k->Parent)
            if (k == c) return true;
        return false;
    }
};

using TClass = const TClassInfo*;

class TObject {
  public:
    TObject() = default;
    explicit TObject(TConstructionVierge) {}
    virtual ~TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;

    static TClass Classe() noexcept;
    virtual TClass ClassType() const noexcept { return Classe(); }
    std::string_view ClassName() const noexcept { return ClassType()->NomClasse; }
    TClass ClassParent() const noexcept { return ClassType()->Parent; }
    bool InheritsFrom(TClass c) const noexcept { return ClassType()->InheritsFrom(c); }

    // The object's own interface table (foundation/object/interface.h): stores in *out the interface named by
    // iid and answers true, or answers false with *out nullptr. Each class offering interfaces overrides it
    // and hands the identities it does not offer to its parent. The root offers none. REQUIRES: out !=
    // nullptr.
    virtual bool GetInterface(const TGUID& iid, void** out);

    // Runs after construction, and after a blank construction when an object is read back.
    virtual void AfterConstruction() {}

    // Destroys o; nil allowed.
    static void Free(TObject* o) noexcept { delete o; }
};

// Creates a blank instance of T. The caller runs its after-construction step when its state is set.
template <class T>
TObject* CreerInstanceVierge() {
    return new T(TConstructionVierge{});
}

// Inside a class body: declares the class record accessors. Leaves the access at public.
#define TV_DECLARER_CLASSE(Nom)                  \
  public:                                        \
    static TClass Classe() noexcept;             \
    TClass ClassType() const noexcept override { \
        return Nom::Classe();                    \
    }

// In a source file: defines the record of a class that cannot be created blank.
#define TV_DEFINIR_CLASSE(Nom, Parent)                                             \
    TClass Nom::Classe() noexcept {                                                \
        static const TClassInfo info{#Nom, Parent::Classe(), nullptr, nullptr, 0}; \
        return &info;                                                              \
    }

// In a source file: defines the record of a class created blank through Nom(TConstructionVierge).
#define TV_DEFINIR_CLASSE_VIERGE(Nom, Parent)                                                        \
    TClass Nom::Classe() noexcept {                                                                  \
        static const TClassInfo info{#Nom, Parent::Classe(), &CreerInstanceVierge<Nom>, nullptr, 0}; \
        return &info;                                                                                \
    }

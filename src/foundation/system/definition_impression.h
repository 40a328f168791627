// TDefinitionImpression: the abstract print definition.
//
// The application takes the class of its print definition (TClasseDefinitionImpression, the class's virtual
// constructor; TDefinitionImpression::Create is the only one), creates one instance when it starts, calls
// Operation1 once right after, keeps the instance for the whole run and destroys it when it shuts down.
// Operation1 does nothing; Operation2 to Operation4 answer nullptr and nothing in the system calls them.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/object/tobject.h"

class TDefinitionImpression;

// A class of print definition, reduced to its virtual constructor.
using TClasseDefinitionImpression = std::unique_ptr<TDefinitionImpression> (*)();

class TDefinitionImpression : public TObject {
    TV_DECLARER_CLASSE(TDefinitionImpression)

    TDefinitionImpression() = default;
    explicit TDefinitionImpression(TConstructionVierge v) : TObject(v) {}

    // The virtual constructor of this class.
    static std::unique_ptr<TDefinitionImpression> Create();

    virtual void Operation1() {}
    virtual void* Operation2() { return nullptr; }
    virtual void* Operation3() { return nullptr; }
    virtual void* Operation4(intptr_t, intptr_t, intptr_t) { return nullptr; }
};

// TTraceDeleguee: ITracable for an object whose base class is not a tracer (see tracable.h). The object
// derives from TTraceDeleguee instead of ITracable and answers the four trace operations itself; the trace
// switch (GetTraceActive / SetTraceActive) lives in a companion TCustomTracable created on first use with the
// object as its controller and owned by the object.
//
// REQUIRES: the destructor of the class that derives from TTraceDeleguee calls LibererCompagnonTrace. The
// companion gives back its reference on the object when it is freed, which needs the object whole: freed by
// this base's own destructor it would call the object while only the interfaces are left (a pure virtual).
#pragma once

#include <memory>

#include "foundation/trace/tracable.h"

class TTraceDeleguee : public ITracable {
  public:
    bool GetTraceActive() override { return CompagnonTrace().GetTraceActive(); }
    void SetTraceActive(bool Valeur) override { CompagnonTrace().SetTraceActive(Valeur); }

  protected:
    TTraceDeleguee() = default;
    ~TTraceDeleguee() = default;

    // The companion, created on first use.
    TCustomTracable& CompagnonTrace() {
        if (!Compagnon_) Compagnon_ = std::make_unique<TCustomTracable>(static_cast<IInterface*>(this));
        return *Compagnon_;
    }
    void LibererCompagnonTrace() noexcept { Compagnon_.reset(); }

  private:
    std::unique_ptr<TCustomTracable> Compagnon_;
};

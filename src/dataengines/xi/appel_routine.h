// Adaptor that lets a plain routine stand where a method is expected.
//
// The adaptor keeps a routine of one pointer-sized argument; CommeMethode gives a method whose object is
// the adaptor and whose code calls Appeler. The caller creates the adaptor, passes the method to an
// operation that expects one (for instance XiParcourirMethode), then destroys the adaptor: the method
// must not be called after that.
#pragma once

#include <cstdint>

#include "dataengines/xi/methode.h"

class TAppelRoutine {
  public:
    using TypeRoutine = std::intptr_t (*)(void* Argument);

    explicit TAppelRoutine(TypeRoutine Routine) : routine_(Routine) {}
    virtual ~TAppelRoutine() = default;
    TAppelRoutine(const TAppelRoutine&) = delete;
    TAppelRoutine& operator=(const TAppelRoutine&) = delete;

    // Calls the routine with Argument and answers its result (0 when the adaptor holds no routine).
    std::intptr_t Appeler(void* Argument);

    // Fills Methode with this adaptor and the code that calls Appeler.
    void CommeMethode(TMethode& Methode);

  private:
    TypeRoutine routine_;
};

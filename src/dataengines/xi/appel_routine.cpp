#include "dataengines/xi/appel_routine.h"

std::intptr_t TAppelRoutine::Appeler(void* Argument) {
    return routine_ != nullptr ? routine_(Argument) : 0;
}

void TAppelRoutine::CommeMethode(TMethode& Methode) {
    Methode = MethodeDe<&TAppelRoutine::Appeler>(this);
}

/*
 * Keeps the registered application in one file-level pointer and looks up bases through it, with
 * NetBaseZero as the fallback for index 0.
 */
#include "clientserver/dataclient/application_reseau.h"

#include "clientserver/data/net_base.h"

namespace {
IApplicationReseau* application = nullptr;
}  // namespace

void DefinirApplicationReseau(IApplicationReseau* Application) {
    application = Application;
}

IApplicationReseau* ApplicationReseau() {
    return application;
}

TNetBase* NetBaseParIndice(std::int32_t Indice) {
    if (Indice < 0) return nullptr;
    TNetBase* base = application != nullptr ? application->NetBase(Indice) : nullptr;
    // Index 0 also falls back when an application is registered but answers nullptr for it.
    if (base == nullptr && Indice == 0) base = NetBaseZero();
    return base;
}

bool NetBaseExiste(std::int32_t Indice) {
    if (Indice < 0) return false;
    if (application != nullptr && application->BaseExiste(Indice)) return true;
    return Indice == 0 && NetBaseZero() != nullptr;
}

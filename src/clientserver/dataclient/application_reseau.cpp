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
    if (application != nullptr) return application->NetBase(Indice);
    return Indice == 0 ? NetBaseZero() : nullptr;
}

bool NetBaseExiste(std::int32_t Indice) {
    if (Indice < 0) return false;
    if (application != nullptr) return application->BaseExiste(Indice);
    return Indice == 0 && NetBaseZero() != nullptr;
}

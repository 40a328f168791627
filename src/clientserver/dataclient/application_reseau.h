// What the client/server layer needs of the application object: its network bases by index and the hooks
// around a request to the server. The application shell (src/app, TApplicationNetlib) implements
// IApplicationReseau and registers itself with DefinirApplicationReseau; this layer cannot link the shell.
//
// NetBaseParIndice(Indice): the registered application's base of that index (created on first use there);
// when there is no application or it makes no base, index 0 gives NetBaseZero() (the replica registered by
// the data layer) and any other index nullptr. NetBaseExiste(Indice): the application's BaseExiste, or for
// index 0 NetBaseZero() set. A negative index gives nullptr / False.
//
// Main thread only. The application is not owned; it unregisters itself (nullptr) before it goes.
#pragma once

#include <cstdint>

class TNetBase;

class IApplicationReseau {
  public:
    virtual ~IApplicationReseau() = default;
    virtual TNetBase* NetBase(std::int32_t Indice) = 0;
    virtual bool BaseExiste(std::int32_t Indice) const = 0;
    virtual std::int32_t DebutRequete() { return 0; }
    virtual std::int32_t FinRequete() { return 0; }
};

void DefinirApplicationReseau(IApplicationReseau* Application);
IApplicationReseau* ApplicationReseau();

TNetBase* NetBaseParIndice(std::int32_t Indice);
bool NetBaseExiste(std::int32_t Indice);

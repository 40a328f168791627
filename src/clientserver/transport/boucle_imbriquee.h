// One nested event loop of a synchronous wait: it runs under the collector's mark (ExecuterAttenteImbriquee)
// while it stands last in its owner's list of running loops, so that the code ending the waits can quit every
// loop still running; it leaves the list on every path, an exception included. Boucles holds QEventLoop or
// void pointers (a header that keeps Qt out of sight). Main thread only.
#pragma once

#include <QEventLoop>
#include <vector>

#include "foundation/services/ramasse_miettes.h"

template <class T>
int ExecuterBoucleListee(QEventLoop& Boucle, std::vector<T*>& Boucles) {
    Boucles.push_back(static_cast<T*>(&Boucle));
    struct Retrait {
        std::vector<T*>& boucles;
        ~Retrait() { boucles.pop_back(); }
    } retrait{Boucles};
    return ExecuterAttenteImbriquee([&] { return Boucle.exec(); });
}

// One nested event loop of a synchronous wait: it runs under the collector's mark (ExecuterAttenteImbriquee)
// while it stands last in its owner's list of running loops, so that the code ending the waits can quit every
// loop still running; it leaves the list on every path, an exception included. Boucles holds QEventLoop or
// void pointers (a header that keeps Qt out of sight).
//
// The loop also ends by itself once the application is ending (ApplicationTerminee, checked each time the
// loop wakes): the stop wakes the loop, and a loop that ran on would then spin, its dispatcher no longer
// waiting for events. Its owner checks ApplicationTerminee before running another. Main thread only.
#pragma once

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <vector>

#include "foundation/services/ramasse_miettes.h"
#include "platform/application_plateforme.h"

// True when the platform application is ending (plateforme::TApplicationPlateforme::Terminer was called).
inline bool ApplicationTerminee() {
    const plateforme::TApplicationPlateforme* application = plateforme::TApplicationPlateforme::Instance();
    return application != nullptr && application->Termine();
}

template <class T>
int ExecuterBoucleListee(QEventLoop& Boucle, std::vector<T*>& Boucles) {
    Boucles.push_back(static_cast<T*>(&Boucle));
    struct Retrait {
        std::vector<T*>& boucles;
        ~Retrait() { boucles.pop_back(); }
    } retrait{Boucles};
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance())
        QObject::connect(d, &QAbstractEventDispatcher::awake, &Boucle, [&Boucle] {
            if (ApplicationTerminee()) Boucle.quit();
        });
    return ExecuterAttenteImbriquee([&] { return Boucle.exec(); });
}

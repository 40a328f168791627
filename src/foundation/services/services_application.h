// TServicesApplication: the process-wide registry of the application services that the main loop runs.
//
// Six lists of services, one per kind (Genre 0: run when the loop's queue is empty; Genre 1: run from the
// idle event) and priority (0, 1, 2), created together by the first call that needs them and released by
// Finaliser at shutdown (the registry registers itself for finalisation when it creates them). A registered
// service stands in exactly one list; the registry does not own it.
//
// Executer(Genre) runs, for priority 0, 1 then 2, the active services of that list in list order, reading the
// list's count once (a service registered during the pass waits for the next one; a list that shrank during
// the pass ends the walk at its new end). Nothing is caught: an exception raised by a service passes out of
// Executer at once and the services after it run at the next pass; the service itself stays runnable
// (service_calvane.h).
//
// The lists lock themselves on each access; the registry takes no other lock except around creating its
// lists. Services run on the thread that calls Executer: the main thread in the program.
//
// REQUIRES: 0 <= Genre <= 1 and 0 <= Priorite <= 2 (outside these ranges Enregistrer and Executer throw
// std::out_of_range).
#pragma once

#include <cstdint>

#include "foundation/object/classe_finalisable.h"
#include "foundation/services/service.h"

class TServicesApplication : public TClasseFinalisable {
    TV_DECLARER_CLASSE(TServicesApplication)

    // Moves the service to the end of the list (Genre, Priorite), taking it out of any other, then activates
    // it when Activer. True when the service was not registered before. REQUIRES: Service != nullptr.
    static bool Enregistrer(IService* Service, int32_t Genre, int32_t Priorite, bool Activer);
    // Takes the service out of its list; true when it was registered. Without lists, false.
    static bool Retirer(IService* Service);
    // Runs the active services of kind Genre (see above).
    static void Executer(int32_t Genre);
    // Deactivates every registered service, of both kinds.
    static void DesactiverTout();
    // Releases the lists (shutdown).
    static void Finaliser();

    // For tests and traces: the number of services in a list; 0 without lists.
    static int32_t NombreServices(int32_t Genre, int32_t Priorite);
};

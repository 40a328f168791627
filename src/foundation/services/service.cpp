/*
 * Defines the two service event ids, zero until drawn, and draws both once from the process-wide
 * counter.
 */
#include "foundation/services/service.h"

#include "foundation/object/abonnement.h"

TypeEventId EV_ServiceActivation = 0;
TypeEventId EV_ServiceExecution = 0;

void InitialiserEventIdsServices() {
    if (EV_ServiceActivation != 0) return;
    EV_ServiceActivation = TObjetAbonnant::NouvelEventId();
    EV_ServiceExecution = TObjetAbonnant::NouvelEventId();
}

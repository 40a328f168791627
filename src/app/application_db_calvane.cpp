/*
 * Routes the verification service's two events to two virtual hooks. Construction sets up the
 * verification module and the service event ids before it subscribes, and destruction
 * unsubscribes.
 */
#include "app/application_db_calvane.h"

#include "foundation/services/service.h"
#include "foundation/services/service_verification.h"

TV_DEFINIR_CLASSE(TApplicationDBCalvane, TApplicationCalvane)

TApplicationDBCalvane::TApplicationDBCalvane() {
    InitialiserModuleVerification();
    InitialiserEventIdsServices();
    TSingletonVerifiables::Abonner(this, {EV_ServiceVerification, EV_ServiceActivation});
}

TApplicationDBCalvane::~TApplicationDBCalvane() {
    TSingletonVerifiables::Desabonner(this);
}

bool TApplicationDBCalvane::TraiterEvenement(TObject* /*Emetteur*/, TypeEventId EventId, TObject* Parametre) {
    if (EventId == EV_ServiceVerification)
        SignalerErreurBase(Parametre);
    else if (EventId == EV_ServiceActivation)
        SurChangementEtatService();
    // Answers true for every event id, including ids other than the two subscribed ones.
    return true;
}

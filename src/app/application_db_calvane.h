// TApplicationDBCalvane: the application layer that listens to the verification service.
//
// At construction the application subscribes to the verification service
// (foundation/services/service_verification.h) for its error event (EV_ServiceVerification, whose parameter
// is the error object) and its activation event (EV_ServiceActivation); it unsubscribes at destruction.
// TraiterEvenement turns an error event into SignalerErreurBase (the error object) and an activation event
// into SurChangementEtatService, and answers true. Both do nothing at this layer.
#pragma once

#include "app/application_calvane.h"

class TApplicationDBCalvane : public TApplicationCalvane {
    TV_DECLARER_CLASSE(TApplicationDBCalvane)

    TApplicationDBCalvane();
    ~TApplicationDBCalvane() override;

    bool TraiterEvenement(TObject* Emetteur, TypeEventId EventId, TObject* Parametre) override;
    virtual void SignalerErreurBase(TObject* /*Document*/) {}
    virtual void SurChangementEtatService() {}
};

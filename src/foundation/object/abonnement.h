// Synchronous publish/subscribe on interfaced objects.
//
// A publisher (TObjetAbonnant, interface IAbonnable) keeps, per subscriber object, the list of event ids the
// subscriber wants, in a table ordered by subscriber address (created by the first subscription, destroyed
// with the publisher; subscribers are held by identity, never owned). Notifier calls the handlers
// (IAbonne::TraiterEvenement) of the matching subscribers one after the other on the calling thread.
//
// Abonner(S, Ids): a new subscriber gets Ids; an existing one gets its list followed by the new ids of Ids,
// except that a subscriber holding the all-events list [-1] has it replaced by Ids (so [] then removes it).
// A subscriber whose list ends up empty has no entry. Desabonner(S) removes S's entry.
//
// Notifier(EventId, Parametre) walks the table by position, lowest subscriber address first, re-reading the
// entry at each step. An entry matches when its list contains EventId or is the all-events list [-1] (a list
// holding -1 among other ids matches only the ids it names). A matching subscriber's IAbonne is found by an
// interface query on it (through its controller when it has one, failing that its own table); a subscriber
// without IAbonne is skipped. A handler answering false stops the walk. Every Notifier call walks with a
// position of its own, so a handler may notify the same publisher again: that inner walk runs whole, and the
// outer one then goes on from its own position. A handler that changes the subscriptions during a walk
// affects the rest of it by position: removing an entry at or before the current position skips the entry
// that followed, inserting one at or before it visits the current entry again, inserting after it is seen
// later. An exception from a handler passes out of Notifier and ends the walk.
//
// REQUIRES: a subscriber is unsubscribed before it is destroyed; a publisher is not destroyed by a handler of
// its own notification. Destroying a publisher tells nobody.
//
// Event ids come from one process-wide counter: NouvelEventId answers 1, 2, 3 ... in call order. Main thread
// only; nothing is locked.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/object/abonnement_event_id.h"
#include "foundation/object/interface.h"
#include "foundation/object/objet_interfacable.h"

class TAssociationObjetTypeListeEventId;

struct IAbonnable : virtual IInterface {
    static constexpr TGUID IID = TGUID::Lire("{2976B4CE-F0DA-4151-81AC-A00A6696ECA1}");
    virtual void Abonner(TObject* Abonne, const TypeListeEventId& Ids) = 0;
    virtual void Desabonner(TObject* Abonne) = 0;
    virtual void Notifier(TypeEventId EventId, TObject* Parametre) = 0;

  protected:
    ~IAbonnable() = default;
};

struct IAbonne : virtual IInterface {
    static constexpr TGUID IID = TGUID::Lire("{08E95E7E-B296-47C2-8EA9-AFB8DAEB133F}");
    // Abonnable->Abonner(this object, Ids).
    virtual void AbonnerA(IAbonnable* Abonnable, const TypeListeEventId& Ids) = 0;
    // Abonnable->Desabonner(this object).
    virtual void DesabonnerDe(IAbonnable* Abonnable) = 0;
    // False stops the notification under way.
    virtual bool TraiterEvenement(TObject* Emetteur, TypeEventId EventId, TObject* Parametre) = 0;

  protected:
    ~IAbonne() = default;
};

class TObjetAbonnant : public TObjetInterfacable, public IAbonnable {
    TV_DECLARER_CLASSE(TObjetAbonnant)

    explicit TObjetAbonnant(IInterface* Controleur = nullptr);
    explicit TObjetAbonnant(TConstructionVierge v);
    ~TObjetAbonnant() override;

    // REQUIRES: Abonne provides IAbonne (else Notifier skips it).
    void Abonner(TObject* Abonne, const TypeListeEventId& Ids) override;
    void Desabonner(TObject* Abonne) override;
    void Notifier(TypeEventId EventId, TObject* Parametre) override;

    // Offers IAbonnable.
    bool GetInterface(const TGUID& iid, void** out) override;

    // The next id of the process-wide counter: 1 first.
    static TypeEventId NouvelEventId() noexcept;

  protected:
    // The subscription table; nullptr until the first subscription.
    std::unique_ptr<TAssociationObjetTypeListeEventId> Abonnements;
};

// A subscriber and nothing else.
class TObjetAbonne : public TObjetInterfacable, public IAbonne {
    TV_DECLARER_CLASSE(TObjetAbonne)

    using TObjetInterfacable::TObjetInterfacable;

    void AbonnerA(IAbonnable* Abonnable, const TypeListeEventId& Ids) override;
    void DesabonnerDe(IAbonnable* Abonnable) override;
    // Does nothing and answers true.
    bool TraiterEvenement(TObject* Emetteur, TypeEventId EventId, TObject* Parametre) override;

    // Offers IAbonne.
    bool GetInterface(const TGUID& iid, void** out) override;
};

// A publisher that is also a subscriber.
class TObjetEvent : public TObjetAbonnant, public IAbonne {
    TV_DECLARER_CLASSE(TObjetEvent)

    using TObjetAbonnant::TObjetAbonnant;

    void AbonnerA(IAbonnable* Abonnable, const TypeListeEventId& Ids) override;
    void DesabonnerDe(IAbonnable* Abonnable) override;
    // Does nothing and answers true.
    bool TraiterEvenement(TObject* Emetteur, TypeEventId EventId, TObject* Parametre) override;

    // Offers IAbonne besides IAbonnable.
    bool GetInterface(const TGUID& iid, void** out) override;
};

namespace detail {
// The process-wide event-id counter (the last id drawn; 0 at start). For tests that need a known start.
TypeEventId& CompteurEventId() noexcept;
}  // namespace detail

#include "foundation/object/abonnement.h"

#include "foundation/containers/associations/association_objet_type_liste_event_id.h"

TV_DEFINIR_CLASSE_VIERGE(TObjetAbonnant, TObjetInterfacable)
TV_DEFINIR_CLASSE_VIERGE(TObjetAbonne, TObjetInterfacable)
TV_DEFINIR_CLASSE_VIERGE(TObjetEvent, TObjetAbonnant)

namespace {
// Constant-initialised, so that ids drawn from other units' initialisation find it ready.
constinit TypeEventId compteurEventId = 0;
}  // namespace

TypeEventId& detail::CompteurEventId() noexcept {
    return compteurEventId;
}

TypeEventId TObjetAbonnant::NouvelEventId() noexcept {
    return ++compteurEventId;
}

TObjetAbonnant::TObjetAbonnant(IInterface* Controleur) : TObjetInterfacable(Controleur) {}

TObjetAbonnant::TObjetAbonnant(TConstructionVierge v) : TObjetInterfacable(v) {}

TObjetAbonnant::~TObjetAbonnant() = default;

bool TObjetAbonnant::GetInterface(const TGUID& iid, void** out) {
    return OffrirInterface<IAbonnable>(this, iid, out) || TObjetInterfacable::GetInterface(iid, out);
}

void TObjetAbonnant::Abonner(TObject* Abonne, const TypeListeEventId& Ids) {
    if (!Abonnements) Abonnements = std::make_unique<TAssociationObjetTypeListeEventId>();
    const TypeListeEventId actuelle = Abonnements->Lire(Abonne);
    // The table's own rules apply: [] removes, an equal list changes nothing, a new subscriber goes to its
    // place in address order.
    if (actuelle.EstTousLesEvenements())
        Abonnements->Ecrire(Abonne, Ids);
    else
        Abonnements->Ecrire(Abonne, actuelle + Ids);
}

void TObjetAbonnant::Desabonner(TObject* Abonne) {
    if (Abonnements) Abonnements->Ecrire(Abonne, TypeListeEventId{});
}

void TObjetAbonnant::Notifier(TypeEventId EventId, TObject* Parametre) {
    // The position is this call's own: a nested notification of this publisher does not move it. Each step
    // re-reads the table and keeps nothing from it across the handler's call, which may change the table.
    TObject* abonne = nullptr;
    TypeListeEventId liste;
    for (int32_t position = 0; Abonnements && Abonnements->AssociationEnPosition(position, abonne, liste);
         ++position) {
        if (!liste.Contient(EventId) && !liste.EstTousLesEvenements()) continue;
        IAbonne* gestionnaire = nullptr;
        if (!Supports(abonne, gestionnaire)) continue;
        if (!gestionnaire->TraiterEvenement(this, EventId, Parametre)) return;
    }
}

void TObjetAbonne::AbonnerA(IAbonnable* Abonnable, const TypeListeEventId& Ids) {
    Abonnable->Abonner(this, Ids);
}

void TObjetAbonne::DesabonnerDe(IAbonnable* Abonnable) {
    Abonnable->Desabonner(this);
}

bool TObjetAbonne::TraiterEvenement(TObject*, TypeEventId, TObject*) {
    return true;
}

bool TObjetAbonne::GetInterface(const TGUID& iid, void** out) {
    return OffrirInterface<IAbonne>(this, iid, out) || TObjetInterfacable::GetInterface(iid, out);
}

void TObjetEvent::AbonnerA(IAbonnable* Abonnable, const TypeListeEventId& Ids) {
    Abonnable->Abonner(this, Ids);
}

void TObjetEvent::DesabonnerDe(IAbonnable* Abonnable) {
    Abonnable->Desabonner(this);
}

bool TObjetEvent::TraiterEvenement(TObject*, TypeEventId, TObject*) {
    return true;
}

bool TObjetEvent::GetInterface(const TGUID& iid, void** out) {
    return OffrirInterface<IAbonne>(this, iid, out) || TObjetAbonnant::GetInterface(iid, out);
}

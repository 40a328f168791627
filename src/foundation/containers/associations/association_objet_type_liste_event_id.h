// TAssociationObjetTypeListeEventId: the subscription table of a publisher, subscriber objects to the lists
// of event ids they want.
//
// Subscribers are keys held by identity, ordered by address as an unsigned number, never owned. Lists are
// values (copied in and out, never released). The empty value is the empty list: an absent subscriber reads
// [], and writing [] removes the subscriber. Writing a list equal to the stored one (same ids, order ignored)
// changes nothing. One-way.
#pragma once

#include "foundation/containers/associations/association.h"
#include "foundation/object/abonnement_event_id.h"

namespace detail {

struct AssocListeEventId {
    using Type = TypeListeEventId;
    static std::int8_t Comparer(const Type& a, const Type& b) noexcept { return ComparerListesEventId(a, b); }
    static void Liberer(Type&) noexcept {}
};

}  // namespace detail

extern template class TTemplateAssoc<detail::AssocIdentite<TObject*>, detail::AssocListeEventId>;

class TAssociationObjetTypeListeEventId
    : public TTemplateAssoc<detail::AssocIdentite<TObject*>, detail::AssocListeEventId> {
    TV_DECLARER_CLASSE(TAssociationObjetTypeListeEventId)
    TAssociationObjetTypeListeEventId() : TTemplateAssoc(TypeListeEventId{}, true, false, false) {}
};

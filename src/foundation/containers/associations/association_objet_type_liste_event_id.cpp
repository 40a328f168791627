/*
 * Compiles the subscriber-to-event-id-list template once and defines its class record.
 */
#include "foundation/containers/associations/association_objet_type_liste_event_id.h"

template class TTemplateAssoc<detail::AssocIdentite<TObject*>, detail::AssocListeEventId>;

TV_DEFINIR_CLASSE(TAssociationObjetTypeListeEventId, detail::BaseAssociation)

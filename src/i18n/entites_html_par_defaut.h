// The HTML entity table shared by the whole program.
//
// EntitesHtmlParDefaut creates the table on its first call and answers the same table until the class-level
// singletons are finalized at shutdown (FinaliserClassesFinalisables), which frees it; a call after that
// creates a new one. Any thread may call it and read the table; the first call registers the holder in the
// finalisation list, so it is made on the main thread (the dictionary of translations makes it at
// start-up).
#pragma once

#include "foundation/object/classe_finalisable.h"
#include "i18n/entites_html.h"

// Holder of the shared table, used through its class operations only.
class TEntitesHtmlParDefaut : public TClasseFinalisable {
    TV_DECLARER_CLASSE(TEntitesHtmlParDefaut)

    // The shared table, created when missing.
    static TEntitesHtml& Entites();
    // Frees the shared table. REQUIRES: nothing still uses it.
    static void Finaliser();
};

inline TEntitesHtml& EntitesHtmlParDefaut() {
    return TEntitesHtmlParDefaut::Entites();
}

// The entity table of HTML 4: the four entities of markup (TEntitesSgml) and the 248 other named character
// references of HTML 4.01 (the Latin-1 set, codes 160 to 255; the symbols, mathematical symbols and Greek
// letters; the special characters up to 8364 "&euro;"), 252 entities in all.
#pragma once

#include <cstddef>

#include "i18n/entites_sgml.h"

class TEntitesHtml : public TEntitesSgml {
    TV_DECLARER_CLASSE(TEntitesHtml)

    // The number of entities added to those of TEntitesSgml.
    static constexpr std::size_t NombreEntitesHtml = 248;

    TEntitesHtml();
};

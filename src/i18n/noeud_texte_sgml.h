// An SGML text node: a fragment of SGML text set from plain text, escaped on assignment.
//
// AffecterTexte and AffecterUtf8 escape the plain text with EchapperSgml (entites_sgml_echappement.h) and
// the node's quote flag, then set it as the 8-bit or the UTF-8 copy. The text accessors of TChaineUnicode
// read the node's SGML text in any code page or in UTF-8 (characters the code page lacks come out as
// entities, see fragment_sgml.h); LireTexte and LireUtf8 read the plain text back.
#pragma once

#include <cstdint>
#include <string_view>

#include "i18n/fragment_sgml.h"

class TNoeudTexteSgml : public TFragmentSgml {
    TV_DECLARER_CLASSE(TNoeudTexteSgml)

    // Empty text. EchapperGuillemets: double quotes are escaped too ("&quot;"), as an attribute value
    // needs. REQUIRES: Entites outlives the node.
    TNoeudTexteSgml(const TEntitesHtml& Entites, bool EchapperGuillemets)
        : TFragmentSgml(Entites), EchapperGuillemets(EchapperGuillemets) {}

    // Sets the escaped Texte in code page PageDeCode.
    void AffecterTexte(std::int32_t PageDeCode, std::string_view Texte);
    // Sets the escaped Texte (UTF-8) as the UTF-8 copy.
    void AffecterUtf8(std::string_view Texte);

    bool GetEchapperGuillemets() const noexcept { return EchapperGuillemets; }

  protected:
    const bool EchapperGuillemets;
};

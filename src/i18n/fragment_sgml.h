// A text held as SGML text, whose code-page conversions keep its entities.
//
// TFragmentSgml is a TChaineUnicode whose text is SGML: markup characters are written as entities, and so
// are the characters that the code page of the 8-bit copy cannot hold. Its four conversions replace those
// of TChaineUnicode:
//   - code page to wide (and to UTF-8 through it): the bytes are decoded, named entities are read as
//     numeric ones (an unknown or malformed entity raises EConvertError, see entites_sgml.h; the message
//     quotes the text in UTF-8 and counts positions in its UTF-8 bytes), then every numeric entity of a code
//     above 127 becomes its character and every other numeric entity that the table names becomes that
//     name. The UTF-8 copy thus holds real characters and only the entities of markup (and
//     numeric entities of codes up to 127 without a name, such as "&#39;").
//   - wide to code page (and from UTF-8 through it): numeric entities that the table names become names
//     (an invalid numeric entity raises EConvertError), then every character that does not come back
//     unchanged from the code page is written as its entity, the table's name when it has one, else "&#N;"
//     with N its code in decimal. The other entities are copied as they are.
// Reading the text of "&euro;" set in code page 1252 gives the euro character in UTF-8, the byte 80 in code
// page 1252 and "&euro;" in code page 28591, which has no euro sign.
//
// Safe forms: a numeric entity of a code from 55296 to 57343 (half of a surrogate pair, no character by
// itself) stays an entity; a character above U+FFFF that the code page cannot hold is written "&#N;" with
// its whole code point (what HTML and XML read), which this class's own reading refuses as invalid (above
// 65535). Characters are written as entities one at a time until the conversion comes back unchanged; a
// character of the entity syntax itself that would not come back stops the search, leaving the plain
// conversion ("?" for what the code page lacks).
//
// LireTexte and LireUtf8 answer the plain text: the SGML text with the four entities of markup read back.
//
// The table is shared and read only; a fragment is not shared between threads (as TChaineUnicode).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/text/chaine_unicode.h"
#include "i18n/entites_html.h"

class TFragmentSgml : public TChaineUnicode {
    TV_DECLARER_CLASSE(TFragmentSgml)

    // Empty text. REQUIRES: Entites outlives the fragment.
    explicit TFragmentSgml(const TEntitesHtml& Entites) : Entites(Entites) {}

    // The text with "&amp;", "&lt;", "&gt;" and "&quot;" read back, in code page PageDeCode (plain
    // conversion: "?" for a character the code page lacks).
    std::string LireTexte(std::int32_t PageDeCode);
    // The same, in UTF-8.
    std::string LireUtf8();

    const TEntitesHtml& GetEntites() const noexcept { return Entites; }

    std::u16string DoAnsiVersWide(std::string_view Texte, std::int32_t PageDeCode) override;
    std::string DoWideVersAnsi(std::u16string_view Texte, std::int32_t PageDeCode) override;
    std::string DoAnsiVersUTF8(std::string_view Texte, std::int32_t PageDeCode) override;
    std::string DoUTF8VersAnsi(std::string_view Texte, std::int32_t PageDeCode) override;

  protected:
    const TEntitesHtml& Entites;
};

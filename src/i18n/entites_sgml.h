// Entity tables of SGML text and the two rewrites between named and numeric entities.
//
// A table maps a character code to the entity that names it, written whole with its ampersand and its
// semicolon ("&lt;"), and back: lookups by code and by entity text are binary searches; entity texts
// compare byte by byte, case-sensitive ("&Eacute;" and "&eacute;" are two entities). TEntitesSgml holds the
// four entities of markup: 34 "&quot;", 38 "&amp;", 60 "&lt;", 62 "&gt;". A table is filled by its
// constructor and never changed afterwards, so one table may be read from several threads at once.
//
// Syntax read by the rewrites (texts are bytes; entity syntax is ASCII, so UTF-8 and the single-byte code
// pages read alike):
//   named entity    "&" name ";"   everything from an ampersand to the next semicolon is the entity text
//   numeric entity  "&#" digits ";"  one or more decimal digits (leading zeros allowed) of value 0 to 65535;
//                   a sign, blanks, hexadecimal forms ("&#x41;") and larger values are invalid
// Positions in the error messages count from 1 (the first character of the text is at position 1) and are
// those of the entity's ampersand.
//
// Errors raise EConvertError with one of the three resource strings below (read in CP1252), formatted as the
// traceur's format routine formats (foundation/trace/traceur_format.h); the whole rewrite is abandoned.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/containers/associations/association_cardinal_string.h"
#include "foundation/text/code_page_erreur.h"
#include "platform/text/chaine_ressource.h"

// An ampersand without a semicolon after it; %0:s the text, %1:d the ampersand's position.
TV_CHAINE_RESSOURCE(EntitesSgml_RS_EntiteNonTerminee_SD,
                    "Une entité n'est pas terminée dans la chaîne '%0:s' à la position %1:d");
// A numeric entity whose digits are not a code of 0 to 65535; %0:s the characters between "&#" and ";",
// %1:s the text, %2:d the ampersand's position.
TV_CHAINE_RESSOURCE(EntitesSgml_RS_EntiteInvalide_SSD,
                    "L'entité '&#%0:s;' est invalide, chaîne '%1:s', position %2:d");
// A named entity that the table does not hold; %s the entity text, ampersand and semicolon included.
TV_CHAINE_RESSOURCE(EntitesSgml_RS_EntiteInconnue_S, "L'entité '%s' est inconnue");

class TEntitesSgml : public TAssociationCardinalString {
    TV_DECLARER_CLASSE(TEntitesSgml)

    // Two-way, unique codes, the empty text as empty value; the four entities of markup.
    TEntitesSgml();

    // The text with every named entity rewritten as "&#N;" (N the code, in decimal). Valid numeric
    // entities are kept as they are. Raises EConvertError: an ampersand without a semicolon after it, an
    // invalid numeric entity, a named entity missing from the table.
    std::string EntitesNommeesEnNumeriques(std::string_view Texte) const;
    // The text with every numeric entity that has a name in the table rewritten as that name; the others,
    // and every named entity or lone ampersand, are kept. Raises EConvertError: "&#" without a semicolon
    // after it, an invalid numeric entity.
    std::string EntitesNumeriquesEnNommees(std::string_view Texte) const;

    // The same rewrites of a wide text, through its UTF-8 form (positions in the messages are those of the
    // UTF-8 form).
    std::u16string EntitesNommeesEnNumeriques(std::u16string_view Texte) const;
    std::u16string EntitesNumeriquesEnNommees(std::u16string_view Texte) const;

    // The code named by Entite (ampersand and semicolon included); False when the table has no such entity.
    bool CodeEntite(std::string_view Entite, std::uint32_t& Code) const;
    // The entity naming Code; the empty text when the table names no such code.
    std::string_view EntiteCode(std::uint32_t Code) const;
};

namespace detail {

// The largest code a numeric entity may give.
inline constexpr std::uint32_t kCodeEntiteMax = 65535;

// Reads the characters between "&#" and ";" as the code of a numeric entity: True with the code when they
// are one or more decimal digits of value at most kCodeEntiteMax.
template <class Car>
bool LireCodeEntite(std::basic_string_view<Car> Chiffres, std::uint32_t& Code) noexcept {
    if (Chiffres.empty()) return false;
    std::uint32_t valeur = 0;
    for (const Car c : Chiffres) {
        if (c < Car('0') || c > Car('9')) return false;
        valeur = valeur * 10 + static_cast<std::uint32_t>(c - Car('0'));
        if (valeur > kCodeEntiteMax) return false;
    }
    Code = valeur;
    return true;
}

}  // namespace detail

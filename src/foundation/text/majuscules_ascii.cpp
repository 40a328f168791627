/*
 * Copies the text, then raises each byte "a" to "z" in place.
 */
#include "foundation/text/majuscules_ascii.h"

std::string MajusculesAscii(std::string_view Texte) {
    std::string resultat(Texte);
    for (char& c : resultat)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return resultat;
}

#include "foundation/text/majuscules_locale.h"

#include <cctype>

std::string MajusculesLocale(std::string_view Texte) {
    std::string resultat(Texte);
    for (char& c : resultat)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return resultat;
}

#include "foundation/text/retour_chariot.h"

#include <stdexcept>

std::string_view ChaineRetourChariot(TypeRetourChariot Style) {
    switch (Style) {
        case RC_CRLF:
            return "\r\n";
        case RC_LF:
            return "\n";
        case RC_CR:
            return "\r";
        case RC_HTML:
            return "<BR/>";
        case RC_Echappe:
            return "\\n";
    }
    throw std::invalid_argument("Style de retour chariot inconnu " + std::to_string(static_cast<int>(Style)));
}

// One pass gives the same text as the successive replacements (CR LF to LF, CR to LF, then LF to the style):
// each CR LF pair, lone CR and lone LF is one break.
std::string ConvertirRetoursChariot(std::string_view Texte, TypeRetourChariot Style) {
    const std::string_view saut = ChaineRetourChariot(Style);
    std::string resultat;
    resultat.reserve(Texte.size());
    for (std::size_t i = 0; i < Texte.size(); ++i) {
        const char c = Texte[i];
        if (c == '\r') {
            if (i + 1 < Texte.size() && Texte[i + 1] == '\n') ++i;
            resultat += saut;
        } else if (c == '\n') {
            resultat += saut;
        } else {
            resultat += c;
        }
    }
    return resultat;
}

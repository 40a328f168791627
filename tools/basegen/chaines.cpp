/*
 * Takes one entry's text from the string file by plain text search, without an XML parser, and
 * decodes only the five named entities. The caller's string is written only on success.
 */
#include "chaines.h"

namespace basegen {

bool TexteChaine(std::string_view fichier, std::string_view cle, std::string& texte) {
    // The opening quote and the closing '>' around the key make the match exact, so key AB matches
    // neither XAB nor ABC. The first matching entry wins.
    const std::string debut = "cle=\"" + std::string(cle) + "\">";
    const std::size_t position = fichier.find(debut);
    if (position == std::string_view::npos) return false;
    const std::size_t valeur = position + debut.size();
    const std::size_t fin = fichier.find("</chaine>", valeur);
    if (fin == std::string_view::npos) return false;
    const std::string_view brut = fichier.substr(valeur, fin - valeur);
    static const std::pair<std::string_view, char> entites[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string resultat;
    // Decoding is a single pass, so "&amp;lt;" yields "&lt;", not "<". Any other '&' sequence,
    // such as a numeric character reference, makes the whole call fail.
    for (std::size_t i = 0; i < brut.size();) {
        bool remplace = false;
        if (brut[i] == '&') {
            for (const auto& [entite, caractere] : entites) {
                if (brut.substr(i, entite.size()) == entite) {
                    resultat += caractere;
                    i += entite.size();
                    remplace = true;
                    break;
                }
            }
            if (!remplace) return false;
        } else {
            resultat += brut[i++];
        }
    }
    texte = std::move(resultat);
    return true;
}

}  // namespace basegen

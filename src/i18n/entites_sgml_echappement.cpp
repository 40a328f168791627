#include "i18n/entites_sgml_echappement.h"

#include <array>

std::string EchapperSgml(std::string_view Texte, bool EchapperGuillemets) {
    std::string resultat;
    resultat.reserve(Texte.size());
    for (const char c : Texte) {
        switch (c) {
            case '&':
                resultat.append("&amp;");
                break;
            case '<':
                resultat.append("&lt;");
                break;
            case '>':
                resultat.append("&gt;");
                break;
            case '"':
                if (EchapperGuillemets) {
                    resultat.append("&quot;");
                    break;
                }
                [[fallthrough]];
            default:
                resultat.push_back(c);
        }
    }
    return resultat;
}

std::string DesechapperSgml(std::string_view Texte) {
    struct Entite {
        std::string_view texte;
        char caractere;
    };
    static constexpr std::array<Entite, 4> kEntites{
        {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}}};

    std::string resultat;
    resultat.reserve(Texte.size());
    std::size_t suite = 0;
    for (std::size_t i = Texte.find('&'); i != std::string_view::npos; i = Texte.find('&', i)) {
        const std::string_view reste = Texte.substr(i);
        bool lue = false;
        for (const Entite& e : kEntites) {
            if (reste.starts_with(e.texte)) {
                resultat.append(Texte.substr(suite, i - suite));
                resultat.push_back(e.caractere);
                i += e.texte.size();
                suite = i;
                lue = true;
                break;
            }
        }
        if (!lue) ++i;
    }
    resultat.append(Texte.substr(suite));
    return resultat;
}

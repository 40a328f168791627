/*
 * Turns a description text into rows: the text is cut at each '\n', each line that is neither
 * blank nor a '#' comment is split into tokens by Jetons, and the tokens become the type, an
 * optional symbol and field=value pairs. Every line is counted, blank and comment lines included,
 * so a row's numero and an error's line are the line an editor shows. The first error throws, and
 * the rows read so far are dropped.
 */
#include "description.h"

namespace basegen {

namespace {

// '\r' counts as blank, so a line ending in "\r\n" reads like one ending in '\n'.
bool EstBlanc(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Splits one line into tokens; a quoted part keeps its blanks and loses its quotes and escapes.
std::vector<std::string> Jetons(std::string_view ligne, int numero) {
    std::vector<std::string> jetons;
    std::size_t i = 0;
    while (i < ligne.size()) {
        while (i < ligne.size() && EstBlanc(ligne[i]))
            ++i;
        if (i >= ligne.size()) break;
        std::string jeton;
        while (i < ligne.size() && !EstBlanc(ligne[i])) {
            // A quote may open mid-token, so name="MARTIN Paul" is the single token name=MARTIN
            // Paul.
            if (ligne[i] == '"') {
                ++i;
                bool ferme = false;
                while (i < ligne.size()) {
                    if (ligne[i] == '\\' && i + 1 < ligne.size() &&
                        (ligne[i + 1] == '"' || ligne[i + 1] == '\\')) {
                        jeton += ligne[i + 1];
                        i += 2;
                    } else if (ligne[i] == '"') {
                        ++i;
                        ferme = true;
                        break;
                    } else {
                        jeton += ligne[i++];
                    }
                }
                if (!ferme) throw EDescription(numero, "guillemet non fermé");
            } else {
                jeton += ligne[i++];
            }
        }
        jetons.push_back(std::move(jeton));
    }
    return jetons;
}

}  // namespace

std::vector<TLigneDescription> LireDescription(std::string_view texte) {
    std::vector<TLigneDescription> lignes;
    int numero = 0;
    std::size_t debut = 0;
    // The <= also reads a last line that has no '\n'. When the text ends in '\n', this gives one
    // more empty line, which is skipped as blank.
    while (debut <= texte.size()) {
        const std::size_t fin = texte.find('\n', debut);
        const std::string_view ligne =
            texte.substr(debut, fin == std::string_view::npos ? std::string_view::npos : fin - debut);
        ++numero;
        std::size_t premier = 0;
        while (premier < ligne.size() && EstBlanc(ligne[premier]))
            ++premier;
        if (premier < ligne.size() && ligne[premier] != '#') {
            // The raw text decides whether a token is a field: a quoted '=' does not make one.
            std::vector<std::string> jetons = Jetons(ligne, numero);
            TLigneDescription rangee;
            rangee.numero = numero;
            rangee.type = jetons[0];
            std::size_t k = 1;
            if (k < jetons.size()) {
                // The second raw token is a symbol when it holds no '=' outside quotes.
                std::size_t pos = premier + jetons[0].size();
                while (pos < ligne.size() && EstBlanc(ligne[pos]))
                    ++pos;
                std::size_t egal = pos;
                while (egal < ligne.size() && !EstBlanc(ligne[egal]) && ligne[egal] != '=' &&
                       ligne[egal] != '"')
                    ++egal;
                // In "teacher MARTIN name=x" the scan stops at the blank after MARTIN, so MARTIN
                // is the symbol. In "holiday start=2024-11-01" it stops at '=', so k stays 1 and
                // start is read as a field.
                if (egal >= ligne.size() || ligne[egal] != '=') {
                    rangee.symbole = jetons[1];
                    k = 2;
                }
            }
            for (; k < jetons.size(); ++k) {
                const std::size_t egal = jetons[k].find('=');
                // egal == 0 refuses =x, which has no field name. The split is at the first '=', so
                // a value may itself hold '='.
                if (egal == std::string::npos || egal == 0) {
                    throw EDescription(numero, "« " + jetons[k] + " » n'est pas de la forme champ=valeur");
                }
                std::string nom = jetons[k].substr(0, egal);
                for (const auto& [autre, valeur] : rangee.champs) {
                    if (autre == nom) throw EDescription(numero, "le champ " + nom + " est donné deux fois");
                }
                rangee.champs.emplace_back(std::move(nom), jetons[k].substr(egal + 1));
            }
            // This is checked after the fields, so on a line with both faults the field error is
            // the one reported.
            if (rangee.symbole.find(':') != std::string::npos ||
                rangee.symbole.find(',') != std::string::npos) {
                throw EDescription(numero, "un symbole ne contient ni « : » ni « , »");
            }
            lignes.push_back(std::move(rangee));
        }
        if (fin == std::string_view::npos) break;
        debut = fin + 1;
    }
    return lignes;
}

}  // namespace basegen

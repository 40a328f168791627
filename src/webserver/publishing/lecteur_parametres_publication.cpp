/*
 * Reads publication settings: ValeurPublicationVraie reads a boolean text, and
 * TParametresPublicationMemoire keeps flags and values in two maps under keys built by Cle.
 */
#include "webserver/publishing/lecteur_parametres_publication.h"

#include <algorithm>

bool ValeurPublicationVraie(std::string_view Texte) {
    std::string t(Texte);
    std::transform(t.begin(), t.end(), t.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    // ASCII letters are upper-cased first, so "true", "Vrai" and "1" are true; anything else,
    // empty included, is false.
    return t == "1" || t == "TRUE" || t == "VRAI";
}

std::string TParametresPublicationMemoire::Cle(std::string_view Racine, int Indice, std::string_view Chemin) {
    // Key form Racine[Indice].Chemin: ("Pub", 2, "Port") gives "Pub[2].Port"; an empty Chemin
    // drops the dot, the form used for flags.
    return std::string(Racine) + "[" + std::to_string(Indice) + "]" + (Chemin.empty() ? "" : ".") +
           std::string(Chemin);
}

void TParametresPublicationMemoire::DefinirActif(std::string_view Racine, int Indice, bool Actif) {
    actifs_[Cle(Racine, Indice, {})] = Actif;
}

void TParametresPublicationMemoire::DefinirValeur(std::string_view Racine, int Indice,
                                                  std::string_view Chemin, std::string Valeur) {
    valeurs_[Cle(Racine, Indice, Chemin)] = std::move(Valeur);
}

bool TParametresPublicationMemoire::LireParametrePublicationActif(std::string_view Racine, int Indice) {
    const auto it = actifs_.find(Cle(Racine, Indice, {}));
    // A flag never defined reads as false, and an undefined value reads as empty.
    return it != actifs_.end() && it->second;
}

std::string TParametresPublicationMemoire::LireValeurPublication(std::string_view Racine, int Indice,
                                                                 std::string_view Chemin) {
    const auto it = valeurs_.find(Cle(Racine, Indice, Chemin));
    return it != valeurs_.end() ? it->second : std::string();
}

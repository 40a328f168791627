/*
 * Records, for each value the person set, which scopes took its last save, then lists at the end
 * the values that every scope lost. Noter keys each record by the store's path of the value in
 * lower case. NonEnregistres can then match dropped paths whatever their spelling.
 */
#include "app/reglages_saisis.h"

#include <algorithm>

namespace {

// A value's path as the store compares it: its ASCII letters without their case.
std::string CheminCompare(std::string Chemin) {
    for (char& c : Chemin)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return Chemin;
}

}  // namespace

void TReglagesSaisis::Noter(const TSaisie& Saisie, bool Machine, bool Utilisateur) {
    TNote note{Saisie, CheminCompare(plateforme::CheminReglage(Saisie.Cle, Saisie.Nom)), Machine,
               Utilisateur};
    // A later save of the same path replaces the record in place, so the value keeps its first
    // place in the output.
    const auto meme =
        std::find_if(notes_.begin(), notes_.end(), [&](const TNote& n) { return n.Chemin == note.Chemin; });
    if (meme != notes_.end())
        *meme = std::move(note);
    else
        notes_.push_back(std::move(note));
}

std::vector<std::string> TReglagesSaisis::NonEnregistres(
    const std::vector<plateforme::TReglageAbandonne>& Abandonnes) const {
    std::vector<std::string> lignes;
    for (const TNote& note : notes_) {
        bool machine = note.Machine, utilisateur = note.Utilisateur;
        for (const plateforme::TReglageAbandonne& a : Abandonnes) {
            if (CheminCompare(a.Chemin) != note.Chemin) continue;
            (a.Portee == plateforme::EPorteeReglages::Machine ? machine : utilisateur) = false;
        }
        // Listed only when both flags end false; a value still held by either scope is not named.
        if (machine || utilisateur) continue;
        lignes.push_back(note.Saisie.Valeur.empty() ? note.Saisie.Libelle
                                                    : note.Saisie.Libelle + " : " + note.Saisie.Valeur);
    }
    return lignes;
}

TReglagesSaisis& TReglagesSaisis::Programme() {
    static TReglagesSaisis saisis;
    return saisis;
}

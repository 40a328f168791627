/*
 * Keeps a process-wide registry of variables holding forms and a queue of forms waiting to be
 * freed, alongside the closing of secondary windows and the family colour display values. Suivre
 * records a variable's address with a function that deletes its form and nulls it; Abandonner
 * moves that record into the queue, and LibererFichesEnAttente, run at the next CreerFicheSuivie,
 * executes it, so freeing is deferred past the call that drops the form. FermerToutesFenetres
 * works only through IFenetresProcessus, so it runs over Qt or any other implementation. All this
 * state is unsynchronised globals.
 */
#include "app/fenetres/fiches_suivies.h"

#include <algorithm>
#include <array>
#include <memory>
#include <set>

#include "timetable/base/vel_ouver.h"

namespace {

struct TSuivie {
    void* Adresse = nullptr;
    fiches_suivies::TLiberation Liberer;
};

// Created on the first tracked form and freed when it empties, as the queue is freed once emptied.
std::unique_ptr<std::vector<TSuivie>> gSuivies;
std::unique_ptr<std::vector<TSuivie>> gALiberer;

// Seven entries, one per index accepted below; all start at 1, which
// ReinitialiserValeursAffFamille restores.
std::array<std::int32_t, kNombreValeursAffFamille> gValeurs{1, 1, 1, 1, 1, 1, 1};

}  // namespace

namespace fiches_suivies {

void Suivre(void* Adresse, TLiberation Liberer) {
    if (!gSuivies) gSuivies = std::make_unique<std::vector<TSuivie>>();
    gSuivies->push_back({Adresse, std::move(Liberer)});
}

// Vide is true when the variable holds nullptr: the record is dropped with nothing queued. The
// answer is true whenever the address was tracked.
bool Abandonner(void* Adresse, bool Vide) {
    if (!gSuivies) return false;
    auto it = std::find_if(gSuivies->begin(), gSuivies->end(),
                           [&](const TSuivie& s) { return s.Adresse == Adresse; });
    if (it == gSuivies->end()) return false;
    // Moved out before erase, which invalidates it.
    TSuivie suivie = std::move(*it);
    gSuivies->erase(it);
    // A null registry means nothing is tracked; Suivre creates it again.
    if (gSuivies->empty()) gSuivies.reset();
    if (!Vide) {
        if (!gALiberer) gALiberer = std::make_unique<std::vector<TSuivie>>();
        // An address already queued is not queued twice; the queued record deletes whatever the
        // variable holds when the queue runs, since its function reads the variable at that time.
        const bool deja = std::any_of(gALiberer->begin(), gALiberer->end(),
                                      [&](const TSuivie& s) { return s.Adresse == Adresse; });
        if (!deja) gALiberer->push_back(std::move(suivie));
    }
    return true;
}

}  // namespace fiches_suivies

void LibererFichesEnAttente() {
    if (!gALiberer) return;
    // Taken first: freeing a form may track or drop others.
    std::unique_ptr<std::vector<TSuivie>> file = std::move(gALiberer);
    // Last dropped, first freed: A then B dropped runs B's function, then A's. Forms dropped
    // during the loop land in a new queue, run at the next call.
    for (auto it = file->rbegin(); it != file->rend(); ++it)
        if (it->Liberer) it->Liberer();
}

bool FicheEstSuivie(const void* AdresseVariable) {
    return gSuivies && std::any_of(gSuivies->begin(), gSuivies->end(),
                                   [&](const TSuivie& s) { return s.Adresse == AdresseVariable; });
}

std::size_t NombreFichesEnAttente() {
    return gALiberer ? gALiberer->size() : 0;
}

bool FermerToutesFenetres(IFenetresProcessus& Fenetres, IFenetresProcessus::TPoignee Garder,
                          IFenetresProcessus::TPoignee GarderAussi) {
    // When the main window is also 0, Garder keeps nothing.
    if (Garder == 0) Garder = Fenetres.FenetrePrincipale();
    const auto gardee = [&](IFenetresProcessus::TPoignee w) {
        return (Garder != 0 && w == Garder) || (GarderAussi != 0 && w == GarderAussi);
    };
    bool resultat = false;
    std::set<IFenetresProcessus::TPoignee> traitees;
    for (const IFenetresProcessus::TFiche& f : Fenetres.Fiches()) {
        if (f.Nom == "FicheProfile") continue;
        if (gardee(f.Poignee)) continue;
        // Hidden forms are skipped, except "AttenteReponseServeur", which gets the cancel result
        // even hidden.
        if (!f.Visible && f.Nom != "AttenteReponseServeur") continue;
        resultat = true;
        Fenetres.DefinirResultatModal(f.Poignee, 2);
        traitees.insert(f.Poignee);
        // A modal form is left to end its own loop on the result; only the others are hidden here.
        if (!f.Modale) Fenetres.Cacher(f.Poignee);
    }
    // The interface answers 0 by default, and the Qt adapter does not override it, so with it no
    // window is excluded on this account.
    const IFenetresProcessus::TPoignee application = Fenetres.FenetreApplication();
    for (IFenetresProcessus::TPoignee w : Fenetres.FenetresVisibles()) {
        // traitees holds the first pass's handles, so a form already given its result is not also
        // sent Escape.
        if (gardee(w) || (application != 0 && w == application) || traitees.count(w) != 0) continue;
        Fenetres.EnvoyerEchapEtFermer(w);
        resultat = true;
    }
    return resultat;
}

std::int32_t ValeurAffFamille(int Indice) {
    // An index outside 0..6 reads 0, and writing one is ignored: index 7 gives 0.
    return Indice >= 0 && Indice < kNombreValeursAffFamille ? gValeurs[static_cast<std::size_t>(Indice)] : 0;
}

void DefinirValeurAffFamille(int Indice, std::int32_t Valeur) {
    if (Indice >= 0 && Indice < kNombreValeursAffFamille) gValeurs[static_cast<std::size_t>(Indice)] = Valeur;
}

void ReinitialiserValeursAffFamille() {
    gValeurs.fill(1);
}

void InstallerValeursAffFamille() {
    ReinitialiserValeursAffFamille();
    // Registered with the timetable layer, whose reset then restores all seven values to 1.
    DefinirReinitialisationValeursAffFamille(&ReinitialiserValeursAffFamille);
}

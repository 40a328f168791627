/*
 * Computes, for one teacher, the weeks in which each day and half-day is wholly unavailable,
 * partly unavailable or worked, and writes them as XML. ComposerDisponibilite resolves the
 * request's external number to a resource row. It gathers that resource's unavailability rows
 * (IndisponibilitesDeRessource) and its placed courses (CoursDeRessource), then builds the grid
 * frame with CadreDisponibiliteBase. CalculerDisponibilite then fills a 7 x 3 table, which is
 * written out under ListeJour. In each week the unavailability ranges are first merged by
 * EtirementsSemaine before being compared with the half-day ranges; courses are compared one by
 * one. Only weeks 1 to 52 are ever examined or reported.
 */
#include "webserver/compose/disponibilite.h"

#include <algorithm>
#include <limits>

#include "timetable/calendar/libelles_heures.h"
#include "timetable/calendar/methodes_calendrier.h"
#include "timetable/courses/relations/parcours_relations_cours.h"
#include "timetable/courses/relations/relation_cours.h"
#include "timetable/courses/vel_cours.h"
#include "timetable/parameters/grille.h"
#include "timetable/parameters/parametres_base.h"
#include "timetable/parameters/variables_parametres.h"
#include "timetable/resources/recherche_ressources.h"
#include "timetable/resources/ressource.h"
#include "timetable/unavailabilities/indisponibilites.h"
#include "webserver/compose/outils_compose.h"
#include "webserver/spacesettings/sources_replique.h"

namespace {

using TPlage = std::pair<std::int32_t, std::int32_t>;

// Weeks outside 1..52 are never scanned for unavailabilities and are dropped from course week sets
// by SemainesUtiles.
constexpr std::int32_t kSemaines = 52;

// True when the closed range A shares at least one place with [Debut, Fin]. An empty zone (Debut >
// Fin, such as the absent lunch break {0, -1}) meets nothing. Example: A = {3, 6} and zone [0, 3]
// give 3 <= 3 and 6 >= 0, so true.
bool Rencontre(TPlage A, std::int32_t Debut, std::int32_t Fin) {
    return Debut <= Fin && A.first <= Fin && A.second >= Debut;
}

// The half-days of a working day: [first, last] of each (an empty one has last < first).
struct TDemiJours {
    // Indexed by kMatin, kMidi and kApresMidi.
    std::array<TPlage, 3> Plages;
};

// Debut is the day's first place; Midi is the in-day place where the afternoon starts when there
// is no break. Example with 10 places, Debut 10 and a break from 4 to 6: morning [10, 13], break
// [14, 15], afternoon [16, 19]. Without the break and with Midi 5: [10, 14], empty, [15, 19].
TDemiJours DemiJoursDuJour(const TCadreDisponibilite& C, std::int32_t Debut, std::int32_t Midi) {
    const std::int32_t fin = Debut + C.PlacesParJour - 1;
    TDemiJours d;
    if (C.PauseDejeuner) {
        d.Plages[kMatin] = {Debut, Debut + C.DebutPause - 1};
        d.Plages[kMidi] = {Debut + C.DebutPause, Debut + C.FinPause - 1};
        d.Plages[kApresMidi] = {Debut + C.FinPause, fin};
    } else {
        d.Plages[kMatin] = {Debut, Debut + Midi - 1};
        // An empty range, so no stretch or course can ever mark the lunch half-day when the break
        // is off.
        d.Plages[kMidi] = {0, -1};
        d.Plages[kApresMidi] = {Debut + Midi, fin};
    }
    return d;
}

// The first place of each working day (its rank among the working days times the places per day); -1 for
// the other days.
std::array<std::int32_t, 7> DebutsDesJours(const TCadreDisponibilite& C) {
    std::array<std::int32_t, 7> debuts{};
    std::int32_t rang = 0;
    // Only working days advance the rank. Example: JoursOuvres 0x7C (bits 2 to 6, Tuesday to
    // Saturday) with 10 places gives Monday -1, Tuesday 0, Wednesday 10, up to Saturday 40, and
    // Sunday -1.
    for (std::int32_t d = 1; d <= 7; ++d)
        debuts[static_cast<std::size_t>(d - 1)] =
            (C.JoursOuvres >> d & 1) != 0 ? rang++ * C.PlacesParJour : -1;
    return debuts;
}

// A copy of S limited to weeks 1..52.
TypeDomaineHebdomadaire SemainesUtiles(const TypeDomaineHebdomadaire& S) {
    TypeDomaineHebdomadaire r;
    for (std::int32_t w = 1; w <= kSemaines; ++w)
        if (S.Contient(w)) r.Inclure(w);
    return r;
}

}  // namespace

// Drops empty ranges, sorts by first then last place, then merges in one pass over the sorted
// list. Overlap always merges; adjacency merges only within one day. Example with 10 places: {5,
// 8},{9, 9} both lie on day 0 and give {5, 9}, while {5, 9},{10, 12} lie on days 0 and 1 and stay
// apart.
std::vector<TPlage> EtirementsSemaine(std::vector<TPlage> Plages, std::int32_t PlacesParJour) {
    std::erase_if(Plages, [](TPlage p) { return p.second < p.first; });
    std::sort(Plages.begin(), Plages.end());
    const auto jour = [PlacesParJour](std::int32_t Place) {
        // With zero or fewer places per day every place counts as day 0, so any touching ranges
        // merge.
        return PlacesParJour > 0 ? Place / PlacesParJour : 0;
    };
    std::vector<TPlage> etirements;
    for (TPlage p : Plages) {
        if (!etirements.empty()) {
            TPlage& dernier = etirements.back();
            // The sort guarantees p.first >= dernier.first, so checking the start against the
            // stretch's end is enough to detect overlap.
            const bool chevauche = p.first <= dernier.second;
            // Computed in 64 bits so that a stretch ending at INT32_MAX does not overflow when 1
            // is added.
            const bool touche = std::int64_t{p.first} == std::int64_t{dernier.second} + 1 &&
                                jour(p.first) == jour(dernier.second);
            if (chevauche || touche) {
                // The max is needed because a later range may lie wholly inside the stretch.
                // Example: {0, 3} then {1, 1} must keep 3 as the end.
                dernier.second = std::max(dernier.second, p.second);
                continue;
            }
        }
        etirements.push_back(p);
    }
    return etirements;
}

TDisponibiliteSemaine CalculerDisponibilite(const TCadreDisponibilite& Cadre,
                                            const std::vector<TIndisponibiliteSemaines>& Indisponibilites,
                                            const std::vector<TCoursSemaines>& Cours) {
    TDisponibiliteSemaine r{};
    // Without places there are no days to split, so every set stays empty.
    if (Cadre.PlacesParJour <= 0) return r;
    const std::array<std::int32_t, 7> debuts = DebutsDesJours(Cadre);
    const std::int32_t demiJours = Cadre.PauseDejeuner ? 3 : 2;
    // Without the break only k = 0 and k = 1 are visited, and k = 1 is mapped to kApresMidi. With
    // the break each k maps to itself.
    const auto demi = [&](std::int32_t h) { return Cadre.PauseDejeuner || h == kMatin ? h : kApresMidi; };

    // Each week is handled on its own: its ranges are merged, then tested against every half-day
    // of every working day.
    for (std::int32_t w = 1; w <= kSemaines; ++w) {
        std::vector<TPlage> plages;
        for (const auto& i : Indisponibilites)
            if (i.Semaines.Contient(w)) plages.emplace_back(i.Premiere, i.Derniere);
        if (plages.empty()) continue;
        const std::vector<TPlage> etirements = EtirementsSemaine(std::move(plages), Cadre.PlacesParJour);
        for (std::size_t j = 0; j < 7; ++j) {
            if (debuts[j] < 0) continue;
            // Unavailabilities split the day at MidiIndisponibilites, whereas courses further down
            // split it at MidiTravail.
            const TDemiJours d = DemiJoursDuJour(Cadre, debuts[j], Cadre.MidiIndisponibilites);
            for (std::int32_t k = 0; k < demiJours; ++k) {
                const std::int32_t h = demi(k);
                const TPlage zone = d.Plages[static_cast<std::size_t>(h)];
                for (TPlage e : etirements) {
                    if (!Rencontre(e, zone.first, zone.second)) continue;
                    TDemiJourDisponibilite& cible = r[j][static_cast<std::size_t>(h)];
                    // A stretch covering the whole zone marks week w unavailable; one meeting only
                    // part of it marks the week partial. Example: morning [0, 4] with stretch {0,
                    // 4} gives unavailable, while {0, 0} gives partial.
                    if (e.first <= zone.first && e.second >= zone.second)
                        cible.Indisponible.Inclure(w);
                    else
                        cible.Partiel.Inclure(w);
                }
            }
        }
    }
    for (const TCoursSemaines& c : Cours) {
        // Unplaced (negative) courses and courses with a zero or negative duration mark nothing.
        if (c.Place < 0 || c.Duree <= 0) continue;
        // The last place, kept within the numbers whatever the duration.
        const auto fin = static_cast<std::int32_t>(std::min<std::int64_t>(
            std::int64_t{c.Place} + c.Duree - 1, std::numeric_limits<std::int32_t>::max()));
        const TPlage occupe{c.Place, fin};
        for (std::size_t j = 0; j < 7; ++j) {
            // Only the day that holds the course's first place is examined. A course running past
            // that day's last place marks half-days of its starting day only, since the zones end
            // at the day's last place.
            if (debuts[j] < 0 || c.Place < debuts[j] || c.Place >= debuts[j] + Cadre.PlacesParJour) continue;
            const TDemiJours d = DemiJoursDuJour(Cadre, debuts[j], Cadre.MidiTravail);
            for (std::int32_t k = 0; k < demiJours; ++k) {
                const std::int32_t h = demi(k);
                const TPlage zone = d.Plages[static_cast<std::size_t>(h)];
                if (Rencontre(occupe, zone.first, zone.second)) {
                    TDemiJourDisponibilite& cible = r[j][static_cast<std::size_t>(h)];
                    // Worked weeks accumulate over all courses, limited to weeks 1..52.
                    cible.Travail = cible.Travail + SemainesUtiles(c.Semaines);
                }
            }
        }
    }
    return r;
}

// The break is turned on only when Generaux both defines it and sets its first option; otherwise
// DebutPause and FinPause stay 0.
TCadreDisponibilite CadreDisponibiliteBase(const TDonneesParametresGeneraux& Generaux) {
    TCadreDisponibilite c;
    c.PlacesParJour = Grille().PlacesParJour;
    c.JoursOuvres = ParametresBase().GetJoursOuvres();
    c.MidiIndisponibilites = IndiceCreneauMidi();
    // The half-day place of the courses: the base parameter 0x80010300 (the place in the day where the
    // afternoon starts without a lunch break).
    c.MidiTravail = VariablesParametres().Places[0];
    if (Generaux.PauseDejeuneDefinie && Generaux.PauseOption1) {
        c.PauseDejeuner = true;
        c.DebutPause = Generaux.DebPauseDejeune;
        c.FinPause = Generaux.FinPauseDejeune;
    }
    // Places outside the day are brought back into it, so that no half-day runs past its day.
    const auto borner = [&c](std::int32_t p) { return std::clamp(p, 0, std::max(c.PlacesParJour, 0)); };
    c.DebutPause = borner(c.DebutPause);
    // FinPause is raised to at least DebutPause so the break range is never reversed. Example:
    // DebutPause 6 and FinPause 4 give FinPause 6, an empty break.
    c.FinPause = std::max(borner(c.FinPause), c.DebutPause);
    c.MidiIndisponibilites = borner(c.MidiIndisponibilites);
    c.MidiTravail = borner(c.MidiTravail);
    return c;
}

namespace {

// The resource's unavailabilities of kind Genre, in the order of the owners' key.
std::vector<TIndisponibiliteSemaines> IndisponibilitesDeRessource(std::uint32_t Ressource,
                                                                  std::uint8_t Genre) {
    std::vector<TIndisponibiliteSemaines> indisponibilites;
    // Without the table there is nothing to read, so the list is empty.
    if (VelDisponibiliteRessource::Table == nullptr) return indisponibilites;
    // The search image carries only the owner and kind; reading starts from the first row at or
    // after it in kCleIndispoProprietaire order.
    TypeArticleIndisponibilite image{};
    image.Proprietaire = Ressource;
    image.Genre = Genre;
    for (const TLigneLue<TypeArticleIndisponibilite> l :
         VelDisponibiliteRessource::Lecteur().Depuis(kCleIndispoProprietaire, image)) {
        // The loop stops at the first row belonging to another kind or owner, so it relies on the
        // matching rows following one another from the start position.
        if (l->Genre != Genre || l->Proprietaire != Ressource) break;
        indisponibilites.push_back({l->PremierePlace, l->DernierePlace, l->Semaines});
    }
    return indisponibilites;
}

// Missing relation or course rows, parent courses and unplaced states are skipped. The weeks kept
// are the course's Domaine combined with the relation's Domaine by *.
std::vector<TCoursSemaines> CoursDeRessource(std::uint32_t Ressource) {
    std::vector<TCoursSemaines> cours;
    std::vector<std::uint32_t> relations;
    RelationsDeRessource(Ressource, relations);
    const TLecteurLignes<TypeArticleRelationCours> lecteurRelations = VelRelationCours::Lecteur();
    const TLecteurLignes<TypeArticleCours> lecteurCours = VelCours::Lecteur();
    for (std::uint32_t r : relations) {
        const TypeArticleRelationCours* relation = lecteurRelations.Ligne(r);
        if (relation == nullptr) continue;
        const TypeArticleCours* c = lecteurCours.Ligne(relation->Cours);
        if (c == nullptr || c->Genre == GC_Parent || !EstPlace(c->Etat)) continue;
        cours.push_back({c->Place, c->Duree, c->Domaine * relation->Domaine});
    }
    return cours;
}

}  // namespace

// The replica view is not used; the lunch break comes from ParametresGenerauxReplique.
void ComposerDisponibilite(const TVueReplique&, pugi::xml_node Requete, pugi::xml_node Parent) {
    ComposerDisponibilite(Requete, Parent, ParametresGenerauxReplique());
}

void ComposerDisponibilite(pugi::xml_node Requete, pugi::xml_node Parent,
                           const TDonneesParametresGeneraux& Generaux) {
    bool echec = false;
    const std::uint32_t ident = Xml::LireCardinal(Requete, "NumeroIdentRessource", echec);
    // A missing or unreadable number, zero, or a number matching no resource all leave ressource
    // at 0.
    const std::uint32_t ressource = !echec && ident != 0 ? RessourceParNumeroExterne(ident) : 0;
    if (ressource == 0) return;  // an unknown teacher: nothing
    const std::vector<TIndisponibiliteSemaines> indisponibilites =
        IndisponibilitesDeRessource(ressource, kGenreIndisponibilite);
    const std::vector<TCoursSemaines> cours = CoursDeRessource(ressource);

    const TCadreDisponibilite cadre = CadreDisponibiliteBase(Generaux);
    const TDisponibiliteSemaine dispo = CalculerDisponibilite(cadre, indisponibilites, cours);
    // Indexed by the half-day constants kMatin, kMidi and kApresMidi.
    static constexpr const char* kLibelles[3] = {"Matin", "Midi", "ApresMidi"};
    pugi::xml_node liste = Xml::AjouterNoeud(Parent, "ListeJour");
    // Every day 1..7 gets a Jour node; a non-working day is left without DemiJour children.
    for (std::int32_t d = 1; d <= 7; ++d) {
        pugi::xml_node jour =
            Xml::AjouterElement(liste, "Jour", d, -1, TJourZR::LibelleJour(d, true, false, false), -1, true);
        if ((cadre.JoursOuvres >> d & 1) == 0) continue;
        for (std::int32_t h = kMatin; h <= kApresMidi; ++h) {
            // Without the break no Midi node is written, so the G values present are 0 and 2.
            if (h == kMidi && !cadre.PauseDejeuner) continue;
            const TDemiJourDisponibilite& v =
                dispo[static_cast<std::size_t>(d - 1)][static_cast<std::size_t>(h)];
            pugi::xml_node demi = Xml::AjouterElement(jour, "DemiJour", h, -1, kLibelles[h], -1, true);
            Xml::AjouterEnsemble(demi, "Indisponibilite", v.Indisponible);
            Xml::AjouterEnsemble(demi, "PartiellementIndisponible", v.Partiel);
            Xml::AjouterEnsemble(demi, "Travail", v.Travail);
        }
    }
}

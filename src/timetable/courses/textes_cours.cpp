/*
 * Builds the place, duration and typology labels of a course in two forms: one given a row, and
 * one that reads the current row of the courses table and answers empty when there is none. The
 * row-less forms only fetch the current row and hand it to the row forms.
 */
#include "timetable/courses/textes_cours.h"

#include "timetable/calendar/libelles_heures.h"
#include "timetable/calendar/ponderations.h"
#include "timetable/calendar/textes_traduits.h"
#include "timetable/calendar/textes_typologie.h"
#include "timetable/courses/vel_cours.h"
#include "timetable/parameters/grille.h"
#include "timetable/parameters/parametres_base.h"

std::string LibellePlaceCours(const TypeArticleCours& Cours, bool AvecFin) {
    const TypeArticleCours* l = &Cours;
    // A parent course and state 4 answer empty before the state is tested, so a parent that holds
    // a place still prints nothing.
    if (l->Genre == GC_Parent || l->Etat == EC_SansLibelle) return {};
    if (!EstEtatPlace(l->Etat)) return TexteTraduit("VelConstNon_placé3", "Non placé");
    // Zero or negative places per day count as one, so the modulo never divides by zero; with 24
    // per day, Place 30 is slot 6 of its day.
    const std::int32_t parJour = Grille().PlacesParJour > 0 ? Grille().PlacesParJour : 1;
    std::string texte =
        NomJour(ParametresBase().JourDePlace(l->Place), true) + " " + LibelleHeure(0, l->Place % parJour);
    // The end is the course's last place: Place 30 with Duree 2 ends on slot (30 + 2 - 1) % 24 =
    // 7.
    if (AvecFin) texte += " - " + LibelleHeure(1, (l->Place + l->Duree - 1) % parJour);
    return texte;
}

std::string LibelleDureeCours(const TypeArticleCours& Cours, std::int32_t Options) {
    return LibellePonderation(Cours.Ponderation1, Options, false);
}

std::string LibelleTypologieCours(const TypeArticleCours& Cours) {
    return Cours.Typologie != 0 ? LibelleTypologie(Cours.Typologie, false) : std::string();
}

std::string LibellePlaceCours(bool AvecFin) {
    const TypeArticleCours* l = LigneCours();
    return l != nullptr ? LibellePlaceCours(*l, AvecFin) : std::string();
}

std::string LibelleDureeCours(std::int32_t Options) {
    const TypeArticleCours* l = LigneCours();
    return l != nullptr ? LibelleDureeCours(*l, Options) : std::string();
}

std::string LibelleTypologieCours() {
    const TypeArticleCours* l = LigneCours();
    return l != nullptr ? LibelleTypologieCours(*l) : std::string();
}

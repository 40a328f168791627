/*
 * Collects, for a course, the sites its uses fall on, each with the weeks of use, keyed by site
 * record number in Elements. AjouterSite first maps the no-site value to the default site, then
 * keeps only the weeks inside Filtre, and merges them into an existing entry or creates a new one.
 * ListerNumeros copies the keys into a number list. SiteUnique walks the entries in the
 * association's key order and reports whether there is at most one entry and whether any two
 * entries share a week. SiteDefaut is fixed at construction from the TSites given, or 0 without
 * one.
 */
#include "timetable/sites/used_sites.h"

#include <vector>

#include "timetable/sites/sites.h"

TV_DEFINIR_CLASSE(TUsedSite, TObject)
TV_DEFINIR_CLASSE(TUsedSites, TObject)

TUsedSites::TUsedSites(TSites* Sites_, bool Possede, std::uint32_t SansSite_,
                       const TypeDomaineHebdomadaire& Filtre_)
    : Sites(Sites_),
      SiteDefaut(Sites_ != nullptr ? Sites_->SiteParDefaut(0) : 0),
      SansSite(SansSite_),
      Filtre(Filtre_),
      Elements(Possede, false) {}

TUsedSites::~TUsedSites() = default;

void TUsedSites::AjouterSite(std::uint32_t Site, const TypeDomaineHebdomadaire& Semaines,
                             std::uint32_t Ressource, std::uint32_t Relation) {
    (void)Ressource;
    (void)Relation;
    // The mapping comes before the filtering, so a no-site use merges into the default site's
    // entry; with SansSite 0 and SiteDefaut 7, site 0 lands under key 7.
    if (Site == SansSite) Site = SiteDefaut;
    const TypeDomaineHebdomadaire w = Semaines * Filtre;
    // A use with no week left inside the filter creates no entry, so Nombre counts only sites with
    // at least one filtered week.
    if (w.EstVide()) return;
    if (auto* present = static_cast<TUsedSite*>(Elements.Lire(Site))) {
        present->AjouterSemaines(w);
        return;
    }
    Elements.Ecrire(Site, new TUsedSite(Site, w));
}

std::int32_t TUsedSites::ListerNumeros(TypeListeNumeros& Liste) {
    std::int32_t nouveaux = 0;
    std::uint32_t site = 0;
    TObject* valeur = nullptr;
    for (bool ok = Elements.PremiereAssociation(site, valeur); ok;
         ok = Elements.AssociationSuivante(site, valeur))
        if (ListeNumerosInserer(site, Liste)) ++nouveaux;
    return nouveaux;
}

bool TUsedSites::SiteUnique(std::uint32_t& Site, TypeDomaineHebdomadaire& Semaines, bool& Unique) {
    std::vector<const TUsedSite*> elements;
    std::uint32_t cle = 0;
    TObject* valeur = nullptr;
    for (bool ok = Elements.PremiereAssociation(cle, valeur); ok;
         ok = Elements.AssociationSuivante(cle, valeur))
        elements.push_back(static_cast<const TUsedSite*>(valeur));
    // All three outputs are reset before any return, so the caller's previous values never
    // survive.
    Site = 0;
    Semaines = TypeDomaineHebdomadaire{};
    Unique = true;
    if (elements.size() == 1) {
        Site = elements[0]->Site;
        Semaines = elements[0]->Semaines;
        return true;
    }
    // Reached only for zero entries after the single-entry case: site 0, empty weeks, unique, and
    // true.
    if (elements.empty()) return true;
    // Neighbours in key order are compared first; weeks {1,2} against {2} share week 2 and stop
    // the loop with Unique false, leaving Semaines empty.
    for (std::size_t i = 1; i < elements.size(); ++i) {
        if (!(elements[i]->Semaines * elements[i - 1]->Semaines).EstVide()) {
            Unique = false;
            break;
        }
    }
    // Non-adjacent pairs are checked only when the neighbours were clean; with {1,2}, {3}, {2} the
    // pair (0, 2) shares week 2, so Semaines becomes {2}. The loop does not stop, so the last pair
    // sharing a week sets Semaines.
    if (elements.size() > 2 && Unique) {
        for (std::size_t i = 0; i < elements.size(); ++i) {
            for (std::size_t j = i + 2; j < elements.size(); ++j) {
                const TypeDomaineHebdomadaire commun = elements[i]->Semaines * elements[j]->Semaines;
                if (!commun.EstVide()) {
                    Unique = false;
                    Semaines = commun;
                }
            }
        }
    }
    // Two or more entries always answer false, whatever Unique says.
    return false;
}

// TUsedSites: the sites a course occupies, each with the weeks in which it is used (TUsedSite), kept in a
// TAssociationCardinalObjet from site record number to its TUsedSite, in site order. The no-site value is
// counted as the default site; only the weeks inside the week filter are kept.
//
// SiteUnique (out site, out weeks, out unique): no element: (0, empty, True); one: (its site, its weeks,
// True); more: site 0, weeks empty, then each element's weeks against the previous one's (a common week:
// unique False, stop); with more than two elements and no conflict yet, every pair (i, j), j >= i + 2, is
// compared too (a common week: unique False and weeks = that intersection, the last such pair wins). Answers
// whether there is at most one element.
#pragma once

#include <cstdint>
#include <memory>

#include "dataengines/xi/liste_numeros.h"
#include "foundation/containers/associations/association_cardinal_objet.h"
#include "foundation/object/tobject.h"
#include "foundation/system/domaine_hebdomadaire.h"

class TSites;

class TUsedSite : public TObject {
    TV_DECLARER_CLASSE(TUsedSite)
    TUsedSite(std::uint32_t Site_, const TypeDomaineHebdomadaire& Semaines_)
        : Site(Site_), Semaines(Semaines_) {}
    virtual void AjouterSemaines(const TypeDomaineHebdomadaire& S) { Semaines = Semaines + S; }

    std::uint32_t Site;
    TypeDomaineHebdomadaire Semaines;
};

class TUsedSites : public TObject {
    TV_DECLARER_CLASSE(TUsedSites)
    TUsedSites(TSites* Sites_, bool Possede, std::uint32_t SansSite_, const TypeDomaineHebdomadaire& Filtre_);
    ~TUsedSites() override;

    virtual void AjouterSite(std::uint32_t Site, const TypeDomaineHebdomadaire& Semaines,
                             std::uint32_t Ressource, std::uint32_t Relation);
    // Inserts every site number into Liste; answers how many were new.
    std::int32_t ListerNumeros(TypeListeNumeros& Liste);
    bool SiteUnique(std::uint32_t& Site, TypeDomaineHebdomadaire& Semaines, bool& Unique);
    std::int32_t Nombre() { return Elements.NombreCles(); }

    TSites* Sites;
    std::uint32_t SiteDefaut;
    std::uint32_t SansSite;
    TypeDomaineHebdomadaire Filtre;
    TAssociationCardinalObjet Elements;
};

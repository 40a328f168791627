// The used-sites list: adding sites with their weeks, and the single-site test.
#include "timetable/sites/used_sites.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

// Builds a week domain holding exactly the weeks listed.
TypeDomaineHebdomadaire Semaines(std::initializer_list<std::int32_t> Liste) {
    TypeDomaineHebdomadaire d;
    for (std::int32_t s : Liste)
        d.Inclure(s);
    return d;
}

// Every week from 1 to 52; used as a filter, it keeps every week added.
TypeDomaineHebdomadaire Annee() {
    TypeDomaineHebdomadaire d;
    for (std::int32_t s = 1; s <= 52; ++s)
        d.Inclure(s);
    return d;
}

TEST(UsedSites, SiteUniqueOverItsCases) {
    struct TCas {
        const char* Nom;
        std::vector<std::pair<std::uint32_t, TypeDomaineHebdomadaire>> Sites;
        std::uint32_t Site;
        TypeDomaineHebdomadaire Semaines;
        bool Unique;
    };
    const TCas cas[] = {
        {"none", {}, 0, {}, true},
        {"one", {{4, Semaines({1, 5})}}, 4, Semaines({1, 5}), true},
        {"two apart", {{1, Semaines({1})}, {2, Semaines({2})}}, 0, {}, true},
        {"neighbours share a week", {{1, Semaines({1, 2})}, {2, Semaines({2})}}, 0, {}, false},
        // The pair check finds the first and the third sharing week 2.
        {"first and third",
         {{1, Semaines({1, 2})}, {2, Semaines({3})}, {3, Semaines({2})}},
         0,
         Semaines({2}),
         false},
        {"three apart", {{1, Semaines({1})}, {2, Semaines({2})}, {3, Semaines({3})}}, 0, {}, true},
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Nom);
        // Without a TSites the default site is 0, equal to the no-site value given, and the filter
        // keeps every week.
        TUsedSites u(nullptr, true, 0, Annee());
        for (const auto& [site, semaines] : c.Sites)
            u.AjouterSite(site, semaines, 0, 0);
        // The outputs are preset to values no case expects, so each check proves the output was
        // written.
        std::uint32_t site = 99;
        TypeDomaineHebdomadaire semaines = Semaines({40});
        bool unique = false;
        // The answer is true only for no entry or one entry.
        EXPECT_EQ(u.SiteUnique(site, semaines, unique), c.Sites.size() <= 1);
        EXPECT_EQ(site, c.Site);
        EXPECT_EQ(semaines, c.Semaines);
        EXPECT_EQ(unique, c.Unique);
    }
}

TEST(UsedSites, AddingMergesWeeksFiltersAndMapsTheNoSiteValue) {
    TUsedSites u(nullptr, true, 0, Semaines({1, 2, 3}));
    // Set directly because without a TSites the default site is 0.
    u.SiteDefaut = 7;
    u.AjouterSite(0, Semaines({1}), 0, 0);      // no site: the default site
    // The weeks merge into the entry of site 7 made by the no-site use: {1} and {2} give {1, 2};
    // 30 is dropped.
    u.AjouterSite(7, Semaines({2, 30}), 0, 0);  // week 30 is outside the filter
    u.AjouterSite(5, Semaines({30}), 0, 0);     // nothing inside the filter: not added
    u.AjouterSite(3, Semaines({3}), 0, 0);
    // Only sites 7 and 3 hold entries; site 5 had no week in the filter.
    EXPECT_EQ(u.Nombre(), 2);
    auto* defaut = static_cast<TUsedSite*>(u.Elements.Lire(7));
    ASSERT_NE(defaut, nullptr);
    EXPECT_EQ(defaut->Semaines, Semaines({1, 2}));

    TypeListeNumeros liste;
    ListeNumerosInitialiser(liste);
    ListeNumerosInserer(3, liste);
    // 3 was already in the list, so only 7 is new; the list then holds 3 and 7 in that order.
    EXPECT_EQ(u.ListerNumeros(liste), 1);
    ASSERT_EQ(liste.Nombre, 2u);
    EXPECT_EQ(liste.Elements[0], 3u);
    EXPECT_EQ(liste.Elements[1], 7u);
    ListeNumerosLiberer(liste);
}

}  // namespace

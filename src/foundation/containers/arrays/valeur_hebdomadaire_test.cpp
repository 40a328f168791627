#include "foundation/containers/arrays/valeur_hebdomadaire.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/containers/ensemble_erreur.h"
#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/serialization/binary_formatter.h"
#include "foundation/trace/traceur.h"
#include "platform/streams/flux_bloc.h"

namespace {

using Semaines = std::map<int32_t, int32_t>;  // week -> value, for the weeks that are not 0

TypeDomaineHebdomadaire Domaine(std::initializer_list<int32_t> semaines) {
    TypeDomaineHebdomadaire d;
    for (int32_t s : semaines)
        d.Inclure(s);
    return d;
}

TypeDomaineHebdomadaire Annee() {
    TypeDomaineHebdomadaire d;
    for (int32_t s = 1; s <= 52; ++s)
        d.Inclure(s);
    return d;
}

Semaines NonNulles(TFixedArrayOfValeurHebdomadaire& a) {
    Semaines s;
    for (int32_t semaine = 1; semaine <= 52; ++semaine)
        if (const int32_t v = a.LireSemaine(static_cast<uint8_t>(semaine)); v != 0) s[semaine] = v;
    return s;
}

TEST(TFixedArrayOfValeurHebdomadaire, CreateGivesFiftyTwoZeroWeeksNotTemporary) {
    TFixedArrayOfValeurHebdomadaire a;
    EXPECT_EQ(a.GetNombreTotalElements(), 52);
    EXPECT_EQ(a.GetNombreElements(), 52);
    EXPECT_EQ(a.GetMaximum(), 52);
    EXPECT_FALSE(a.EstTemporaire());
    EXPECT_EQ(a.ClassName(), "TFixedArrayOfValeurHebdomadaire");
    EXPECT_TRUE(NonNulles(a).empty());
}

TEST(TFixedArrayOfValeurHebdomadaire, WeekWIsSlotWMinusOne) {
    TFixedArrayOfValeurHebdomadaire a;
    a.EcrireSemaine(1, 11);
    a.EcrireSemaine(52, std::numeric_limits<int32_t>::min());
    a.EcrireSemaine(30, -4);
    EXPECT_EQ(a.LirePlace(0), 11);
    EXPECT_EQ(a.LirePlace(51), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(a.LirePlace(29), -4);
    EXPECT_EQ(NonNulles(a), (Semaines{{1, 11}, {30, -4}, {52, std::numeric_limits<int32_t>::min()}}));
}

TEST(TFixedArrayOfValeurHebdomadaire, WeeksOutsideTheYearRaiseRangeErrorAndChangeNothing) {
    TFixedArrayOfValeurHebdomadaire a;
    for (uint8_t semaine : {uint8_t{0}, uint8_t{53}, uint8_t{255}}) {
        EXPECT_THROW(a.LireSemaine(semaine), ERangeError) << int{semaine};
        EXPECT_THROW(a.EcrireSemaine(semaine, 7), ERangeError) << int{semaine};
    }
    EXPECT_EQ(a.GetNombreTotalElements(), 52);
    EXPECT_TRUE(NonNulles(a).empty());
}

TEST(TFixedArrayOfValeurHebdomadaire, AffecterDomaineSetsTheWeeksOfTheSetAndZeroesTheOthers) {
    struct Cas {
        int32_t valeur;
        TypeDomaineHebdomadaire domaine;
        Semaines attendu;
    };
    Semaines toutes;
    for (int32_t s = 1; s <= 52; ++s)
        toutes[s] = -3;
    const Cas cas[] = {
        {5, Domaine({2, 4}), {{2, 5}, {4, 5}}},
        {5, Domaine({}), {}},
        {-3, Annee(), toutes},
        {0, Annee(), {}},
        {9, Domaine({0, 1, 52, 53, 55}), {{1, 9}, {52, 9}}},  // weeks 0 and 53 to 55 have no slot
    };
    for (const Cas& c : cas) {
        TFixedArrayOfValeurHebdomadaire a;
        for (int32_t s = 1; s <= 52; ++s)
            a.EcrireSemaine(static_cast<uint8_t>(s), 100 + s);
        a.AffecterDomaine(c.valeur, c.domaine);
        EXPECT_EQ(NonNulles(a), c.attendu) << c.valeur;
        EXPECT_EQ(a.GetNombreTotalElements(), 52);
    }
}

TEST(TFixedArrayOfValeurHebdomadaire, DomaineValeursPositivesKeepsTheWeeksOfTheSetAboveZero) {
    TFixedArrayOfValeurHebdomadaire a;
    a.AffecterDomaine(5, Domaine({2, 4}));
    a.EcrireSemaine(6, -1);
    a.EcrireSemaine(7, std::numeric_limits<int32_t>::min());
    a.EcrireSemaine(8, 1);
    a.EcrireSemaine(52, std::numeric_limits<int32_t>::max());
    struct Cas {
        TypeDomaineHebdomadaire domaine;
        TypeDomaineHebdomadaire attendu;
    };
    const Cas cas[] = {
        {Annee(), Domaine({2, 4, 8, 52})},
        {Domaine({2, 6, 7}), Domaine({2})},
        {Domaine({}), Domaine({})},
        {Domaine({0, 3, 53, 55}), Domaine({})},
    };
    for (const Cas& c : cas) {
        TypeDomaineHebdomadaire resultat = Domaine({1, 3, 5, 0, 55});  // replaced whole
        a.DomaineValeursPositives(c.domaine, resultat);
        EXPECT_EQ(resultat, c.attendu);

        TypeDomaineHebdomadaire memeObjet = c.domaine;
        a.DomaineValeursPositives(memeObjet, memeObjet);
        EXPECT_EQ(memeObjet, c.attendu) << "result in the set it reads";
    }

    TFixedArrayOfValeurHebdomadaire b;
    b.AffecterDomaine(5, Domaine({2, 4}));
    TypeDomaineHebdomadaire resultat;
    b.DomaineValeursPositives(Annee(), resultat);
    EXPECT_EQ(resultat, Domaine({2, 4}));
    b.AffecterDomaine(-1, Annee());
    b.DomaineValeursPositives(Annee(), resultat);
    EXPECT_EQ(resultat, Domaine({})) << "-1 is not positive";
}

TEST(TFixedArrayOfValeurHebdomadaire, ReadsBackByClassNameAndTracesUnderItsName) {
    InitialiserModuleValeurHebdomadaire();
    InitialiserModuleValeurHebdomadaire();
    EXPECT_EQ(TGestionnaireNomsDeClasse::Trouver("TFixedArrayOfValeurHebdomadaire"),
              TFixedArrayOfValeurHebdomadaire::Classe());

    TFixedArrayOfValeurHebdomadaire a;
    a.AffecterDomaine(-7, Domaine({1, 26, 52}));
    TBinaryFormatter ecrivain(nullptr, nullptr, false);
    ecrivain.EcrireObjet(&a, nullptr);
    const std::vector<uint8_t> octets(ecrivain.GetMemoire(), ecrivain.GetMemoire() + ecrivain.GetTaille());
    const std::string nom = "TFixedArrayOfValeurHebdomadaire";
    EXPECT_NE(std::search(octets.begin(), octets.end(), nom.begin(), nom.end()), octets.end());

    plateforme::TMemoryBlockStream flux(octets.data(), static_cast<int64_t>(octets.size()));
    TBinaryFormatter lecteur(&flux, nullptr, false);
    std::unique_ptr<TFixedArrayOfValeurHebdomadaire> relu(
        LireObjetDe<TFixedArrayOfValeurHebdomadaire>(lecteur, nullptr));
    ASSERT_NE(relu, nullptr);
    EXPECT_EQ(relu->GetNombreTotalElements(), 52);
    EXPECT_EQ(NonNulles(*relu), (Semaines{{1, -7}, {26, -7}, {52, -7}}));

    TCustomTraceur traceur;
    const std::string trace = a.Tracer(false, &traceur);
    EXPECT_EQ(trace.rfind("TFixedArrayOfValeurHebdomadaire\r\n", 0), 0u) << trace;
    EXPECT_NE(trace.find("  INTEGER\r\n    Valeur = -7\r\n"), std::string::npos) << trace;
}

}  // namespace

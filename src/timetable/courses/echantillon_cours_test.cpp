// The sample base's courses read into the replica: no record refused, each row's fields equal those its
// manifest lists (references as the referenced row's table and number, the memo and the site by their
// identifiers); then the course pass repairs the courses without duration and leaves the others as read.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "timetable/base/echantillon_test.h"
#include "timetable/courses/passe_cours.h"
#include "timetable/courses/services_cours.h"
#include "timetable/courses/vel_cours.h"
#include "timetable/parameters/grille.h"
#include "timetable/sites/sites.h"

namespace {

using echantillon::Date;
using echantillon::Semaines;
using echantillon::TChamps;

std::string Ref(std::int32_t Indice, uint32_t Enregistrement) {
    return echantillon::Reference(Indice, Enregistrement);
}

TChamps ChampsCours(const TypeArticleCours& r) {
    auto N = [](std::int64_t v) { return std::to_string(v); };
    return {{"genre", N(r.Genre)},
            {"etat", N(r.Etat)},
            {"domaine", Semaines(r.Domaine)},
            {"domainePotentiel", Semaines(r.DomainePotentiel)},
            {"semainesAuChoix", N(r.SemainesAuChoix)},
            {"optionsCours", N(r.OptionsCours)},
            {"modeCours", N(r.ModeCours)},
            {"place", N(r.Place)},
            {"duree", N(r.Duree)},
            {"nombreSemainesVoulu", N(r.NombreSemainesVoulu)},
            {"matiere", Ref(11, r.Matiere)},
            {"ponderation1", Ref(1, r.Ponderation1)},
            {"ponderation2", Ref(1, r.Ponderation2)},
            {"typologie", Ref(10, r.Typologie)},
            {"regroupement", Ref(25, r.Regroupement)},
            {"protege", N(r.Protege)},
            {"codeProtection", r.CodeProtection.Texte()},
            {"memo", N(IdentifiantMemoCours(r.Memo))},
            {"codeModificateur", r.CodeModificateur.Texte()},
            {"dateModification", Date(r.DateModification)},
            {"site", N(ObtenirSites().IdentifiantSite(r.Site))}};
}

TEST(EchantillonCours, RowsEqualTheManifest) {
    TVelNetBase base;
    CompteursTables().fill(0);
    ASSERT_NO_FATAL_FAILURE(echantillon::Charger(base, "echantillon_cours"));

    int lignes = 0;
    for (const std::string& ligne : echantillon::LignesManifeste()) {
        std::istringstream l(ligne);
        std::string mot, tag, symbole;
        uint32_t article = 0;
        l >> mot >> tag >> article >> symbole;
        if (mot != "row" || tag != ".CRS") continue;
        ++lignes;
        ASSERT_TRUE(ChercherCoursParNumero(article)) << symbole;
        const TChamps attendus = echantillon::LireChamps(l);
        const TChamps lus = ChampsCours(*LigneCours());
        for (const auto& [nom, valeur] : attendus) {
            auto it = lus.find(nom);
            ASSERT_NE(it, lus.end()) << symbole << " " << nom;
            EXPECT_EQ(it->second, valeur) << symbole << " " << nom;
        }
    }
    EXPECT_GT(lignes, 0);
    EXPECT_EQ(XiNombreArticles(VelCours::Table), static_cast<uint32_t>(lignes));

    // The course pass: the sample's courses without duration get a day of places and state 0, the others
    // stay as read.
    std::vector<TypeArticleCours> avant;
    for (XiPremier(VelCours::Table, 0); XiStatut > 0; XiSuivant(VelCours::Table, 0))
        avant.push_back(*LigneCours());
    RevaliderPlacesCoursApresChargement();
    int repares = 0;
    for (const TypeArticleCours& a : avant) {
        ASSERT_TRUE(ChercherCoursParNumero(static_cast<uint32_t>(a.Numero)));
        TypeArticleCours attendu = a;
        if (a.Duree == 0) {
            ++repares;
            attendu.Duree = Grille().PlacesParJour;
            attendu.Etat = 0;
            attendu.Marque2 = 1;
        }
        EXPECT_EQ(std::memcmp(LigneCours(), &attendu, sizeof attendu), 0) << a.Numero;
    }
    EXPECT_GT(repares, 0);
    echantillon::Liberer("echantillon_cours");
}

}  // namespace

// The sample base's courses read into the replica: no record refused, each row's fields equal those its
// manifest lists (references as the referenced row's table and number, the memo and the site by their
// identifiers); then the course pass repairs the courses without duration and leaves the others as read.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "clientserver/data/net_base.h"
#include "platform/flux_memoire.h"
#include "timetable/base/tables_replique.h"
#include "timetable/base/vel_net_base.h"
#include "timetable/courses/passe_cours.h"
#include "timetable/courses/services_cours.h"
#include "timetable/courses/vel_cours.h"
#include "timetable/parameters/grille.h"
#include "timetable/resources/references_reseau.h"
#include "timetable/sites/sites.h"

namespace {

using TChamps = std::map<std::string, std::string>;

std::vector<uint8_t> Lire(const std::filesystem::path& P) {
    std::ifstream f(P, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

TChamps Champs(std::istream& L) {
    TChamps c;
    std::string nom;
    char ch = 0;
    while (L >> std::ws && L.get(ch)) {
        if (ch != '=') {
            nom += ch;
            continue;
        }
        L.get(ch);
        std::string valeur;
        while (L.get(ch) && ch != '"') {
            if (ch == '\\') L.get(ch);
            valeur += ch;
        }
        c[nom] = valeur;
        nom.clear();
    }
    return c;
}

std::string Ref(std::int32_t Indice, uint32_t Enregistrement) {
    const uint32_t n = ReferenceDEnregistrement(Indice, Enregistrement);
    return n == 0 ? "0"
                  : std::string(kTablesReplique[static_cast<size_t>(Indice)].Tag) + "@" + std::to_string(n);
}

// Runs of weeks 1..52 as "a-b,c".
std::string Semaines(const TypeDomaineHebdomadaire& D) {
    std::string t;
    for (int s = 1; s <= 52;) {
        if (!D.Contient(s)) {
            ++s;
            continue;
        }
        int fin = s;
        while (fin + 1 <= 52 && D.Contient(fin + 1))
            ++fin;
        if (!t.empty()) t += ',';
        t += std::to_string(s);
        if (fin > s) t += "-" + std::to_string(fin);
        s = fin + 1;
    }
    return t;
}

// The civil date of a day count from 1899-12-30, as "yyyy-mm-dd".
std::string Date(double D) {
    const long jours = static_cast<long>(D) - 25569 + 719468;
    const long ere = (jours >= 0 ? jours : jours - 146096) / 146097;
    const long je = jours - ere * 146097;
    const long ae = (je - je / 1460 + je / 36524 - je / 146096) / 365;
    const long ja = je - (365 * ae + ae / 4 - ae / 100);
    const long mp = (5 * ja + 2) / 153;
    const long jour = ja - (153 * mp + 2) / 5 + 1;
    const long mois = mp < 10 ? mp + 3 : mp - 9;
    const long annee = ae + ere * 400 + (mois <= 2 ? 1 : 0);
    char texte[32];
    std::snprintf(texte, sizeof texte, "%04ld-%02ld-%02ld", annee, mois, jour);
    return texte;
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
    const std::filesystem::path dossier = TV_ECHANTILLON;
    const std::vector<uint8_t> flux = Lire(dossier / "DEMO.flux");
    ASSERT_GT(flux.size(), 256u);
    ServicesCours() = TServicesCours{};
    TVelNetBase base;
    DefinirNetBaseZero(&base);
    CompteursTables().fill(0);
    plateforme::TMemoryStream entree;
    entree.Write(flux.data(), static_cast<int64_t>(flux.size()));
    entree.SetPosition(0);
    const std::filesystem::path donnees = std::filesystem::temp_directory_path() / "echantillon_cours";
    ASSERT_EQ(LireBaseDepuisFlux(base, entree, donnees.string()), nullptr);

    int lignes = 0;
    std::ifstream manifeste(dossier / "DEMO.manifeste.txt");
    std::string ligne;
    while (std::getline(manifeste, ligne)) {
        std::istringstream l(ligne);
        std::string mot, tag, symbole;
        uint32_t article = 0;
        l >> mot >> tag >> article >> symbole;
        if (mot != "row" || tag != ".CRS") continue;
        ++lignes;
        ASSERT_TRUE(ChercherCoursParNumero(article)) << symbole;
        const TChamps attendus = Champs(l);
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
    LibererTablesReplique();
    DefinirNetBaseZero(nullptr);
}

}  // namespace

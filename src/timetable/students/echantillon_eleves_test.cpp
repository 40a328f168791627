// The sample base read into the replica: every row of the students and enrolments tables equals the fields
// its manifest lists (texts, the birth date as yyyy-mm-dd, references as the referenced row's number).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "clientserver/data/net_base.h"
#include "platform/flux_memoire.h"
#include "platform/texte_cp1252.h"
#include "timetable/base/tables_replique.h"
#include "timetable/base/vel_net_base.h"
#include "timetable/calendar/methodes_calendrier.h"
#include "timetable/reference/unite_reference.h"
#include "timetable/resources/references_reseau.h"
#include "timetable/students/eleve.h"
#include "timetable/students/relation_eleve.h"

namespace {

std::vector<uint8_t> Lire(const std::filesystem::path& P) {
    std::ifstream f(P, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

std::string Texte(const std::string& Cp1252) {
    return plateforme::Cp1252VersUtf8(Cp1252);
}

// A reference as the manifest writes it: "0", or the referenced table's tag, "@" and the row's number.
std::string Reference(std::int32_t Indice, std::int32_t Enregistrement) {
    const std::uint32_t numero = ReferenceDEnregistrement(Indice, static_cast<std::uint32_t>(Enregistrement));
    if (numero == 0) return "0";
    return std::string(kTablesReplique[static_cast<std::size_t>(Indice)].Tag) + "@" + std::to_string(numero);
}

std::string Date(double D) {
    if (!(D > 0.0)) return "0";
    const TDateCivile c = DecoderDate(D);
    char texte[16];
    std::snprintf(texte, sizeof texte, "%04d-%02d-%02d", c.Annee, c.Mois, c.Jour);
    return texte;
}

std::map<std::string, std::string> ChampsEleve(const TypeArticleEleve& l) {
    return {
        {"identifiant", std::to_string(l.Identifiant)},
        {"identifiantTexte", Texte(l.IdentifiantTexte.Texte())},
        {"nom", Texte(l.Nom.Texte())},
        {"prenom", Texte(l.Prenom.Texte())},
        {"lieu1", Reference(6, l.Lieu1)},
        {"dateNaissance", Date(l.DateNaissance)},
        {"lieu2", Reference(6, l.Lieu2)},
        {"pays", Reference(5, l.Pays)},
        {"modaliteAdmission", Reference(4, l.ModaliteAdmission)},
        {"codeEleve", Texte(l.CodeEleve.Texte())},
        {"codeUtilisateur", Texte(l.CodeUtilisateur.Texte())},
    };
}

std::map<std::string, std::string> ChampsRelation(const TypeArticleRelationEleve& l) {
    return {
        {"genre", std::to_string(l.Genre)},
        {"ressource", Reference(18, l.Ressource)},
        {"eleve", Reference(7, l.Eleve)},
    };
}

TEST(EchantillonEleves, RowsEqualTheManifest) {
    const std::filesystem::path dossier = TV_ECHANTILLON;
    const std::vector<uint8_t> flux = Lire(dossier / "DEMO.flux");
    ASSERT_GT(flux.size(), 256u);
    TVelNetBase base;
    DefinirNetBaseZero(&base);
    plateforme::TMemoryStream entree;
    entree.Write(flux.data(), static_cast<int64_t>(flux.size()));
    entree.SetPosition(0);
    const std::filesystem::path donnees = std::filesystem::temp_directory_path() / "echantillon_eleves";
    ASSERT_EQ(LireBaseDepuisFlux(base, entree, donnees.string()), nullptr);

    std::ifstream manifeste(dossier / "DEMO.manifeste.txt");
    const std::regex champ(R"re((\w+)="([^"]*)")re");
    std::string ligne;
    std::map<std::string, int> lignes;
    while (std::getline(manifeste, ligne)) {
        std::istringstream l(ligne);
        std::string mot, tag;
        std::uint32_t numero = 0;
        l >> mot >> tag >> numero;
        if (mot != "row" || (tag != ".ELE" && tag != ".RRE")) continue;
        SCOPED_TRACE(ligne);
        std::map<std::string, std::string> obtenus;
        if (tag == ".ELE") {
            ASSERT_TRUE(ChercherEleveParNumero(numero));
            obtenus = ChampsEleve(*UEleve::Ligne());
            EXPECT_EQ(UEleve::Ligne()->IndicateurLocal1, 1);
        } else {
            ASSERT_TRUE(TUniteReference<URelationEleve>::TrouverParNumero(numero));
            obtenus = ChampsRelation(*URelationEleve::Ligne());
        }
        int compares = 0;
        for (auto it = std::sregex_iterator(ligne.begin(), ligne.end(), champ); it != std::sregex_iterator();
             ++it) {
            const std::string nom = (*it)[1], valeur = (*it)[2];
            const auto o = obtenus.find(nom);
            ASSERT_NE(o, obtenus.end()) << nom;
            EXPECT_EQ(o->second, valeur) << nom;
            ++compares;
        }
        EXPECT_EQ(compares, static_cast<int>(obtenus.size()));
        ++lignes[tag];
    }
    EXPECT_EQ(lignes[".ELE"], static_cast<int>(XiNombreArticles(UEleve::Table)));
    EXPECT_EQ(lignes[".RRE"], static_cast<int>(XiNombreArticles(URelationEleve::Table)));
    EXPECT_GT(lignes[".ELE"], 2);
    EXPECT_GT(lignes[".RRE"], 2);

    LibererTablesReplique();
    DefinirNetBaseZero(nullptr);
    std::filesystem::remove_all(donnees);
}

}  // namespace

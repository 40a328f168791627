// The sample base read into the replica: every row of the students and enrolments tables equals the fields
// its manifest lists (texts, the birth date as yyyy-mm-dd, references as the referenced row's number).
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "platform/text/texte_cp1252.h"
#include "timetable/base/echantillon_test.h"
#include "timetable/calendar/methodes_calendrier.h"
#include "timetable/reference/unite_reference.h"
#include "timetable/students/eleve.h"
#include "timetable/students/relation_eleve.h"

namespace {

// The row's texts are CP1252; they are turned into UTF-8 to compare with the manifest.
std::string Texte(const std::string& Cp1252) {
    return plateforme::Cp1252VersUtf8(Cp1252);
}

// A reference as the manifest writes it: "0", or the referenced table's tag, "@" and the row's number.
std::string Reference(std::int32_t Indice, std::int32_t Enregistrement) {
    // The row stores record numbers signed; they are cast for echantillon::Reference.
    return echantillon::Reference(Indice, static_cast<std::uint32_t>(Enregistrement));
}

std::string Date(double D) {
    // A date not above 0, or not a number (the negated comparison is true for it), writes "0".
    if (!(D > 0.0)) return "0";
    const TDateCivile c = DecoderDate(D);
    char texte[16];
    std::snprintf(texte, sizeof texte, "%04d-%02d-%02d", c.Annee, c.Mois, c.Jour);
    return texte;
}

// The expected texts keyed by the manifest's field names; the flag written as publie is
// IndicateurEleve3.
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
        {"publie", std::to_string(l.IndicateurEleve3)},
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
    TVelNetBase base;
    ASSERT_NO_FATAL_FAILURE(echantillon::Charger(base, "echantillon_eleves"));

    std::map<std::string, int> lignes;
    // Each manifest line of the two tables, with its table tag and the row's number; the row is
    // found by that number.
    for (const auto& [ligne, tag, numero] : echantillon::LignesDesTables({".ELE", ".RRE"})) {
        SCOPED_TRACE(ligne);
        std::map<std::string, std::string> obtenus;
        if (tag == ".ELE") {
            ASSERT_TRUE(ChercherEleveParNumero(numero));
            obtenus = ChampsEleve(*UEleve::Ligne());
            // Every row read from the sample carries the local indicator 1, the value NetVersLigne
            // gives a created row.
            EXPECT_EQ(UEleve::Ligne()->IndicateurLocal1, 1);
        } else {
            ASSERT_TRUE(TUniteReference<URelationEleve>::TrouverParNumero(numero));
            obtenus = ChampsRelation(*URelationEleve::Ligne());
        }
        int compares = 0;
        ASSERT_NO_FATAL_FAILURE(echantillon::Comparer(echantillon::ChampsDeLigne(ligne), obtenus, compares));
        // Every field built here must have been compared with the manifest line.
        EXPECT_EQ(compares, static_cast<int>(obtenus.size()));
        ++lignes[tag];
    }
    // The per-tag line counts equal the table sizes, so no row is missing from the manifest; the
    // counts above 2 keep a near-empty sample from passing.
    EXPECT_EQ(lignes[".ELE"], static_cast<int>(XiNombreArticles(UEleve::Table)));
    EXPECT_EQ(lignes[".RRE"], static_cast<int>(XiNombreArticles(URelationEleve::Table)));
    EXPECT_GT(lignes[".ELE"], 2);
    EXPECT_GT(lignes[".RRE"], 2);

    // Frees the sample loaded under the same name at the start.
    echantillon::Liberer("echantillon_eleves");
}

}  // namespace

// The web publication flag on every path that names a resource or a student, over the sample base (its rows
// not published on the web: the teacher LEROY, the room "Salle C301", the diploma "L2 Chimie", the group
// "L2 tous", the part "Groupe 3" of L1INFO and the student LAMBERT; the course CHIMIE of PETIT names the
// first four with the room "Salle B201", the course ANG1 names LEROY with "Salle A101"). Each path is walked
// with a published row, which it must name, and an unpublished one, which it must not: the lists of the
// spaces, the teachers' identification list (forced), the direct pages' lookups, the direct exports, the
// timetable contents, the course cards, the sessions of a course, the selection lists, and the answers about
// an unpublished displayed row.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include "app/publication/donnees_replique.h"
#include "clientserver/data/net_base.h"
#include "clientserver/dataclient/essai_client_identifie_test.h"
#include "dataengines/xi/xi.h"
#include "platform/streams/flux_memoire.h"
#include "timetable/base/vel_net_base.h"
#include "timetable/reference/essai_reference_test.h"  // TModuleFrancais
#include "timetable/resources/ressource.h"
#include "timetable/students/eleve.h"
#include "webserver/publishing/export_direct.h"
#include "webserver/publishing/sessions/composeurs_publication.h"
#include "webserver/spacesettings/arbre_publication.h"
#include "webserver/spacesettings/sources_publication.h"
#include "webserver/spacesettings/sources_replique.h"
#include "webserver/spacesettings/table_publication.h"
#include "webserver/xml/xml_donnees.h"
#include "webserver/xml/xml_donnees_modele_produit.h"

namespace {

constexpr int kCoursAng1 = 1020;    // network numbers of the sample's courses
constexpr int kCoursChimie = 1632;  // PETIT, L2 Chimie, L2 tous, Salle C301, Salle B201: Thursday, place 72

std::string LireTout(const std::filesystem::path& P) {
    std::ifstream f(P, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

class DrapeauPublication : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(francais_.Installe);
        const std::string flux = LireTout(std::filesystem::path(TV_ECHANTILLON) / "DEMO.flux");
        ASSERT_GT(flux.size(), 256u);
        InstallerTablePublication();
        DefinirNetBaseZero(&base_);
        plateforme::TMemoryStream entree;
        entree.Write(flux.data(), static_cast<std::int64_t>(flux.size()));
        entree.SetPosition(0);
        const auto donnees = std::filesystem::temp_directory_path() / "drapeau_publication";
        ASSERT_EQ(LireBaseDepuisFlux(base_, entree, donnees.string()), nullptr);
        client_.emplace(true);
        InitialiserParametresPublication();
        InstallerComposeursPublication(c_, nullptr);
    }
    void TearDown() override {
        client_.reset();
        DefinirNetBaseZero(nullptr);
    }

    // The record number of the resource (kind as the replica numbers it) or the student of that name.
    static std::int32_t Ressource(const std::string& Nom) {
        for (std::uint32_t n = 1; XiLireNumero(URessource::Table, n); ++n)
            if (URessource::Ligne()->Nom.Texte() == Nom) return static_cast<std::int32_t>(n);
        ADD_FAILURE() << Nom;
        return 0;
    }
    static std::int32_t Eleve(const std::string& Nom) {
        for (std::uint32_t n = 1; XiLireNumero(UEleve::Table, n); ++n)
            if (UEleve::Ligne()->Nom.Texte() == Nom) return static_cast<std::int32_t>(n);
        ADD_FAILURE() << Nom;
        return 0;
    }

    // The answer of a composer of the dispatcher's table to typed integer parameters (and texts).
    std::string Appeler(const TComposeurXml& Composeur,
                        std::initializer_list<std::pair<const char*, int>> Entiers,
                        std::initializer_list<std::pair<const char*, const char*>> Textes = {}) const {
        TDocumentXml requete = TXmlDonnees::CreerDocument("<Requete/>", "", false);
        pugi::xml_node r = requete->document_element();
        for (const auto& [nom, valeur] : Entiers)
            TXmlDonneesModeleProduit::AjouterEntier(r, nom, valeur);
        for (const auto& [nom, valeur] : Textes)
            TXmlDonneesModeleProduit::AjouterChaine(r, nom, valeur);
        if (Force) TXmlDonneesModeleProduit::AjouterBooleen(r, "AvecPublicationForcee", true);
        TDocumentXml reponse = TXmlDonnees::CreerDocument("<Reponse/>", "", false);
        Composeur(Contexte, r, reponse->document_element());
        std::ostringstream texte;
        reponse->document_element().print(texte, "", pugi::format_raw);
        return texte.str();
    }
    // A list of the kind (0 teachers, 1 diplomas, 2 students, 3 rooms) by name, filter "*".
    std::string Liste(int Genre) const {
        return Appeler(c_.ListeRessources, {{"GenreRecherche", 1}, {"GenreRessource", Genre}},
                       {{"NomRessource", "*"}});
    }
    std::string EmploiDuTemps(int Genre, std::int32_t Numero, int Semaine = 1) const {
        return Appeler(c_.EmploiDuTempsListe, {{"GenreRessource", Genre},
                                               {"NumeroRessource", Numero},
                                               {"NumeroSemaine", Semaine},
                                               {"GenreAffichageKRN", 1}});
    }
    std::string Fiche(int Genre, std::int32_t Affichee, int Cours) const {
        return Appeler(c_.FicheCours, {{"GenreRessource", Genre},
                                       {"NumeroCours", Cours},
                                       {"NumeroSemaine", 1},
                                       {"RechercheNumeroRessource", Affichee}});
    }
    static std::string Texte(const std::optional<std::int32_t>& N) { return N ? "found" : "none"; }

    essai_reference::TModuleFrancais francais_;
    TVelNetBase base_;
    std::optional<essai_client_identifie::TClientNonConnecte> client_;
    TComposeursXml c_;
    TContexteComposition Contexte = [] {
        TContexteComposition c;
        c.Espace = 1;  // the students' space
        return c;
    }();
    bool Force = false;
};

TEST_F(DrapeauPublication, EveryPathNamesThePublishedRowAndNeverTheUnpublishedOne) {
    TDonneesPubliees d;
    const auto exporter = [&d](int Genre) { return ComposerExportDirect(Genre, d); };
    struct Chemin {
        const char* Nom;
        std::function<std::string()> Reponse;
        const char* Publie;
        std::vector<const char*> NonPublies;
    };
    const std::int32_t petit = Ressource("PETIT");
    const std::int32_t anglais = Ressource("Anglais renforc\xe9");
    const Chemin chemins[] = {
        // The lists of the spaces.
        {"teachers' list", [&] { return Liste(0); }, "MARTIN", {"LEROY"}},
        {"diplomas' list", [&] { return Liste(1); }, "L1 Informatique", {"L2 Chimie"}},
        {"students' list", [&] { return Liste(2); }, "BERNARD", {"LAMBERT"}},
        {"rooms' list", [&] { return Liste(3); }, "Salle B201", {"Salle C301"}},
        {"rooms' list asked forced",
         [&] {
             Force = true;
             return Liste(3);
         },
         "Salle B201",
         {"Salle C301"}},
        // The direct pages find published rows only.
        {"teacher's page",
         [&] {
             return Texte(d.RessourceParNom(GR_Enseignant, "MARTIN")) +
                    Texte(d.RessourceParNom(GR_Enseignant, "LEROY")) +
                    Texte(d.RessourceParIdentifiant(GR_Enseignant, "LEROY"));
         },
         "foundnonenone",
         {}},
        {"diploma's page",
         [&] {
             return Texte(d.RessourceParIdentifiant(GR_Diplome, "L1INFO")) +
                    Texte(d.RessourceParNom(GR_Diplome, "L2 Chimie")) +
                    Texte(d.RessourceParIdentifiant(GR_Diplome, "L2CHIM"));
         },
         "foundnonenone",
         {}},
        {"room's page",
         [&] {
             return Texte(d.RessourceParIdentifiant(GR_Salle, "B201")) +
                    Texte(d.RessourceParNom(GR_Salle, "Salle C301")) +
                    Texte(d.RessourceParIdentifiant(GR_Salle, "C301"));
         },
         "foundnonenone",
         {}},
        {"student's page",
         [&] {
             return Texte(d.EleveParIdentifiant("e2024001")) + Texte(d.EleveParNom("LAMBERT")) +
                    Texte(d.EleveParIdentifiant("e2024005"));
         },
         "foundnonenone",
         {}},
        // The names that title the direct pages.
        {"direct pages' titles",
         [&] {
             return d.NomRessourcePubliee(Ressource("MARTIN")) + "|" +
                    d.NomRessourcePubliee(Ressource("LEROY")) + "|" + d.NomElevePublie(Eleve("BERNARD")) +
                    "|" + d.NomElevePublie(Eleve("LAMBERT")) + "|" + d.NomRessourcePubliee(0) +
                    d.NomElevePublie(-1);
         },
         "MARTIN||BERNARD Alice||",
         {"LEROY", "LAMBERT"}},
        // The direct exports.
        {"diplomas' export", [&] { return exporter(0); }, "L1 Informatique", {"L2 Chimie", "Groupe 3"}},
        {"students' export", [&] { return exporter(1); }, "BERNARD", {"LAMBERT"}},
        {"teachers' export", [&] { return exporter(2); }, "MARTIN", {"LEROY"}},
        {"rooms' export", [&] { return exporter(3); }, "Salle B201", {"Salle C301"}},
        {"student lists' export", [&] { return exporter(4); }, "L1 Informatique", {"L2 Chimie"}},
        {"students of L1INFO",
         [&] { return ExporterListeEtudiantsDiplome("L1INFO", d); },
         "BERNARD",
         {"LAMBERT"}},
        {"students of L2CHIM",
         [&] { return ExporterListeEtudiantsDiplome("L2CHIM", d) + "</LISTE>"; },
         "<LISTE>\r\n</LISTE>",
         {"<ETUDIANT>"}},
        // Timetable contents, course cards and the sessions of a course.
        {"PETIT's timetable",
         [&] { return EmploiDuTemps(0, petit); },
         "Salle B201",
         {"Salle C301", "L2 Chimie", "L2 tous"}},
        {"the option's timetable", [&] { return EmploiDuTemps(1, anglais); }, "Salle A101", {"LEROY"}},
        {"card of CHIMIE",
         [&] { return Fiche(0, petit, kCoursChimie); },
         "Salle B201",
         {"Salle C301", "L2 Chimie", "L2 tous"}},
        {"card of ANG1", [&] { return Fiche(1, anglais, kCoursAng1); }, "Salle A101", {"LEROY"}},
        {"sessions of CHIMIE",
         [&] {
             return Appeler(c_.ListeSeances, {{"NumeroCours", kCoursChimie}});
         },
         "Salle B201",
         {"Salle C301", "L2 Chimie", "L2 tous"}},
        // The selection lists of a diploma and of a student.
        {"L1INFO's parts",
         [&] {
             return Appeler(c_.ListeDeTDEtOptions,
                            {{"GenreRessource", 1}, {"NumeroRessource", Ressource("L1 Informatique")}});
         },
         "Groupe 2",
         {"Groupe 3"}},
        {"MOREAU's parts",
         [&] {
             return Appeler(c_.ListeDeTDEtOptions,
                            {{"GenreRessource", 2}, {"NumeroRessource", Eleve("MOREAU")}});
         },
         "Groupe 2",
         {"Groupe 3"}},
    };
    for (const Chemin& c : chemins) {
        SCOPED_TRACE(c.Nom);
        Force = false;
        const std::string r = c.Reponse();
        EXPECT_NE(r.find(c.Publie), std::string::npos) << r;
        for (const char* n : c.NonPublies)
            EXPECT_EQ(r.find(n), std::string::npos) << n << " in " << r;
    }
}

// Forced publication lists the unpublished teachers for the identification of the teachers' space, and
// nowhere else.
TEST_F(DrapeauPublication, TheTeachersIdentificationListsEveryTeacher) {
    Force = true;
    Contexte.Espace = 0;
    EXPECT_NE(Liste(0).find("LEROY"), std::string::npos);
    Contexte.Espace = 1;
    EXPECT_EQ(Liste(0).find("LEROY"), std::string::npos);
}

// The answers about a displayed row that is not published are empty; the authenticated teacher still sees
// his own timetable.
TEST_F(DrapeauPublication, AnUnpublishedDisplayedRowAnswersNothing) {
    const std::int32_t leroy = Ressource("LEROY"), martin = Ressource("MARTIN");
    const std::int32_t c301 = Ressource("Salle C301"), b201 = Ressource("Salle B201");
    const std::int32_t chimie = Ressource("L2 Chimie"), info = Ressource("L1 Informatique");
    const std::int32_t lambert = Eleve("LAMBERT"), bernard = Eleve("BERNARD");
    const std::int32_t groupe3 = Ressource("Groupe 3"), groupe1 = Ressource("Groupe 1");
    const std::string vide = "<Reponse/>";
    struct Cas {
        const char* Nom;
        std::function<std::string(bool Publie)> Reponse;
    };
    const Cas cas[] = {
        {"teacher's timetable", [&](bool p) { return EmploiDuTemps(0, p ? martin : leroy); }},
        {"room's timetable", [&](bool p) { return EmploiDuTemps(3, p ? b201 : c301); }},
        {"room's grid",
         [&](bool p) {
             return Appeler(c_.EmploiDuTempsGrille, {{"GenreRessource", 3},
                                                     {"NumeroRessource", p ? b201 : c301},
                                                     {"NumeroSemaine", 1},
                                                     {"GenreAffichageKRN", 2}});
         }},
        {"diploma's presence",
         [&](bool p) {
             return Appeler(c_.DomaineDePresence,
                            {{"GenreRessource", 1}, {"NumeroRessource", p ? info : chimie}});
         }},
        {"diploma's selection list",
         [&](bool p) {
             return Appeler(c_.ListeDeTDEtOptions,
                            {{"GenreRessource", 1}, {"NumeroRessource", p ? info : chimie}});
         }},
        {"student's presence",
         [&](bool p) {
             return Appeler(c_.DomaineDePresence,
                            {{"GenreRessource", 2}, {"NumeroRessource", p ? bernard : lambert}});
         }},
        {"student's timetable", [&](bool p) { return EmploiDuTemps(2, p ? bernard : lambert, 2); }},
        {"a part in a student's list",
         [&](bool p) {
             return Appeler(c_.DomaineDePresence, {{"GenreRessource", 2},
                                                   {"NumeroRessource", p ? groupe1 : groupe3},
                                                   {"PositionRessource", 1}});
         }},
        {"card seen from a room", [&](bool p) { return Fiche(3, p ? b201 : c301, kCoursChimie); }},
        {"multiple course of a room",
         [&](bool p) {
             return Appeler(c_.KRNCoursMultiple, {{"GenreRessource", 3},
                                                  {"NumeroRessource", p ? b201 : c301},
                                                  {"NumeroSemaine", 1},
                                                  {"Debut", 72},
                                                  {"Fin", 73}});
         }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        EXPECT_NE(c.Reponse(true), vide);
        EXPECT_EQ(c.Reponse(false), vide);
    }
    // LEROY, authenticated in the teachers' space, sees his own timetable and no other unpublished one.
    Contexte.Espace = 0;
    Contexte.Authentifie = true;
    Contexte.NumeroRessource = leroy;
    EXPECT_NE(EmploiDuTemps(0, leroy).find("Salle A101"), std::string::npos);
    EXPECT_EQ(EmploiDuTemps(3, c301), vide);
    Contexte.Authentifie = false;
    EXPECT_EQ(EmploiDuTemps(0, leroy), vide);
}

}  // namespace

// The resource list: the labelling rules on rows given by hand, then the composer over a replica in local
// mode with the default publication tree.
#include "webserver/compose/liste_ressources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "dataengines/xi/verrou_xi.h"
#include "timetable/courses/relations/essai_relations_test.h"
#include "timetable/students/eleve.h"
#include "timetable/students/relation_eleve.h"
#include "webserver/spacesettings/arbre_publication.h"
#include "webserver/spacesettings/noeuds_publication.h"
#include "webserver/spacesettings/table_publication.h"
#include "webserver/xml/xml_donnees_modele_produit.h"

namespace {

using Xml = TXmlDonneesModeleProduit;
using Entrees = std::vector<TEntreeListeRessource>;

// Builds one row by hand. By default a row has no first name, no birth date and is published, so
// each case only spells out the fields it tests.
TLigneListeRessource L(std::uint32_t Numero, std::string Code, std::string Nom, std::string Prenom = "",
                       bool Publie = true, std::string Naissance = "") {
    TLigneListeRessource l;
    l.Numero = Numero;
    l.Code = std::move(Code);
    l.Nom = std::move(Nom);
    l.Prenom = std::move(Prenom);
    l.Publie = Publie;
    l.Naissance = std::move(Naissance);
    return l;
}

// Covers the three filter rules case by case. "*" matches any non-empty text. An empty text or an
// empty filter never matches. Any other filter must be a whole prefix, so "Adu" fails "du" and "D"
// fails the longer "du".
TEST(FiltreNomRessource, EtoileVidePrefixeEtCasse) {
    struct Cas {
        const char* Texte;
        const char* Filtre;
        bool Attendu;
    };
    const Cas cas[] = {
        {"Dupont", "*", true},
        {"", "*", false},
        {"Dupont", "", false},
        {"", "", false},
        {"Dupont", "du", true},
        {"DURAND", "du", true},
        {"Adu", "du", false},
        {"D", "du", false},
        {"dupont", "DUP", true},
        {"Dupont", "Dupont", true},
        {"Dupont", "Dupontel", false},
        {"\xC9tienne", "\xE9t", true},  // accented capitals fold like the others
        {"Etienne", "\xE9t", false},    // accents count
    };
    for (const Cas& c : cas)
        EXPECT_EQ(FiltreNomRessource(c.Texte, c.Filtre), c.Attendu) << c.Texte << " / " << c.Filtre;
}

// The labeller keeps the rows in the order given. It decides labels only from the row's own fields
// and its neighbours' codes.
TEST(EtiquetterListe, ParCodeDoublonsEtPublication) {
    const std::vector<TLigneListeRessource> lignes = {
        L(1, "ABC", "Martin", "Paul"), L(2, "ABC", "Durand", "Anne"), L(3, "DEF", "Petit", ""),
        L(4, "GHI", "", "", false),    L(5, "GHI", "", ""),           L(6, "XYZ", "Roux", "Luc", false),
    };
    // Trace without forcing: rows 1 and 2 share ABC, so each gets "(name first name)". DEF and row
    // 5's GHI stand alone. The unpublished rows 4 and 6 give no entry, yet row 4 still counts as
    // row 5's neighbour.
    EXPECT_EQ(EtiquetterListeParCode(lignes, "*", false),
              (Entrees{{"ABC (Martin Paul)", 1}, {"ABC (Durand Anne)", 2}, {"DEF", 3}, {"GHI", 5}}));
    // Forced: the unpublished rows too; a repeated code with empty names keeps the code alone.
    EXPECT_EQ(EtiquetterListeParCode(lignes, "*", true), (Entrees{{"ABC (Martin Paul)", 1},
                                                                  {"ABC (Durand Anne)", 2},
                                                                  {"DEF", 3},
                                                                  {"GHI ( )", 4},
                                                                  {"GHI", 5},
                                                                  {"XYZ", 6}}));
    // "ab" matches ABC without regard to case. The entries keep the disambiguated labels they had
    // under "*".
    EXPECT_EQ(EtiquetterListeParCode(lignes, "ab", false),
              (Entrees{{"ABC (Martin Paul)", 1}, {"ABC (Durand Anne)", 2}}));
    // An empty filter yields nothing, even when unpublished rows are forced in.
    EXPECT_TRUE(EtiquetterListeParCode(lignes, "", true).empty());
}

// Rows without a code (the sample's teachers): "*" lists them by name, any other filter leaves them out.
TEST(EtiquetterListe, ParCodeLignesSansCode) {
    // Row 3 has neither code nor name, and row 4 is unpublished; neither can appear under any
    // filter.
    const std::vector<TLigneListeRessource> lignes = {
        L(1, "", "MARTIN", "Paul"),  L(2, "", "PETIT", ""),   L(3, "", "", ""),
        L(4, "", "ROUX", "", false), L(5, "A1", "Amphi", ""), L(6, "", "DURAND", "Anne"),
    };
    // Codeless rows are labelled name then first name, or the name alone when there is no first
    // name. They stay in row order among the coded rows.
    EXPECT_EQ(EtiquetterListeParCode(lignes, "*", false),
              (Entrees{{"MARTIN Paul", 1}, {"PETIT", 2}, {"A1", 5}, {"DURAND Anne", 6}}));
    // "a" matches the code A1 only. The codeless rows never take part in prefix matching.
    EXPECT_EQ(EtiquetterListeParCode(lignes, "a", false), (Entrees{{"A1", 5}}));
    // "M" would be a prefix of "MARTIN", but codeless rows pass the filter "*" alone, so the list
    // is empty.
    EXPECT_EQ(EtiquetterListeParCode(lignes, "M", false), Entrees{});
}

// By name, the filter applies to the name. A repeated name and first name pair gets the code in
// parentheses when the row has one. Row 4 has no code, so it keeps the bare label.
TEST(EtiquetterListe, ParNomEnseignants) {
    const std::vector<TLigneListeRessource> lignes = {
        L(1, "A1", "Adu", "Zoe"),        L(2, "D1", "Dupont", "Jean"), L(3, "D2", "Dupont", "Jean"),
        L(4, "", "Dupont", "Jean"),      L(5, "D4", "Dupont", "Luc"),  L(6, "D5", "DURAND", "Eve"),
        L(7, "D6", "Durant", "", false),
    };
    // Trace with "du": Adu fails the prefix test. Dupont Luc is unique, so it carries no code.
    // DURAND matches without regard to case and has no first name. The unpublished Durant is
    // dropped.
    EXPECT_EQ(EtiquetterListeParNom(kListeEnseignants, lignes, "du", false), (Entrees{{"Dupont Jean (D1)", 2},
                                                                                      {"Dupont Jean (D2)", 3},
                                                                                      {"Dupont Jean", 4},
                                                                                      {"Dupont Luc", 5},
                                                                                      {"DURAND", 6}}));
}

TEST(EtiquetterListe, ParNomElevesEtSalles) {
    const std::vector<TLigneListeRessource> eleves = {
        L(1, "", "Bon", "Ana", true, "01/02/2003"),
        L(2, "", "Bon", "Ana", true, "05/06/2004"),
        L(3, "", "Bon", "Eli", true, "07/08/2002"),
        L(4, "", "Cher", "Max", false, ""),
    };
    // For students, a repeated name and first name is told apart by the birth date instead of the
    // code. "Bon Eli" is unique and stays bare.
    EXPECT_EQ(EtiquetterListeParNom(kListeEleves, eleves, "*", false),
              (Entrees{{"Bon Ana (01/02/2003)", 1}, {"Bon Ana (05/06/2004)", 2}, {"Bon Eli", 3}}));
    // A student alone with his name: named with his first name when his row carries one.
    const std::vector<TLigneListeRessource> seuls = {L(5, "", "Cher", "Max"), L(6, "", "Dor", "")};
    // A name without a first name gives the name alone, with no trailing space.
    EXPECT_EQ(EtiquetterListeParNom(kListeEleves, seuls, "*", false), (Entrees{{"Cher Max", 5}, {"Dor", 6}}));
    const std::vector<TLigneListeRessource> salles = {
        L(1, "S1", "Amphi"),
        L(2, "S2", "Amphi"),
        L(3, "", "Amphi"),
        L(4, "S4", "Labo"),
    };
    // For rooms, a repeated name keeps the space before the empty first name. That gives two
    // spaces before " (S1)", and a trailing space on row 3, which has no code. "Labo" is unique
    // and stays bare.
    EXPECT_EQ(EtiquetterListeParNom(kListeSalles, salles, "*", false),
              (Entrees{{"Amphi  (S1)", 1}, {"Amphi  (S2)", 2}, {"Amphi ", 3}, {"Labo", 4}}));
}

// The composer over a replica: resources, courses, relations, students and enrolments added by hand.
class ListeRessources : public essai_relations::TBaseRelations {
  protected:
    void SetUp() override {
        NumerosTables().fill(-1);
        // The publication table is installed before the base fixture sets up, and the publication
        // parameters are initialised after it. The restricted-list test then finds the "Espace"
        // and "Onglet" nodes these calls set up.
        InstallerTablePublication();
        TBaseRelations::SetUp();
        InitialiserParametresPublication();
        // The walks by kind leave out each kind's blank default row, first in their orders.
        for (TypeGenreRessource g : {GR_Enseignant, GR_Diplome, GR_Salle})
            Nommer(Ressource(g), "", "");
    }
    void TearDown() override {
        // The table routines are reset only after the base fixture has torn down its tables.
        TBaseRelations::TearDown();
        RoutinesTables() = {};
    }

    // Rewrites row R in place: code, name and publication flag. It returns R, so a call can wrap
    // Ressource(...) and yield the record number in one expression.
    std::uint32_t Nommer(std::uint32_t R, const std::string& Code, const std::string& Nom,
                         bool Publie = true) {
        EXPECT_TRUE(XiLireNumero(URessource::Table, R));
        URessource::Ligne()->Code.Affecter(Code);
        URessource::Ligne()->Nom.Affecter(Nom);
        URessource::Ligne()->Publie = Publie ? 1 : 0;
        EXPECT_TRUE(XiModifier(URessource::Table));
        return R;
    }
    std::uint32_t Eleve(std::int32_t Numero, const std::string& Nom, bool Publie = true,
                        const std::string& Code = "") {
        // The row buffer is zeroed before it is filled. Every field not set here, the birth date
        // among them, therefore reads as zero or empty, which shapes the labels checked below.
        TypeArticleEleve* l = UEleve::Ligne();
        std::memset(static_cast<void*>(l), 0, sizeof *l);
        l->Numero = Numero;
        l->Identifiant = Numero;
        l->Nom.Affecter(Nom);
        l->CodeEleve.Affecter(Code);
        l->IndicateurEleve3 = Publie ? 1 : 0;
        EXPECT_TRUE(XiAjouter(UEleve::Table));
        // Returns the number the table assigned, not the Numero argument. The tests compare
        // against this returned value.
        return XiNumeroCourant(UEleve::Table);
    }
    void Inscrire(std::uint32_t Diplome, std::uint32_t E) {
        TypeArticleRelationEleve* l = URelationEleve::Ligne();
        std::memset(static_cast<void*>(l), 0, sizeof *l);
        // Each enrolment gets its own number from the fixture's counter, starting at 1. Every
        // relation is of kind diploma.
        l->Numero = ++inscriptions_;
        l->Genre = GR_Diplome;
        l->Ressource = static_cast<std::int32_t>(Diplome);
        l->Eleve = static_cast<std::int32_t>(E);
        EXPECT_TRUE(XiAjouter(URelationEleve::Table));
    }

    // The answer's LISTE as text (the composer's parent is a fresh root).
    static std::string Composer(const std::string& Parametres, int Espace) {
        TDocumentXml requete = TXmlDonnees::CreerDocument("<R>" + Parametres + "</R>", "", false);
        TDocumentXml reponse = TXmlDonnees::CreerDocument("<A/>", "", false);
        const TPorteeLectureSeuleXi lectureSeule;  // the composer positions no table
        ComposerListeRessources(TVueReplique{}, requete->document_element(), reponse->document_element(),
                                Espace);
        std::ostringstream texte;
        // Raw format prints without indentation or line breaks, so the text can be compared byte
        // for byte with Liste.
        reponse->document_element().print(texte, "", pugi::format_raw);
        return texte.str();
    }
    // Builds one typed request child. T is the type code and the value sits in CDATA, so "*" and
    // "!!" pass unescaped.
    static std::string Param(const char* Nom, int T, const std::string& Valeur) {
        return std::string("<") + Nom + " T=\"" + std::to_string(T) + "\"><![CDATA[" + Valeur + "]]></" +
               Nom + ">";
    }
    // The expected answer: a single LISTE under the root, with its five children in the composer's
    // order. The search kind is echoed last.
    static std::string Liste(int Dimension, const std::string& Noms, const std::string& Numeros,
                             const std::string& Filtre, int Recherche) {
        return "<A><LISTE><DIMENSIONLISTE T=\"1\"><![CDATA[" + std::to_string(Dimension) +
               "]]></DIMENSIONLISTE><NOM T=\"3\"><![CDATA[" + Noms + "]]></NOM><NUMERO T=\"3\"><![CDATA[" +
               Numeros + "]]></NUMERO><ANOMRESSOURCE T=\"3\"><![CDATA[" + Filtre +
               "]]></ANOMRESSOURCE><ANUMEROGENRERECHERCHE T=\"1\"><![CDATA[" + std::to_string(Recherche) +
               "]]></ANUMEROGENRERECHERCHE></LISTE></A>";
    }

    // The source of the enrolment numbers, counted per fixture instance.
    std::int32_t inscriptions_ = 0;
};

TEST_F(ListeRessources, EnseignantsParCodeEtPublicationForcee) {
    const std::uint32_t a = Nommer(Ressource(GR_Enseignant), "DUP", "Dupont");
    const std::uint32_t b = Nommer(Ressource(GR_Enseignant), "ZED", "Zed", false);
    const std::string tous = Param("GenreRecherche", 1, "0") + Param("GenreRessource", 1, "0") +
                             Param("NomRessource", 3, "*") + Param("AvecPublicationForcee", 2, "true");
    const std::string deux = "DUP!!ZED", numeros = std::to_string(a) + "!!" + std::to_string(b);
    // Forced in the teachers' space only.
    EXPECT_EQ(Composer(tous, 0), Liste(5, deux, numeros, "*", 0));
    // Same request from the students' space: the forced flag is ignored and only the published DUP
    // is listed.
    EXPECT_EQ(Composer(tous, 1), Liste(5, "DUP", std::to_string(a), "*", 0));
    // Nor for the diplomas of the teachers' space.
    const std::uint32_t d = Nommer(Ressource(GR_Diplome), "L1", "Licence", false);
    (void)d;
    const std::string diplomes = Param("GenreRecherche", 1, "0") + Param("GenreRessource", 1, "1") +
                                 Param("NomRessource", 3, "*") + Param("AvecPublicationForcee", 2, "true");
    // The only diploma is unpublished, and the forced flag does not apply to diplomas. NOM and
    // NUMERO come back empty, while the dimension stays at 5 and the filter is echoed.
    EXPECT_EQ(Composer(diplomes, 0), Liste(5, "", "", "*", 0));
}

TEST_F(ListeRessources, ParametresAbsentsOuMauvais) {
    const std::uint32_t dup = Nommer(Ressource(GR_Enseignant), "DUP", "Dupont");
    // No parameter: by code, teachers, empty filter: an empty list.
    EXPECT_EQ(Composer("", 0), Liste(5, "", "", "", 0));
    // A search kind above 1 appends nothing; a resource kind above 3 an empty list.
    EXPECT_EQ(Composer(Param("GenreRecherche", 1, "2"), 0), "<A/>");
    // Resource kind 9 by name gives an empty LISTE. Its dimension is the by-name minimum of 10 and
    // its echoed search kind is 1.
    EXPECT_EQ(Composer(Param("GenreRecherche", 1, "1") + Param("GenreRessource", 1, "9") +
                           Param("NomRessource", 3, "*"),
                       0),
              Liste(10, "", "", "*", 1));
    // Negative and huge numbers, untyped values.
    EXPECT_EQ(Composer(Param("GenreRecherche", 1, "-1") + Param("NomRessource", 3, "*"), 0),
              Composer(Param("NomRessource", 3, "*"), 0));
    // A GenreRecherche typed as text (T=3) is mistyped, reads as 0, and gives the list by code.
    EXPECT_EQ(Composer(Param("GenreRecherche", 3, "1") + Param("NomRessource", 3, "*"), 0),
              Liste(5, "DUP", std::to_string(dup), "*", 0));
}

// Students listed by their student code, in code order; unpublished ones left out.
TEST_F(ListeRessources, ElevesParCode) {
    const std::uint32_t b = Eleve(1, "Bon", true, "E002");
    const std::uint32_t a = Eleve(2, "Zola", true, "E001");
    Eleve(3, "Cache", false, "E003");
    const std::uint32_t s = Eleve(4, "Sans", true, "");
    const auto requete = [](const std::string& Filtre) {
        return Param("GenreRecherche", 1, "0") + Param("GenreRessource", 1, "2") +
               Param("NomRessource", 3, Filtre);
    };
    // Order is by student code, with the codeless Sans first and labelled by its name. The
    // unpublished E003 is missing.
    EXPECT_EQ(Composer(requete("*"), 1),
              Liste(5, "Sans!!E001!!E002",
                    std::to_string(s) + "!!" + std::to_string(a) + "!!" + std::to_string(b), "*", 0));
    // The code filter ignores case, and ANOMRESSOURCE echoes the filter as it was sent, in lower
    // case.
    EXPECT_EQ(Composer(requete("e001"), 1), Liste(5, "E001", std::to_string(a), "e001", 0));
    // E003 exists but is unpublished. In the guests' space no forced flag can bring it back, so
    // the list is empty.
    EXPECT_EQ(Composer(requete("E003"), 2), Liste(5, "", "", "E003", 0));
}

TEST_F(ListeRessources, ListesRestreintesDuProfesseur) {
    using essai_relations::Plage;
    const std::uint32_t prof = Nommer(Ressource(GR_Enseignant), "P", "Prof");
    const std::uint32_t d1 = Nommer(Ressource(GR_Diplome), "D1", "Master");
    const std::uint32_t d2 = Nommer(Ressource(GR_Diplome), "D2", "Licence");
    const std::uint32_t d3 = Nommer(Ressource(GR_Diplome), "D3", "Doctorat");
    const std::uint32_t c1 = Cours({});
    const std::uint32_t c2 = Cours({});
    // The teacher shares course c1 with d2 and course c2 with d1. d3 only meets a course the
    // teacher is not on.
    Relation(prof, c1, Plage(1, 52));
    Relation(d2, c1, Plage(1, 52));
    Relation(prof, c2, Plage(1, 52));
    Relation(d1, c2, Plage(1, 52));
    Relation(d3, Cours({}), Plage(1, 52));  // a course of another teacher
    const std::uint32_t e1 = Eleve(1, "Alpha");
    const std::uint32_t e2 = Eleve(2, "Beta");
    const std::uint32_t e3 = Eleve(3, "Gamma");
    // e1 is enrolled in both of the teacher's diplomas, e2 in d2 only, and e3 only in d3, which is
    // outside the teacher's diplomas.
    Inscrire(d1, e1);
    Inscrire(d2, e1);
    Inscrire(d2, e2);
    Inscrire(d3, e3);

    std::vector<std::uint32_t> v;
    DiplomesDesCoursDeRessource(prof, v);
    // Sorted record numbers, d1 before d2, though they were reached through c2 and c1 in the other
    // order.
    EXPECT_EQ(v, (std::vector<std::uint32_t>{d1, d2}));
    ElevesDesDiplomesDeRessource(prof, v);
    // v still held {d1, d2}; the expectation shows that none of that content remains. e1 appears
    // twice because it belongs to two of the teacher's diplomas.
    EXPECT_EQ(v, (std::vector<std::uint32_t>{e1, e1, e2}));

    const std::int32_t espace = ChercherNoeudPublication(0, "Espace", 0);
    const std::int32_t ongletDiplomes = ChercherNoeudPublicationParPosition(espace, "Onglet", 2);
    const std::int32_t ongletEleves = ChercherNoeudPublicationParPosition(espace, "Onglet", 3);
    ASSERT_NE(ongletDiplomes, 0);
    ASSERT_NE(ongletEleves, 0);
    // Both switches are set on both tabs, so the restriction holds by code and by name. Actif
    // stays off, because an active tab lifts it (checked at the end).
    for (std::int32_t o : {ongletDiplomes, ongletEleves}) {
        DefinirBooleen(o, "FiltreEditable", 0, true);
        DefinirBooleen(o, "AvecFiltre", 0, true);
        DefinirBooleen(o, "Actif", 0, false);
    }
    const auto requete = [&](int Recherche, int Genre, std::uint32_t Numero) {
        return Param("GenreRecherche", 1, std::to_string(Recherche)) +
               Param("GenreRessource", 1, std::to_string(Genre)) +
               Param("NumeroRessource", 1, std::to_string(Numero)) + Param("NomRessource", 3, "*");
    };
    const std::string n12 = std::to_string(d1) + "!!" + std::to_string(d2);
    // By code the teacher's diplomas come in code order.
    EXPECT_EQ(Composer(requete(0, 1, prof), 0), Liste(5, "D1!!D2", n12, "*", 0));
    // By name the restricted list stays in record-number order: Master (d1) before Licence.
    // Compare the unrestricted name order further down.
    EXPECT_EQ(Composer(requete(1, 1, prof), 0), Liste(10, "Master!!Licence", n12, "*", 1));
    // e1 comes once per diploma, and its repeated name adds the birth date in parentheses. The
    // zeroed row leaves that date empty, hence "Alpha  ()".
    EXPECT_EQ(Composer(requete(1, 2, prof), 0),
              Liste(10, "Alpha  ()!!Alpha  ()!!Beta",
                    std::to_string(e1) + "!!" + std::to_string(e1) + "!!" + std::to_string(e2), "*", 1));
    // By code too the students are the teacher's own, each once (rows without a code by name).
    EXPECT_EQ(Composer(requete(0, 2, prof), 0),
              Liste(5, "Alpha!!Beta", std::to_string(e1) + "!!" + std::to_string(e2), "*", 0));
    // Not restricted: in another space, without a teacher, or with the tab active.
    const std::string tous = std::to_string(d3) + "!!" + std::to_string(d2) + "!!" + std::to_string(d1);
    EXPECT_EQ(Composer(requete(1, 1, prof), 1), Liste(10, "Doctorat!!Licence!!Master", tous, "*", 1));
    EXPECT_EQ(Composer(requete(1, 1, 0), 0), Liste(10, "Doctorat!!Licence!!Master", tous, "*", 1));
    // Turning the diplomas tab active alone is enough to lift the restriction for a request that
    // was restricted before.
    DefinirBooleen(ongletDiplomes, "Actif", 0, true);
    EXPECT_EQ(Composer(requete(1, 1, prof), 0), Liste(10, "Doctorat!!Licence!!Master", tous, "*", 1));
}

}  // namespace

// The selection lists of a diploma and of a student over a replica in local mode (resources and partitions
// created through the resources' operations, students and enrolments added by hand).
#include "webserver/compose/listes_diplome_eleve.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

#include "dataengines/xi/verrou_xi.h"
#include "timetable/partitions/essai_partitions_test.h"
#include "timetable/students/eleve.h"
#include "timetable/students/relation_eleve.h"
#include "webserver/xml/xml_donnees.h"

namespace {

// Fixture over the partitions fixture, which supplies Ressource, Partition and PartitionSansNom;
// students and enrolments are added here by hand, and inscriptions_ numbers the enrolments 1, 2, 3
// and so on.
class ListesDiplomeEleve : public essai_partitions::TPartitionsEssai {
  protected:
    // Adds a student with Numero as both Numero and Identifiant. The row buffer is zeroed first so
    // that no field keeps a value from the row written before. Returns the record number the table
    // gives the new row, which is the number Composer must pass as NumeroRessource.
    std::uint32_t Eleve(std::int32_t Numero, const std::string& Nom, const std::string& Prenom = "") {
        TypeArticleEleve* l = UEleve::Ligne();
        std::memset(static_cast<void*>(l), 0, sizeof *l);
        l->Numero = Numero;
        l->Identifiant = Numero;
        l->Nom.Affecter(Nom);
        l->Prenom.Affecter(Prenom);
        EXPECT_TRUE(XiAjouter(UEleve::Table));
        return XiNumeroCourant(UEleve::Table);
    }
    // Links student E to resource Ressource_ of kind Genre; each enrolment takes the next value of
    // the fixture counter, so no two share a number.
    void Inscrire(std::uint32_t Ressource_, TypeGenreRessource Genre, std::uint32_t E) {
        TypeArticleRelationEleve* l = URelationEleve::Ligne();
        std::memset(static_cast<void*>(l), 0, sizeof *l);
        l->Numero = ++inscriptions_;
        l->Genre = Genre;
        l->Ressource = static_cast<std::int32_t>(Ressource_);
        l->Eleve = static_cast<std::int32_t>(E);
        EXPECT_TRUE(XiAjouter(URelationEleve::Table));
    }
    // Wraps both values as typed T="1" CDATA children and composes into an empty root A. The root
    // is printed raw so the expected text has no indentation; "<A/>" therefore means nothing was
    // appended.
    static std::string Composer(std::int64_t Genre, std::int64_t Numero) {
        const auto p = [](const char* Nom, std::int64_t V) {
            return std::string("<") + Nom + " T=\"1\"><![CDATA[" + std::to_string(V) + "]]></" + Nom + ">";
        };
        TDocumentXml requete = TXmlDonnees::CreerDocument(
            "<R>" + p("GenreRessource", Genre) + p("NumeroRessource", Numero) + "</R>", "", false);
        TDocumentXml reponse = TXmlDonnees::CreerDocument("<A/>", "", false);
        const TPorteeLectureSeuleXi lectureSeule;  // the composer positions no table
        ComposerListeDeTDEtOptionDuDiplome(TVueReplique{}, requete->document_element(),
                                           reponse->document_element());
        std::ostringstream texte;
        reponse->document_element().print(texte, "", pugi::format_raw);
        return texte.str();
    }
    // The exact raw text of one appended list: Dimension, then the "!!"-joined labels and numbers,
    // inside the root A.
    static std::string Liste(std::int32_t Dimension, const std::string& Noms, const std::string& Numeros) {
        return "<A><LISTE><DIMENSIONLISTE T=\"1\"><![CDATA[" + std::to_string(Dimension) +
               "]]></DIMENSIONLISTE><NOM T=\"3\"><![CDATA[" + Noms + "]]></NOM><NUMERO T=\"3\"><![CDATA[" +
               Numeros + "]]></NUMERO></LISTE></A>";
    }
    // Joins record numbers with "!!": {3, 3, 5} gives "3!!3!!5", an empty list gives "".
    static std::string N(std::initializer_list<std::uint32_t> Numeros) {
        std::string s;
        for (std::uint32_t n : Numeros)
            s += (s.empty() ? "" : "!!") + std::to_string(n);
        return s;
    }

    std::int32_t inscriptions_ = 0;
};

// TD2 is created before TD1, so the expected TD1!!TD2 proves name order rather than creation
// order. TDM belongs to Master and must stay out of Licence's list.
TEST_F(ListesDiplomeEleve, DiplomeAvecDeuxPartiesEtUneOption) {
    const std::uint32_t d = Ressource(GR_Diplome, "Licence");
    const std::uint32_t autre = Ressource(GR_Diplome, "Master");
    const std::uint32_t td = Partition(d, "TD");
    const std::uint32_t td2 = Ressource(GR_Partie, "TD2", td);
    const std::uint32_t td1 = Ressource(GR_Partie, "TD1", td);
    const std::uint32_t latin = Ressource(GR_Option, "Latin", PartitionSansNom(d));
    const std::uint32_t tdm = Ressource(GR_Partie, "TDM", Partition(autre, "TD"));
    // Five entries: the two headings, the two parts, then the option; DIMENSIONLISTE counts all of
    // them.
    EXPECT_EQ(Composer(1, d), Liste(5, "Licence avec ses parties et options!!Licence!!TD1!!TD2!!Latin",
                                    N({d, d, td1, td2, latin})));

    // A student: his diplomas in name order, each followed by his parts and options of it.
    const std::uint32_t e = Eleve(7, "Bon");
    // Enrolments are made Master first, so the expected Licence before Master shows sorting.
    // Within Licence, Latin comes before TD2, so the option and the part are sorted together by
    // name.
    Inscrire(autre, GR_Diplome, e);
    Inscrire(d, GR_Diplome, e);
    Inscrire(latin, GR_Option, e);
    Inscrire(td2, GR_Partie, e);
    Inscrire(tdm, GR_Partie, e);
    // The student list keeps DIMENSIONLISTE at 1 whatever its number of entries.
    EXPECT_EQ(Composer(2, e), Liste(1, "Tous les cours de Bon!!Licence!!  Latin!!  TD2!!Master!!  TDM",
                                    N({e, d, latin, td2, autre, tdm})));
    // A part or option whose diploma the student does not have is not listed.
    const std::uint32_t seul = Eleve(8, "Cher");
    // TD1 belongs to Licence, in which Cher is not enrolled, so only the heading remains.
    Inscrire(td1, GR_Partie, seul);
    EXPECT_EQ(Composer(2, seul), Liste(1, "Tous les cours de Cher", N({seul})));
    // With the first name the row carries.
    const std::uint32_t alice = Eleve(9, "BERNARD", "Alice");
    EXPECT_EQ(Composer(2, alice), Liste(1, "Tous les cours de BERNARD Alice", N({alice})));

    // Only for an existing row of the kind asked.
    EXPECT_EQ(Composer(2, 999), "<A/>");
    // 999 names no row, td1 is a part rather than a diploma, kinds 0 and 3 are not handled, and
    // number 0 names no row.
    EXPECT_EQ(Composer(1, 999), "<A/>");
    EXPECT_EQ(Composer(1, td1), "<A/>");
    EXPECT_EQ(Composer(0, d), "<A/>");
    EXPECT_EQ(Composer(3, d), "<A/>");
    EXPECT_EQ(Composer(1, 0), "<A/>");
}

}  // namespace

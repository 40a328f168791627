/*
 * Checks the direct exports byte for byte against TDonneesEssai's rows. The helpers rebuild the
 * expected prolog, DTD and field lines with the same CR LF endings. One test drives every kind of
 * ComposerExportDirect and one the student list of a single diploma. Another parses an export with
 * pugixml to check that a value split across CDATA sections reads back whole, and the last runs
 * each link's query through the direct page's ExtractURLEncodedValue to check that the encoding
 * survives the round trip.
 */
#include "webserver/publishing/export_direct.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <initializer_list>

#include "webserver/http/outils_http.h"
#include "webserver/publishing/donnees_publiees_test.h"

namespace {

using publication::test::TDonneesEssai;

// Ends with CR LF. The error document starts with this same line but has no stylesheet instruction
// after it.
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n";

// Stops before the DOCTYPE, which the DTD strings carry.
std::string Entete(const char* Feuille) {
    return kDeclaration + "<?xml-stylesheet href=\"xsl/" + Feuille + ".xsl\" type=\"text/xsl\"?>\r\n";
}

// The declarations of the fields, each once with its fixed attribute T.
std::string Champs(std::initializer_list<const char*> Noms) {
    // The names must be given in the order DebutListe first meets them, because the comparison is
    // exact.
    std::string s;
    for (const char* n : Noms)
        s += std::string("  <!ELEMENT ") + n + " (#PCDATA)>\r\n  <!ATTLIST " + n +
             " T CDATA #FIXED \"3\">\r\n";
    return s;
}

// The DTD that every ExporterListeRessources kind writes. The first four fields come from
// ENSEIGNANT, then MATIERE from DIPLOME and DATENAISSANCE from ETUDIANT, each declared once.
const std::string kDtdComplete =
    "<!DOCTYPE LISTE [\r\n"
    "  <!ELEMENT LISTE (ENSEIGNANT|DIPLOME|SALLE|ETUDIANT)*>\r\n"
    "  <!ELEMENT ENSEIGNANT (CODE,NOM,PRENOM,IDENTIFIANTTORVENDALIQUE)>\r\n"
    "  <!ELEMENT DIPLOME (CODE,MATIERE,IDENTIFIANTTORVENDALIQUE)>\r\n"
    "  <!ELEMENT SALLE (CODE,NOM,IDENTIFIANTTORVENDALIQUE)>\r\n"
    "  <!ELEMENT ETUDIANT (NOM,PRENOM,DATENAISSANCE,IDENTIFIANTTORVENDALIQUE)>\r\n" +
    Champs({"CODE", "NOM", "PRENOM", "IDENTIFIANTTORVENDALIQUE", "MATIERE", "DATENAISSANCE"}) + "]>\r\n";

// The DTD of ExporterListeEtudiantsDiplome, which declares ETUDIANT alone.
const std::string kDtdEtudiants =
    "<!DOCTYPE LISTE [\r\n"
    "  <!ELEMENT LISTE (ETUDIANT)*>\r\n"
    "  <!ELEMENT ETUDIANT (NOM,PRENOM,DATENAISSANCE,IDENTIFIANTTORVENDALIQUE)>\r\n" +
    Champs({"NOM", "PRENOM", "DATENAISSANCE", "IDENTIFIANTTORVENDALIQUE"}) + "]>\r\n";

// Every text and CDATA section of a node, in order.
std::string Contenu(const pugi::xml_node& Noeud) {
    std::string s;
    // Joins the values of every child in order, so a value written as two CDATA sections reads
    // back as one string.
    for (const auto& c : Noeud.children())
        s += c.value();
    return s;
}

// The expected line of a field whose value holds no "]]>". The tests write the split case out
// literally.
std::string Champ(const char* Nom, const std::string& Valeur) {
    return std::string("<") + Nom + " T=\"3\"><![CDATA[" + Valeur + "]]></" + Nom + ">\r\n";
}

TEST(ExportDirect, EveryKindByteExact) {
    TDonneesEssai donnees;
    // The second teacher has no identifier, so its link field is empty.
    const std::string enseignants =
        Entete("enseignant") + kDtdComplete + "<LISTE>\r\n" + "<ENSEIGNANT>\r\n" + Champ("CODE", "DUP") +
        Champ("NOM", "DUPONT") + Champ("PRENOM", "Marie") +
        Champ("IDENTIFIANTTORVENDALIQUE", "krn?genre=ENSEIGNANT&identifiant=ENS1") + "</ENSEIGNANT>\r\n" +
        "<ENSEIGNANT>\r\n" + Champ("CODE", "MAR") + Champ("NOM", "MARTIN") + Champ("PRENOM", "Paul") +
        Champ("IDENTIFIANTTORVENDALIQUE", "") + "</ENSEIGNANT>\r\n" + "</LISTE>\r\n";
    const std::string diplomes = Entete("diplome") + kDtdComplete + "<LISTE>\r\n" + "<DIPLOME>\r\n" +
                                 Champ("CODE", "L1") + Champ("MATIERE", "Licence 1") +
                                 Champ("IDENTIFIANTTORVENDALIQUE", "krn?genre=DIPLOME&identifiant=DIP1") +
                                 "</DIPLOME>\r\n" + "<DIPLOME>\r\n" + Champ("CODE", "M2") +
                                 "<MATIERE T=\"3\"><![CDATA[Master ]]]]><![CDATA[> 2]]></MATIERE>\r\n" +
                                 Champ("IDENTIFIANTTORVENDALIQUE", "krn?genre=DIPLOME&identifiant=DIP2") +
                                 "</DIPLOME>\r\n" + "</LISTE>\r\n";
    const std::string eleves =
        Entete("etudiant") + kDtdComplete + "<LISTE>\r\n" + "<ETUDIANT>\r\n" + Champ("NOM", "BERNARD") +
        Champ("PRENOM", "Luc") + Champ("DATENAISSANCE", "01/02/2005") +
        Champ("IDENTIFIANTTORVENDALIQUE", "krn?genre=ETUDIANT&identifiant=ELE1") + "</ETUDIANT>\r\n" +
        "<ETUDIANT>\r\n" + Champ("NOM", "Durand") + Champ("PRENOM", "Eve") + Champ("DATENAISSANCE", "") +
        Champ("IDENTIFIANTTORVENDALIQUE", "krn?genre=ETUDIANT&identifiant=ELE2") + "</ETUDIANT>\r\n" +
        "<ETUDIANT>\r\n" + Champ("NOM", "PETIT") + Champ("PRENOM", "Jean") + Champ("DATENAISSANCE", "") +
        Champ("IDENTIFIANTTORVENDALIQUE", "") + "</ETUDIANT>\r\n" + "</LISTE>\r\n";
    const std::string salles = Entete("salle") + kDtdComplete + "<LISTE>\r\n" + "<SALLE>\r\n" +
                               Champ("CODE", "A101") + Champ("NOM", "Salle A101") +
                               Champ("IDENTIFIANTTORVENDALIQUE", "krn?genre=SALLE&identifiant=SAL1") +
                               "</SALLE>\r\n" + "</LISTE>\r\n";
    // The document of kind 4: a DTD with DIPLOME alone, and links to each diploma's student list
    // rather than to its page.
    const std::string avecListes =
        Entete("diplome") + "<!DOCTYPE LISTE [\r\n  <!ELEMENT LISTE (DIPLOME)*>\r\n" +
        "  <!ELEMENT DIPLOME (CODE,MATIERE,IDENTIFIANTTORVENDALIQUE)>\r\n" +
        Champs({"CODE", "MATIERE", "IDENTIFIANTTORVENDALIQUE"}) + "]>\r\n" + "<LISTE>\r\n" + "<DIPLOME>\r\n" +
        Champ("CODE", "L1") + Champ("MATIERE", "Licence 1") +
        Champ("IDENTIFIANTTORVENDALIQUE", "krn?genre=LISTEETUDIANT&identifiant=DIP1") + "</DIPLOME>\r\n" +
        "<DIPLOME>\r\n" + Champ("CODE", "M2") +
        "<MATIERE T=\"3\"><![CDATA[Master ]]]]><![CDATA[> 2]]></MATIERE>\r\n" +
        Champ("IDENTIFIANTTORVENDALIQUE", "krn?genre=LISTEETUDIANT&identifiant=DIP2") + "</DIPLOME>\r\n" +
        "</LISTE>\r\n";
    // Built by ComposerErreurXML with code "2", without a stylesheet instruction or DTD.
    const std::string erreur =
        kDeclaration + "<ERREUR>\r\n<CODEERREUR T=\"3\"><![CDATA[2]]></CODEERREUR>\r\n</ERREUR>\r\n";
    // Kind 5 must be exact. Kinds 6 and -1 check both sides of the valid range.
    const std::pair<int, std::string> cas[] = {{0, diplomes}, {1, eleves},     {2, enseignants},
                                               {3, salles},   {4, avecListes}, {5, "<XML></XML>"},
                                               {6, erreur},   {-1, erreur}};
    for (const auto& [genre, attendu] : cas) {
        // Names the kind in any failure message of the loop.
        SCOPED_TRACE(genre);
        EXPECT_EQ(ComposerExportDirect(genre, donnees), attendu);
    }
}

TEST(ExportDirect, StudentListOfOneDiploma) {
    TDonneesEssai donnees;
    const std::string debut = Entete("etudiant") + kDtdEtudiants + "<LISTE>\r\n";
    // Only BERNARD and PETIT belong to DIP1, and PETIT's empty identifier gives an empty link.
    EXPECT_EQ(ExporterListeEtudiantsDiplome("DIP1", donnees),
              debut + "<ETUDIANT>\r\n" + Champ("NOM", "BERNARD") + Champ("PRENOM", "Luc") +
                  Champ("DATENAISSANCE", "01/02/2005") +
                  Champ("IDENTIFIANTTORVENDALIQUE", "krn?genre=ETUDIANT&identifiant=ELE1") +
                  "</ETUDIANT>\r\n" + "<ETUDIANT>\r\n" + Champ("NOM", "PETIT") + Champ("PRENOM", "Jean") +
                  Champ("DATENAISSANCE", "") + Champ("IDENTIFIANTTORVENDALIQUE", "") + "</ETUDIANT>\r\n" +
                  "</LISTE>\r\n");
    // A room's identifier, a differing case and an unknown one: an empty list with its DTD.
    for (const char* id : {"SAL1", "dip1", "", "X"}) {
        SCOPED_TRACE(id);
        // An empty list still matches its DTD because LISTE is (ETUDIANT)*.
        EXPECT_EQ(ExporterListeEtudiantsDiplome(id, donnees), debut + "</LISTE>\r\n");
    }
}

TEST(ExportDirect, AValueHoldingTheCDataEndIsSplitAndReadsBackWhole) {
    TDonneesEssai donnees;
    pugi::xml_document doc;
    ASSERT_TRUE(
        doc.load_string(ComposerExportDirect(0, donnees).c_str(), pugi::parse_default | pugi::parse_doctype));
    // The last row is M2, whose MATIERE was split into two sections, and Contenu joins them back
    // to the original value.
    EXPECT_EQ(Contenu(doc.child("LISTE").last_child().child("MATIERE")), "Master ]]> 2");
}

// An identifier is percent-encoded in the links, and the direct page's reading of the query gives it back
// byte for byte, whatever it holds.
TEST(ExportDirect, LinksEncodeTheIdentifierAndTheDirectPageDecodesIt) {
    struct TCas {
        std::string Identifiant;
        std::string Code;
    };
    // Each case gives an identifier and its expected encoding. "%41" becomes "%2541" so that
    // decoding yields the three bytes rather than "A". The case holding "&genre=" checks that an
    // identifier cannot add a query parameter, and the last case checks bytes above 0x7F.
    const TCas cas[] = {
        {"ENS1", "ENS1"},
        {"a-b.c_d~e", "a-b.c_d~e"},
        {"A&B", "A%26B"},
        {"A#1", "A%231"},
        {"C++", "C%2B%2B"},
        {"100%", "100%25"},
        {"%41", "%2541"},
        {"Salle A101", "Salle%20A101"},
        {"D&genre=LISTEETUDIANT&identifiant=DIP1", "D%26genre%3DLISTEETUDIANT%26identifiant%3DDIP1"},
        {"a/b?c=d;e", "a%2Fb%3Fc%3Dd%3Be"},
        {"\xe9l\xe8ve", "%E9l%E8ve"},
    };
    for (const auto& [identifiant, code] : cas) {
        SCOPED_TRACE(identifiant);
        // The kind changes only the genre word of the link: the encoded identifier is the same.
        EXPECT_EQ(LienPageRessource(identifiant, kExportEnseignants),
                  "krn?genre=ENSEIGNANT&identifiant=" + code);
        EXPECT_EQ(LienPageRessource(identifiant, kExportEleves), "krn?genre=ETUDIANT&identifiant=" + code);
        const std::string liste = LienListeEtudiantsDiplome(identifiant);
        EXPECT_EQ(liste, "krn?genre=LISTEETUDIANT&identifiant=" + code);
        // The query as the direct page reads it, that is everything after the "?".
        const std::string requete = liste.substr(liste.find('?') + 1);
        std::string genre, lu;
        // Even with "&genre=" inside the identifier, the genre read back is the link's own, and
        // the identifier comes back byte for byte.
        EXPECT_TRUE(ExtractURLEncodedValue(requete, "genre", genre));
        EXPECT_EQ(genre, "LISTEETUDIANT");
        EXPECT_TRUE(ExtractURLEncodedValue(requete, "identifiant", lu));
        EXPECT_EQ(lu, identifiant);
    }
}

}  // namespace

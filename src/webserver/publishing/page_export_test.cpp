// The page form of the direct exports: every export is a valid XML document (checked against its DTD by a
// validating parser) and the shipped sheets turn each into an HTML page that shows the data as text only.
#include "webserver/publishing/page_export.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "webserver/publishing/donnees_publiees_test.h"
#include "webserver/publishing/export_direct.h"

namespace {

using publication::test::TDonneesEssai;

// The sample rows with a room named with markup and a diploma holding ampersands and the CDATA end.
TDonneesEssai DonneesBalisees() {
    TDonneesEssai d;
    d.Ressources.push_back({6, kGenreSalle, {"BAL", "<b>Salle</b><i>X</i>", "", "BALISE"}});
    d.Ressources.push_back({7, kGenreDiplome, {"R&D", "Recherche & <D>", "", "R&D"}});
    return d;
}

// True when libxml2, validating, finds the document valid against its own DTD.
bool Valide(const std::string& Document, std::string& Erreur) {
    std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)> ctxt(xmlNewParserCtxt(), xmlFreeParserCtxt);
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt.get(), Document.data(), static_cast<int>(Document.size()),
                                      "export.xml", nullptr, XML_PARSE_DTDVALID | XML_PARSE_NONET);
    const bool valide = doc != nullptr && ctxt->valid != 0;
    if (!valide) {
        const xmlError* e = xmlCtxtGetLastError(ctxt.get());
        Erreur = e != nullptr && e->message != nullptr ? e->message : "not parsed";
    }
    xmlFreeDoc(doc);
    return valide;
}

TEST(PageExport, EveryExportIsValidAndEveryPageShowsTheDataAsText) {
    TDonneesEssai donnees = DonneesBalisees();
    struct Cas {
        const char* Nom;
        std::string Document;
        const char* Feuille;
        std::string Texte;  // in the page, as HTML writes it
        std::string Lien;
    };
    const Cas cas[] = {
        {"diplomas", ComposerExportDirect(0, donnees), "diplome", "Recherche &amp; &lt;D&gt;",
         "krn?genre=DIPLOME&amp;identifiant=R%26D"},
        {"students", ComposerExportDirect(1, donnees), "etudiant", "BERNARD",
         "krn?genre=ETUDIANT&amp;identifiant=ELE1"},
        {"teachers", ComposerExportDirect(2, donnees), "enseignant", "DUPONT",
         "krn?genre=ENSEIGNANT&amp;identifiant=ENS1"},
        {"rooms", ComposerExportDirect(3, donnees), "salle", "&lt;b&gt;Salle&lt;/b&gt;&lt;i&gt;X&lt;/i&gt;",
         "krn?genre=SALLE&amp;identifiant=BALISE"},
        {"student lists", ComposerExportDirect(4, donnees), "diplome", "Master ]]&gt; 2",
         "krn?genre=LISTEETUDIANT&amp;identifiant=DIP2"},
        {"students of a diploma", ExporterListeEtudiantsDiplome("DIP1", donnees), "etudiant", "PETIT",
         "krn?genre=ETUDIANT&amp;identifiant=ELE1"},
        {"students of no diploma", ExporterListeEtudiantsDiplome("X", donnees), "etudiant", "(0)", ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        std::string erreur;
        EXPECT_TRUE(Valide(c.Document, erreur)) << erreur << "\n" << c.Document;
        pugi::xml_document xml;
        EXPECT_TRUE(xml.load_string(c.Document.c_str(), pugi::parse_default | pugi::parse_doctype));
        EXPECT_EQ(FeuilleExport(c.Document), c.Feuille);

        std::string page;
        ASSERT_TRUE(TransformerExport(c.Document, TV_WWWROOT_SOURCE, page, erreur)) << erreur;
        EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u) << page;
        EXPECT_NE(page.find("<table"), std::string::npos) << page;
        EXPECT_NE(page.find(c.Texte), std::string::npos) << page;
        if (!c.Lien.empty()) EXPECT_NE(page.find("href=\"" + c.Lien + "\""), std::string::npos) << page;
        // No element comes from the data.
        EXPECT_EQ(page.find("<b>"), std::string::npos);
        EXPECT_EQ(page.find("<i>"), std::string::npos);
        EXPECT_EQ(page.find("<D>"), std::string::npos);
    }
}

TEST(PageExport, OnlyTheShippedSheetsAndOnlyTheirOwnWork) {
    TDonneesEssai donnees;
    const std::string salles = ComposerExportDirect(3, donnees);
    // Documents without a shipped sheet have no page form.
    for (const std::string& d :
         {ComposerExportDirect(5, donnees), ComposerExportDirect(9, donnees), std::string(),
          std::string(
              "<?xml version=\"1.0\"?>\r\n<?xml-stylesheet href=\"xsl/../x.xsl\" type=\"text/xsl\"?><a/>"),
          std::string("<?xml version=\"1.0\"?>\r\n<a/><?xml-stylesheet href=\"xsl/salle.xsl\"?>")}) {
        SCOPED_TRACE(d);
        EXPECT_EQ(FeuilleExport(d), "");
        std::string page = "x", erreur;
        EXPECT_FALSE(TransformerExport(d, TV_WWWROOT_SOURCE, page, erreur));
        EXPECT_TRUE(page.empty());
        EXPECT_FALSE(erreur.empty());
    }
    // A folder without the sheet, a document cut short.
    std::string page, erreur;
    EXPECT_FALSE(TransformerExport(salles, "/nonexistent", page, erreur));
    EXPECT_NE(erreur.find("sheet"), std::string::npos);
    EXPECT_FALSE(TransformerExport(salles.substr(0, salles.size() - 10), TV_WWWROOT_SOURCE, page, erreur));
    EXPECT_NE(erreur.find("document"), std::string::npos);

    // A sheet that reads another file is stopped: the transformation may not touch files.
    const auto dossier = std::filesystem::temp_directory_path() / "page_export_test";
    std::filesystem::create_directories(dossier / "xsl");
    std::ofstream(dossier / "secret.xml") << "<secret>cache</secret>";
    std::ofstream(dossier / "xsl" / "salle.xsl")
        << "<?xml version=\"1.0\"?><xsl:stylesheet version=\"1.0\" "
           "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"><xsl:output method=\"html\"/>"
           "<xsl:template match=\"/\"><p><xsl:value-of select=\"document('"
        << (dossier / "secret.xml").string() << "')\"/></p></xsl:template></xsl:stylesheet>";
    EXPECT_FALSE(TransformerExport(salles, dossier.string(), page, erreur));
    EXPECT_EQ(page.find("cache"), std::string::npos);
    std::filesystem::remove_all(dossier);
}

}  // namespace

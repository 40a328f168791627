/*
 * Checks the base helpers end to end. The tests cover the saved bytes and declaration, the
 * ISO-8859-1 output with "?" for other characters, the splitting of "]]>" in CDATA, and requests
 * read as CP1252. They also cover the refusal of DOCTYPE and malformed input, file loading, the
 * node and attribute helpers, and both code-page conversions compared with the platform
 * converters.
 */
#include "webserver/xml/xml_donnees.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/text/chaine_unicode.h"
#include "platform/text/texte_cp1252.h"
#include "webserver/xml/xml_donnees_modele_produit.h"

namespace {

// The declaration that CreerDocument writes with AvecDeclaration; the tests also put it in front
// of inputs.
constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>";

TEST(XmlDonnees, DocumentAvecDeclarationEtTexteAccentueEnOctetsIso88591) {
    const TDocumentXml document = TXmlDonnees::CreerDocument({}, {}, true);
    const pugi::xml_node racine = TXmlDonnees::AjouterRacine(document, "Reponse");
    // Bytes from 0xA0 to 0xFF are the same characters in CP1252 and ISO-8859-1, so they come out
    // as the very bytes given.
    TXmlDonneesModeleProduit::AjouterChaine(racine, "Nom", "\xC9l\xE8ve \xE0 l'\xE9t\xE9 \xFF");
    // An empty NomFils sets the attribute on racine itself; the accented name is converted like a
    // value.
    TXmlDonnees::EcrireAttribut(racine, {}, std::string("Pr\xE9nom"), "Libell\xE9");
    const std::string texte = TXmlDonnees::EnregistrerDansChaine(document);
    EXPECT_EQ(texte,
              std::string(kDeclaration) +
                  "<Reponse Libell\xE9=\"Pr\xE9nom\"><Nom T=\"3\"><![CDATA[\xC9l\xE8ve \xE0 l'\xE9t\xE9 "
                  "\xFF]]></Nom></Reponse>");
}

TEST(XmlDonnees, CaractereHorsIso88591DevientPointDInterrogation) {
    const TDocumentXml document = TXmlDonnees::CreerDocument({}, {}, false);
    // Bytes 0x80 and 0x9C are CP1252 characters outside ISO-8859-1, so each is saved as "?".
    TXmlDonneesModeleProduit::AjouterChaine(TXmlDonnees::AjouterRacine(document, "R"), "P", "5 \x80 \x9C");
    EXPECT_EQ(TXmlDonnees::EnregistrerDansChaine(document), "<R><P T=\"3\"><![CDATA[5 ? ?]]></P></R>");
}

TEST(XmlDonnees, FinDeCDataCoupeeEnSectionsEtRelueEntiere) {
    // The values hold the sequence at the start, repeated and followed by a lone "]]", and
    // overlapping as "]]]>>"; each must read back whole after a save and a parse.
    for (const std::string valeur : {"a]]>b", "]]>", "x]]>]]>y]]", "]]]>>"}) {
        const TDocumentXml document = TXmlDonnees::CreerDocument({}, {}, true);
        pugi::xml_node racine = TXmlDonnees::AjouterRacine(document, "R");
        TXmlDonneesModeleProduit::AjouterChaine(racine, "V", valeur);
        TXmlDonneesModeleProduit::AjouterElement(racine, "Apres", 1, -1, {}, -1, true);
        const std::string texte = TXmlDonnees::EnregistrerDansChaine(document);
        // The sequence never closes a section early: no element can be added by a value.
        const TDocumentXml relu = TXmlDonnees::CreerDocument(texte, {}, false);
        bool absent = true, echec = true;
        pugi::xml_node r = TXmlDonnees::ElementDocument(relu, absent);
        ASSERT_FALSE(absent);
        EXPECT_EQ(TXmlDonneesModeleProduit::LireChaine(r, "V", echec), valeur) << texte;
        EXPECT_FALSE(echec);
        EXPECT_EQ(std::distance(r.children().begin(), r.children().end()), 2) << texte;
    }
    const TDocumentXml document = TXmlDonnees::CreerDocument({}, {}, false);
    TXmlDonneesModeleProduit::AjouterChaine(TXmlDonnees::AjouterRacine(document, "R"), "V", "a]]>b");
    // The section is closed after "a]]" and a new one is opened before ">b", so "]]>" never
    // appears inside a single section.
    EXPECT_EQ(TXmlDonnees::EnregistrerDansChaine(document),
              "<R><V T=\"3\"><![CDATA[a]]]]><![CDATA[>b]]></V></R>");
}

TEST(XmlDonnees, RequeteEnCp1252QuelleQueSoitSaDeclaration) {
    const std::string requete =
        std::string(kDeclaration) +
        "<Requete Qui=\"\xC9mile &amp; \x80\"><V T=\"3\"><![CDATA[\xE9t\xE9]]></V></Requete>";
    // The declaration says iso-8859-1, yet the text is read as CP1252, so byte 0x80 reads back as
    // the same byte; NomFichier is not used because TexteXml is not empty.
    const TDocumentXml document = TXmlDonnees::CreerDocument(requete, "ignor\xE9.xml", true);
    bool absent = true, echec = true;
    const pugi::xml_node racine = TXmlDonnees::ElementDocument(document, absent);
    ASSERT_FALSE(absent);
    EXPECT_EQ(TXmlDonnees::LireAttribut(racine, {}, "Qui", echec), "\xC9mile & \x80");
    EXPECT_EQ(TXmlDonneesModeleProduit::LireChaine(racine, "V", echec), "\xE9t\xE9");
}

TEST(XmlDonnees, DoctypeEtTexteMalFormeRefuses) {
    // The first three carry a DOCTYPE (an entity with SYSTEM, entities built from entities, an
    // external DTD) and are refused for the DOCTYPE itself. The last three are an unclosed child,
    // an unclosed root, and text ending in a lone "<".
    const char* refuses[] = {
        "<!DOCTYPE r [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><r>&e;</r>",
        "<!DOCTYPE r [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]><r>&b;</r>",
        "<!DOCTYPE r SYSTEM \"http://127.0.0.1/r.dtd\"><r/>",
        "<r><s></r>",
        "<r>",
        "pas du XML <",
    };
    for (const char* texte : refuses)
        EXPECT_THROW(TXmlDonnees::CreerDocument(texte, {}, false), EDOMParseError) << texte;
    // An entity that is not predefined is left as it stands, never resolved.
    const TDocumentXml document = TXmlDonnees::CreerDocument("<r a=\"&e;\"/>", {}, false);
    bool absent = true, echec = true;
    EXPECT_EQ(TXmlDonnees::LireAttribut(TXmlDonnees::ElementDocument(document, absent), {}, "a", echec),
              "&e;");
}

class XmlDonneesFichier : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder name holds the fixture object's address, so each test gets its own folder,
        // removed with its content in TearDown.
        dossier_ = std::filesystem::temp_directory_path() /
                   ("xml_donnees_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(dossier_);
    }
    void TearDown() override { std::filesystem::remove_all(dossier_); }
    std::filesystem::path dossier_;
};

TEST_F(XmlDonneesFichier, FichierIso88591ChargeEtFichierAbsentOuDoctypeRefuses) {
    const std::string chemin = (dossier_ / "p.xml").string();
    // The temporary ofstream is flushed and closed at the end of the statement, before
    // CreerDocument opens the file.
    std::ofstream(chemin, std::ios::binary) << kDeclaration << "<P><N T=\"3\"><![CDATA[\xE9t\xE9]]></N></P>";
    const TDocumentXml document = TXmlDonnees::CreerDocument({}, chemin, false);
    bool absent = true, echec = true;
    // The file's declaration makes the loader decode its accented bytes as ISO-8859-1, and they
    // read back as the same CP1252 bytes.
    EXPECT_EQ(
        TXmlDonneesModeleProduit::LireChaine(TXmlDonnees::ElementDocument(document, absent), "N", echec),
        "\xE9t\xE9");
    EXPECT_THROW(TXmlDonnees::CreerDocument({}, (dossier_ / "absent.xml").string(), false), EDOMParseError);
    // Rewriting the same file with a DOCTYPE makes loading fail just as parsing a text does.
    std::ofstream(chemin, std::ios::binary) << "<!DOCTYPE P><P/>";
    EXPECT_THROW(TXmlDonnees::CreerDocument({}, chemin, false), EDOMParseError);
}

TEST(XmlDonnees, NoeudsEtAttributs) {
    const TDocumentXml document = TXmlDonnees::CreerDocument({}, {}, false);
    bool absent = false, echec = false;
    // An empty document has no document element and saves as the empty string, with no
    // declaration.
    TXmlDonnees::ElementDocument(document, absent);
    EXPECT_TRUE(absent);
    EXPECT_EQ(TXmlDonnees::EnregistrerDansChaine(document), "");

    TXmlDonnees::AjouterRacine(document, "Premiere");
    // The second root replaces the first, which no longer appears in the saved text.
    pugi::xml_node racine = TXmlDonnees::AjouterRacine(document, "Seconde");
    EXPECT_EQ(TXmlDonnees::ElementDocument(document, absent), racine);
    EXPECT_FALSE(absent);
    pugi::xml_node fils = TXmlDonnees::AjouterNoeud(racine, "Fils");
    TXmlDonnees::AjouterNoeud(fils, "PetitFils");
    TXmlDonnees::AjouterNoeud(racine, "Fils");

    // Two children are named Fils; the lookup answers the first, the one holding PetitFils.
    EXPECT_EQ(TXmlDonnees::ChercherNoeud(racine, "Fils", absent), fils);
    EXPECT_FALSE(absent);
    EXPECT_EQ(TXmlDonnees::ChercherNoeud(racine, "", absent), racine);
    TXmlDonnees::ChercherNoeud(racine, "PetitFils", absent);  // direct children only
    EXPECT_TRUE(absent);

    // EcrireAttribut answers False on success. The second write replaces -7 with "texte", so only
    // one N is saved.
    EXPECT_FALSE(TXmlDonnees::EcrireAttribut(racine, "Fils", std::int64_t{-7}, "N"));
    EXPECT_FALSE(TXmlDonnees::EcrireAttribut(racine, "Fils", std::string("texte"), "N"));
    EXPECT_TRUE(TXmlDonnees::EcrireAttribut(racine, "Absent", std::int64_t{1}, "N"));
    EXPECT_EQ(TXmlDonnees::LireAttribut(racine, "Fils", "N", echec), "texte");
    EXPECT_FALSE(echec);
    EXPECT_EQ(TXmlDonnees::LireAttribut(racine, "Fils", "Absent", echec), "");
    EXPECT_FALSE(echec);
    EXPECT_EQ(TXmlDonnees::LireAttribut(racine, "Absent", "N", echec), "");
    EXPECT_TRUE(echec);
    EXPECT_EQ(TXmlDonnees::EnregistrerDansChaine(document),
              "<Seconde><Fils N=\"texte\"><PetitFils/></Fils><Fils/></Seconde>");

    // The null node of a refused write is taken without harm.
    EXPECT_FALSE(TXmlDonnees::AjouterNoeud(pugi::xml_node(), "X"));
    // A null parent has no child, so the read fails.
    TXmlDonnees::LireAttribut(pugi::xml_node(), "X", "N", echec);
    EXPECT_TRUE(echec);
}

}  // namespace

// The saved text's conversion gives what the code-page converter gives for ISO-8859-1, character for
// character.
TEST(XmlDonneesIso88591, TheDirectConversionEqualsTheCodePageConverter) {
    // The cases cover ASCII, two-, three- and four-byte sequences, characters at both edges of the
    // one-byte range, the empty text, and long ASCII runs next to converted characters.
    for (const char* utf8 :
         {"abc", "caf\xC3\xA9", "\xC2\xA0\xC2\xBF\xC3\x80\xC3\xBF", "\xE2\x82\xAC 5", "a\xF0\x9F\x98\x80z",
          "\xC5\x93uvre", "\xE2\x80\x99", "",
          // Runs of ASCII longer than a word around and between the converted characters.
          "Math\xC3\xA9matiques appliqu\xC3\xA9\x65s - \xE2\x82\xAC et \xC5\x93uvres compl\xC3\xA8tes, fin",
          "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9 puis seize octets ASCII"})
        EXPECT_EQ(TXmlDonnees::Utf8VersIso88591(utf8), TChaineUnicode::UTF8VersAnsi(utf8, 28591)) << utf8;
}

// The helpers' own CP1252 to UTF-8 conversion gives the platform converter's bytes for every byte, in
// texts short enough to be held inline and longer ones.
TEST(XmlDonneesUtf8, NamesAndTextsConvertAsTheCodePageConverter) {
    // The derived struct's using-declaration makes the protected VersUtf8 callable from the test.
    struct TAcces : TXmlDonnees {
        using TXmlDonnees::VersUtf8;
    };
    std::string tous;
    // Every byte from 1 to 255, leaving NUL out: 255 bytes, and 765 when repeated three times.
    for (int o = 1; o < 256; ++o)
        tous += static_cast<char>(o);
    for (const std::string& texte :
         {std::string(), std::string("Cours"), std::string("caf\xE9 \x80 \x9D"), tous, tous + tous + tous})
        EXPECT_EQ(TAcces::VersUtf8(texte), plateforme::Cp1252VersUtf8(texte)) << texte.size();
    // Every byte within short texts (names, numbers, most values: converted byte by byte), at 32 bytes and
    // one more.
    for (std::size_t debut = 0; debut < tous.size(); debut += 32)
        for (const std::size_t taille : {std::size_t{32}, std::size_t{33}}) {
            const std::string texte = tous.substr(debut, taille);
            EXPECT_EQ(TAcces::VersUtf8(texte), plateforme::Cp1252VersUtf8(texte)) << debut << " " << taille;
        }
}

/*
 * Checks the product model's writers against the exact saved text and reads the values back. The
 * tests cover list elements, every typed value, type mismatches, missing children, line-break
 * forms and deep nesting.
 */
#include "webserver/xml/xml_donnees_modele_produit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A document with its root, and its text without the root's tags.
class ModeleProduit : public ::testing::Test {
  protected:
    // Each test starts from an empty document without a declaration whose root is R, so the saved
    // text begins with "<R>".
    void SetUp() override {
        document_ = TXmlDonnees::CreerDocument({}, {}, false);
        racine_ = TXmlDonnees::AjouterRacine(document_, "R");
    }
    std::string Texte() const {
        const std::string t = TXmlDonnees::EnregistrerDansChaine(document_);
        // Drops the 3 characters of "<R>" and the 4 of "</R>". This holds only while R has a
        // child, since an empty root saves as "<R/>".
        return t.substr(3, t.size() - 7);
    }
    TDocumentXml document_;
    pugi::xml_node racine_;
};

TEST_F(ModeleProduit, ElementsDeListe) {
    // All numbers are -1, there is no label and the element is active, so it gets no attribute at
    // all and saves as <Nu/>.
    TXmlDonneesModeleProduit::AjouterElement(racine_, "Nu", -1, -1, {}, -1, true);
    TXmlDonneesModeleProduit::AjouterElement(racine_, "Tout", 4, 12, "Cours \xE9t\xE9", 0, false);
    TXmlDonneesModeleProduit::AjouterElement(racine_, "Partiel", -1, 3, {}, 2, true);
    EXPECT_EQ(
        Texte(),
        "<Nu/><Tout G=\"4\" N=\"12\" P=\"0\" L=\"Cours \xE9t\xE9\" A=\"false\"/><Partiel N=\"3\" P=\"2\"/>");
    bool echec = true;
    EXPECT_EQ(TXmlDonneesModeleProduit::LireGenre(racine_, "Tout", echec), 4u);
    EXPECT_FALSE(echec);
    EXPECT_EQ(TXmlDonneesModeleProduit::LireNumero(racine_, "Tout", echec), 12u);
    // Partiel has no G: the attribute's empty text reads 0, and because the child exists there is
    // no failure.
    EXPECT_EQ(TXmlDonneesModeleProduit::LireGenre(racine_, "Partiel", echec), 0u);
    EXPECT_FALSE(echec);
    EXPECT_EQ(TXmlDonneesModeleProduit::LireNumero(racine_, "Absent", echec), 0u);
    EXPECT_TRUE(echec);
}

TEST_F(ModeleProduit, ValeursTypees) {
    TXmlDonneesModeleProduit::AjouterEntier(racine_, "NOMBREDECOURS", 3);
    TXmlDonneesModeleProduit::AjouterBooleen(racine_, "Oui", true);
    // False writes no element, so the null node answered tests false.
    EXPECT_FALSE(TXmlDonneesModeleProduit::AjouterBooleen(racine_, "Non", false));
    TXmlDonneesModeleProduit::AjouterChaine(racine_, "Nom", "a & <b>");
    TXmlDonneesModeleProduit::AjouterDate(racine_, "Minuit", 45000.0);
    // Midnight writes the day alone; one second later the time 00:00:01 is added.
    TXmlDonneesModeleProduit::AjouterDate(racine_, "UneSeconde", 45000.0 + 1.0 / 86400.0);
    TypeDomaineHebdomadaire semaines;
    semaines.Inclure(1);
    semaines.Inclure(52);
    // Weeks 1 and 52 give 52 characters: a 1, then 50 zeros, then a 1.
    TXmlDonneesModeleProduit::AjouterEnsemble(racine_, "Semaines", semaines);
    TXmlDonneesModeleProduit::AjouterValeur(racine_, "Couleur", kTypeXmlCouleur, std::int64_t{255});
    EXPECT_EQ(Texte(),
              "<NOMBREDECOURS T=\"1\"><![CDATA[3]]></NOMBREDECOURS><Oui T=\"2\"><![CDATA[true]]></Oui>"
              "<Nom T=\"3\"><![CDATA[a & <b>]]></Nom><Minuit T=\"7\"><![CDATA[15/03/2023]]></Minuit>"
              "<UneSeconde T=\"7\"><![CDATA[15/03/2023 00:00:01]]></UneSeconde><Semaines T=\"8\"><![CDATA[1" +
                  std::string(50, '0') + "1]]></Semaines><Couleur T=\"4\"><![CDATA[#FF0000]]></Couleur>");

    bool echec = true;
    EXPECT_EQ(TXmlDonneesModeleProduit::LireCardinal(racine_, "NOMBREDECOURS", echec), 3u);
    EXPECT_FALSE(echec);
    EXPECT_TRUE(TXmlDonneesModeleProduit::LireBooleen(racine_, "Oui", echec));
    EXPECT_FALSE(echec);
    // Non was never written, so reading it fails.
    EXPECT_FALSE(TXmlDonneesModeleProduit::LireBooleen(racine_, "Non", echec));
    EXPECT_TRUE(echec);
    EXPECT_EQ(TXmlDonneesModeleProduit::LireChaine(racine_, "Nom", echec), "a & <b>");
    EXPECT_EQ(TXmlDonneesModeleProduit::LireEnsemble(racine_, "Semaines", echec).Octets, semaines.Octets);
    EXPECT_FALSE(echec);
    EXPECT_EQ(TXmlDonneesModeleProduit::LireType(racine_.child("Couleur"), echec), 4u);
}

TEST_F(ModeleProduit, TypeDifferentVideSansEchecEtEnfantAbsentEnEchec) {
    TXmlDonneesModeleProduit::AjouterChaine(racine_, "Nom", "12");
    TXmlDonnees::AjouterNoeud(racine_, "SansType").append_child(pugi::node_cdata).set_value("5");
    bool echec = true;
    // Nom has T=3, not the integer code, so LireCardinal answers 0 without failure; the Boolean
    // and set readers behave the same way.
    EXPECT_EQ(TXmlDonneesModeleProduit::LireCardinal(racine_, "Nom", echec), 0u);
    EXPECT_FALSE(echec);
    EXPECT_FALSE(TXmlDonneesModeleProduit::LireBooleen(racine_, "Nom", echec));
    EXPECT_FALSE(echec);
    EXPECT_TRUE(TXmlDonneesModeleProduit::LireEnsemble(racine_, "Nom", echec).EstVide());
    // Without T the type reads 0.
    EXPECT_EQ(TXmlDonneesModeleProduit::LireValeur(racine_, "SansType", 0, echec), "5");
    EXPECT_FALSE(echec);
    EXPECT_EQ(TXmlDonneesModeleProduit::LireChaine(racine_, "Absent", echec), "");
    EXPECT_TRUE(echec);
    // A null parent finds no child and fails.
    EXPECT_EQ(TXmlDonneesModeleProduit::LireCardinal(pugi::xml_node(), "Nom", echec), 0u);
    EXPECT_TRUE(echec);
}

TEST_F(ModeleProduit, RetoursALaLigneRelusEnCRLF) {
    // The CDATA of M holds the three break forms LF, CR and CR LF; S mixes text, a CDATA section
    // and a child element.
    const TDocumentXml requete = TXmlDonnees::CreerDocument(
        "<R><M T=\"3\"><![CDATA[un\ndeux\rtrois\r\nquatre]]></M><S T=\"3\">a<![CDATA[b]]>c<x>d</x></S></R>",
        {}, false);
    bool absent = true, echec = true;
    const pugi::xml_node r = TXmlDonnees::ElementDocument(requete, absent);
    EXPECT_EQ(TXmlDonneesModeleProduit::LireChaine(r, "M", echec), "un\r\ndeux\r\ntrois\r\nquatre");
    // The text content gathers every text below the element.
    EXPECT_EQ(TXmlDonneesModeleProduit::LireChaine(r, "S", echec), "abcd");
}

TEST_F(ModeleProduit, FormesDesNoeudsDeParametres) {
    // A stored Boolean goes out as its text with T = 2, the working days as seven characters with T = 10, the
    // public holidays as their 365 characters with T = 8.
    TXmlDonneesModeleProduit::AjouterValeur(racine_, "Actif", kTypeXmlBooleen, std::string("vrai"), true);
    // Seven flags give seven characters, 1 for true, here 1111100.
    TXmlDonneesModeleProduit::AjouterValeur(racine_, "JoursOuvres", kTypeXmlChampsDeBits,
                                            TypeChampsDeBits{true, true, true, true, true, false, false});
    // 300 zeros then 65 ones make 365 characters, passed as a text with EnTexte and written
    // unchanged under T=8.
    const std::string feries = std::string(300, '0') + std::string(65, '1');
    TXmlDonneesModeleProduit::AjouterValeur(racine_, "JoursFeries", kTypeXmlEnsemble, feries, true);
    EXPECT_EQ(Texte(),
              "<Actif T=\"2\"><![CDATA[vrai]]></Actif><JoursOuvres T=\"10\"><![CDATA[1111100]]></JoursOuvres>"
              "<JoursFeries T=\"8\"><![CDATA[" +
                  feries + "]]></JoursFeries>");
}

TEST(ModeleProduitRequete, ImbricationProfondeSansDebordement) {
    // 100 000 nested a elements sit inside V with the text x at the bottom; the test expects both
    // parsing and text gathering to reach it.
    constexpr int kProfondeur = 100'000;
    std::string texte = "<R><V T=\"3\">";
    for (int i = 0; i < kProfondeur; ++i)
        texte += "<a>";
    texte += "x";
    for (int i = 0; i < kProfondeur; ++i)
        texte += "</a>";
    texte += "</V></R>";
    const TDocumentXml document = TXmlDonnees::CreerDocument(texte, {}, false);
    bool absent = true, echec = true;
    EXPECT_EQ(
        TXmlDonneesModeleProduit::LireChaine(TXmlDonnees::ElementDocument(document, absent), "V", echec),
        "x");
}

}  // namespace

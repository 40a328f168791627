/*
 * Checks VelHttpXml's value text for each type code, including type 2's French words and the empty
 * texts of 0, 11 and 12, and a small tagged request serialized to a wide text.
 */
#include "webserver/xml/velhttp_xml.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/text/code_page_erreur.h"

namespace {

TEST(VelHttpXml, TextesDesConversionsDuModele) {
    TypeDomaineHebdomadaire semaines;
    semaines.Inclure(1);
    semaines.Inclure(52);
    const struct {
        std::uint8_t type;
        TValeurXml valeur;
        std::string texte;
    } cas[] = {
        {0, std::int64_t{5}, ""},
        {1, std::int64_t{-3}, "-3"},
        {2, true, "vrai"},
        {2, false, "faux"},
        {3, std::string("\xE9t\xE9"), "\xE9t\xE9"},
        {4, std::int64_t{255}, "#FF0000"},
        {5, std::int64_t{2}, "taCenter"},
        {6, std::int64_t{2}, "fsItalic"},
        {7, 45000.0 + 1.0 / 86400.0, "15/03/2023 00:00:01"},
        {8, semaines, "1" + std::string(50, '0') + "1"},
        {9, std::string("t"), "t"},
        {10, TypeChampsDeBits{false, true}, "01"},
        {11, 1.5, ""},
        {12, std::int64_t{1}, ""},
    };
    for (const auto& c : cas)
        EXPECT_EQ(VelHttpXml::ValeurEnTexte(c.type, c.valeur), c.texte) << int(c.type);
    // "vrai" is what type 2 writes, yet as a value it is not a Boolean, so it is refused.
    EXPECT_THROW(VelHttpXml::ValeurEnTexte(2, std::string("vrai")), EConvertError);
}

TEST(VelHttpXml, RequeteEtiqueteeEnTexteLarge) {
    const TDocumentXml document = TXmlDonnees::CreerDocument({}, {}, true);
    const pugi::xml_node racine = TXmlDonnees::AjouterRacine(document, "Saisie");
    VelHttpXml::TXmlDonnees::AjouterEntier(racine, "Numero", 7);
    VelHttpXml::TXmlDonnees::AjouterValeur(racine, "Present", kTypeXmlBooleen, true);
    VelHttpXml::TXmlDonnees::AjouterValeur(racine, "Memo", kTypeXmlTexte, std::string("\xE9t\xE9 \x80"));
    bool absent = true;
    // The root added by AjouterRacine is the document element, and Absent is cleared.
    EXPECT_EQ(VelHttpXml::TXmlDonnees::ElementDocument(document, absent), racine);
    EXPECT_FALSE(absent);
    // The declaration names iso-8859-1, but the wide text is built from the UTF-8 serialization.
    // Byte 0x80 of the memo therefore reaches it as a character above U+00FF, which the ISO-8859-1
    // conversion would have turned into "?".
    EXPECT_EQ(
        VelHttpXml::TXmlDonnees::EnregistrerEnTexteLarge(document),
        u"<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><Saisie><Numero T=\"1\"><![CDATA[7]]></Numero>"
        u"<Present T=\"2\"><![CDATA[vrai]]></Present><Memo T=\"9\"><![CDATA[\u00E9t\u00E9 \u20AC]]></Memo>"
        u"</Saisie>");
}

}  // namespace

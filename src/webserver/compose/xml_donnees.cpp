/*
 * Wraps pugixml for the server's XML. Text arriving in Windows-1252 is converted to UTF-8 on the
 * way in and back on the way out, and pure ASCII skips both converters. CreerDocument parses a
 * text or a file and refuses malformed documents and any DOCTYPE. The node helpers report a
 * missing node through a flag instead of failing. Saving gives raw UTF-8 without a declaration,
 * which EnregistrerDansChaine narrows to ISO-8859-1 unless it is ASCII.
 */
#include "webserver/compose/xml_donnees.h"

#include <sstream>

#include "platform/texte_cp1252.h"

namespace {

// Documents keep their declaration (for a later save) and show their DOCTYPE, which is then refused.
constexpr unsigned kOptionsLecture = pugi::parse_default | pugi::parse_declaration | pugi::parse_doctype;

// Pure ASCII reads the same in Windows-1252, UTF-8 and ISO-8859-1, so the callers return it
// unchanged.
bool EstAscii(std::string_view texte) {
    for (char c : texte)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// A parse failure raises EDOMParseError with pugixml's description and byte offset. origine is
// empty for a text and " (file name)" for a file. A document that parsed is still refused when any
// top-level node is a DOCTYPE, which kOptionsLecture keeps so that it can be seen here.
void VerifierLecture(const pugi::xml_document& document, const pugi::xml_parse_result& resultat,
                     const std::string& origine) {
    if (!resultat)
        throw EDOMParseError("Document XML incorrect" + origine + " : " + resultat.description() +
                             " (position " + std::to_string(resultat.offset) + ")");
    for (pugi::xml_node n = document.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_doctype)
            throw EDOMParseError("Document XML refus\xC3\xA9" + origine +
                                 " : il d\xC3\xA9"
                                 "clare un DOCTYPE");
}

// Walks the subtree in document order without recursion: a hostile request may nest deeply.
void Accumuler(pugi::xml_node racine, std::string& texte) {
    // Goes down into an element's first child; otherwise it climbs to the nearest ancestor with a
    // next sibling and stops on reaching racine. For <a>x<b>y</b>z</a> it collects x, goes into b
    // for y, climbs back to b and moves to z, giving "xyz". Only text and CDATA values are kept.
    pugi::xml_node n = racine.first_child();
    while (n) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) texte += n.value();
        if (n.type() == pugi::node_element && n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n != racine && !n.next_sibling())
            n = n.parent();
        if (n == racine) break;
        n = n.next_sibling();
    }
}

}  // namespace

std::string TXmlDonnees::VersUtf8(std::string_view Texte) {
    return EstAscii(Texte) ? std::string(Texte) : plateforme::Cp1252VersUtf8(Texte);
}

std::string TXmlDonnees::VersAnsi(std::string_view Utf8) {
    return EstAscii(Utf8) ? std::string(Utf8) : plateforme::Utf8VersCp1252(Utf8);
}

// A non-empty text wins over the file name, and a declaration is added only to an otherwise empty
// new document. The text is converted from Windows-1252 before parsing, and the file is parsed
// with encoding detection.
TDocumentXml TXmlDonnees::CreerDocument(std::string_view TexteXml, const std::string& NomFichier,
                                        bool AvecDeclaration) {
    auto document = std::make_shared<pugi::xml_document>();
    if (!TexteXml.empty()) {
        const std::string utf8 = VersUtf8(TexteXml);
        VerifierLecture(*document,
                        document->load_buffer(utf8.data(), utf8.size(), kOptionsLecture, pugi::encoding_utf8),
                        {});
    } else if (!NomFichier.empty()) {
        VerifierLecture(*document,
                        document->load_file(NomFichier.c_str(), kOptionsLecture, pugi::encoding_auto),
                        " (" + plateforme::Cp1252VersUtf8(NomFichier) + ")");
    } else if (AvecDeclaration) {
        pugi::xml_node declaration = document->append_child(pugi::node_declaration);
        declaration.append_attribute("version") = "1.0";
        declaration.append_attribute("encoding") = "iso-8859-1";
    }
    return document;
}

pugi::xml_node TXmlDonnees::AjouterRacine(const TDocumentXml& Document, std::string_view Nom) {
    if (!Document) return {};
    // Any existing root is removed first, so the document keeps a single element.
    if (pugi::xml_node ancienne = Document->document_element()) Document->remove_child(ancienne);
    return Document->append_child(VersUtf8(Nom).c_str());
}

pugi::xml_node TXmlDonnees::AjouterNoeud(pugi::xml_node Parent, std::string_view Nom) {
    return Parent.append_child(VersUtf8(Nom).c_str());
}

// Answers true when the child is missing and nothing is written, false after writing. An empty
// NomFils targets Parent itself. An existing attribute is overwritten rather than duplicated.
bool TXmlDonnees::EcrireAttribut(pugi::xml_node Parent, std::string_view NomFils,
                                 const TValeurAttribut& Valeur, std::string_view NomAttribut) {
    bool absent = false;
    pugi::xml_node noeud = ChercherNoeud(Parent, NomFils, absent);
    if (absent) return true;
    const std::string nom = VersUtf8(NomAttribut);
    pugi::xml_attribute attribut = noeud.attribute(nom.c_str());
    if (!attribut) attribut = noeud.append_attribute(nom.c_str());
    if (const auto* entier = std::get_if<std::int64_t>(&Valeur))
        attribut.set_value(std::to_string(*entier).c_str());
    else
        attribut.set_value(VersUtf8(std::get<std::string>(Valeur)).c_str());
    return false;
}

pugi::xml_node TXmlDonnees::ElementDocument(const TDocumentXml& Document, bool& Absent) {
    pugi::xml_node racine = Document ? Document->document_element() : pugi::xml_node();
    Absent = !racine;
    return racine;
}

pugi::xml_node TXmlDonnees::ChercherNoeud(pugi::xml_node Parent, std::string_view Nom, bool& Absent) {
    // An empty name designates Parent itself.
    pugi::xml_node noeud = Nom.empty() ? Parent : Parent.child(VersUtf8(Nom).c_str());
    Absent = !noeud;
    return noeud;
}

// Echec reports only a missing child; a missing attribute gives the empty text with Echec false.
std::string TXmlDonnees::LireAttribut(pugi::xml_node Parent, std::string_view NomFils,
                                      std::string_view NomAttribut, bool& Echec) {
    bool absent = false;
    pugi::xml_node noeud = ChercherNoeud(Parent, NomFils, absent);
    Echec = absent;
    if (absent) return {};
    return VersAnsi(noeud.attribute(VersUtf8(NomAttribut).c_str()).value());
}

std::string TXmlDonnees::TexteContenu(pugi::xml_node Noeud) {
    std::string texte;
    Accumuler(Noeud, texte);
    return VersAnsi(texte);
}

std::string TXmlDonnees::EnUtf8(const TDocumentXml& Document) {
    if (!Document) return {};
    std::ostringstream sortie;
    Document->save(sortie, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return std::move(sortie).str();
}

std::string TXmlDonnees::Utf8VersIso88591(std::string_view Utf8) {
    // Well-formed UTF-8 (as the document is saved): each character below U+0100 becomes its byte, any other
    // one "?". Lead bytes 0xC2 and 0xC3 carry exactly the two-byte characters U+0080 to U+00FF.
    std::string sortie;
    sortie.reserve(Utf8.size());
    for (std::size_t i = 0; i < Utf8.size();) {
        const auto o = static_cast<unsigned char>(Utf8[i]);
        if (o < 0x80) {
            sortie += static_cast<char>(o);
            ++i;
            continue;
        }
        // The length comes from the lead byte; a continuation byte (0x80 to 0xBF) counts as one
        // byte and gives "?".
        const std::size_t longueur = o >= 0xF0 ? 4 : o >= 0xE0 ? 3 : o >= 0xC0 ? 2 : 1;
        // For example, C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
        if ((o == 0xC2 || o == 0xC3) && i + 1 < Utf8.size())
            sortie += static_cast<char>(((o & 0x03) << 6) | (static_cast<unsigned char>(Utf8[i + 1]) & 0x3F));
        else
            sortie += '?';
        i += longueur;
    }
    return sortie;
}

std::string TXmlDonnees::EnregistrerDansChaine(const TDocumentXml& Document) {
    const std::string utf8 = EnUtf8(Document);
    // An all-ASCII save is returned unchanged.
    return EstAscii(utf8) ? utf8 : Utf8VersIso88591(utf8);
}

// Fuzz target of a request's way in: a coded payload decoded, and a request text parsed and read.
//
// The first byte chooses: even, the rest is a coded payload decoded in mode 1 or 2 (second byte) with a fixed
// key; odd, the rest is an XML request text parsed, read through the typed readers and saved again.
// What must hold: no crash or sanitizer report, nothing read past the input; a payload gives its text, the
// empty text or a conversion error; a request text gives a document or EDOMParseError, and a document that
// was accepted never holds a DOCTYPE.
//
// Built two ways, as the other fuzz targets: with libFuzzer (clang -fsanitize=fuzzer), or with
// TV_FUZZ_DRIVER defined as a plain program with its own driver (fixed seed, bounded count and time), run
// by the tests.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/text/code_page_erreur.h"
#include "webserver/crypto/charge_session.h"
#include "webserver/xml/xml_donnees_modele_produit.h"

namespace {

constexpr const char* kCle = "Fz9k";

void Charge(std::string_view code, std::uint8_t mode) {
    try {
        const std::string texte = DechiffrerChargeSession(code, kCle, mode);
        if (texte.size() > code.size()) std::abort();
    } catch (const EConvertError&) {
    }
}

void Requete(std::string_view texte) {
    TDocumentXml document;
    try {
        document = TXmlDonnees::CreerDocument(texte, {}, false);
    } catch (const EDOMParseError&) {
        return;
    }
    for (pugi::xml_node n = document->first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_doctype) std::abort();
    bool absent = true, echec = true;
    const pugi::xml_node racine = TXmlDonnees::ElementDocument(document, absent);
    for (pugi::xml_node n = racine.first_child(); n; n = n.next_sibling()) {
        const std::string nom = n.name();
        TXmlDonneesModeleProduit::LireChaine(racine, nom, echec);
        TXmlDonneesModeleProduit::LireCardinal(racine, nom, echec);
        TXmlDonneesModeleProduit::LireBooleen(racine, nom, echec);
        TXmlDonneesModeleProduit::LireEnsemble(racine, nom, echec);
        TXmlDonneesModeleProduit::LireGenre(racine, nom, echec);
    }
    TXmlDonnees::EnregistrerDansChaine(document);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const std::string_view reste(reinterpret_cast<const char*>(data) + 2, size - 2);
    if (data[0] % 2 == 0)
        Charge(reste, static_cast<std::uint8_t>(1 + data[1] % 2));
    else
        Requete(reste);
    return 0;
}

#ifdef TV_FUZZ_DRIVER

#include "platform/fuzz_pilote.h"
#include "webserver/crypto/enveloppe.h"

namespace {

using Octets = std::vector<std::uint8_t>;

Octets Entree(char choix, char mode, const std::string& texte) {
    Octets o{static_cast<std::uint8_t>(choix), static_cast<std::uint8_t>(mode)};
    o.insert(o.end(), texte.begin(), texte.end());
    return o;
}

std::vector<Octets> Graines() {
    const std::string requete =
        "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><Requete G=\"3\" N=\"12\"><Nom "
        "T=\"3\"><![CDATA[\xE9t\xE9]]>"
        "</Nom><N T=\"1\"><![CDATA[42]]></N><B T=\"2\">true</B><S T=\"8\">0101</S><E G=\"1\"/></Requete>";
    return {
        Entree(0, 0, ChiffrerChargeSession(requete, kCle, 1)),
        Entree(0, 1, ChiffrerChargeSession(requete, kCle, 2)),
        Entree(0, 1, CoderEnveloppeControle("a##b#", kCle)),
        Entree(1, 0, requete),
        Entree(1, 0, "<!DOCTYPE r [<!ENTITY e \"x\">]><r>&e;</r>"),
        Entree(1, 0, "<r><V T=\"3\"><![CDATA[a]]]]><![CDATA[>b]]></V></r>"),
    };
}

}  // namespace

int main(int argc, char** argv) {
    TMutationFuzz mutation;
    mutation.Entete = 2;  // the reading and its mode
    mutation.Morceaux = {"<",  ">",          "</", "<![CDATA[", "]]>", "&amp;", "&#",
                         "\"", "9999999999", "##", "0",         "G",   "T=\"",  "<!DOCTYPE "};
    const TPiloteFuzz pilote{"requete_xml_fuzz", Graines, MuteurFuzz(std::move(mutation)), 23, 256};
    return ExecuterPiloteFuzz(pilote, argc, argv);
}

#endif

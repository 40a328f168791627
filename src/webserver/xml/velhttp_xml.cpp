/*
 * Writes typed value elements with the timetable model's value texts, reusing the product model's
 * element writer and serializer through a class that republishes them. Each value goes through
 * ValeurEnTexte before AjouterTexteType tags it with its type code.
 */
#include "webserver/xml/velhttp_xml.h"

#include "foundation/text/chaine_unicode.h"
#include "webserver/xml/xml_donnees_modele_produit.h"

namespace {

constexpr std::int32_t kPageDeCodeUtf8 = 65001;

// The helpers of the product's model, for their typed element writer and serializer.
class TEcrivain : public TXmlDonneesModeleProduit {
  public:
    using TXmlDonneesModeleProduit::AjouterTexteType;
    using TXmlDonneesModeleProduit::EnUtf8;
};

}  // namespace

std::string VelHttpXml::ValeurEnTexte(std::uint8_t Type, const TValeurXml& Valeur) {
    // The mask picks the case, but the unmasked code is passed on; ValeurTypeeEnTexte clears the
    // bit again.
    switch (Type & 0x7F) {
        case kTypeXmlBooleen: {
            // Boolean texts of the timetable model.
            const std::string texte = ValeurTypeeEnTexte(Type, Valeur);
            // The value is converted first, so an unreadable value raises EConvertError before
            // "vrai" or "faux" is chosen.
            return texte == "true" ? "vrai" : "faux";
        }
        case kTypeXmlAucun:
        // These codes give the empty text without reading the value, so no value raises for them.
        case kTypeXmlReel:
            return {};
        default:
            return ValeurTypeeEnTexte(Type, Valeur);
    }
}

pugi::xml_node VelHttpXml::TXmlDonnees::ElementDocument(const TDocumentXml& Document, bool& Absent) {
    return ::TXmlDonnees::ElementDocument(Document, Absent);
}

pugi::xml_node VelHttpXml::TXmlDonnees::AjouterValeur(pugi::xml_node Parent, std::string_view Nom,
                                                      std::uint8_t Type, const TValeurXml& Valeur,
                                                      bool EnTexte) {
    // With EnTexte the value is read as a text (an integer gives its decimal), while the element
    // keeps the Type it was given.
    return TEcrivain::AjouterTexteType(Parent, Nom, Type,
                                       ValeurEnTexte(EnTexte ? kTypeXmlChaine : Type, Valeur));
}

pugi::xml_node VelHttpXml::TXmlDonnees::AjouterEntier(pugi::xml_node Parent, std::string_view Nom,
                                                      std::int32_t Valeur) {
    return AjouterValeur(Parent, Nom, kTypeXmlEntier, std::int64_t{Valeur});
}

std::u16string VelHttpXml::TXmlDonnees::EnregistrerEnTexteLarge(const TDocumentXml& Document) {
    return TChaineUnicode::AnsiVersWide(TEcrivain::EnUtf8(Document), kPageDeCodeUtf8);
}

// The small XML helper class that tags the requests of the write-back queue.
//
// VelHttpXml::TXmlDonnees writes the same typed value elements as TXmlDonneesModeleProduit
// (xml_donnees_modele_produit.h) with the value texts of the timetable model's conversions: 1 decimal, 2
// "vrai" or "faux", 3 and 9 the text, 4 the colour, 5 the alignment, 6 the font styles, 7 the date and time,
// 8 the 52-character week text, 10 the Boolean array, as velhttp_chaine.h writes them; 0, 11 and every other
// code give the empty text. A value the type cannot read raises EConvertError.
#pragma once

#include <string>

#include "webserver/xml/velhttp_chaine.h"
#include "webserver/xml/xml_donnees.h"

namespace VelHttpXml {

// The value text of a type code, by the conversions above.
std::string ValeurEnTexte(std::uint8_t Type, const TValeurXml& Valeur);

class TXmlDonnees {
  public:
    static pugi::xml_node ElementDocument(const TDocumentXml& Document, bool& Absent);
    static pugi::xml_node AjouterValeur(pugi::xml_node Parent, std::string_view Nom, std::uint8_t Type,
                                        const TValeurXml& Valeur, bool EnTexte = false);
    static pugi::xml_node AjouterEntier(pugi::xml_node Parent, std::string_view Nom, std::int32_t Valeur);
    // The serialized document as the DOM gives it (UTF-16), without code-page conversion.
    static std::u16string EnregistrerEnTexteLarge(const TDocumentXml& Document);
};

}  // namespace VelHttpXml

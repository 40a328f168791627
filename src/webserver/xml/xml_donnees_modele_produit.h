// The typed elements and list attributes of the product's XML model.
//
// Typed value element: an element named after the value, with the attribute T holding the type code in
// decimal and one child, a CDATA section holding the value's text (velhttp_chaine.h). Texts are never
// entity-escaped; a text holding "]]>" is saved as split CDATA sections (xml_donnees.h) and reads back whole.
//   <NOMBREDECOURS T="1"><![CDATA[3]]></NOMBREDECOURS>
//
// List element: the attributes G (a kind), N (a number, as a rule of a row or a week), P (a position), L (a
// label) and A ("false" when the element is not active), in this order, each only when given: a number below
// 0 writes nothing, an empty label writes no L, an active element has no A.
//
// Readers never raise: a missing child or a text that cannot be read gives the failure flag and the value 0,
// False, empty or the empty set. A type code that differs from the one expected is no failure: the value is
// then empty (0, False, the empty set). Texts read back have their line breaks written CR LF.
#pragma once

#include "webserver/xml/velhttp_chaine.h"
#include "webserver/xml/xml_donnees.h"

class TXmlDonneesModeleProduit : public TXmlDonnees {
  public:
    static pugi::xml_node AjouterElement(pugi::xml_node Parent, std::string_view Nom, std::int64_t G,
                                         std::int64_t N, std::string_view L, std::int64_t P, bool Actif);
    // Appends the element Nom with T = Type and a CDATA section holding the value's text for Type, or the
    // text itself when EnTexte is set (the value then being a text, whatever Type says).
    static pugi::xml_node AjouterValeur(pugi::xml_node Parent, std::string_view Nom, std::uint8_t Type,
                                        const TValeurXml& Valeur, bool EnTexte = false);
    static pugi::xml_node AjouterEntier(pugi::xml_node Parent, std::string_view Nom, std::int32_t Valeur);
    // Writes the element only for True; for False nothing is written and the null node is answered.
    static pugi::xml_node AjouterBooleen(pugi::xml_node Parent, std::string_view Nom, bool Valeur);
    static pugi::xml_node AjouterChaine(pugi::xml_node Parent, std::string_view Nom, std::string_view Valeur);
    static pugi::xml_node AjouterDate(pugi::xml_node Parent, std::string_view Nom, double Date);
    static pugi::xml_node AjouterEnsemble(pugi::xml_node Parent, std::string_view Nom,
                                          const TypeDomaineHebdomadaire& Semaines);

    // LireAttribut read as a decimal number (TexteEnCardinal: 0 when it is not one).
    static std::uint32_t LireAttributEntier(pugi::xml_node Parent, std::string_view NomFils,
                                            std::string_view NomAttribut, bool& Echec);
    // G and N of the child NomFils; T of the node itself.
    static std::uint32_t LireGenre(pugi::xml_node Parent, std::string_view NomFils, bool& Echec);
    static std::uint32_t LireNumero(pugi::xml_node Parent, std::string_view NomFils, bool& Echec);
    static std::uint32_t LireType(pugi::xml_node Noeud, bool& Echec);

    // The text of the child Nom when its T is Type (line breaks made CR LF); empty when T differs.
    static std::string LireValeur(pugi::xml_node Parent, std::string_view Nom, std::uint8_t Type,
                                  bool& Echec);
    static std::uint32_t LireCardinal(pugi::xml_node Parent, std::string_view Nom, bool& Echec);
    static bool LireBooleen(pugi::xml_node Parent, std::string_view Nom, bool& Echec);
    static std::string LireChaine(pugi::xml_node Parent, std::string_view Nom, bool& Echec);
    static TypeDomaineHebdomadaire LireEnsemble(pugi::xml_node Parent, std::string_view Nom, bool& Echec);

  protected:
    // The text of the child Nom when its T is Type, its line breaks as they stand; empty when T differs.
    static std::string LireTexteType(pugi::xml_node Parent, std::string_view Nom, std::uint8_t Type,
                                     bool& Echec);
    // The element Nom with T = Type and a CDATA section holding Texte.
    static pugi::xml_node AjouterTexteType(pugi::xml_node Parent, std::string_view Nom, std::uint8_t Type,
                                           std::string_view Texte);
};

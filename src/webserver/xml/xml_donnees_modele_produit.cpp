/*
 * Builds and reads the product model's elements on top of the TXmlDonnees helpers. List elements
 * carry their data in attributes, and a typed value is an element with a decimal T attribute and
 * one CDATA child. Writers convert CP1252 texts with TUtf8 and write numbers through TChiffres,
 * which needs no conversion; both hand pugixml a text together with its length. Readers find the
 * child with ChercherNoeud, compare its T with the expected code, gather its text content and
 * parse it with the velhttp_chaine.h parsers. A missing child sets Echec, while a wrong type only
 * empties the value.
 */
#include "webserver/xml/xml_donnees_modele_produit.h"

#include <charconv>

#include "foundation/text/retour_chariot.h"

namespace {

// The decimal text of a number (digits need no conversion), with its length, so that pugixml copies it
// without measuring it.
class TChiffres {
  public:
    // to_chars is bounded one byte short of the buffer so the NUL always fits; an int64 needs at
    // most 20 characters with its sign, so 24 is enough. For example, -7 writes "-7" and Taille_
    // becomes 2.
    explicit TChiffres(std::int64_t Valeur) {
        char* fin = std::to_chars(Texte_, Texte_ + sizeof Texte_ - 1, Valeur).ptr;
        *fin = 0;
        Taille_ = static_cast<std::size_t>(fin - Texte_);
    }
    const char* Texte() const { return Texte_; }
    std::size_t Taille() const { return Taille_; }

  private:
    char Texte_[24];
    std::size_t Taille_ = 0;
};

// Sets a value (an attribute's or a node's) from a text whose length is known.
template <class V, class T>
void DefinirValeurTexte(V Cible, const T& Texte) {
    // V is a pugi::xml_attribute or a pugi::xml_node, and T is a TChiffres or a TUtf8; both expose
    // Texte() and Taille().
    Cible.set_value(Texte.Texte(), Texte.Taille());
}

}  // namespace

pugi::xml_node TXmlDonneesModeleProduit::AjouterElement(pugi::xml_node Parent, std::string_view Nom,
                                                        std::int64_t G, std::int64_t N, std::string_view L,
                                                        std::int64_t P, bool Actif) {
    // A null Parent gives a null element, which is answered at once so that no attribute is
    // appended to it.
    pugi::xml_node element = AjouterNoeud(Parent, Nom);
    if (!element) return element;
    const auto nombre = [&](const char* nom, std::int64_t valeur) {
        // Only negative numbers are left out: 0 is written, as P="0" in the test's Tout element.
        if (valeur >= 0) DefinirValeurTexte(element.append_attribute(nom), TChiffres(valeur));
    };
    nombre("G", G);
    nombre("N", N);
    nombre("P", P);
    if (!L.empty()) DefinirValeurTexte(element.append_attribute("L"), TUtf8(L));
    if (!Actif) element.append_attribute("A").set_value("false");
    return element;
}

pugi::xml_node TXmlDonneesModeleProduit::AjouterTexteType(pugi::xml_node Parent, std::string_view Nom,
                                                          std::uint8_t Type, std::string_view Texte) {
    pugi::xml_node element = AjouterNoeud(Parent, Nom);
    if (!element) return element;
    // The type code goes out as decimal digits, for example kTypeXmlEntier as T="1" in the test.
    DefinirValeurTexte(element.append_attribute("T"), TChiffres(Type));
    // The value's text goes into a CDATA child, so "&" and "<" stay as they are in the saved text.
    DefinirValeurTexte(element.append_child(pugi::node_cdata), TUtf8(Texte));
    return element;
}

pugi::xml_node TXmlDonneesModeleProduit::AjouterValeur(pugi::xml_node Parent, std::string_view Nom,
                                                       std::uint8_t Type, const TValeurXml& Valeur,
                                                       bool EnTexte) {
    // With EnTexte the conversion uses kTypeXmlChaine while T keeps Type: a stored string "vrai"
    // with kTypeXmlBooleen goes out as T="2" with the CDATA text vrai.
    return AjouterTexteType(Parent, Nom, Type, ValeurTypeeEnTexte(EnTexte ? kTypeXmlChaine : Type, Valeur));
}

pugi::xml_node TXmlDonneesModeleProduit::AjouterEntier(pugi::xml_node Parent, std::string_view Nom,
                                                       std::int32_t Valeur) {
    pugi::xml_node element = AjouterNoeud(Parent, Nom);
    if (!element) return element;
    DefinirValeurTexte(element.append_attribute("T"), TChiffres(kTypeXmlEntier));
    DefinirValeurTexte(element.append_child(pugi::node_cdata), TChiffres(Valeur));
    return element;
}

pugi::xml_node TXmlDonneesModeleProduit::AjouterBooleen(pugi::xml_node Parent, std::string_view Nom,
                                                        bool Valeur) {
    // False writes no element, so a later read finds no child: LireBooleen then answers False with
    // Echec set.
    if (!Valeur) return {};
    return AjouterTexteType(Parent, Nom, kTypeXmlBooleen, BooleenEnTexte(true));
}

pugi::xml_node TXmlDonneesModeleProduit::AjouterChaine(pugi::xml_node Parent, std::string_view Nom,
                                                       std::string_view Valeur) {
    return AjouterTexteType(Parent, Nom, kTypeXmlChaine, Valeur);
}

pugi::xml_node TXmlDonneesModeleProduit::AjouterDate(pugi::xml_node Parent, std::string_view Nom,
                                                     double Date) {
    return AjouterTexteType(Parent, Nom, kTypeXmlDateHeure, DateHeureEnTexte(true, Date));
}

pugi::xml_node TXmlDonneesModeleProduit::AjouterEnsemble(pugi::xml_node Parent, std::string_view Nom,
                                                         const TypeDomaineHebdomadaire& Semaines) {
    return AjouterTexteType(Parent, Nom, kTypeXmlEnsemble, DomaineEnTexte(Semaines));
}

std::uint32_t TXmlDonneesModeleProduit::LireAttributEntier(pugi::xml_node Parent, std::string_view NomFils,
                                                           std::string_view NomAttribut, bool& Echec) {
    // On failure the text is not parsed and 0 is answered. An absent attribute is no failure, and
    // its empty text reads as 0, as G of the test's Partiel element shows.
    const std::string texte = LireAttribut(Parent, NomFils, NomAttribut, Echec);
    return Echec ? 0 : TexteEnCardinal(texte);
}

std::uint32_t TXmlDonneesModeleProduit::LireGenre(pugi::xml_node Parent, std::string_view NomFils,
                                                  bool& Echec) {
    return LireAttributEntier(Parent, NomFils, "G", Echec);
}

std::uint32_t TXmlDonneesModeleProduit::LireNumero(pugi::xml_node Parent, std::string_view NomFils,
                                                   bool& Echec) {
    return LireAttributEntier(Parent, NomFils, "N", Echec);
}

std::uint32_t TXmlDonneesModeleProduit::LireType(pugi::xml_node Noeud, bool& Echec) {
    // The attribute's text is read in place: a text that is not plain ASCII digits reads as 0 in either
    // code page.
    Echec = !Noeud;
    // A missing T gives pugixml's empty value, so an element without T has type 0.
    return Echec ? 0 : TexteEnCardinal(Noeud.attribute("T").value());
}

std::string TXmlDonneesModeleProduit::LireTexteType(pugi::xml_node Parent, std::string_view Nom,
                                                    std::uint8_t Type, bool& Echec) {
    // Echec is first set by the lookup. When the child exists, LireType clears it again, so a type
    // mismatch returns empty with Echec false.
    pugi::xml_node noeud = ChercherNoeud(Parent, Nom, Echec);
    if (Echec) return {};
    const std::uint32_t type = LireType(noeud, Echec);
    if (Echec || type != Type) return {};
    // TexteContenu gathers every text and CDATA section below the node, so text outside the CDATA
    // child is read too.
    return TexteContenu(noeud);
}

std::string TXmlDonneesModeleProduit::LireValeur(pugi::xml_node Parent, std::string_view Nom,
                                                 std::uint8_t Type, bool& Echec) {
    // Only the value readers convert line breaks: un LF deux CR trois comes back with CR LF
    // between each word.
    return ConvertirRetoursChariot(LireTexteType(Parent, Nom, Type, Echec), RC_CRLF);
}

std::uint32_t TXmlDonneesModeleProduit::LireCardinal(pugi::xml_node Parent, std::string_view Nom,
                                                     bool& Echec) {
    // A text holding a line break is no number, whichever way its breaks are written.
    const std::string texte = LireTexteType(Parent, Nom, kTypeXmlEntier, Echec);
    return Echec ? 0 : TexteEnCardinal(texte);
}

bool TXmlDonneesModeleProduit::LireBooleen(pugi::xml_node Parent, std::string_view Nom, bool& Echec) {
    const std::string texte = LireValeur(Parent, Nom, kTypeXmlBooleen, Echec);
    // A failure answers False whatever the text holds.
    return !Echec && TexteEnBooleen(texte);
}

std::string TXmlDonneesModeleProduit::LireChaine(pugi::xml_node Parent, std::string_view Nom, bool& Echec) {
    return LireValeur(Parent, Nom, kTypeXmlChaine, Echec);
}

TypeDomaineHebdomadaire TXmlDonneesModeleProduit::LireEnsemble(pugi::xml_node Parent, std::string_view Nom,
                                                               bool& Echec) {
    const std::string texte = LireValeur(Parent, Nom, kTypeXmlEnsemble, Echec);
    // On failure no parsing is done and the empty set is answered.
    return Echec ? TypeDomaineHebdomadaire{} : TexteEnDomaine(texte);
}

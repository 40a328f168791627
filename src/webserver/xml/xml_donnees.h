// The XML documents of the function protocol: creation, nodes, attributes and serialization (pugixml).
//
// A document is held through TDocumentXml, a shared pointer: it lives as long as someone holds it. Nodes are
// pugixml handles into it (pugi::xml_node), valid while the document lives; a null handle stands for "no
// node" and every helper takes it without harm. Helpers never free a document or a node they are given.
//
// Texts given to and read from the helpers (names, attribute values, value texts) are CP1252 bytes, the
// program's ANSI code page; the document holds them as Unicode.
//
// Input: CreerDocument parses a request text (CP1252, whatever its declaration says) or loads a file (its
// encoding from its byte-order mark or declaration, ISO-8859-1 included). No DTD and no external entity is
// ever processed: a document that carries a DOCTYPE is refused, like a malformed one, with EDOMParseError;
// only the five predefined entities and character references are read.
//
// Output: EnregistrerDansChaine serializes the whole document without indentation and converts it to
// ISO-8859-1 (code page 28591, through TChaineUnicode): characters of that range come out as single bytes,
// any other as "?". A text holding "]]>" in a CDATA section is written as consecutive CDATA sections split
// inside that sequence, which read back as the same text. The declaration is written only when the document
// holds one (CreerDocument with AvecDeclaration: version "1.0", encoding "iso-8859-1").
//
// Lookups: a child is found by its element name among the direct children only, first match.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

using TDocumentXml = std::shared_ptr<pugi::xml_document>;

// A text that is not a well-formed document, a file that cannot be loaded, or a DOCTYPE. what() is UTF-8.
class EDOMParseError : public std::runtime_error {
  public:
    explicit EDOMParseError(const std::string& message) : std::runtime_error(message) {}
};

// The value of an attribute: an integer (written in decimal) or a text.
using TValeurAttribut = std::variant<std::int64_t, std::string>;

class TXmlDonnees {
  public:
    // A new document: TexteXml parsed when not empty, else the file NomFichier loaded when not empty, else an
    // empty document that starts with the declaration when AvecDeclaration is set.
    static TDocumentXml CreerDocument(std::string_view TexteXml, const std::string& NomFichier,
                                      bool AvecDeclaration);
    // Creates the element Nom as the document element (in place of the one it had) and answers it.
    static pugi::xml_node AjouterRacine(const TDocumentXml& Document, std::string_view Nom);
    // Appends a child element.
    static pugi::xml_node AjouterNoeud(pugi::xml_node Parent, std::string_view Nom);
    // Sets the attribute NomAttribut of the child NomFils of Parent (Parent itself when NomFils is empty).
    // Answers True, setting nothing, when that child does not exist.
    static bool EcrireAttribut(pugi::xml_node Parent, std::string_view NomFils, const TValeurAttribut& Valeur,
                               std::string_view NomAttribut);
    // The document element; Absent when there is none.
    static pugi::xml_node ElementDocument(const TDocumentXml& Document, bool& Absent);
    // The first child element named Nom (Parent itself when Nom is empty); Absent when there is none.
    static pugi::xml_node ChercherNoeud(pugi::xml_node Parent, std::string_view Nom, bool& Absent);
    // The attribute's text on the child NomFils (or Parent itself); empty when the attribute is absent,
    // which is no failure; Echec when the child is missing.
    static std::string LireAttribut(pugi::xml_node Parent, std::string_view NomFils,
                                    std::string_view NomAttribut, bool& Echec);
    static std::string EnregistrerDansChaine(const TDocumentXml& Document);

  protected:
    // A CP1252 text converted to UTF-8 and NUL-terminated, as pugixml takes names and values; held inside
    // the object while it is short, so that names and the usual values are converted without allocating.
    class TUtf8 {
      public:
        explicit TUtf8(std::string_view Cp1252);
        TUtf8(const TUtf8&) = delete;
        TUtf8& operator=(const TUtf8&) = delete;
        const char* Texte() const { return Texte_; }
        std::size_t Taille() const { return Taille_; }

      private:
        char Court_[384];
        std::string Long_;
        const char* Texte_ = nullptr;
        std::size_t Taille_ = 0;
    };

    // The text content of a node: every text and CDATA section below it, in document order (CP1252).
    static std::string TexteContenu(pugi::xml_node Noeud);
    // The document serialized as UTF-8, without indentation.
    static std::string EnUtf8(const TDocumentXml& Document);
    static std::string VersUtf8(std::string_view Texte);
    static std::string VersAnsi(std::string_view Utf8);

  public:
    // The saved document's text in ISO-8859-1: a character of that range as its byte, any other as "?".
    static std::string Utf8VersIso88591(std::string_view Utf8);
};

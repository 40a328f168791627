// A text held both in an 8-bit code page and as UTF-8.
//
// TChaineUnicode keeps one text in two copies, Texte (8-bit, in code page PageDeCode) and UTF8, and converts
// from one to the other only when the missing form is asked for. Etat tells which copies are valid:
//   0  only Texte;   1  only UTF8;   2  both (the state of a new object, whose two copies are empty).
// Changing the code page keeps the characters, not the bytes: they are re-encoded on the next GetTexte.
// A copy is stored only when the new text differs from the one held, so an unchanged text keeps its storage.
//
// Code pages are Windows code-page numbers; 0 is the system's default code page, here CP1252. The class-level
// conversions between code pages, UTF-8 and UTF-16 (std::u16string, UTF-16 in host byte order):
//   - 65001 is UTF-8: encoding and decoding never fail; ill-formed UTF-8 and lone surrogates become U+FFFD.
//   - 20127 is US-ASCII: a byte of 128 or more reads as "?"; writing gives one byte per UTF-16 code unit
//     through the transliteration table (code_page_us_ascii.h), "?" for a code unit without an ASCII form.
//   - every other code page goes through iconv (code_page.h): an empty text gives an empty result; a
//     character the code page lacks is written as "?". A code page the system does not have raises
//     EConvertError with the resource string ChaineUnicode_RS_PageDeCodeInconnue_D (CP1252) formatted with
//     its number; a converter failure raises EConvertError with the system's message.
//
// The wide and UTF-8 conversions are thread-safe; a TChaineUnicode object is not shared between threads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/object/tobject.h"
#include "foundation/text/code_page_erreur.h"
#include "foundation/text/retour_chariot.h"
#include "platform/text/chaine_ressource.h"

// Message of the conversion error for a code page that the system does not have; %d is the code page.
TV_CHAINE_RESSOURCE(ChaineUnicode_RS_PageDeCodeInconnue_D, "La page de code %d n'est pas installée");

class TChaineUnicode : public TObject {
    TV_DECLARER_CLASSE(TChaineUnicode)

  public:
    // Empty text, Etat 2, PageDeCode 0.
    TChaineUnicode() = default;

    // Stores Texte in code page PageDeCode when Etat is 1 or either differs from the current ones; Etat
    // becomes 0.
    void SetTexte(std::int32_t PageDeCode, std::string_view Texte);
    // The text in code page PageDeCode (converted from UTF8 when needed).
    std::string GetTexte(std::int32_t PageDeCode);
    // Records a new code page; the text is re-encoded in it on the next GetTexte.
    void SetPageDeCode(std::int32_t PageDeCode);
    // Stores Texte as the UTF-8 form when Etat is 0 or it differs from UTF8; Etat becomes 1.
    void SetUTF8(std::string_view Texte);
    // The text in UTF-8 (converted from Texte when needed).
    std::string GetUTF8();
    // SetUTF8 of the UTF-8 encoding of Texte.
    void SetWide(std::u16string_view Texte);
    // Converts the line breaks of every valid copy to Style.
    void ConvertirRetoursChariot(TypeRetourChariot Style);

    // The conversions used by the object, in slot order; each calls the class-level conversion of the same
    // name, and a descendant overrides one to replace that conversion.
    virtual std::u16string DoAnsiVersWide(std::string_view Texte, std::int32_t PageDeCode);
    virtual std::string DoWideVersAnsi(std::u16string_view Texte, std::int32_t PageDeCode);
    virtual std::string DoAnsiVersUTF8(std::string_view Texte, std::int32_t PageDeCode);
    virtual std::string DoUTF8VersAnsi(std::string_view Texte, std::int32_t PageDeCode);

    // Class-level conversions.
    static std::u16string AnsiVersWide(std::string_view Texte, std::int32_t PageDeCode);
    static std::string WideVersAnsi(std::u16string_view Texte, std::int32_t PageDeCode);
    static std::string AnsiVersUTF8(std::string_view Texte, std::int32_t PageDeCode);
    static std::string UTF8VersAnsi(std::string_view Texte, std::int32_t PageDeCode);

  protected:
    std::string Texte;            // 8-bit text in code page PageDeCode
    std::string UTF8;             // the same text in UTF-8
    std::int32_t PageDeCode = 0;  // Windows code page of Texte
    std::uint8_t Etat = 2;        // 0 only Texte valid, 1 only UTF8, 2 both
};

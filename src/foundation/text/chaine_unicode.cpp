/*
 * Implements the lazily converted two-copy text and the class-level conversions between 8-bit code
 * pages, UTF-8 and UTF-16. Setters store one form and mark the other stale through Etat; getters
 * convert only when their form is stale, through the virtual Do conversions, and then mark both
 * copies valid. The static conversions handle UTF-8 and US-ASCII directly and hand every other
 * code page to the iconv wrappers, raising EConvertError when those report the page unknown.
 */
#include "foundation/text/chaine_unicode.h"

#include "foundation/text/code_page.h"
#include "foundation/text/code_page_us_ascii.h"
#include "foundation/text/code_page_utf8.h"

TV_DEFINIR_CLASSE(TChaineUnicode, TObject)

namespace {

// Values of Etat: which copies hold the current text.
constexpr std::uint8_t kSeulTexte = 0;
constexpr std::uint8_t kSeulUTF8 = 1;
constexpr std::uint8_t kLesDeux = 2;

// Stores valeur into cible only when they differ, so that an unchanged text keeps its storage.
void AssignerSiDifferent(std::string& cible, std::string_view valeur) {
    // Comparing first avoids a reallocation when the text is unchanged, which keeps the string's
    // buffer in place.
    if (cible != valeur) cible.assign(valeur);
}

[[noreturn]] void LeverPageDeCodeInconnue(std::int32_t PageDeCode) {
    std::string message = plateforme::ChargerChaineRessource(ChaineUnicode_RS_PageDeCodeInconnue_D);
    const std::size_t marque = message.find("%d");
    // Only the first %d is replaced; a message without one is thrown as loaded.
    if (marque != std::string::npos) message.replace(marque, 2, std::to_string(PageDeCode));
    throw EConvertError(message);
}

}  // namespace

void TChaineUnicode::SetTexte(std::int32_t PageDeCode, std::string_view Texte) {
    // When Etat is 1 the 8-bit copy is stale, so even an identical page and text must be stored
    // again and made current.
    if (Etat == kSeulUTF8 || PageDeCode != this->PageDeCode || Texte != this->Texte) {
        this->PageDeCode = PageDeCode;
        AssignerSiDifferent(this->Texte, Texte);
        Etat = kSeulTexte;
    }
}

std::string TChaineUnicode::GetTexte(std::int32_t PageDeCode) {
    // SetPageDeCode saves the text as UTF-8 before switching pages, so the check below rebuilds
    // Texte in the new page.
    SetPageDeCode(PageDeCode);
    if (Etat == kSeulUTF8) {
        AssignerSiDifferent(Texte, DoUTF8VersAnsi(UTF8, this->PageDeCode));
        Etat = kLesDeux;
    }
    return Texte;
}

void TChaineUnicode::SetPageDeCode(std::int32_t PageDeCode) {
    if (PageDeCode == this->PageDeCode) return;
    // The conversion must use the old page, so it runs before PageDeCode changes; in state 2 the
    // UTF-8 copy is already current.
    if (Etat == kSeulTexte) AssignerSiDifferent(UTF8, DoAnsiVersUTF8(Texte, this->PageDeCode));
    Etat = kSeulUTF8;
    this->PageDeCode = PageDeCode;
}

void TChaineUnicode::SetUTF8(std::string_view Texte) {
    if (Etat == kSeulTexte || Texte != UTF8) {
        AssignerSiDifferent(UTF8, Texte);
        Etat = kSeulUTF8;
    }
}

std::string TChaineUnicode::GetUTF8() {
    if (Etat == kSeulTexte) {
        AssignerSiDifferent(UTF8, DoAnsiVersUTF8(Texte, PageDeCode));
        Etat = kLesDeux;
    }
    return UTF8;
}

void TChaineUnicode::SetWide(std::u16string_view Texte) {
    SetUTF8(detail::EncoderUTF8(Texte));
}

void TChaineUnicode::ConvertirRetoursChariot(TypeRetourChariot Style) {
    // Each copy holding the current text is converted, so in state 2 both stay in agreement; a
    // stale copy is left alone.
    if (Etat != kSeulUTF8) AssignerSiDifferent(Texte, ::ConvertirRetoursChariot(Texte, Style));
    if (Etat != kSeulTexte) AssignerSiDifferent(UTF8, ::ConvertirRetoursChariot(UTF8, Style));
}

std::u16string TChaineUnicode::DoAnsiVersWide(std::string_view Texte, std::int32_t PageDeCode) {
    return AnsiVersWide(Texte, PageDeCode);
}

std::string TChaineUnicode::DoWideVersAnsi(std::u16string_view Texte, std::int32_t PageDeCode) {
    return WideVersAnsi(Texte, PageDeCode);
}

std::string TChaineUnicode::DoAnsiVersUTF8(std::string_view Texte, std::int32_t PageDeCode) {
    return AnsiVersUTF8(Texte, PageDeCode);
}

std::string TChaineUnicode::DoUTF8VersAnsi(std::string_view Texte, std::int32_t PageDeCode) {
    return UTF8VersAnsi(Texte, PageDeCode);
}

std::u16string TChaineUnicode::AnsiVersWide(std::string_view Texte, std::int32_t PageDeCode) {
    if (PageDeCode == detail::kPageDeCodeUTF8) return detail::DecoderUTF8(Texte);
    if (PageDeCode == detail::kPageDeCodeUSASCII) {
        std::u16string resultat(Texte.size(), u'\0');
        for (std::size_t i = 0; i < Texte.size(); ++i) {
            const auto octet = static_cast<unsigned char>(Texte[i]);
            // A byte of 0x80 or above has no ASCII meaning and becomes the default character.
            resultat[i] = octet < 0x80 ? char16_t{octet} : char16_t{detail::kCaractereParDefautUSASCII};
        }
        return resultat;
    }
    std::u16string resultat;
    // Returning before the iconv call means an empty text never reports an unknown code page.
    if (Texte.empty()) return resultat;
    if (!detail::MultiOctetVersUTF16(Texte, PageDeCode, resultat)) LeverPageDeCodeInconnue(PageDeCode);
    return resultat;
}

std::string TChaineUnicode::WideVersAnsi(std::u16string_view Texte, std::int32_t PageDeCode) {
    if (PageDeCode == detail::kPageDeCodeUTF8) return detail::EncoderUTF8(Texte);
    if (PageDeCode == detail::kPageDeCodeUSASCII) {
        const detail::TypeTableUSASCII& table = detail::TableUSASCII();
        std::string resultat(Texte.size(), '\0');
        for (std::size_t i = 0; i < Texte.size(); ++i)
            resultat[i] = static_cast<char>(table[Texte[i]]);
        return resultat;
    }
    std::string resultat;
    if (Texte.empty()) return resultat;
    if (!detail::UTF16VersMultiOctet(Texte, PageDeCode, resultat)) LeverPageDeCodeInconnue(PageDeCode);
    return resultat;
}

std::string TChaineUnicode::AnsiVersUTF8(std::string_view Texte, std::int32_t PageDeCode) {
    if (PageDeCode == detail::kPageDeCodeUTF8) return std::string(Texte);
    // Other code pages go through UTF-16: the text is widened, then encoded as UTF-8.
    return detail::EncoderUTF8(AnsiVersWide(Texte, PageDeCode));
}

std::string TChaineUnicode::UTF8VersAnsi(std::string_view Texte, std::int32_t PageDeCode) {
    if (PageDeCode == detail::kPageDeCodeUTF8) return std::string(Texte);
    return WideVersAnsi(detail::DecoderUTF8(Texte), PageDeCode);
}

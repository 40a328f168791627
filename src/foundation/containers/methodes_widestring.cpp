#include "foundation/containers/methodes_widestring.h"

#include <array>
#include <cstddef>

#include "foundation/chaine_unicode.h"
#include "foundation/containers/array_element.h"
#include "foundation/containers/array_of_widestring.h"
#include "foundation/containers/array_stream.h"
#include "platform/texte_locale.h"

namespace {

// The characters of CP1252 bytes 0x80 to 0x9F. The five bytes the code page leaves undefined stand for the
// C1 controls of the same value, as the system's conversion gives them.
constexpr std::array<char16_t, 32> kCp1252De80 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The CP1252 byte of a UTF-16 unit, or -1 when the code page lacks it.
int OctetCp1252(char16_t u) noexcept {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<int>(u);
    for (size_t i = 0; i < kCp1252De80.size(); ++i)
        if (kCp1252De80[i] == u) return static_cast<int>(0x80 + i);
    return -1;
}

bool EstSurrogateHaut(char16_t u) noexcept {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool EstSurrogateBas(char16_t u) noexcept {
    return u >= 0xDC00 && u <= 0xDFFF;
}

// Texte in CP1252 with "?" for each character the code page lacks (Ansi), and the units of those characters
// (HorsPage).
void Decomposer(std::u16string_view Texte, std::string& Ansi, std::u16string& HorsPage) {
    Ansi.reserve(Texte.size());
    for (size_t i = 0; i < Texte.size(); ++i) {
        const char16_t u = Texte[i];
        const int octet = OctetCp1252(u);
        if (octet >= 0) {
            Ansi.push_back(static_cast<char>(octet));
            continue;
        }
        Ansi.push_back('?');
        HorsPage.push_back(u);
        if (EstSurrogateHaut(u) && i + 1 < Texte.size() && EstSurrogateBas(Texte[i + 1]))
            HorsPage.push_back(Texte[++i]);
    }
}

}  // namespace

std::unique_ptr<TArrayOfWideString> TMethodesWideString::CreerArray(int32_t ElementsParPage, bool Dynamique,
                                                                    bool LibererElements, bool Temporaire) {
    return std::make_unique<TArrayOfWideString>(ElementsParPage, Dynamique, LibererElements, Temporaire);
}

int8_t TMethodesWideString::Comparer(const Type& A, const Type& B, std::intptr_t, std::intptr_t) noexcept {
    std::string ansiA, ansiB;
    std::u16string horsPageA, horsPageB;
    try {
        Decomposer(A, ansiA, horsPageA);
        Decomposer(B, ansiB, horsPageB);
    } catch (...) {
        // Out of memory while copying: the comparison has no failure of its own, so the units decide.
        const int r = A.compare(B);
        return static_cast<int8_t>(r < 0 ? -1 : (r > 0 ? 1 : 0));
    }
    const int r = plateforme::ComparerTexteLocale(ansiA, ansiB);
    if (r != 0) return static_cast<int8_t>(r);
    const int h = horsPageA.compare(horsPageB);
    return static_cast<int8_t>(h < 0 ? -1 : (h > 0 ? 1 : 0));
}

std::string TMethodesWideString::Tracer(const Type& Valeur, bool, TCustomTraceur* Traceur) {
    return detail::TracerElement(TexteType, TChaineUnicode::WideVersAnsi(Valeur, 0), Traceur);
}

void TMethodesWideString::Ecrire(const Type& Valeur, IFormatter* Formatter, TClasseFormat) {
    Formatter->EcrireChaineWide(Valeur);
}

TMethodesWideString::Type TMethodesWideString::Lire(IFormatter* Formatter, TClasseFormat) {
    Type valeur;
    Formatter->LireChaineWide(valeur);
    if (Formatter->GetLectureIncomplete()) detail::ErreurLectureArray("élément WideString tronqué");
    return valeur;
}

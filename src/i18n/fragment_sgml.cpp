#include "i18n/fragment_sgml.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "foundation/text/code_page_utf8.h"
#include "i18n/entites_sgml_echappement.h"

TV_DEFINIR_CLASSE(TFragmentSgml, TChaineUnicode)

namespace {

constexpr char16_t kDebutSurrogat = 0xD800;
constexpr char16_t kDebutSurrogatBas = 0xDC00;
constexpr char16_t kFinSurrogat = 0xDFFF;

bool EstSurrogat(std::uint32_t code) {
    return code >= kDebutSurrogat && code <= kFinSurrogat;
}

void AjouterAscii(std::u16string& cible, std::string_view ascii) {
    cible.append(ascii.begin(), ascii.end());
}

// The entity written for a character: the table's name, else "&#N;".
void AjouterEntite(std::u16string& cible, std::uint32_t code, const TEntitesSgml& entites) {
    const std::string_view nom = entites.EntiteCode(code);
    if (!nom.empty()) {
        AjouterAscii(cible, nom);
        return;
    }
    AjouterAscii(cible, "&#");
    AjouterAscii(cible, std::to_string(code));
    cible.push_back(u';');
}

// The character (one code point) at indice: its code and its length in code units. A surrogate that is not
// half of a pair is a character of its own.
std::uint32_t CaractereEn(std::u16string_view texte, std::size_t indice, std::size_t& longueur) {
    const char16_t u = texte[indice];
    if (u >= kDebutSurrogat && u < kDebutSurrogatBas && indice + 1 < texte.size() &&
        texte[indice + 1] >= kDebutSurrogatBas && texte[indice + 1] <= kFinSurrogat) {
        longueur = 2;
        return 0x10000 + ((static_cast<std::uint32_t>(u) - kDebutSurrogat) << 10) +
               (static_cast<std::uint32_t>(texte[indice + 1]) - kDebutSurrogatBas);
    }
    longueur = 1;
    return u;
}

// Numeric entities of a decoded text: a code above 127 becomes its character, a code the table names
// becomes the name, the others stay. Text that is not a valid numeric entity is copied.
std::u16string ResoudreEntitesNumeriques(std::u16string_view texte, const TEntitesSgml& entites) {
    std::u16string resultat;
    resultat.reserve(texte.size());
    std::size_t suite = 0;
    std::size_t i = texte.find(u"&#");
    while (i != std::u16string_view::npos) {
        const std::size_t fin = texte.find(u';', i + 2);
        if (fin == std::u16string_view::npos) break;
        std::uint32_t code = 0;
        if (!detail::LireCodeEntite(texte.substr(i + 2, fin - i - 2), code)) {
            i = texte.find(u"&#", i + 1);
            continue;
        }
        if (code > 127 && !EstSurrogat(code)) {
            resultat.append(texte.substr(suite, i - suite));
            resultat.push_back(static_cast<char16_t>(code));
            suite = fin + 1;
        } else if (const std::string_view nom = entites.EntiteCode(code); !nom.empty()) {
            resultat.append(texte.substr(suite, i - suite));
            AjouterAscii(resultat, nom);
            suite = fin + 1;
        }
        i = texte.find(u"&#", fin + 1);
    }
    resultat.append(texte.substr(suite));
    return resultat;
}

// The text with every occurrence of the character code, from indice on, written as its entity.
std::u16string RemplacerCaractere(std::u16string_view texte, std::uint32_t code, std::size_t indice,
                                  const TEntitesSgml& entites) {
    std::u16string resultat(texte.substr(0, indice));
    for (std::size_t i = indice; i < texte.size();) {
        std::size_t longueur = 0;
        if (CaractereEn(texte, i, longueur) == code)
            AjouterEntite(resultat, code, entites);
        else
            resultat.append(texte.substr(i, longueur));
        i += longueur;
    }
    return resultat;
}

bool RevientIntact(std::u16string_view texte, std::int32_t PageDeCode) {
    return TChaineUnicode::AnsiVersWide(TChaineUnicode::WideVersAnsi(texte, PageDeCode), PageDeCode) == texte;
}

// Every character above 127 that the code page cannot hold by itself, written as its entity. One
// conversion per distinct character, so that a long text with many such characters costs no more than a
// few conversions of its own length.
std::u16string EntitesDesCaracteresPerdus(std::u16string_view texte, std::int32_t PageDeCode,
                                          const TEntitesSgml& entites,
                                          std::unordered_set<std::uint32_t>& remplaces) {
    std::unordered_map<std::uint32_t, bool> intacts;
    std::u16string resultat;
    resultat.reserve(texte.size());
    for (std::size_t i = 0; i < texte.size();) {
        std::size_t longueur = 0;
        const std::uint32_t code = CaractereEn(texte, i, longueur);
        const std::u16string_view caractere = texte.substr(i, longueur);
        bool intact = code < 128;
        if (!intact) {
            const auto [position, nouveau] = intacts.try_emplace(code, false);
            if (nouveau) position->second = RevientIntact(caractere, PageDeCode);
            intact = position->second;
        }
        if (intact) {
            resultat.append(caractere);
        } else {
            AjouterEntite(resultat, code, entites);
            remplaces.insert(code);
        }
        i += longueur;
    }
    return resultat;
}

bool EstSyntaxeEntite(std::uint32_t code) {
    return code == u'&' || code == u'#' || code == u';' || (code >= u'0' && code <= u'9');
}

}  // namespace

std::u16string TFragmentSgml::DoAnsiVersWide(std::string_view Texte, std::int32_t PageDeCode) {
    // Entities are read once the bytes are decoded, so that an error message carries the text in UTF-8 and
    // a code page whose bytes of "&" or ";" may belong to another character is read right.
    return ResoudreEntitesNumeriques(Entites.EntitesNommeesEnNumeriques(AnsiVersWide(Texte, PageDeCode)),
                                     Entites);
}

std::string TFragmentSgml::DoWideVersAnsi(std::u16string_view Texte, std::int32_t PageDeCode) {
    std::u16string texte(Texte);
    if (texte.find(u"&#") != std::u16string::npos) texte = Entites.EntitesNumeriquesEnNommees(texte);

    std::string octets = WideVersAnsi(texte, PageDeCode);
    if (AnsiVersWide(octets, PageDeCode) == texte) return octets;

    std::unordered_set<std::uint32_t> remplaces;
    texte = EntitesDesCaracteresPerdus(texte, PageDeCode, Entites, remplaces);
    // What is still lost depends on the characters around it (a code page that composes or keeps a state):
    // the first character that does not come back, and each of its later occurrences, becomes an entity,
    // until the text comes back whole.
    for (;;) {
        octets = WideVersAnsi(texte, PageDeCode);
        const std::u16string retour = AnsiVersWide(octets, PageDeCode);
        if (retour == texte) return octets;
        const std::size_t indice = static_cast<std::size_t>(
            std::mismatch(texte.begin(), texte.end(), retour.begin(), retour.end()).first - texte.begin());
        if (indice >= texte.size()) return octets;
        std::size_t longueur = 0;
        const std::uint32_t code = CaractereEn(texte, indice, longueur);
        if (EstSyntaxeEntite(code) || !remplaces.insert(code).second) return octets;
        texte = RemplacerCaractere(texte, code, indice, Entites);
    }
}

std::string TFragmentSgml::DoAnsiVersUTF8(std::string_view Texte, std::int32_t PageDeCode) {
    return detail::EncoderUTF8(DoAnsiVersWide(Texte, PageDeCode));
}

std::string TFragmentSgml::DoUTF8VersAnsi(std::string_view Texte, std::int32_t PageDeCode) {
    return DoWideVersAnsi(detail::DecoderUTF8(Texte), PageDeCode);
}

std::string TFragmentSgml::LireTexte(std::int32_t PageDeCode) {
    return UTF8VersAnsi(DesechapperSgml(GetUTF8()), PageDeCode);
}

std::string TFragmentSgml::LireUtf8() {
    return DesechapperSgml(GetUTF8());
}

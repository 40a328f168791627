// Fuzz target of the text conversions that outside texts reach: the entity rewrites (named and numeric
// entities, SGML escaping, SGML fragments), the code-page conversions, and the duration, date and number
// texts.
//
// Input: byte 0 chooses the conversion (modulo 4), byte 1 a code page among kPagesDeCode, the rest is the
// text.
//   0  entities: both rewrites of the HTML table on the text and on its UTF-16 reading; EchapperSgml then
//      DesechapperSgml must give the text back.
//   1  code pages: the text read in the code page, written back, and through UTF-8 both ways; UTF-8 decoded,
//      encoded and decoded again must give the same characters.
//   2  an SGML fragment set from the text in the code page, then read in UTF-8, in plain text and back.
//   3  durations, dates and numbers: the text read as a duration; the first 8 bytes as a double written as a
//      duration text (which must read back equal), a date text and general numbers.
// EConvertError is the documented answer of the entity rewrites to bad entities and of the conversions to a
// code page that is not installed. Anything else escaping, a crash, a leak or a sanitizer report is a
// fault. Built like the other fuzz targets (cmake/Fuzz.cmake).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/containers/arrays/array_of_tobject.h"
#include "foundation/parameters/parametre.h"
#include "foundation/results/resultat.h"
#include "foundation/serialization/serializable.h"
#include "foundation/services/ramasse_miettes.h"
#include "foundation/system/duree_stockee.h"
#include "foundation/text/chaine_unicode.h"
#include "foundation/text/code_page_erreur.h"
#include "foundation/text/code_page_utf8.h"
#include "foundation/text/texte_date_heure.h"
#include "foundation/text/texte_nombre.h"
#include "i18n/entites_html.h"
#include "i18n/entites_sgml_echappement.h"
#include "i18n/fragment_sgml.h"

namespace {

constexpr std::int32_t kPagesDeCode[] = {0, 1252, 28591, 20127, 65001, 1250, 1251, 850, 437, 932, 12345};

const TEntitesHtml& Entites() {
    static const TEntitesHtml entites;
    return entites;
}

void Entites(std::string_view texte) {
    try {
        Entites().EntitesNommeesEnNumeriques(texte);
    } catch (const EConvertError&) {
    }
    try {
        Entites().EntitesNumeriquesEnNommees(texte);
    } catch (const EConvertError&) {
    }
    const std::u16string large = detail::DecoderUTF8(texte);
    try {
        Entites().EntitesNommeesEnNumeriques(std::u16string_view(large));
    } catch (const EConvertError&) {
    }
    try {
        Entites().EntitesNumeriquesEnNommees(std::u16string_view(large));
    } catch (const EConvertError&) {
    }
    for (bool guillemets : {false, true})
        if (DesechapperSgml(EchapperSgml(texte, guillemets)) != texte) std::abort();
}

void PagesDeCode(std::string_view texte, std::int32_t page) {
    const std::u16string decode = detail::DecoderUTF8(texte);
    if (detail::DecoderUTF8(detail::EncoderUTF8(decode)) != decode) std::abort();
    try {
        const std::u16string large = TChaineUnicode::AnsiVersWide(texte, page);
        TChaineUnicode::WideVersAnsi(large, page);
        TChaineUnicode::UTF8VersAnsi(TChaineUnicode::AnsiVersUTF8(texte, page), page);
        std::u16string unites(texte.size() / 2, u'\0');
        std::memcpy(unites.data(), texte.data(), unites.size() * 2);
        TChaineUnicode::WideVersAnsi(unites, page);
    } catch (const EConvertError&) {
    }
}

void Fragment(std::string_view texte, std::int32_t page) {
    try {
        TFragmentSgml fragment(Entites());
        fragment.SetTexte(page, texte);
        const std::string utf8 = fragment.GetUTF8();
        fragment.LireTexte(page);
        fragment.LireUtf8();
        fragment.SetUTF8(utf8);
        fragment.GetTexte(page);
    } catch (const EConvertError&) {
    }
}

void DureesDatesNombres(std::string_view texte) {
    const TFormateurDureePourDebogage formateur;
    TypeDureeStockee lue;
    TFormateurDureePourDebogage::EssayerLireDuree(texte, lue);
    formateur.DepuisChaine(texte, lue);  // an error is temporary: the collector frees it

    double valeur = 0;
    std::memcpy(&valeur, texte.data(), std::min(texte.size(), sizeof valeur));
    TypeDureeStockee duree;
    Initialiser(duree, valeur);
    const std::string ecrite = formateur.EnChaine(duree);
    TypeDureeStockee relue;
    if (!TFormateurDureePourDebogage::EssayerLireDuree(ecrite, relue) || Comparer(duree, relue) != 0)
        std::abort();
    detail::TexteDateHeure(valeur);
    detail::TexteNombreGeneral(valeur);
    detail::TexteNombreGeneral(valeur, ',');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // What the program's start-up registers before any error is made.
    static const bool pret = (InitialiserParametres(), InitialiserModuleArrayOfTObject(),
                              InitialiserProprietesPubliees(), InitialiserModuleResultat(), true);
    (void)pret;
    if (size < 2) return 0;
    const std::int32_t page = kPagesDeCode[data[1] % std::size(kPagesDeCode)];
    const std::string_view texte(reinterpret_cast<const char*>(data) + 2, size - 2);
    switch (data[0] % 4) {
        case 0:
            Entites(texte);
            break;
        case 1:
            PagesDeCode(texte, page);
            break;
        case 2:
            Fragment(texte, page);
            break;
        default:
            DureesDatesNombres(texte);
            break;
    }
    TSingletonRamasseMiettes::Executer();
    return 0;
}

#ifdef TV_FUZZ_DRIVER

#include <random>
#include <vector>

#include "platform/fuzz_pilote.h"

namespace {

std::vector<uint8_t> Avec(uint8_t genre, uint8_t page, std::string_view texte) {
    std::vector<uint8_t> g{genre, page};
    g.insert(g.end(), texte.begin(), texte.end());
    return g;
}

std::vector<std::vector<uint8_t>> Graines() {
    std::vector<std::vector<uint8_t>> graines;
    for (uint8_t page = 0; page < std::size(kPagesDeCode); ++page) {
        graines.push_back(Avec(1, page, "Ann\xE9\x65 \x80 \xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80 \xED\xA0\x80"));
        graines.push_back(Avec(2, page, "&lt;b&gt; &eacute;t&eacute; &#8364; &#233; \xE9 &euro; &#55296;"));
    }
    graines.push_back(Avec(0, 0, "&amp; &#38; &lt; &#x41; &#65536; &eacute; &inconnue; & fin &#"));
    graines.push_back(Avec(3, 0, "1.5 soit 1 jour 12 heures"));
    graines.push_back(Avec(3, 0, "-1.79769313486232E308"));
    graines.push_back(Avec(3, 0, "+ infini"));
    graines.push_back(Avec(3, 0, "4.9E-324"));
    return graines;
}

}  // namespace

int main(int argc, char** argv) {
    TMutationFuzz mutation;
    mutation.Entete = 2;  // the kind and the code page
    mutation.Morceaux = {"&", ";", "&#", "&#x", "65535;", "&amp;", "E", "-", ".", " ", "\xC3"};
    mutation.Speciale = [](std::vector<uint8_t>& d, size_t, std::mt19937& aleatoire) {
        // Another code page.
        if (d.size() >= 2) d[1] = static_cast<uint8_t>(aleatoire());
    };
    const TPiloteFuzz pilote{"textes_fuzz", Graines, MuteurFuzz(std::move(mutation)), 29, 64};
    return ExecuterPiloteFuzz(pilote, argc, argv);
}

#endif

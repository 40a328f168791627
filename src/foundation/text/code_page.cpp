#include "foundation/text/code_page.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "foundation/text/code_page_erreur.h"
#include "foundation/text/code_page_utf8.h"
#include "platform/text/convertisseur_iconv.h"

namespace detail {

namespace {

struct PageDeCodeIconv {
    std::int32_t page;
    const char* nom;
};

// Windows code-page number to iconv name. 1 and 2 are the OEM and Macintosh defaults of a French system, 3
// the calling thread's ANSI code page.
constexpr PageDeCodeIconv kPagesDeCode[] = {
    {0, "CP1252"},          {1, "CP850"},          {2, "MACINTOSH"},       {3, "CP1252"},
    {437, "CP437"},         {737, "CP737"},        {775, "CP775"},         {850, "CP850"},
    {852, "CP852"},         {855, "CP855"},        {857, "CP857"},         {858, "CP858"},
    {860, "CP860"},         {861, "CP861"},        {862, "CP862"},         {863, "CP863"},
    {864, "CP864"},         {865, "CP865"},        {866, "CP866"},         {869, "CP869"},
    {874, "CP874"},         {932, "CP932"},        {936, "CP936"},         {949, "CP949"},
    {950, "CP950"},         {1250, "CP1250"},      {1251, "CP1251"},       {1252, "CP1252"},
    {1253, "CP1253"},       {1254, "CP1254"},      {1255, "CP1255"},       {1256, "CP1256"},
    {1257, "CP1257"},       {1258, "CP1258"},      {10000, "MACINTOSH"},   {20866, "KOI8-R"},
    {21866, "KOI8-U"},      {28591, "ISO-8859-1"}, {28592, "ISO-8859-2"},  {28593, "ISO-8859-3"},
    {28594, "ISO-8859-4"},  {28595, "ISO-8859-5"}, {28596, "ISO-8859-6"},  {28597, "ISO-8859-7"},
    {28598, "ISO-8859-8"},  {28599, "ISO-8859-9"}, {28603, "ISO-8859-13"}, {28605, "ISO-8859-15"},
    {50220, "ISO-2022-JP"}, {51932, "EUC-JP"},     {51949, "EUC-KR"},      {54936, "GB18030"},
    {65000, "UTF-7"},
};

constexpr const char* kUTF16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

// The five bytes CP1252 leaves undefined; the platform maps each to the C1 control of the same value.
bool EstTrouCP1252(unsigned valeur) {
    return valeur == 0x81 || valeur == 0x8D || valeur == 0x8F || valeur == 0x90 || valeur == 0x9D;
}

class Convertisseur {
  public:
    Convertisseur(const char* vers, const char* depuis) : cd_(vers, depuis) {}

    bool Ouvert() const { return cd_.Ouvert(); }

    // Converts from *entree (nullptr: returns the converter to its initial state) and appends to sortie,
    // whose first *taille bytes are already written; grows sortie as needed. Answers 0 when all the input was
    // converted, else EILSEQ or EINVAL with *entree on the offending input. Throws on any other failure.
    template <class Chaine>
    int Convertir(char** entree, std::size_t* reste, Chaine& sortie, std::size_t& taille) {
        constexpr std::size_t kUnite = sizeof(typename Chaine::value_type);
        for (;;) {
            if (sortie.size() * kUnite - taille < 16) sortie.resize(sortie.size() * 2 + 16);
            char* debut = reinterpret_cast<char*>(sortie.data());
            char* ecriture = debut + taille;
            std::size_t place = sortie.size() * kUnite - taille;
            const int erreur = cd_.Convertir(entree, reste, &ecriture, &place);
            taille = static_cast<std::size_t>(ecriture - debut);
            if (erreur == 0) return 0;
            if (erreur == E2BIG) {
                sortie.resize(sortie.size() * 2 + 16);
                continue;
            }
            if (erreur == EILSEQ || erreur == EINVAL) return erreur;
            throw EConvertError(std::error_code(erreur, std::generic_category()).message());
        }
    }

  private:
    plateforme::TConvertisseurIconv cd_;
};

template <class Chaine>
void Ajouter(Chaine& sortie, std::size_t& taille, typename Chaine::value_type unite) {
    constexpr std::size_t kUnite = sizeof(unite);
    if (sortie.size() * kUnite - taille < kUnite) sortie.resize(sortie.size() * 2 + 16);
    std::memcpy(reinterpret_cast<char*>(sortie.data()) + taille, &unite, kUnite);
    taille += kUnite;
}

}  // namespace

const char* NomIconvPageDeCode(std::int32_t PageDeCode) noexcept {
    for (const PageDeCodeIconv& p : kPagesDeCode)
        if (p.page == PageDeCode) return p.nom;
    return nullptr;
}

bool MultiOctetVersUTF16(std::string_view texte, std::int32_t PageDeCode, std::u16string& resultat) {
    const char* nom = NomIconvPageDeCode(PageDeCode);
    if (nom == nullptr) return false;
    Convertisseur cd(kUTF16, nom);
    if (!cd.Ouvert()) return false;
    const bool cp1252 = std::strcmp(nom, "CP1252") == 0;

    std::u16string sortie(texte.size(), u'\0');
    std::size_t taille = 0;                          // bytes written
    char* entree = const_cast<char*>(texte.data());  // iconv does not write through it
    std::size_t reste = texte.size();
    while (reste > 0) {
        const int erreur = cd.Convertir(&entree, &reste, sortie, taille);
        if (erreur == 0) break;
        const auto octet = static_cast<unsigned char>(*entree);
        if (erreur == EINVAL) {
            // A multibyte sequence cut short by the end of the text.
            Ajouter(sortie, taille, kCaractereRemplacement);
            break;
        }
        Ajouter(sortie, taille,
                cp1252 && EstTrouCP1252(octet) ? static_cast<char16_t>(octet) : kCaractereRemplacement);
        ++entree;
        --reste;
    }
    cd.Convertir(nullptr, nullptr, sortie, taille);
    sortie.resize(taille / sizeof(char16_t));
    resultat = std::move(sortie);
    return true;
}

bool UTF16VersMultiOctet(std::u16string_view texte, std::int32_t PageDeCode, std::string& resultat) {
    const char* nom = NomIconvPageDeCode(PageDeCode);
    if (nom == nullptr) return false;
    Convertisseur cd(nom, kUTF16);
    if (!cd.Ouvert()) return false;
    const bool cp1252 = std::strcmp(nom, "CP1252") == 0;

    std::string sortie(texte.size() + texte.size() / 2, '\0');
    std::size_t taille = 0;
    char* const debut = reinterpret_cast<char*>(const_cast<char16_t*>(texte.data()));
    char* entree = debut;
    std::size_t reste = texte.size() * sizeof(char16_t);
    // The default character goes through the converter too, so that a stateful encoding writes it in the
    // right state.
    const auto ajouterDefaut = [&] {
        char16_t defaut = u'?';
        char* d = reinterpret_cast<char*>(&defaut);
        std::size_t r = sizeof(defaut);
        cd.Convertir(&d, &r, sortie, taille);
    };
    while (reste > 0) {
        const int erreur = cd.Convertir(&entree, &reste, sortie, taille);
        if (erreur == 0) break;
        if (erreur == EINVAL) {
            // A high surrogate ends the text.
            ajouterDefaut();
            break;
        }
        const std::size_t indice = static_cast<std::size_t>(entree - debut) / sizeof(char16_t);
        const char16_t u = texte[indice];
        std::size_t saut = 1;
        if (cp1252 && EstTrouCP1252(u)) {
            Ajouter(sortie, taille, static_cast<char>(u));
        } else {
            ajouterDefaut();
            // One "?" for a whole surrogate pair.
            if (u >= 0xD800 && u <= 0xDBFF && indice + 1 < texte.size() && texte[indice + 1] >= 0xDC00 &&
                texte[indice + 1] <= 0xDFFF)
                saut = 2;
        }
        entree += saut * sizeof(char16_t);
        reste -= saut * sizeof(char16_t);
    }
    cd.Convertir(nullptr, nullptr, sortie, taille);
    sortie.resize(taille);
    resultat = std::move(sortie);
    return true;
}

}  // namespace detail

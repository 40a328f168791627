/*
 * Wraps one iconv conversion handle, opened by the constructor and closed by the destructor only
 * if opening succeeded.
 */
#include "platform/text/convertisseur_iconv.h"

#include <iconv.h>

#include <cerrno>

namespace plateforme {

namespace {

// iconv_t is stored as void* in the class.
iconv_t Descripteur(void* cd) noexcept {
    return static_cast<iconv_t>(cd);
}

}  // namespace

TConvertisseurIconv::TConvertisseurIconv(const char* Vers, const char* Depuis) noexcept
    : cd_(iconv_open(Vers, Depuis)) {}

TConvertisseurIconv::~TConvertisseurIconv() {
    // A failed iconv_open leaves (iconv_t)-1, which must not be closed.
    if (Ouvert()) iconv_close(Descripteur(cd_));
}

bool TConvertisseurIconv::Ouvert() const noexcept {
    return Descripteur(cd_) != reinterpret_cast<iconv_t>(-1);
}

int TConvertisseurIconv::Convertir(char** Entree, std::size_t* Reste, char** Sortie,
                                   std::size_t* Place) noexcept {
    const std::size_t r = iconv(Descripteur(cd_), Entree, Reste, Sortie, Place);
    // errno is read right after the failing call, before anything else can overwrite it.
    return r == static_cast<std::size_t>(-1) ? errno : 0;
}

}  // namespace plateforme

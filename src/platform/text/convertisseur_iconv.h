// TConvertisseurIconv: one conversion between two character encodings of the system's converter (iconv,
// glibc), named as iconv names them ("CP1252", "UTF-16LE", ...).
//
// Ouvert is false when the system does not know one of the encodings; Convertir must not be called then.
// Convertir is one step of iconv(3): it converts from *Entree (*Reste bytes) into *Sortie (*Place bytes
// free), moves the four past what it converted and wrote, and answers 0 when the whole input was converted,
// else the reason it stopped: E2BIG (the output is full), EILSEQ (an invalid sequence at *Entree), EINVAL (a
// sequence cut short by the end of the input), or another errno value. Entree nullptr writes what returns the
// converter to its initial state.
//
// Not copyable; one thread at a time.
#pragma once

#include <cstddef>

namespace plateforme {

class TConvertisseurIconv {
  public:
    TConvertisseurIconv(const char* Vers, const char* Depuis) noexcept;
    ~TConvertisseurIconv();
    TConvertisseurIconv(const TConvertisseurIconv&) = delete;
    TConvertisseurIconv& operator=(const TConvertisseurIconv&) = delete;

    bool Ouvert() const noexcept;
    int Convertir(char** Entree, std::size_t* Reste, char** Sortie, std::size_t* Place) noexcept;

  private:
    void* cd_;  // the iconv_t handle
};

}  // namespace plateforme

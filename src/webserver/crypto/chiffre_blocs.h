// AES-128 on 16-byte blocks with a key text, in hexadecimal.
//
// The key is the MD5 digest of the key text (outils_evp.h); every block is enciphered on its own (ECB, no
// chaining, no padding scheme). Texts are byte strings; hexadecimal results use upper-case digits and the
// readers take both cases.
//   ChiffrerBlocHexa      32 digits of the enciphered block; a block shorter than 16 characters is padded
//                         with "0" characters, one longer is taken on its first 16.
//   DechiffrerBlocHexa    32 digits of the deciphered block of 32 digits; another length or a pair that is
//                         not hexadecimal raises EConvertError.
//   ChiffrerChaineHexa    the text cut into 16-character blocks, the last one padded with "0", each
//                         enciphered, as hexadecimal (the empty text gives the empty text).
//   DechiffrerChaineHexa  empty when the length of the hexadecimal text is not a multiple of 32; else each
//                         block of 32 digits deciphered and turned back into its 16 bytes. A pair that is not
//                         hexadecimal raises EConvertError.
#pragma once

#include <string>
#include <string_view>

std::string ChiffrerBlocHexa(std::string_view TexteCle, std::string_view Bloc);
std::string DechiffrerBlocHexa(std::string_view TexteCle, std::string_view BlocHexa);
std::string ChiffrerChaineHexa(std::string_view Texte, std::string_view TexteCle);
std::string DechiffrerChaineHexa(std::string_view Hexa, std::string_view TexteCle);

namespace detail {

// Texte padded with "0" characters to a multiple of 16 (nothing added to a multiple, the empty text stays
// empty).
std::string CompleterBlocs(std::string_view Texte);

}  // namespace detail

/*
 * Enciphers and deciphers texts with AES-128 in ECB mode, keyed from a key text, converting
 * between bytes and hexadecimal. The enciphering paths pad to whole 16-byte blocks with "0"
 * characters, cipher in place, then encode as hex. The deciphering paths check the digit count
 * first and then share Dechiffrer, which decodes the hex and deciphers the bytes in place.
 */
#include "webserver/crypto/chiffre_blocs.h"

#include "foundation/text/code_page_erreur.h"
#include "webserver/crypto/hexa.h"
#include "webserver/crypto/outils_evp.h"

namespace {

// Deciphers Hexa (a multiple of 32 digits) into bytes; EConvertError at a pair that is not hexadecimal.
std::string Dechiffrer(std::string_view Hexa, std::string_view TexteCle) {
    std::string octets = HexaEnChaine(Hexa);
    std::uint8_t cle[16];
    evp::CleDeTexte(TexteCle, cle);
    // The same string is passed as both source and destination, so the deciphered bytes replace
    // the decoded ones.
    evp::AesEcb(cle, false, evp::Octets(octets), octets.size(), evp::Octets(octets));
    return octets;
}

}  // namespace

std::string detail::CompleterBlocs(std::string_view Texte) {
    std::string t(Texte);
    // Example: 19 characters leave 19 % 16 = 3, so 13 "0" characters are appended, giving 32.
    if (t.size() % 16 != 0) t.append(16 - t.size() % 16, '0');
    return t;
}

std::string ChiffrerChaineHexa(std::string_view Texte, std::string_view TexteCle) {
    std::string t = detail::CompleterBlocs(Texte);
    std::uint8_t cle[16];
    evp::CleDeTexte(TexteCle, cle);
    evp::AesEcb(cle, true, evp::Octets(t), t.size(), evp::Octets(t));
    return ChaineEnHexa(t);
}

std::string DechiffrerChaineHexa(std::string_view Hexa, std::string_view TexteCle) {
    if (Hexa.size() % 32 != 0) return {};
    return Dechiffrer(Hexa, TexteCle);
}

std::string ChiffrerBlocHexa(std::string_view TexteCle, std::string_view Bloc) {
    // A 19-character block keeps its first 16 characters, and "abc" gains 13 "0" characters.
    // Exactly 16 reach ChiffrerChaineHexa, so its own padding adds nothing.
    std::string bloc(Bloc.substr(0, 16));
    bloc.resize(16, '0');
    return ChiffrerChaineHexa(bloc, TexteCle);
}

std::string DechiffrerBlocHexa(std::string_view TexteCle, std::string_view BlocHexa) {
    if (BlocHexa.size() != 32)
        throw EConvertError(
            "Un bloc chiffr\xC3\xA9 compte 32 chiffres hexad\xC3\xA9"
            "cimaux");
    // Unlike DechiffrerChaineHexa, the deciphered bytes go back into hexadecimal, so 32 digits
    // come out.
    return ChaineEnHexa(Dechiffrer(BlocHexa, TexteCle));
}

// MD5 and AES-128-ECB on OpenSSL 3's EVP interfaces, for the payload and cipher helpers.
//
// Each thread keeps its own fetched algorithms and contexts (made on its first call, freed when it ends), so
// that the helpers may run on any thread without a lock. A missing algorithm or a failing EVP call raises
// std::runtime_error: the library is unusable, which no input can cause.
//
// The sessions code a few blocks under their session key call after call, and their calls interleave: each
// thread keeps the keys of recent key texts and, per direction, cipher contexts whose key schedule is set up
// again only when another key takes their place (64 of each, direct-mapped). A key text is wiped from memory
// when its entry is replaced and when the thread ends.
//
// Cipher keys come from key texts: the 16-byte key is the MD5 digest of the key text's bytes (the empty text
// is a valid key text). AES-128 runs in ECB mode without padding: each 16-byte block on its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace evp {

// MD5 of the concatenation of the parts, without joining them.
void Md5(std::initializer_list<std::string_view> Parties, std::uint8_t Empreinte[16]);

// The 16-byte key of a key text.
void CleDeTexte(std::string_view TexteCle, std::uint8_t Cle[16]);

// Enciphers (Chiffrer) or deciphers Taille bytes, a multiple of 16, from Entree to Sortie (which may be the
// same buffer).
void AesEcb(const std::uint8_t Cle[16], bool Chiffrer, const std::uint8_t* Entree, std::size_t Taille,
            std::uint8_t* Sortie);

// The bytes of a text, for the calls above that read or write them in place.
inline std::uint8_t* Octets(std::string& s) {
    return reinterpret_cast<std::uint8_t*>(s.data());
}

}  // namespace evp

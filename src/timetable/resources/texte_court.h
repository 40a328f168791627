// TTexteCourt<N>: a length-prefixed single-byte text of at most N characters, as rows and network records
// hold it: one length byte, then N character places. The length byte is clamped to N wherever a text is read
// or written, so a hostile length never leads a copy past the field. Characters past the length are not part
// of the text; Lire clears them, so that two rows holding the same text hold the same bytes.
//
// The type is trivially copyable and has no initialiser: rows that hold it are cleared with memset.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

template <std::size_t N>
struct TTexteCourt {
    static_assert(N > 0 && N < 256, "a short text holds 1 to 255 characters");
    static constexpr std::size_t Maximum = N;
    static constexpr std::size_t Taille = N + 1;  // on the wire and as a key field's parameter

    std::uint8_t Longueur;
    char Car[N];

    std::size_t Nombre() const noexcept { return std::min<std::size_t>(Longueur, N); }
    bool EstVide() const noexcept { return Nombre() == 0; }
    std::string Texte() const { return std::string(Car, Nombre()); }

    // Keeps the first N characters.
    void Affecter(std::string_view t) noexcept {
        const std::size_t n = std::min(t.size(), N);
        Longueur = static_cast<std::uint8_t>(n);
        if (n != 0) std::memcpy(Car, t.data(), n);  // an empty view may hold no address
        std::memset(Car + n, 0, N - n);
    }
    void Vider() noexcept { Affecter({}); }

    // From Taille bytes at p (length byte first).
    void Lire(const std::uint8_t* p) noexcept {
        Affecter(std::string_view(reinterpret_cast<const char*>(p) + 1, std::min<std::size_t>(p[0], N)));
    }
    // To Taille bytes at p: the length byte and the characters; the places past the length are zeroed.
    void Ecrire(std::uint8_t* p) const noexcept {
        const std::size_t n = Nombre();
        p[0] = static_cast<std::uint8_t>(n);
        std::memcpy(p + 1, Car, n);
        std::memset(p + 1 + n, 0, N - n);
    }
};

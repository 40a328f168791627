// UTF-8 encoding and decoding of UTF-16 text.
//
// Neither direction fails. Decoding replaces each ill-formed sequence (a stray continuation byte, a truncated
// sequence, an overlong form, an encoded surrogate, a value above U+10FFFF) by U+FFFD, one replacement per
// maximal ill-formed subpart. Encoding writes a lone surrogate (a high surrogate not followed by a low one,
// or a low surrogate alone) as U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace detail {

// U+FFFD, the character that stands for what a conversion cannot decode (here and in code_page.h).
inline constexpr char16_t kCaractereRemplacement = 0xFFFD;

std::u16string DecoderUTF8(std::string_view texte);
std::string EncoderUTF8(std::u16string_view texte);

}  // namespace detail

// The format routine of the tracer: a pattern and a list of arguments turned into a text.
//
// A directive reads  % [index :] [-] [width] [. precision] type ; index, width and precision are decimal
// numbers or *, which takes the next argument (an integer). "%%" gives "%". Index sets the position (from 0)
// of the argument the directive takes; the directives after it go on from there. Width pads the result with
// spaces on the left (on the right with -); it never cuts. Types (upper or lower case):
//   d  integer in decimal; precision: minimum number of digits (zeros added after the sign)
//   u  integer as unsigned (a negative 32-bit value as its 32-bit pattern); precision as for d
//   x  integer in upper-case hexadecimal (negative values as their 32- or 64-bit pattern); precision as for d
//   f  floating, fixed: precision digits after the point (2 without precision)
//   n  as f, with "," between groups of three digits before the point
//   e  floating, scientific: precision significant digits (15 without), "E", sign, at least 3 exponent digits
//      (1.5 gives 1.50000000000000E+000)
//   g  floating, shortest form of at most precision significant digits (15 without): fixed while the exponent
//      lies in -5..precision-1, else scientific as e without trailing zeros (1E+020)
//   p  pointer: 16 upper-case hexadecimal digits
//   s  text; precision: maximum number of characters kept
// The decimal point is "."; texts are bytes and are copied unchanged.
//
// Errors raise EConvertError: an unknown type, a missing argument, an argument of the wrong kind (a float
// for d, an integer for f or s...), an unterminated directive, a width or precision beyond 1,000,000.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

// One argument of a format: an integer (32 or 64 bits), a floating value, a text or a pointer.
class TArgumentFormat {
  public:
    enum class Genre { Entier32, Entier64, Flottant, Texte, Pointeur };

    TArgumentFormat(int32_t v) : genre_(Genre::Entier32), entier_(v) {}
    TArgumentFormat(uint32_t v) : genre_(Genre::Entier32), entier_(static_cast<int32_t>(v)) {}
    TArgumentFormat(int64_t v) : genre_(Genre::Entier64), entier_(v) {}
    TArgumentFormat(uint64_t v) : genre_(Genre::Entier64), entier_(static_cast<int64_t>(v)) {}
    TArgumentFormat(double v) : genre_(Genre::Flottant), flottant_(v) {}
    TArgumentFormat(const char* v) : genre_(Genre::Texte), texte_(v != nullptr ? v : "") {}
    TArgumentFormat(std::string_view v) : genre_(Genre::Texte), texte_(v) {}
    TArgumentFormat(const std::string& v) : genre_(Genre::Texte), texte_(v) {}
    TArgumentFormat(const void* v) : genre_(Genre::Pointeur), pointeur_(v) {}

    Genre GenreArgument() const noexcept { return genre_; }
    int64_t Entier() const noexcept { return entier_; }
    double Flottant() const noexcept { return flottant_; }
    std::string_view Texte() const noexcept { return texte_; }
    const void* Pointeur() const noexcept { return pointeur_; }

  private:
    Genre genre_;
    int64_t entier_ = 0;
    double flottant_ = 0;
    std::string_view texte_;
    const void* pointeur_ = nullptr;
};

// REQUIRES: the texts of Arguments outlive the call.
std::string FormaterTexte(std::string_view Format, std::span<const TArgumentFormat> Arguments);

inline std::string FormaterTexte(std::string_view Format, std::initializer_list<TArgumentFormat> Arguments) {
    return FormaterTexte(Format, std::span<const TArgumentFormat>(Arguments.begin(), Arguments.size()));
}

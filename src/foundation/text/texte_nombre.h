// Number texts in the general number format, and the decimal separator of the locale settings.
//
// General number format (TexteNombreGeneral): the value rounded to 15 significant digits, trailing zeros of
// the fraction removed, no grouping; fixed notation from 0.0001 up to 15 integer digits, else d.dddE[-]x
// (mantissa without trailing zeros, exponent without leading zeros or "+"). 0 is "0"; NaN is "NAN", the
// infinities "INF" and "-INF". The separator is the one given.
//   1.5 -> "1.5";  1e15 -> "1E15";  0.0001 -> "0.0001";  0.00001 -> "1E-5";  (float)0.1 ->
//   "0.100000001490116"
//
// Locale settings: value texts that follow the user's locale take their decimal separator from
// SeparateurDecimal. It starts as the decimal point of the process's locale environment (LC_ALL, LC_NUMERIC,
// LANG), "." when that locale cannot be loaded, and can be changed at run time (as the platform's format
// settings can). Reading and changing it are thread-safe.
#pragma once

#include <string>

namespace detail {

std::string TexteNombreGeneral(double Valeur, char Separateur = '.');

// The decimal separator of the locale settings.
char SeparateurDecimal() noexcept;
void SetSeparateurDecimal(char Separateur) noexcept;

// TexteNombreGeneral with the locale's decimal separator.
std::string TexteNombreGeneralLocal(double Valeur);

}  // namespace detail

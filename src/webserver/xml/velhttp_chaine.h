// Typed values of the XML function protocol as texts, and back; splitting a text at a separator.
//
// Texts are single-byte (CP1252). A value type is one byte below 128; the conversion reads it with its
// highest bit cleared (code & 0x7F). The text of each type:
//   0      none                                  the empty text
//   1      signed integer                        decimal, no padding
//   2      Boolean                               "true" or "false"
//   3, 9   text                                  the text unchanged
//   4      colour, 0x00BBGGRR                    "#" and the red, green, blue bytes in upper-case hexadecimal
//   5      alignment (0 left, 1 right, 2 centre) "taLeftJustify", "taRightJustify", "taCenter" (any other
//                                                value: "taLeftJustify")
//   6      font style bits (1 bold, 2 italic,    "fsBold", "fsItalic", "fsUnderline", "fsStrikeOut" of the
//   set
//          4 underline, 8 strike-out)            bits, in this order, without separator; empty when none
//   7      date and time (days since 30/12/1899) day "/" month "/" year, each on at least two digits; when
//   the
//                                                time of day is not midnight (to the second, after rounding
//                                                to the millisecond), " " and hh ":" mm ":" ss
//   8      week set                              52 characters, the k-th "1" when week k is in the set
//   10     TypeChampsDeBits                      one character per element, "1" or "0"
//   11     real                                  the general number format with the locale's separator
//                                                (foundation/text/texte_nombre.h)
//   other                                        the empty text
// A date outside 01/01/0001 to 31/12/9999 (NaN included) is written as its number, as type 11.
//
// TValeurXml carries the value of ValeurTypeeEnTexte; the type says how it is read: types 1, 4, 5, 6 take an
// integer (a Boolean counts 0 or 1, a text its decimal value); 2 a Boolean (an integer: not 0); 3 and 9 a
// text (an integer: its decimal text); 7 and 11 a real or an integer; 8 a week set; 10 a TypeChampsDeBits. A
// value that the type cannot read raises EConvertError; type 0 and unknown types read nothing.
//
// TexteEnCardinal answers the value of a text of decimal digits (at most 4294967295), 0 for any other text.
// DecouperAuSeparateur raises std::invalid_argument for an empty separator; EssayerDecouperAuSeparateur
// answers False then, leaving both texts alone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "foundation/system/domaine_hebdomadaire.h"

using TypeChampsDeBits = std::vector<bool>;

using TValeurXml = std::variant<std::monostate, std::int64_t, bool, double, std::string,
                                TypeDomaineHebdomadaire, TypeChampsDeBits>;

// The value type codes.
inline constexpr std::uint8_t kTypeXmlAucun = 0;
inline constexpr std::uint8_t kTypeXmlEntier = 1;
inline constexpr std::uint8_t kTypeXmlBooleen = 2;
inline constexpr std::uint8_t kTypeXmlChaine = 3;
inline constexpr std::uint8_t kTypeXmlCouleur = 4;
inline constexpr std::uint8_t kTypeXmlAlignement = 5;
inline constexpr std::uint8_t kTypeXmlStylesPolice = 6;
inline constexpr std::uint8_t kTypeXmlDateHeure = 7;
inline constexpr std::uint8_t kTypeXmlEnsemble = 8;
inline constexpr std::uint8_t kTypeXmlTexte = 9;
inline constexpr std::uint8_t kTypeXmlChampsDeBits = 10;
inline constexpr std::uint8_t kTypeXmlReel = 11;

std::string ValeurTypeeEnTexte(std::uint8_t Type, const TValeurXml& Valeur);

std::string BooleenEnTexte(bool b);
// True when the text is "1" or equals "TRUE" in any case.
bool TexteEnBooleen(std::string_view Texte);
// Decimal text left-padded with "0" to at least Largeur characters (a minus sign counts in the width).
std::string EntierEnTexteZeros(std::int64_t Valeur, int Largeur);
std::string CouleurEnTexteRGB(std::uint32_t Couleur);
std::string DateHeureEnTexte(bool AvecHeure, double DateHeure);
std::string AlignementEnTexte(std::int64_t Alignement);
std::string StylesPoliceEnTexte(std::uint32_t Styles);
std::string ChampsDeBitsEnTexte(const TypeChampsDeBits& Champs);
std::string ReelEnTexte(double Valeur);
std::string DomaineEnTexte(const TypeDomaineHebdomadaire& Semaines);
// Week k (1 to 52) is set when character k is "1"; characters past the 52nd are ignored.
TypeDomaineHebdomadaire TexteEnDomaine(std::string_view Texte);
std::uint32_t TexteEnCardinal(std::string_view Texte);

// Tete receives the text before the first Separateur, Texte what follows it; without Separateur, Tete
// receives the whole text and Texte becomes empty.
void DecouperAuSeparateur(std::string& Texte, std::string_view Separateur, std::string& Tete);
bool EssayerDecouperAuSeparateur(std::string& Texte, std::string_view Separateur, std::string& Tete);

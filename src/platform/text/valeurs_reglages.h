// The rules that every settings value of the program shares, wherever it is read (the settings store's INI
// files, "parametreNet.txt") and wherever it is typed:
//
// BooleenReglage: the one reading of a yes/no setting. "1", "oui", "true", "vrai" are yes; "0", "non",
// "false", "faux" are no; letters compare without regard to ASCII case and the blanks around the word are
// not read. Anything else (the empty text, "2", "-1", "peut-etre") is no answer: false, and the caller keeps
// its default and says so.
//
// CitationReglage: a value as a notice quotes it: between double quotes, control characters written
// "\xNN", cut at kLongueurCitationReglage characters ("..." after the quote's last character then), so that
// a value of several MiB makes a line of the log, not a page.
//
// PortReglage: a TCP port as a setting holds it: 1 to 65535 in decimal, five digits at most, without sign,
// blank or leading zero (the text is the number the program connects to or listens on, never another
// spelling of it).
//
// AdresseReglage: a server's address as a setting holds it: an IPv4 dotted quad (four decimal groups 0 to
// 255 without leading zero: "010" would be read as octal by the system's parser) or a host name of at most
// kLongueurNomHoteMax characters (labels of letters, digits and "-", 1 to 63 characters each, neither
// starting nor ending with "-", separated by single dots; a name whose last label is all digits is no
// name: it is a dotted quad or nothing).
//
// EntierReglage: a whole number in decimal (an optional "-" first, no blank) from Min to Max.
//
// AvisRefusReglage: the notice of a refused value, "<Qui> "<value quoted, cut>" refusé (<Regle>) ;
// <Garde> gardée" (CP1252), Garde naming what stays ("valeur par défaut 30", "valeur précédente 41000").
//
// SansMarqueOrdreOctets: the text without the UTF-8 byte-order mark (EF BB BF) it may start with, so that a
// file saved with the mark reads exactly as the same file without it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace plateforme {

bool BooleenReglage(std::string_view Texte, bool& Valeur);

inline constexpr std::size_t kLongueurCitationReglage = 60;
std::string CitationReglage(std::string_view Texte);

bool PortReglage(std::string_view Texte);
// What a notice says a refused port or address is not (CP1252).
inline constexpr std::string_view kReglePort = "pas un port de 1 \xe0 65535";
inline constexpr std::string_view kRegleAdresse = "ni une adresse IPv4 ni un nom d'h\xf4te";

inline constexpr std::size_t kLongueurNomHoteMax = 255;
bool AdresseReglage(std::string_view Texte);

bool EntierReglage(std::string_view Texte, std::int64_t Min, std::int64_t Max, std::int64_t& Valeur);

std::string AvisRefusReglage(std::string_view Qui, std::string_view Valeur, std::string_view Regle,
                             std::string_view Garde);

std::string_view SansMarqueOrdreOctets(std::string_view Texte);

}  // namespace plateforme

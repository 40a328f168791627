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
// PortReglage: a TCP port as a setting holds it: a number, 1 to 65535 in decimal, five digits at most,
// without sign, blank or leading zero (the text is the number the program connects to or listens on, never
// another spelling of it), or a service name that the system's service database knows for TCP ("http",
// "www", "http-alt"), which the listener and the transport resolve the same way. RaisonRefusPort says why a
// text is refused: empty, a leading zero, a number out of range, a name the system does not know.
//
// AdresseReglage: a server's address as a setting holds it: an IPv4 dotted quad (four decimal groups 0 to
// 255 without leading zero: "010" would be read as octal by the system's parser) or a host name of at most
// kLongueurNomHoteMax characters (labels of letters, digits, "-" and "_", 1 to 63 characters each, neither
// starting nor ending with "-", separated by single dots). A name whose last label is a number as the
// system's address parser reads one (all digits, or "0x" and hexadecimal digits) is no name: the resolver
// would take the whole text as an address in another spelling ("0x7f.0x0.0x0.0x1", "127.1"), so it is a
// dotted quad or nothing.
//
// EntierReglage: a whole number in decimal (an optional "-" first, no blank) from Min to Max.
//
// AvisRefusReglage: the notice of a refused value, "<Qui> "<value quoted, cut>" refusé (<Regle>) ;
// <Garde> gardée" (CP1252), Garde naming what stays ("valeur par défaut 30", "valeur précédente 41000").
// A value that holds a line end or "=" is not quoted (CitationValeurReglage): in a settings file it may be
// a hand-edited line that took in the next ones, a password's among them.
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

// A value as a notice of the settings store quotes it: CitationReglage, but a text that holds a line end
// or "=" is not quoted (it is named so).
std::string CitationValeurReglage(std::string_view Texte);

bool PortReglage(std::string_view Texte);
// Why a port text is refused (CP1252); empty when PortReglage accepts it.
std::string RaisonRefusPort(std::string_view Texte);
inline constexpr std::size_t kLongueurNomServiceMax = 255;
// What a notice says a refused address is not (CP1252).
inline constexpr std::string_view kRegleAdresse = "ni une adresse IPv4 ni un nom d'h\xf4te";

inline constexpr std::size_t kLongueurNomHoteMax = 255;
bool AdresseReglage(std::string_view Texte);

bool EntierReglage(std::string_view Texte, std::int64_t Min, std::int64_t Max, std::int64_t& Valeur);

std::string AvisRefusReglage(std::string_view Qui, std::string_view Valeur, std::string_view Regle,
                             std::string_view Garde);

std::string_view SansMarqueOrdreOctets(std::string_view Texte);

}  // namespace plateforme

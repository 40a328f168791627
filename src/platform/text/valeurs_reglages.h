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
// SansMarqueOrdreOctets: the text without the UTF-8 byte-order mark (EF BB BF) it may start with, so that a
// file saved with the mark reads exactly as the same file without it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace plateforme {

bool BooleenReglage(std::string_view Texte, bool& Valeur);

inline constexpr std::size_t kLongueurCitationReglage = 60;
std::string CitationReglage(std::string_view Texte);

std::string_view SansMarqueOrdreOctets(std::string_view Texte);

}  // namespace plateforme

// The language file "Config.lng" and the choice of the translation module for a locale.
//
// "Config.lng" lies in the program folder (plateforme::DossierProgramme()). It is plain CP1252 text whose
// lines end with CR LF:
//   <key>=<module file>       key: a language-and-country tag ("fr-FR"), a language tag ("fr") or "Defaut";
//                             the module file is relative to the program folder.
//   CheminMiseAJour=<prefix>  optional: the address prefix to which a module's file name is appended to
//                             download a newer copy. Found only after a CR LF, so never on the first line.
//   EmpreinteMiseAJour.<module file name>=<64 hexadecimal digits>
//                             the SHA-256 digest that a downloaded copy of that module file (named without
//                             its folder) must have; without it no download is accepted.
//
// Locales are POSIX locale names ("fr_FR.UTF-8"); the empty name is the user's default, taken from LC_ALL,
// then LC_MESSAGES, then LANG (the first one set and not empty). The language-and-country tag is the
// language,
// "-" and the country ("fr-FR"); the language tag is the language ("fr"). "C", "POSIX" or a name without
// language give no tag: only "Defaut" can match.
//
// The file is read whole once: its text is kept once a read got all of it (an absent or unreadable file is
// tried again at the next call), until LibererConfigLng. Thread-safe (under the dictionary's lock).
#pragma once

#include <string>
#include <string_view>

#include "i18n/changement_de_langue.h"

// The text of "Config.lng"; empty when the file is absent or unreadable.
std::string LireConfigLng();
// Forgets the kept text (the localisation layer's shutdown; tests).
void LibererConfigLng();

// The full name of the module file for Locale: the first line, in file order, whose key equals the locale's
// language-and-country tag, its language tag or "Defaut" (exact comparison); empty when no line matches or
// the file is empty.
std::string FichierModulePourLangue(std::string_view Locale);

// The value of the "CheminMiseAJour=" line; empty without one.
std::string CheminMiseAJourModule();

// The digest of the "EmpreinteMiseAJour.<NomModule>=" line, in lower-case hexadecimal; empty when the line
// is absent or its value is not 64 hexadecimal digits.
std::string EmpreinteMiseAJourModule(std::string_view NomModule);

// Chooses, may update, loads and installs the translation module for Locale (empty: the user's default):
// False when no module is named for it or TListeNotifiables::ChangerModule refuses.
bool ChangerDeLangue(std::string_view Locale, const TSortieTrace& Trace);

// The user's default locale name: LC_ALL, then LC_MESSAGES, then LANG; empty when none is set.
std::string LocaleParDefaut();

struct TBalisesLangue {
    std::string LangueEtPays;  // "fr-FR"; empty when the locale has no country or no language
    std::string Langue;        // "fr"; empty for "C", "POSIX" or a name without language
};
// The tags of a POSIX locale name (empty: the user's default): language_COUNTRY[.codeset][@modifier].
TBalisesLangue BalisesLocale(std::string_view Locale);

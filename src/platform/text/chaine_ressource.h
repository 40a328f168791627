// Resource strings: the program's translatable messages, and the replaceable loaders that read them.
//
// A resource string is declared once in the code with TV_CHAINE_RESSOURCE(Nom, "default text"): Nom is its
// key in the translation layer (unit name, "_RS_" and the string's name, such as
// ChaineUnicode_RS_PageDeCodeInconnue_D; a few keep a library name such as SRangeError) and the text is its
// default, written in UTF-8 in the source. The macro must stand on one declaration of its own, with the
// text as one or more adjacent string literals: the build scans the sources for it and generates the
// program's resource-string map ("DRC") and string table from what it finds. Identifiers are given by name
// order from 65535 downward (the first name gets 65535), so every identifier has five digits.
//
// Texts come back in the program's ANSI code page (CP1252), with the line breaks the default text holds.
//
// Loaders: LoadResString, LoadStr and the resource-module loader (modules.h) each call a replaceable routine;
// by default LoadResString reads the owning module's own string table (buffer of 4096 characters) and
// LoadStr the string tables of the loaded modules in list order (buffer of 1024). The localisation layer
// installs its own routines at start so that every resource string is answered by the dictionary.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files/modules.h"

namespace plateforme {

// A resource string as the code names it.
struct TChaineRessource {
    std::string_view Nom;
    std::string_view Defaut;  // UTF-8, as written in the source
};

// The run-time record of a resource string: its owning module and its identifier.
struct TResStringRec {
    THandleModule Module = 0;
    std::int32_t Identifiant = 0;
};

// The identifier the build gave to the resource string Nom (exact name); 0 when the map does not have it.
std::int32_t IdentifiantChaineRessource(std::string_view Nom);

// The program's resource-string map, as generated (CP1252, CR LF line ends).
std::string_view DrcProgramme();

// Reads a resource string through the current loader.
std::string LoadResString(const TResStringRec& Rec);
// Reads a string-table string through the current loader.
std::string LoadStr(std::int32_t Identifiant);

// The text of a resource string: LoadResString of {HInstance(), its identifier}; when the build's map does
// not know the name, its default converted to CP1252.
std::string ChargerChaineRessource(const TChaineRessource& Chaine);

using TChargeurChaineRessource = std::string (*)(const TResStringRec& Rec);
using TChargeurChaine = std::string (*)(std::int32_t Identifiant);
// Install a loader; nullptr restores the default one.
void DefinirChargeurChaineRessource(TChargeurChaineRessource Chargeur);
void DefinirChargeurChaine(TChargeurChaine Chargeur);

// The default loaders (what nullptr restores); the replacements fall back on them.
std::string LoadResStringParDefaut(const TResStringRec& Rec);
std::string LoadStrParDefaut(std::int32_t Identifiant);

}  // namespace plateforme

// Declares the resource string Nom with its default text (see the header comment).
#define TV_CHAINE_RESSOURCE(Nom, Texte) inline constexpr ::plateforme::TChaineRessource Nom{#Nom, Texte}

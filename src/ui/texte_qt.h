// Program texts for widgets. Every text of the program (its resource strings, the translation module, the
// messages of the layers below) is in its ANSI code page, CP1252, which differs from Latin-1 in 0x80-0x9F
// ("œ", "€", "…", the typographic quotes): these convert it whole.
#pragma once

#include <QString>

#include <string_view>

namespace plateforme {
struct TChaineRessource;
}

// A CP1252 text as a widget text.
QString TexteQtCp1252(std::string_view Cp1252);

// A resource string, translated by the module when it has it, as a widget text.
QString ChaineRessourceQt(const plateforme::TChaineRessource& Chaine);

// The program's resource strings as the build generated them from the sources (tools/drc_gen.cpp writes
// ressources_programme.cpp into the build folder). Read-only tables, safe from any thread.
//
// Names are sorted in byte order and numbered from 65535 downward; the text table lists the same strings by
// ascending identifier. Texts and the map are CP1252.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace plateforme::detail {

struct TNomChaineProgramme {
    std::string_view Nom;
    std::int32_t Identifiant;
};

struct TTexteChaineProgramme {
    std::int32_t Identifiant;
    std::string_view Texte;
};

// The resource-string map ("DRC"), CR LF line ends.
std::string_view DrcGenere();
// Name -> identifier, by name in byte order.
std::span<const TNomChaineProgramme> NomsChainesProgramme();
// Identifier -> default text, by ascending identifier.
std::span<const TTexteChaineProgramme> TextesChainesProgramme();

}  // namespace plateforme::detail

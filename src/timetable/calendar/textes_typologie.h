// The display text of a course typology's name: the reserved names are shown translated, "Cours" as
// "VelAffTypologieCoursParDefaut", "TD" as "VelTypologieCoursTD", "TP" as "VelTypologieCoursTP", "Option"
// as "VelTypologieCoursOption", "Aucun" as empty when VideSiAucun, else "VelConstAucun1"; any other name as
// it stands.
// TexteTypologie(VideSiAucun): the text of the current row of the typologies table (.TYP); empty when the
// table is absent or has no current row. LibelleTypologie(record number, VideSiAucun): the text of that row,
// empty when absent; the table's current row is kept.
#pragma once

#include <cstdint>
#include <string>

std::string TexteNomTypologie(const std::string& Nom, bool VideSiAucun);
std::string TexteTypologie(bool VideSiAucun);
std::string LibelleTypologie(std::uint32_t Enregistrement, bool VideSiAucun);

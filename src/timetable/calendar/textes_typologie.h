// The display text of a course typology's name: the reserved names are shown translated, "Cours" as
// "VelAffTypologieCoursParDefaut", "TD" as "VelTypologieCoursTD", "TP" as "VelTypologieCoursTP", "Option"
// as "VelTypologieCoursOption", "Aucun" as empty when VideSiAucun, else "VelConstAucun1"; any other name as
// it stands. The typology table's own routines (TexteTypologie of the current row, LibelleTypologie of a
// row by number, the cursor kept) call it with the row's name.
#pragma once

#include <string>

std::string TexteNomTypologie(const std::string& Nom, bool VideSiAucun);

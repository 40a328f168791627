// The version of a Xi table (xi.h): a number that changes whenever the table's records change (XiAjouter,
// XiSupprimer and XiModifier that succeed) and that no other table, nor an earlier state of any table, has
// had; 0 for a nil handle. What a caller derives from a table's records stays valid while its version is the
// same.
#pragma once

#include <cstdint>

#include "dataengines/xi/xi.h"

std::uint64_t XiVersion(TypeTableXi H);

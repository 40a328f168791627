/*
 * Answers whether a name denotes an existing file or directory through std::filesystem, with
 * errors reported as false.
 */
#include "foundation/system/path.h"

#include <filesystem>
#include <system_error>

TV_DEFINIR_CLASSE(TPath, TClasseNonInstanciable)

bool TPath::Existe(const std::string& Nom) {
    if (Nom.empty()) return false;
    std::error_code ec;
    return std::filesystem::exists(Nom, ec);
}

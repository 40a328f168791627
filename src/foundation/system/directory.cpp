/*
 * Answers whether a path names a directory, passing an error_code so that any system failure reads
 * as false instead of throwing.
 */
#include "foundation/system/directory.h"

#include <filesystem>
#include <system_error>

TV_DEFINIR_CLASSE(TDirectory, TClasseNonInstanciable)

bool TDirectory::Existe(const std::string& Nom) {
    if (Nom.empty()) return false;
    std::error_code ec;
    return std::filesystem::is_directory(Nom, ec);
}

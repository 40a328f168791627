/*
 * Answers questions about files by name: existence from the file system's status, size from a
 * stream opened for shared reading, and full name by joining a bare name to the current directory;
 * the copy is left to the platform.
 */
#include "foundation/system/file.h"

#include <filesystem>
#include <system_error>

#include "platform/files/copie_fichier.h"
#include "platform/streams/flux_fichier.h"

TV_DEFINIR_CLASSE(TFile, TClasseNonInstanciable)

bool TFile::Existe(const std::string& Nom) {
    if (Nom.empty()) return false;
    std::error_code ec;
    const auto etat = std::filesystem::status(Nom, ec);
    return !ec && std::filesystem::exists(etat) && !std::filesystem::is_directory(etat);
}

std::int64_t TFile::Taille(const std::string& Nom) {
    plateforme::TFileStream flux(Nom, plateforme::fmOpenRead | plateforme::fmShareDenyNone);
    return flux.Size();
}

std::string TFile::NomComplet(const std::string& Nom) {
    if (Nom.empty() || Nom.find('/') != std::string::npos) return Nom;
    const std::filesystem::path courant = std::filesystem::current_path();
    // Handled on its own because joining "." would give a path ending in "/." rather than the
    // directory itself.
    if (Nom == ".") return courant.string();
    if (Nom == "..") return courant.parent_path().string();
    return (courant / Nom).string();
}

bool CopierFichier(const std::string& Source, const std::string& Destination, bool Ecraser) {
    return plateforme::CopierFichier(Source, Destination, Ecraser);
}

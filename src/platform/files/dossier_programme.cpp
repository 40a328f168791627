/*
 * Resolves the program folder from three sources on every call, with nothing cached: a
 * process-wide option guarded by one mutex, then the environment variable, then the folder of
 * /proc/self/exe.
 */
#include "platform/files/dossier_programme.h"

#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <string_view>
#include <vector>

namespace plateforme {

namespace {

std::mutex& VerrouOption() {
    static std::mutex verrou;
    return verrou;
}

std::string& Option() {
    static std::string option;
    return option;
}

std::string AvecBarreFinale(std::string dossier) {
    // Precondition: dossier is not empty, because back() on an empty string is undefined; both
    // callers check for empty text before calling.
    if (dossier.back() != '/') dossier += '/';
    return dossier;
}

}  // namespace

std::string CheminExecutable() {
    // A path may be longer than PATH_MAX on some file systems: grow until readlink leaves room.
    std::vector<char> tampon(4096);
    for (;;) {
        const ssize_t lu = readlink("/proc/self/exe", tampon.data(), tampon.size());
        if (lu < 0) return {};
        if (static_cast<std::size_t>(lu) < tampon.size())
            return std::string(tampon.data(), static_cast<std::size_t>(lu));
        // Gives up at 1 MiB: 4096 doubled eight times is 1048576, and a path that still fills the
        // buffer there is answered as unknown.
        if (tampon.size() >= (std::size_t{1} << 20)) return {};
        tampon.resize(tampon.size() * 2);
    }
}

std::string DossierProgramme() {
    {
        std::lock_guard<std::mutex> verrou(VerrouOption());
        if (!Option().empty()) return AvecBarreFinale(Option());
    }
    const char* variable = std::getenv("TV_DOSSIER_PROGRAMME");
    if (variable != nullptr && *variable != '\0') return AvecBarreFinale(variable);
    const std::string executable = CheminExecutable();
    const std::size_t barre = executable.rfind('/');
    if (barre == std::string::npos) return "./";
    return executable.substr(0, barre + 1);
}

void DefinirDossierProgramme(std::string Dossier) {
    std::lock_guard<std::mutex> verrou(VerrouOption());
    Option() = std::move(Dossier);
}

}  // namespace plateforme

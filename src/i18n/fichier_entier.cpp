/*
 * Reads a whole file through the platform's by-path reader and logs a failed read once per run of
 * the same reason, remembered per path.
 */
#include "i18n/fichier_entier.h"

#include <cerrno>
#include <map>
#include <mutex>

#include "platform/files/lecture_fiable.h"
#include "platform/interface_utilisateur.h"

namespace detail {

namespace {

// Per file, the failure of its reading said last (a run of the same failure is said once).
std::mutex& VerrouLecturesDites() {
    static auto* verrou = new std::mutex;
    return *verrou;
}

std::map<std::string, std::string>& LecturesDites() {
    static auto* dites = new std::map<std::string, std::string>;
    return *dites;
}

}  // namespace

std::optional<std::string> LireFichierEntier(const std::string& Chemin) {
    std::string octets, refus;
    const int erreur = plateforme::LireFichierParChemin(Chemin, octets, refus);
    const std::string raison =
        erreur == 0 || erreur == ENOENT ? std::string() : plateforme::RaisonLecture(erreur, refus);
    bool dire = false;
    {
        std::lock_guard verrou(VerrouLecturesDites());
        // A new path gets an empty reason, so its first failure is logged; a success or ENOENT
        // stores empty again, so EACCES, EACCES logs once but EACCES, success, EACCES logs twice.
        std::string& dite = LecturesDites()[Chemin];
        dire = !raison.empty() && raison != dite;
        dite = raison;
    }
    if (dire) plateforme::JournaliserLigne("\"" + Chemin + "\" n'est pas lu : " + raison);
    if (erreur != 0) return std::nullopt;
    return octets;
}

}  // namespace detail

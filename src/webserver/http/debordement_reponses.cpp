#include "webserver/http/debordement_reponses.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <vector>

#include "platform/streams/flux_erreurs.h"

TFluxDebordement::TFluxDebordement(const std::string& Nom, std::int64_t Octets)
    : plateforme::TFileStream(Nom, plateforme::fmOpenReadWrite | plateforme::fmShareExclusive),
      octets_(Octets) {}

std::unique_ptr<TFluxDebordement> DeborderReponse(plateforme::TCustomMemoryStream& Memoire,
                                                  std::int64_t Depuis, const std::string& Dossier) {
    std::string modele = (Dossier.empty() ? std::string(".") : Dossier) + "/reponse-http-XXXXXX";
    std::vector<char> nom(modele.begin(), modele.end());
    nom.push_back('\0');
    const int fd = ::mkstemp(nom.data());
    if (fd < 0)
        throw plateforme::EFCreateError("Impossible de créer un fichier de débordement dans \"" + Dossier +
                                        "\" : " + std::error_code(errno, std::generic_category()).message());
    ::close(fd);
    const std::string chemin(nom.data());
    const std::int64_t taille = Memoire.Size();
    const std::int64_t debut = std::min(std::max<std::int64_t>(Depuis, 0), taille);
    std::unique_ptr<TFluxDebordement> flux;
    try {
        flux = std::make_unique<TFluxDebordement>(chemin, taille - debut);
    } catch (...) {
        ::unlink(chemin.c_str());
        throw;
    }
    // Nameless from here: the file goes with its descriptor.
    ::unlink(chemin.c_str());
    if (taille > debut) {
        flux->SetPosition(debut);
        flux->WriteBuffer(Memoire.Memory() + debut, taille - debut);
    }
    flux->SetPosition(debut);
    return flux;
}

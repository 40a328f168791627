/*
 * Moves the unsent tail of an in-memory answer into a temporary file whose name is removed at
 * once, and hands back a stream positioned where sending resumes.
 */
#include "webserver/http/debordement_reponses.h"

#include <algorithm>

#include "platform/files/chemin_fiable.h"
#include "platform/files/fichier_temporaire.h"
#include "platform/streams/flux_erreurs.h"

TFluxDebordement::TFluxDebordement(const std::string& Nom, std::int64_t Octets)
    : plateforme::TFileStream(Nom, plateforme::fmOpenReadWrite | plateforme::fmShareExclusive),
      octets_(Octets) {}

std::unique_ptr<TFluxDebordement> DeborderReponse(plateforme::TCustomMemoryStream& Memoire,
                                                  std::int64_t Depuis, const std::string& Dossier) {
    std::string erreur;
    const std::string chemin = plateforme::CreerFichierTemporaire(
        (Dossier.empty() ? std::string(".") : Dossier) + "/reponse-http-XXXXXX", erreur);
    if (chemin.empty())
        throw plateforme::EFCreateError("Impossible de créer un fichier de débordement dans \"" + Dossier +
                                        "\" : " + erreur);
    const std::int64_t taille = Memoire.Size();
    // Depuis is clamped to the memory's size: -5 gives 0, and a value past the end leaves no bytes
    // to write.
    const std::int64_t debut = std::min(std::max<std::int64_t>(Depuis, 0), taille);
    std::unique_ptr<TFluxDebordement> flux;
    try {
        flux = std::make_unique<TFluxDebordement>(chemin, taille - debut);
    } catch (...) {
        std::string refus;
        plateforme::SupprimerParChemin(chemin, refus);
        throw;
    }
    // Nameless from here: the file goes with its descriptor. Its name removed in the folder reached through
    // trusted links only (chemin_fiable.h), as it was opened.
    std::string refus;
    plateforme::SupprimerParChemin(chemin, refus);
    // Writing at offset debut leaves the bytes before it as a hole.
    if (taille > debut) {
        flux->SetPosition(debut);
        flux->WriteBuffer(Memoire.Memory() + debut, taille - debut);
    }
    // Positioned at debut even when nothing was written.
    flux->SetPosition(debut);
    return flux;
}

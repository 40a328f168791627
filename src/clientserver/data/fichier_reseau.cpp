/*
 * Builds the formatter that a TFichierReseau forwards every IFormatter call to, either over a
 * stream it is handed or over a file it opens by name. The file path may first delete an existing
 * file and can retry failed openings. Both paths switch the formatter to reporting errors through
 * its results rather than through exceptions.
 */
#include "clientserver/data/fichier_reseau.h"

#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

#include "platform/files/chemin_fiable.h"
#include "platform/streams/flux_fichier.h"

TV_DEFINIR_CLASSE(TFichierReseau, TObjetInterfacable)

TFichierReseau::TFichierReseau(plateforme::TStream* Flux, TClasseFormatter Classe, bool PossedeFlux) {
    Formatter_ = Classe->Creer(Flux, this, PossedeFlux);
    Formatter_->DeclencherExceptions = false;
}

TFichierReseau::~TFichierReseau() = default;

// Mode 1 gives exclusive read and write; every other value, 0 included, opens read only and still
// lets others read.
uint16_t TFichierReseau::ModeFlux(uint8_t Mode) {
    return Mode == 1 ? static_cast<uint16_t>(plateforme::fmOpenReadWrite | plateforme::fmShareExclusive)
                     : static_cast<uint16_t>(plateforme::fmOpenRead | plateforme::fmShareDenyWrite);
}

std::unique_ptr<TFichierReseau> TFichierReseau::CreateFichier(const std::string& NomFichier, bool Reessayer,
                                                              bool Ecraser, bool PeutCreer,
                                                              TClasseFormatter Classe, uint8_t Mode) {
    std::error_code ec;
    const bool existe = std::filesystem::exists(NomFichier, ec);
    if (!existe && !PeutCreer) {
        const std::string complet = std::filesystem::absolute(NomFichier, ec).string();
        throw plateforme::EFCreateError("Impossible de créer le fichier " +
                                        (complet.empty() ? NomFichier : complet));
    }
    // In its folder reached through trusted links only (chemin_fiable.h).
    std::string refus;
    if (Ecraser && existe) plateforme::SupprimerParChemin(NomFichier, refus);
    std::unique_ptr<TFichierReseau> fichier(new TFichierReseau());
    // Attempts count from 1: with Reessayer and a file that never opens, attempts 1 to 49 are
    // caught and followed by the delay, and attempt 50 rethrows, so the caller sees the last
    // EStreamError.
    for (int32_t essai = 1;; ++essai) {
        try {
            fichier->Formatter_ = Classe->CreerFichier(NomFichier, fichier.get(), ModeFlux(Mode));
            fichier->Formatter_->DeclencherExceptions = false;
            return fichier;
        } catch (const plateforme::EStreamError&) {
            if (!Reessayer || essai >= kEssaisOuverture) throw;
        }
        if (DelaiEssaiMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(DelaiEssaiMs));
    }
}

bool TFichierReseau::GetInterface(const TGUID& iid, void** out) {
    // IFormatter is answered by this object itself, so queries reach its formatter's operations;
    // any other interface goes to the base class.
    return OffrirInterface<IFormatter>(this, iid, out) || TObjetInterfacable::GetInterface(iid, out);
}

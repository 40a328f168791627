#include "timetable/base/branchement_replique.h"

#include <utility>

#include "clientserver/dataclient/fiche_net_client.h"
#include "foundation/results/erreur.h"
#include "timetable/base/base_zr.h"
#include "timetable/base/requete_parametres.h"
#include "timetable/base/vel_ouver.h"

std::unique_ptr<TBaseZR> BrancherReplique(TFicheNetClient& Fiche, const std::string& Dossier,
                                          std::function<void(const std::string&)> SurEchec) {
    Fiche.FermerBase = [] { FermerReplique(); };
    Fiche.TraiterStreamBase = [Dossier, SurEchec = std::move(SurEchec)](plateforme::TStream& Flux) {
        TErreur* e = OuvrirReplique(Flux, Dossier);
        if (e == nullptr) {
            // The repairs of the base read run before the module marks it loaded.
            PasseApresChargement();
            return true;
        }
        if (SurEchec) SurEchec(e->GetMessage());
        return false;
    };
    Fiche.ExecuterRequeteParametres = [](std::uint32_t Code, std::uint32_t Parametre, std::uint32_t Taille,
                                         const std::uint8_t* Donnees) -> std::uint8_t {
        return ExecuterRequeteParametres(Code, Parametre, Taille, Donnees) ? 1 : 0;
    };
    return std::make_unique<TBaseZR>(TTypeInterlocuteurServeurZR::Classe(), &Fiche.ClientDonnees());
}

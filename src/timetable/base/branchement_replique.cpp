#include "timetable/base/branchement_replique.h"

#include <utility>

#include "clientserver/data/net_xi.h"
#include "clientserver/dataclient/fiche_net_client.h"
#include "foundation/results/erreur.h"
#include "timetable/base/base_zr.h"
#include "timetable/base/requete_parametres.h"
#include "timetable/base/vel_ouver.h"

namespace {

// The message of a base read stopped in its file (TNetFichier::Lire), which a read stopped on refused
// records headless gives: a read abandoned after it says the same.
constexpr const char* kMessageLectureAbandonnee = "TNetFichier.Lire : Erreur de lecture";

}  // namespace

std::unique_ptr<TBaseZR> BrancherReplique(TFicheNetClient& Fiche, const std::string& Dossier,
                                          std::function<void(const std::string&)> SurEchec) {
    Fiche.FermerBase = [] { FermerReplique(); };
    // Refused records answered No after the read: the read is abandoned, said as when it stops on them.
    Fiche.ConfirmerLectureBase = [SurEchec] {
        if (RepondreQuestionsArticlesRefuses()) return true;
        if (SurEchec) SurEchec(kMessageLectureAbandonnee);
        return false;
    };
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

/*
 * Makes the timetable replica as the application's base (network base 0 if none is set yet), runs
 * the server request's begin and end for the request hooks, and plugs the replica into a client
 * data module, keeping the object database that returns in BaseZR.
 */
#include "app/application_zr_base.h"

#include "clientserver/data/net_base.h"
#include "timetable/base/base_zr.h"
#include "timetable/base/branchement_replique.h"
#include "timetable/base/vel_net_base.h"

TV_DEFINIR_CLASSE(TApplicationZRBase, TApplicationZR)

TApplicationZRBase::~TApplicationZRBase() = default;

std::unique_ptr<TObject> TApplicationZRBase::CreerBase() {
    auto base = std::make_unique<TVelNetBase>();
    // Only a base made while network base 0 is empty takes that place; later bases leave it, so a
    // base made for index 1 cannot replace the one of index 0.
    if (NetBaseZero() == nullptr) DefinirNetBaseZero(base.get());
    return base;
}

std::int32_t TApplicationZRBase::DebutRequete() {
    DebutRequeteServeur();
    return 0;
}

std::int32_t TApplicationZRBase::FinRequete() {
    FinRequeteServeur();
    return 0;
}

void TApplicationZRBase::BrancherFicheNetClient(TFicheNetClient& Fiche, const std::string& Dossier,
                                                std::function<void(const std::string& Ligne)> Log) {
    BaseZR = BrancherReplique(Fiche, Dossier, [Log = std::move(Log)](const std::string& Message) {
        const std::string ligne = "Lecture de la base impossible : " + Message;
        if (Log)
            Log(ligne);
        else
            JournaliserTexte(ligne);
    });
}

TApplicationZRBase* ObtenirApplicationZRBase() {
    return ObtenirApplicationComme<TApplicationZRBase>();
}

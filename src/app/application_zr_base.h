// TApplicationZRBase: the application layer that owns the timetable's network base.
//
// CreerBase makes the network base of index 0: the timetable replica (TVelNetBase with the binary formatter,
// the default work session and the ".SMP" control file), which becomes network base 0 when none is set (the
// tables declare themselves into that one).
//
// BrancherFicheNetClient(Fiche, Dossier) plugs the replica into the client data module as it is created
// (BrancherReplique, timetable/base/branchement_replique.h: closing, the base stream read with the base
// named inside Dossier, the parameter requests pushed by the server) and keeps the "Base ZR" object
// database it makes over the module's data client in BaseZR. A base stream that fails to read is logged
// (JournaliserTexte, or the given log) and leaves the replica closed. BaseZR is owned and freed by the destructor; the module
// must outlive it (or the caller frees it first).
//
// DebutRequete and FinRequete, the begin and end hooks of a synchronous server request, run
// DebutRequeteServeur and FinRequeteServeur and answer 0.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/application_zr.h"

class TFicheNetClient;

class TApplicationZRBase : public TApplicationZR {
    TV_DECLARER_CLASSE(TApplicationZRBase)

    ~TApplicationZRBase() override;

    std::unique_ptr<TObject> CreerBase() override;
    std::int32_t DebutRequete() override;
    std::int32_t FinRequete() override;

    // Log: where the line of a read that fails goes ("Lecture de la base impossible : <why>"); nullptr: the
    // program's log (JournaliserTexte).
    void BrancherFicheNetClient(TFicheNetClient& Fiche, const std::string& Dossier,
                                std::function<void(const std::string& Ligne)> Log = nullptr);

    std::unique_ptr<TObject> BaseZR;
};

TApplicationZRBase* ObtenirApplicationZRBase();

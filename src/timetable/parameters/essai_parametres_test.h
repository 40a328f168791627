// Test support of the parameters: the process-wide parameters (the status and site parameters the
// preferences block carries included) put back to their start values around each case, local mode, the
// system's clock fixed at Maintenant and the change signals counted with their operation codes.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "clientserver/codec/horloge.h"
#include "clientserver/dataclient/essai_client_identifie_test.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/base/pile_traitements.h"
#include "timetable/calendar/libelles_heures.h"
#include "timetable/parameters/executeurs_parametres.h"
#include "timetable/parameters/grille.h"
#include "timetable/parameters/parametres_base.h"
#include "timetable/parameters/preferences.h"
#include "timetable/parameters/variables_parametres.h"
#include "timetable/reference/statuts.h"
#include "timetable/sites/sites.h"

namespace essai_parametres {

inline void RemettreParametres() {
    Grille() = TGrille{};
    VelParametre::InitialiserParametres();
    TParametresBase& pb = ParametresBase();
    pb.SetLocal(true);
    pb.JoursOuvres->DefinirJours(kJoursOuvresParDefaut);
    pb.JoursOuvresConversion->DefinirJours(kJoursOuvresParDefaut);
    pb.SetModifie(false);
    pb.PremiereDate = 45537.0;
    pb.SemainesPassees = {};
    pb.Option0700 = pb.Option0b00 = pb.Option0d00 = pb.OptionCFA = pb.AjoutSemainesRessources = 0;
    pb.Sauvegarde = TSauvegarde{};
    pb.Archivage = TArchivage{};
    pb.Export = TExport{};
    pb.NomFichierHTML.clear();
    StatutsPreferences() = TStatutsPreferences{};
    AffecterParametresStatuts(TParametresStatuts{});
    SitesPreferences() = TParametresSitesBloc{};
    PrendreParametresSitesPreferences(nullptr);
    InitialiserLibellesHeures();
}

class TEssaiParametres : public ::testing::Test {
  protected:
    void SetUp() override {
        DefinirHorlogeDateHeure([this] { return Maintenant; });
        ClientLocal.emplace(true);
        InstallerExecuteursParametres();
        RemettreParametres();
        DefinirCrochetSignalerModification([this] { Signaux.push_back(TraitementInitial()); });
    }
    void TearDown() override {
        DefinirCrochetSignalerModification({});
        RemettreParametres();
        ClientLocal.reset();
        DefinirHorlogeDateHeure({});
        EXPECT_EQ(NombreTraitements(), 0);
    }
    // The data client holding its exclusive mode: the change path works on the local tables.
    std::optional<essai_client_identifie::TClientNonConnecte> ClientLocal;

    double Maintenant = 45537.5;  // Monday 02/09/2024 12:00
    std::vector<TypeCodeTraitement> Signaux;
};

}  // namespace essai_parametres

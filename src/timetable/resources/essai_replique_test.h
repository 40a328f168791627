// Test support of the resources and sites units: network base 0 declared at 6.0.7 with every table created
// empty, the counters cleared, local mode, the signals counted, the services of both units and the base
// parameters the resources read (the base flags, the parameter variables) reset to their defaults. Rows of the
// other tables (civilities, calendars, statuses, ...) are added raw.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "clientserver/data/net_base.h"
#include "clientserver/dataclient/essai_client_identifie_test.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/base/essai_octets_test.h"
#include "timetable/base/pile_traitements.h"
#include "timetable/base/tables_replique.h"
#include "timetable/base/vel_net_base.h"
#include "timetable/parameters/parametres_base.h"
#include "timetable/parameters/variables_parametres.h"
#include "timetable/resources/references_reseau.h"
#include "timetable/resources/services_ressources.h"
#include "timetable/sites/sites.h"

namespace essai_replique {

inline TypeVersion Version607() {
    return essai_octets::Version(6, 0, 7);
}

class TBaseEssai : public ::testing::Test {
  protected:
    void SetUp() override {
        DefinirNetBaseZero(&Base);
        Base.SetVersion(Version607());
        CreerTablesReplique();
        CompteursTables().fill(0);
        ServicesRessources() = TServicesRessources{};
        ServicesRessources().MotDePasseNouvelEnseignant = TypeMotDePasseNouvelEnseignant::Nom;
        RemettreParametres();
        ObtenirSites().InitialiserParametres();
        ClientLocal.emplace(true);
        DefinirCrochetSignalerModification([this] { Signaux.push_back(TraitementInitial()); });
    }
    void TearDown() override {
        ClientLocal.reset();
        DefinirCrochetSignalerModification({});
        ServicesRessources() = TServicesRessources{};
        RemettreParametres();
        LibererTablesReplique();
        DefinirNetBaseZero(nullptr);
        EXPECT_EQ(NombreTraitements(), 0);
    }
    // The data client holding its exclusive mode: the change path works on the local tables.
    std::optional<essai_client_identifie::TClientNonConnecte> ClientLocal;

    static void RemettreParametres() {
        ParametresBase().OptionCFA = 0;
        ParametresBase().AjoutSemainesRessources = 0;
        VariablesParametres() = TVariablesParametres{};
    }

    // Adds a row to another table: its Numero, then Debut, the rest zeros.
    std::uint32_t AjouterBrut(std::int32_t Indice, std::int32_t Numero,
                              const std::vector<std::uint8_t>& Debut = {}) {
        TNetXi* t = TableReseauReplique(Indice);
        EXPECT_NE(t, nullptr);
        auto* ligne = static_cast<std::uint8_t*>(t->Table());
        const auto taille = static_cast<std::size_t>(detail::XiInfos(t->Table()).TailleArticle);
        std::memset(ligne, 0, taille);
        std::memcpy(ligne, &Numero, 4);
        if (!Debut.empty()) std::memcpy(ligne + 4, Debut.data(), std::min(Debut.size(), taille - 4));
        EXPECT_TRUE(XiAjouter(t->Table()));
        return XiNumeroCourant(t->Table());
    }

    TVelNetBase Base;
    std::vector<TypeCodeTraitement> Signaux;
};

}  // namespace essai_replique

// Test support of the reference tables: a replica base set as network base 0 at a chosen version (its
// tables declared and created empty, the reference units installed), local mode by default, and the
// signals counted.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "clientserver/data/net_base.h"
#include "clientserver/dataclient/essai_client_identifie_test.h"
#include "i18n/changement_de_langue.h"
#include "i18n/dictionnaire.h"
#include "platform/files/modules.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/base/essai_octets_test.h"
#include "timetable/base/pile_traitements.h"
#include "timetable/base/tables_replique.h"
#include "timetable/base/vel_net_base.h"

namespace essai_reference {

using essai_octets::Version;

class TEssaiReference : public ::testing::Test {
  protected:
    void SetUp() override {
        DefinirNetBaseZero(&Base);
        NumerosTables().fill(-1);
        ClientLocal.emplace(true);
        DefinirCrochetSignalerModification([this] { ++Signaux; });
        Ouvrir(Version(6, 0, 7, 2));
    }
    void TearDown() override {
        LibererTablesReplique();
        ClientLocal.reset();
        DefinirCrochetSignalerModification({});
        DefinirNetBaseZero(nullptr);
        EXPECT_EQ(NombreTraitements(), 0);
    }
    // The data client holding its exclusive mode: the change path works on the local tables.
    std::optional<essai_client_identifie::TClientNonConnecte> ClientLocal;
    // Declares the tables for V and creates them empty.
    void Ouvrir(const TypeVersion& V) {
        Base.SetVersion(V);
        CreerTablesReplique();
    }
    TVelNetBase Base;
    int Signaux = 0;
};

// The French translation module installed for the scope (the executable's resource module put back).
class TModuleFrancais {
  public:
    TModuleFrancais() : avant_(plateforme::ModulesCharges().at(0).ModuleRessources) {
        AcquerirDictionnaire();
        Installe = TListeNotifiables::ChangerModule(TV_MODULE_FR, "", {});
    }
    ~TModuleFrancais() {
        LibererDictionnaire();
        const plateforme::THandleModule installe = plateforme::ModulesCharges().at(0).ModuleRessources;
        if (installe != avant_) {
            plateforme::DefinirModuleDeRessources(plateforme::HInstance(),
                                                  plateforme::ModuleExiste(avant_) ? avant_ : 0);
            if (installe != 0) plateforme::LibererModule(installe);
        }
    }
    TModuleFrancais(const TModuleFrancais&) = delete;
    TModuleFrancais& operator=(const TModuleFrancais&) = delete;
    bool Installe = false;

  private:
    plateforme::THandleModule avant_;
};

// A network record from its bytes.
using essai_octets::Chaine;
using essai_octets::Octets;

inline void Ajouter(Octets& o, std::int32_t v) {
    for (int i = 0; i < 4; ++i)
        o.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
}

}  // namespace essai_reference

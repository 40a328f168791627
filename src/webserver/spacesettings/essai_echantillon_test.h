// Test support: the sample base (tools/basegen's DEMO.flux, TV_ECHANTILLON) read into the replica as network
// base 0, with the French translation module installed; with AvecReglages (the default), a local data client
// and the server's default publication settings built over the base (it carries none of its own).
//
// The base is read under the writers' lock, as the replica is, so its tables are ready for readers at once.
// Recharger reads the stream again into the same base (the caller closes the replica first and holds the
// writers' lock); its data files go to a temporary folder named after the test suite. Lire reads a whole
// file.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "clientserver/data/net_base.h"
#include "clientserver/dataclient/essai_client_identifie_test.h"
#include "dataengines/xi/verrou_xi.h"
#include "platform/streams/flux_memoire.h"
#include "timetable/base/vel_net_base.h"
#include "timetable/reference/essai_reference_test.h"  // TModuleFrancais
#include "webserver/spacesettings/arbre_publication.h"
#include "webserver/spacesettings/sources_publication.h"
#include "webserver/spacesettings/table_publication.h"

namespace essai_echantillon {

inline std::string Lire(const std::filesystem::path& P) {
    std::ifstream f(P, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

class TEchantillonPublie : public ::testing::Test {
  protected:
    explicit TEchantillonPublie(bool AvecReglages = true) : avecReglages_(AvecReglages) {}

    void SetUp() override {
        ASSERT_TRUE(francais_.Installe);
        flux_ = Lire(std::filesystem::path(TV_ECHANTILLON) / "DEMO.flux");
        ASSERT_GT(flux_.size(), 256u);
        InstallerTablePublication();
        DefinirNetBaseZero(&base_);
        {
            const TEcritureXi ecriture;
            ASSERT_EQ(Recharger(), nullptr);
        }
        if (!avecReglages_) return;
        clientLocal_.emplace(true);
        InitialiserParametresPublication();
    }
    void TearDown() override {
        clientLocal_.reset();
        if (avecReglages_) SourcesPublication() = {};
        DefinirNetBaseZero(nullptr);
        RoutinesTables() = {};
        std::filesystem::remove_all(Donnees());
    }

    TErreur* Recharger() {
        plateforme::TMemoryStream entree;
        entree.Write(flux_.data(), static_cast<std::int64_t>(flux_.size()));
        entree.SetPosition(0);
        return LireBaseDepuisFlux(base_, entree, Donnees().string());
    }

  private:
    static std::filesystem::path Donnees() {
        return std::filesystem::temp_directory_path() /
               ("echantillon_" + std::string(testing::UnitTest::GetInstance()->current_test_suite()->name()));
    }

    bool avecReglages_;
    essai_reference::TModuleFrancais francais_;
    TVelNetBase base_;
    std::string flux_;
    std::optional<essai_client_identifie::TClientNonConnecte> clientLocal_;
};

}  // namespace essai_echantillon

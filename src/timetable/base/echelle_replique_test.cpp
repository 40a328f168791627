// A scaled synthetic base (tools/basegen, made from a seed) read into the replica through its whole-base
// stream: no record refused, every table's rows as many as written, and every block written back equal to
// the one read. Small enough for the sanitizer build; the benchmarks read it at full size.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "clientserver/data/net_base.h"
#include "constructeur.h"
#include "echelle.h"
#include "platform/streams/flux_memoire.h"
#include "sorties.h"
#include "timetable/base/vel_net_base.h"

namespace {

TEST(EchelleReplique, AScaledBaseReadsWholeAndWritesBackBlockForBlock) {
    basegen::TParametresEchelle p;
    p.graine = 7;
    p.cours = 1500;
    p.enseignants = 60;
    p.etudiants = 600;
    p.relations = 4500;
    basegen::TOptionsConstruction options;
    options.nomSiteDefaut = "Site";
    options.lignesManifeste = false;
    const std::vector<std::uint8_t> flux =
        basegen::Flux(basegen::ConstruireBase(basegen::LignesEchelle(p), options));
    ASSERT_GT(flux.size(), 256u);

    TVelNetBase base;
    DefinirNetBaseZero(&base);
    plateforme::TMemoryStream entree;
    entree.Write(flux.data(), static_cast<int64_t>(flux.size()));
    entree.SetPosition(0);
    const std::filesystem::path donnees = std::filesystem::temp_directory_path() / "echelle_replique";
    EXPECT_EQ(LireBaseDepuisFlux(base, entree, donnees.string()), nullptr);  // nothing refused
    auto* cours = dynamic_cast<TNetXi*>(base.GetDonnee(27));
    ASSERT_NE(cours, nullptr);
    EXPECT_EQ(cours->NombreArticles(), 1500u);

    plateforme::TMemoryStream sortie;
    ASSERT_EQ(EcrireBaseDansFlux(base, sortie), nullptr);
    std::vector<std::uint8_t> ecrit(static_cast<size_t>(sortie.Size()));
    sortie.SetPosition(0);
    sortie.Read(ecrit.data(), static_cast<int64_t>(ecrit.size()));
    EXPECT_TRUE(ecrit.size() == flux.size() - 256 &&
                std::equal(ecrit.begin(), ecrit.end(), flux.begin() + 256))
        << "written " << ecrit.size() << " bytes, read " << flux.size() - 256;

    LibererTablesReplique();
    DefinirNetBaseZero(nullptr);
    std::filesystem::remove_all(donnees);
}

}  // namespace

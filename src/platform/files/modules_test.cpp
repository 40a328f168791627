/*
 * Exercises the module registry through its public routines: the executable's single list entry,
 * its resource map and string table, the life of data modules, unknown handles, the cut to a
 * buffer size, the one-time ask of the resource-module loader and lookups racing with loads and
 * frees. All the tests share the process-wide state, so each test frees the data modules it loads
 * and the fixture resets the first ask before and after each of its tests. The loaders are
 * captureless lambdas passed as plain function pointers, so they report through the fixture's
 * static members.
 */
#include "platform/files/modules.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/text/chaine_ressource.h"
#include "platform/files/dossier_programme.h"

namespace plateforme {

namespace detail {
// Defined in modules.cpp for the tests only: forgets the first ask and the installed resource module.
void ReinitialiserModuleDeRessourcesPourTest();
}  // namespace detail

namespace {

// Two resources and two strings, one with a negative identifier, to show that the string table
// takes any signed 32-bit key.
std::shared_ptr<const TRessourcesModule> Ressources(std::string chaines, std::string image) {
    auto r = std::make_shared<TRessourcesModule>();
    r->Ressources["RCDATA"]["CHAINES"] = std::move(chaines);
    r->Ressources["IMAGE"]["LOGO"] = std::move(image);
    r->Chaines[7] = "sept";
    r->Chaines[-3] = "moins trois";
    return r;
}

TEST(ModulesCharges, TheExecutableAloneUnderItsPath) {
    const std::vector<TModuleCharge> modules = ModulesCharges();
    ASSERT_EQ(modules.size(), 1u);
    EXPECT_EQ(HInstance(), 1u);
    EXPECT_EQ(modules[0].Instance, HInstance());
    EXPECT_EQ(modules[0].NomFichier, CheminExecutable());
    // Holds only when the test binary's path contains platform_tests.
    EXPECT_NE(modules[0].NomFichier.find("platform_tests"), std::string::npos);
    EXPECT_EQ(NomFichierModule(HInstance()), CheminExecutable());

    EXPECT_TRUE(ModuleExiste(HInstance()));
    EXPECT_FALSE(ModuleExiste(0));
    // Freeing looks among data modules only, so the executable stays listed afterwards.
    EXPECT_FALSE(LibererModule(HInstance())) << "the executable is never unloaded";
    EXPECT_TRUE(ModuleExiste(HInstance()));
}

TEST(ModulesCharges, ExecutableResourcesAreTheMapAndWhatWasAdded) {
    EXPECT_EQ(TrouverRessource(HInstance(), "RCDATA", "DRC"), std::string(DrcProgramme()));
    EXPECT_EQ(TrouverRessource(HInstance(), "RCDATA", "drc"), std::nullopt) << "names are exact";
    EXPECT_EQ(TrouverRessource(HInstance(), "IMAGE", "DRC"), std::nullopt);
    EXPECT_EQ(TrouverRessource(HInstance(), "RCDATA", "JAMAIS_AJOUTEE"), std::nullopt);

    // Built with an explicit length so the embedded NUL is kept: resources are byte strings, not C
    // strings.
    AjouterRessourceProgramme("RCDATA", "ESSAI_MODULES", std::string("a\0b", 3));
    EXPECT_EQ(TrouverRessource(HInstance(), "RCDATA", "ESSAI_MODULES"), std::string("a\0b", 3));
    // A second add under the same type and name replaces the bytes, while the generated DRC entry
    // beside it is kept; nothing removes these entries, so they last for the rest of the process.
    AjouterRessourceProgramme("RCDATA", "ESSAI_MODULES", "remplacée");
    EXPECT_EQ(TrouverRessource(HInstance(), "RCDATA", "ESSAI_MODULES"), "remplacée");
    EXPECT_EQ(TrouverRessource(HInstance(), "RCDATA", "DRC"), std::string(DrcProgramme()));
}

TEST(ModulesCharges, ExecutableStringTableHoldsTheDefaultTexts) {
    const std::int32_t id = IdentifiantChaineRessource("SRangeError");
    ASSERT_NE(id, 0);
    EXPECT_EQ(ChaineDeTable(HInstance(), id, 4096), "Erreur de v\xE9rification d'\xE9tendue");
    // A buffer of 6 keeps 5 bytes of the text.
    EXPECT_EQ(ChaineDeTable(HInstance(), id, 6), "Erreu");
    // Identifier 1 is taken to be absent from the generated table, so the answer is empty.
    EXPECT_EQ(ChaineDeTable(HInstance(), 1, 4096), "");
}

TEST(ModulesDonnees, LoadLookUpAndFree) {
    const THandleModule a = ChargerModuleDonnees("/tmp/a.rcc", Ressources("<chaines a>", "png a"));
    const THandleModule b = ChargerModuleDonnees("/tmp/b.rcc", Ressources("<chaines b>", "png b"));
    // Handles grow from the executable's: both are above 1, and b was given after a.
    EXPECT_GT(a, HInstance());
    EXPECT_GT(b, a);
    EXPECT_TRUE(ModuleExiste(a));
    EXPECT_EQ(NomFichierModule(a), "/tmp/a.rcc");
    EXPECT_EQ(TrouverRessource(a, "RCDATA", "CHAINES"), "<chaines a>");
    EXPECT_EQ(TrouverRessource(b, "IMAGE", "LOGO"), "png b");
    // A data module sees only the resources it was loaded with, never the executable's.
    EXPECT_EQ(TrouverRessource(a, "RCDATA", "DRC"), std::nullopt) << "a data module has only its own";
    EXPECT_EQ(TrouverRessource(a, "CURSEUR", "LOGO"), std::nullopt);
    EXPECT_EQ(ChaineDeTable(a, 7, 100), "sept");
    EXPECT_EQ(ChaineDeTable(a, -3, 100), "moins trois");
    EXPECT_EQ(ChaineDeTable(a, 8, 100), "");

    // Data modules are not in the list of loaded modules and have no resource module.
    EXPECT_EQ(ModulesCharges().size(), 1u);
    // Data modules are not in the list, so both routines treat a as an unknown instance.
    EXPECT_EQ(FindResourceHInstance(a), 0u);
    EXPECT_FALSE(DefinirModuleDeRessources(a, b));

    EXPECT_TRUE(LibererModule(a));
    // The entry was erased by the first call, so a second free finds nothing.
    EXPECT_FALSE(LibererModule(a));
    EXPECT_FALSE(ModuleExiste(a));
    EXPECT_EQ(NomFichierModule(a), "");
    EXPECT_EQ(TrouverRessource(a, "RCDATA", "CHAINES"), std::nullopt);
    EXPECT_EQ(ChaineDeTable(a, 7, 100), "");
    EXPECT_EQ(TrouverRessource(b, "RCDATA", "CHAINES"), "<chaines b>") << "the other module stays";

    // A null resource pointer is turned into an empty module, which still gets a fresh handle and
    // counts as existing.
    const THandleModule c = ChargerModuleDonnees("/tmp/c.rcc", nullptr);
    EXPECT_GT(c, b) << "handles are never reused";
    EXPECT_TRUE(ModuleExiste(c));
    EXPECT_EQ(TrouverRessource(c, "RCDATA", "CHAINES"), std::nullopt) << "no resources: an empty module";
    EXPECT_TRUE(LibererModule(b));
    EXPECT_TRUE(LibererModule(c));
}

TEST(ModulesDonnees, UnknownHandles) {
    // None of these is ever given here: 0 means none, and the counter starts at 2 and moves by
    // only a few hundred during the run.
    for (const THandleModule h : {THandleModule{0}, THandleModule{999999}, ~THandleModule{0}}) {
        SCOPED_TRACE(h);
        EXPECT_FALSE(ModuleExiste(h));
        EXPECT_FALSE(LibererModule(h));
        EXPECT_EQ(NomFichierModule(h), "");
        EXPECT_EQ(TrouverRessource(h, "RCDATA", "DRC"), std::nullopt);
        EXPECT_EQ(ChaineDeTable(h, 7, 100), "");
        EXPECT_EQ(FindResourceHInstance(h), 0u);
        EXPECT_FALSE(DefinirModuleDeRessources(h, 5));
    }
}

TEST(ChaineDeTable, CutToTheBufferLessOne) {
    auto r = std::make_shared<TRessourcesModule>();
    r->Chaines[1] = "abcdef";
    const THandleModule m = ChargerModuleDonnees("/tmp/coupe.rcc", r);
    const struct {
        std::size_t tampon;
        const char* attendu;
    } cas[] = {{0, ""}, {1, ""}, {2, "a"}, {6, "abcde"}, {7, "abcdef"}, {8, "abcdef"}, {4096, "abcdef"}};
    for (const auto& c : cas)
        EXPECT_EQ(ChaineDeTable(m, 1, c.tampon), c.attendu) << c.tampon;
    LibererModule(m);
}

// The resource module of the executable, asked for the first time in each test.
class ModuleDeRessources : public testing::Test {
  protected:
    // Clears the first ask so FindResourceHInstance calls the loader again in each test; the
    // counters are reset because they are static and outlive each test.
    void SetUp() override {
        detail::ReinitialiserModuleDeRessourcesPourTest();
        appels = 0;
        nomDemande.clear();
        installe = 0;
    }
    void TearDown() override {
        // The default loader is put back first, so that any later first ask in other tests answers
        // 0.
        DefinirChargeurModuleDeRessources(nullptr);
        detail::ReinitialiserModuleDeRessourcesPourTest();
        if (installe != 0) LibererModule(installe);
    }

    // Static because the loader must be a plain function pointer, and a captureless lambda can
    // reach only static members.
    static inline std::atomic<int> appels{0};
    static inline std::string nomDemande;
    static inline THandleModule installe = 0;
};

TEST_F(ModuleDeRessources, DefaultLoaderLeavesTheExecutableItsOwn) {
    EXPECT_EQ(FindResourceHInstance(HInstance()), HInstance());
    EXPECT_EQ(ModulesCharges()[0].ModuleRessources, 0u);
}

// The loader runs outside the unit's lock: it loads a module and installs it itself, reads the list and asks
// again (which answers without calling it a second time).
TEST_F(ModuleDeRessources, LoaderInstallingItsModuleIsAskedOnceWithTheFileName) {
    // This loader installs its module itself and answers 0; since a 0 answer does not overwrite,
    // the installed handle stays as the executable's resource module.
    DefinirChargeurModuleDeRessources([](const std::string& NomFichier) -> THandleModule {
        ++appels;
        nomDemande = NomFichier;
        installe = ChargerModuleDonnees("/tmp/fr.rcc", Ressources("fr", ""));
        EXPECT_TRUE(DefinirModuleDeRessources(HInstance(), installe));
        EXPECT_EQ(ModulesCharges()[0].ModuleRessources, installe);
        // The flag is already set, so this nested call reads the stored value instead of calling
        // the loader again.
        EXPECT_EQ(FindResourceHInstance(HInstance()), installe) << "a call from the loader does not recurse";
        return 0;
    });
    EXPECT_EQ(FindResourceHInstance(HInstance()), installe);
    EXPECT_EQ(FindResourceHInstance(HInstance()), installe);
    EXPECT_EQ(appels, 1);
    EXPECT_EQ(nomDemande, CheminExecutable());

    // Removing the resource module later makes the executable its own again, without a new ask.
    EXPECT_TRUE(DefinirModuleDeRessources(HInstance(), 0));
    EXPECT_EQ(FindResourceHInstance(HInstance()), HInstance());
    EXPECT_EQ(appels, 1);
}

TEST_F(ModuleDeRessources, NonZeroAnswerBecomesTheResourceModule) {
    DefinirChargeurModuleDeRessources([](const std::string&) -> THandleModule {
        ++appels;
        installe = ChargerModuleDonnees("/tmp/de.rcc", Ressources("de", ""));
        // The non-zero answer is what FindResourceHInstance stores, with no install by the loader.
        return installe;
    });
    EXPECT_EQ(FindResourceHInstance(HInstance()), installe);
    EXPECT_EQ(ModulesCharges()[0].ModuleRessources, installe);
    EXPECT_EQ(appels, 1);
}

TEST_F(ModuleDeRessources, ConcurrentFirstAsksCallTheLoaderOnce) {
    DefinirChargeurModuleDeRessources([](const std::string&) -> THandleModule {
        ++appels;
        // The sleep keeps the first ask in progress while the other threads arrive; they find the
        // flag set and, with nothing installed, answer HInstance().
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return 0;
    });
    std::vector<std::thread> fils;
    for (int i = 0; i < 8; ++i)
        fils.emplace_back([] { EXPECT_EQ(FindResourceHInstance(HInstance()), HInstance()); });
    for (std::thread& f : fils)
        f.join();
    EXPECT_EQ(appels, 1);
}

// Lookups from several threads while another loads and frees modules: each answer is whole or absent.
TEST(ModulesDonnees, ConcurrentLookupsWhileModulesComeAndGo) {
    // One thread loads and frees 300 modules while four readers look up whichever handle was
    // published last; that handle may be 0 or already freed, so each answer must be either absent
    // or the whole text.
    std::atomic<bool> fin{false};
    std::atomic<THandleModule> dernier{0};
    const std::string grand(10000, 'x');
    std::thread chargeur([&] {
        for (int i = 0; i < 300; ++i) {
            auto r = std::make_shared<TRessourcesModule>();
            r->Ressources["RCDATA"]["CHAINES"] = grand;
            r->Chaines[1] = grand;
            const THandleModule m = ChargerModuleDonnees("/tmp/m.rcc", r);
            dernier = m;
            std::this_thread::yield();
            EXPECT_TRUE(LibererModule(m));
        }
        fin = true;
    });
    std::vector<std::thread> lecteurs;
    for (int t = 0; t < 4; ++t) {
        lecteurs.emplace_back([&] {
            while (!fin) {
                const THandleModule m = dernier;
                const auto r = TrouverRessource(m, "RCDATA", "CHAINES");
                if (r) {
                    EXPECT_EQ(*r, grand);
                }
                // 20000 is above the 10000-byte string plus a terminator, so a found string comes
                // back uncut.
                const std::string s = ChaineDeTable(m, 1, 20000);
                if (!s.empty()) {
                    EXPECT_EQ(s, grand);
                }
                const std::string nom = NomFichierModule(m);
                if (!nom.empty()) {
                    EXPECT_EQ(nom, "/tmp/m.rcc");
                }
                // The executable's table is read under the lock while the other thread works, and
                // must answer the generated map each time.
                EXPECT_EQ(TrouverRessource(HInstance(), "RCDATA", "DRC"), std::string(DrcProgramme()));
            }
        });
    }
    chargeur.join();
    for (std::thread& l : lecteurs)
        l.join();
}

}  // namespace
}  // namespace plateforme

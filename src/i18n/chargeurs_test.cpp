/*
 * Tests of the replacement loaders on the AvecModulesDeTest fixture, with the dictionary held and
 * the Test() module installed around each test. kChaines pairs resource string names with the
 * second module's text and the program's default text. These strings are read through
 * LoadResStringModifiee with and without the per-thread guard, and through LoadStrModifiee and
 * FmtLoadStrModifiee. They are also read through the platform loaders once installed and once
 * removed. Further tests check that window resources come from the executable and that
 * LoadResourceModuleModifiee follows Config.lng.
 */
#include "i18n/chargeurs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "foundation/text/chaine_unicode.h"
#include "i18n/changement_de_langue.h"
#include "i18n/dictionnaire.h"
#include "i18n/modules_de_test.h"

namespace {

// The dictionary is kept for the test's length, with the second module's texts installed.
class Chargeurs : public AvecModulesDeTest {
  protected:
    // The base setup runs first, then the dictionary is acquired, then Test() is installed; a
    // failed ASSERT here stops the test before its body runs.
    void SetUp() override {
        AvecModulesDeTest::SetUp();
        AcquerirDictionnaire();
        ASSERT_TRUE(TListeNotifiables::ChangerModule(Test(), "", {}));
    }
    // Teardown runs in the reverse order of SetUp: the dictionary is released before the base
    // teardown.
    void TearDown() override {
        LibererDictionnaire();
        AvecModulesDeTest::TearDown();
    }
};

struct CasChaine {
    const char* nom;
    const char* traduit;  // the second module's text
    // The default texts are kept in UTF-8 and passed through Cp1252 before comparison, because the
    // string tables answer them in that code page.
    const char* defaut;   // the program's default (UTF-8)
};

const CasChaine kChaines[] = {
    {"SRangeError", "Range check error", "Erreur de vérification d'étendue"},
    {"ChaineUnicode_RS_PageDeCodeInconnue_D", "Code page %d is not installed",
     "La page de code %d n'est pas installée"},
    {"FormateurDuree_RS_ErreurChaineEnDuree_S", "Cannot convert the string \"%s\" to a duration.",
     "Impossible de convertir en durée la chaîne \"%s\"."},
};

TEST_F(Chargeurs, ChaineDeRessourceParLeDictionnaireOuSousLaGarde) {
    for (const auto& c : kChaines) {
        const plateforme::TResStringRec rec{plateforme::HInstance(),
                                            plateforme::IdentifiantChaineRessource(c.nom)};
        // A zero identifier fails the case before any load is tried.
        ASSERT_NE(rec.Identifiant, 0) << c.nom;
        EXPECT_EQ(LoadResStringModifiee(rec), c.traduit) << c.nom;
        EXPECT_FALSE(GardeRessourceActive());
        {
            // Inside a lookup of this thread the string table answers, untranslated.
            const TGardeRessource garde;
            EXPECT_EQ(LoadResStringModifiee(rec), Cp1252(c.defaut)) << c.nom;
            EXPECT_TRUE(GardeRessourceActive());
            // The guard is this thread's own: another thread meanwhile gets the translation.
            std::string autreFil;
            // The new thread starts with its own guard unset, so it takes the dictionary path;
            // join finishes before autreFil is checked.
            std::thread([&] { autreFil = LoadResStringModifiee(rec); }).join();
            EXPECT_EQ(autreFil, c.traduit) << c.nom;
        }
        EXPECT_FALSE(GardeRessourceActive());
    }
}

TEST_F(Chargeurs, ChaineDeRessourceSansTexte) {
    const plateforme::THandleModule module = RessourcesExecutable();
    // The installed translation module must differ from the executable's instance.
    ASSERT_NE(module, plateforme::HInstance());
    const std::int32_t id = plateforme::IdentifiantChaineRessource("SRangeError");
    // The translation module has no resource-string map: none of its resource strings has a text.
    const plateforme::TResStringRec cas[] = {
        {module, id}, {module, 65535}, {plateforme::HInstance(), 12}, {0, id}};
    for (const auto& rec : cas) {
        EXPECT_EQ(LoadResStringModifiee(rec), "") << rec.Module << " " << rec.Identifiant;
        // The guard is declared inside the loop body, so it lasts only for the second read of each
        // record.
        const TGardeRessource garde;
        EXPECT_EQ(LoadResStringModifiee(rec), "") << rec.Module << " " << rec.Identifiant;
    }
}

TEST_F(Chargeurs, ChainesDeTableNonTraduites) {
    for (const auto& c : kChaines) {
        const std::int32_t id = plateforme::IdentifiantChaineRessource(c.nom);
        // Although Test() is installed, the string tables answer the default text.
        EXPECT_EQ(LoadStrModifiee(id), Cp1252(c.defaut)) << c.nom;
    }
    // Identifier 12 has text in no loaded module, so the answer is empty.
    EXPECT_EQ(LoadStrModifiee(12), "");
    const std::int32_t page = plateforme::IdentifiantChaineRessource("ChaineUnicode_RS_PageDeCodeInconnue_D");
    // 42 takes the place of %d in the default text.
    const TArgumentFormat arguments[] = {42};
    EXPECT_EQ(FmtLoadStrModifiee(page, arguments), Cp1252("La page de code 42 n'est pas installée"));
    const std::int32_t duree =
        plateforme::IdentifiantChaineRessource("FormateurDuree_RS_ErreurChaineEnDuree_S");
    // "1h" takes the place of %s.
    const TArgumentFormat texte[] = {"1h"};
    EXPECT_EQ(FmtLoadStrModifiee(duree, texte), Cp1252("Impossible de convertir en durée la chaîne \"1h\"."));
}

TEST_F(Chargeurs, FenetreLueDansLExecutable) {
    // A translation module holding a window resource of the same name as the executable's.
    auto ressources = std::make_shared<plateforme::TRessourcesModule>();
    ressources->Ressources["RCDATA"]["CHAINES"] = "<chaine cle=\"TraductionLangue\">Autre</chaine>";
    ressources->Ressources["RCDATA"]["TFenetreDeTestChargeurs"] = "fenêtre du module";
    ressources->Ressources["RCDATA"]["TFenetreDuModuleSeul"] = "fenêtre du module";
    // The data module is built from the map above and named "module.rcc".
    const plateforme::THandleModule module = plateforme::ChargerModuleDonnees("module.rcc", ressources);
    const plateforme::THandleModule installe = RessourcesExecutable();
    // The module is installed as the executable's resource module; the previous one is put back
    // and the module is freed at the end of the test.
    plateforme::DefinirModuleDeRessources(plateforme::HInstance(), module);
    // The executable gets only the first window, with a text different from the module's.
    plateforme::AjouterRessourceProgramme("RCDATA", "TFenetreDeTestChargeurs", "fenêtre de l'exécutable");

    std::string lu;
    const auto lecteur = [&](const std::string& octets) { lu = octets; };
    EXPECT_TRUE(InternalReadComponentResModifiee("TFenetreDeTestChargeurs", lecteur));
    EXPECT_EQ(lu, "fenêtre de l'exécutable");
    lu = "inchangé";
    // This window exists only in the module, so the read fails and the reader is not called: lu
    // keeps "inchangé".
    EXPECT_FALSE(InternalReadComponentResModifiee("TFenetreDuModuleSeul", lecteur));
    EXPECT_FALSE(InternalReadComponentResModifiee("TFenetreInconnue", lecteur));
    EXPECT_EQ(lu, "inchangé");

    plateforme::DefinirModuleDeRessources(plateforme::HInstance(), installe);
    plateforme::LibererModule(module);
}

TEST_F(Chargeurs, InstallationDesChargeurs) {
    const plateforme::TResStringRec rec{plateforme::HInstance(),
                                        plateforme::IdentifiantChaineRessource("SRangeError")};
    // With the loaders removed, LoadResString answers the untranslated default.
    RetirerChargeurs();
    EXPECT_EQ(plateforme::LoadResString(rec), Cp1252("Erreur de vérification d'étendue"));
    // The build prepared this executable: the start hook leaves the loaders as they are.
    ASSERT_EQ(UNatureExecutable, 1);
    DemarrerTraduction({});
    EXPECT_EQ(plateforme::LoadResString(rec), Cp1252("Erreur de vérification d'étendue"));

    // Once installed, resource strings are translated while LoadStr still answers the default.
    InstallerChargeurs();
    EXPECT_EQ(plateforme::LoadResString(rec), "Range check error");
    EXPECT_EQ(plateforme::LoadStr(rec.Identifiant), Cp1252("Erreur de vérification d'étendue"));
    RetirerChargeurs();
    EXPECT_EQ(plateforme::LoadResString(rec), Cp1252("Erreur de vérification d'étendue"));
}

TEST_F(Chargeurs, ModuleDeRessourcesChoisiParConfigLng) {
    // The first loaded module is taken as the executable's file.
    const std::string executable = plateforme::ModulesCharges().at(0).NomFichier;
    std::ofstream(dossier_ / "Config.lng", std::ios::binary)
        << "fr=Traduction-fr.rcc\r\nDefaut=Traduction-test.rcc\r\n";
    // "de_DE.UTF-8" gives "de-DE" and "de", which no line has, so the "Defaut" line names
    // Traduction-test.rcc.
    const LocaleParDefautFixee locale("de_DE.UTF-8");
    const plateforme::THandleModule module = LoadResourceModuleModifiee(executable);
    ASSERT_NE(module, 0u);
    EXPECT_EQ(module, RessourcesExecutable());
    EXPECT_EQ(plateforme::NomFichierModule(module), Test());

    // Another file name is no loaded module's: 0, after the change was made all the same.
    EXPECT_EQ(LoadResourceModuleModifiee("/ailleurs/autre"), 0u);
    // The change was made again for this call, so a new handle is installed.
    EXPECT_NE(RessourcesExecutable(), module);

    std::filesystem::remove(dossier_ / "Config.lng");
    // With the file removed and the kept text forgotten, the next read finds no file: no module is
    // chosen and the installed one stays.
    LibererConfigLng();
    const plateforme::THandleModule present = RessourcesExecutable();
    EXPECT_EQ(LoadResourceModuleModifiee(executable), present);  // no module chosen: nothing changes
}

}  // namespace

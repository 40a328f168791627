/*
 * Tests of the language change through TListeNotifiables::ChangerModule and ChangerDeLangue, on
 * the AvecModulesDeTest fixture, which supplies the Fr() and Test() module files, the folder
 * dossier_ and the handle avant_. Each PartieTest joins TChangementDeLangue when it is built and
 * leaves when it is destroyed. It logs every prepare and apply call into a journal that the test
 * owns, so the journal shows who was asked, in what order and with which handle. Filtrer turns the
 * trailing handle into "h", so the expected journals need not know the handle's value.
 */
#include "i18n/changement_de_langue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/object/objet_interfacable.h"
#include "foundation/text/chaine_unicode.h"
#include "i18n/config_lng.h"
#include "i18n/dictionnaire.h"
#include "i18n/modules_de_test.h"
#include "platform/files/modules.h"

namespace {

// A party that writes what it is asked into a shared journal and accepts or refuses as told.
class PartieTest : public TObjetInterfacable, public INotifiableChangementDeLangue {
  public:
    // Registration happens in the constructor and removal in the destructor, so a party's C++
    // scope is exactly the time it spends in the list; the order and count tests rely on this.
    PartieTest(std::string nom, std::vector<std::string>& journal, bool accepte = true)
        : nom_(std::move(nom)), journal_(journal), accepte_(accepte) {
        TChangementDeLangue::EnregistrerNotifiable(this);
    }
    ~PartieTest() override { TChangementDeLangue::RetirerNotifiable(this); }
    // Answering accepte_ is what lets a test make one party refuse and stop the change for every
    // party after it.
    bool PreparerChangement(plateforme::THandleModule Module) override {
        journal_.push_back(nom_ + " prépare " + std::to_string(Module));
        return accepte_;
    }
    void AppliquerChangement(plateforme::THandleModule Module) override {
        journal_.push_back(nom_ + " applique " + std::to_string(Module));
    }
    // A query for INotifiableChangementDeLangue is answered by this object; any other identifier
    // goes to the base class.
    bool GetInterface(const TGUID& iid, void** out) override {
        return OffrirInterface<INotifiableChangementDeLangue>(this, iid, out) ||
               TObjetInterfacable::GetInterface(iid, out);
    }

  private:
    std::string nom_;
    // Only a reference is held, so each test declares the journal before its parties and it is
    // destroyed after them.
    std::vector<std::string>& journal_;
    bool accepte_;
};

// The empty subclass gives the suite its own name while keeping the fixture's setup and teardown.
class ChangementDeLangue : public AvecModulesDeTest {};

// The entries of the journal that name the test parties, with the handle written as "h".
std::vector<std::string> Filtrer(const std::vector<std::string>& journal, plateforme::THandleModule h) {
    std::vector<std::string> lignes;
    // Each line is taken by copy, so replace changes the returned entry and never the caller's
    // journal.
    for (std::string ligne : journal) {
        // With h = 7, "A prépare 7" ends with " 7" and becomes "A prépare h"; an entry ending with
        // another number is kept as it is.
        const std::string numero = " " + std::to_string(h);
        if (ligne.ends_with(numero)) ligne.replace(ligne.size() - numero.size(), numero.size(), " h");
        lignes.push_back(ligne);
    }
    return lignes;
}

TEST_F(ChangementDeLangue, ToutesLesPartiesPreparentPuisAppliquent) {
    std::vector<std::string> journal;
    PartieTest a("A", journal), b("B", journal), c("C", journal);
    ASSERT_TRUE(TListeNotifiables::ChangerModule(Fr(), "", {}));
    // The installed handle must be non-zero, still loaded and named after Fr().
    const plateforme::THandleModule h = RessourcesExecutable();
    ASSERT_NE(h, 0u);
    EXPECT_TRUE(plateforme::ModuleExiste(h));
    EXPECT_EQ(plateforme::NomFichierModule(h), Fr());
    EXPECT_EQ(Filtrer(journal, h),
              (std::vector<std::string>{"A prépare h", "B prépare h", "C prépare h", "A applique h",
                                        "B applique h", "C applique h"}));
}

// A party that leaves the list takes no place in it: those registered after it are still asked last.
TEST_F(ChangementDeLangue, LOrdreDEnregistrementSurvitAUnDepart) {
    std::vector<std::string> journal;
    PartieTest a("A", journal);
    auto b = std::make_unique<PartieTest>("B", journal);
    PartieTest c("C", journal);
    // Destroying B between C and D removes it from the list before the change is asked for.
    b.reset();
    PartieTest d("D", journal);
    ASSERT_TRUE(TListeNotifiables::ChangerModule(Fr(), "", {}));
    EXPECT_EQ(Filtrer(journal, RessourcesExecutable()),
              (std::vector<std::string>{"A prépare h", "C prépare h", "D prépare h", "A applique h",
                                        "C applique h", "D applique h"}));
}

TEST_F(ChangementDeLangue, UnRefusArreteLeChangement) {
    ASSERT_TRUE(TListeNotifiables::ChangerModule(Fr(), "", {}));
    const plateforme::THandleModule installe = RessourcesExecutable();

    std::vector<std::string> journal;
    PartieTest a("A", journal), b("B", journal, false), c("C", journal);
    // B refuses, so C is never asked and no party applies: the journal holds exactly two entries.
    EXPECT_FALSE(TListeNotifiables::ChangerModule(Test(), "", {}));
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_TRUE(journal[0].starts_with("A prépare "));
    EXPECT_TRUE(journal[1].starts_with("B prépare "));
    // rfind keeps the leading space and stoul skips it: " 12" from "B prépare 12" gives 12.
    const auto refuse =
        static_cast<plateforme::THandleModule>(std::stoul(journal[1].substr(journal[1].rfind(' '))));
    EXPECT_FALSE(plateforme::ModuleExiste(refuse));  // freed with the module object
    // After the refusal, the module installed before the attempt is still the one in place and
    // still loaded.
    EXPECT_EQ(RessourcesExecutable(), installe);
    EXPECT_TRUE(plateforme::ModuleExiste(installe));
}

TEST_F(ChangementDeLangue, FichierAbsentOuIllisiblePersonneNEstDemande) {
    std::ofstream(dossier_ / "Texte.rcc") << "pas un module";
    std::vector<std::string> journal;
    PartieTest a("A", journal);
    // Three failing inputs: a missing file, a text file that is not a module, and a folder.
    for (const std::string& fichier :
         {(dossier_ / "Absent.rcc").string(), (dossier_ / "Texte.rcc").string(), dossier_.string()}) {
        EXPECT_FALSE(TListeNotifiables::ChangerModule(fichier, "", {})) << fichier;
    }
    EXPECT_FALSE(ChangerDeLangue("fr_FR", {})) << "pas de Config.lng";
    // Since no load succeeded, no party was asked and avant_ is still installed.
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(RessourcesExecutable(), avant_);
}

TEST_F(ChangementDeLangue, InstallerLibereLeModulePrecedent) {
    std::vector<std::string> traces;
    // The sink collects every trace line of both changes in order.
    const TSortieTrace trace = [&](const std::string& t) { traces.push_back(t); };
    ASSERT_TRUE(TListeNotifiables::ChangerModule(Fr(), "", trace));
    const plateforme::THandleModule premier = RessourcesExecutable();
    ASSERT_TRUE(TListeNotifiables::ChangerModule(Test(), "", trace));
    const plateforme::THandleModule second = RessourcesExecutable();
    EXPECT_NE(second, premier);
    // Installing the second module frees the first.
    EXPECT_FALSE(plateforme::ModuleExiste(premier));
    EXPECT_TRUE(plateforme::ModuleExiste(second));
    // The executable's instance now resolves its resources through the second module.
    EXPECT_EQ(plateforme::FindResourceHInstance(plateforme::HInstance()), second);
    // With an empty update path, each change traces one loading line and nothing else.
    EXPECT_EQ(traces, (std::vector<std::string>{"Chargement de " + Fr(), "Chargement de " + Test()}));
}

TEST_F(ChangementDeLangue, ChangerDeLangueSelonConfigLng) {
    std::ofstream(dossier_ / "Config.lng", std::ios::binary)
        << "en=Traduction-test.rcc\r\nCheminMiseAJour=http://127.0.0.1:1/\r\nDefaut=Traduction-fr.rcc\r\n";
    std::vector<std::string> traces;
    const TSortieTrace trace = [&](const std::string& t) { traces.push_back(t); };
    // No digest line for the module: no download is tried, the file in place is loaded.
    ASSERT_TRUE(ChangerDeLangue("en_GB.UTF-8", trace));
    EXPECT_EQ(plateforme::NomFichierModule(RessourcesExecutable()), Test());
    // "fr_FR.UTF-8" gives "fr-FR" and "fr", which no line has, so the "Defaut" line is chosen.
    ASSERT_TRUE(ChangerDeLangue("fr_FR.UTF-8", trace));
    EXPECT_EQ(plateforme::NomFichierModule(RessourcesExecutable()), Fr());
    // The expected failure text is converted to code page 1252, the encoding the traces are
    // compared in; each change traces the failed update before loading the file in place.
    const std::string echec = TChaineUnicode::UTF8VersAnsi("Échec de la mise à jour de ", 1252);
    EXPECT_EQ(traces, (std::vector<std::string>{echec + Test(), "Chargement de " + Test(), echec + Fr(),
                                                "Chargement de " + Fr()}));
}

TEST_F(ChangementDeLangue, LaListeDisparaitQuandElleEstVide) {
    // The count may already be non-zero before the test, so it is compared relative to this value.
    const int avant = TChangementDeLangue::NombreNotifiables();
    std::vector<std::string> journal;
    {
        PartieTest a("A", journal);
        // Registering a party twice, or registering null, answers false and adds nothing: the
        // count rises by one only.
        EXPECT_FALSE(TChangementDeLangue::EnregistrerNotifiable(&a));
        EXPECT_FALSE(TChangementDeLangue::EnregistrerNotifiable(nullptr));
        EXPECT_EQ(TChangementDeLangue::NombreNotifiables(), avant + 1);
        EXPECT_TRUE(TListeNotifiables::ChangerModule(Fr(), "", {}));
    }
    // Leaving the scope destroys A, which brings the count back to its value before the test.
    EXPECT_EQ(TChangementDeLangue::NombreNotifiables(), avant);
    EXPECT_TRUE(TListeNotifiables::ChangerModule(Test(), "", {}));
}

// With the real dictionary among the parties: its translations follow the installed module.
TEST_F(ChangementDeLangue, LeDictionnaireSuitLeModule) {
    // Acquiring the dictionary makes it one of the parties that follow module changes.
    AcquerirDictionnaire();
    std::string texte;
    ASSERT_TRUE(TListeNotifiables::ChangerModule(Fr(), "", {}));
    Traduire("TraductionLangue", texte);
    // The literal is split so the \xE7 escape ends there and does not take the hexadecimal digit
    // "a" that follows.
    EXPECT_EQ(texte,
              "Fran\xE7"
              "ais");
    ASSERT_TRUE(TListeNotifiables::ChangerModule(Test(), "", {}));
    // The key is given in lower case here and is still found.
    Traduire("traductionlangue", texte);
    EXPECT_EQ(texte, "English");

    // A party that refuses keeps the translations in place.
    {
        std::vector<std::string> journal;
        PartieTest refus("Refus", journal, false);
        EXPECT_FALSE(TListeNotifiables::ChangerModule(Fr(), "", {}));
    }
    Traduire("TraductionLangue", texte);
    EXPECT_EQ(texte, "English");
    // Releases the dictionary acquired at the start of the test.
    LibererDictionnaire();
}

}  // namespace

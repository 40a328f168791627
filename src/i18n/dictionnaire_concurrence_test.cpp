// Translations from several threads while the main thread changes the translation module again and again:
// every text read is one module's text, whole.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/text/chaine_unicode.h"
#include "i18n/dictionnaire.h"
#include "platform/text/chaine_ressource.h"
#include "platform/files/modules.h"

namespace {

using plateforme::THandleModule;

// Forty keys, eight reader threads and sixty module changes; a torn or mixed text shows up as a
// read that matches neither module.
constexpr int kCles = 40;
constexpr int kFils = 8;
constexpr int kChangements = 60;

// The executable's map binds Essai_RS_Traduit to 65535 and Essai_RS_Defaut to 65534; the modules
// translate only the first, so 65534 always keeps its CP1252 default text.
const std::string kDrc =
    "#define Essai_RS_Traduit 65535\r\n"
    "#define Essai_RS_Defaut 65534\r\n"
    "STRINGTABLE\r\nBEGIN\r\n"
    "\tEssai_RS_Traduit,\t\"non traduit\"\r\n"
    "\tEssai_RS_Defaut,\t\"texte par d\xE9"
    "faut\"\r\n"
    "END\r\n";

// The text of key i in module Lettre (CP1252), long enough that a torn copy would show.
std::string TexteCle(char Lettre, int i) {
    // For 'A' and 3 this gives "Module A, clé 3 : " and 200 'A'; a copy mixing two modules would
    // hold both letters and equal neither expected text.
    return std::string("Module ") + Lettre + ", cl\xE9 " + std::to_string(i) + " : " +
           std::string(200, Lettre);
}

std::string TexteRessource(char Lettre) {
    return std::string("traduit ") + Lettre;
}

THandleModule Module(char Lettre) {
    std::string chaines = "<chaines>\n";
    for (int i = 0; i < kCles; ++i)
        chaines += "<chaine cle=\"Cle_" + std::to_string(i) + "\">" +
                   TChaineUnicode::AnsiVersUTF8(TexteCle(Lettre, i), 1252) + "</chaine>\n";
    // The translation of the map's name, so resource string 65535 reads "traduit A" or "traduit B"
    // depending on the module in place.
    chaines += "<chaine cle=\"Essai_RS_Traduit\">" + TexteRessource(Lettre) + "</chaine>\n</chaines>\n";
    auto ressources = std::make_shared<plateforme::TRessourcesModule>();
    ressources->Ressources["RCDATA"]["CHAINES"] = chaines;
    return plateforme::ChargerModuleDonnees(std::string("module_") + Lettre + ".rcc", std::move(ressources));
}

// What the threads read that belongs to neither module; the first such text is kept.
class TReleve {
  public:
    // Good reads only bump a relaxed atomic counter; the mutex is taken on a mismatch alone, so
    // checking adds little contention to the readers.
    void Verifier(bool Bon, const std::string& Texte) {
        if (Bon) {
            lus_.fetch_add(1, std::memory_order_relaxed);
            return;
        }
        std::lock_guard verrou(verrou_);
        // Post-increment: only the first bad text is kept, to be printed by the failing
        // expectation.
        if (mauvais_++ == 0) premier_ = Texte;
    }
    int Mauvais() {
        std::lock_guard verrou(verrou_);
        return mauvais_;
    }
    std::string Premier() {
        std::lock_guard verrou(verrou_);
        return premier_;
    }
    long Lus() const { return lus_.load(); }

  private:
    std::atomic<long> lus_{0};
    std::mutex verrou_;
    int mauvais_ = 0;
    std::string premier_;
};

// One thread's work: Nombre keys from Decalage on, by text and as SGML text in UTF-8, and both resource
// strings.
void TraduireReleve(TReleve& Releve, int Decalage, int Nombre = kCles) {
    std::string texte;
    for (int n = 0; n < Nombre; ++n) {
        // The offset spreads the threads over the keys, wrapping around: with Decalage 35 and n
        // 10, i is 45 % 40 = 5.
        const int i = (n + Decalage) % kCles;
        const std::string cle = "Cle_" + std::to_string(i);
        TraduireTexte(cle, 0, texte);
        Releve.Verifier(texte == TexteCle('A', i) || texte == TexteCle('B', i), texte);
        // These texts hold no &, < or >, so their SGML form in UTF-8 is their plain UTF-8
        // conversion.
        TraduireTexteSgml(cle, 65001, texte);
        Releve.Verifier(texte == TChaineUnicode::AnsiVersUTF8(TexteCle('A', i), 1252) ||
                            texte == TChaineUnicode::AnsiVersUTF8(TexteCle('B', i), 1252),
                        texte);
        TraduireRessource(65535, plateforme::HInstance(), 0, texte);
        Releve.Verifier(texte == TexteRessource('A') || texte == TexteRessource('B'), texte);
        // 65534 is in no module's "CHAINES", so every read must be the map's default, converted to
        // UTF-8.
        TraduireRessourceUtf8(65534, plateforme::HInstance(), texte);
        Releve.Verifier(texte ==
                            "texte par d\xC3\xA9"
                            "faut",
                        texte);
    }
}

class DictionnaireConcurrenceTest : public testing::Test {
  protected:
    void SetUp() override {
        // Drops any dictionary left by an earlier test and sets the "freed when unused" mode, so
        // the next use creates one from module A installed below.
        FinaliserDictionnaire();
        plateforme::AjouterRessourceProgramme("RCDATA", "DRC", kDrc);
        a_ = Module('A');
        b_ = Module('B');
        plateforme::DefinirModuleDeRessources(plateforme::HInstance(), a_);
    }
    void TearDown() override {
        FinaliserDictionnaire();
        plateforme::DefinirModuleDeRessources(plateforme::HInstance(), 0);
        plateforme::AjouterRessourceProgramme("RCDATA", "DRC", std::string(plateforme::DrcProgramme()));
        plateforme::LibererModule(a_);
        plateforme::LibererModule(b_);
    }

    THandleModule a_ = 0;
    THandleModule b_ = 0;
};

// The held use keeps one dictionary alive for the whole test, so the threads and the changes share
// it.
TEST_F(DictionnaireConcurrenceTest, TranslationsDuringLanguageChanges) {
    TDictionnaire* dictionnaire = AcquerirDictionnaire();
    TReleve releve;
    std::atomic<bool> fin{false};
    std::vector<std::thread> fils;
    for (int f = 0; f < kFils; ++f)
        fils.emplace_back([&releve, &fin, f] {
            // The do-while makes each thread finish at least one full pass even if the changes are
            // already over, which keeps Lus above zero.
            do
                TraduireReleve(releve, f * 5);
            while (!fin.load());
        });

    // Both steps under the lock, as a module change runs them.
    for (int n = 0; n < kChangements; ++n) {
        // The module alternates, starting with B since A is current: B, A, B, …; after sixty
        // changes A is current again.
        const THandleModule module = n % 2 == 0 ? b_ : a_;
        std::lock_guard verrou(VerrouDictionnaire());
        ASSERT_TRUE(dictionnaire->PreparerChangement(module));
        dictionnaire->AppliquerChangement(module);
    }
    fin.store(true);
    for (std::thread& f : fils)
        f.join();
    LibererDictionnaire();

    EXPECT_EQ(releve.Mauvais(), 0) << releve.Premier();
    EXPECT_GT(releve.Lus(), 0);
}

// Without a held use, under the mode SetUp set, each of the eight threads' calls makes and frees a
// dictionary of its own, side by side with the others.
TEST_F(DictionnaireConcurrenceTest, AfterShutdownEachCallMakesAndFreesItsOwnDictionary) {
    TReleve releve;
    std::vector<std::thread> fils;
    for (int f = 0; f < kFils; ++f)
        fils.emplace_back([&releve, f] { TraduireReleve(releve, f * 5, 4); });
    for (std::thread& f : fils)
        f.join();
    EXPECT_EQ(releve.Mauvais(), 0) << releve.Premier();
    // Once every thread has ended, no dictionary is left in the language-change list.
    EXPECT_EQ(TChangementDeLangue::NombreNotifiables(), 0);
}

}  // namespace

#include "i18n/dictionnaire.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <memory>
#include <string>
#include <vector>

#include "foundation/text/chaine_unicode.h"
#include "foundation/text/code_page_erreur.h"
#include "i18n/chargeurs.h"
#include "i18n/noeud_texte_sgml.h"
#include "i18n/table_traductions.h"
#include "platform/text/chaine_ressource.h"
#include "platform/files/modules.h"

namespace {

using plateforme::THandleModule;

// The executable's resource-string map for these tests (CP1252, CR LF): three names, the second with
// escapes in its default text, the third translated by the modules below.
const std::string kDrcDictionnaire =
    "/* Essai */\r\n"
    "#define Essai_RS_Accueil 65535\r\n"
    "#define Essai_RS_Citation 65534\r\n"
    "#define Essai_RS_Traduit 65533\r\n"
    "STRINGTABLE\r\n"
    "BEGIN\r\n"
    "\tEssai_RS_Accueil,\t\"Bienvenue\"\r\n"
    "\tEssai_RS_Citation,\t\"Ligne 1\\r\\nLigne \\\"2\\\" \\\\ fin\"\r\n"
    "\tEssai_RS_Traduit,\t\"D\xE9"
    "faut\"\r\n"
    "END\r\n";

// A translation module's "CHAINES" (UTF-8).
const std::string kChainesA =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<chaines>\n"
    "<chaine cle=\"Essai_RS_Traduit\">Traduit \xC3\xA9</chaine>\n"
    "<chaine cle=\"Unite_Libre\">Libre</chaine>\n"
    "<chaine cle=\"Unite_Libre\">Doublon</chaine>\n"
    "<chaine cle=\"Blanc \">Avec blanc</chaine>\n"
    "<chaine cle=\"Entites\">&amp;lt; &lt;b&gt; &quot;x&quot; &amp;amp;</chaine>\n"
    "<chaine cle=\"Lignes\">a\nb\r\nc\rd</chaine>\n"
    "<chaine cle=\"Cl&amp;e\">esperluette</chaine>\n"
    "<chaine cle=\"\xC3\x89t\xC3\xA9\">\xC3\x89t\xC3\xA9 \xC5\x91 \xE2\x82\xAC</chaine>\n"
    "<chaine cle=\"Sgml\">&lt;b&gt; &amp; \"c\" \xC5\x91 \xE2\x82\xAC</chaine>\n"
    "</chaines>\n";

const std::string kChainesB =
    "<chaines><chaine cle=\"Unite_Libre\">Libre B</chaine>"
    "<chaine cle=\"Essai_RS_Traduit\">Traduit B</chaine></chaines>";

// Holds a use of the dictionary, so that it lives as long as the holder.
class TUtilisationEssai {
  public:
    TUtilisationEssai() : dictionnaire_(AcquerirDictionnaire()) {}
    ~TUtilisationEssai() { LibererDictionnaire(); }
    TDictionnaire* operator->() const { return dictionnaire_; }

  private:
    TDictionnaire* dictionnaire_;
};

std::string Texte(std::string_view Cle, std::int32_t CodePage = 0) {
    std::string texte = "<non lu>";
    TraduireTexte(Cle, CodePage, texte);
    return texte;
}

std::string Ressource(std::int32_t Id, THandleModule Module = plateforme::HInstance()) {
    std::string texte = "<non lu>";
    TraduireRessource(Id, Module, 0, texte);
    return texte;
}

// Each test starts without a dictionary and with "released at shutdown" set, so that every translation
// makes its own dictionary from what the test installed (or a held use keeps one). The executable gets the
// test map; the translation module is installed as the executable's resource module.
class DictionnaireTest : public testing::Test {
  protected:
    void SetUp() override {
        FinaliserDictionnaire();
        plateforme::DefinirModuleDeRessources(plateforme::HInstance(), 0);
        plateforme::AjouterRessourceProgramme("RCDATA", "DRC", kDrcDictionnaire);
    }

    void TearDown() override {
        FinaliserDictionnaire();
        plateforme::DefinirModuleDeRessources(plateforme::HInstance(), 0);
        plateforme::AjouterRessourceProgramme("RCDATA", "DRC", std::string(plateforme::DrcProgramme()));
        for (THandleModule module : modules_)
            plateforme::LibererModule(module);
    }

    // A module loaded as data whose "CHAINES" is Chaines (none when nullptr).
    THandleModule Module(const char* Chaines) {
        auto ressources = std::make_shared<plateforme::TRessourcesModule>();
        if (Chaines != nullptr) ressources->Ressources["RCDATA"]["CHAINES"] = Chaines;
        const THandleModule module = plateforme::ChargerModuleDonnees("essai.rcc", std::move(ressources));
        modules_.push_back(module);
        return module;
    }

    void Installer(THandleModule Module) {
        plateforme::DefinirModuleDeRessources(plateforme::HInstance(), Module);
    }

  private:
    std::vector<THandleModule> modules_;
};

TEST_F(DictionnaireTest, TranslationsByKey) {
    Installer(Module(kChainesA.c_str()));
    const struct {
        const char* cle;
        const char* attendu;  // CP1252
    } cas[] = {
        {"Unite_Libre", "Libre"},  // of two entries with one key, the first
        {"UNITE_LIBRE", "Libre"},  // letter case ignored
        {"Blanc ", "Avec blanc"},
        {"Blanc", ""},                         // the blank belongs to the key
        {"Entites", "< <b> \"x\" &amp;"},      // one replacement after the other
        {"Lignes", "a\r\nb\r\nc\r\nd"},        // every line break becomes CR LF
        {"Cl&e", "esperluette"},               // entities in keys too
        {"\xC9t\xE9", "\xC9t\xE9 ? \x80"},     // keys in CP1252; what CP1252 lacks is "?"
        {"\xE9T\xC9", "\xC9t\xE9 ? \x80"},     //
        {"Essai_RS_Traduit", "Traduit \xE9"},  // a resource-string name the module translates
        {"Essai_RS_Accueil", "Bienvenue"},     // one it does not: the map's default text
        {"Essai_RS_Citation", "Ligne 1\r\nLigne \"2\" \\ fin"},
        {"Absente", ""},
        {"", ""},
    };
    for (const auto& c : cas)
        EXPECT_EQ(Texte(c.cle), c.attendu) << c.cle;
    std::string texte;
    Traduire("Unite_Libre", texte);
    EXPECT_EQ(texte, "Libre");
    EXPECT_EQ(Texte("\xC9t\xE9", 65001), "\xC3\x89t\xC3\xA9 \xC5\x91 \xE2\x82\xAC");
}

// While a dictionary lives, lookups in code page 0 and in UTF-8 read its snapshot: they answer what the
// table's own searches answer (each call below without a held use makes and frees its own dictionary).
TEST_F(DictionnaireTest, SnapshotLookupsAnswerAsTheTableSearches) {
    Installer(Module(kChainesA.c_str()));
    const std::string cles[] = {
        "Unite_Libre", "UNITE_LIBRE", "Unite_\xADLibre",  "Unite-Libre", "Blanc ", "Blanc",
        "Entites",     "\xE9T\xC9",   "Essai_RS_Traduit", "Absente",     "",       "essai_rs_accueil"};
    const std::int32_t ressources[] = {65535, 65534, 65533, 65532, 0};
    std::vector<std::string> attendus;
    for (const std::string& cle : cles)
        attendus.push_back(Texte(cle));
    for (const std::int32_t id : ressources)
        attendus.push_back(Ressource(id, id == 0 ? 0 : plateforme::HInstance()));
    EXPECT_EQ(attendus[2], "Libre");  // a soft hyphen is ignored in the keys' order

    TUtilisationEssai dictionnaire;
    std::vector<std::string> lus;
    for (const std::string& cle : cles)
        lus.push_back(Texte(cle));
    for (const std::int32_t id : ressources)
        lus.push_back(Ressource(id, id == 0 ? 0 : plateforme::HInstance()));
    EXPECT_EQ(lus, attendus);
    // Code page 1252 is code page 0's CP1252: the same bytes, through the snapshot as well.
    for (std::size_t i = 0; i < std::size(cles); ++i)
        EXPECT_EQ(Texte(cles[i], 1252), attendus[i]) << cles[i];
    std::string utf8;
    TraduireRessourceUtf8(65533, plateforme::HInstance(), utf8);
    EXPECT_EQ(utf8, "Traduit \xC3\xA9");
}

TEST_F(DictionnaireTest, TranslationsByResourceString) {
    const THandleModule module = Module(kChainesA.c_str());
    Installer(module);
    const THandleModule executable = plateforme::HInstance();
    const struct {
        std::int32_t id;
        THandleModule module;
        const char* attendu;
    } cas[] = {
        {65535, executable, "Bienvenue"},
        {65534, executable, "Ligne 1\r\nLigne \"2\" \\ fin"},
        {65533, executable, "Traduit \xE9"},
        {65532, executable, ""},
        {65535, module, ""},  // the map binds its names to the module it was read from
        {0, 0, "Libre"},      // a free key: the first bound to nothing
    };
    for (const auto& c : cas)
        EXPECT_EQ(Ressource(c.id, c.module), c.attendu) << c.id;
    std::string utf8;
    TraduireRessourceUtf8(65533, executable, utf8);
    EXPECT_EQ(utf8, "Traduit \xC3\xA9");
    TraduireRessourceUtf8(1, executable, utf8);
    EXPECT_EQ(utf8, "");
}

TEST_F(DictionnaireTest, SgmlTranslations) {
    Installer(Module(kChainesA.c_str()));
    const struct {
        const char* cle;
        std::int32_t codePage;
        const char* attendu;
    } cas[] = {
        {"Sgml", 0, "&lt;b&gt; &amp; \"c\" &#337; \x80"},
        {"Sgml", 1252, "&lt;b&gt; &amp; \"c\" &#337; \x80"},
        {"Sgml", 65001, "&lt;b&gt; &amp; \"c\" \xC5\x91 \xE2\x82\xAC"},
        {"Sgml", 28591, "&lt;b&gt; &amp; \"c\" &#337; &euro;"},
        {"Absente", 1252, ""},
    };
    for (const auto& c : cas) {
        std::string texte = "<non lu>";
        TraduireTexteSgml(c.cle, c.codePage, texte);
        EXPECT_EQ(texte, c.attendu) << c.cle << " " << c.codePage;
    }
}

TEST_F(DictionnaireTest, TheSgmlNodeIsMadeOnceAndKept) {
    Installer(Module(kChainesA.c_str()));
    TUtilisationEssai dictionnaire;
    TNoeudTexteSgml* noeud = dictionnaire->ChercherNoeudSgml("sgml");
    ASSERT_NE(noeud, nullptr);
    EXPECT_FALSE(noeud->GetEchapperGuillemets());
    EXPECT_EQ(dictionnaire->ChercherNoeudSgml("Sgml"), noeud);
    EXPECT_EQ(noeud->LireUtf8(), "<b> & \"c\" \xC5\x91 \xE2\x82\xAC");
    EXPECT_EQ(dictionnaire->ChercherNoeudSgml("Absente"), nullptr);
    // The text object of the key is left as it was.
    EXPECT_EQ(dictionnaire->ChercherParCle("Sgml")->GetUTF8(), "<b> & \"c\" \xC5\x91 \xE2\x82\xAC");
}

TEST_F(DictionnaireTest, ModuleDeRessourcesCharge) {
    // Without a module, resource strings keep their defaults but nothing was really loaded.
    EXPECT_FALSE(ModuleDeRessourcesCharge());
    EXPECT_EQ(Ressource(65535), "Bienvenue");

    // A module that only translates resource-string names holds no free key.
    Installer(Module("<chaine cle=\"Essai_RS_Accueil\">Accueil</chaine>"));
    EXPECT_FALSE(ModuleDeRessourcesCharge());
    EXPECT_EQ(Ressource(65535), "Accueil");

    Installer(Module(kChainesA.c_str()));
    EXPECT_TRUE(ModuleDeRessourcesCharge());

    // A free key, but resource string 65535 has an empty text.
    Installer(Module("<chaine cle=\"Essai_RS_Accueil\"></chaine><chaine cle=\"Libre\">x</chaine>"));
    EXPECT_FALSE(ModuleDeRessourcesCharge());
}

TEST_F(DictionnaireTest, LanguageChange) {
    const THandleModule a = Module(kChainesA.c_str());
    Installer(a);
    TUtilisationEssai dictionnaire;
    EXPECT_EQ(dictionnaire->InstanceRessources(), a);

    // Refused: no "CHAINES", or one without any entry; the current texts stay.
    const struct {
        const char* chaines;
    } refus[] = {{nullptr}, {""}, {"<chaines>\n</chaines>\n"}, {"<chaine cle=\"sans fin\">x"}};
    for (const auto& r : refus) {
        EXPECT_FALSE(dictionnaire->PreparerChangement(Module(r.chaines)));
        dictionnaire->AppliquerChangement(0);  // nothing pending: nothing changes
        EXPECT_EQ(Texte("Unite_Libre"), "Libre");
        EXPECT_EQ(dictionnaire->InstanceRessources(), a);
    }

    const THandleModule b = Module(kChainesB.c_str());
    ASSERT_TRUE(dictionnaire->PreparerChangement(b));
    EXPECT_EQ(Texte("Unite_Libre"), "Libre");  // prepared, not applied
    dictionnaire->AppliquerChangement(b);
    EXPECT_EQ(dictionnaire->InstanceRessources(), b);
    const struct {
        const char* cle;
        const char* attendu;
    } apres[] = {{"Unite_Libre", "Libre B"},
                 {"Essai_RS_Traduit", "Traduit B"},
                 {"Essai_RS_Accueil", "Bienvenue"},
                 {"Blanc ", ""}};
    for (const auto& c : apres)
        EXPECT_EQ(Texte(c.cle), c.attendu) << c.cle;
    EXPECT_EQ(Ressource(65533), "Traduit B");
    EXPECT_EQ(Ressource(65534), "Ligne 1\r\nLigne \"2\" \\ fin");
}

TEST_F(DictionnaireTest, TheDictionaryTakesPartInLanguageChanges) {
    TUtilisationEssai dictionnaire;
    EXPECT_EQ(TChangementDeLangue::NombreNotifiables(), 1);
    void* interface = nullptr;
    ASSERT_EQ(dictionnaire->QueryInterface(INotifiableChangementDeLangue::IID, &interface), 0);
    EXPECT_EQ(interface, static_cast<INotifiableChangementDeLangue*>(&*dictionnaire.operator->()));
    // Registered already: a second registration adds nothing.
    EXPECT_FALSE(
        TChangementDeLangue::EnregistrerNotifiable(static_cast<INotifiableChangementDeLangue*>(interface)));
}

TEST_F(DictionnaireTest, SingletonLife) {
    Installer(Module(kChainesA.c_str()));
    // Finalised: a translation makes a dictionary for the one call and frees it.
    EXPECT_EQ(TChangementDeLangue::NombreNotifiables(), 0);
    EXPECT_EQ(Texte("Unite_Libre"), "Libre");
    EXPECT_EQ(TChangementDeLangue::NombreNotifiables(), 0);

    // A use held across the finalisation keeps the dictionary until it is given back.
    TDictionnaire* premier = AcquerirDictionnaire();
    EXPECT_EQ(AcquerirDictionnaire(), premier);
    FinaliserDictionnaire();
    EXPECT_EQ(TChangementDeLangue::NombreNotifiables(), 1);
    LibererDictionnaire();
    EXPECT_EQ(TChangementDeLangue::NombreNotifiables(), 1);
    LibererDictionnaire();
    EXPECT_EQ(TChangementDeLangue::NombreNotifiables(), 0);

    // Forgotten: the next translation makes a dictionary that is kept between uses, from the module installed
    // then; a module installed afterwards is read only after the dictionary is forgotten again.
    OublierDictionnaire();
    EXPECT_EQ(Texte("Unite_Libre"), "Libre");
    EXPECT_EQ(TChangementDeLangue::NombreNotifiables(), 1);
    Installer(Module("<chaine cle=\"Unite_Libre\">Autre</chaine>"));
    EXPECT_EQ(Texte("Unite_Libre"), "Libre");
    OublierDictionnaire();
    EXPECT_EQ(TChangementDeLangue::NombreNotifiables(), 0);
    EXPECT_EQ(Texte("Unite_Libre"), "Autre");
    EXPECT_EQ(TChangementDeLangue::NombreNotifiables(), 1);
}

// A program that ends without finalising the layer, with the dictionary still in use, exits cleanly: the
// dictionary is left to the end of the process instead of being destroyed after what it uses. The child
// process runs this test alone, so the dictionary is the first of the layer's state it builds.
TEST(DictionnaireSortie, AProgramEndingWithTheDictionaryInUseExitsCleanly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            AcquerirDictionnaire();
            std::string texte;
            TraduireRessource(65535, plateforme::HInstance(), 0, texte);
            std::exit(texte.empty() ? 1 : 0);
        },
        testing::ExitedWithCode(0), "");
}

// Notes whether the re-entry guard was set while a resource string was read.
std::vector<bool> gGardes;
std::string ChargeurNotantLaGarde(const plateforme::TResStringRec& Rec) {
    gGardes.push_back(GardeRessourceActive());
    return plateforme::LoadResStringParDefaut(Rec);
}

TEST_F(DictionnaireTest, ANonNumericIdentifierStopsTheCreation) {
    Installer(Module(kChainesA.c_str()));
    plateforme::AjouterRessourceProgramme("RCDATA", "DRC", "#define Essai_RS_X 12a45\r\n");
    gGardes.clear();
    plateforme::DefinirChargeurChaineRessource(&ChargeurNotantLaGarde);
    try {
        AcquerirDictionnaire();
        ADD_FAILURE() << "no conversion error";
        LibererDictionnaire();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'12a45' n'est pas une valeur enti\xC3\xA8re correcte");
    }
    plateforme::DefinirChargeurChaineRessource(nullptr);
    // The message was read during the creation, with the guard set: never through the dictionary.
    EXPECT_EQ(gGardes, std::vector<bool>{true});
    EXPECT_EQ(TChangementDeLangue::NombreNotifiables(), 0);

    plateforme::AjouterRessourceProgramme("RCDATA", "DRC", kDrcDictionnaire);
    EXPECT_EQ(Texte("Unite_Libre"), "Libre");
}

// LireDrc and LireTexteDrc on their own, with a dictionary held.
class LectureDrcTest : public DictionnaireTest {
  protected:
    void SetUp() override {
        DictionnaireTest::SetUp();
        dictionnaire_ = std::make_unique<TUtilisationEssai>();
    }
    void TearDown() override {
        dictionnaire_.reset();
        DictionnaireTest::TearDown();
    }
    TDictionnaire* Dictionnaire() { return dictionnaire_->operator->(); }

    std::unique_ptr<TUtilisationEssai> dictionnaire_;
};

TEST_F(LectureDrcTest, LireTexteDrc) {
    const struct {
        const char* nom;
        std::string texte;
        std::size_t depart;
        const char* attendu;
        std::size_t fin;
    } cas[] = {
        {"A", "\tA,\t\"abc\"\r\n", 1, "abc", 10},
        {"A", "\tA,\t\"x\\r\\ny\\\"z\\\\w\\t\"", 1, "x\r\ny\"z\\wt", 21},
        {"A", "\tA,\t\"a\nb\rc\"", 1, "a\r\nb\r\nc", 12},
        {"A", "\tA,\t\"\"", 1, "", 7},
        // From the second entry on: the first is found only from where the search starts.
        {"B", "\tA,\t\"1\"\r\n\tB,\t\"2\"\r\n", 1, "2", 17},
        {"A", "\tA,\t\"1\"\r\n\tB,\t\"2\"\r\n", 10, "", 6},
        // No closing quote: nothing is read.
        {"A", "\tA,\t\"ab\\", 1, "", 1},
    };
    for (const auto& c : cas) {
        std::size_t position = c.depart;
        EXPECT_EQ(TDictionnaire::LireTexteDrc(c.nom, c.texte, position), c.attendu) << c.texte;
        EXPECT_EQ(position, c.fin) << c.texte;
    }
}

TEST_F(LectureDrcTest, ANameBoundAgainByALaterModuleTakesItsValues) {
    TTableTraductions table;
    auto libre = std::make_unique<TChaineUnicode>();
    libre->SetUTF8("traduit");
    ASSERT_NE(table.Ajouter("Essai_RS_Traduit", 0, 0, libre), kAucunArticle);
    EXPECT_EQ(libre, nullptr);

    Dictionnaire()->LireDrc(table, kDrcDictionnaire, 5);
    Dictionnaire()->LireDrc(table,
                            "#define Essai_RS_Accueil 65000\r\nSTRINGTABLE\r\nBEGIN\r\n"
                            "\tEssai_RS_Accueil,\t\"Autre\"\r\nEND\r\n",
                            9);
    EXPECT_EQ(table.GetNombre(), 3);
    const struct {
        std::int32_t id;
        std::uint32_t module;
        const char* attendu;
    } cas[] = {
        {65000, 9, "Bienvenue"},  // rebound, with its first text
        {65535, 5, nullptr},     {65534, 5, "Ligne 1\r\nLigne \"2\" \\ fin"},
        {65533, 5, "traduit"},  // a translated name keeps its translation
        {0, 0, nullptr},
    };
    for (const auto& c : cas) {
        TTraduction* article = nullptr;
        const bool trouve = table.ChercherParRessource(c.id, c.module, article);
        EXPECT_EQ(trouve, c.attendu != nullptr) << c.id;
        if (trouve && c.attendu != nullptr) {
            EXPECT_EQ(article->GetChaineUnicode()->GetTexte(0), c.attendu);
        }
    }
}

TEST_F(LectureDrcTest, Identifiers) {
    const struct {
        const char* ligne;
        bool accepte;
        std::int32_t id;
    } cas[] = {
        {"#define N 65535\r\n", true, 65535},
        {"#define N 00012\r\n", true, 12},
        {"#define N -0001\r\n", true, -1},
        {"#define N 655", true, 655},  // the five characters, or what is left
        {"#define N 6553a\r\n", false, 0},
        {"#define N  6553\r\n", false, 0},
        {"#define N 655\r\n", false, 0},
        {"#define N \r\n", false, 0},
        {"#define N ", false, 0},
    };
    for (const auto& c : cas) {
        TTableTraductions table;
        if (!c.accepte) {
            EXPECT_THROW(Dictionnaire()->LireDrc(table, c.ligne, 5), EConvertError) << c.ligne;
            continue;
        }
        Dictionnaire()->LireDrc(table, c.ligne, 5);
        TTraduction* article = nullptr;
        ASSERT_TRUE(table.ChercherParCle("N", article)) << c.ligne;
        EXPECT_EQ(article->GetIdRessource(), c.id);
        EXPECT_EQ(article->GetModule(), 5u);
    }
    // A name without the blank after it ends the reading.
    TTableTraductions table;
    Dictionnaire()->LireDrc(table, "#define N", 5);
    Dictionnaire()->LireDrc(table, "#define A 00001\r\n#define Nom\r\n", 5);
    EXPECT_EQ(table.GetNombre(), 1);
}

}  // namespace

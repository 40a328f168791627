/*
 * Tests how "Config.lng" in the program folder is read: picking a module file for a locale,
 * deriving language tags from a locale, the update path and update hash entries, keeping the
 * file's text after the first read, and refusing a language change. Each test gets its own program
 * folder from DossierProgrammeDeTest. Because the text is kept once read, each case writes the
 * file with Ecrire and then calls LibererConfigLng before asking again.
 */
#include "i18n/config_lng.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "i18n/modules_de_test.h"
#include "platform/files/dossier_programme.h"

namespace {

// A program folder of its own for each test, and a language file read afresh.
class ConfigLng : public DossierProgrammeDeTest {
  protected:
    // Binary mode keeps the CR LF pairs exactly as written, and trunc makes each case replace the
    // previous text.
    void Ecrire(const std::string& texte) {
        std::ofstream(dossier_ / "Config.lng", std::ios::binary | std::ios::trunc) << texte;
    }
    // Expected module paths are this folder plus the line's value, so "a.rcc" becomes
    // "<folder>/a.rcc".
    std::string Dossier() const { return dossier_.string() + "/"; }
};

// One case: the file's text, the locale asked for, and the expected module.
struct CasLangue {
    const char* nom;
    const char* texte;
    const char* locale;
    std::optional<std::string> module;  // relative to the program folder; nullopt: no module
};

// The cases pin the rules: the first line whose key is fr-FR, fr or Defaut wins, in file order;
// keys match exactly and case-sensitively; only CR LF ends a line; the value is kept byte for
// byte, including blanks and an empty value.
TEST_F(ConfigLng, ChoixDuModuleSelonLaLocale) {
    const char* complet = "fr-FR=a.rcc\r\nfr=b.rcc\r\nDefaut=c.rcc\r\n";
    const CasLangue cas[] = {
        {"langue et pays", complet, "fr_FR.UTF-8", "a.rcc"},
        {"langue seule", complet, "fr_BE.UTF-8", "b.rcc"},
        {"locale sans pays", complet, "fr", "b.rcc"},
        {"autre langue", complet, "de_DE.UTF-8", "c.rcc"},
        {"modificateur", complet, "fr_FR.UTF-8@euro", "a.rcc"},
        {"Defaut avant fr l'emporte", "Defaut=c.rcc\r\nfr=b.rcc\r\n", "fr_FR.UTF-8", "c.rcc"},
        {"fr avant fr-FR l'emporte", "fr=b.rcc\r\nfr-FR=a.rcc\r\n", "fr_FR.UTF-8", "b.rcc"},
        {"fr-fr n'est pas fr-FR", "fr-fr=a.rcc\r\nDefaut=c.rcc\r\n", "fr_FR.UTF-8", "c.rcc"},
        {"fr-fr seul", "fr-fr=a.rcc\r\n", "fr_FR.UTF-8", std::nullopt},
        {"aucune ligne ne convient", "de=d.rcc\r\nen-GB=e.rcc\r\n", "fr_FR.UTF-8", std::nullopt},
        {"lignes sans égal sautées", "[Langues]\r\nfr=b.rcc\r\n", "fr_FR.UTF-8", "b.rcc"},
        {"aucune ligne avec égal", "fr\r\nDefaut\r\n", "fr_FR.UTF-8", std::nullopt},
        {"dernière ligne sans CR LF", "en=e.rcc\r\nfr=b.rcc", "fr_FR.UTF-8", "b.rcc"},
        {"blanc dans la clé", "fr =b.rcc\r\nDefaut=c.rcc\r\n", "fr_FR.UTF-8", "c.rcc"},
        {"valeur gardée telle quelle", "fr=sous/m 1.rcc \r\n", "fr_FR", "sous/m 1.rcc "},
        {"valeur vide", "fr=\r\n", "fr_FR", ""},
        {"fins de ligne LF: une seule ligne", "fr=b.rcc\nDefaut=c.rcc\n", "fr_FR", "b.rcc\nDefaut=c.rcc\n"},
        {"locale C: Defaut seul", "fr=b.rcc\r\nDefaut=c.rcc\r\n", "C", "c.rcc"},
        {"locale POSIX", "fr=b.rcc\r\nDefaut=c.rcc\r\n", "POSIX.UTF-8", "c.rcc"},
        {"clé vide jamais prise", "=x.rcc\r\nDefaut=c.rcc\r\n", "C", "c.rcc"},
        {"fichier vide", "", "fr_FR", std::nullopt},
    };
    for (const auto& c : cas) {
        Ecrire(c.texte);
        // Without this the text read for the previous case would still be used.
        LibererConfigLng();
        EXPECT_EQ(FichierModulePourLangue(c.locale), c.module ? Dossier() + *c.module : std::string())
            << c.nom;
    }
    // A missing file yields the empty path, not a path to the folder.
    std::filesystem::remove(dossier_ / "Config.lng");
    LibererConfigLng();
    EXPECT_EQ(FichierModulePourLangue("fr_FR"), "") << "pas de fichier";
}

// Saves the three locale variables and restores them after the test.
class VariablesLocale {
  public:
    // Only variables that are set are saved, so the destructor unsets those that were absent.
    VariablesLocale() {
        for (int i = 0; i < 3; ++i)
            if (const char* v = std::getenv(kNoms[i])) sauve_[i] = v;
    }
    ~VariablesLocale() {
        for (int i = 0; i < 3; ++i)
            Definir(kNoms[i], sauve_[i] ? sauve_[i]->c_str() : nullptr);
    }
    // A nullptr unsets the variable, which differs from setting it to the empty string.
    static void Definir(const char* nom, const char* valeur) {
        if (valeur)
            setenv(nom, valeur, 1);
        else
            unsetenv(nom);
    }
    static constexpr const char* kNoms[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};

  private:
    std::optional<std::string> sauve_[3];
};

// LC_ALL wins over LC_MESSAGES, which wins over LANG. An empty value counts as unset, so LC_ALL=""
// falls through to LC_MESSAGES. With none set the locale is "" and Defaut applies.
TEST_F(ConfigLng, LocaleParDefautDesVariablesDEnvironnement) {
    const VariablesLocale sauvegarde;
    struct Cas {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* locale;
        const char* module;
    };
    const Cas cas[] = {
        {"fr_FR.UTF-8", "de_DE.UTF-8", "en_US.UTF-8", "fr_FR.UTF-8", "a.rcc"},
        {"", "fr_BE.UTF-8", "de_DE.UTF-8", "fr_BE.UTF-8", "b.rcc"},
        {nullptr, nullptr, "fr_FR.UTF-8", "fr_FR.UTF-8", "a.rcc"},
        {nullptr, "", "de_DE", "de_DE", "c.rcc"},
        {nullptr, nullptr, nullptr, "", "c.rcc"},
    };
    // Written once without LibererConfigLng, since only the environment changes between cases.
    Ecrire("fr-FR=a.rcc\r\nfr=b.rcc\r\nDefaut=c.rcc\r\n");
    for (const auto& c : cas) {
        VariablesLocale::Definir("LC_ALL", c.lcAll);
        VariablesLocale::Definir("LC_MESSAGES", c.lcMessages);
        VariablesLocale::Definir("LANG", c.lang);
        EXPECT_EQ(LocaleParDefaut(), c.locale);
        // An empty locale argument makes the lookup use LocaleParDefaut, so the module follows the
        // variables just set.
        EXPECT_EQ(FichierModulePourLangue(""), Dossier() + c.module) << c.locale;
    }
}

// The codeset and the "@" modifier are dropped and "_" becomes "-". C, C.UTF-8, POSIX and a locale
// with an empty language give no tags.
TEST_F(ConfigLng, BalisesDeLaLocale) {
    struct Cas {
        const char* locale;
        const char* langueEtPays;
        const char* langue;
    };
    const Cas cas[] = {{"fr_FR.UTF-8", "fr-FR", "fr"},
                       {"fr_FR@euro", "fr-FR", "fr"},
                       {"pt_BR", "pt-BR", "pt"},
                       {"fr", "", "fr"},
                       {"C", "", ""},
                       {"C.UTF-8", "", ""},
                       {"POSIX", "", ""},
                       {"_FR", "", ""}};
    for (const auto& c : cas) {
        const TBalisesLangue balises = BalisesLocale(c.locale);
        EXPECT_EQ(balises.LangueEtPays, c.langueEtPays) << c.locale;
        EXPECT_EQ(balises.Langue, c.langue) << c.locale;
    }
}

// The key is case-sensitive, an empty value gives "", and an entry on the file's first line is not
// found.
TEST_F(ConfigLng, CheminDeMiseAJour) {
    const struct {
        const char* texte;
        const char* chemin;
    } cas[] = {
        {"fr=b.rcc\r\nCheminMiseAJour=http://h/modules/\r\nDefaut=c.rcc\r\n", "http://h/modules/"},
        {"CheminMiseAJour=http://h/modules/\r\nfr=b.rcc\r\n", ""},  // the first line is never found
        {"fr=b.rcc\r\nCheminMiseAJour=https://h/m/", "https://h/m/"},
        {"fr=b.rcc\r\ncheminmiseajour=http://h/\r\n", ""},
        {"fr=b.rcc\r\nCheminMiseAJour=\r\n", ""},
        {"fr=b.rcc\r\n", ""},
    };
    for (const auto& c : cas) {
        Ecrire(c.texte);
        LibererConfigLng();
        EXPECT_EQ(CheminMiseAJourModule(), c.chemin) << c.texte;
    }
}

// Only exactly 64 hex digits under the key for that module name are accepted, and they are
// answered in lower case. 63 digits, 65 digits or a non-hex character give "".
TEST_F(ConfigLng, EmpreinteDeMiseAJour) {
    const std::string hexa = "0123456789ABCDEFabcdef0123456789abcdef0123456789abcdef0123456789";
    const std::string minuscules = "0123456789abcdefabcdef0123456789abcdef0123456789abcdef0123456789";
    const struct {
        std::string texte;
        std::string empreinte;
    } cas[] = {
        {"fr=M.rcc\r\nEmpreinteMiseAJour.M.rcc=" + hexa + "\r\n", minuscules},
        {"EmpreinteMiseAJour.M.rcc=" + hexa, minuscules},
        {"EmpreinteMiseAJour.Autre.rcc=" + hexa + "\r\n", ""},
        {"EmpreinteMiseAJour.M.rcc=" + hexa.substr(1) + "\r\n", ""},
        {"EmpreinteMiseAJour.M.rcc=" + hexa + "0\r\n", ""},
        {"EmpreinteMiseAJour.M.rcc=" + hexa.substr(1) + "g\r\n", ""},
        {"empreintemiseajour.M.rcc=" + hexa + "\r\n", ""},
        {"fr=M.rcc\r\n", ""},
    };
    for (const auto& c : cas) {
        Ecrire(c.texte);
        LibererConfigLng();
        EXPECT_EQ(EmpreinteMiseAJourModule("M.rcc"), c.empreinte) << c.texte;
    }
}

// A missing file is not kept, but once the file has been read, later writes and even deleting it
// are ignored until LibererConfigLng.
TEST_F(ConfigLng, LeFichierEstLuUneFois) {
    EXPECT_EQ(LireConfigLng(), "");  // absent: not kept, read again next time
    Ecrire("fr=b.rcc\r\n");
    EXPECT_EQ(LireConfigLng(), "fr=b.rcc\r\n");
    Ecrire("Defaut=c.rcc\r\n");
    EXPECT_EQ(LireConfigLng(), "fr=b.rcc\r\n");
    // The kept text has neither a de nor a Defaut line, so no module is found.
    EXPECT_EQ(FichierModulePourLangue("de_DE"), "");
    std::filesystem::remove(dossier_ / "Config.lng");
    EXPECT_EQ(LireConfigLng(), "fr=b.rcc\r\n");
    LibererConfigLng();
    EXPECT_EQ(LireConfigLng(), "");
}

// The change fails when no line fits the locale, and also when the named module file does not
// exist.
TEST_F(ConfigLng, ChangerDeLangueSansModule) {
    Ecrire("de=d.rcc\r\n");
    EXPECT_FALSE(ChangerDeLangue("fr_FR.UTF-8", {}));
    LibererConfigLng();
    Ecrire("fr=absent.rcc\r\n");
    EXPECT_FALSE(ChangerDeLangue("fr_FR.UTF-8", {}));
}

}  // namespace

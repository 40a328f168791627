/*
 * Exercises TModuleDeRessources in a program folder where each case starts with a copy of the
 * French module under the module's name. The update tests serve a second module from a local HTTP
 * server and write "Config.lng" with or without a digest line for it. They then compare the file's
 * bytes, the folder's listing and the traces. The root-only test puts other accounts' links and
 * fifos at the names of the language file and the module. It checks that neither reading follows
 * those links nor waits on a fifo. The last test covers loading once, handing the handle over, and
 * freeing with the object.
 */
#include "i18n/module_de_ressources.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QCryptographicHash>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/text/chaine_unicode.h"
#include "i18n/application_qt_test.h"
#include "i18n/config_lng.h"
#include "i18n/modules_de_test.h"
#include "i18n/serveur_http_test.h"
#include "platform/attente_test.h"
#include "platform/files/compte_essai_test.h"
#include "platform/files/dossier_programme.h"
#include "platform/interface_utilisateur_enregistreuse.h"

namespace {

std::string LireFichier(const std::filesystem::path& chemin) {
    std::ifstream fichier(chemin, std::ios::binary);
    std::ostringstream contenu;
    contenu << fichier.rdbuf();
    return contenu.str();
}

std::string Sha256(const std::string& octets) {
    return QCryptographicHash::hash(QByteArray::fromStdString(octets), QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

// A program folder holding the French module as "Traduction-fr.rcc" and a language file written per case.
class ModuleDeRessources : public DossierProgrammeDeTest {
  protected:
    void SetUp() override {
        DossierProgrammeDeTest::SetUp();
        // The refusal cases prove the file was left alone by comparing it with ancien_, so the two
        // modules must differ and the old one must not be empty.
        ancien_ = LireFichier(TV_MODULE_FR);
        nouveau_ = LireFichier(TV_MODULE_TEST);
        ASSERT_FALSE(ancien_.empty());
        ASSERT_NE(ancien_, nouveau_);
        // Each case begins with the old French module under the exact name the module object is
        // given.
        std::filesystem::copy_file(TV_MODULE_FR, Module());
    }
    std::string Module() const { return (dossier_ / "Traduction-fr.rcc").string(); }
    void EcrireConfig(const std::string& texte) {
        std::ofstream(dossier_ / "Config.lng", std::ios::binary | std::ios::trunc) << texte;
        // The language file is kept once read; freeing it makes the next lookup of the digest line
        // read the text just written.
        LibererConfigLng();
    }
    std::vector<std::string> Fichiers() const {
        std::vector<std::string> noms;
        for (const auto& entree : std::filesystem::directory_iterator(dossier_))
            noms.push_back(entree.path().filename().string());
        // Sorted, since directory_iterator gives no order; a temporary file left by an update
        // would show here as a third name.
        std::sort(noms.begin(), noms.end());
        return noms;
    }

    std::string ancien_, nouveau_;
};

TEST_F(ModuleDeRessources, MiseAJourAccepteeRemplaceLeFichier) {
    ApplicationQtDeTest();
    ServeurHttpTest serveur({{ReponseHttp(200, nouveau_)}});
    // The digest is the served module's own, so every condition of the update holds and the copy
    // replaces the file.
    EcrireConfig("fr=Traduction-fr.rcc\r\nEmpreinteMiseAJour.Traduction-fr.rcc=" + Sha256(nouveau_) + "\r\n");
    std::vector<std::string> traces;
    TModuleDeRessources module(Module(), [&](const std::string& t) { traces.push_back(t); });

    // The prefix ends in "/" and the file's name without its folder is appended, which gives the
    // request path checked below.
    EXPECT_TRUE(module.MettreAJour(serveur.Adresse() + "modules/"));
    EXPECT_EQ(LireFichier(Module()), nouveau_);
    EXPECT_EQ(Fichiers(), (std::vector<std::string>{"Config.lng", "Traduction-fr.rcc"}));
    EXPECT_EQ(traces, std::vector<std::string>{Module() + Cp1252(" a été mise à jour")});
    const auto requetes = serveur.Requetes();
    ASSERT_EQ(requetes.size(), 1u);
    EXPECT_TRUE(requetes[0].starts_with("GET /modules/Traduction-fr.rcc ")) << requetes[0];
}

TEST_F(ModuleDeRessources, MiseAJourRefuseeGardeLAncienFichier) {
    ApplicationQtDeTest();
    const std::string page = "<!DOCTYPE html><html><body>Maintenance</body></html>";
    // Bytes that are no HTML page and whose digest is given, so only the reading as a module can
    // refuse them.
    const std::string pasUnModule = "PK\x03\x04 une archive, pas un module";
    struct Cas {
        const char* nom;
        ReponsePreparee reponse;
        std::string empreinte;  // the digest line's value; empty: no line
    };
    // Each case breaks one condition while the others hold: "corps court" announces
    // nouveau_.size() bytes but sends half, "empreinte fausse" gives the old module's digest,
    // "sans longueur" is an HTTP/1.0 answer with no announced length.
    const Cas cas[] = {
        {"page HTML", {ReponseHttp(200, page)}, Sha256(page)},
        {"404", {ReponseHttp(404, nouveau_)}, Sha256(nouveau_)},
        {"corps court",
         {ReponseHttp(200, nouveau_.substr(0, nouveau_.size() / 2), static_cast<long>(nouveau_.size()))},
         Sha256(nouveau_)},
        {"empreinte fausse", {ReponseHttp(200, nouveau_)}, Sha256(ancien_)},
        {"sans empreinte", {ReponseHttp(200, nouveau_)}, ""},
        {"pas un module", {ReponseHttp(200, pasUnModule)}, Sha256(pasUnModule)},
        {"sans longueur", {"HTTP/1.0 200 OK\r\nConnection: close\r\n\r\n" + nouveau_}, Sha256(nouveau_)},
    };
    for (const auto& c : cas) {
        // A new server per case, so the request count checked at the end belongs to this case
        // alone.
        ServeurHttpTest serveur({c.reponse});
        // The digest line is written only when the case has one; without it MettreAJour must
        // refuse before asking the server anything.
        EcrireConfig(
            "fr=Traduction-fr.rcc\r\n" +
            (c.empreinte.empty() ? "" : "EmpreinteMiseAJour.Traduction-fr.rcc=" + c.empreinte + "\r\n"));
        std::vector<std::string> traces;
        TModuleDeRessources module(Module(), [&](const std::string& t) { traces.push_back(t); });
        // No path prefix here: the request goes to the file's name at the server's root.
        EXPECT_FALSE(module.MettreAJour(serveur.Adresse())) << c.nom;
        EXPECT_EQ(LireFichier(Module()), ancien_) << c.nom;
        EXPECT_EQ(Fichiers(), (std::vector<std::string>{"Config.lng", "Traduction-fr.rcc"})) << c.nom;
        // The failure trace is the only trace, whichever condition failed.
        EXPECT_EQ(traces, std::vector<std::string>{Cp1252("Échec de la mise à jour de ") + Module()})
            << c.nom;
        // Without a digest nothing is asked of the server. With one, Qt may send the request again when the
        // server closes the connection early, so only "at least once" is certain.
        if (c.empreinte.empty())
            EXPECT_EQ(serveur.Requetes().size(), 0u) << c.nom;
        else
            EXPECT_GE(serveur.Requetes().size(), 1u) << c.nom;
    }
}

// Runs Lecture on a thread of its own and answers whether it ended by itself within the tests' cap; one that
// waits on the fifo Fifo (the fault) is let go by a writer that comes and goes.
bool FinieSansAttendre(const std::string& Fifo, const std::function<void()>& Lecture) {
    // The promise is set only after Lecture returns, so a future ready within the cap means the
    // reading never blocked.
    std::promise<void> fin;
    std::thread fil([&] {
        Lecture();
        fin.set_value();
    });
    const bool seule = fin.get_future().wait_for(std::chrono::milliseconds(attente_essais::kPlafondMs)) ==
                       std::future_status::ready;
    if (!seule) {
        // Opening the fifo for writing without blocking lets a reader stuck in its open go on, and
        // closing at once gives it end of file, so the thread can end.
        const int ecrivain = ::open(Fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (ecrivain >= 0) ::close(ecrivain);
    }
    // Joined in every case, since the thread uses fin and Lecture by reference.
    fil.join();
    return seule;
}

// The program folder of a service's account: that account replaces the language file and the translation
// module by links to root-only copies, or puts fifos at their names. Root reads neither, at once, and says
// why (the link and its account, or what the name holds); a link root made himself is followed.
TEST_F(ModuleDeRessources, NiLienDUnAutreCompteNiFifo) {
    // Changing the folder's owner and planting links as another account both need root.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root: the links are planted by another account";
    const std::optional<compte_essai::TCompte> autre = compte_essai::AutreCompte();
    if (!autre) GTEST_SKIP() << "no account \"daemon\" on this machine";
    const std::filesystem::path secret = dossier_ / "secret";
    std::filesystem::create_directory(secret);
    // A folder and files only root can read: the other account cannot read them itself, and only a
    // followed link would reveal them to the program.
    ASSERT_EQ(::chmod(secret.c_str(), 0700), 0);
    std::ofstream(secret / "Config.lng", std::ios::binary) << "Defaut=Traduction-fr.rcc\r\n";
    std::filesystem::copy_file(TV_MODULE_FR, secret / "Traduction-fr.rcc");
    for (const char* f : {"Config.lng", "Traduction-fr.rcc"})
        ASSERT_EQ(::chmod((secret / f).c_str(), 0600), 0);
    // The program folder becomes the other account's, so the child, once that account, may create
    // names in it.
    ASSERT_EQ(::chown(dossier_.c_str(), autre->Uid, autre->Gid), 0);
    ASSERT_EQ(::chmod(dossier_.c_str(), 0755), 0);
    // The module copy is removed so the child's link can take its name.
    std::filesystem::remove(Module());
    const std::string config = (dossier_ / "Config.lng").string();
    // Each reading frees the kept language file first, so it looks at the name as it is now.
    const auto lire = [&] {
        LibererConfigLng();
        const std::string texte = LireConfigLng();
        // The module handed over: the test frees it.
        TModuleDeRessources module(Module(), {});
        // Charger(true) hands the handle over, so it outlives the module object destroyed at the
        // end of the lambda.
        return std::make_pair(texte, module.Charger(true));
    };

    {
        // The links must be created by the other account for it to own them; the child exits with
        // 100 when it cannot become that account and with 1 when a link fails.
        const pid_t enfant = ::fork();
        if (enfant == 0) {
            if (!compte_essai::DevenirAutreCompte(*autre)) ::_exit(100);
            ::_exit(::symlink((secret / "Config.lng").c_str(), config.c_str()) == 0 &&
                            ::symlink((secret / "Traduction-fr.rcc").c_str(), Module().c_str()) == 0
                        ? 0
                        : 1);
        }
        ASSERT_EQ(compte_essai::IssueEnfant(enfant), 0);
        // Records the messages written while reading, which must name each refused link and its
        // account.
        plateforme::TInterfaceUtilisateurEnregistreuse ui;
        const auto [texte, module] = lire();
        EXPECT_EQ(texte, "");
        EXPECT_EQ(module, 0u);
        if (module != 0) plateforme::LibererModule(module);
        const std::vector<std::string> journal = ui.Journal();
        for (const std::string& lien : {config, Module()}) {
            const bool dit = std::any_of(journal.begin(), journal.end(), [&](const std::string& l) {
                return l.find("\"" + lien + "\" est d'un autre compte (daemon") != std::string::npos;
            });
            EXPECT_TRUE(dit) << lien << " : " << testing::PrintToString(journal);
        }
    }

    // Each pass restores root's own links to both names and then puts a fifo at one of them. The
    // other name stays a link root made, which is followed.
    for (const std::string& nom : {config, Module()}) {
        SCOPED_TRACE(nom);
        std::filesystem::remove(config);
        std::filesystem::remove(Module());
        std::filesystem::create_symlink(secret / "Config.lng", config);
        std::filesystem::create_symlink(secret / "Traduction-fr.rcc", Module());
        std::filesystem::remove(nom);
        ASSERT_EQ(::mkfifo(nom.c_str(), 0666), 0);
        plateforme::TInterfaceUtilisateurEnregistreuse ui;
        std::pair<std::string, plateforme::THandleModule> lu;
        // A reading that opened the fifo would block until a writer came; it must instead end by
        // itself within the cap.
        EXPECT_TRUE(FinieSansAttendre(nom, [&] { lu = lire(); })) << "waited on the fifo";
        // Only the reading of the name holding the fifo must fail; the other one goes through
        // root's own link.
        if (nom == config) EXPECT_EQ(lu.first, "");
        if (nom == Module()) EXPECT_EQ(lu.second, 0u);
        if (lu.second != 0) plateforme::LibererModule(lu.second);
        const std::vector<std::string> journal = ui.Journal();
        const bool dit = std::any_of(journal.begin(), journal.end(), [&](const std::string& l) {
            return l.find(nom + "\" n'est pas un fichier ordinaire : c'est un tube nomm\xC3\xA9 (fifo)") !=
                   std::string::npos;
        });
        EXPECT_TRUE(dit) << testing::PrintToString(journal);
    }

    // Root's own links.
    std::filesystem::remove(config);
    std::filesystem::remove(Module());
    // Links root made himself are followed: the language file's text comes back whole and the
    // module loads.
    std::filesystem::create_symlink(secret / "Config.lng", config);
    std::filesystem::create_symlink(secret / "Traduction-fr.rcc", Module());
    const auto [texte, module] = lire();
    EXPECT_EQ(texte, "Defaut=Traduction-fr.rcc\r\n");
    EXPECT_NE(module, 0u);
    if (module != 0) plateforme::LibererModule(module);
}

TEST_F(ModuleDeRessources, ChargerEtCeder) {
    // A missing file and a file that is not a module both give 0.
    TModuleDeRessources absent((dossier_ / "Absent.rcc").string(), {});
    EXPECT_EQ(absent.Charger(false), 0u);
    std::ofstream(dossier_ / "Texte.rcc") << "pas un module";
    TModuleDeRessources texte((dossier_ / "Texte.rcc").string(), {});
    EXPECT_EQ(texte.Charger(false), 0u);

    plateforme::THandleModule cede = 0;
    plateforme::THandleModule garde = 0;
    {
        TModuleDeRessources module(Module(), {});
        garde = module.Charger(false);
        ASSERT_NE(garde, 0u);
        EXPECT_EQ(module.Charger(false), garde);  // loaded once
        EXPECT_EQ(plateforme::NomFichierModule(garde), Module());
        // The loaded module holds the "RCDATA"/"CHAINES" resource a translation module must have.
        EXPECT_TRUE(plateforme::TrouverRessource(garde, "RCDATA", "CHAINES"));
        EXPECT_EQ(module.Charger(true), garde);  // handed over
        cede = garde;
        garde = module.Charger(false);  // a new handle of its own, freed with the object
        EXPECT_NE(garde, cede);
    }
    // The handed-over handle survives the object; the handle the object kept was freed by its
    // destructor.
    EXPECT_TRUE(plateforme::ModuleExiste(cede));
    EXPECT_FALSE(plateforme::ModuleExiste(garde));
    // Handed over, the handle belongs to the test, which frees it.
    EXPECT_TRUE(plateforme::LibererModule(cede));
}

}  // namespace

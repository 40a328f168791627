// What root creates in a service account's folder, or in a folder shared through its group (root:group 0775
// or 2775), stays writable by that account: each way the program makes a file or a folder (a save through
// RemplacerFichier, a journal's file and folder, a settings folder and those on its way, a lock file) gives
// it the folder's owner and group, and group write where the folder gives it; the account checks its rights
// with access(2) in a child.
#include "platform/files/proprietaire_herite.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/files/compte_essai_test.h"
#include "platform/files/dossier_essai_test.h"
#include "platform/files/fichier_en_ajout.h"
#include "platform/files/fichier_verrou.h"
#include "platform/files/remplacement_fichier.h"

namespace plateforme {
namespace {

using ProprietaireHerite = DossierEssai;

TEST_F(ProprietaireHerite, CeQueRootCreeResteAuCompteDuDossier) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to create files for another account";
    const std::optional<compte_essai::TCompte> service = compte_essai::AutreCompte();
    if (!service) GTEST_SKIP() << "no account \"daemon\" on this machine";
    ASSERT_EQ(::chmod(dossier_.c_str(), 0755), 0);
    const struct {
        const char* Nom;
        bool AuService;  // the folder is the account's own, else root's shared through the account's group
        unsigned Mode;
    } dossiers[] = {
        {"the account's folder", true, 0755},
        {"a group folder", false, 0775},
        {"a setgid group folder", false, 02775},
    };
    const struct {
        const char* Nom;
        std::function<bool(const std::string&)> Creer;  // makes the file or folder at that path
        bool Dossier;
    } creations[] = {
        {"a save", [](const std::string& n) { return (RemplacerFichier(n, "x\n"), true); }, false},
        {"a journal's file", [](const std::string& n) { return CreerFichierHerite(n) == 0; }, false},
        {"a journal's folder", [](const std::string& n) { return CreerDossierHerite(n) == 0; }, true},
        {"a settings folder and the one on its way",
         [](const std::string& n) { return CreerDossiersHerites(n + "/machine") == 0; }, true},
        {"a journal's file kept open",
         [](const std::string& n) {
             TFichierEnAjout f;
             bool vide = false;
             return f.Ouvrir(n, vide) == 0 && f.Ecrire("x\n") == 0;
         },
         false},
        {"a lock file",
         [](const std::string& n) {
             const int fd = OuvrirFichierVerrou(n, nullptr);
             return fd >= 0 && ::close(fd) == 0;
         },
         false},
    };
    int numero = 0;
    for (const auto& d : dossiers) {
        SCOPED_TRACE(d.Nom);
        const std::string dossier = dossier_ + "d" + std::to_string(++numero);
        ASSERT_EQ(::mkdir(dossier.c_str(), 0755), 0);
        ASSERT_EQ(::chown(dossier.c_str(), d.AuService ? service->Uid : 0, service->Gid), 0);
        ASSERT_EQ(::chmod(dossier.c_str(), d.Mode), 0);
        for (const auto& c : creations) {
            SCOPED_TRACE(c.Nom);
            const std::string nom = dossier + "/" + c.Nom;
            ASSERT_TRUE(c.Creer(nom));
            const pid_t enfant = ::fork();
            if (enfant == 0) {
                if (!compte_essai::DevenirAutreCompte(*service)) ::_exit(100);
                ::_exit(::access(nom.c_str(), R_OK | W_OK | (c.Dossier ? X_OK : 0)) == 0 ? 0 : 1);
            }
            EXPECT_EQ(compte_essai::IssueEnfant(enfant), 0);
        }
    }
}

}  // namespace
}  // namespace plateforme

#include "platform/files/chemin_fiable.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/files/compte_essai_test.h"
#include "platform/files/dossier_essai_test.h"
#include "platform/files/fichier_en_ajout.h"
#include "platform/files/fichier_verrou.h"
#include "platform/files/proprietaire_herite.h"
#include "platform/files/remplacement_fichier.h"
#include "platform/streams/flux_erreurs.h"
#include "platform/streams/flux_fichier.h"

namespace plateforme {
namespace {

namespace fs = std::filesystem;

// What a writer did with a name: written, or refused with a message.
struct TIssue {
    bool Ecrit = false;
    std::string Message;
};

TIssue Exception(const std::exception& e) {
    return {false, e.what()};
}

// Every way the program writes, appends to or creates a file by name, as the writers it goes through.
struct TEcrivain {
    const char* Nom;    // the file's name in the folder
    bool SuitLesLiens;  // whether an administrator's link at the name is followed
    std::function<TIssue(const std::string&)> Ecrire;
};

const TEcrivain kEcrivains[] = {
    {"Reglages.ini", true,
     [](const std::string& nom) -> TIssue {
         try {
             RemplacerFichier(nom, "[Serveur]\r\nPort=80\r\n");
             return {true, {}};
         } catch (const EStreamError& e) {
             return Exception(e);
         }
     }},
    {"parametreNet.txt", true,
     [](const std::string& nom) -> TIssue {
         try {
             RemplacerFichier(nom, "Port=80\r\n");
             return {true, {}};
         } catch (const EStreamError& e) {
             return Exception(e);
         }
     }},
    {"Administrateurs.gardes", false,
     [](const std::string& nom) -> TIssue {
         try {
             RemplacerFichierPrive(nom, "gardes\n");
             return {true, {}};
         } catch (const EStreamError& e) {
             return Exception(e);
         }
     }},
    {"2026-12-17.log", true,
     [](const std::string& nom) -> TIssue {
         TFichierEnAjout journal;
         bool vide = false;
         if (journal.Ouvrir(nom, vide) != 0) return {false, journal.Refus()};
         return {journal.Ecrire("12:00:00 | GET /?x=texte choisi\r\n") == 0, {}};
     }},
    {"Trace.txt", true,
     [](const std::string& nom) -> TIssue {
         try {
             TFileStream trace(nom, fmCreate | fmShareDenyWrite);
             trace.Write("trace\r\n", 7);
             return {true, {}};
         } catch (const EStreamError& e) {
             return Exception(e);
         }
     }},
    {"debordement.tmp", true,
     [](const std::string& nom) -> TIssue {
         try {
             // Made first, then opened by its name, as the spill is.
             CreerFichierSiAbsent(nom);
             TFileStream flux(nom, fmOpenReadWrite | fmShareExclusive);
             flux.Write("reponse", 7);
             return {true, {}};
         } catch (const EStreamError& e) {
             return Exception(e);
         }
     }},
    {"Reglages.ini.verrou", false,
     [](const std::string& nom) -> TIssue {
         std::string mefiance;
         const int fd = OuvrirFichierVerrou(nom, &mefiance);
         if (fd < 0) return {false, mefiance};
         ::close(fd);
         return {true, {}};
     }},
    {"TraceSimple.txt", false,
     [](const std::string& nom) -> TIssue {
         std::string refus;
         return {CreerFichierHerite(nom, &refus) == 0, refus};
     }},
};

// As root, in the two layouts of a service's folders: the folder the service's account owns, and a folder
// shared through its group (root:group, 2775), where that account plants a symbolic link at the name a
// writer writes (to a root-only file, to a missing file of a root-only folder) or in place of a folder on
// its way. Nothing is written, appended or created through the link, the target keeps its bytes, mode and
// owner, and the refusal names the link and its owner. A link root made himself is followed.
class CheminFiable : public DossierEssai {
  protected:
    void SetUp() override {
        DossierEssai::SetUp();
        if (::geteuid() != 0) GTEST_SKIP() << "needs root: the links are planted by another account";
        const auto autre = compte_essai::AutreCompte();
        if (!autre) GTEST_SKIP() << "no account \"daemon\" on this machine to plant the links";
        autre_ = *autre;
        ASSERT_EQ(::chmod(dossier_.c_str(), 0755), 0);
        secret_ = dossier_ + "secret/";
        fs::create_directory(secret_);
        ASSERT_EQ(::chmod(secret_.c_str(), 0700), 0);
    }

    // Plants, as the other account, a link at Lien that leads to Cible; false when it could not.
    bool PlanterCommeAutre(const std::string& cible, const std::string& lien) const {
        const pid_t enfant = ::fork();
        if (enfant == 0) {
            if (!compte_essai::DevenirAutreCompte(autre_)) ::_exit(2);
            ::_exit(::symlink(cible.c_str(), lien.c_str()) == 0 ? 0 : 1);
        }
        return compte_essai::IssueEnfant(enfant) == 0;
    }

    // The folder of a layout, made afresh.
    std::string Dossier(bool partage) {
        const std::string dossier = dossier_ + (partage ? "partage/" : "service/");
        fs::remove_all(dossier);
        fs::create_directory(dossier);
        EXPECT_EQ(::chown(dossier.c_str(), partage ? 0 : autre_.Uid, autre_.Gid), 0);
        EXPECT_EQ(::chmod(dossier.c_str(), partage ? 02775 : 0755), 0);
        return dossier;
    }

    // A root file of two lines, mode 0644.
    std::string FichierRoot(const std::string& nom) {
        std::ofstream(nom, std::ios::trunc)
            << "root:x:0:0:root:/root:/bin/bash\ndaemon:x:1:1::/:/bin/false\n";
        EXPECT_EQ(::chmod(nom.c_str(), 0644), 0);
        return nom;
    }

    static void AttendreRefus(const TIssue& issue, const std::string& lien) {
        EXPECT_FALSE(issue.Ecrit);
        EXPECT_NE(issue.Message.find(lien), std::string::npos) << issue.Message;
        EXPECT_NE(issue.Message.find("d'un autre compte (daemon"), std::string::npos) << issue.Message;
    }

    static void AttendreIntact(const std::string& nom, const std::string& contenu) {
        struct stat etat {};
        ASSERT_EQ(::lstat(nom.c_str(), &etat), 0) << nom;
        EXPECT_EQ(Lire(nom), contenu) << nom;
        EXPECT_EQ(etat.st_mode & 07777, 0644u);
        EXPECT_EQ(etat.st_uid, 0u);
        EXPECT_EQ(etat.st_gid, 0u);
    }

    compte_essai::TCompte autre_{};
    std::string secret_;
};

TEST_F(CheminFiable, AnotherAccountsLinkIsNeverWrittenThrough) {
    for (const bool partage : {false, true}) {
        for (const TEcrivain& e : kEcrivains) {
            SCOPED_TRACE(std::string(partage ? "group-shared folder, " : "service's folder, ") + e.Nom);
            const std::string dossier = Dossier(partage);
            const std::string cible = FichierRoot(secret_ + "passwd");
            const std::string contenu = Lire(cible);

            // At the name, to a root file.
            const std::string lien = dossier + e.Nom;
            ASSERT_TRUE(PlanterCommeAutre(cible, lien));
            AttendreRefus(e.Ecrire(lien), lien);
            AttendreIntact(cible, contenu);
            EXPECT_TRUE(fs::is_symlink(lien));

            // At the name, dangling into a root-only folder: nothing made there.
            const std::string pendant = dossier + "pendant-" + e.Nom;
            ASSERT_TRUE(PlanterCommeAutre(secret_ + "nologin", pendant));
            AttendreRefus(e.Ecrire(pendant), pendant);
            EXPECT_FALSE(fs::exists(secret_ + "nologin"));

            // In place of a folder on the way.
            ASSERT_TRUE(PlanterCommeAutre(secret_, dossier + "journaux"));
            AttendreRefus(e.Ecrire(dossier + "journaux/" + e.Nom), dossier + "journaux");
            EXPECT_FALSE(fs::exists(secret_ + e.Nom));
            AttendreIntact(cible, contenu);
        }
    }
}

TEST_F(CheminFiable, RootsOwnLinkIsFollowed) {
    const std::string admin = dossier_ + "admin/";
    fs::create_directory(admin);
    for (const bool partage : {false, true}) {
        for (const TEcrivain& e : kEcrivains) {
            SCOPED_TRACE(std::string(partage ? "group-shared folder, " : "service's folder, ") + e.Nom);
            const std::string dossier = Dossier(partage);
            const std::string cible = FichierRoot(admin + e.Nom);
            const std::string lien = dossier + e.Nom;
            fs::create_symlink(cible, lien);
            // A folder moved elsewhere by the administrator, reached through his link.
            fs::create_directory(admin + "journaux");
            fs::create_symlink(admin + "journaux", dossier + "journaux");
            const TIssue issue = e.Ecrire(dossier + "journaux/" + e.Nom);
            EXPECT_TRUE(issue.Ecrit) << issue.Message;
            EXPECT_TRUE(fs::exists(admin + "journaux/" + e.Nom));
            fs::remove_all(admin + "journaux");
            if (!e.SuitLesLiens) continue;
            const std::string avant = Lire(cible);
            const TIssue parLien = e.Ecrire(lien);
            EXPECT_TRUE(parLien.Ecrit) << parLien.Message;
            EXPECT_NE(Lire(cible), avant);
            EXPECT_TRUE(fs::is_symlink(lien));
        }
    }
}

class CheminFiableResolution : public DossierEssai {};

// The path is judged one component at a time: relative paths, "..", chains of links, loops, and what the
// place found names.
TEST_F(CheminFiableResolution, ResolvesPathsAsTheSystemDoes) {
    fs::create_directories(dossier_ + "a/b");
    std::ofstream(dossier_ + "a/b/f") << "x";
    fs::create_symlink("b/f", dossier_ + "a/l1");
    fs::create_symlink("l1", dossier_ + "a/l2");
    fs::create_symlink("boucle", dossier_ + "a/boucle");
    fs::create_symlink(dossier_ + "a/b", dossier_ + "a/lb");
    const struct {
        std::string Nom;
        int Erreur;
        std::string Chemin;  // the place's text, when found
        bool LienAuBout;
    } cas[] = {
        {dossier_ + "a/b/f", 0, dossier_ + "a/b/f", false},
        {dossier_ + "a/b/../b/f", 0, dossier_ + "a/b/../b/f", false},
        {dossier_ + "a/l2", 0, dossier_ + "a/b/f", true},
        {dossier_ + "a/lb/nouveau", 0, dossier_ + "a/b/nouveau", false},
        {dossier_ + "a/lb/../b/f", 0, dossier_ + "a/b/f", false},
        {dossier_ + "a/boucle", ELOOP, "", false},
        {dossier_ + "a/manque/f", ENOENT, "", false},
        {dossier_ + "a/b/f/g", ENOTDIR, "", false},
        {dossier_ + "a/..", EISDIR, "", false},
        {"/", EISDIR, "", false},
        {"", ENOENT, "", false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        TPlaceFichier place;
        std::string refus;
        EXPECT_EQ(ResoudreChemin(c.Nom, place, refus), c.Erreur);
        EXPECT_TRUE(refus.empty());
        if (c.Erreur != 0) continue;
        EXPECT_EQ(place.Chemin, c.Chemin);
        EXPECT_EQ(place.LienAuBout, c.LienAuBout);
        EXPECT_GE(place.Dossier, 0);
    }
    // A link at the end left as it is, to be replaced: its own place.
    TPlaceFichier place;
    std::string refus;
    ASSERT_EQ(ResoudreChemin(dossier_ + "a/l2", place, refus, false), 0);
    EXPECT_EQ(place.Chemin, dossier_ + "a/l2");
    EXPECT_EQ(place.Nom, "l2");
    EXPECT_TRUE(place.LienAuBout);
    // O_EXCL takes a link at the name for a name taken, as the system does.
    fs::create_symlink(dossier_ + "a/b/absent", dossier_ + "a/pendant");
    EXPECT_EQ(OuvrirParChemin(dossier_ + "a/pendant", O_WRONLY | O_CREAT | O_EXCL, 0600, place, refus), -1);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_FALSE(fs::exists(dossier_ + "a/b/absent"));
}

}  // namespace
}  // namespace plateforme

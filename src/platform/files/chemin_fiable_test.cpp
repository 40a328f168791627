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
#include "platform/files/dossiers_autre_compte_test.h"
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
class CheminFiable : public DossiersAutreCompte {
  protected:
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

// Removals by name: another account's link on the way is never gone through (the root file of that name
// stays), a link at the name is itself removed, never followed; root's own link on the way is followed.
// The leftovers of a killed save are removed by the same rule.
TEST_F(CheminFiable, RemovalsNeverGoThroughAnotherAccountsLink) {
    const pid_t enfant = ::fork();
    if (enfant == 0) ::_exit(0);
    ASSERT_EQ(compte_essai::IssueEnfant(enfant), 0);
    const std::string reste = ".Reglages.ini." + std::to_string(enfant) + "-1.tmp";
    const std::string admin = dossier_ + "admin/";
    fs::create_directory(admin);
    for (const bool partage : {false, true}) {
        SCOPED_TRACE(partage ? "group-shared folder" : "service's folder");
        const std::string dossier = Dossier(partage);
        const std::string cible = FichierRoot(secret_ + "unite.service");
        const std::string contenu = Lire(cible);
        FichierRoot(secret_ + reste);

        // In place of the folder.
        ASSERT_TRUE(PlanterCommeAutre(secret_, dossier + "unites"));
        std::string refus;
        EXPECT_EQ(SupprimerParChemin(dossier + "unites/unite.service", refus), EACCES);
        EXPECT_NE(refus.find(dossier + "unites"), std::string::npos) << refus;
        EXPECT_NE(refus.find("d'un autre compte (daemon"), std::string::npos) << refus;
        AttendreIntact(cible, contenu);
        SupprimerRestesRemplacement(dossier + "unites/Reglages.ini");
        AttendreIntact(secret_ + reste, contenu);

        // At the name: the link goes, never what it leads to.
        ASSERT_TRUE(PlanterCommeAutre(cible, dossier + "unite.service"));
        EXPECT_EQ(SupprimerParChemin(dossier + "unite.service", refus), 0) << refus;
        EXPECT_FALSE(fs::is_symlink(dossier + "unite.service"));
        AttendreIntact(cible, contenu);

        // Root's own link in place of the folder: followed.
        FichierRoot(admin + "unite.service");
        FichierRoot(admin + reste);
        fs::create_symlink(admin, dossier + "admin");
        EXPECT_EQ(SupprimerParChemin(dossier + "admin/unite.service", refus), 0) << refus;
        EXPECT_FALSE(fs::exists(admin + "unite.service"));
        SupprimerRestesRemplacement(dossier + "admin/Reglages.ini");
        EXPECT_FALSE(fs::exists(admin + reste));
        EXPECT_TRUE(fs::is_symlink(dossier + "admin"));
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
        // A name that ends with "/" names a folder, as the system has it: never the file without it.
        {dossier_ + "a/b/f/", ENOTDIR, "", false},
        {dossier_ + "a/b/f/.", ENOTDIR, "", false},
        {dossier_ + "a/l2/", ENOTDIR, "", false},
        {dossier_ + "a/b/", EISDIR, "", false},
        {dossier_ + "a/lb/", EISDIR, "", false},
        {dossier_ + "a/b/nouveau/", EISDIR, "", false},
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

// Each writer, given a file's name followed by "/", refuses it as the system does: the file is neither
// written nor created.
TEST_F(CheminFiableResolution, ANameEndingWithASlashIsNoFile) {
    for (const TEcrivain& e : kEcrivains) {
        SCOPED_TRACE(e.Nom);
        const std::string nom = dossier_ + e.Nom;
        std::ofstream(nom) << "avant";
        EXPECT_FALSE(e.Ecrire(nom + "/").Ecrit);
        EXPECT_EQ(Lire(nom), "avant");
        EXPECT_FALSE(e.Ecrire(dossier_ + "nouveau-" + e.Nom + "/").Ecrit);
        EXPECT_FALSE(fs::exists(dossier_ + "nouveau-" + e.Nom));
    }
}

// Races played at a set step (TCourseCheminEssai): another process changes the name between the judgement of
// the path and the open, at every try. The refusal says so, and names the name, never the system's error
// alone ("Too many levels of symbolic links", "File exists") nor a wrong reason.
class CheminFiableCourses : public DossierEssai {
  protected:
    static void AttendreNomChange(const std::string& message, const std::string& nom) {
        EXPECT_NE(message.find("a chang\xC3\xA9 pendant son ouverture"), std::string::npos) << message;
        EXPECT_NE(message.find(nom), std::string::npos) << message;
        for (const char* faux : {"Too many levels", "File exists", "liens :"})
            EXPECT_EQ(message.find(faux), std::string::npos) << message;
    }
};

// A link put at the name after each judgement (a trusted one, leading one name further each time).
TEST_F(CheminFiableCourses, ALinkPutAtTheNameAtEveryTryIsSaid) {
    for (const TEcrivain& e : kEcrivains) {
        if (!e.SuitLesLiens) continue;
        SCOPED_TRACE(e.Nom);
        const std::string nom = dossier_ + e.Nom;
        std::ofstream(nom) << "avant";
        TIssue issue;
        {
            TCourseCheminEssai course([](const TPlaceFichier& place) {
                ::unlinkat(place.Dossier, place.Nom.c_str(), 0);
                ASSERT_EQ(::symlinkat((place.Nom + "x").c_str(), place.Dossier, place.Nom.c_str()), 0);
            });
            issue = e.Ecrire(nom);
        }
        EXPECT_FALSE(issue.Ecrit);
        AttendreNomChange(issue.Message, nom);
    }
}

// A journal's day file made by another process and removed again, at every try.
TEST_F(CheminFiableCourses, AFileMadeAndRemovedAtEveryTryIsSaid) {
    const std::string nom = dossier_ + "2026-12-17.log";
    int appels = 0;
    TCourseCheminEssai course([&](const TPlaceFichier& place) {
        // The open finds nothing; the creation finds the name taken.
        if (++appels % 2 == 1)
            ::unlinkat(place.Dossier, place.Nom.c_str(), 0);
        else
            ::close(::openat(place.Dossier, place.Nom.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    });
    TFichierEnAjout journal;
    bool vide = false;
    EXPECT_EQ(journal.Ouvrir(nom, vide), EEXIST);
    AttendreNomChange(journal.Refus(), nom);
}

// The lock file removed while it is opened: opened again; removed at every try, said.
TEST_F(CheminFiableCourses, ALockFileRemovedWhileOpenedIsOpenedAgainOrSaid) {
    for (const int retraits : {1, 1000}) {
        SCOPED_TRACE(retraits);
        const std::string nom = dossier_ + std::to_string(retraits) + ".verrou";
        int reste = retraits;
        TCourseCheminEssai course([&](const TPlaceFichier& place) {
            if (reste-- > 0) ::unlinkat(place.Dossier, place.Nom.c_str(), 0);
        });
        std::string mefiance;
        const int fd = OuvrirFichierVerrou(nom, &mefiance);
        if (retraits == 1) {
            EXPECT_GE(fd, 0) << mefiance;
            struct stat etat {};
            EXPECT_TRUE(::fstat(fd, &etat) == 0 && etat.st_nlink == 1);
            if (fd >= 0) ::close(fd);
            continue;
        }
        EXPECT_EQ(fd, -1);
        AttendreNomChange(mefiance, nom);
    }
}

// A link put at a folder's name while it is made: judged again (a trusted link is followed); put at every
// try, said.
TEST_F(CheminFiableCourses, ALinkPutAtAFoldersNameIsJudgedAgainOrSaid) {
    for (const int liens : {1, 1000}) {
        SCOPED_TRACE(liens);
        const std::string nom = dossier_ + "journaux" + std::to_string(liens);
        int reste = liens;
        TCourseCheminEssai course([&](const TPlaceFichier& place) {
            if (reste-- > 0) ::symlinkat((place.Nom + "x").c_str(), place.Dossier, place.Nom.c_str());
        });
        std::string refus;
        const int erreur = CreerDossierHerite(nom, &refus);
        if (liens == 1) {
            EXPECT_EQ(erreur, 0) << refus;
            EXPECT_TRUE(fs::is_directory(nom + "x"));
            continue;
        }
        EXPECT_EQ(erreur, EEXIST);
        AttendreNomChange(refus, nom);
    }
}

}  // namespace
}  // namespace plateforme

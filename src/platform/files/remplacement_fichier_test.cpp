#include "platform/files/remplacement_fichier.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "platform/files/dossier_essai_test.h"
#include "platform/files/place_disque.h"
#include "platform/streams/flux_erreurs.h"

namespace plateforme {
namespace {

namespace fs = std::filesystem;

// The user and group of the tests' other account ("nobody" on most systems).
constexpr uid_t kAutre = 65534;

class RemplacementFichier : public DossierEssai {
  protected:
    // The names in the folder: no new file is left behind.
    std::size_t NombreFichiers(const std::string& dossier = {}) const {
        return static_cast<std::size_t>(std::distance(
            fs::directory_iterator(dossier.empty() ? dossier_ : dossier), fs::directory_iterator()));
    }
    static struct stat Etat(const std::string& nom) {
        struct stat etat {};
        EXPECT_EQ(::lstat(nom.c_str(), &etat), 0) << nom;
        return etat;
    }
    // Runs Essai as a user without the superuser's rights, and answers what it answers: in a child that
    // becomes the other account when the tests run as root (as CI does), in this process otherwise. The
    // folder is opened to that account.
    int CommeUtilisateurOrdinaire(const std::function<int()>& Essai) {
        if (::geteuid() != 0) return Essai();
        ::chmod(dossier_.c_str(), 0755);
        const pid_t enfant = ::fork();
        if (enfant == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setresgid(kAutre, kAutre, kAutre) != 0 ||
                ::setresuid(kAutre, kAutre, kAutre) != 0)
                ::_exit(100);
            ::_exit(Essai());
        }
        int statut = 0;
        EXPECT_EQ(::waitpid(enfant, &statut, 0), enfant);
        return WIFEXITED(statut) ? WEXITSTATUS(statut) : 101;
    }
    // What a save answers, as a code a child can give back: 0 written, 1 refused (EFCreateError), 2 failed
    // (EWriteError); the message of a refusal or failure must name the file and, when Raison is given, hold
    // it (else 3).
    static int Sauver(const std::string& nom, const std::string& contenu, const char* raison = nullptr) {
        try {
            RemplacerFichier(nom, contenu);
            return 0;
        } catch (const EStreamError& e) {
            const std::string texte = e.what();
            if (texte.find(nom) == std::string::npos) return 3;
            if (raison != nullptr && texte.find(raison) == std::string::npos) return 3;
            return dynamic_cast<const EFCreateError*>(&e) != nullptr ? 1 : 2;
        }
    }
};

TEST_F(RemplacementFichier, CreatesOrReplacesWholeAndKeepsThePermissions) {
    const std::string nom = dossier_ + "a.txt";
    RemplacerFichier(nom, "premier");
    EXPECT_EQ(Lire(nom), "premier");
    ASSERT_EQ(::chmod(nom.c_str(), 0640), 0);
    RemplacerFichier(nom, std::string(100000, 'x'));
    EXPECT_EQ(Lire(nom), std::string(100000, 'x'));
    struct stat etat {};
    ASSERT_EQ(::stat(nom.c_str(), &etat), 0);
    EXPECT_EQ(etat.st_mode & 07777, 0640u);
    RemplacerFichier(nom, "");
    EXPECT_EQ(Lire(nom), "");
    EXPECT_EQ(NombreFichiers(), 1u);
}

// A full disk at any byte leaves the old content whole (as a kill or a power cut at that point would), says
// why and names the file, and leaves no new file behind.
TEST_F(RemplacementFichier, AFullDiskLeavesTheOldContentWhole) {
    const std::string nom = dossier_ + "parametres.txt";
    const std::string ancien = "version1.0;STRING:Port:8080;\r\n";
    for (const std::int64_t octets : {0, 1, 10}) {
        SCOPED_TRACE(octets);
        RemplacerFichier(nom, ancien);
        try {
            TDisquePleinEssai disque(octets);
            RemplacerFichier(nom, "version1.0;STRING:Port:80;BOOLEAN:CompressionHTTP:0;\r\n");
            ADD_FAILURE() << "no EWriteError";
        } catch (const EWriteError& e) {
            const std::string texte = e.what();
            EXPECT_NE(texte.find(nom), std::string::npos) << texte;
            EXPECT_NE(texte.find("No space left on device"), std::string::npos) << texte;
            EXPECT_NE(texte.find("l'ancien contenu est gardé"), std::string::npos) << texte;
        }
        EXPECT_EQ(Lire(nom), ancien);
        EXPECT_EQ(NombreFichiers(), 1u);
    }
}

TEST_F(RemplacementFichier, WhatCannotBeReplacedIsLeftAsItWas) {
    try {
        RemplacerFichier(dossier_ + "absent/a.txt", "x");
        ADD_FAILURE() << "no EFCreateError";
    } catch (const EFCreateError& e) {
        EXPECT_NE(std::string(e.what()).find(dossier_ + "absent/a.txt"), std::string::npos) << e.what();
    }
    // A folder in the way: the rename fails, the folder and what it holds stay.
    std::filesystem::create_directory(dossier_ + "d");
    std::ofstream(dossier_ + "d/dedans") << "y";
    EXPECT_THROW(RemplacerFichier(dossier_ + "d", "x"), EWriteError);
    EXPECT_EQ(Lire(dossier_ + "d/dedans"), "y");
    EXPECT_EQ(NombreFichiers(), 1u);
}

// An injected failure at each step of a replacement, ENOSPC or EIO, leaves the old file whole with its
// owner, group and mode, says why and names the file, and leaves no new file behind.
TEST_F(RemplacementFichier, AFailureAtAnyStepLeavesTheOldFileWhole) {
    const std::string nom = dossier_ + "parametreNet.txt";
    const std::string ancien = "version1.0;STRING:Port:8080;\r\n";
    const struct {
        EEtapeRemplacement Etape;
        int Code;  // Sauver's answer
    } cas[] = {
        {EEtapeRemplacement::Ouverture, 1},    {EEtapeRemplacement::Creation, 1},
        {EEtapeRemplacement::Proprietaire, 2}, {EEtapeRemplacement::Droits, 2},
        {EEtapeRemplacement::Ecriture, 2},     {EEtapeRemplacement::Synchronisation, 2},
        {EEtapeRemplacement::Fermeture, 2},    {EEtapeRemplacement::Renommage, 2},
    };
    std::ofstream(nom, std::ios::binary) << ancien;
    ASSERT_EQ(::chmod(nom.c_str(), 0640), 0);
    // Another owner, so that the new file's owner must be given (root only).
    const bool racine = ::geteuid() == 0;
    if (racine) ASSERT_EQ(::chown(nom.c_str(), kAutre, kAutre), 0);
    const struct stat avant = Etat(nom);
    for (const int erreur : {ENOSPC, EIO}) {
        for (const auto& c : cas) {
            SCOPED_TRACE(testing::Message() << "etape " << static_cast<int>(c.Etape) << ", errno " << erreur);
            if (c.Etape == EEtapeRemplacement::Proprietaire && !racine) continue;
            {
                const TPanneRemplacementEssai panne(c.Etape, erreur);
                EXPECT_EQ(Sauver(nom, "version1.0;STRING:Port:80;\r\n",
                                 std::error_code(erreur, std::generic_category()).message().c_str()),
                          c.Code);
            }
            EXPECT_EQ(Lire(nom), ancien);
            const struct stat apres = Etat(nom);
            EXPECT_EQ(apres.st_ino, avant.st_ino);
            EXPECT_EQ(apres.st_mode, avant.st_mode);
            EXPECT_EQ(NombreFichiers(), 1u);
        }
    }
}

// What an administrator set up stays: a link stays a link and its target takes the content (relative,
// absolute, or a chain); a missing target is created; the owner, group and mode are kept (another owner
// when the tests run as root); a file only the superuser may write is written by him, as before.
TEST_F(RemplacementFichier, LinksOwnersAndModesAreKept) {
    fs::create_directory(dossier_ + "cibles");
    std::ofstream(dossier_ + "cibles/reel.txt") << "ancien";
    fs::create_symlink("cibles/reel.txt", dossier_ + "relatif");
    fs::create_symlink(dossier_ + "relatif", dossier_ + "chaine");
    fs::create_symlink(dossier_ + "cibles/nouveau.txt", dossier_ + "pendant");
    for (const char* lien : {"relatif", "chaine"}) {
        SCOPED_TRACE(lien);
        RemplacerFichier(dossier_ + lien, lien);
        EXPECT_TRUE(fs::is_symlink(dossier_ + lien));
        EXPECT_EQ(Lire(dossier_ + "cibles/reel.txt"), lien);
    }
    RemplacerFichier(dossier_ + "pendant", "cree");
    EXPECT_TRUE(fs::is_symlink(dossier_ + "pendant"));
    EXPECT_EQ(Lire(dossier_ + "cibles/nouveau.txt"), "cree");
    EXPECT_EQ(NombreFichiers(dossier_ + "cibles"), 2u);
    EXPECT_EQ(CibleLiens(dossier_ + "chaine"), dossier_ + "cibles/reel.txt");

    const std::string nom = dossier_ + "a.txt";
    for (const mode_t mode : {0640, 0444, 02640}) {
        SCOPED_TRACE(mode);
        fs::remove(nom);
        std::ofstream(nom) << "ancien";
        ASSERT_EQ(::chmod(nom.c_str(), mode), 0);
        const bool racine = ::geteuid() == 0;
        if (racine) ASSERT_EQ(::chown(nom.c_str(), kAutre, kAutre), 0);
        const struct stat avant = Etat(nom);
        if (mode == 0444 && !racine) {
            EXPECT_EQ(Sauver(nom, "nouveau", "Permission denied"), 1);
            continue;
        }
        RemplacerFichier(nom, "nouveau");
        EXPECT_EQ(Lire(nom), "nouveau");
        const struct stat apres = Etat(nom);
        EXPECT_EQ(apres.st_mode, avant.st_mode);
        EXPECT_EQ(apres.st_uid, avant.st_uid);
        EXPECT_EQ(apres.st_gid, avant.st_gid);
    }
}

// As a user without the superuser's rights: a file he may not write is refused with the reason and left as
// it is; a file he may write in a folder where he may not create files (or, sticky, not replace another
// user's) is written in place, its owner and mode kept, and a full disk or a failed reservation there leaves
// it whole.
TEST_F(RemplacementFichier, AnOrdinaryUserKeepsWhatHeWasAllowed) {
    const bool racine = ::geteuid() == 0;
    // Refused: mode 0444 (his own file when he is the other account), and a file of the superuser's.
    const std::string lecture = dossier_ + "lecture.txt";
    std::ofstream(lecture) << "ancien";
    ASSERT_EQ(::chmod(lecture.c_str(), 0444), 0);
    if (racine) ASSERT_EQ(::chown(lecture.c_str(), kAutre, kAutre), 0);
    const std::string autrui = dossier_ + "autrui.txt";
    std::ofstream(autrui) << "ancien";
    ASSERT_EQ(::chmod(autrui.c_str(), 0644), 0);
    const int refus = CommeUtilisateurOrdinaire([&] {
        if (Sauver(lecture, "nouveau", "Permission denied") != 1) return 1;
        if (racine && Sauver(autrui, "nouveau", "Permission denied") != 1) return 2;
        return 0;
    });
    EXPECT_EQ(refus, 0);
    EXPECT_EQ(Lire(lecture), "ancien");
    EXPECT_EQ(Lire(autrui), "ancien");
    EXPECT_EQ(NombreFichiers(), 2u);

    // In place: a folder he may not write (root's, or his own made 0555), a sticky folder open to all where
    // the file is root's (root only).
    fs::create_directory(dossier_ + "fige");
    fs::create_directory(dossier_ + "collant");
    const struct {
        const char* Dossier;
        mode_t Mode;
        bool RacineSeulement;
    } dossiers[] = {{"fige", 0555, false}, {"collant", 01777, true}};
    const struct {
        const char* Nom;
        std::int64_t Place;  // bytes the disk takes, -1 all
        bool Panne;          // the reservation fails with EIO
        int Code;
    } cas[] = {
        {"ecrit", -1, false, 0},
        {"disque plein", 0, false, 2},
        {"reservation", -1, true, 2},
        {"vide", -1, false, 0},
    };
    for (const auto& d : dossiers) {
        if (d.RacineSeulement && !racine) continue;
        const std::string nom = dossier_ + d.Dossier + "/Reglages.ini";
        for (const auto& c : cas) {
            SCOPED_TRACE(std::string(d.Dossier) + ", " + c.Nom);
            const std::string ancien(5000, 'a');
            const std::string nouveau = std::string(c.Nom) == "vide" ? std::string() : std::string(9000, 'n');
            ASSERT_EQ(::chmod((dossier_ + d.Dossier).c_str(), 0755), 0);
            std::ofstream(nom, std::ios::trunc) << ancien;
            ASSERT_EQ(::chmod(nom.c_str(), 0666), 0);
            ASSERT_EQ(::chmod((dossier_ + d.Dossier).c_str(), d.Mode), 0);
            const struct stat avant = Etat(nom);
            const int code = CommeUtilisateurOrdinaire([&] {
                std::optional<TDisquePleinEssai> disque;
                if (c.Place >= 0) disque.emplace(c.Place);
                std::optional<TPanneRemplacementEssai> panne;
                if (c.Panne) panne.emplace(EEtapeRemplacement::Reservation, EIO);
                return Sauver(nom, nouveau, c.Code == 0 ? nullptr : "l'ancien contenu est gardé");
            });
            EXPECT_EQ(code, c.Code);
            EXPECT_EQ(Lire(nom), c.Code == 0 ? nouveau : ancien);
            const struct stat apres = Etat(nom);
            EXPECT_EQ(apres.st_ino, avant.st_ino);  // the same file, written in place
            EXPECT_EQ(apres.st_uid, avant.st_uid);
            EXPECT_EQ(apres.st_mode, avant.st_mode);
            EXPECT_EQ(NombreFichiers(dossier_ + d.Dossier), 1u);
        }
        ::chmod((dossier_ + d.Dossier).c_str(), 0755);
    }
}

// Root follows only his own links, in whatever folder they lie: another account's link, planted to turn
// root's save onto a root-only file elsewhere (in a folder open to all, or in that account's own folder), is
// refused with the reason and the file is left as it is.
TEST_F(RemplacementFichier, AnotherAccountsLinkInASharedFolderIsNotFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a link to another account";
    const std::string secret = dossier_ + "secret";
    const struct {
        const char* Nom;
        mode_t Mode;         // the folder's
        uid_t Proprietaire;  // the folder's
        uid_t Lien;          // the link's owner
        bool Suivi;
    } cas[] = {
        {"another account's link in a shared folder", 01777, 0, kAutre, false},
        {"another account's link in his own shared folder", 01777, kAutre, kAutre, false},
        {"root's own link in a shared folder", 01777, kAutre, 0, true},
        {"another account's link in a folder open to all, not sticky", 0777, 0, kAutre, false},
        {"another account's link in a sticky folder closed to others", 01755, 0, kAutre, false},
        {"another account's link in his own folder", 0755, kAutre, kAutre, false},
        {"root's own link in another account's folder", 0755, kAutre, 0, true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        std::ofstream(secret, std::ios::trunc) << "root:x:0:";
        ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
        const std::string partage = dossier_ + "partage";
        fs::remove_all(partage);
        fs::create_directory(partage);
        ASSERT_EQ(::chown(partage.c_str(), c.Proprietaire, c.Proprietaire), 0);
        ASSERT_EQ(::chmod(partage.c_str(), c.Mode), 0);
        const std::string lien = partage + "/Reglages.ini";
        fs::create_symlink(secret, lien);
        ASSERT_EQ(::lchown(lien.c_str(), c.Lien, c.Lien), 0);
        EXPECT_EQ(Sauver(lien, "[a]\nb=1\n", c.Suivi ? nullptr : "est d'un autre compte"), c.Suivi ? 0 : 1);
        EXPECT_EQ(Lire(secret), c.Suivi ? "[a]\nb=1\n" : "root:x:0:");
        EXPECT_TRUE(fs::is_symlink(lien));
        EXPECT_EQ(NombreFichiers(partage), 1u);
        EXPECT_EQ(CibleLiens(lien), c.Suivi ? secret : lien);
    }
}

// The new files of saves killed before their end are removed at start, beside the name and beside its
// link's target, but only those of a process that no longer runs; other names stay.
TEST_F(RemplacementFichier, LeftoversOfDeadProcessesAreRemoved) {
    const pid_t mort = ::fork();
    if (mort == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(mort, nullptr, 0), mort);
    const std::string vivant = std::to_string(::getpid());
    const std::string disparu = std::to_string(mort);
    fs::create_directory(dossier_ + "cible");
    std::ofstream(dossier_ + "cible/reel.txt") << "x";
    fs::create_symlink("cible/reel.txt", dossier_ + "parametreNet.txt");
    const struct {
        std::string Nom;
        bool Enleve;
    } cas[] = {
        {".parametreNet.txt." + disparu + "-0.tmp", true}, {"cible/.reel.txt." + disparu + "-12.tmp", true},
        {".parametreNet.txt." + vivant + "-0.tmp", false}, {"cible/.reel.txt." + vivant + "-3.tmp", false},
        {".parametreNet.txt." + disparu + ".tmp", false},  {".parametreNet.txt." + disparu + "-x.tmp", false},
        {".autre.txt." + disparu + "-0.tmp", false},       {"parametreNet.txt." + disparu + "-0.tmp", false},
    };
    for (const auto& c : cas)
        std::ofstream(dossier_ + c.Nom) << "reste";
    SupprimerRestesRemplacement(dossier_ + "parametreNet.txt");
    for (const auto& c : cas)
        EXPECT_EQ(fs::exists(dossier_ + c.Nom), !c.Enleve) << c.Nom;
    EXPECT_EQ(Lire(dossier_ + "parametreNet.txt"), "x");
}

}  // namespace
}  // namespace plateforme

// The administrators kept from the last user base read: who is kept and how they are checked, the file's form
// (never a password, in clear or scrambled), and the files beside both settings scopes: written whole with
// mode 0600, never through a link, not written again for the same list, and read only when safe, the newest
// of the two winning.
#include "clientserver/userbase/administrateurs_gardes.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "clientserver/codec/codage.h"
#include "clientserver/codec/protocole.h"
#include "clientserver/userbase/base_utilisateurs.h"
#include "clientserver/userbase/essai_administrateurs_gardes_test.h"
#include "platform/files/remplacement_fichier.h"
#include "platform/text/texte_cp1252.h"

namespace {

using essai_gardes::LireTout;

class AdministrateursGardes : public essai_gardes::TReglagesGardes {};

TEST_F(AdministrateursGardes, OnlyTheAdministratorsAreKeptAndCheckedAsTheUserBaseChecks) {
    const TAdministrateursGardes gardes = TAdministrateursGardes::DeLaBase(Base);
    ASSERT_EQ(gardes.Administrateurs.size(), 3u);
    struct TCas {
        const char* Code;
        std::string MotDePasse;
        TypeResultatReponseLogin Attendu;
    };
    const TCas cas[] = {
        {"KXF", "MAITRE", LoginOk},
        {"kxf", "maitre", LoginOk},  // both compared upper-cased, as the user base compares them
        {"ADM", "SECRET", LoginOk},
        {"ADM", "MAITRE", MotDePasseIncorrect},
        {"ADM", "", MotDePasseIncorrect},
        {"VID", "", LoginOk},  // the empty-password sentinel stands for the empty password
        {"VID", ReglagesProtocole().SentinelleMotDePasse, LoginOk},
        {"VID", "X", MotDePasseIncorrect},
        {"USR", "PASSE", LoginInconnu},  // not an administrator: not kept
        {"HWK", "", LoginInconnu},       // the guest never
        {"ZZZ", "X", LoginInconnu},
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(std::string(c.Code) + "/" + c.MotDePasse);
        EXPECT_EQ(gardes.Verifier(c.Code, c.MotDePasse), c.Attendu);
    }
    // Each entry has its own salt: the same password does not give the same digest twice.
    const TAdministrateursGardes encore = TAdministrateursGardes::DeLaBase(Base);
    EXPECT_NE(encore.Administrateurs[0].Sel, gardes.Administrateurs[0].Sel);
    EXPECT_NE(encore.Administrateurs[0].Empreinte, gardes.Administrateurs[0].Empreinte);
    // A list kept before whose digests still match is taken over as it is.
    EXPECT_EQ(TAdministrateursGardes::DeLaBase(Base, &gardes).Administrateurs, gardes.Administrateurs);
}

TEST_F(AdministrateursGardes, TheTextHoldsNoPasswordAndReadsBackOrNotAtAll) {
    const TAdministrateursGardes gardes = TAdministrateursGardes::DeLaBase(Base);
    const std::string texte = gardes.Texte();
    for (const std::string& secret : {std::string("MAITRE"), std::string("SECRET"), std::string("maitre"),
                                      TMotDePasse("MAITRE").TexteCode(), TMotDePasse("SECRET").TexteCode(),
                                      std::string("4d4149545245") /* MAITRE in hexadecimal */})
        EXPECT_EQ(texte.find(secret), std::string::npos) << secret;
    const std::optional<TAdministrateursGardes> lue = TAdministrateursGardes::Lire(texte);
    ASSERT_TRUE(lue);
    EXPECT_EQ(lue->Date, gardes.Date);
    EXPECT_EQ(lue->Administrateurs, gardes.Administrateurs);
    EXPECT_EQ(lue->Verifier("ADM", "SECRET"), LoginOk);
    // The first administrator's line with 0 iterations.
    const std::size_t debut = texte.find('\n') + 1;
    const std::size_t blanc = texte.find(' ', debut);
    const std::string sansIterations =
        texte.substr(0, blanc + 1) + "0" + texte.substr(texte.find(' ', blanc + 1));
    const std::string damages[] = {
        "",
        texte.substr(0, texte.size() - 1),           // cut: no last line end
        "TV-ADMINISTRATEURS 2 " + texte.substr(21),  // another version
        texte + "zz 20000 00 00\n",                  // a bad line
        sansIterations,
        "TV-ADMINISTRATEURS 1 x\n",
    };
    for (const std::string& d : damages)
        EXPECT_FALSE(TAdministrateursGardes::Lire(d)) << d;
}

TEST_F(AdministrateursGardes, BothFilesAreWrittenPrivateAndOnlyWhenTheListChanges) {
    EXPECT_TRUE(GarderAdministrateurs(Base).empty());
    for (const std::string& f : {Machine(), Utilisateur()}) {
        SCOPED_TRACE(f);
        struct stat etat {};
        ASSERT_EQ(::lstat(f.c_str(), &etat), 0);
        EXPECT_TRUE(S_ISREG(etat.st_mode));
        EXPECT_EQ(etat.st_mode & 07777, 0600u);
        EXPECT_EQ(etat.st_nlink, 1u);
        EXPECT_EQ(LireTout(f).find("SECRET"), std::string::npos);
    }
    EXPECT_EQ(std::filesystem::path(Machine()).parent_path(), std::filesystem::path(dossier_) / "machine");
    // The same base again: nothing written (the same file stays).
    struct stat avant {
    }, apres{};
    ASSERT_EQ(::stat(Machine().c_str(), &avant), 0);
    const std::string contenu = LireTout(Machine());
    EXPECT_TRUE(GarderAdministrateurs(Base).empty());
    ASSERT_EQ(::stat(Machine().c_str(), &apres), 0);
    EXPECT_EQ(apres.st_ino, avant.st_ino);
    EXPECT_EQ(LireTout(Machine()), contenu);
    // A password changed: written again, and the old password no longer passes.
    ChangerMotDePasse("ADM", "NOUVEAU");
    EXPECT_TRUE(GarderAdministrateurs(Base).empty());
    std::string avis;
    const std::optional<TAdministrateursGardes> lue = ChargerAdministrateursGardes(avis);
    ASSERT_TRUE(lue);
    EXPECT_TRUE(avis.empty()) << avis;
    EXPECT_EQ(lue->Verifier("ADM", "NOUVEAU"), LoginOk);
    EXPECT_EQ(lue->Verifier("ADM", "SECRET"), MotDePasseIncorrect);
}

// A link at the file's name is never written through nor read: a symbolic link (to a file another account
// would want the list written over) and a hard link (another name of a file) are refused, said, and what
// they lead to stays as it was. A file its group may write is not read either.
TEST_F(AdministrateursGardes, NoLinkIsFollowedAndAnUnsafeFileIsNotRead) {
    ASSERT_TRUE(GarderAdministrateurs(Base).empty());
    const std::string ailleurs = dossier_ + "/ailleurs";
    { std::ofstream(ailleurs) << "a file of somebody else\n"; }
    struct TCas {
        const char* Nom;
        void (*Poser)(const std::string& Fichier, const std::string& Ailleurs);
        const char* Raison;
    };
    const TCas cas[] = {
        {"symbolic link",
         [](const std::string& F, const std::string& A) { ASSERT_EQ(::symlink(A.c_str(), F.c_str()), 0); },
         "lien symbolique"},
        {"hard link",
         [](const std::string& F, const std::string& A) { ASSERT_EQ(::link(A.c_str(), F.c_str()), 0); },
         "m\xEAme fichier"},
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Nom);
        for (const std::string& f : {Machine(), Utilisateur()})
            std::filesystem::remove(f);
        c.Poser(Machine(), ailleurs);
        c.Poser(Utilisateur(), ailleurs);
        const std::vector<std::string> echecs = GarderAdministrateurs(Base);
        ASSERT_EQ(echecs.size(), 2u);
        EXPECT_NE(echecs[0].find(Machine()), std::string::npos) << echecs[0];
        EXPECT_EQ(LireTout(ailleurs), "a file of somebody else\n");
        struct stat etat {};
        ASSERT_EQ(::stat(ailleurs.c_str(), &etat), 0);
        EXPECT_NE(etat.st_mode & 07777, 0600u);
        std::string avis;
        EXPECT_FALSE(ChargerAdministrateursGardes(avis));
        EXPECT_NE(avis.find(c.Raison), std::string::npos) << avis;
    }
    // A plain file its group may write, or that its group or the others may read (its digests could have
    // been copied): not read, said; the next base read writes it again, private.
    const struct {
        mode_t Mode;
        const char* Raison;
    } modes[] = {{0620, "modifier"}, {0640, "lire"}, {0644, "lire"}, {0604, "lire"}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.Mode);
        for (const std::string& f : {Machine(), Utilisateur()})
            std::filesystem::remove(f);
        ASSERT_TRUE(GarderAdministrateurs(Base).empty());
        ASSERT_EQ(::chmod(Machine().c_str(), m.Mode), 0);
        std::filesystem::remove(Utilisateur());
        std::string avis;
        EXPECT_FALSE(ChargerAdministrateursGardes(avis));
        EXPECT_NE(avis.find(m.Raison), std::string::npos) << avis;
        EXPECT_TRUE(GarderAdministrateurs(Base).empty());
        struct stat etat {};
        ASSERT_EQ(::stat(Machine().c_str(), &etat), 0);
        EXPECT_EQ(etat.st_mode & 07777, 0600u);
        EXPECT_TRUE(ChargerAdministrateursGardes(avis));
        EXPECT_TRUE(avis.empty()) << avis;
    }
}

// One copy written does not hide the other one left stale: a link at the machine copy's name is said (in
// the program's code page, naming that file) though the user's copy holds the list.
TEST_F(AdministrateursGardes, ACopyLeftStaleIsSaidInTheProgramsCodePage) {
    const std::string ailleurs = dossier_ + "/ailleurs";
    { std::ofstream(ailleurs) << "x\n"; }
    std::filesystem::create_directories(std::filesystem::path(Machine()).parent_path());
    ASSERT_EQ(::symlink(ailleurs.c_str(), Machine().c_str()), 0);
    const std::vector<std::string> echecs = GarderAdministrateurs(Base);
    ASSERT_EQ(echecs.size(), 1u);
    EXPECT_NE(echecs[0].find(Machine()), std::string::npos) << echecs[0];
    EXPECT_NE(echecs[0].find("\xE9"), std::string::npos) << echecs[0];
    EXPECT_FALSE(plateforme::DejaUtf8(echecs[0])) << echecs[0];
    std::string avis;
    const std::optional<TAdministrateursGardes> lue = LireFichierAdministrateursGardes(Utilisateur(), avis);
    ASSERT_TRUE(lue);
    EXPECT_EQ(lue->Verifier("ADM", "SECRET"), LoginOk);
}

// A digest is computed for what changed only, and only where a copy can be written: what a process made or
// checked is known (TEmpreintesConnues), a list kept before is checked once by a new process and not
// written again, a list given up writes nothing, and with neither folder writable nothing is computed.
TEST_F(AdministrateursGardes, DigestsAreComputedForWhatChangedAndWhereACopyCanBeWritten) {
    TEmpreintesConnues connues;
    const auto garder = [&](TEmpreintesConnues& Connues, const std::function<bool()>& Abandon = {}) {
        const std::uint64_t avant = EmpreintesCalculees();
        const TResultatGarde r = GarderAdministrateurs(AdministrateursDeLaBase(Base), Connues, Abandon);
        EXPECT_TRUE(r.Echecs.empty());
        return std::make_pair(r, EmpreintesCalculees() - avant);
    };
    const auto inode = [](const std::string& F) {
        struct stat etat {};
        EXPECT_EQ(::stat(F.c_str(), &etat), 0) << F;
        return etat.st_ino;
    };
    auto [premier, n] = garder(connues);
    EXPECT_TRUE(premier.AJour);
    EXPECT_EQ(n, 3u);  // KXF, ADM, VID: new
    const ino_t machine = inode(Machine()), utilisateur = inode(Utilisateur());
    EXPECT_EQ(garder(connues).second, 0u);  // the same list: nothing computed, nothing written
    EXPECT_EQ(inode(Machine()), machine);
    {
        TEmpreintesConnues nouvelles;  // another process: the list on disk checked once, not written again
        EXPECT_EQ(garder(nouvelles).second, 3u);
        EXPECT_EQ(garder(nouvelles).second, 0u);
        EXPECT_EQ(inode(Machine()), machine);
        EXPECT_EQ(inode(Utilisateur()), utilisateur);
    }
    ChangerMotDePasse("ADM", "NOUVEAU");
    const std::string avant = LireTout(Machine());
    const auto [abandonne, aucune] = garder(connues, [] { return true; });
    EXPECT_TRUE(abandonne.Abandonne);
    EXPECT_EQ(aucune, 0u);
    EXPECT_EQ(LireTout(Machine()), avant);
    EXPECT_EQ(garder(connues).second, 1u);  // ADM alone
    std::string avis;
    std::optional<TAdministrateursGardes> lue = ChargerAdministrateursGardes(avis);
    ASSERT_TRUE(lue);
    EXPECT_EQ(lue->Verifier("ADM", "NOUVEAU"), LoginOk);
    EXPECT_EQ(lue->Verifier("KXF", "MAITRE"), LoginOk);
    // Neither folder can be made (a plain file on their way): both said, nothing computed.
    { std::ofstream(dossier_ + "/fichier") << "x\n"; }
    setenv(plateforme::kVariableReglagesMachine, (dossier_ + "/fichier/machine").c_str(), 1);
    setenv(plateforme::kVariableReglagesUtilisateur, (dossier_ + "/fichier/utilisateur").c_str(), 1);
    ChangerMotDePasse("ADM", "AUTRE");
    TEmpreintesConnues vides;
    const std::uint64_t total = EmpreintesCalculees();
    const TResultatGarde r = GarderAdministrateurs(AdministrateursDeLaBase(Base), vides, {});
    EXPECT_EQ(EmpreintesCalculees(), total);
    EXPECT_FALSE(r.AJour);
    ASSERT_EQ(r.Echecs.size(), 2u);
    EXPECT_NE(r.Echecs[0].find("fichier/machine"), std::string::npos) << r.Echecs[0];
}

TEST_F(AdministrateursGardes, TheNewestOfTheTwoFilesIsReadAndNoneIsSaidByNothing) {
    std::string avis;
    EXPECT_FALSE(ChargerAdministrateursGardes(avis));
    EXPECT_TRUE(avis.empty());
    ASSERT_TRUE(GarderAdministrateurs(Base).empty());
    // The user file holds an older list, with another password for ADM.
    TBaseUtilisateurs ancienne;
    essai_lignes::Utilisateur(ancienne, 2, "ADM", "AUTREFOIS", true);
    TAdministrateursGardes vieille = TAdministrateursGardes::DeLaBase(ancienne);
    vieille.Date -= 3600;
    std::filesystem::remove(Utilisateur());
    plateforme::RemplacerFichierPrive(Utilisateur(), vieille.Texte());
    std::optional<TAdministrateursGardes> lue = ChargerAdministrateursGardes(avis);
    ASSERT_TRUE(lue);
    EXPECT_EQ(lue->Verifier("ADM", "SECRET"), LoginOk);
    // Made newer, it wins.
    vieille.Date += 7200;
    plateforme::RemplacerFichierPrive(Utilisateur(), vieille.Texte());
    lue = ChargerAdministrateursGardes(avis);
    ASSERT_TRUE(lue);
    EXPECT_EQ(lue->Verifier("ADM", "AUTREFOIS"), LoginOk);
    EXPECT_EQ(lue->Verifier("KXF", "MAITRE"), LoginInconnu);
}

}  // namespace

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
#include <optional>
#include <sstream>
#include <string>

#include "clientserver/codec/codage.h"
#include "clientserver/codec/protocole.h"
#include "clientserver/userbase/base_utilisateurs.h"
#include "clientserver/userbase/essai_lignes_utilisateurs_test.h"
#include "platform/files/remplacement_fichier.h"

namespace {

std::string LireTout(const std::string& Nom) {
    std::ifstream f(Nom, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Both settings scopes in a folder of the test's own (the variables put back afterwards).
class AdministrateursGardes : public testing::Test {
  protected:
    void SetUp() override {
        for (const char* v :
             {plateforme::kVariableReglagesMachine, plateforme::kVariableReglagesUtilisateur}) {
            const char* avant = getenv(v);
            anciens_.emplace_back(v, avant != nullptr ? std::optional<std::string>(avant) : std::nullopt);
        }
        std::string modele = (std::filesystem::temp_directory_path() / "tv-gardes-XXXXXX").string();
        ASSERT_NE(mkdtemp(modele.data()), nullptr);
        dossier_ = modele;
        setenv(plateforme::kVariableReglagesMachine, (dossier_ + "/machine").c_str(), 1);
        setenv(plateforme::kVariableReglagesUtilisateur, (dossier_ + "/utilisateur").c_str(), 1);
        // The supervisor (its flag set by the base), an administrator, a user, the guest (given the flag, as
        // a damaged base could), an administrator with an empty password.
        essai_lignes::Utilisateur(Base, 1, "KXF", "MAITRE", false);
        essai_lignes::Utilisateur(Base, 2, "ADM", "SECRET", true);
        essai_lignes::Utilisateur(Base, 3, "USR", "PASSE", false);
        essai_lignes::Utilisateur(Base, 4, "HWK", "", true);
        essai_lignes::Utilisateur(Base, 5, "VID", ReglagesProtocole().SentinelleMotDePasse, true);
    }
    void TearDown() override {
        for (const auto& [variable, valeur] : anciens_) {
            if (valeur)
                setenv(variable, valeur->c_str(), 1);
            else
                unsetenv(variable);
        }
        std::filesystem::remove_all(dossier_);
    }
    std::string Machine() const { return FichierAdministrateursGardes(plateforme::EPorteeReglages::Machine); }
    std::string Utilisateur() const {
        return FichierAdministrateursGardes(plateforme::EPorteeReglages::Utilisateur);
    }

    TBaseUtilisateurs Base;
    std::string dossier_;
    std::vector<std::pair<const char*, std::optional<std::string>>> anciens_;
};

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
    ASSERT_TRUE(Base.ChercherUtilisateurParCode("ADM"));
    TUtilisateur adm = Base.LireUtilisateur();
    adm.MotDePasseCode = TMotDePasse("NOUVEAU").TexteCode();
    ASSERT_TRUE(Base.ModifierLigneUtilisateur(adm));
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
    // A plain file its group may write: not read, said.
    for (const std::string& f : {Machine(), Utilisateur()})
        std::filesystem::remove(f);
    ASSERT_TRUE(GarderAdministrateurs(Base).empty());
    ASSERT_EQ(::chmod(Machine().c_str(), 0620), 0);
    std::filesystem::remove(Utilisateur());
    std::string avis;
    EXPECT_FALSE(ChargerAdministrateursGardes(avis));
    EXPECT_NE(avis.find("modifier"), std::string::npos) << avis;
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

#include "app/fenetres/controle_connexion.h"

#include <gtest/gtest.h>

#include "app/fenetres/garde_connexion.h"

#include <deque>

#include "clientserver/userbase/essai_lignes_utilisateurs_test.h"
#include "clientserver/dataclient/essai_client_identifie_test.h"
#include "clientserver/userbase/base_utilisateurs.h"
#include "clientserver/userbase/operations_utilisateurs.h"

namespace {

// The dialog's answers, in order: cancel (nullopt-like: Annuler true) or a code and a password.
struct TReponse {
    std::string Code;
    std::string MotDePasse;
    bool Annuler = false;
};

class TInviteEssai : public IInviteConnexion {
  public:
    std::deque<TReponse> Reponses;
    std::vector<std::string> CodesMontres;
    std::vector<bool> Verrouilles;
    int Messages = 0;
    std::vector<std::string> Textes;

    bool Demander(std::string& Code, std::string& MotDePasse, bool Verrouille) override {
        CodesMontres.push_back(Code);
        Verrouilles.push_back(Verrouille);
        if (Reponses.empty()) return false;
        const TReponse r = Reponses.front();
        Reponses.pop_front();
        if (r.Annuler) return false;
        if (!Verrouille) Code = r.Code;
        MotDePasse = r.MotDePasse;
        return true;
    }
    void Message(const std::string& Texte) override {
        ++Messages;
        Textes.push_back(Texte);
    }
};

class ControleConnexionTest : public testing::Test {
  protected:
    void SetUp() override {
        ReinitialiserOperationsUtilisateurs();
        // The guard on the test's clock, the journal's lines kept here.
        GardeConnexionFenetre().Reinitialiser([this] { return Maintenant; });
        DefinirJournalConnexions([this](const std::string& Ligne) { Journal.push_back(Ligne); });
        essai_lignes::Utilisateur(base, 1, "KXF", "MAITRE", false);
        essai_lignes::Utilisateur(base, 2, "ADM", "SECRET", true);
        essai_lignes::Utilisateur(base, 3, "USR", "PASSE", false);
        essai_lignes::Utilisateur(base, 4, "REF", "PASSE", true);
        essai_lignes::Utilisateur(base, 5, "PRO", "PASSE", false);
        essai_lignes::Utilisateur(base, 6, "HWK", "", false);
        // User profiles 10 (allowed) and 11 (refused: right 0) of the modification kind, 12 of the
        // administrators' kind; on server profile 5: USR and the guest with 10, REF with 11, PRO with 12.
        essai_lignes::ProfilUtilisateur(base, 10, kGenreProfilModification);
        essai_lignes::ProfilUtilisateur(base, 11, kGenreProfilModification, true);
        essai_lignes::ProfilUtilisateur(base, 12, kGenreProfilAdministration);
        essai_lignes::Affectation(base, 20, 5, 10, 3);
        essai_lignes::Affectation(base, 21, 5, 11, 4);
        essai_lignes::Affectation(base, 22, 5, 12, 5);
        essai_lignes::Affectation(base, 23, 5, 10, 6);
    }
    void TearDown() override {
        DefinirJournalConnexions(nullptr);
        GardeConnexionFenetre().Reinitialiser();
        ReinitialiserOperationsUtilisateurs();
    }
    TBaseUtilisateurs base;
    TGardeConnexion::TInstant Maintenant{};
    std::vector<std::string> Journal;
};

TEST_F(ControleConnexionTest, TroisEssaisAuPlus) {
    TInviteEssai invite;
    invite.Reponses = {{"ADM", "FAUX"}, {"ADM", "FAUX"}, {"ZZZ", "X"}, {"ADM", "SECRET"}};
    EXPECT_EQ(SaisirConnexion(invite, base, "", true, false, false), 0);
    EXPECT_EQ(invite.Messages, 3);
    EXPECT_EQ(invite.Reponses.size(), 1u);  // no fourth dialog

    // An empty code asks again without using an attempt (the failures above forgotten: the guard is
    // tested below).
    GardeConnexionFenetre().Reinitialiser([this] { return Maintenant; });
    TInviteEssai vide;
    vide.Reponses = {{"", "X"}, {"", "X"}, {"", "X"}, {"ADM", "FAUX"}, {"ADM", "secret"}};
    EXPECT_EQ(SaisirConnexion(vide, base, "", true, false, false), 2);
    EXPECT_EQ(vide.Messages, 1);

    // Cancel answers 0 at once, without a message.
    TInviteEssai annule;
    annule.Reponses = {{"", "", true}};
    EXPECT_EQ(SaisirConnexion(annule, base, "ADM", true, false, false), 0);
    EXPECT_EQ(annule.Messages, 0);
    EXPECT_EQ(annule.CodesMontres, (std::vector<std::string>{"ADM"}));
}

TEST_F(ControleConnexionTest, DevenirCourantEtAccesAuProfilConnecte) {
    // The data client of the requests, identified as the supervisor: the current user stamps modifications.
    essai_client_identifie::TClientIdentifie client("KXF");
    TInviteEssai invite;
    // The code shown by default is the operation user's.
    DefinirCodeUtilisateurOperation("USR");
    invite.Reponses = {{"USR", "PASSE"}};
    EXPECT_EQ(SaisirConnexion(invite, base, "", false, true, false), 3);
    EXPECT_EQ(invite.CodesMontres.front(), "USR");
    EXPECT_EQ(client.Client().CodeUtilisateurCourant(), "USR");
    EXPECT_EQ(client.Client().CodeUtilisateurIdentifie(), "KXF");

    // Connected to server profile 6, where PRO has no assignment: reason 8, one attempt used each time.
    DefinirProfilServeurConnecte(6);
    TInviteEssai refuse;
    refuse.Reponses = {{"PRO", "PASSE"}, {"PRO", "PASSE"}, {"PRO", "PASSE"}};
    EXPECT_EQ(SaisirConnexion(refuse, base, "", false, true, false), 0);
    EXPECT_EQ(refuse.Messages, 3);
    EXPECT_EQ(client.Client().CodeUtilisateurCourant(), "USR");
    EXPECT_EQ(client.Client().CodeUtilisateurIdentifie(), "KXF");
    EXPECT_EQ(CodeUtilisateurOperation(), "USR");
    // ADM, allowed to administer, needs no assignment there.
    TInviteEssai administrateur;
    administrateur.Reponses = {{"ADM", "SECRET"}};
    EXPECT_EQ(SaisirConnexion(administrateur, base, "", false, true, false), 2);
    EXPECT_EQ(administrateur.Messages, 0);
    EXPECT_EQ(CodeUtilisateurOperation(), "ADM");
}

TEST_F(ControleConnexionTest, ModesDeControle) {
    const struct {
        int Mode;
        const char* Code;
        const char* MotDePasse;
        bool Permis;
        int Messages;
    } table[] = {
        {0, "KXF", "MAITRE", true, 0},
        {0, "ADM", "SECRET", false, 1},  // mode 0: the code is locked to KXF
        {1, "USR", "PASSE", true, 0},
        {1, "ADM", "SECRET", false, 1},  // ADM has no assignment on 5
        {1, "REF", "PASSE", false, 1},
        {1, "KXF", "MAITRE", true, 0},
        {2, "ADM", "SECRET", true, 0},
        {2, "USR", "PASSE", false, 1},
        {2, "KXF", "MAITRE", true, 0},  // the supervisor without the
                                        // administration flag
        // Mode 3: an administrator of the profile (the administration flag alone is not one).
        {3, "PRO", "PASSE", true, 0},
        {3, "ADM", "SECRET", false, 1},
        {3, "USR", "PASSE", false, 1},
        {3, "KXF", "MAITRE", true, 0},
        // The guest, with its right (empty) password and whatever its assignment, passes no mode.
        {1, "HWK", "", false, 1},
        {2, "HWK", "", false, 1},
        {3, "HWK", "", false, 1},
        // Nor does it by another spelling of its code that the user base finds as the guest's.
        {1, "HWKX", "", false, 1},
        {1, "HWK\x01", "", false, 1},
    };
    for (const auto& t : table) {
        SCOPED_TRACE(std::to_string(t.Mode) + " " + t.Code);
        GardeConnexionFenetre().Reinitialiser([this] { return Maintenant; });
        TInviteEssai invite;
        invite.Reponses = {{t.Code, t.MotDePasse}};
        std::string code = "xx";
        EXPECT_EQ(ControlerConnexionUtilisateur(invite, base, 5, t.Mode, false, code), t.Permis);
        EXPECT_EQ(invite.Messages, t.Messages);
        EXPECT_EQ(invite.Verrouilles.front(), t.Mode == 0);
        EXPECT_EQ(code, t.Permis ? (t.Mode == 0 ? "KXF" : t.Code) : "");
    }
    // Nobody logged in: false.
    TInviteEssai annule;
    std::string code;
    EXPECT_FALSE(ControlerConnexionUtilisateur(annule, base, 5, 2, false, code));
}

// Every attempt is a line of the security journal, with the code typed and never the password; from the
// third failure in a row an attempt made before the wait is over is not checked (even with the right
// password), the dialog says how long to wait and asks again; once the wait is over the right password
// logs in and the count starts again.
TEST_F(ControleConnexionTest, FailedAttemptsAreJournaledAndSlowedDown) {
    TInviteEssai invite;
    invite.Reponses = {{"ADM", "FAUX"}, {"ADM", "FAUX"}, {"ZZZ", "X"}};
    EXPECT_EQ(SaisirConnexion(invite, base, "", true, false, false), 0);
    TInviteEssai tot;
    tot.Reponses = {{"ADM", "SECRET"}};
    EXPECT_EQ(SaisirConnexion(tot, base, "", true, false, false), 0);
    EXPECT_EQ(tot.Textes, std::vector<std::string>{
                              "Trop d'essais manqu\xE9s. Attendez encore 4 secondes avant un nouvel essai."});
    EXPECT_EQ(tot.CodesMontres.size(), 2u);  // asked again, no attempt used
    Maintenant += std::chrono::seconds(4);
    TInviteEssai apres;
    apres.Reponses = {{"ADM", "SECRET"}};
    EXPECT_EQ(SaisirConnexion(apres, base, "", true, false, false), 2);
    EXPECT_EQ(GardeConnexionFenetre().EchecsDeSuite(), 0);
    const std::vector<std::string> attendu = {
        "Connexion de ADM refus\351e : code ou mot de passe incorrect, 1 \351chec(s) de suite",
        "Connexion de ADM refus\351e : code ou mot de passe incorrect, 2 \351chec(s) de suite",
        "Connexion de ZZZ refus\351e : code ou mot de passe incorrect, 3 \351chec(s) de suite, prochain "
        "essai "
        "dans 4 s",
        "Connexion de ADM non essay\351e : attente de 4 s apr\350s 3 \351checs",
        "Connexion de ADM : accept\351e",
    };
    EXPECT_EQ(Journal, attendu);
    for (const std::string& ligne : Journal) {
        EXPECT_EQ(ligne.find("SECRET"), std::string::npos);
        EXPECT_EQ(ligne.find("FAUX"), std::string::npos);
    }
}

// The guest's code is refused as an unknown one (its password not compared) and is a failure; a right
// password forgives the failures before it only when it is an administrator's: a guesser who knows a
// user's password (or the guest's) cannot start the count again between guesses.
TEST_F(ControleConnexionTest, OnlyAnAdministratorsRightPasswordForgivesTheFailures) {
    TInviteEssai echecs;
    echecs.Reponses = {{"ADM", "FAUX"}, {"ADM", "FAUX"}, {"HWK", ""}};
    EXPECT_EQ(SaisirConnexion(echecs, base, "", true, false, false), 0);
    EXPECT_EQ(GardeConnexionFenetre().EchecsDeSuite(), 3);
    EXPECT_EQ(
        Journal.back(),
        "Connexion de HWK refus\351e : code de l'invit\351, 3 \351chec(s) de suite, prochain essai dans 4 s");
    EXPECT_EQ(echecs.Textes.back(), echecs.Textes.front());  // told as any wrong login
    Maintenant += std::chrono::seconds(4);
    // A user who is no administrator logs in; the count stays, the next failure waits longer.
    TInviteEssai utilisateur;
    utilisateur.Reponses = {{"USR", "PASSE"}};
    EXPECT_EQ(SaisirConnexion(utilisateur, base, "", true, false, false), 3);
    EXPECT_EQ(GardeConnexionFenetre().EchecsDeSuite(), 3);
    TInviteEssai encore;
    encore.Reponses = {{"ADM", "FAUX"}};
    EXPECT_EQ(SaisirConnexion(encore, base, "", true, false, false), 0);
    EXPECT_EQ(GardeConnexionFenetre().Attente(), std::chrono::seconds(8));
    // An administrator's right password, even refused for the mode's rights, starts the count again: the
    // administrator of a profile, the supervisor, a user allowed to administer.
    for (const TReponse& administrateur :
         {TReponse{"PRO", "PASSE"}, TReponse{"KXF", "MAITRE"}, TReponse{"ADM", "SECRET"}}) {
        SCOPED_TRACE(administrateur.Code);
        Maintenant += std::chrono::seconds(300);
        TInviteEssai faux;
        faux.Reponses = {{"ZZZ", "X"}};
        EXPECT_EQ(SaisirConnexion(faux, base, "", true, false, false), 0);
        ASSERT_GT(GardeConnexionFenetre().EchecsDeSuite(), 0);
        Maintenant += std::chrono::seconds(300);
        TInviteEssai invite;
        invite.Reponses = {administrateur};
        std::string verifie;
        ControlerConnexionUtilisateur(invite, base, 6, kModeAffecte, false, verifie);
        EXPECT_EQ(GardeConnexionFenetre().EchecsDeSuite(), 0);
    }
}

// A refusal for the mode's rights or the connected planning is journaled with its reason; the password was
// right, so it is no failure for the guard.
TEST_F(ControleConnexionTest, RefusalsForRightsAreJournaledWithoutSlowingDown) {
    for (int i = 0; i < 4; ++i) {
        TInviteEssai invite;
        invite.Reponses = {{"USR", "PASSE"}};
        std::string code;
        EXPECT_FALSE(ControlerConnexionUtilisateur(invite, base, 5, 2, false, code));
    }
    EXPECT_EQ(GardeConnexionFenetre().Attente(), std::chrono::seconds(0));
    EXPECT_EQ(Journal.back(), "Connexion de USR refus\351e : pas administrateur");
    DefinirProfilServeurConnecte(6);
    TInviteEssai profil;
    profil.Reponses = {{"PRO", "PASSE"}};
    EXPECT_EQ(SaisirConnexion(profil, base, "", false, false, false), 0);
    EXPECT_EQ(Journal.back(), "Connexion de PRO refus\351e : aucun acc\350s au planning connect\351");
    DefinirProfilServeurConnecte(0);
    // A control character typed never reaches the journal as such.
    TInviteEssai controle;
    controle.Reponses = {{"A\nB", "X"}};
    SaisirConnexion(controle, base, "", true, false, false);
    EXPECT_EQ(Journal.back().rfind("Connexion de A?B refus", 0), 0u);
}

}  // namespace

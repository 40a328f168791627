#include "webserver/publishing/sessions/garde_mots_de_passe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Garde : public testing::Test {
  protected:
    void Creer(TReglagesGarde R) {
        garde = std::make_unique<TGardeMotsDePasse>(R, [this] { return maintenant; });
        garde->SurBlocage = [this](const std::string& t) { journal.push_back(t); };
        garde->NomCompte = [](const std::string& c) { return c == "ressource:7" ? "DUPONT Marie" : ""; };
    }
    void SetUp() override { Creer({}); }
    // One try: the guard's verdict; a try admitted with the wrong password counts as a failure.
    TAvisGarde Essayer(const std::string& Adresse, const std::string& Compte, bool Juste) {
        const TAvisGarde a = garde->Verifier(Adresse, Compte);
        if (a.Verdict == TVerdictGarde::Admis && !Juste) garde->Echec(Adresse, Compte);
        return a;
    }

    std::int64_t maintenant = 10'000;
    std::unique_ptr<TGardeMotsDePasse> garde;
    std::vector<std::string> journal;
};

// Each row: who tries after a guesser's run of failures, and the verdict. The guesser ("203.0.113.5") tries
// the wrong password on teacher 7 as fast as the guard lets it: every try admitted is a failure.
TEST_F(Garde, LeDevineurEstRalentiLeVraiUtilisateurEntre) {
    struct TCas {
        const char* Nom;
        int Echecs;             // failures of the guesser first
        std::int64_t Apres;     // seconds after its last failure
        const char* Adresse;    // who tries then
        const char* Compte;     // on which account
        TVerdictGarde Verdict;  // and what the guard says
        std::int64_t Secondes;
    };
    const TCas cas[] = {
        // The guesser's own delay doubles with its failures from the second on: 0, 1, 2, 4 s ...
        {"guesser after 1 failure (a typo), at once", 1, 0, "203.0.113.5", "ressource:7",
         TVerdictGarde::Admis, 0},
        {"guesser after 2 failures, at once", 2, 0, "203.0.113.5", "ressource:7", TVerdictGarde::Ralenti, 1},
        {"guesser after 2 failures, 1 s later", 2, 1, "203.0.113.5", "ressource:7", TVerdictGarde::Admis, 0},
        {"guesser after 4 failures", 4, 3, "203.0.113.5", "ressource:7", TVerdictGarde::Ralenti, 1},
        {"guesser on another account", 4, 3, "203.0.113.5", "ressource:8", TVerdictGarde::Ralenti, 1},
        // 6 failures of the account (past the 5 free ones): 1 s for the addresses that failed.
        {"another address, account under guessing", 6, 0, "198.51.100.1", "ressource:7", TVerdictGarde::Admis,
         0},
        // Blocked at its 10th failure: told so, with the time left.
        {"guesser blocked", 10, 5, "203.0.113.5", "ressource:7", TVerdictGarde::Bloque, 595},
        {"guesser blocked, any account", 10, 5, "203.0.113.5", "", TVerdictGarde::Bloque, 595},
        {"guesser's block over", 10, 600, "203.0.113.5", "ressource:7", TVerdictGarde::Admis, 0},
        // The real user from an address that has not failed always gets in, however many failures.
        {"real user from a fresh address", 10, 0, "192.0.2.44", "ressource:7", TVerdictGarde::Admis, 0},
        {"real user, fresh IPv6 address", 10, 0, "2001:db8:1::1", "ressource:7", TVerdictGarde::Admis, 0},
        {"another account, fresh address", 10, 0, "192.0.2.44", "ressource:8", TVerdictGarde::Admis, 0},
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Nom);
        Creer({});
        journal.clear();
        maintenant = 10'000;
        int echecs = 0;
        while (echecs < c.Echecs) {
            if (Essayer("203.0.113.5", "ressource:7", false).Verdict == TVerdictGarde::Admis) ++echecs;
            if (echecs < c.Echecs) ++maintenant;
        }
        maintenant += c.Apres;
        const TAvisGarde a = garde->Verifier(c.Adresse, c.Compte);
        EXPECT_EQ(a.Verdict, c.Verdict);
        EXPECT_EQ(a.Secondes, c.Secondes);
    }
}

// Many guessers, one failure each from fresh addresses: the account's failures slow each of them once it has
// failed, never the real user's fresh address; the journal names the teacher and the addresses.
TEST_F(Garde, ComptePrisPourCibleParDesMilliersDAdresses) {
    for (int i = 0; i < 200; ++i) {
        const std::string adresse = "10.0." + std::to_string(i / 250) + "." + std::to_string(i % 250);
        ASSERT_EQ(Essayer(adresse, "ressource:7", false).Verdict, TVerdictGarde::Admis) << i;
    }
    // 200 failures within the same second: an address that failed waits the longest delay.
    const TAvisGarde a = garde->Verifier("10.0.0.3", "ressource:7");
    EXPECT_EQ(a.Verdict, TVerdictGarde::Ralenti);
    EXPECT_EQ(a.Secondes, 60);
    EXPECT_EQ(garde->Verifier("192.0.2.1", "ressource:7").Verdict, TVerdictGarde::Admis);
    maintenant += 60;
    EXPECT_EQ(garde->Verifier("10.0.0.3", "ressource:7").Verdict, TVerdictGarde::Admis);
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0],
              "Compte DUPONT Marie : 6 \xE9"
              "checs de mot de passe en 600 s (adresses : 10.0.0.0, 10.0.0.1, 10.0.0.2, 10.0.0.3, 10.0.0.4, "
              "10.0.0.5) ; les essais des adresses en \xE9"
              "chec sont ralentis");
}

TEST_F(Garde, BlocageJournaliseAvecLesComptes) {
    TReglagesGarde r;
    r.MaxEchecs = 3;
    r.DelaiMaxSecondes = 0;  // no delay: the block alone
    Creer(r);
    garde->Echec("2001:db8:5:6:1::9", "ressource:7");
    garde->Echec("2001:db8:5:6:2::9", "onglet:5");
    EXPECT_EQ(garde->Verifier("2001:db8:5:6::1").Verdict, TVerdictGarde::Admis);
    garde->Echec("2001:db8:5:6:3::9", "ressource:7");
    // One /64: one key, blocked; another /64 is not.
    EXPECT_EQ(garde->Verifier("2001:db8:5:6::1").Verdict, TVerdictGarde::Bloque);
    EXPECT_EQ(garde->Verifier("2001:db8:5:7::1").Verdict, TVerdictGarde::Admis);
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0],
              "Adresse 2001:db8:5:6::/64 bloqu\xE9"
              "e pour 600 s apr\xE8s 3 \xE9"
              "checs de mot de passe en 600 s (comptes : onglet:5, DUPONT Marie)");
    // Failures while blocked are not counted: the block ends on time.
    garde->Echec("2001:db8:5:6::1", "ressource:7");
    maintenant += 600;
    EXPECT_EQ(garde->Verifier("2001:db8:5:6::1").Verdict, TVerdictGarde::Admis);
}

// Failures older than the window no longer count; 0 turns each counter off.
TEST_F(Garde, FenetreEtZeroPourArreter) {
    const struct {
        const char* Nom;
        int MaxEchecs;
        int SansDelai;
        TVerdictGarde Adresse;  // the guesser 5 s after 10 failures
        TVerdictGarde Compte;   // another address that failed on the account, 5 s after it
    } cas[] = {
        {"defaults", 10, 5, TVerdictGarde::Bloque, TVerdictGarde::Ralenti},
        // Its own failures no longer block it, but those of the account it guesses still slow it.
        {"address counter off", 0, 5, TVerdictGarde::Ralenti, TVerdictGarde::Ralenti},
        {"account counter off", 10, 0, TVerdictGarde::Bloque, TVerdictGarde::Admis},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        TReglagesGarde r;
        r.MaxEchecs = c.MaxEchecs;
        r.EchecsCompteSansDelai = c.SansDelai;
        Creer(r);
        maintenant = 10'000;
        garde->Echec("198.51.100.7", "ressource:7");
        maintenant += 100;  // its own delay is over
        for (int i = 0; i < 10; ++i)
            garde->Echec("203.0.113.5", "ressource:7");
        maintenant += 5;
        EXPECT_EQ(garde->Verifier("203.0.113.5", "ressource:7").Verdict, c.Adresse);
        EXPECT_EQ(garde->Verifier("198.51.100.7", "ressource:7").Verdict, c.Compte);
    }
    // Past the window the failures are forgotten.
    Creer({});
    for (int i = 0; i < 9; ++i)
        garde->Echec("203.0.113.5", "ressource:7");
    maintenant += 600;
    EXPECT_EQ(garde->Verifier("203.0.113.5", "ressource:7").Verdict, TVerdictGarde::Admis);
    garde->Echec("203.0.113.5", "ressource:7");
    maintenant += 1;
    EXPECT_EQ(garde->Verifier("203.0.113.5", "ressource:7").Verdict, TVerdictGarde::Admis);
}

// A flood of addresses failing once each: the tables forget what is older than the window.
TEST_F(Garde, MemoireBorneeSousUnFlot) {
    for (int i = 0; i < 20'000; ++i) {
        garde->Echec("10." + std::to_string(i / 65536) + "." + std::to_string(i / 256 % 256) + "." +
                         std::to_string(i % 256),
                     "ressource:" + std::to_string(i));
        if (i % 1000 == 999) maintenant += 601;
    }
    EXPECT_EQ(garde->Verifier("10.0.0.1", "ressource:1").Verdict, TVerdictGarde::Admis);
}

}  // namespace

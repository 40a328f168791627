/*
 * Tests the controller's rules against a recording platform whose timer only notes its calls and
 * whose clock moves only when the test moves it. Every controller built on the fixture's
 * EtatPlateforme writes into that one state, so starts are counted across controllers. Expiry is
 * simulated by calling SurExpiration through the controller pointer recorded at Installer. The
 * cases cover construction and destruction, changes and caps of the delay, which messages count,
 * expiry, the server controller's fall-back order, and which controller is in use.
 */
#include "app/fenetres/controleur_activite.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/fenetres/controleur_activite_serveur.h"

namespace controleur_activite_essai {

using namespace std::chrono_literals;

// The platform stand-in: a timer that only records, a clock the test moves.
struct EtatPlateforme {
    bool installe = false;
    bool enMarche = false;
    // Stays -1 until the first Demarrer, so a timer that never started shows.
    int intervalle = -1;
    // Counts every Demarrer over the state's whole life, across controllers.
    int demarrages = 0;
    IPlateformeActivite::TInstant maintenant{};
    // Set by Installer, so a test can call SurExpiration as the timer would.
    TControleurActiviteUtilisateur* controleur = nullptr;
};

class TPlateformeEssai : public IPlateformeActivite {
  public:
    // Holds a reference, so the state must outlive the platform; the fixture's member outlives the
    // controllers each test builds.
    explicit TPlateformeEssai(EtatPlateforme& Etat) : Etat_(Etat) {}
    void Installer(TControleurActiviteUtilisateur& Controleur) override {
        Etat_.installe = true;
        Etat_.controleur = &Controleur;
    }
    void Desinstaller() override { Etat_.installe = false; }
    void Demarrer(int Millisecondes) override {
        Etat_.enMarche = true;
        Etat_.intervalle = Millisecondes;
        ++Etat_.demarrages;
    }
    void Arreter() override { Etat_.enMarche = false; }
    bool EnMarche() const override { return Etat_.enMarche; }
    TInstant Maintenant() const override { return Etat_.maintenant; }

  private:
    EtatPlateforme& Etat_;
};

class TControleurEssai : public TControleurActiviteUtilisateur {
  public:
    explicit TControleurEssai(EtatPlateforme& Etat)
        : TControleurActiviteUtilisateur(std::make_unique<TPlateformeEssai>(Etat)) {}
    int Inactivites = 0;

  protected:
    // Counts the calls instead of acting, so tests can check how many times expiry fired.
    void SurInactivite() override { ++Inactivites; }
};

class ControleurActivite : public testing::Test {
  protected:
    // Starts the clock away from the default instant, so the times the tests compute differ from
    // an unset TInstant.
    void SetUp() override { Etat.maintenant = IPlateformeActivite::TInstant{} + 1000s; }
    // The countdown restarted by the last messages: counts the starts.
    int Demarrages() const { return Etat.demarrages; }

    EtatPlateforme Etat;
};

TEST_F(ControleurActivite, LifeAndDelay) {
    {
        TControleurEssai controleur(Etat);
        EXPECT_TRUE(Etat.installe);
        EXPECT_EQ(Etat.controleur, &controleur);
        EXPECT_EQ(TControleurActiviteUtilisateur::EnUsage(), &controleur);
        EXPECT_FALSE(controleur.CompteAReboursEnCours());  // created stopped
        EXPECT_EQ(controleur.DerniereActivite(), Etat.maintenant);

        // 180 s gives an interval of 180000 ms and a FinPrevue 180 s after now.
        controleur.DefinirDelai(180);
        EXPECT_TRUE(Etat.enMarche);
        EXPECT_EQ(Etat.intervalle, 180000);
        EXPECT_EQ(controleur.FinPrevue(), Etat.maintenant + 180s);
        // The same delay again keeps the countdown's course; another one restarts it.
        Etat.maintenant += 5s;
        // The same delay while running makes no new start, so FinPrevue keeps its old course.
        controleur.DefinirDelai(180);
        EXPECT_EQ(Demarrages(), 1);
        controleur.DefinirDelai(60);
        EXPECT_EQ(Demarrages(), 2);
        EXPECT_EQ(controleur.FinPrevue(), Etat.maintenant + 60s);

        // A delay of 0 stops the countdown without calling SurInactivite.
        controleur.DefinirDelai(0);
        EXPECT_FALSE(Etat.enMarche);
        EXPECT_EQ(controleur.Delai(), 0);
        EXPECT_EQ(controleur.Inactivites, 0);
        controleur.DefinirDelai(-3);
        EXPECT_FALSE(Etat.enMarche);
        // 2000000000 s is capped to INT_MAX / 1000 = 2147483 s, hence 2147483000 ms; the countdown
        // was stopped, so this starts it.
        controleur.DefinirDelai(2000000000);
        EXPECT_EQ(Etat.intervalle, 2147483000);
    }
    // Leaving the scope ran the destructor: the platform is uninstalled, the timer stopped, and no
    // controller is in use.
    EXPECT_FALSE(Etat.installe);
    EXPECT_FALSE(Etat.enMarche);
    EXPECT_EQ(TControleurActiviteUtilisateur::EnUsage(), nullptr);
}

TEST_F(ControleurActivite, WhatCountsAsActivity) {
    using G = TGenreMessageActivite;
    struct Message {
        G genre;
        int x, y;
        bool active;
        bool compte;
    };
    struct Cas {
        const char* nom;
        std::vector<Message> messages;
    } cas[] = {
        {"keys always",
         {{G::Touche, 0, 0, true, true}, {G::Touche, 0, 0, false, true}, {G::Touche, 0, 0, true, true}}},
        {"moves at one place count once",
         {{G::DeplacementSouris, 5, 7, true, true},
          {G::DeplacementSouris, 5, 7, true, false},
          {G::DeplacementSouris, 5, 8, true, true},
          {G::DeplacementSouris, 5, 8, true, false}}},
        {"moves in the background do not count",
         {{G::DeplacementSouris, 5, 7, false, false},
          {G::DeplacementSouris, 6, 7, false, false},
          {G::Touche, 0, 0, false, true},
          // A background move was not remembered: the same place counts once in front.
          {G::DeplacementSouris, 6, 7, true, true}}},
        {"other mouse messages always",
         {{G::DeplacementSouris, 1, 1, true, true},
          {G::AutreSouris, 1, 1, true, true},
          {G::AutreSouris, 1, 1, false, true},
          {G::DeplacementSouris, 1, 1, true, false}}},
    };
    // A fresh controller for each case resets the remembered position, while Demarrages keeps
    // counting across them; hence the test takes the difference before and after each message.
    for (const Cas& c : cas) {
        TControleurEssai controleur(Etat);
        controleur.DefinirDelai(30);
        for (std::size_t i = 0; i < c.messages.size(); ++i) {
            const Message& m = c.messages[i];
            const int avant = Demarrages();
            // The clock moves before each message, so a counted message must give a FinPrevue
            // exactly 30 s after that new now.
            Etat.maintenant += 1s;
            controleur.MessageRecu(m.genre, m.x, m.y, m.active);
            EXPECT_EQ(Demarrages() - avant, m.compte ? 1 : 0) << c.nom << " #" << i;
            if (m.compte) {
                EXPECT_EQ(controleur.FinPrevue(), Etat.maintenant + 30s) << c.nom << " #" << i;
            }
        }
    }
}

TEST_F(ControleurActivite, NothingCountsWhileStopped) {
    // No delay was set, so the timer never started and MessageRecu returns at once.
    TControleurEssai controleur(Etat);
    controleur.MessageRecu(TGenreMessageActivite::Touche);
    controleur.MessageRecu(TGenreMessageActivite::AutreSouris);
    EXPECT_EQ(Demarrages(), 0);
    EXPECT_FALSE(Etat.enMarche);
}

TEST_F(ControleurActivite, ExpiryCallsSurInactiviteOnceAndStops) {
    TControleurEssai controleur(Etat);
    controleur.DefinirDelai(10);
    // Calls what the timer's timeout would call.
    Etat.controleur->SurExpiration();
    EXPECT_EQ(controleur.Inactivites, 1);
    EXPECT_FALSE(controleur.CompteAReboursEnCours());
    // Stopped: messages no longer restart it.
    controleur.MessageRecu(TGenreMessageActivite::Touche);
    EXPECT_FALSE(controleur.CompteAReboursEnCours());
    EXPECT_EQ(controleur.Inactivites, 1);
}

TEST_F(ControleurActivite, TheServerFallsBackToTheLockedWindow) {
    std::vector<std::string> journal;
    TActionsInactivite actions{[&] { journal.push_back("annuler saisie"); },
                               [&] { journal.push_back("fermer fenetres"); }};
    // Explicit actions replace the windowed defaults, so no window or entry is touched.
    TControleurActiviteUtilisateurServeurHttp controleur(std::make_unique<TPlateformeEssai>(Etat), actions);
    EXPECT_EQ(TControleurActiviteUtilisateurServeurHttp::EnUsage(), &controleur);

    // Without a lock action the other steps still run.
    controleur.DefinirDelai(180);
    Etat.controleur->SurExpiration();
    EXPECT_EQ(journal, (std::vector<std::string>{"annuler saisie", "fermer fenetres"}));
    EXPECT_EQ(controleur.Delai(), 0);

    journal.clear();
    controleur.DefinirVerrouillage([&] {
        journal.push_back("verrouiller " + std::to_string(controleur.Delai()));
        // This check runs inside the lock: the delay is still 180 and the countdown still runs,
        // which shows that DefinirDelai(0) comes after the lock.
        EXPECT_TRUE(controleur.CompteAReboursEnCours());
    });
    controleur.DefinirDelai(180);
    Etat.controleur->SurExpiration();
    EXPECT_EQ(journal, (std::vector<std::string>{"annuler saisie", "fermer fenetres", "verrouiller 180"}));
    EXPECT_EQ(controleur.Delai(), 0);
    // Stopped both by DefinirDelai(0) and by SurExpiration.
    EXPECT_FALSE(Etat.enMarche);
}

TEST_F(ControleurActivite, OnlyTheLastBuiltIsInUse) {
    TControleurEssai premier(Etat);
    EtatPlateforme autre;
    {
        // Built on another state, so its starts do not mix with those of the first controller.
        TControleurEssai second(autre);
        EXPECT_EQ(TControleurActiviteUtilisateur::EnUsage(), &second);
        // The controller in use is not a server one, so the cast gives null.
        EXPECT_EQ(TControleurActiviteUtilisateurServeurHttp::EnUsage(), nullptr);
    }
    // Destroying the newer controller clears the one in use, even though the first still lives.
    EXPECT_EQ(TControleurActiviteUtilisateur::EnUsage(), nullptr);
}

}  // namespace controleur_activite_essai

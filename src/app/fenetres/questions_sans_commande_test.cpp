// The program's own questions against the inactivity lock, on the injected clock: the server's inactivity
// controller over a platform whose clock the test moves, the guard of the questions over a window that is
// only its lock, its connected user and its administrator check, and message boxes that only record.
#include "app/fenetres/questions_sans_commande.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/fenetres/controleur_activite_serveur.h"

namespace questions_sans_commande_essai {

using namespace std::chrono_literals;

// Every question the program asks in a run with a window, and what the inactivity lock does to it. The
// questions asked without a user's command (Origine Programme) go through AfficherQuestionSansCommande:
// the lock withdraws them unanswered and they wait, on the locked window, for an administrator's login.
// Those asked at a user's command are closed with the user's other windows: the command is not carried
// out (its question answers No). The login dialog the connection shows by itself asks only while no user
// is connected, that is on a locked window, where no countdown runs: the lock never reaches it.
enum class TOrigine { Programme, Commande };
enum class TEffetVerrou { RetireeAttendAdministrateur, FermeeNon, Aucun };

struct TQuestionProgramme {
    const char* Question;
    const char* Lieu;
    const char* Quand;
    TOrigine Origine;
    TEffetVerrou Verrou;
};

constexpr TQuestionProgramme kQuestions[] = {
    {"Des articles de la table <tag> n'ont pas pu etre charges... (Oui / Non)",
     "clientserver/data/net_xi.cpp PoursuivreLecture",
     "a base received: after a typed login, after the program's own login with the kept credentials "
     "(\"Se connecter\" on a locked window), the base asked again when another client's exclusive mode ends",
     TOrigine::Programme, TEffetVerrou::RetireeAttendAdministrateur},
    {"Identification (the login dialog: Valider / Annuler)", "app/fenetres/ecran_licence.cpp",
     "state 24, when no user is connected to the window (so the window is locked)", TOrigine::Programme,
     TEffetVerrou::Aucun},
    {"EcrHttpPrincipalDeconnexionPlanning (Oui / Non)", "app/fenetres/principale regles ChangerPlanning",
     "the user chooses another planning", TOrigine::Commande, TEffetVerrou::FermeeNon},
    {"deletion of a planning (Oui / Non)", "app/admin/plannings/liste_profils_serveur.cpp",
     "the user deletes a planning", TOrigine::Commande, TEffetVerrou::FermeeNon},
    {"changes of a user profile (Oui / Non)", "app/admin/droits/modele_profils_utilisateurs.cpp",
     "the user deletes or changes a profile", TOrigine::Commande, TEffetVerrou::FermeeNon},
    {"deletion of a user (Oui / Non)", "app/admin/utilisateurs/textes_admin_utilisateurs.cpp",
     "the user deletes a user", TOrigine::Commande, TEffetVerrou::FermeeNon},
};

// The platform of the controller: a timer that only records, the clock the test moves.
class TPlateformeHorloge : public IPlateformeActivite {
  public:
    explicit TPlateformeHorloge(TInstant& Maintenant) : maintenant_(Maintenant) {}
    void Installer(TControleurActiviteUtilisateur& Controleur) override { controleur_ = &Controleur; }
    void Desinstaller() override { controleur_ = nullptr; }
    void Demarrer(int Millisecondes) override {
        fin_ = maintenant_ + std::chrono::milliseconds(Millisecondes);
        enMarche_ = true;
    }
    void Arreter() override { enMarche_ = false; }
    bool EnMarche() const override { return enMarche_; }
    TInstant Maintenant() const override { return maintenant_; }
    // The time passes; the timer expires when its end is reached.
    void Avancer(std::chrono::seconds Duree) {
        maintenant_ += Duree;
        if (enMarche_ && maintenant_ >= fin_ && controleur_ != nullptr) controleur_->SurExpiration();
    }

  private:
    TInstant& maintenant_;
    TControleurActiviteUtilisateur* controleur_ = nullptr;
    TInstant fin_{};
    bool enMarche_ = false;
};

// The message boxes: each one shown runs PendantBoite (what happens while it waits for its user), then
// answers Reponse, or MR_Annuler when the windows were closed meanwhile (a box closed without a button).
class TBoitesEssai : public plateforme::TServicesInterfaceSansEcran {
  public:
    int AfficherMessage(const plateforme::TDemandeMessage& Demande) override {
        ++Affichees;
        Textes.push_back(Demande.Texte);
        Fermee = false;
        Ouverte = true;
        if (!PendantBoite.empty()) {
            auto action = std::move(PendantBoite.front());
            PendantBoite.pop_front();
            action();
        }
        Ouverte = false;
        return Fermee ? plateforme::MR_Annuler : Reponse;
    }
    void FermerFenetres() {
        if (Ouverte) Fermee = true;
    }

    std::deque<std::function<void()>> PendantBoite;
    int Reponse = plateforme::MR_Oui;
    int Affichees = 0;
    std::vector<std::string> Textes;
    bool Ouverte = false;
    bool Fermee = false;
};

// The window as the guard sees it: its lock, its connected user, its administrator check.
class THoteEssai : public IHoteQuestions {
  public:
    explicit THoteEssai(TBoitesEssai& Boites) : boites_(Boites) {}
    bool Verrouillee() override { return Utilisateur.empty(); }
    bool AdministrateurAccepte() override {
        ++Controles;
        return Utilisateur == "KXF";
    }
    int Afficher(const plateforme::TDemandeMessage& Demande) override { return boites_.AfficherMessage(Demande); }
    // A nested wait: what happens meanwhile, until something wakes it (the test fails when nothing would).
    void Attendre() override {
        ++Attentes;
        reveille_ = false;
        while (!reveille_) {
            if (PendantAttente.empty()) {
                ADD_FAILURE() << "the question waits and nothing comes";
                TGardeQuestions::EnUsage()->Abandonner();
                return;
            }
            auto action = std::move(PendantAttente.front());
            PendantAttente.pop_front();
            action();
        }
    }
    void Reveiller() override { reveille_ = true; }
    void SignalerAttente(const std::string& Question) override { Journal.push_back(Question); }

    std::string Utilisateur;
    std::deque<std::function<void()>> PendantAttente;
    std::vector<std::string> Journal;
    int Controles = 0;
    int Attentes = 0;

  private:
    TBoitesEssai& boites_;
    bool reveille_ = false;
};

class QuestionsSansCommande : public testing::Test {
  protected:
    QuestionsSansCommande()
        : Plateforme(new TPlateformeHorloge(Maintenant)),
          Controleur(std::unique_ptr<IPlateformeActivite>(Plateforme),
                     TActionsInactivite{[] {}, [this] { Boites.FermerFenetres(); },
                                        [] { RetirerQuestionsSansCommande(); }}) {
        // The window's lock: the user disconnected, the delay stopped (the rules' Verrouiller).
        Controleur.DefinirVerrouillage([this] { Connecter(""); });
    }

    // A person's login (or, with "", the lock): the window's hook of a change of user.
    void Connecter(const std::string& Code) {
        Hote.Utilisateur = Code;
        Controleur.DefinirDelai(Code.empty() ? 0 : 180);
        Garde.UtilisateurChange();
    }
    int Poser(bool SansCommande) {
        plateforme::TDemandeMessage d;
        d.Texte = "Des articles de la table .RLC n'ont pas pu \xEAtre charg\xE9s.\r\nVoulez-vous poursuivre ?";
        d.Genre = plateforme::GM_Confirmation;
        d.Boutons = plateforme::BM_Oui | plateforme::BM_Non;
        d.Immediat = true;
        d.SansCommande = SansCommande;
        return plateforme::ServicesInterface().AfficherMessage(d);
    }

    IPlateformeActivite::TInstant Maintenant = IPlateformeActivite::TInstant{} + 1000s;
    TPlateformeHorloge* Plateforme;
    TControleurActiviteUtilisateurServeurHttp Controleur;
    TBoitesEssai Boites;
    plateforme::TRemplacementServicesInterface Installation{Boites};
    THoteEssai Hote{Boites};
    TGardeQuestions Garde{Hote};
    TServicesQuestionsGardees Services{Garde};
};

const std::string kQuestionSurUneLigne =
    "Des articles de la table .RLC n'ont pas pu \xEAtre charg\xE9s.Voulez-vous poursuivre ?";

// Each question of the table asked while an administrator is at the unlocked window, who then walks away:
// the inactivity delay passes while its box waits.
TEST_F(QuestionsSansCommande, TheInactivityLockAnswersNoQuestionOfTheProgramsOwn) {
    for (const TQuestionProgramme& q : kQuestions) {
        SCOPED_TRACE(q.Question);
        Boites.Affichees = 0;
        Hote.Journal.clear();
        Connecter("KXF");
        if (q.Verrou == TEffetVerrou::Aucun) {
            // Shown only while nobody is connected: the window is locked and no countdown runs.
            Connecter("");
            Plateforme->Avancer(3600s);
            EXPECT_EQ(Hote.Utilisateur, "");
            EXPECT_EQ(Boites.Affichees, 0);
            continue;
        }
        int apresVerrou = -1;
        Boites.PendantBoite.push_back([&] {
            Plateforme->Avancer(179s);
            EXPECT_EQ(Hote.Utilisateur, "KXF");  // not yet
            Plateforme->Avancer(1s);
            EXPECT_EQ(Hote.Utilisateur, "");  // locked
            apresVerrou = Boites.Fermee ? plateforme::MR_Annuler : 0;
        });
        // The question withdrawn waits; an hour later an administrator logs in and answers it.
        Hote.PendantAttente.push_back([&] {
            EXPECT_TRUE(QuestionSansCommandeEnCours());
            Plateforme->Avancer(3600s);
            EXPECT_EQ(Boites.Affichees, 1);
        });
        Hote.PendantAttente.push_back([&] { Connecter("KXF"); });
        const int reponse = Poser(q.Origine == TOrigine::Programme);
        EXPECT_EQ(apresVerrou, plateforme::MR_Annuler);  // the lock closed the box
        if (q.Verrou == TEffetVerrou::RetireeAttendAdministrateur) {
            EXPECT_EQ(reponse, plateforme::MR_Oui);
            EXPECT_EQ(Boites.Affichees, 2);
            EXPECT_EQ(Hote.Journal, std::vector<std::string>{kQuestionSurUneLigne});
        } else {
            // At a user's command: closed with the user's windows, the command not carried out.
            EXPECT_EQ(reponse, plateforme::MR_Annuler);
            EXPECT_EQ(Boites.Affichees, 1);
            EXPECT_TRUE(Hote.Journal.empty());
            Hote.PendantAttente.clear();
        }
        EXPECT_FALSE(QuestionSansCommandeEnCours());
        EXPECT_TRUE(Boites.PendantBoite.empty());
    }
}

// The question comes to a locked window (the program logged in again by itself): it is not shown; a user
// who is no administrator unlocks, and it still waits; the administrator's login shows it. The journal says
// once that it waits.
TEST_F(QuestionsSansCommande, OnALockedWindowTheQuestionWaitsForAnAdministrator) {
    Hote.PendantAttente.push_back([&] {
        EXPECT_EQ(Boites.Affichees, 0);
        EXPECT_TRUE(QuestionSansCommandeEnCours());
        Plateforme->Avancer(3600s);
        Connecter("MAR");
    });
    Hote.PendantAttente.push_back([&] {
        EXPECT_EQ(Boites.Affichees, 0);
        // The user's session locks after its delay: the question still waits, unanswered.
        Plateforme->Avancer(180s);
        EXPECT_EQ(Hote.Utilisateur, "");
    });
    Hote.PendantAttente.push_back([&] { Connecter("KXF"); });
    Boites.Reponse = plateforme::MR_Non;
    EXPECT_EQ(Poser(true), plateforme::MR_Non);
    EXPECT_EQ(Boites.Affichees, 1);
    EXPECT_EQ(Hote.Attentes, 3);
    EXPECT_EQ(Hote.Controles, 2);  // MAR's and KXF's; none while locked
    EXPECT_EQ(Hote.Journal, std::vector<std::string>{kQuestionSurUneLigne});
    EXPECT_FALSE(QuestionSansCommandeEnCours());
}

// The link lost, or the program ending, while the question waits: it ends unanswered (the caller's No),
// and no box was shown. A question shown is not ended so: its box closes with the other windows.
TEST_F(QuestionsSansCommande, ALostLinkEndsAWaitingQuestionUnanswered) {
    Hote.PendantAttente.push_back([] { AbandonnerQuestionsSansCommande(); });
    EXPECT_EQ(Poser(true), plateforme::MR_Aucun);
    EXPECT_EQ(Boites.Affichees, 0);

    Connecter("KXF");
    Boites.PendantBoite.push_back([this] {
        AbandonnerQuestionsSansCommande();
        Boites.FermerFenetres();
    });
    EXPECT_EQ(Poser(true), plateforme::MR_Annuler);
    EXPECT_EQ(Boites.Affichees, 1);
    EXPECT_EQ(Hote.Attentes, 1);
}

// Without a guard (headless, or before the window) the calls that act on it do nothing.
TEST(QuestionsSansCommandeSansGarde, NothingHappensWithoutAGuard) {
    ASSERT_EQ(TGardeQuestions::EnUsage(), nullptr);
    RetirerQuestionsSansCommande();
    AbandonnerQuestionsSansCommande();
    EXPECT_FALSE(QuestionSansCommandeEnCours());
}

}  // namespace questions_sans_commande_essai

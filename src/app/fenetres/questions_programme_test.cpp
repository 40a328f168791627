// The program's own question on refused records against the inactivity lock, on the injected clock: the
// server's inactivity controller over a platform whose clock the test moves, a window that is only its lock
// and its connected user, and message boxes that only record.
//
// Every question, wait window and nested wait the program opens by itself (not at a user's command), and
// what holds while it shows. The replica's lock is never held while one waits for a person or for the
// network; the site's calls (the web server's workers, under the shared lock) answer throughout. "Modal
// while unlocked": a wait window takes the other windows' input only while the main window is unlocked
// (patience.h, DefinirAttentesModales), so the lock button always answers and reaches "Connexion".
//
//   what (where)                             when                          lock  silence check / step
//   inactivity     padlock question on refused records              after a base read, the lock   no    runs,
//   no verdict while  closes it: the reached (shown only
//     (net_xi RepondreQuestionsArticles-     released, before the state          its box shows / waits
//     setting        to an administrator Refuses)                               machine hears of the read
//     answers        at the unlocked
//                                                                                                                       window)
//   progress window "Lecture de la base"     base reception (event loop    no    runs / runs             runs
//   modal while unlocked
//     / transfer (global wait window)        runs); the read itself (no
//                                            event loop) under the lock,
//                                            hidden before the question
//   progress window of the base sent         at the server's demand,       no    - / -                   - -
//     (SurPreparerStream)                    synchronous, no event loop
//   connection wait window (state 20,        connecting (event loop runs)  no    runs / runs             runs
//   modal while unlocked
//     AfficherAttenteConnexion)
//   request wait window (AfficherAttente-    a request waiting for the     no    runs / runs runs, closes
//   modal while unlocked
//     Requete) and its nested wait           server's answer (nested loop,       (the request's delay    it
//     (AttendreReponse, AttendreEchange)     its delay or the link's end)        ends it)
//   self-closing messages (AfficherMessage-  shown from the idle queue     no    runs, no verdict while
//   closes it      reached after the
//     AvecDelai: silence, refused base,      (a nested modal loop)               it shows / waits lock
//     refused connection...)
//   "Identification" (state 24)              no user connected (so the     no    not armed / waits for   not
//   running    the dialog itself
//                                            window is locked)                   its answer (locked) logs in
//   information boxes (Message with no       a base not read, a link       no    runs, no verdict while
//   closes it      the box is modal:
//     delay: the base not read, the link     interrupted, a message of           it shows to a person closed
//     first (OK) interrupted, the server's message)     the server                          at the unlocked
//     window
//                                                                                / waits likewise; over
//                                                                                a locked window: runs /
//                                                                                runs
// "Step" is the connection state machine's: it takes no step while a box shows to a person at the window (the
// window's MessageEnCours), and a box over a locked window, where nobody who may answer it is, holds nothing.
//
// Every way they close, and what answers (the question on refused records / the program's other boxes and
// waits):
//   "Oui" / "Non" (the administrator): his answer ("réponse à la question") / OK;
//   a self-closing message's delay, the end of the wait's operation: - / closed, nothing waits on them;
//   Escape: the setting ("question fermée sans réponse") / closed (a wait window: its operation goes on);
//   the inactivity lock (every window but the main one closed, then locked): nothing; asked again as on a
//     locked window: the setting's Yes answers ("aucun administrateur connecté"), its No waits for an
//     administrator / closed, then the window locks;
//   another client's exclusive mode (the entry and the other windows closed): nothing, the question stays
//     shown / closed, the change waits for them (ModeExclusifEnAttente);
//   the link lost (the windows closed, the window locked at state 0): the setting at once, before any box
//     of the lost link ("aucun administrateur connecté"), shown or waiting; the base is not kept, the link
//     being gone / closed, the state machine stops (0, 1);
//   the program's end (the windows closed): the setting ("question fermée sans réponse"; waiting: its No) /
//     closed;
//   another base read while it shows or waits for an administrator: closed (its wait ended), nothing
//     journaled nor decided, the newer read alone decides the base (fiche_net_client.h) / -;
//   never shown (a locked window, or no administrator at the unlocked one): the setting at once ("aucun
//     administrateur connecté"); at No, with a window, it waits for an administrator to unlock (the lock
//     button answers while the connection holds; the state line and the journal say that it waits) and is
//     shown then / -.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/fenetres/controleur_activite_serveur.h"
#include "clientserver/data/net_base.h"
#include "clientserver/data/net_xi.h"
#include "platform/files/magasin_reglages.h"
#include "platform/interface_utilisateur_enregistreuse.h"

namespace questions_programme_essai {

using namespace std::chrono_literals;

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
// answers the next answer recorded, or MR_Annuler when the windows were closed meanwhile.
class TBoitesEssai : public plateforme::TInterfaceUtilisateurEnregistreuse {
  public:
    int AfficherMessage(const plateforme::TDemandeMessage& Demande) override {
        Fermee = false;
        Ouverte = true;
        if (PendantBoite) std::exchange(PendantBoite, nullptr)();
        Ouverte = false;
        const int reponse = TInterfaceUtilisateurEnregistreuse::AfficherMessage(Demande);
        return Fermee ? plateforme::MR_Annuler : reponse;
    }
    void FermerFenetres() {
        if (Ouverte) Fermee = true;
    }

    std::function<void()> PendantBoite;
    bool Ouverte = false;
    bool Fermee = false;
};

class QuestionsProgramme : public testing::Test {
  protected:
    QuestionsProgramme()
        : Plateforme(new TPlateformeHorloge(Maintenant)),
          Controleur(std::unique_ptr<IPlateformeActivite>(Plateforme),
                     TActionsInactivite{[] {}, [this] { Boites.FermerFenetres(); }}) {
        // The window's lock: the user disconnected, the delay stopped (the rules' Verrouiller).
        Controleur.DefinirVerrouillage([this] { Connecter(""); });
        // The window's check: an administrator at the unlocked window (KXF; MAR is a user of the planning).
        DefinirAdministrateurConnecte([this] { return Utilisateur == "KXF"; });
        std::filesystem::create_directories(Reglages);
        if (const char* avant = ::getenv(plateforme::kVariableReglagesMachine)) ReglagesAvant = avant;
        ::setenv(plateforme::kVariableReglagesMachine, Reglages.c_str(), 1);
        QuestionsArticlesRefuses().clear();
    }
    ~QuestionsProgramme() override {
        QuestionsArticlesRefuses().clear();
        DefinirAdministrateurConnecte({});
        DefinirAttenteAdministrateur({});
        if (ReglagesAvant)
            ::setenv(plateforme::kVariableReglagesMachine, ReglagesAvant->c_str(), 1);
        else
            ::unsetenv(plateforme::kVariableReglagesMachine);
        std::filesystem::remove_all(Reglages);
    }

    // A person's login (or, with "", the lock).
    void Connecter(const std::string& Code) {
        Utilisateur = Code;
        Controleur.DefinirDelai(Code.empty() ? 0 : 180);
    }

    std::optional<std::string> ReglagesAvant;
    const std::filesystem::path Reglages =
        std::filesystem::temp_directory_path() / ("questions_programme_" + std::to_string(::getpid()));
    IPlateformeActivite::TInstant Maintenant = IPlateformeActivite::TInstant{} + 1000s;
    TPlateformeHorloge* Plateforme;
    TControleurActiviteUtilisateurServeurHttp Controleur;
    TBoitesEssai Boites;
    std::string Utilisateur;
};

const std::string kQuestion =
    "Des articles de la table .RLC n'ont pas pu \xEAtre charg\xE9s.\r\nVoulez-vous poursuivre ?";
const std::string kQuestionSurUneLigne =
    "Des articles de la table .RLC n'ont pas pu \xEAtre charg\xE9s.Voulez-vous poursuivre ?";
const std::string kReglage = "AccepterArticlesRefuses : aucun administrateur connect\xE9";
const std::string kPersonne = "r\xE9ponse \xE0 la question";

// Who answers the question on refused records. Only an administrator connected to the unlocked window is
// shown it; otherwise (locked, or unlocked by a user who is no administrator) the setting answers at once,
// and nothing at all is shown (no question, no "rights insufficient" box). Shown, only his "Oui" or "Non"
// answers it: a box that closes otherwise, whoever closes it, takes the setting's answer, said to come from
// nobody left at the window when it locked meanwhile (the inactivity lock, the link lost; no wait for an
// administrator installed here) and from a question closed unanswered when it did not (the program's end
// closes the windows; Escape).
TEST_F(QuestionsProgramme, OnlyAnAdministratorAtTheWindowIsAskedOtherwiseTheSettingAnswers) {
    enum class TPendant { Rien, Inactivite, LiaisonPerdue, FenetresFermees };
    const std::string sansReponse =
        "AccepterArticlesRefuses : question ferm\xE9"
        "e sans r\xE9ponse";
    const struct {
        const char* Nom;
        const char* Utilisateur;
        const char* Reglage;  // nullptr: not written (Yes)
        int Reponse;          // the box's, when shown
        TPendant Pendant;
        bool Affichee;
        bool Oui;
        const std::string& Qui;
    } cas[] = {
        {"administrator, Oui", "KXF", "0", plateforme::MR_Oui, TPendant::Rien, true, true, kPersonne},
        {"administrator, Non", "KXF", "1", plateforme::MR_Non, TPendant::Rien, true, false, kPersonne},
        {"locked, setting absent", "", nullptr, plateforme::MR_Non, TPendant::Rien, false, true, kReglage},
        {"locked, setting 0", "", "0", plateforme::MR_Oui, TPendant::Rien, false, false, kReglage},
        {"unlocked by MAR, setting 1", "MAR", "1", plateforme::MR_Non, TPendant::Rien, false, true, kReglage},
        {"unlocked by MAR, setting non", "MAR", "non", plateforme::MR_Oui, TPendant::Rien, false, false,
         kReglage},
        {"inactivity lock while shown, setting 1", "KXF", "1", plateforme::MR_Non, TPendant::Inactivite, true,
         true, kReglage},
        {"inactivity lock while shown, setting 0", "KXF", "0", plateforme::MR_Oui, TPendant::Inactivite, true,
         false, kReglage},
        {"link lost while shown, setting 1", "KXF", "1", plateforme::MR_Oui, TPendant::LiaisonPerdue, true,
         true, kReglage},
        {"link lost while shown, setting 0", "KXF", "0", plateforme::MR_Oui, TPendant::LiaisonPerdue, true,
         false, kReglage},
        {"windows closed while shown (program's end), setting absent", "KXF", nullptr, plateforme::MR_Non,
         TPendant::FenetresFermees, true, true, sansReponse},
        {"windows closed while shown (program's end), setting 0", "KXF", "0", plateforme::MR_Oui,
         TPendant::FenetresFermees, true, false, sansReponse},
        {"Escape, setting 1", "KXF", "1", plateforme::MR_Annuler, TPendant::Rien, true, true, sansReponse},
        {"Escape, setting faux", "KXF", "faux", plateforme::MR_Annuler, TPendant::Rien, true, false,
         sansReponse},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        Boites.Vider();
        Connecter(c.Utilisateur);
        if (c.Reglage != nullptr)
            ASSERT_TRUE(plateforme::EcrireTexteReglage(plateforme::EPorteeReglages::Machine,
                                                       kCleReglagesReseau, kReglageAccepterArticlesRefuses,
                                                       c.Reglage));
        if (c.Affichee) Boites.RepondreProchain(c.Reponse);  // a box not shown leaves no answer queued
        if (c.Pendant == TPendant::Inactivite)
            Boites.PendantBoite = [this] {
                Plateforme->Avancer(179s);
                EXPECT_EQ(Utilisateur, "KXF");  // not yet
                Plateforme->Avancer(1s);
                EXPECT_EQ(Utilisateur, "");  // locked
            };
        if (c.Pendant == TPendant::LiaisonPerdue)
            Boites.PendantBoite = [this] {
                Boites.FermerFenetres();
                Connecter("");  // the lost link locks the window too
            };
        if (c.Pendant == TPendant::FenetresFermees) Boites.PendantBoite = [this] { Boites.FermerFenetres(); };
        QuestionsArticlesRefuses() = {{kQuestion, ".RLC"}};
        EXPECT_EQ(RepondreQuestionsArticlesRefuses(), c.Oui);
        EXPECT_EQ(Boites.Messages().size(), c.Affichee ? 1u : 0u);
        EXPECT_EQ(Boites.Journal(), std::vector<std::string>{kQuestionSurUneLigne + " -> " +
                                                             (c.Oui ? "Oui" : "Non") + " (" + c.Qui + ")"});
        EXPECT_TRUE(QuestionsArticlesRefuses().empty());
        EXPECT_FALSE(Boites.PendantBoite);
        // Answered: nothing is left waiting; a later login shows nothing.
        Boites.Vider();
        Connecter("KXF");
        Plateforme->Avancer(10s);
        EXPECT_TRUE(Boites.Evenements().empty());
        Connecter("");
        // A setting not written for the next case.
        std::filesystem::remove_all(Reglages);
        std::filesystem::create_directories(Reglages);
    }
}

// The setting answering No while nobody at the window may answer: the question waits for an administrator
// (the window's wait, here one that runs what happens meanwhile and then says whether one is connected) and
// is asked once one is; a wait that ends without one (the link lost, the program's end, a user who is no
// administrator) leaves the setting's No; a Yes answers at once, without waiting. A newer base read begun
// while the question waits for an administrator or shows its box (DepasserQuestionsArticlesRefuses, as the
// client data module calls it before each base read) makes it void: its wait ends, its box (closed by the
// module) answers nothing, nothing is journaled and the answer leaves the base to the newer read (true).
TEST_F(QuestionsProgramme, TheSettingsNoWaitsForAnAdministratorAndANewerReadVoidsTheQuestion) {
    const std::string non = kQuestionSurUneLigne + " -> Non (";
    const std::string oui = kQuestionSurUneLigne + " -> Oui (";
    const struct {
        const char* Nom;
        const char* Utilisateur;  // connected before the question
        const char* Reglage;
        std::function<void()> PendantAttente;  // nullptr: no wait expected
        bool DepasseeSousLaBoite;              // a newer read while the box shows
        int Reponse;                           // the box's, when shown
        bool Affichee, Oui;
        std::string Journal;  // the decision's line; empty: none
    } cas[] = {
        {"locked, setting 1: at once", "", "1", nullptr, false, 0, false, true, oui + kReglage + ")"},
        {"locked, setting 0: the administrator unlocks, Oui", "", "0", [this] { Connecter("KXF"); }, false,
         plateforme::MR_Oui, true, true, oui + kPersonne + ")"},
        {"unlocked by MAR, setting 0: the administrator comes, Non", "MAR", "0", [this] { Connecter("KXF"); },
         false, plateforme::MR_Non, true, false, non + kPersonne + ")"},
        {"locked, setting 0: MAR unlocks, the link is lost", "", "0", [this] { Connecter("MAR"); }, false, 0,
         false, false, non + kReglage + ")"},
        {"locked, setting 0: the program ends", "", "0", [] {}, false, 0, false, false, non + kReglage + ")"},
        {"locked, setting 0: a newer read while it waits", "", "0",
         [] { DepasserQuestionsArticlesRefuses(); }, false, 0, false, true, ""},
        {"administrator, setting 0: a newer read while the box shows", "KXF", "0", nullptr, true,
         plateforme::MR_Non, true, true, ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        Boites.Vider();
        Connecter(c.Utilisateur);
        ASSERT_TRUE(plateforme::EcrireTexteReglage(plateforme::EPorteeReglages::Machine, kCleReglagesReseau,
                                                   kReglageAccepterArticlesRefuses, c.Reglage));
        int attentes = 0;
        DefinirAttenteAdministrateur([&](const std::function<bool()>& Depassee) {
            ++attentes;
            if (c.PendantAttente) c.PendantAttente();
            return Utilisateur == "KXF" && !Depassee();
        });
        if (c.Affichee) Boites.RepondreProchain(c.Reponse);
        if (c.DepasseeSousLaBoite)
            Boites.PendantBoite = [this] {
                DepasserQuestionsArticlesRefuses();
                Boites.FermerFenetres();
            };
        QuestionsArticlesRefuses() = {{kQuestion, ".RLC"}};
        EXPECT_EQ(RepondreQuestionsArticlesRefuses(), c.Oui);
        EXPECT_EQ(attentes, c.PendantAttente ? 1 : 0);
        EXPECT_EQ(Boites.Messages().size(), c.Affichee ? 1u : 0u);
        EXPECT_EQ(Boites.Journal(),
                  c.Journal.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.Journal});
        EXPECT_FALSE(QuestionArticlesRefusesAffichee());
        EXPECT_TRUE(QuestionsArticlesRefuses().empty());
        DefinirAttenteAdministrateur({});
        Connecter("");
    }
}

// With a wait for an administrator installed (the window's: it says in the journal that it waits): the
// inactivity lock that closes the box shown answers nothing, the setting's No waits for an administrator and
// the question shows again once one has unlocked; the link lost (ConclureQuestionsArticlesRefuses, as the
// client data module calls it first) answers the question shown or waiting at once, by its setting, before
// its box or wait has ended.
TEST_F(QuestionsProgramme, TheInactivityLockLeavesTheQuestionToAnAdministratorAndTheLostLinkAnswersAtOnce) {
    const std::string attente = kQuestionSurUneLigne + " -> en attente d'un administrateur";
    const std::string non = kQuestionSurUneLigne + " -> Non (" + kReglage + ")";
    const struct {
        const char* Nom;
        const char* Utilisateur;  // connected before the question
        std::function<void()> PendantBoite, PendantAttente;
        std::vector<int> Reponses;  // of the boxes shown, in order
        int Attentes;
        bool Oui;
        std::vector<std::string> Journal;
    } cas[] = {
        {"inactivity lock while shown, setting 0: the administrator unlocks, Oui",
         "KXF",
         [this] { Plateforme->Avancer(180s); },
         [this] { Connecter("KXF"); },
         {plateforme::MR_Non, plateforme::MR_Oui},
         1,
         true,
         {attente, kQuestionSurUneLigne + " -> Oui (" + kPersonne + ")"}},
        {"link lost while shown",
         "KXF",
         [this, non] {
             ConclureQuestionsArticlesRefuses();
             EXPECT_EQ(Boites.Journal(), std::vector<std::string>{non});
             Boites.FermerFenetres();
             Connecter("");
         },
         nullptr,
         {plateforme::MR_Oui},
         0,
         false,
         {non}},
        {"link lost while it waits",
         "",
         nullptr,
         [this, attente, non] {
             ConclureQuestionsArticlesRefuses();
             EXPECT_EQ(Boites.Journal(), (std::vector<std::string>{attente, non}));
             Connecter("KXF");
         },
         {},
         1,
         false,
         {attente, non}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        Boites.Vider();
        Connecter(c.Utilisateur);
        ASSERT_TRUE(plateforme::EcrireTexteReglage(plateforme::EPorteeReglages::Machine, kCleReglagesReseau,
                                                   kReglageAccepterArticlesRefuses, "0"));
        int attentes = 0;
        DefinirAttenteAdministrateur([&](const std::function<bool()>& Fin) {
            ++attentes;
            JournaliserAttenteAdministrateur();
            if (c.PendantAttente) c.PendantAttente();
            return Utilisateur == "KXF" && !Fin();
        });
        for (const int r : c.Reponses)
            Boites.RepondreProchain(r);
        Boites.PendantBoite = c.PendantBoite;
        QuestionsArticlesRefuses() = {{kQuestion, ".RLC"}};
        EXPECT_EQ(RepondreQuestionsArticlesRefuses(), c.Oui);
        EXPECT_EQ(attentes, c.Attentes);
        EXPECT_EQ(Boites.Messages().size(), c.Reponses.size());
        EXPECT_EQ(Boites.Journal(), c.Journal);
        EXPECT_FALSE(QuestionArticlesRefusesAffichee());
        EXPECT_TRUE(QuestionsArticlesRefuses().empty());
        Boites.PendantBoite = nullptr;
        DefinirAttenteAdministrateur({});
        Connecter("");
    }
}

}  // namespace questions_programme_essai

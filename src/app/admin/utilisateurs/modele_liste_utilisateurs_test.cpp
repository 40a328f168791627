// The users frame's model without widgets, over the test user base as the server sends it and the recording
// stand-in of the server: rows, cells, the rights of the logged-in user, the requests each entry sends, and
// the rows following the server's orders.
#include "app/admin/utilisateurs/modele_liste_utilisateurs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/admin/utilisateurs/abonnement_base_utilisateurs.h"
#include "app/admin/utilisateurs/essai_utilisateurs_admin_test.h"
#include "app/admin/utilisateurs/textes_admin_utilisateurs.h"
#include "clientserver/codec/codage.h"
#include "clientserver/codec/protocole.h"
#include "clientserver/userbase/essai_base_utilisateurs_test.h"
#include "ui/dialogs/messages/regles_message_krn.h"
#include "ui/module_francais_essai_test.h"

namespace {

using essai_utilisateurs::MessagesEssai;
using essai_utilisateurs::ReponseQuestionEssai;

// Turns a scrambled password form back into its text through TMotDePasse, so the tests can compare
// what a request carried with what was typed; PasswordEntries applies it to the MotDePasseCode of
// the first request the server recorded.
std::string DecoderListeUtilisateurs(const std::string& Code) {
    TMotDePasse m;
    m.SetTexteCode(Code);
    return m.LireTexte();
}

// Users 1 KXF, 2 HWK (guest), 3 BLO, 4 ADM (administers 5), 5 CON (assigned to 5), 6 VID (no name, no
// password).
class ModeleListeUtilisateurs : public testing::Test {
  protected:
    // The module is read once for the suite: its texts are what the messages are compared with.
    static void SetUpTestSuite() { Francais = new TModuleFrancaisEssai; }
    // Deletes the module built once in SetUpTestSuite and resets the static pointer, so it never
    // points at a freed module once the suite has run.
    static void TearDownTestSuite() {
        delete Francais;
        Francais = nullptr;
    }
    // Every test starts from Recharger's base and server, with the codec set up before the base is
    // filled.
    void SetUp() override {
        InitialiserCodage();
        Recharger();
    }
    // A fresh user base as the server sends it, and a fresh server (no model may remain).
    void Recharger() {
        // The server was built over the current base, so it is destroyed before that base is
        // replaced; models also hold references to both, which is why none may outlive this call.
        ServeurPtr.reset();
        BasePtr = std::make_unique<TBaseUtilisateurs>();
        ServeurPtr = std::make_unique<essai_utilisateurs::TServeurEssai>(*BasePtr);
        // Adds user 6 VID with its name cleared and an empty password to the extended scenario:
        // the row where TexteFantome falls back to the code, the mask is empty and LigneSuivante
        // stops.
        auto s = essai_base::ScenarioEtendu();
        auto vide = essai_base::Utilisateur(6, "VID", false, "");
        vide.Nom.clear();
        s.Utilisateurs.push_back(vide);
        essai_base::Recevoir(*BasePtr, s);
        // Loading the base may not count as a message, so the record is emptied here;
        // confirmations answer 6 (Yes) unless a case sets another answer.
        MessagesEssai().clear();
        ReponseQuestionEssai() = 6;
    }
    TBaseUtilisateurs& Base() { return *BasePtr; }
    essai_utilisateurs::TServeurEssai& Serveur() { return *ServeurPtr; }
    // Builds a model logged in as Connecte over the current base and server; every SurChangement
    // call adds one to Changements, which RowsFollowTheServersOrders counts.
    std::unique_ptr<TModeleListeUtilisateurs> Modele(const char* Connecte) {
        auto m = std::make_unique<TModeleListeUtilisateurs>(Base(), Serveur(), Connecte);
        m->SurChangement = [this] { ++Changements; };
        return m;
    }
    // The codes in list order, used both to check the ordering and to prove that a refused request
    // left the rows as they were.
    static std::vector<std::string> Codes(const TModeleListeUtilisateurs& M) {
        std::vector<std::string> c;
        for (int i = 0; i < M.Nombre(); ++i) c.push_back(M.Ligne(i).Code);
        return c;
    }
    // Linear search by code, -1 when absent; unlike the model's IndexDe, which searches by user
    // number.
    static int Index(const TModeleListeUtilisateurs& M, const char* Code) {
        for (int i = 0; i < M.Nombre(); ++i)
            if (M.Ligne(i).Code == Code) return i;
        return -1;
    }
    // The text of the last recorded message, empty when none; streamed into failed expectations so
    // an unexpected message is shown.
    std::string DernierMessage() const { return MessagesEssai().empty() ? std::string() : MessagesEssai().back().Texte; }

    static TModuleFrancaisEssai* Francais;
    essai_utilisateurs::TMessagesEssai Messages;
    std::unique_ptr<TBaseUtilisateurs> BasePtr;
    std::unique_ptr<essai_utilisateurs::TServeurEssai> ServeurPtr;
    int Changements = 0;
};

TModuleFrancaisEssai* ModeleListeUtilisateurs::Francais = nullptr;

// Expected order ADM, BLO, CON, KXF, VID: the guest HWK is left out. VID has no password, so its
// mask is empty, and no name, so its dragged text is its code.
TEST_F(ModeleListeUtilisateurs, RowsInCodeOrderWithoutTheGuest) {
    auto m = Modele("KXF");
    EXPECT_TRUE(m->SuperviseurConnecte());
    EXPECT_EQ(Codes(*m), (std::vector<std::string>{"ADM", "BLO", "CON", "KXF", "VID"}));
    EXPECT_EQ(m->Masque(Index(*m, "BLO")), "*");
    EXPECT_EQ(m->Masque(Index(*m, "VID")), "");
    EXPECT_EQ(m->TexteFantome(Index(*m, "BLO")), "Bloqu\xE9");
    EXPECT_EQ(m->TexteFantome(Index(*m, "VID")), "VID");
    EXPECT_FALSE(Modele("ADM")->SuperviseurConnecte());
}

// The empty text and the sentinel both mask to nothing; 40 characters give 40 stars, so the mask
// is not cut to the 12-character password limit.
TEST_F(ModeleListeUtilisateurs, PasswordMaskHasOneStarPerCharacter) {
    const std::string sentinelle = ReglagesProtocole().SentinelleMotDePasse;
    const struct {
        std::string Decode, Masque;
    } cas[] = {{"", ""}, {sentinelle, ""}, {"A", "*"}, {"SECRET", "******"}, {"ABCDEFGHIJKL", "************"},
               {std::string(40, 'x'), std::string(40, '*')}};
    for (const auto& c : cas) EXPECT_EQ(TModeleListeUtilisateurs::MasqueMotDePasse(c.Decode), c.Masque) << c.Decode;
}

// Typing "hwk" is refused as a duplicate although the guest is not listed, so the duplicate check
// covers users the rows leave out. "bLo" on BLO normalises to the code it already has and sends
// nothing, and the empty creation entry sends nothing and tells nothing. The second creation case
// checks upper-casing on a byte above ASCII.
TEST_F(ModeleListeUtilisateurs, CodeEntries) {
    const struct {
        const char* Connecte;
        const char* Ligne;  // nullptr: the creation line
        std::string Tape;
        std::vector<std::string> Operations;
        const char* CodeEnvoye;  // of the last ModifierUtilisateur
        const char* Message;     // key of the message, nullptr for none
    } cas[] = {
        // A new user: created upper-cased and cut to 3, then sent again without the administrator flag.
        {"KXF", nullptr, "nouv", {"CreerUtilisateur", "ModifierUtilisateur"}, "NOU", nullptr},
        {"ADM", nullptr, "z\xE9", {"CreerUtilisateur", "ModifierUtilisateur"}, "Z\xC9", nullptr},
        {"KXF", nullptr, "blo", {}, nullptr, "ListeUtilisateursEcrAdminLoginDejaExistant"},
        {"KXF", nullptr, "hwk", {}, nullptr, "ListeUtilisateursEcrAdminLoginDejaExistant"},
        {"KXF", nullptr, "", {}, nullptr, nullptr},
        {"KXF", "BLO", "xyz", {"ModifierUtilisateur"}, "XYZ", nullptr},
        {"KXF", "BLO", "adm", {}, nullptr, "ListeUtilisateursEcrAdminLoginDejaExistant"},
        {"KXF", "BLO", "bLo", {}, nullptr, nullptr},
        {"KXF", "KXF", "abc", {}, nullptr, "ListeUtilisateursEcrAdminModifCodeUtilImpossible"},
    };
    // Each case reloads, so the requests and messages of one case never reach the next; the model
    // of the previous case is already destroyed at the end of its iteration.
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.Ligne ? c.Ligne : "creation") + " <- " + c.Tape);
        Recharger();
        auto m = Modele(c.Connecte);
        m->ValiderCode(c.Ligne ? Index(*m, c.Ligne) : -1, c.Tape);
        EXPECT_EQ(Serveur().Operations(), c.Operations);
        if (c.CodeEnvoye) {
            ASSERT_FALSE(Serveur().Requetes.empty());
            EXPECT_EQ(Serveur().Requetes.back().Utilisateur.Code, c.CodeEnvoye);
            // Only the creation line's last request must have PeutAdministrer cleared; for an
            // existing row c.Ligne is set and the expression is false whatever was sent.
            EXPECT_FALSE(Serveur().Requetes.back().Utilisateur.PeutAdministrer && !c.Ligne);
            // The model does not write the row itself: it appears only because the test server
            // applied the request and the base notified the model.
            EXPECT_GE(Index(*m, c.CodeEnvoye), 0) << "the row follows the server's order";
        }
        if (c.Message) {
            ASSERT_EQ(MessagesEssai().size(), 1u);
            // rfind with position 0 checks that the message begins with the key's text, leaving
            // room for a suffix such as " '<name>' !"; the next line rules out an empty
            // translation, which would match any message.
            EXPECT_EQ(MessagesEssai()[0].Texte.rfind(TraductionAdmin(c.Message), 0), 0u) << MessagesEssai()[0].Texte;
            EXPECT_FALSE(TraductionAdmin(c.Message).empty());
        } else {
            EXPECT_TRUE(MessagesEssai().empty()) << DernierMessage();
        }
    }
}

// 16 typed characters send the first 12; ADM may set CON's password but not the supervisor's; an
// entry equal to the current password once upper-cased sends nothing.
TEST_F(ModeleListeUtilisateurs, PasswordEntries) {
    const std::string sentinelle = ReglagesProtocole().SentinelleMotDePasse;
    const struct {
        const char* Connecte;
        const char* Ligne;
        std::string Tape;
        const char* Envoye;  // decoded password sent, nullptr: nothing sent
        std::string Masque;  // of the row afterwards
    } cas[] = {
        {"KXF", "BLO", "", sentinelle.c_str(), ""},  // erased: the sentinel stored, nothing shown
        {"KXF", "BLO", "nouveau", "NOUVEAU", "*******"},
        {"KXF", "BLO", "abcdefghijklmnop", "ABCDEFGHIJKL", "************"},
        {"KXF", "BLO", "X", nullptr, "*"},     // unchanged once upper-cased
        {"KXF", "VID", "", nullptr, ""},       // already empty
        {"KXF", "KXF", "autre", "AUTRE", "*****"},
        {"ADM", "KXF", "autre", nullptr, "******"},  // only the supervisor changes his password
        {"ADM", "CON", "c", "C", "*"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.Connecte) + " " + c.Ligne + " <- " + c.Tape);
        Recharger();
        auto m = Modele(c.Connecte);
        const int i = Index(*m, c.Ligne);
        // RefuserSaisie is asked first, as the frame does before opening an entry, so the
        // ADM-on-KXF case is stopped there and its message comes from the refusal.
        if (!m->RefuserSaisie(EColonneUtilisateurs::MotDePasse, i)) m->ValiderMotDePasse(i, c.Tape);
        if (c.Envoye) {
            ASSERT_EQ(Serveur().Operations(), (std::vector<std::string>{"ModifierUtilisateur"}));
            EXPECT_EQ(DecoderListeUtilisateurs(Serveur().Requetes[0].Utilisateur.MotDePasseCode), c.Envoye);
        } else {
            EXPECT_TRUE(Serveur().Requetes.empty());
        }
        EXPECT_EQ(m->Masque(Index(*m, c.Ligne)), c.Masque);
        // The entry starts from the decoded password, the sentinel shown as empty.
        const std::string initial = m->TexteInitial(EColonneUtilisateurs::MotDePasse, Index(*m, c.Ligne));
        // The initial text has as many characters as the mask, so after an erase the entry starts
        // empty instead of showing the sentinel.
        EXPECT_EQ(initial.size(), c.Masque.size());
        EXPECT_NE(initial, sentinelle);
        // Only the refusal of the supervisor's password is told.
        EXPECT_EQ(MessagesEssai().size(), std::string(c.Connecte) == "ADM" && std::string(c.Ligne) == "KXF" ? 1u : 0u);
    }
}

// ADM administers server 5, so its flag cannot be cleared; CON and BLO start without it, so
// toggling sends 1. ADM may toggle BLO's lock but not any administrator flag.
TEST_F(ModeleListeUtilisateurs, AdministratorFlagAndLock) {
    const struct {
        const char* Connecte;
        const char* Ligne;
        bool Verrou;  // the lock column, else the administrator column
        int Envoye;   // -1 nothing sent, else the value sent
        const char* Message;
    } cas[] = {
        {"KXF", "ADM", false, -1, "ListeUtilisateursEcrAdminUtilisateurEstAdministrateurDAuMoinsUnServeur"},
        {"KXF", "CON", false, 1, nullptr},
        {"KXF", "BLO", false, 1, nullptr},
        {"KXF", "KXF", false, -1, "ListeUtilisateursEcrAdminSuperviseurToujoursAdministrateur"},
        {"ADM", "CON", false, -1, "ListeUtilisateursEcrAdminSeulSuperviseurAutoriseAdministrateur"},
        {"ADM", "BLO", true, 1, nullptr},
        {"KXF", "KXF", true, -1, "ListeUtilisateursEcrAdminModifMDPModifiableUtilImpossible"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.Connecte) + " " + c.Ligne + (c.Verrou ? " lock" : " administrator"));
        Recharger();
        // The server records requests without applying them, so the rows stay as loaded and each
        // case sees at most the one request its toggle sent.
        Serveur().Appliquer = false;
        auto m = Modele(c.Connecte);
        const int i = Index(*m, c.Ligne);
        if (c.Verrou)
            m->BasculerModifiable(i);
        else
            m->BasculerAdministrateur(i);
        if (c.Envoye < 0) {
            EXPECT_TRUE(Serveur().Requetes.empty());
        } else {
            ASSERT_EQ(Serveur().Requetes.size(), 1u);
            const TUtilisateur& u = Serveur().Requetes[0].Utilisateur;
            // Checks the toggled field of the recorded user, then that the request names the row's
            // user by code.
            EXPECT_EQ(c.Verrou ? u.MotDePasseModifiable : u.PeutAdministrer, c.Envoye == 1);
            EXPECT_EQ(u.Code, c.Ligne);
        }
        if (c.Message) {
            ASSERT_EQ(MessagesEssai().size(), 1u);
            EXPECT_EQ(MessagesEssai()[0].Texte.rfind(TraductionAdmin(c.Message), 0), 0u);
            EXPECT_FALSE(TraductionAdmin(c.Message).empty());
        } else {
            EXPECT_TRUE(MessagesEssai().empty()) << DernierMessage();
        }
    }
    // The refusal names the user: "..." '<name>' !
    Recharger();
    // Index 3 in ADM, BLO, CON, KXF, VID is KXF, so this toggles the supervisor's own lock flag,
    // refused with his name appended.
    Modele("KXF")->BasculerModifiable(3);
    ASSERT_EQ(MessagesEssai().size(), 1u);
    EXPECT_EQ(MessagesEssai()[0].Texte,
              TraductionAdmin("ListeUtilisateursEcrAdminModifMDPModifiableUtilImpossible") + " 'Superviseur' !");
}

// A 40-character name is sent cut to 32 and the row shows the cut name once the server applied it;
// the supervisor's name is refused, so the request count stays at 1.
TEST_F(ModeleListeUtilisateurs, NamesAndTheSupervisorsRow) {
    auto m = Modele("KXF");
    m->ValiderNom(Index(*m, "BLO"), std::string(40, 'n'));
    ASSERT_EQ(Serveur().Requetes.size(), 1u);
    EXPECT_EQ(Serveur().Requetes[0].Utilisateur.Nom, std::string(32, 'n'));
    EXPECT_EQ(m->Ligne(Index(*m, "BLO")).Nom, std::string(32, 'n'));
    m->ValiderNom(Index(*m, "KXF"), "Autre");
    EXPECT_EQ(Serveur().Requetes.size(), 1u);
    EXPECT_EQ(DernierMessage(), TraductionAdmin("ListeUtilisateursEcrAdminModifNomUtilImpossible") + " 'Superviseur' !");
}

// One letter per column, x when modifiable: the supervisor may change only his own password on his
// row; ADM may change every cell of BLO but the administrator flag, and no cell of KXF.
TEST_F(ModeleListeUtilisateurs, CellsTheLoggedInUserMayNotChange) {
    using E = EColonneUtilisateurs;
    const E colonnes[] = {E::Code, E::Nom, E::Administrateur, E::MotDePasse, E::Verrou};
    const struct {
        const char* Connecte;
        const char* Ligne;
        const char* Modifiables;  // one letter per column
    } cas[] = {
        {"KXF", "KXF", "...x."}, {"KXF", "BLO", "xxxxx"}, {"ADM", "KXF", "....."}, {"ADM", "BLO", "xx.xx"},
    };
    for (const auto& c : cas) {
        auto m = Modele(c.Connecte);
        std::string vu;
        for (E e : colonnes) vu += m->CelluleModifiable(e, Index(*m, c.Ligne)) ? 'x' : '.';
        EXPECT_EQ(vu, c.Modifiables) << c.Connecte << " " << c.Ligne;
    }
}

// Answer 7 is No: nothing deleted and CodeSupprime stays empty. Each case shows exactly one
// message: the refusal, or the confirmation question.
TEST_F(ModeleListeUtilisateurs, Deletion) {
    const struct {
        const char* Connecte;
        const char* Ligne;
        int Reponse;  // to the confirmation
        bool Supprime;
        const char* Message;  // the information shown, nullptr: the question only (or nothing)
    } cas[] = {
        {"KXF", "KXF", 6, false, "ListeUtilisateursImpossibleSupprimerSuperviseur"},
        {"ADM", "CON", 6, false, "ListeUtilisateursImpossibleSupprimerUtilisateurAffecte"},
        {"ADM", "BLO", 7, false, nullptr},
        {"ADM", "BLO", 6, true, nullptr},
        {"KXF", "CON", 6, true, nullptr},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.Connecte) + " deletes " + c.Ligne);
        Recharger();
        ReponseQuestionEssai() = c.Reponse;
        auto m = Modele(c.Connecte);
        const int avant = m->Nombre();
        EXPECT_EQ(m->Supprimer(Index(*m, c.Ligne)), c.Supprime);
        EXPECT_EQ(Serveur().CodeSupprime, c.Supprime ? c.Ligne : "");
        EXPECT_EQ(m->Nombre(), avant - (c.Supprime ? 1 : 0));
        ASSERT_EQ(MessagesEssai().size(), 1u);
        if (c.Message) {
            EXPECT_EQ(MessagesEssai()[0].Texte, TraductionAdmin(c.Message));
        } else {
            // Kind 1 is the Yes / No confirmation.
            EXPECT_EQ(MessagesEssai()[0].Genre, 1);
            EXPECT_EQ(MessagesEssai()[0].Texte,
                      TraductionAdmin("ListeUtilisateursConfirmerSuppression") + " '" + c.Ligne + "'?");
            // Yes and No, No the default button: a stray Enter deletes nobody.
            const TBoutonsMessageKrn boutons =
                BoutonsPlaces(static_cast<std::uint8_t>(MessagesEssai()[0].Boutons));
            // Buttons are placed right to left, No then Yes.
            EXPECT_EQ(boutons.PlacesDeDroiteAGauche,
                      (std::vector<TBoutonMessageKrn>{TBoutonMessageKrn::Non, TBoutonMessageKrn::Oui}));
            EXPECT_EQ(boutons.Defaut, TBoutonMessageKrn::Non);
        }
    }
}

// The server refuses all three requests. The creation refused, no second ModifierUtilisateur
// follows it, so the only one in the list comes from BLO's entry; the rows stay as before.
TEST_F(ModeleListeUtilisateurs, ARefusedRequestChangesNothing) {
    auto m = Modele("KXF");
    Serveur().Reponse = false;
    const auto avant = Codes(*m);
    EXPECT_FALSE(m->ValiderCode(-1, "NEW"));
    EXPECT_FALSE(m->ValiderCode(Index(*m, "BLO"), "ZZZ"));
    EXPECT_FALSE(m->Supprimer(Index(*m, "BLO")));
    EXPECT_EQ(Serveur().Operations(),
              (std::vector<std::string>{"CreerUtilisateur", "ModifierUtilisateur", "SupprimerUtilisateur"}));
    EXPECT_EQ(Codes(*m), avant);
}

// The base is changed directly, without the server: AAA is inserted first, BLO renamed ZZZ moves
// to the end, AAA is removed; each change is one notification, hence 3 changes and nothing left
// for Actualiser.
TEST_F(ModeleListeUtilisateurs, RowsFollowTheServersOrders) {
    auto m = Modele("KXF");
    Changements = 0;
    TUtilisateur u;
    u.Numero = 20;
    u.Code = "AAA";
    ASSERT_TRUE(Base().CreerLigneUtilisateur(u));
    EXPECT_EQ(Codes(*m).front(), "AAA");
    ASSERT_TRUE(Base().ChercherUtilisateurParCode("BLO"));
    u = Base().LireUtilisateur();
    u.Code = "ZZZ";
    ASSERT_TRUE(Base().ModifierLigneUtilisateur(u));
    EXPECT_EQ(Codes(*m), (std::vector<std::string>{"AAA", "ADM", "CON", "KXF", "VID", "ZZZ"}));
    ASSERT_TRUE(Base().ChercherUtilisateurParCode("AAA"));
    ASSERT_TRUE(Base().SupprimerLigneUtilisateur());
    EXPECT_EQ(Codes(*m).front(), "ADM");
    EXPECT_EQ(Changements, 3);
    EXPECT_FALSE(m->Actualiser()) << "nothing was missed";

    // A row removed without a notification: the next refresh reads the rows again.
    ASSERT_TRUE(Base().ChercherUtilisateurParCode("CON"));
    // XiSupprimer removes the found row from the table without notifying, so the table's row count
    // no longer matches the model's and Actualiser reads every row again.
    XiSupprimer(Base().Utilisateurs());
    EXPECT_TRUE(m->Actualiser());
    EXPECT_EQ(Index(*m, "CON"), -1);
}

// From ADM the next row with an empty name or password is VID; after VID there is none, and no row
// has an empty code.
TEST_F(ModeleListeUtilisateurs, NextRowOfAChain) {
    auto m = Modele("KXF");
    const int adm = Index(*m, "ADM"), vid = Index(*m, "VID");
    EXPECT_EQ(m->LigneSuivante(EColonneUtilisateurs::Nom, adm), vid);
    EXPECT_EQ(m->LigneSuivante(EColonneUtilisateurs::MotDePasse, adm), vid);
    EXPECT_EQ(m->LigneSuivante(EColonneUtilisateurs::MotDePasse, vid), -1);
    EXPECT_EQ(m->LigneSuivante(EColonneUtilisateurs::Code, adm), -1);
}

// Two subscriptions to one table share a single notifier registered in the base; the last one
// leaving removes it.
TEST(AbonnementBaseUtilisateurs, SubscribersOfOneTableNeverRemoveEachOther) {
    TBaseUtilisateurs base;
    std::vector<std::string> appels;
    auto a = std::make_unique<TAbonnementBaseUtilisateurs>(
        base, TTableUtilisateurs::Utilisateurs, [&](std::uint8_t, std::int32_t n, const std::uint8_t*) {
            appels.push_back("a" + std::to_string(n));
        });
    std::unique_ptr<TAbonnementBaseUtilisateurs> b;
    b = std::make_unique<TAbonnementBaseUtilisateurs>(
        base, TTableUtilisateurs::Utilisateurs, [&](std::uint8_t, std::int32_t n, const std::uint8_t*) {
            appels.push_back("b" + std::to_string(n));
            // b destroys its own subscription while it is being called; user 2 is then delivered
            // to a alone, and a's notifier is not removed.
            b.reset();  // leaves while it is called
        });
    EXPECT_EQ(base.NombreNotifiers(TTableUtilisateurs::Utilisateurs), 1u);
    TUtilisateur u;
    u.Numero = 1;
    u.Code = u.Identifiant = "ABC";
    base.CreerLigneUtilisateur(u);
    u.Numero = 2;
    u.Code = u.Identifiant = "DEF";
    base.CreerLigneUtilisateur(u);
    EXPECT_EQ(appels, (std::vector<std::string>{"a1", "b1", "a2"}));
    a.reset();
    EXPECT_EQ(base.NombreNotifiers(TTableUtilisateurs::Utilisateurs), 0u);
}

}  // namespace

// The user selection screen and its candidates over a user base filled in the test, with the assignment
// requests recorded: who is a candidate, in name order, and what validation sends.
#include "ui/navigation/candidats_selec.h"
#include "ui/module_francais_essai_test.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "clientserver/userbase/base_utilisateurs.h"
#include "clientserver/userbase/operations_utilisateurs.h"
#include "i18n/dictionnaire.h"
#include "i18n/module_rcc.h"
#include "platform/files/modules.h"
#include "platform/interface_utilisateur.h"

#include <QTest>

#include <fstream>

#include "ui/controls/skinnes/bouton_skin.h"
#include "ui/dialogs/messages/messages_krn.h"
#include "ui/dialogs/messages/pilote_modal_test.h"
#include "ui/lists/skinnee/skin_liste.h"
#include "ui/navigation/ecran_selec.h"

namespace {

// The ceiling after which a window that should have closed fails its case instead of hanging the run: far
// beyond what a busy machine takes, as the window normally closes within the keys or clicks themselves.
constexpr int kPlafondCandidatsSelecMs = 30000;

struct RequetesAffectationEssai : IRequetesAffectation {
    std::vector<std::string> Envoyees;
    bool Affecter(TBaseUtilisateurs&, std::int32_t u, std::int32_t pu, std::int32_t ps) override {
        Envoyees.push_back("affecter " + std::to_string(u) + " " + std::to_string(pu) + " " +
                           std::to_string(ps));
        return true;
    }
    bool SupprimerAffectationCourante(TBaseUtilisateurs& Base) override {
        std::int32_t n;
        std::memcpy(&n, Base.Affectations() + champs_affectation::Numero, 4);
        Envoyees.push_back("supprimer " + std::to_string(n));
        return true;
    }
};

// Server profiles 5 and 6; user profiles 1 (administration) and 2 (consultation); users 1 supervisor,
// 2 guest, 3 "Morel" (may administer, administers 5), 4 "Blanc" (may administer, free), 5 "Aubert" (may
// administer, consultation on 5), 6 "Colin" (may not administer, free).
class CandidatsSelecBase : public testing::Test {
  protected:
    // The French module as the program's resource module: the administration profile's name.
    static void SetUpTestSuite() {
        Module_ = std::make_unique<TModuleRessourcesEssai>();
        ASSERT_TRUE(Module_->Installe());
    }
    static void TearDownTestSuite() { Module_.reset(); }
    static inline std::unique_ptr<TModuleRessourcesEssai> Module_;

    TBaseUtilisateurs Base;
    std::string Administration;
    void SetUp() override {
        Traduire("GroupeUtilisateursAdministration", Administration);
        ASSERT_FALSE(Administration.empty());
        ProfilServeur(5);
        ProfilServeur(6);
        Profil(1, Administration, kGenreProfilAdministration);
        Profil(2, "Consultation", kGenreProfilConsultation);
        Utilisateur(1, std::string(kCodeSuperviseur), "Superviseur", true);
        Utilisateur(2, std::string(kCodeInvite), "Invite", true);
        Utilisateur(3, "MOR", "Morel", true);
        Utilisateur(4, "BLA", "Blanc", true);
        Utilisateur(5, "AUB", "Aubert", true);
        Utilisateur(6, "COL", "Colin", false);
        Affectation(9, 5, 1, 3);
        Affectation(10, 5, 2, 5);
        Affectation(11, 5, 1, 1);
    }
    void ProfilServeur(std::int32_t n) {
        std::array<std::uint8_t, kTailleLigneProfilServeur> l{};
        InitialiserProfilServeur(l.data());
        std::memcpy(l.data(), &n, 4);
        l[champs_profil_serveur::Nom] = 1;
        l[champs_profil_serveur::Nom + 1] = static_cast<std::uint8_t>('A' + n);
        l[champs_profil_serveur::Port] = 1;
        l[champs_profil_serveur::Port + 1] = static_cast<std::uint8_t>('0' + n);
        ASSERT_TRUE(Base.CreerLigneProfilServeur(l.data()));
    }
    void Profil(std::int32_t n, const std::string& Nom, std::uint8_t Genre) {
        std::uint8_t l[kTailleProfilUtilisateur] = {};
        std::memcpy(l, &n, 4);
        l[champs_profil_utilisateur::Nom] = static_cast<std::uint8_t>(Nom.size());
        std::memcpy(l + champs_profil_utilisateur::Nom + 1, Nom.data(), Nom.size());
        l[champs_profil_utilisateur::Genre] = Genre;
        ASSERT_TRUE(Base.CreerLigneProfilUtilisateur(l));
    }
    void Utilisateur(std::int32_t n, const std::string& Code, const std::string& Nom, bool Administrer) {
        TUtilisateur u;
        u.Numero = n;
        u.Code = Code;
        u.Nom = Nom;
        u.Identifiant = "id" + Code;
        u.PeutAdministrer = Administrer;
        ASSERT_TRUE(Base.CreerLigneUtilisateur(u));
    }
    void Affectation(std::int32_t n, std::int32_t ps, std::int32_t pu, std::int32_t u) {
        std::uint8_t l[kTailleAffectation] = {};
        std::memcpy(l + champs_affectation::Numero, &n, 4);
        std::memcpy(l + champs_affectation::ProfilServeur, &ps, 4);
        std::memcpy(l + champs_affectation::ProfilUtilisateur, &pu, 4);
        std::memcpy(l + champs_affectation::Utilisateur, &u, 4);
        ASSERT_TRUE(Base.CreerLigneAffectation(l));
    }
    // The candidates in row (name) order: user number and chosen.
    static std::vector<std::pair<std::int32_t, bool>> Lignes(TCandidatsSelec& c) {
        std::vector<std::pair<std::int32_t, bool>> r;
        for (int i = 0; c.AllerALigne(i); ++i)
            r.emplace_back(c.Utilisateur(), c.Choisi());
        return r;
    }
};

using Ligne = std::pair<std::int32_t, bool>;

}  // namespace

TEST_F(CandidatsSelecBase, AdministratorsOfAServerProfile) {
    ASSERT_EQ(ProfilAdministration(Base), 1);
    TCandidatsSelec c;
    ASSERT_TRUE(CandidatsAdministrateurs(Base, 5, 1, c));
    // Blanc (free), Morel (administers 5); Aubert is assigned with another profile, Colin may not administer.
    EXPECT_EQ(Lignes(c), (std::vector<Ligne>{{4, false}, {3, true}}));
    TCandidatsSelec vide;
    EXPECT_FALSE(CandidatsAdministrateurs(Base, 99, 1, vide));

    // Unticking Morel removes only that assignment; ticking Blanc assigns him; an untouched free user sends
    // nothing, and a user deleted meanwhile is skipped.
    RequetesAffectationEssai r;
    c.AllerALigne(1);
    c.DefinirChoisi(false);
    ValiderAdministrateurs(Base, 5, 1, c, r);
    EXPECT_EQ(r.Envoyees, (std::vector<std::string>{"supprimer 9"}));
    r.Envoyees.clear();
    c.AllerALigne(0);
    c.DefinirChoisi(true);
    ASSERT_TRUE(Base.ChercherUtilisateurParNumero(3));
    ASSERT_TRUE(Base.SupprimerLigneUtilisateur());
    ValiderAdministrateurs(Base, 5, 1, c, r);
    EXPECT_EQ(r.Envoyees, (std::vector<std::string>{"affecter 4 1 5"}));
}

TEST_F(CandidatsSelecBase, EveryAdministratorAssignedElsewhereLeavesNoCandidate) {
    Affectation(12, 5, 2, 4);
    TCandidatsSelec c;
    ASSERT_TRUE(CandidatsAdministrateurs(Base, 5, 1, c));
    EXPECT_EQ(Lignes(c), (std::vector<Ligne>{{3, true}}));
    Affectation(13, 6, 2, 3);
    Affectation(14, 6, 2, 4);
    Affectation(15, 6, 2, 5);
    TCandidatsSelec c6;
    ASSERT_TRUE(CandidatsAdministrateurs(Base, 6, 1, c6));
    EXPECT_EQ(c6.Nombre(), 0);
}

TEST_F(CandidatsSelecBase, UsersForAUserProfile) {
    struct Cas {
        std::int32_t profil;
        std::vector<Ligne> lignes;
        bool administration;
    } cas[] = {
        {2, {{4, false}, {6, false}}, false},  // Blanc, Colin: every user without an assignment on 5
        {1, {{4, false}}, true},               // the administration profile: only those who may administer
    };
    for (const Cas& k : cas) {
        TCandidatsSelec c;
        bool administration = !k.administration;
        ASSERT_TRUE(CandidatsUtilisateurs(Base, k.profil, 5, c, administration));
        EXPECT_EQ(Lignes(c), k.lignes);
        EXPECT_EQ(administration, k.administration);
    }
    TCandidatsSelec c;
    bool a = false;
    EXPECT_FALSE(CandidatsUtilisateurs(Base, 7, 5, c, a));
    EXPECT_FALSE(CandidatsUtilisateurs(Base, 2, 99, c, a));

    ASSERT_TRUE(CandidatsUtilisateurs(Base, 2, 5, c, a));
    RequetesAffectationEssai r;
    ValiderUtilisateurs(Base, 2, 5, c, {}, r);
    EXPECT_TRUE(r.Envoyees.empty()) << "no selected row, nothing sent";
    ValiderUtilisateurs(Base, 2, 5, c, {1, 0, 7}, r);
    EXPECT_EQ(r.Envoyees, (std::vector<std::string>{"affecter 6 2 5", "affecter 4 2 5"}));
}

TEST_F(CandidatsSelecBase, CurrentRowsAreRestored) {
    ASSERT_TRUE(Base.ChercherUtilisateurParNumero(6));
    ASSERT_TRUE(Base.PositionnerProfilServeur(6));
    {
        TSauvegardeBaseUtilisateurs s(Base);
        TCandidatsSelec c;
        CandidatsAdministrateurs(Base, 5, 1, c);
        RequetesAffectationEssai r;
        ValiderAdministrateurs(Base, 5, 1, c, r);
    }
    std::int32_t u, p;
    std::memcpy(&u, Base.Utilisateurs(), 4);
    std::memcpy(&p, Base.ProfilsServeur(), 4);
    EXPECT_EQ(u, 6);
    EXPECT_EQ(p, 6);
}

namespace {

std::vector<std::string> MessagesEcranSelec;

int MessageEcranSelecEssai(bool, const std::string& Texte, const std::string& Titre, std::uint8_t Genre,
                           std::uint8_t Boutons, QWidget*, std::int32_t, std::int32_t, void*, bool) {
    // A statement with a question's buttons would ask nothing: one button closes it.
    EXPECT_EQ(Boutons, std::uint8_t{plateforme::BM_Ok}) << Texte;
    MessagesEcranSelec.push_back(std::to_string(Genre) + " " + Titre + ": " + Texte);
    return 1;
}

// Message boxes recorded instead of shown.
struct MessagesEcranSelecRecuperes {
    TProcedureAfficherMessage Avant = ProcedureAfficherMessage;
    MessagesEcranSelecRecuperes() {
        MessagesEcranSelec.clear();
        ProcedureAfficherMessage = &MessageEcranSelecEssai;
    }
    ~MessagesEcranSelecRecuperes() { ProcedureAfficherMessage = Avant; }
};

TEcranSelec& EcranActif(QWidget& w) {
    auto* e = dynamic_cast<TEcranSelec*>(&w);
    if (!e) throw std::runtime_error("not the selection screen");
    return *e;
}

QPoint CentreLigneEcran(TEcranSelec& e, int Colonne, int Ligne) {
    const TRectListe r = e.ListeSelection().Noyau().RectangleCellules(Colonne, Ligne, Colonne, Ligne);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

}  // namespace

TEST_F(CandidatsSelecBase, ScreenForAdministrators) {
    MessagesEcranSelecRecuperes messages;
    RequetesAffectationEssai r;
    QWidget controle;
    controle.setGeometry(300, 200, 80, 20);
    {  // Unticking Morel (second row under the header) by a double click, then "Valider".
        TPiloteModal pilote;
        pilote.Ajouter([&](QWidget& w) {
            TEcranSelec& e = EcranActif(w);
            QWidget* v = e.ListeSelection().Liste().viewport();
            QTest::mouseClick(v, Qt::LeftButton, {}, CentreLigneEcran(e, 1, 2));
            QTest::mouseDClick(v, Qt::LeftButton, {}, CentreLigneEcran(e, 1, 2));
            QTest::mouseClick(&e.BoutonValider(), Qt::LeftButton);
        });
        EXPECT_TRUE(ChoisirAdministrateurs(Base, &controle, 5, true, &r));
        EXPECT_EQ(r.Envoyees, (std::vector<std::string>{"supprimer 9"}));
        EXPECT_EQ(pilote.Inattendues(), 0);
    }
    {  // Cancelled: nothing sent, False.
        r.Envoyees.clear();
        TPiloteModal pilote;
        pilote.Ajouter(
            [&](QWidget& w) { QTest::mouseClick(&EcranActif(w).BoutonAnnuler(), Qt::LeftButton); });
        EXPECT_FALSE(ChoisirAdministrateurs(Base, &controle, 5, false, &r));
        EXPECT_TRUE(r.Envoyees.empty());
        EXPECT_EQ(pilote.Inattendues(), 0);
    }

    // Every administration-flagged user assigned elsewhere: the message and False.
    Affectation(13, 6, 2, 3);
    Affectation(14, 6, 2, 4);
    Affectation(15, 6, 2, 5);
    EXPECT_FALSE(ChoisirAdministrateurs(Base, &controle, 6, true, &r));
    ASSERT_EQ(MessagesEcranSelec.size(), 1u);
    EXPECT_EQ(MessagesEcranSelec[0].rfind("1 Affectation impossible: Aucun administrateur", 0), 0u)
        << MessagesEcranSelec[0];
    EXPECT_FALSE(ChoisirAdministrateurs(Base, &controle, 99, true, &r)) << "no such server profile";
    EXPECT_EQ(MessagesEcranSelec.size(), 1u);
}

TEST_F(CandidatsSelecBase, ScreenForUsers) {
    MessagesEcranSelecRecuperes messages;
    RequetesAffectationEssai r;
    QWidget liste;
    liste.setGeometry(100, 100, 200, 150);
    {  // Validated with no row selected: True, nothing sent.
        TPiloteModal pilote;
        pilote.Ajouter(
            [&](QWidget& w) { QTest::mouseClick(&EcranActif(w).BoutonValider(), Qt::LeftButton); });
        EXPECT_TRUE(ChoisirUtilisateurs(Base, &liste, 2, 5, &r));
        EXPECT_TRUE(r.Envoyees.empty());
        EXPECT_EQ(pilote.Inattendues(), 0);
    }
    {  // A double click on Colin's row validates at once with that row.
        TPiloteModal pilote;
        pilote.Ajouter([&](QWidget& w) {
            TEcranSelec& e = EcranActif(w);
            QWidget* v = e.ListeSelection().Liste().viewport();
            QTest::mouseClick(v, Qt::LeftButton, {}, CentreLigneEcran(e, 0, 1));
            QTest::mouseDClick(v, Qt::LeftButton, {}, CentreLigneEcran(e, 0, 1));
        });
        EXPECT_TRUE(ChoisirUtilisateurs(Base, &liste, 2, 5, &r));
        EXPECT_EQ(r.Envoyees, (std::vector<std::string>{"affecter 6 2 5"}));
        EXPECT_EQ(pilote.Inattendues(), 0);
    }

    {  // The window sees the keys first: Escape in the list, which keeps the keys it gets, cancels.
        r.Envoyees.clear();
        TPiloteModal pilote;
        pilote.Ajouter([&](QWidget& w) {
            TEcranSelec& e = EcranActif(w);
            QWidget& g = e.ListeSelection().Liste();
            g.setFocus();
            QTest::keyClick(&g, Qt::Key_Down);
            QTest::keyClick(&g, Qt::Key_Escape);
            QTimer::singleShot(kPlafondCandidatsSelecMs, &e, [&e] {
                ADD_FAILURE() << "still open";
                e.Terminer(2);
            });
        });
        EXPECT_FALSE(ChoisirUtilisateurs(Base, &liste, 2, 5, &r));
        EXPECT_TRUE(r.Envoyees.empty());
        EXPECT_EQ(pilote.Inattendues(), 0);
    }

    // No candidate for the administration profile on 6 once everyone who may administer is assigned there.
    Affectation(13, 6, 2, 3);
    Affectation(14, 6, 2, 4);
    Affectation(15, 6, 2, 5);
    EXPECT_FALSE(ChoisirUtilisateurs(Base, &liste, 1, 6, &r));
    ASSERT_EQ(MessagesEcranSelec.size(), 1u);
    EXPECT_NE(MessagesEcranSelec[0].find("Aucun administrateur"), std::string::npos);
    // No candidate for another user profile once every user is assigned there.
    for (const std::int32_t u : {1, 2, 6})
        Affectation(100 + u, 6, 2, u);
    EXPECT_FALSE(ChoisirUtilisateurs(Base, &liste, 2, 6, &r));
    ASSERT_EQ(MessagesEcranSelec.size(), 2u);
    EXPECT_NE(MessagesEcranSelec[1].find("Aucun utilisateur"), std::string::npos) << MessagesEcranSelec[1];
}

TEST(EcranSelec, Placement) {
    const QRect ecran(0, 0, 1000, 800);
    struct Cas {
        const char* nom;
        QRect ancre;
        QPoint position;
        QSize taille;
        QPoint attendu;
    } cas[] = {
        {"right of the anchor, 12 above its top", {100, 100, 50, 20}, {7, 7}, {200, 300}, {150, 88}},
        {"left of it when the right is short", {900, 100, 50, 20}, {7, 7}, {200, 300}, {700, 88}},
        {"centred when left of it is off screen", {150, 100, 800, 20}, {7, 7}, {200, 300}, {400, 88}},
        {"past the bottom: centred", {0, 700, 50, 20}, {7, 7}, {200, 300}, {400, 250}},
        {"no anchor", {}, {7, 7}, {200, 300}, {7, 7}},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(PositionEcranSelec(c.ancre, c.position, c.taille, ecran), c.attendu) << c.nom;
}

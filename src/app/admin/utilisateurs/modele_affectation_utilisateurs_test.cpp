// The assignments frame's model without widgets, over the test user base as the server sends it and the
// recording stand-in of the server: the server profiles by logged-in user, the rows of a server profile,
// drags and deletions with their rights, the titles, and the lists following the server's orders.
#include "app/admin/utilisateurs/modele_affectation_utilisateurs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/admin/utilisateurs/essai_utilisateurs_admin_test.h"
#include "app/admin/utilisateurs/textes_admin_utilisateurs.h"
#include "clientserver/codec/codage.h"
#include "clientserver/userbase/essai_base_utilisateurs_test.h"
#include "clientserver/userbase/operations_utilisateurs.h"
#include "ui/module_francais_essai_test.h"

namespace {

// Users 1 KXF, 2 HWK, 3 BLO, 4 ADM (administration on 5), 5 CON (consultation on 5), 7 DUP (consultation on
// 5, may administer), 8 ELU (administration on 6); the guest assigned to 5 too; user profiles 1
// "Administration" (kind 0), 2 "Consultation" (kind 2), 3 "Modification" (kind 1, nobody); server profiles 5
// "Principal" and 6 "Profil 6".
class ModeleAffectation : public testing::Test {
  protected:
    static void SetUpTestSuite() { Francais = new TModuleFrancaisEssai; }
    static void TearDownTestSuite() {
        delete Francais;
        Francais = nullptr;
    }
    void SetUp() override {
        InitialiserCodage();
        auto s = essai_base::ScenarioEtendu();
        s.Utilisateurs.push_back(essai_base::Utilisateur(7, "DUP", true));
        s.Utilisateurs.push_back(essai_base::Utilisateur(8, "ELU", true));
        s.ProfilsUtilisateurs.push_back(essai_base::ProfilUtilisateur(3, "Modification", 1));
        s.Affectations.push_back(essai_base::Affectation(12, 5, 2, 7));
        s.Affectations.push_back(essai_base::Affectation(13, 6, 1, 8));
        s.Affectations.push_back(essai_base::Affectation(14, 5, 2, 2));
        essai_base::Recevoir(Base, s);
    }
    void TearDown() override { DefinirProfilServeurConnecte(0); }
    std::unique_ptr<TModeleAffectationUtilisateurs> Modele(const char* Connecte) {
        auto m = std::make_unique<TModeleAffectationUtilisateurs>(Base, Serveur, Connecte);
        m->SurChangement = [this] { ++Changements; };
        return m;
    }
    // "Name" for a header, "  CODE" for a user.
    static std::vector<std::string> Lignes(const TModeleAffectationUtilisateurs& M) {
        std::vector<std::string> l;
        for (int i = 0; i < M.NombreLignes(); ++i) {
            const TLigneAffectation x = M.Ligne(i);
            l.push_back(x.Entete ? x.Nom : "  " + x.Code);
        }
        return l;
    }
    static std::vector<std::string> Gauche(const TModeleAffectationUtilisateurs& M) {
        std::vector<std::string> l;
        for (int i = 0; i < M.NombreProfilsServeur(); ++i)
            l.push_back(M.ProfilServeur(i).Nom + (M.ProfilServeur(i).Courant ? " *" : ""));
        return l;
    }
    static int IndexDe(const TModeleAffectationUtilisateurs& M, const std::string& Texte) {
        const auto l = Lignes(M);
        const auto it = std::find(l.begin(), l.end(), Texte);
        return it == l.end() ? -1 : static_cast<int>(it - l.begin());
    }

    static TModuleFrancaisEssai* Francais;
    essai_utilisateurs::TMessagesEssai Messages;
    TBaseUtilisateurs Base;
    essai_utilisateurs::TServeurEssai Serveur{Base};
    int Changements = 0;
};

TModuleFrancaisEssai* ModeleAffectation::Francais = nullptr;

const std::vector<std::string> kLignesPrincipal = {"Administration", "  ADM", "Consultation", "  CON", "  DUP",
                                                   "Modification"};

TEST_F(ModeleAffectation, ServerProfilesTheLoggedInUserAdministers) {
    DefinirProfilServeurConnecte(5);
    const struct {
        const char* Connecte;
        std::vector<std::string> Profils;
    } cas[] = {
        {"KXF", {"Principal *", "Profil 6"}}, {"ADM", {"Principal *"}}, {"ELU", {"Profil 6"}},
        {"CON", {}},                           {"BLO", {}},             {"ZZZ", {}},
        {"", {}},
    };
    for (const auto& c : cas) {
        auto m = Modele(c.Connecte);
        EXPECT_EQ(Gauche(*m), c.Profils) << c.Connecte;
        // Nothing selected: an empty right list.
        EXPECT_EQ(m->NombreLignes(), 0);
        EXPECT_EQ(m->TitreGauche(), " " + TraductionAdmin("ListesAffectationUtilisateursSelectionnerConfiguration"));
        EXPECT_FALSE(m->PeutModifier());
    }
}

TEST_F(ModeleAffectation, RowsOfAServerProfile) {
    auto m = Modele("KXF");
    m->SelectionnerProfilServeur(0);
    EXPECT_EQ(m->ProfilServeurSelectionne(), 5);
    // Headers in name order, even without users; users in code order; never the supervisor or the guest.
    EXPECT_EQ(Lignes(*m), kLignesPrincipal);
    EXPECT_EQ(m->TitreGauche(),
              " " + TraductionAdmin("ListesAffectationUtilisateursConfiguration") + " Principal");
    EXPECT_FALSE(TraductionAdmin("ListesAffectationUtilisateursConfiguration").empty());
    EXPECT_EQ(m->TitreDroit(),
              " " + TraductionAdmin("ListesAffectationUtilisateursAffectationUtilisateursDansLesProfils"));
    EXPECT_EQ(m->ProfilDeLigne(IndexDe(*m, "Consultation")), 2);
    EXPECT_EQ(m->ProfilDeLigne(IndexDe(*m, "  CON")), 0);
    EXPECT_EQ(m->TexteFantome(IndexDe(*m, "Consultation")), "Consultation");
    EXPECT_EQ(m->TexteFantome(IndexDe(*m, "  CON")), "Nom CON");
    EXPECT_EQ(m->IndexUtilisateur(7), IndexDe(*m, "  DUP"));
    EXPECT_EQ(m->IndexEntete(3), IndexDe(*m, "Modification"));
    m->SelectionnerProfilServeur(1);
    EXPECT_EQ(Lignes(*m), (std::vector<std::string>{"Administration", "  ELU", "Consultation", "Modification"}));
    m->SelectionnerProfilServeur(-1);
    EXPECT_EQ(m->NombreLignes(), 0);
}

TEST_F(ModeleAffectation, DragsAndDeletions) {
    const struct {
        const char* Connecte;
        const char* De;
        const char* A;
        std::vector<std::int32_t> Envoye;  // user, user profile, server profile; empty: nothing sent
    } cas[] = {
        {"KXF", "  CON", "Modification", {5, 3, 5}},
        {"ADM", "  DUP", "Administration", {7, 1, 5}},
        {"KXF", "  CON", "Administration", {}},  // CON may not administer
        {"KXF", "  CON", "Consultation", {}},    // his own profile: nothing changes
        {"KXF", "Consultation", "Modification", {}},
        {"KXF", "  CON", "  DUP", {}},
        {"KXF", "  CON", "  CON", {}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.Connecte) + ": " + c.De + " -> " + c.A);
        Serveur.Requetes.clear();
        Serveur.Appliquer = false;
        auto m = Modele(c.Connecte);
        m->SelectionnerProfilServeur(0);
        m->Deplacer(IndexDe(*m, c.De), IndexDe(*m, c.A));
        if (c.Envoye.empty()) {
            EXPECT_TRUE(Serveur.Requetes.empty());
        } else {
            ASSERT_EQ(Serveur.Requetes.size(), 1u);
            const auto& n = Serveur.Requetes[0].Numeros;
            EXPECT_EQ((std::vector<std::int32_t>{n[0], n[1], n[2]}), c.Envoye);
        }
    }

    // The server's order moves the user under the header he was dropped on.
    Serveur.Requetes.clear();
    Serveur.Appliquer = true;
    auto m = Modele("ADM");
    m->SelectionnerProfilServeur(0);
    EXPECT_TRUE(m->Deplacer(IndexDe(*m, "  CON"), IndexDe(*m, "Modification")));
    EXPECT_EQ(Lignes(*m),
              (std::vector<std::string>{"Administration", "  ADM", "Consultation", "  DUP", "Modification", "  CON"}));

    // Deleting: the assignment of that user on that server profile; a header deletes nothing.
    EXPECT_FALSE(m->Supprimer(IndexDe(*m, "Consultation")));
    EXPECT_TRUE(m->Supprimer(IndexDe(*m, "  DUP")));
    EXPECT_EQ(Serveur.AffectationSupprimee, 12);
    EXPECT_EQ(IndexDe(*m, "  DUP"), -1);
    EXPECT_EQ(Serveur.Operations(),
              (std::vector<std::string>{"AffecterUtilisateurProfilServeur", "SupprimerAffectationUtilisateur"}));
}

TEST_F(ModeleAffectation, NothingIsSentWithoutTheRight) {
    auto m = Modele("ADM");
    m->SelectionnerProfilServeur(0);
    // The logged-in user loses the administration of the selected server profile.
    ASSERT_TRUE(Base.ChercherAffectationUtilisateur(4, 5));
    std::uint8_t l[kTailleAffectation];
    std::memcpy(l, Base.Affectations(), sizeof l);
    octets_le::EcrireI32(l + champs_affectation::ProfilUtilisateur, 2);
    ASSERT_TRUE(Base.ModifierLigneAffectation(l));
    EXPECT_EQ(m->NombreProfilsServeur(), 0);
    EXPECT_EQ(m->NombreLignes(), 0);
    EXPECT_FALSE(m->PeutModifier());
    EXPECT_FALSE(m->Deplacer(3, 5));
    EXPECT_FALSE(m->Supprimer(3));
    EXPECT_TRUE(Serveur.Requetes.empty());
}

TEST_F(ModeleAffectation, ListsFollowTheServersOrders) {
    auto m = Modele("KXF");
    m->SelectionnerProfilServeur(0);
    Changements = 0;
    // A new assignment on the selected server profile, one on another.
    Serveur.AffecterUtilisateurProfilServeur(3, 2, 5);
    Serveur.AffecterUtilisateurProfilServeur(3, 2, 6);
    EXPECT_EQ(Lignes(*m), (std::vector<std::string>{"Administration", "  ADM", "Consultation", "  BLO", "  CON", "  DUP",
                                                    "Modification"}));
    // A user's new code moves his row; a profile's new name moves its group.
    ASSERT_TRUE(Base.ChercherUtilisateurParCode("BLO"));
    TUtilisateur u = Base.LireUtilisateur();
    u.Code = "ZED";
    ASSERT_TRUE(Base.ModifierLigneUtilisateur(u));
    ASSERT_TRUE(Base.ChercherProfilUtilisateurParNumero(3));
    std::uint8_t p[kTailleProfilUtilisateur];
    std::memcpy(p, Base.ProfilsUtilisateurs(), sizeof p);
    p[champs_profil_utilisateur::Nom] = 1;
    p[champs_profil_utilisateur::Nom + 1] = 'A';
    ASSERT_TRUE(Base.ModifierLigneProfilUtilisateur(p));
    EXPECT_EQ(Lignes(*m), (std::vector<std::string>{"A", "Administration", "  ADM", "Consultation", "  CON", "  DUP",
                                                    "  ZED"}));
    // A deleted user or user profile leaves.
    ASSERT_TRUE(Base.ChercherUtilisateurParCode("DUP"));
    ASSERT_TRUE(Base.SupprimerLigneUtilisateur());
    ASSERT_TRUE(Base.ChercherProfilUtilisateurParNumero(3));
    ASSERT_TRUE(Base.SupprimerLigneProfilUtilisateur());
    EXPECT_EQ(Lignes(*m), (std::vector<std::string>{"Administration", "  ADM", "Consultation", "  CON", "  ZED"}));
    // A new server profile joins the left list.
    Base.AppliquerEnregistrement(
        CM_ENVOYER_PROFIL_SRV, dbpeer::EnregistrementProfilServeur(essai_base::ProfilServeur(7, "49302")).data(),
        kTailleLigneProfilServeur);
    EXPECT_EQ(Gauche(*m), (std::vector<std::string>{"Principal", "Profil 6", "Profil 7"}));
    EXPECT_GE(Changements, 7);
    EXPECT_FALSE(m->Actualiser()) << "nothing was missed";

    // A new download of the users: the assignments it lacks go without a notification, and the next
    // refresh reads the lists again.
    Base.DebuterRemplissage();
    essai_base::Recevoir(Base, essai_base::ScenarioEtendu());
    Base.TerminerRemplissage();
    EXPECT_TRUE(m->Actualiser());
    EXPECT_EQ(Lignes(*m), (std::vector<std::string>{"Administration", "  ADM", "Consultation", "  CON"}));
}

TEST_F(ModeleAffectation, RowUnderThePointer) {
    const struct {
        int Y, Hauteur, Premiere, Ligne;
    } cas[] = {{0, 18, 1, 0}, {18, 18, 1, 0}, {19, 18, 1, 1}, {40, 18, 1, 2}, {19, 18, 10, 10}, {0, 16, 3, 2}};
    for (const auto& c : cas)
        EXPECT_EQ(TModeleAffectationUtilisateurs::LigneSousPointeur(c.Y, c.Hauteur, c.Premiere), c.Ligne)
            << c.Y << " " << c.Hauteur << " " << c.Premiere;
}

}  // namespace

// The user selection screen's candidates over a user base filled in the test, with the assignment requests
// recorded: who is a candidate, in name order, and what validation sends.
#include "ui/navigation/candidats_selec.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "clientserver/userbase/base_utilisateurs.h"
#include "clientserver/userbase/operations_utilisateurs.h"
#include "i18n/dictionnaire.h"
#include "i18n/module_rcc.h"
#include "platform/files/modules.h"

#include <fstream>

namespace {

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
        std::ifstream f(TV_MODULE_FR, std::ios::binary);
        std::string octets((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        auto ressources = LireModuleRcc(octets);
        ASSERT_TRUE(ressources.has_value());
        Module_ = plateforme::ChargerModuleDonnees(
            TV_MODULE_FR, std::make_shared<plateforme::TRessourcesModule>(std::move(*ressources)));
        Precedent_ = plateforme::FindResourceHInstance(plateforme::HInstance());
        plateforme::DefinirModuleDeRessources(plateforme::HInstance(), Module_);
    }
    static void TearDownTestSuite() {
        plateforme::DefinirModuleDeRessources(plateforme::HInstance(),
                                              Precedent_ == plateforme::HInstance() ? 0 : Precedent_);
        plateforme::LibererModule(Module_);
    }
    static inline plateforme::THandleModule Module_ = 0, Precedent_ = 0;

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

// The rules of the server profile list over a filled user base, with the recording stand-in of the
// user-base operations and the recording message services (questions answered by the test).
#include "app/admin/plannings/liste_profils_serveur.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/admin/essai_operations_admin_test.h"
#include "app/admin/plannings/essai_plannings_test.h"
#include "foundation/serialization/texte_court_fixe.h"
#include "i18n/dictionnaire.h"
#include "platform/interface_utilisateur_enregistreuse.h"
#include "ui/module_francais_essai_test.h"

namespace {

namespace cs = champs_profil_serveur;
using EC = EColonneProfil;
using plateforme::TInterfaceUtilisateurEnregistreuse;

// The tests compare against the translated texts rather than literal French, so they follow the
// dictionary.
std::string TexteProfils(const char* Cle) {
    std::string t;
    Traduire(Cle, t);
    return t;
}

// The server's side of a creation: the new profile's record arrives (number 20) before the answer.
class TOperationsServeurProfils : public essai_admin::TOperationsEnregistrees {
  public:
    explicit TOperationsServeurProfils(TBaseUtilisateurs& Base) : Base_(Base) {}
    // The recording parent logs the request and its configured answer decides the result. Only an
    // accepted creation inserts a copy of the line, numbered 20, into the base before returning.
    // CreerProfil can therefore find it by name.
    bool CreerProfilServeur(const std::uint8_t* L) override {
        const bool r = TOperationsEnregistrees::CreerProfilServeur(L);
        if (r) {
            std::uint8_t ligne[kTailleLigneProfilServeur];
            std::memcpy(ligne, L, sizeof ligne);
            const std::int32_t numero = 20;
            std::memcpy(ligne + cs::Numero, &numero, 4);
            Base_.CreerLigneProfilServeur(ligne);
        }
        return r;
    }

  private:
    TBaseUtilisateurs& Base_;
};

class ListeProfilsServeurTest : public testing::Test {
  protected:
    // The filled base gives profiles 5 "Principal" (in service), 6 (loaded), 7 "Essai" (not
    // loaded) and 8 "Vide". User 1 is the supervisor, and user 4 administers 5 and 7.
    ListeProfilsServeurTest() { essai_plannings::Remplir(Base); }
    // The list is returned by value and shares the fixture's base and operations; a user number of
    // 0 means no user.
    TListeProfilsServeur Liste(std::int32_t Utilisateur) { return TListeProfilsServeur(Base, Ops, Utilisateur); }
    std::vector<std::string> Messages() const { return Ui.Messages(); }
    // The index of a profile's row.
    static int Rang(const TListeProfilsServeur& L, std::int32_t Numero) {
        for (int i = 0; i < L.Nombre(); ++i)
            if (L.Numero(i) == Numero) return i;
        return -1;
    }

    TModuleFrancaisEssai Francais;
    TInterfaceUtilisateurEnregistreuse Ui;
    TBaseUtilisateurs Base;
    TOperationsServeurProfils Ops{Base};
};

TEST_F(ListeProfilsServeurTest, RowsInNameOrderWithTheirCellsHintsAndPictures) {
    auto l = Liste(4);
    ASSERT_EQ(l.Nombre(), 4);
    // In name order the rows hold profiles 6, 7, 5 and 8.
    EXPECT_EQ((std::vector<std::int32_t>{l.Numero(0), l.Numero(1), l.Numero(2), l.Numero(3)}),
              (std::vector<std::int32_t>{6, 7, 5, 8}));
    // Reading one past the last row gives 0.
    EXPECT_EQ(l.Numero(4), 0);
    const int principal = 2, essai = 1, archives = 0, vide = 3;
    EXPECT_EQ(l.Texte(EC::Nom, principal), "Principal");
    EXPECT_EQ(l.Texte(EC::Base, principal), "ESSAI.SMP");
    EXPECT_EQ(l.Hint(EC::Base, principal), "C:\\Bases\\ESSAI.SMP");
    EXPECT_EQ(l.Texte(EC::Base, archives), "ARCH.SMP");
    // The host column shows the host name followed by its address in parentheses; a profile
    // without a host shows nothing.
    EXPECT_EQ(l.Texte(EC::Poste, principal), "POSTE1 (10.1.2.3)");
    EXPECT_EQ(l.Texte(EC::Poste, archives), "");
    // The supervisor administers profile 5 too, but is never shown.
    EXPECT_EQ(l.Texte(EC::Administrateurs, principal), "ADM");
    EXPECT_EQ(l.Texte(EC::Administrateurs, vide), "");
    EXPECT_EQ(l.Texte(EC::Port, essai), "49302");
    EXPECT_EQ(l.Texte(EC::Etat, essai), "");
    EXPECT_EQ(l.Image(principal), "PlanningPublie");
    EXPECT_EQ(l.Image(archives), "PlanningCharge");
    EXPECT_EQ(l.Image(essai), "PlanningNonCharge");
    EXPECT_EQ(l.Hint(EC::Etat, principal), TexteProfils("ListeProfilsServeurEslPrincipalPlanningChargeEtBaseEnService"));
    EXPECT_EQ(l.Hint(EC::Etat, archives), TexteProfils("ListeProfilsServeurEslPrincipalPlanningArrete"));
    EXPECT_EQ(l.Hint(EC::Etat, essai), TexteProfils("ListeProfilsServeurEslPrincipalPlanningNonCharge"));
    EXPECT_FALSE(l.Hint(EC::Etat, essai).empty());
    EXPECT_TRUE(l.Italique(principal));
    EXPECT_TRUE(l.Italique(archives));
    EXPECT_FALSE(l.Italique(essai));
    // The current rows of the user base are those of before.
    Base.ChercherUtilisateurParCode("CON");
    l.Texte(EC::Administrateurs, principal);
    l.Administre(5);
    EXPECT_EQ(LireTexteCourtFixe(Base.Utilisateurs() + champs_utilisateur::Code, 3), "CON");
}

TEST_F(ListeProfilsServeurTest, BackgroundColourByStateAndByTheUsersRights) {
    struct TCas {
        std::int32_t Utilisateur, Profil;
        // Each case builds one character per column, in the order 00 01 02 03 04 09, with '1'
        // where the cell takes the list's background.
        const char* Fond;  // the columns 00 01 02 03 04 09 that take the list's background
    };
    const TCas cas[] = {
        {4, 5, "111101"},  // in service: all but the administrators
        {1, 6, "101100"},  // loaded, not in service: all but name, administrators and port
        {4, 7, "001100"},  // not loaded: base and host
        {0, 8, "001100"},  // no user: the state's colours
        {4, 6, "111111"},  // a user who does not administer the profile: the whole row
        {6, 8, "111111"},
        {1, 8, "001100"},  // the supervisor administers every profile
    };
    for (const auto& c : cas) {
        // Each case makes its own list for its user, and Rang finds the profile's row in it.
        auto l = Liste(c.Utilisateur);
        const int i = Rang(l, c.Profil);
        std::string fond;
        for (EC col : {EC::Etat, EC::Nom, EC::Base, EC::Poste, EC::Administrateurs, EC::Port})
            fond += l.FondListe(col, i) ? '1' : '0';
        EXPECT_EQ(fond, c.Fond) << "user " << c.Utilisateur << " profile " << c.Profil;
    }
}

TEST_F(ListeProfilsServeurTest, RightsRefusedWithTheirMessages) {
    // A refusal reads "L'utilisateur", the user code and the reason. User 0 has an empty code,
    // which gives two spaces.
    const std::string pasAdminPlannings = TexteProfils("ListeProfilsServeurNetUserUtilisateurNEstPasAdministrateur");
    struct TCas {
        const char* Nom;
        std::int32_t Utilisateur;
        std::function<bool(TListeProfilsServeur&)> Requete;
        bool Permis;
        std::string Message;
    };
    auto rang = [](TListeProfilsServeur& l, std::int32_t n) { return Rang(l, n); };
    const TCas cas[] = {
        {"supervisor creates", 1, [](TListeProfilsServeur& l) { return l.AutoriserCreation(); }, true, ""},
        {"may administer creates", 4, [](TListeProfilsServeur& l) { return l.AutoriserCreation(); }, true, ""},
        {"others may not create", 5, [](TListeProfilsServeur& l) { return l.AutoriserCreation(); }, false,
         "L'utilisateur CON " + pasAdminPlannings},
        {"nobody may not create", 0, [](TListeProfilsServeur& l) { return l.AutoriserCreation(); }, false,
         "L'utilisateur  " + pasAdminPlannings},
        {"the state column never", 1,
         [&](TListeProfilsServeur& l) { return l.AutoriserModification(EC::Etat, rang(l, 8)); }, false, ""},
        {"an administrator modifies", 4,
         [&](TListeProfilsServeur& l) { return l.AutoriserModification(EC::Port, rang(l, 7)); }, true, ""},
        {"any other entry is refused", 6,
         [&](TListeProfilsServeur& l) { return l.AutoriserModification(EC::Nom, rang(l, 7)); }, false,
         "L'utilisateur NEU n'est pas administrateur de ce planning."},
        {"also for the administrators' column", 4,
         [&](TListeProfilsServeur& l) { return l.AutoriserModification(EC::Administrateurs, rang(l, 6)); },
         false, "L'utilisateur ADM n'est pas administrateur de ce planning."},
        {"a loaded profile's deletion, silently", 1,
         [&](TListeProfilsServeur& l) { return l.AutoriserSuppression(rang(l, 6)); }, false, ""},
        {"deletion by a non-administrator", 6,
         [&](TListeProfilsServeur& l) { return l.AutoriserSuppression(rang(l, 8)); }, false,
         "L'utilisateur NEU n'est pas administrateur de ce planning."},
        {"deletion by its administrator", 4,
         [&](TListeProfilsServeur& l) { return l.AutoriserSuppression(rang(l, 7)); }, true, ""},
    };
    for (const auto& c : cas) {
        // The messages of each case are read from the recording interface made for that case, so
        // one case's boxes do not spill into the next.
        TInterfaceUtilisateurEnregistreuse ui;
        auto l = Liste(c.Utilisateur);
        EXPECT_EQ(c.Requete(l), c.Permis) << c.Nom;
        EXPECT_EQ(ui.Messages(), c.Message.empty() ? std::vector<std::string>{}
                                                   : std::vector<std::string>{c.Message})
            << c.Nom;
    }
    // The Autoriser questions only answer and show refusals; they never send a request.
    EXPECT_TRUE(Ops.Requetes.empty());
}

TEST_F(ListeProfilsServeurTest, NothingARightForbidsIsSentWhoeverCalls) {
    struct TCas {
        const char* Nom;
        std::int32_t Utilisateur;
        std::function<bool(TListeProfilsServeur&)> Entree;
    };
    // Two Yes answers are queued so that a question, if it were reached, would not stop an entry.
    // The rights alone must stop all six entries.
    Ui.RepondreProchain(plateforme::MR_Oui);
    Ui.RepondreProchain(plateforme::MR_Oui);
    const TCas cas[] = {
        {"rename", 6, [](TListeProfilsServeur& l) { return l.Nommer(Rang(l, 7), "Autre"); }},
        {"create", 5, [](TListeProfilsServeur& l) { return l.Nommer(std::nullopt, "Autre"); }},
        {"create without user", 0, [](TListeProfilsServeur& l) { return l.Nommer(std::nullopt, "Autre"); }},
        {"port", 6, [](TListeProfilsServeur& l) { return l.ChangerPort(Rang(l, 7), "49999"); }},
        {"host", 6, [](TListeProfilsServeur& l) { return l.DetacherPoste(Rang(l, 7)); }},
        {"delete", 6, [](TListeProfilsServeur& l) { return l.Supprimer(Rang(l, 8)); }},
    };
    for (const auto& c : cas) {
        auto l = Liste(c.Utilisateur);
        EXPECT_FALSE(c.Entree(l)) << c.Nom;
    }
    // No case sent a request.
    EXPECT_TRUE(Ops.Requetes.empty());
}

TEST_F(ListeProfilsServeurTest, DeleteButtonForOneSelectedUnloadedProfileTheUserAdministers) {
    struct TCas {
        std::int32_t Utilisateur;
        std::vector<std::int32_t> Profils;
        bool Actif;
    };
    // Profile 7 with its administrator enables the button. Profile 5, which is in service, two
    // rows, no row, a non-administrator and no user each leave it disabled. The supervisor may
    // delete profile 8.
    const TCas cas[] = {
        {4, {7}, true}, {4, {5}, false}, {4, {7, 8}, false}, {4, {}, false},
        {6, {8}, false}, {1, {8}, true}, {0, {8}, false},
    };
    for (const auto& c : cas) {
        auto l = Liste(c.Utilisateur);
        std::vector<int> selection;
        for (std::int32_t p : c.Profils) selection.push_back(Rang(l, p));
        EXPECT_EQ(l.SuppressionPossible(selection), c.Actif) << c.Utilisateur << " " << c.Profils.size();
    }
}

TEST_F(ListeProfilsServeurTest, RenamingChecksDuplicatesButNotTheProfileItself) {
    auto l = Liste(4);
    const int essai = Rang(l, 7);
    // Its own name keeps it: no message, nothing to send.
    EXPECT_FALSE(l.Nommer(essai, "  Essai "));
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(Ops.Requetes.empty());
    // The same name in other letters is its own too, and is sent.
    EXPECT_TRUE(l.Nommer(essai, "ESSAI"));
    ASSERT_EQ(Ops.Requetes.size(), 1u);
    EXPECT_EQ(Ops.Requetes[0].Operation, "ModifierProfilServeur");
    EXPECT_EQ(essai_plannings::NumeroProfil(Ops.Requetes[0].Ligne.data()), 7);
    EXPECT_EQ(LireTexteCourtFixe(Ops.Requetes[0].Ligne.data() + cs::Nom, 32), "ESSAI");
    // The port comes unchanged from the stored record because the edit only writes the name.
    EXPECT_EQ(LireTexteCourtFixe(Ops.Requetes[0].Ligne.data() + cs::Port, 30), "49302");
    // Nothing applied locally before the server's order.
    EXPECT_EQ(l.Texte(EC::Nom, essai), "Essai");
    // Another profile's name.
    EXPECT_FALSE(l.Nommer(essai, "principal"));
    EXPECT_EQ(Messages(), std::vector<std::string>{TexteProfils("ListeProfilsServeurEslEditionProfilsServeurNomDejaUtilise")});
    EXPECT_EQ(Ops.Requetes.size(), 1u);
    // A profile in service keeps its name.
    EXPECT_FALSE(l.Nommer(Rang(l, 5), "Neuf"));
    EXPECT_FALSE(l.NomSaisissable(Rang(l, 5)));
    EXPECT_TRUE(l.NomSaisissable(std::nullopt));
    // Cut to 32 characters.
    EXPECT_TRUE(l.Nommer(essai, std::string(40, 'x')));
    EXPECT_EQ(LireTexteCourtFixe(Ops.Requetes.back().Ligne.data() + cs::Nom, 32), std::string(32, 'x'));
    // Refused by the server: said, and the row stays as it is.
    Ops.Reponse = false;
    EXPECT_FALSE(l.Nommer(essai, "Autre"));
    EXPECT_EQ(Messages().back(), TexteProfils("ListeProfilsServeurModificationRefusee"));
    EXPECT_EQ(l.Texte(EC::Nom, essai), "Essai");
}

TEST_F(ListeProfilsServeurTest, CreationTakesTheFreePortAndAssignsItsCreator) {
    struct TCas {
        bool BaseVide;
        std::int32_t Utilisateur;
        const char* Port;
        bool Affecte;
    };
    const TCas cas[] = {
        {true, 4, "49500", true},    // the first profile; its creator administers it
        {true, 1, "49500", false},   // the supervisor administers every profile already
        {false, 6, "49304", true},   // one past the highest port in use
    };
    for (const auto& c : cas) {
        // Each case gets its own base and operations, so its requests are counted from zero.
        TBaseUtilisateurs base;
        essai_plannings::Remplir(base);
        if (c.BaseVide) {
            base.CreerTableProfilsServeur();
            base.CreerTableAffectationsUtilisateurs();
        }
        TOperationsServeurProfils ops(base);
        TListeProfilsServeur l(base, ops, c.Utilisateur);
        EXPECT_TRUE(l.Nommer(std::nullopt, " Nouveau "));
        ASSERT_GE(ops.Requetes.size(), 1u);
        EXPECT_EQ(ops.Requetes[0].Operation, "CreerProfilServeur");
        const std::uint8_t* ligne = ops.Requetes[0].Ligne.data();
        EXPECT_EQ(LireTexteCourtFixe(ligne + cs::Nom, 32), "Nouveau");
        EXPECT_EQ(LireTexteCourtFixe(ligne + cs::Port, 30), c.Port);
        EXPECT_EQ(ligne[374], 1);  // the defaults of a new profile
        EXPECT_EQ(ligne[cs::Chargee], 0);
        if (c.Affecte) {
            ASSERT_EQ(ops.Requetes.size(), 2u);
            EXPECT_EQ(ops.Requetes[1].Operation, "AffecterUtilisateurProfilServeur");
            EXPECT_EQ(ops.Requetes[1].Numeros[0], c.Utilisateur);
            EXPECT_EQ(ops.Requetes[1].Numeros[1], 1);  // the administration profile
            EXPECT_EQ(ops.Requetes[1].Numeros[2], 20);
        } else {
            EXPECT_EQ(ops.Requetes.size(), 1u);
        }
        // The server's record is the new row.
        EXPECT_EQ(l.Texte(EC::Nom, Rang(l, 20)), "Nouveau");
    }
    // A creation the server refuses assigns nobody.
    Ops.Reponse = false;
    auto l = Liste(4);
    EXPECT_FALSE(l.Nommer(std::nullopt, "Refuse"));
    ASSERT_EQ(Ops.Requetes.size(), 1u);
    EXPECT_EQ(Messages(), std::vector<std::string>{TexteProfils("ListeProfilsServeurModificationRefusee")});
    EXPECT_EQ(l.Nombre(), 4);
}

TEST_F(ListeProfilsServeurTest, PortRefusedInServiceDuplicateOrUnchanged) {
    auto l = Liste(4);
    // The port of a profile in service is refused with a box carrying both a text and a title.
    EXPECT_FALSE(l.PortSaisissable(Rang(l, 5)));
    ASSERT_EQ(Ui.Evenements().size(), 1u);
    EXPECT_EQ(Ui.Evenements()[0].Texte, TexteProfils("ListeProfilsServeurPlanningEnService"));
    EXPECT_EQ(Ui.Evenements()[0].Titre, "Modification impossible");
    const int essai = Rang(l, 7);
    EXPECT_TRUE(l.PortSaisissable(essai));
    // The profile's current port is unchanged input, so the change sends nothing and shows no
    // message.
    EXPECT_FALSE(l.ChangerPort(essai, "49302"));
    // After its spaces are removed the port reads "49300", which another profile has, so the
    // duplicate box is shown.
    EXPECT_FALSE(l.ChangerPort(essai, " 49 300"));
    EXPECT_EQ(Messages().back(), TexteProfils("ListeProfilsServeurEslEditionProfilsServeurPortTCPDejaUtilise"));
    EXPECT_TRUE(Ops.Requetes.empty());
    // "49310" is free in this base; the request keeps the profile's name.
    EXPECT_TRUE(l.ChangerPort(essai, " 49 310 "));
    ASSERT_EQ(Ops.Requetes.size(), 1u);
    EXPECT_EQ(Ops.Requetes[0].Operation, "ModifierProfilServeur");
    EXPECT_EQ(LireTexteCourtFixe(Ops.Requetes[0].Ligne.data() + cs::Port, 30), "49310");
    EXPECT_EQ(LireTexteCourtFixe(Ops.Requetes[0].Ligne.data() + cs::Nom, 32), "Essai");
    // Only two boxes were shown so far, the in-service one and the duplicate one; the accepted
    // change adds none.
    EXPECT_EQ(Messages().size(), 2u);
}

TEST_F(ListeProfilsServeurTest, HostDetachedOnlyAfterYes) {
    auto l = Liste(1);  // the supervisor administers every profile
    const std::string titre = TexteProfils("ListeProfilsServeurEslPrincipalImpossibleModiferPoste");
    const std::string explication = TexteProfils("ListeProfilsServeurEslPrincipalExplicationsPosteAssocie");
    // Loaded: refused.
    EXPECT_FALSE(l.DetacherPoste(Rang(l, 5)));
    EXPECT_EQ(Ui.Evenements().back().Texte, TexteProfils("ListeProfilsServeurPlanningCharge"));
    // No host: the explanation only.
    EXPECT_FALSE(l.DetacherPoste(Rang(l, 8)));
    EXPECT_EQ(Ui.Evenements().back().Texte, explication);
    EXPECT_EQ(Ui.Evenements().back().Titre, titre);
    EXPECT_EQ(Ui.Evenements().back().Boutons, plateforme::BM_Ok);
    // No: nothing.
    Ui.RepondreProchain(plateforme::MR_Non);
    // Answering No shows the combined question but sends nothing.
    EXPECT_FALSE(l.DetacherPoste(Rang(l, 7)));
    EXPECT_EQ(Ui.Evenements().back().Texte,
              explication + " " + TexteProfils("ListeProfilsServeurEslPrincipalVoulezVousSupprimer"));
    // A question (the skinned information box of kind 0 would show "Fermer" alone), No its default button.
    EXPECT_EQ(Ui.Evenements().back().Type, plateforme::GM_Confirmation);
    EXPECT_EQ(Ui.Evenements().back().Boutons,
              plateforme::BM_Oui | plateforme::BM_Non | plateforme::BM_NonParDefaut);
    EXPECT_TRUE(Ops.Requetes.empty());
    // Yes: the host's name and address block emptied, the rest kept.
    Ui.RepondreProchain(plateforme::MR_Oui);
    // Answering Yes sends the record with an empty host name and a zeroed address block, and keeps
    // the port.
    EXPECT_TRUE(l.DetacherPoste(Rang(l, 7)));
    ASSERT_EQ(Ops.Requetes.size(), 1u);
    const std::uint8_t* ligne = Ops.Requetes[0].Ligne.data();
    EXPECT_EQ(LireTexteCourtFixe(ligne + cs::Poste, 30), "");
    for (int i = 0; i < 16; ++i) EXPECT_EQ(ligne[cs::Adresse + i], 0) << i;
    EXPECT_EQ(LireTexteCourtFixe(ligne + cs::Port, 30), "49302");
}

TEST_F(ListeProfilsServeurTest, DeletionRefusedWhenLoadedOtherwiseAfterYes) {
    auto l = Liste(1);  // the supervisor administers every profile
    // Profile 6 is loaded, so its deletion shows its message and no question is asked.
    EXPECT_FALSE(l.Supprimer(Rang(l, 6)));
    EXPECT_EQ(Messages(), std::vector<std::string>{TexteProfils("ListeProfilsServeurImpossibleSupprimerProfilUtilise")});
    const std::string question = TexteProfils("ListeProfilsServeurConfirmezSuppressionDuServeurSelectionne");
    EXPECT_FALSE(l.Supprimer(Rang(l, 7)));  // the headless answer is No
    EXPECT_EQ(Messages().back(), question);
    EXPECT_EQ(Ui.Evenements().back().Type, plateforme::GM_Confirmation);
    EXPECT_EQ(Ui.Evenements().back().Boutons,
              plateforme::BM_Oui | plateforme::BM_Non | plateforme::BM_NonParDefaut);
    EXPECT_TRUE(Ops.Requetes.empty());
    Ui.RepondreProchain(plateforme::MR_Oui);
    // The profile table's current row is moved to "Vide" to show that the deletion request leaves
    // that position where it was.
    Base.ChercherProfilServeurParNom("Vide");
    EXPECT_TRUE(l.Supprimer(Rang(l, 7)));
    ASSERT_EQ(Ops.Requetes.size(), 1u);
    EXPECT_EQ(Ops.Requetes[0].Operation, "SupprimerProfilServeur");
    // The row stays until the server's order deletes it; the table's current row is kept.
    EXPECT_EQ(l.Nombre(), 4);
    EXPECT_EQ(LireTexteCourtFixe(Base.ProfilsServeur() + cs::Nom, 32), "Vide");
    // A refused deletion shows the refusal box and leaves all 4 rows.
    Ops.Reponse = false;
    Ui.RepondreProchain(plateforme::MR_Oui);
    EXPECT_FALSE(l.Supprimer(Rang(l, 7)));
    EXPECT_EQ(Messages().back(), TexteProfils("ListeProfilsServeurModificationRefusee"));
    EXPECT_EQ(l.Nombre(), 4);
}

}  // namespace

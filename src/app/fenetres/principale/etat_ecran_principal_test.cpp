// The state display over every state, the tabs each state makes available, the menu table and its enabled
// rules (the lock's guard among them).
#include "app/fenetres/principale/etat_ecran_principal.h"

#include <gtest/gtest.h>

#include <string>

#include "app/fenetres/principale/menu_ecran_principal.h"

namespace {

// Walks every state from 0 to 30 through a table of contiguous ranges, checking both sentence keys
// and the four flags against one expected row per range.
TEST(EtatEcranPrincipal, EveryStateHasItsSentenceLockButtonTabsAndLock) {
    struct TCas {
        int Premier, Dernier;
        const char* Arrete;
        const char* Publie;
        bool Connecte, Verrouille;
    };
    // The ranges must stay contiguous and cover 0 to 30 without overlap; an empty string stands
    // for a state with no key, as CleTexteEtat returns it.
    const TCas cas[] = {
        {0, 2, "ZrServeurPrincipalNouveauRechercherSuspendue", "ZrServeurPrincipalNouveauRechercherSuspendue",
         false, true},
        {3, 7, "", "", false, false},
        {8, 8, "EcrParametresServeurConnecteControleur", "EcrParametresServeurConnecteControleur", true,
         false},
        {9, 9, "EcrClientNouveauRechercheServeur", "EcrClientNouveauRechercheServeur", false, false},
        {10, 10, "EcrParametresServeurConnecteControleur", "EcrParametresServeurConnecteControleur", true,
         false},
        {11, 19, "", "", false, false},
        {20, 21, "EcrClientNouveauRechercheServeur", "EcrClientNouveauRechercheServeur", false, false},
        {22, 30, "EcrHttpPrincipalServiceArrete", "EcrHttpPrincipalBasePubliee", true, false},
    };
    // Counts the visited states, so a gap or a shortened table fails the final check of 31.
    int vus = 0;
    for (const TCas& c : cas) {
        for (int etat = c.Premier; etat <= c.Dernier; ++etat, ++vus) {
            SCOPED_TRACE(etat);
            const TAffichageEtatClient a = AffichageEtatClient(static_cast<std::uint8_t>(etat));
            EXPECT_EQ(CleTexteEtat(static_cast<std::uint8_t>(etat), false), c.Arrete);
            EXPECT_EQ(CleTexteEtat(static_cast<std::uint8_t>(etat), true), c.Publie);
            EXPECT_EQ(a.BoutonVerrouActif, c.Connecte);
            EXPECT_EQ(a.OngletsActifs, c.Connecte);
            EXPECT_EQ(a.AfficherParametresConnexion, !c.Connecte);
            EXPECT_EQ(a.Verrouille, c.Verrouille);
        }
    }
    EXPECT_EQ(vus, 31);
    // Past the table nothing changes: no sentence, nothing enabled, nothing shown, no lock.
    for (int etat : {31, 255}) {
        const TAffichageEtatClient a = AffichageEtatClient(static_cast<std::uint8_t>(etat));
        EXPECT_EQ(a.CleTexte, nullptr);
        EXPECT_FALSE(a.BoutonVerrouActif || a.OngletsActifs || a.AfficherParametresConnexion || a.Verrouille);
    }
}

// Each case gives the state and what is available before, then what OngletsSelonEtat must answer:
// availability after, whether to show PRM_PUB, and whether anything changed.
TEST(EtatEcranPrincipal, TabsFollowTheState) {
    struct TCas {
        int Etat;
        bool Pub, Cnx;  // available before
        bool NPub, NCnx, Montrer, Change;
    };
    // State 8 with the connection tab unavailable makes it available, since 8 lies below 20; state
    // 21 with nothing available changes nothing.
    const TCas cas[] = {
        {29, false, false, true, false, true, true},   // base loaded: publication settings offered and shown
        {30, true, false, true, false, false, false},  // already there: nothing
        {2, true, false, false, true, false, true},    // lost connection: back to the connection settings
        {22, false, true, false, false, false, true},  // connected: the connection settings locked away
        {20, false, true, false, true, false, false},  // 20 and 21 leave the connection tab as it is
        {21, false, false, false, false, false, false}, {8, false, false, false, true, false, true},
    };
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Etat);
        const TOngletsEtat o = OngletsSelonEtat(static_cast<std::uint8_t>(c.Etat), c.Pub, c.Cnx);
        EXPECT_EQ(o.Publication, c.NPub);
        EXPECT_EQ(o.Connexion, c.NCnx);
        EXPECT_EQ(o.AfficherPublication, c.Montrer);
        EXPECT_EQ(o.Change, c.Change);
    }
}

TEST(EtatEcranPrincipal, CaptionNamesTheConnectedUser) {
    // An empty user code leaves the edition label alone, with no dash or connected text.
    EXPECT_EQ(LegendeEcranPrincipal("TORVENDALIQUE.net 2008 - 6.0.7.2", "", "connect\xE9"),
              "TORVENDALIQUE.net 2008 - 6.0.7.2");
    EXPECT_EQ(LegendeEcranPrincipal("TORVENDALIQUE.net 2008 - 6.0.7.2", "ADM", "connect\xE9"),
              "TORVENDALIQUE.net 2008 - 6.0.7.2 - ADM connect\xE9");
}

// The task bar's name: the product once, one kind of dash, no blank at the end.
TEST(EtatEcranPrincipal, TheTaskBarNamesThePlanningBeforeTheCaptionAndTheProductOnce) {
    // The caption as LegendeEcranPrincipal builds it for a connected user, shared by every case
    // below.
    const std::string legende = "TORVENDALIQUE.net 2008 - 6.0.7.2 - ADM connect\xE9";
    const struct {
        const char* Titre;
        const char* Attendu;
    } cas[] = {
        {"TORVENDALIQUE.net ", "TORVENDALIQUE.net 2008 - 6.0.7.2 - ADM connect\xE9"},  // no planning open
        {"D\xE9monstration", "D\xE9monstration - TORVENDALIQUE.net 2008 - 6.0.7.2 - ADM connect\xE9"},
        {" Planning 2 ", "Planning 2 - TORVENDALIQUE.net 2008 - 6.0.7.2 - ADM connect\xE9"},
        {"", "TORVENDALIQUE.net 2008 - 6.0.7.2 - ADM connect\xE9"},
        {"   ", "TORVENDALIQUE.net 2008 - 6.0.7.2 - ADM connect\xE9"},
    };
    // The title is streamed on failure to tell the cases apart.
    for (const auto& c : cas)
        EXPECT_EQ(TitreBarreDesTaches(legende, c.Titre), c.Attendu) << c.Titre;
}

TEST(MenuEcranPrincipal, HiddenEntriesAndShortcut) {
    // Collects hidden entry names in table order, each followed by a space, so the expected string
    // also fixes their order.
    std::string caches;
    for (const TEntreeMenuPrincipal& e : EntreesMenuPrincipal())
        if (e.Cache) caches += std::string(e.Nom) + " ";
    EXPECT_EQ(caches, "MenuWeb MenuAssistance CmdFichierExemple CmdAppelSvcW CmdAfficherSuiviConnections ");
    const TEntreeMenuPrincipal* quitter = EntreeMenuPrincipal("CmdQuitter");
    // ASSERT stops the test here, so the dereferences below never see nullptr.
    ASSERT_NE(quitter, nullptr);
    EXPECT_STREQ(quitter->Raccourci, "Ctrl+Q");
    EXPECT_STREQ(quitter->Parent, "Connexion");
    EXPECT_EQ(EntreeMenuPrincipal("Inconnue"), nullptr);
    // Every parent named is an entry of the table, placed before its children.
    std::string vus;
    for (const TEntreeMenuPrincipal& e : EntreesMenuPrincipal()) {
        if (e.Parent != nullptr) {
            EXPECT_NE(vus.find(std::string(" ") + e.Parent + " "), std::string::npos) << e.Nom;
        }
        vus += std::string(" ") + e.Nom + " ";
    }
    // The key depends on the flag given: true gives the deactivate key, false the activate one.
    EXPECT_STREQ(CleVerrouillageAuto(true), "EslPrincipalDesactiverVerrouillageAuto");
    EXPECT_STREQ(CleVerrouillageAuto(false), "EslPrincipalActiverVerrouillageAuto");
}

TEST(MenuEcranPrincipal, EnabledRulesAndTheLocksGuard) {
    // Ouvert, Communication and Verrouille go in as one brace-initialised state; Demande is passed
    // apart, and Actif is the expected answer.
    struct TCas {
        const char* Nom;
        bool Ouvert, Communication, Verrouille, Demande, Actif;
    };
    // CmdEnregistrerServiceNT shows that Demande counts: the same state is enabled with it true
    // and disabled with it false. CmdQuitter and CmdAPropos stay enabled though locked.
    const TCas cas[] = {
        {"CmdOuvrirPlanning", false, true, true, true, true},
        {"CmdOuvrirPlanning", true, false, false, true, false},
        {"Activerleserveur1", true, false, false, true, true},
        {"Activerleserveur1", false, true, false, true, false},
        {"Activerleserveur1", true, true, true, true, false},  // locked
        {"CmdCreerRaccourci", true, true, false, true, true},
        {"CmdCreerRaccourci", true, true, true, true, false},  // locked
        {"CmdEnregistrerServiceNT", true, true, false, true, true},
        {"CmdEnregistrerServiceNT", true, true, false, false, false},
        {"CmdEnregistrerServiceNT", true, true, true, true, false},  // locked
        {"CmdDesenregistrerServiceNT", true, true, true, true, false},
        {"CmdDesenregistrerServicesNTZR", true, true, true, true, false},
        {"CmdDesenregistrerServicesNTZR", false, false, false, true, true},
        {"CmdQuitter", false, false, true, false, true},
        {"CmdAPropos", false, false, true, false, true},
    };
    for (const TCas& c : cas) {
        // The trace names the entry and its four flags as digits, for example "CmdQuitter 0010".
        SCOPED_TRACE(std::string(c.Nom) + " " + std::to_string(c.Ouvert) + std::to_string(c.Communication) +
                     std::to_string(c.Verrouille) + std::to_string(c.Demande));
        EXPECT_EQ(CommandeMenuActive(c.Nom, {c.Ouvert, c.Communication, c.Verrouille}, c.Demande), c.Actif);
    }
}

}  // namespace

/*
 * Checks the user-interface layer through two implementations. The headless one answers at once.
 * The recorder installs itself as the current implementation while it lives and logs each call as
 * an event. The free functions and the waiting-window classes reach whichever implementation is
 * installed, so each test reads back the recorded events in call order, with their text, buttons,
 * answers and window numbers.
 */
#include "platform/interface_utilisateur.h"

#include <gtest/gtest.h>

#include "platform/interface_utilisateur_enregistreuse.h"

namespace plateforme {
namespace {

using E = TInterfaceUtilisateurEnregistreuse::EGenre;

// The default answer is the most cautious button present: No over Yes, Cancel over Ok or Retry,
// NoToAll over YesToAll; a mask of 0 or 32 answers MR_Ok.
TEST(InterfaceUtilisateurTest, ReponseParDefautEstLeBoutonLePlusPrudent) {
    const struct {
        std::uint32_t boutons;
        int reponse;
    } cas[] = {
        {0, MR_Ok},
        {BM_Ok, MR_Ok},
        {BM_Oui | BM_Non, MR_Non},
        {BM_Oui | BM_Non | BM_Annuler, MR_Non},
        {BM_Ok | BM_Annuler, MR_Annuler},
        {BM_Oui, MR_Oui},
        {BM_Oui | BM_OuiPourTous | BM_Non | BM_NonPourTous, MR_Non},
        {BM_OuiPourTous | BM_NonPourTous, MR_NonPourTous},
        {BM_Reessayer | BM_Annuler, MR_Annuler},
        {BM_Reessayer, MR_Reessayer},
        {32, MR_Ok},
    };
    for (const auto& c : cas)
        EXPECT_EQ(ReponseParDefaut(c.boutons), c.reponse) << c.boutons;
}

TEST(InterfaceUtilisateurTest, SansEcranRepondAussitot) {
    TServicesInterfaceSansEcran s;
    TDemandeMessage d;
    d.Texte = "Fichier d\xE9j\xE0 ouvert";
    d.Boutons = BM_Oui | BM_Non;
    // With no screen the default answer comes at once: Yes|No gives No.
    EXPECT_EQ(s.AfficherMessage(d), MR_Non);
    // With Afficher set to 0, both calls answer MR_Aucun, whatever the buttons.
    d.Afficher = 0;
    EXPECT_EQ(s.AfficherMessage(d), MR_Aucun);
    EXPECT_EQ(s.AfficherMessageAvecDelai(d, 5000), MR_Aucun);
    auto f = s.CreerFenetreAttente(EGenreFenetreAttente::Message, "patience");
    // Even headless, a waiting window is created, and showing or hiding it must not fail.
    ASSERT_NE(f, nullptr);
    f->Afficher();
    f->Masquer();
}

TEST(InterfaceUtilisateurTest, LesAppelsPassentParLImplementationInstalleeEtReviennent) {
    IServicesInterface* avant = &ServicesInterface();
    {
        TInterfaceUtilisateurEnregistreuse e;
        // Constructing the recorder makes it the installed implementation; leaving the block puts
        // the previous one back.
        EXPECT_EQ(&ServicesInterface(), &e);
        // The queued answer serves only the next message: the second message gets the default, No.
        e.RepondreProchain(MR_Oui);
        EXPECT_EQ(AfficherMessage(1, "Remplacer ?", "Base", GM_Information, BM_Oui | BM_Non), MR_Oui);
        EXPECT_EQ(AfficherMessage(1, "Encore ?", "Base", GM_Information, BM_Oui | BM_Non), MR_Non);
        // No buttons gives the default answer MR_Ok, as in the table above.
        EXPECT_EQ(AfficherMessageAvecDelai("Erreur r\xE9seau", "", 5000, GM_Information, 0), MR_Ok);
        ActualiserProgression("Lecture", 3, 10, true);

        const auto ev = e.Evenements();
        ASSERT_EQ(ev.size(), 4u);
        EXPECT_EQ(ev[0].Genre, E::Message);
        EXPECT_EQ(ev[0].Texte, "Remplacer ?");
        EXPECT_EQ(ev[0].Titre, "Base");
        EXPECT_EQ(ev[0].Boutons, BM_Oui | BM_Non);
        EXPECT_EQ(ev[0].Reponse, MR_Oui);
        EXPECT_EQ(ev[1].Reponse, MR_Non);
        EXPECT_EQ(ev[2].Genre, E::MessageAvecDelai);
        EXPECT_EQ(ev[2].Delai, 5000);
        EXPECT_EQ(ev[3].Genre, E::Progression);
        EXPECT_EQ(ev[3].Valeur, 3);
        EXPECT_EQ(ev[3].Maximum, 10);
        EXPECT_TRUE(ev[3].Afficher);
        // Messages lists the texts of the three message events only, not the progression.
        EXPECT_EQ(e.Messages(), (std::vector<std::string>{"Remplacer ?", "Encore ?", "Erreur r\xE9seau"}));
    }
    EXPECT_EQ(&ServicesInterface(), avant);
}

TEST(InterfaceUtilisateurTest, FenetresDAttenteEnregistrees) {
    TInterfaceUtilisateurEnregistreuse e;
    {
        // The options reach the implementation as given; a recorded window is never interrupted.
        TKSSkinPatience p(nullptr, nullptr, PO_ChiffreProgression | PO_Decroissant | PO_AvecInterruption,
                          "Chargement");
        // Asking for interruption does not make a recorded window interrupted.
        EXPECT_FALSE(p.EstInterrompu());
        p.SetValeurMax(100);
        p.SetValeur(40);
        p.Afficher();
        p.Masquer();
        EXPECT_EQ(p.ValeurMax(), 100);
        EXPECT_EQ(p.Valeur(), 40);
    }
    {
        TPatience2 p("Version du serveur");
        p.Afficher();
        p.Actualiser();
        p.Masquer();
        p.EffacerImage();
    }
    const auto ev = e.Evenements();
    // Each window logs its creation and, at the end of its block, its destruction; setters, show,
    // refresh, hide and image clearing each log one event in call order.
    const std::vector<E> attendus = {E::FenetreCreee,    E::FenetreValeurMax,    E::FenetreValeur,
                                     E::FenetreAffichee, E::FenetreMasquee,      E::FenetreDetruite,
                                     E::FenetreCreee,    E::FenetreAffichee,     E::FenetreActualisee,
                                     E::FenetreMasquee,  E::FenetreImageEffacee, E::FenetreDetruite};
    ASSERT_EQ(ev.size(), attendus.size());
    for (std::size_t i = 0; i < ev.size(); ++i)
        EXPECT_EQ(ev[i].Genre, attendus[i]) << i;
    EXPECT_EQ(ev[0].Texte, "Chargement");
    // A window built with options is recorded as a gauge; TPatience2 gives a message window with
    // no options.
    EXPECT_EQ(ev[0].Attente, EGenreFenetreAttente::Jauge);
    EXPECT_EQ(ev[0].Options, PO_ChiffreProgression | PO_Decroissant | PO_AvecInterruption);
    EXPECT_EQ(ev[6].Options, 0u);
    EXPECT_EQ(ev[1].Valeur, 100);
    EXPECT_EQ(ev[2].Valeur, 40);
    // Windows are numbered from 1 in creation order within the recorder.
    EXPECT_EQ(ev[0].Fenetre, 1);
    EXPECT_EQ(ev[6].Fenetre, 2);
    EXPECT_EQ(ev[6].Texte, "Version du serveur");
    EXPECT_EQ(ev[6].Attente, EGenreFenetreAttente::Message);
}

}  // namespace
}  // namespace plateforme

// The skinned frame's life cycle and skin, and the dialog-text editor: the view follows the possible kinds,
// a kind's buttons rebuild a shown box, and a description is applied whole or not at all.
#include "ui/module_francais_essai_test.h"
#include "ui/dialogs/formes/traduction_editeur.h"
#include "ui/dialogs/formes/editer_traduction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <QApplication>
#include <QTest>

#include "ui/controls/dessin.h"
#include "ui/controls/skinnes/bouton_skin.h"
#include "ui/dialogs/boite_dialogue.h"
#include "ui/dialogs/messages/boites_message.h"
#include "i18n/module_rcc.h"
#include "platform/files/modules.h"
#include "ui/dialogs/messages/mr_fiche_editeur.h"
#include "ui/dialogs/messages/pilote_modal_test.h"
#include "ui/skin/jeux_couleurs.h"
#include "ui/skin/skin_data.h"
#include "ui/texte_riche/cadre_editeur.h"

namespace {

TEST(SkinFrame, LifeCycleEventsAndSkinColour) {
    std::vector<std::string> evenements;
    TKSbsSkinData skin;
    skin.SetSkinJeuxCouleurs(JeuPredefini(3));
    QWidget parent;
    {
        TKSSkinFrame cadre(nullptr, &skin, [&](QWidget*) { evenements.push_back("create"); });
        EXPECT_TRUE(cadre.objectName().isEmpty());
        EXPECT_EQ(cadre.GetKSSkinData(), &skin);
        // Skin data given to the constructor colours the frame before any handler is set, so no
        // skin event is recorded for it.
        EXPECT_EQ(cadre.palette().color(cadre.backgroundRole()), CouleurQt(JeuPredefini(3)[0]));
        cadre.OnShowingChanged = [&](QWidget*) { evenements.push_back(cadre.isVisible() ? "shown" : "hidden"); };
        cadre.OnPostInitSkinData = [&](TKSbsSkinData* s) { evenements.push_back(s == &skin ? "skin" : "?"); };
        cadre.OnLoaded = [&](QWidget*) { evenements.push_back("loaded"); };
        cadre.OnDestroy = [&](QWidget*) { evenements.push_back("destroy"); };
        cadre.setParent(&parent);  // outside loading: the skin is applied again
        parent.show();
        cadre.show();
        cadre.hide();
        cadre.DebutChargement();
        cadre.setParent(nullptr);  // while loading: no skin
        cadre.Loaded();
    }
    // Order traced: create comes from the constructor and skin from the parent change outside
    // loading. Shown and hidden come from the two visibility changes, and the parent change while
    // loading adds nothing. Loaded gives loaded, and the destructor gives destroy.
    EXPECT_EQ(evenements, (std::vector<std::string>{"create", "skin", "shown", "hidden", "loaded", "destroy"}));
}

// A description that makes confirmation possible with its own buttons and shows that kind.
const char* const kDescriptionConfirmation =
    "object TraductionEditeur: TKSTraductionEditeur\r\n"
    "  Titre = 'Supprimer'\r\n"
    "  Confirmation.Possible = True\r\n"
    "  Confirmation.Boutons = [KSBYes, KSBNo]\r\n"
    "  TypeCourant = KSConfirmation\r\n"
    "end\r\n";

TEST(TraductionEditeur, StartsOnTheHelpBoxAndIgnoresImpossibleKinds) {
    // A new editor shows the help box, the only kind possible by default.
    TKSTraductionEditeur editeur;
    EXPECT_EQ(editeur.TypeCourant(), KSAide);
    EXPECT_EQ(editeur.Possible(KSConfirmation), (TEditeurPossible{false, {KSBCancel, KSBOK}}));
    EXPECT_EQ(editeur.Possible(KSAide), (TEditeurPossible{true, {KSBFermer}}));
    auto* aide = dynamic_cast<TKSMrFicheEditeur*>(editeur.BoiteAffichee());
    ASSERT_NE(aide, nullptr);
    EXPECT_EQ(aide->objectName(), "BoiteDialogue");
    EXPECT_EQ(aide->parentWidget(), &editeur);
    EXPECT_EQ(editeur.CadreAffiche(), aide->CadreEditeur());
    EXPECT_EQ(editeur.CadreAffiche()->TypeEditeur(), KSAide);

    editeur.SetTypeCourant(KSConfirmation);
    // Confirmation is not possible, so Valider turns the request back into KSAide. The kind is
    // unchanged and a view exists, so the same box stays.
    EXPECT_EQ(editeur.TypeCourant(), KSAide);
    EXPECT_EQ(editeur.BoiteAffichee(), aide);
}

TEST(TraductionEditeur, AllKindsImpossibleFallBackToABareFrame) {
    TKSTraductionEditeur editeur;
    editeur.SetTitre(QStringLiteral("Aide"));
    // No kind remains possible, so the shown help box gives way to KSAucun. Its caption is read
    // back into the title before the box is freed.
    editeur.SetPossible(KSAide, {false, {KSBFermer}});
    EXPECT_EQ(editeur.TypeCourant(), KSAucun);
    EXPECT_EQ(editeur.BoiteAffichee(), nullptr);
    ASSERT_NE(editeur.CadreAffiche(), nullptr);
    EXPECT_EQ(editeur.Vue(), editeur.CadreAffiche());
    EXPECT_EQ(editeur.CadreAffiche()->parentWidget(), &editeur);
    EXPECT_EQ(editeur.CadreAffiche()->TypeEditeur(), KSAucun);
    EXPECT_EQ(editeur.Titre(), "Aide");  // saved from the help box's caption

    editeur.ChargerDescription("object E: TKSTraductionEditeur\r\n  Aide.Possible = False\r\n"
                               "  TypeCourant = KSAide\r\nend\r\n");
    // KSAucun is already shown, and asking for KSAide while it is impossible is brought back to
    // KSAucun, so nothing changes.
    EXPECT_EQ(editeur.TypeCourant(), KSAucun);
}

TEST(TraductionEditeur, ChangedButtonsRebuildTheShownConfirmationBox) {
    TKSTraductionEditeur editeur;
    // The kinds are set first while the help box is shown; TypeCourant then switches to a
    // confirmation box with Yes and No.
    editeur.ChargerDescription(kDescriptionConfirmation);
    EXPECT_EQ(editeur.TypeCourant(), KSConfirmation);
    auto* boite = dynamic_cast<TKSConfirmation*>(editeur.BoiteAffichee());
    ASSERT_NE(boite, nullptr);
    EXPECT_EQ(boite->Boutons(), (TKSBDBoutons{KSBYes, KSBNo}));
    EXPECT_NE(boite->Bouton(KSBYes), nullptr);

    editeur.SetPossible(KSConfirmation, {true, {KSBCancel, KSBOK}});
    // Same box: a changed button set is applied in place rather than by rebuilding the view.
    EXPECT_EQ(editeur.BoiteAffichee(), boite);
    EXPECT_EQ(boite->Boutons(), (TKSBDBoutons{KSBCancel, KSBOK}));
    EXPECT_EQ(boite->Bouton(KSBYes), nullptr);
    EXPECT_NE(boite->Bouton(KSBOK), nullptr);
}

TEST(TraductionEditeur, GenericBoxTakesTheTitleAndAMalformedDescriptionChangesNothing) {
    TKSTraductionEditeur editeur;
    editeur.ChargerDescription("object E: TKSTraductionEditeur\r\n  Titre = 'Choix'\r\n"
                               "  Boite.Possible = True\r\n  TypeCourant = KSBoite\r\nend\r\n");
    TKSCustomBoiteDeDialogue* boite = editeur.BoiteAffichee();
    ASSERT_NE(boite, nullptr);
    EXPECT_EQ(boite->Caption(), "Choix");
    // The description gave no buttons for Boite, so the kind keeps its default.
    EXPECT_EQ(boite->Boutons(), TKSBDBoutons{KSBFermer});
    editeur.SetTitre(QStringLiteral("Autre"));
    EXPECT_EQ(boite->Caption(), "Autre");

    // Reading fails on this description, so none of its settings is applied, the title and
    // Boite.Possible included.
    EXPECT_THROW(editeur.ChargerDescription("object E: TKSTraductionEditeur\r\n  Titre = 'Nouveau'\r\n"
                                            "  Boite.Possible = False\r\n  Couleur = 3\r\nend\r\n"),
                 EDescriptionInvalide);
    EXPECT_EQ(editeur.Titre(), "Autre");
    EXPECT_EQ(editeur.BoiteAffichee(), boite);
    EXPECT_TRUE(editeur.Possible(KSBoite).Possible);
    // A missing resource answers false and keeps the shown box.
    EXPECT_FALSE(editeur.ChargerFiche(QStringLiteral("DialogueInexistant")));
    EXPECT_EQ(editeur.BoiteAffichee(), boite);
}

// The French translation module installed as the program's resource module for a test suite.
class ModuleDescriptions : public testing::Test {
  protected:
    // Installed once for the suite, and the names of all its DFM resources are collected for the
    // tests below.
    static void SetUpTestSuite() {
        Module_ = std::make_unique<TModuleRessourcesEssai>();
        ASSERT_TRUE(Module_->Installe());
        for (const auto& [nom, texte] : Module_->Ressources().Ressources.at("DFM")) Noms_.push_back(nom);
    }
    static void TearDownTestSuite() { Module_.reset(); }
    static inline std::unique_ptr<TModuleRessourcesEssai> Module_;
    static inline std::vector<std::string> Noms_;
};

// The help identifiers of the windows: each has its description in the module.
TEST_F(ModuleDescriptions, EveryHelpDescriptionLoadsAsATitledHelpBox) {
    for (const char* nom : {"MFicheParametresConnexionClient", "MFicheHttpParametresAdresseConnexion",
                            "MFicheHttpParametresIntegration", "MFicheHttpParametresOptimisation",
                            "MFicheUtilisateurs", "MFicheProfilsUtilisation", "MFicheProfil",
                            "MFicheAffectationUtilisateurs"})
        EXPECT_NE(std::find(Noms_.begin(), Noms_.end(), nom), Noms_.end()) << nom;
    for (const std::string& nom : Noms_) {
        TKSTraductionEditeur editeur;
        // Every description in the module must load, show a help box and carry RTF, and the box's
        // caption must match the editor's title.
        ASSERT_TRUE(editeur.ChargerFiche(QString::fromStdString(nom))) << nom;
        EXPECT_EQ(editeur.TypeCourant(), KSAide) << nom;
        auto* aide = dynamic_cast<TKSMrFicheEditeur*>(editeur.BoiteAffichee());
        ASSERT_NE(aide, nullptr) << nom;
        EXPECT_FALSE(aide->Caption().isEmpty()) << nom;
        EXPECT_EQ(aide->Caption(), editeur.Titre()) << nom;
        EXPECT_NE(editeur.TexteRiche().find("\\rtf1"), std::string::npos) << nom;
    }
    TKSTraductionEditeur editeur;
    ASSERT_TRUE(editeur.ChargerFiche(QStringLiteral("MFicheProfilsUtilisation")));
    EXPECT_EQ(editeur.Titre(), "Profils d'utilisation");
}

TEST_F(ModuleDescriptions, EditerTraductionRunsTheBoxOfALoadedDescriptionOnly) {
    TPiloteModal pilote;
    QString titre;
    // The handler records a help box's caption, then closes the box with Escape.
    pilote.Ajouter([&](QWidget& boite) {
        if (auto* aide = dynamic_cast<TKSMrFicheEditeur*>(&boite)) titre = aide->Caption();
        QTest::keyClick(&boite, Qt::Key_Escape);
    });
    EXPECT_TRUE(EditerTraductionDialogue(QStringLiteral("MFicheUtilisateurs"), nullptr));
    // The caption comes from the module's description of MFicheUtilisateurs.
    EXPECT_EQ(titre, "Utilisateurs");
    EXPECT_TRUE(pilote.Termine());
    // No help box outlives the call, since the editor freed it when its scope ended.
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_EQ(dynamic_cast<TKSMrFicheEditeur*>(w), nullptr);

    // Nothing to run: no name, no description, or a description without a box.
    EXPECT_FALSE(EditerTraductionDialogue(QString(), nullptr));
    EXPECT_FALSE(EditerTraductionDialogue(QStringLiteral("DialogueInexistant"), nullptr));
    // Aide impossible and nothing else possible leaves KSAucun, a bare frame with no box to run.
    const std::string sansBoite = "object E: TKSTraductionEditeur\r\n  Aide.Possible = False\r\nend\r\n";
    plateforme::AjouterRessourceProgramme("DFM", "EssaiSansBoite", sansBoite);
    // The resource module is set to 0 while the program's own description is looked up, then
    // restored to the translation module for later tests.
    plateforme::DefinirModuleDeRessources(plateforme::HInstance(), 0);
    EXPECT_FALSE(EditerTraductionDialogue(QStringLiteral("EssaiSansBoite"), nullptr));
    plateforme::DefinirModuleDeRessources(plateforme::HInstance(), Module_->Handle());
    EXPECT_EQ(pilote.Inattendues(), 0);
}

}  // namespace

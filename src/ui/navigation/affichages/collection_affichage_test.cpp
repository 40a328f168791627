/*
 * Tests the tree-level behaviour of display collections on a fixed tree: a work group with tabs A,
 * B and C, and three displays in tab A, rebuilt for each case. The cases cover index bounds,
 * case-folded names, refusal of duplicates and visible ranks. They also check tree links, current
 * changes without events, typed creation of derived displays, typed accessors refusing a foreign
 * class, the enabled-with-parents rule and the search for another object to activate.
 */
#include "ui/navigation/affichages/collection_affichage.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/navigation/affichages/affichage.h"
#include "ui/navigation/affichages/groupe_de_travail.h"

namespace collection_affichage_essai {

// A work group with tabs A, B, C; tab A holds displays LISTE, FICHE, PLANNING.
struct Arbre {
    // Members are initialised in declaration order, so the group exists before its tabs, and tab A
    // before its displays.
    TGroupeDeTravail groupe{"PRNCP"};
    TOnglet* a = groupe.GetOnglets().Creer("A");
    TOnglet* b = groupe.GetOnglets().Creer("B");
    TOnglet* c = groupe.GetOnglets().Creer("C");
    TAffichage* liste = a->GetAffichages().Creer("LISTE");
    TAffichage* fiche = a->GetAffichages().Creer("FICHE");
    TAffichage* planning = a->GetAffichages().Creer("PLANNING");
};

TEST(CollectionAffichage, IndexesOutsideTheListAnswerNothing) {
    Arbre arbre;
    TAffichages& affichages = arbre.a->GetAffichages();
    EXPECT_EQ(affichages.Objet(-1), nullptr);
    // Nombre() is one past the last valid index.
    EXPECT_EQ(affichages.Objet(affichages.Nombre()), nullptr);
    EXPECT_EQ(affichages.Objet(0), arbre.liste);
    EXPECT_EQ(affichages.Objet(2), arbre.planning);
    EXPECT_EQ(affichages.IndexDe(arbre.fiche), 1);
    // A tab belongs to the other level and is not in this collection, so its index is -1, as is
    // nullptr's.
    EXPECT_EQ(affichages.IndexDe(arbre.b), -1);
    EXPECT_EQ(affichages.IndexDe(nullptr), -1);
}

TEST(CollectionAffichage, NamesIgnoreAsciiCase) {
    Arbre arbre;
    TAffichages& affichages = arbre.a->GetAffichages();
    EXPECT_EQ(affichages.ChercherParNom("liste"), arbre.liste);
    EXPECT_EQ(affichages.ChercherParNom("Planning"), arbre.planning);
    EXPECT_EQ(affichages.ChercherParNom("LISTES"), nullptr);
    EXPECT_EQ(affichages.ChercherParNom(""), nullptr);
    // Only ASCII letters fold: an accented capital is another name.
    ASSERT_NE(affichages.Creer("\xC3\x89T\xC3\x89"), nullptr);  // "ÉTÉ"
    // Lowercase é has different bytes from É, so there is no match; the exact uppercase bytes with
    // a lowercase t do match, because only the T folds.
    EXPECT_EQ(affichages.ChercherParNom("\xC3\xA9t\xC3\xA9"), nullptr);
    EXPECT_NE(affichages.ChercherParNom("\xC3\x89t\xC3\x89"), nullptr);
    // Tab collections use the same name rule.
    EXPECT_EQ(arbre.groupe.GetOnglets().ChercherParNom("b"), arbre.b);
}

TEST(CollectionAffichage, ADuplicateNameIsRefusedAndLeftToTheCaller) {
    Arbre arbre;
    TAffichages& affichages = arbre.a->GetAffichages();
    // "Liste" folds to LISTE, so Creer refuses it, destroys the new object and leaves the count at
    // 3.
    EXPECT_EQ(affichages.Creer("Liste"), nullptr);
    EXPECT_EQ(affichages.Nombre(), 3);

    std::unique_ptr<TObjetAffichage> doublon = std::make_unique<TAffichage>("fiche");
    EXPECT_EQ(affichages.Ajouter(std::move(doublon)), -1);
    // Ajouter left the pointer untouched: the object is still owned here, has no collection and
    // has no index.
    ASSERT_NE(doublon, nullptr);
    EXPECT_EQ(doublon->Collection(), nullptr);
    EXPECT_EQ(doublon->Index(), -1);

    std::unique_ptr<TObjetAffichage> nouveau = std::make_unique<TAffichage>("SEMAINES");
    TObjetAffichage* brut = nouveau.get();
    EXPECT_EQ(affichages.Ajouter(std::move(nouveau)), 3);
    // Accepted: the unique_ptr was emptied, and the object now reports the collection and, as
    // Parent, the collection's owner tab.
    EXPECT_EQ(nouveau, nullptr);
    EXPECT_EQ(brut->Collection(), &affichages);
    EXPECT_EQ(brut->Parent(), arbre.a);
}

// A visible rank counts the visible siblings before the object, hidden or not; for example,
// {false, true, true} gives 0, 0, 1.
TEST(CollectionAffichage, VisibleRankSkipsHiddenObjectsBefore) {
    struct Cas {
        std::vector<bool> visibles;
        std::vector<int> rangs;
    } cas[] = {
        {{true, true, true}, {0, 1, 2}},
        {{false, true, true}, {0, 0, 1}},
        {{true, false, true}, {0, 1, 1}},
        {{false, false, true}, {0, 0, 0}},
    };
    for (const Cas& c : cas) {
        Arbre arbre;
        TAffichages& affichages = arbre.a->GetAffichages();
        for (int i = 0; i < 3; ++i)
            affichages.Objet(i)->Visible = c.visibles[static_cast<std::size_t>(i)];
        int visibles = 0;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(affichages.Objet(i)->RangVisible(), c.rangs[static_cast<std::size_t>(i)]) << i;
            visibles += c.visibles[static_cast<std::size_t>(i)] ? 1 : 0;
        }
        EXPECT_EQ(affichages.NombreVisibles(), visibles);
    }
    // An object in no collection has rank -1, is not current and has no parent.
    TAffichage seul("SEUL");
    EXPECT_EQ(seul.RangVisible(), -1);
    EXPECT_FALSE(seul.EstCourant());
    EXPECT_EQ(seul.Parent(), nullptr);
}

TEST(CollectionAffichage, TreeLinksAndCurrentWithoutEvents) {
    Arbre arbre;
    EXPECT_EQ(arbre.groupe.Collection(), nullptr);
    EXPECT_EQ(arbre.groupe.Parent(), nullptr);
    EXPECT_EQ(arbre.b->GroupeDeTravail(), &arbre.groupe);
    EXPECT_EQ(arbre.fiche->GetOnglet(), arbre.a);
    EXPECT_EQ(arbre.fiche->GroupeDeTravail(), &arbre.groupe);
    // Displays are leaves and have no child collection.
    EXPECT_EQ(arbre.fiche->Enfants(), nullptr);
    EXPECT_EQ(arbre.groupe.GetOnglets().Proprietaire(), &arbre.groupe);

    int evenements = 0;
    arbre.fiche->SurActivation = [&](TObjetAffichage&, bool, bool) { ++evenements; };
    arbre.fiche->SurAvantActivation = [&](TObjetAffichage&, bool, bool&) { ++evenements; };
    EXPECT_EQ(arbre.a->GetAffichages().GetCourant(), nullptr);
    // SetCourant on the collection changes the current without calling either handler, so the
    // counter stays 0.
    arbre.a->GetAffichages().SetCourant(arbre.fiche);
    EXPECT_TRUE(arbre.fiche->EstCourant());
    EXPECT_FALSE(arbre.liste->EstCourant());
    EXPECT_EQ(arbre.a->GetAffichages().GetCourant(), arbre.fiche);
    EXPECT_EQ(evenements, 0);
}

// A display of the application's own kind, whose picture comes from elsewhere.
class TAffichageDerive : public TAffichage {
  public:
    // Passes ImagePropre false, so the derived display starts with no picture.
    TAffichageDerive(std::string Nom, int Genre) : TAffichage(std::move(Nom), false), Genre(Genre) {}
    int Genre;
};

TEST(CollectionAffichage, DerivedDisplaysThroughTheTypedCollection) {
    Arbre arbre;
    TAffichages& affichages = arbre.a->GetAffichages();
    // The templated Creer forwards "DERIVE" and 7 to the derived constructor and answers the typed
    // pointer.
    TAffichageDerive* derive = affichages.Creer<TAffichageDerive>("DERIVE", 7);
    ASSERT_NE(derive, nullptr);
    EXPECT_EQ(derive->Genre, 7);
    EXPECT_FALSE(derive->ImagePropre());
    EXPECT_EQ(affichages.Objet(3), derive);
    // The name check ignores the class: "derive" collides with "DERIVE", and the count stays 4.
    EXPECT_EQ(affichages.Creer<TAffichageDerive>("derive", 8), nullptr);
    EXPECT_EQ(affichages.Nombre(), 4);
}

TEST(CollectionAffichage, TypedAccessorsRefuseAnotherClass) {
    Arbre arbre;
    // A tab slipped into a display collection through the untyped interface.
    TAffichages& affichages = arbre.a->GetAffichages();
    // The cast reaches the untyped Creer, which lets a TOnglet into a display collection.
    TObjetAffichage* intrus = static_cast<TCollectionAffichage&>(affichages).Creer<TOnglet>("INTRUS");
    ASSERT_NE(intrus, nullptr);
    // Index 3 holds the intruder, so the typed accessor throws instead of answering an object of
    // the wrong type.
    EXPECT_THROW(affichages.Objet(3), std::logic_error);
    EXPECT_THROW(affichages.ChercherParNom("intrus"), std::logic_error);
    static_cast<TCollectionAffichage&>(affichages).SetCourant(intrus);
    EXPECT_THROW(affichages.GetCourant(), std::logic_error);
    // Objects of the right class are still answered normally.
    EXPECT_EQ(affichages.Objet(0), arbre.liste);
}

// Each row turns off one flag at one level; only the row with every flag true answers true.
TEST(CollectionAffichage, EnabledWithParentsNeedsEveryLevelShownAndEnabled) {
    struct Cas {
        bool groupeVisible, groupeActif, ongletVisible, ongletActif, visible, actif, attendu;
    } cas[] = {
        {true, true, true, true, true, true, true},   {true, true, true, true, false, true, false},
        {true, true, true, true, true, false, false}, {true, true, false, true, true, true, false},
        {true, true, true, false, true, true, false}, {false, true, true, true, true, true, false},
        {true, false, true, true, true, true, false},
    };
    for (const Cas& c : cas) {
        Arbre arbre;
        arbre.groupe.Visible = c.groupeVisible;
        arbre.groupe.Actif = c.groupeActif;
        arbre.a->Visible = c.ongletVisible;
        arbre.a->Actif = c.ongletActif;
        arbre.fiche->Visible = c.visible;
        arbre.fiche->Actif = c.actif;
        EXPECT_EQ(arbre.fiche->EstActifAvecParents(), c.attendu)
            << c.groupeVisible << c.groupeActif << c.ongletVisible << c.ongletActif << c.visible << c.actif;
    }
}

TEST(CollectionAffichage, AnotherObjectToActivate) {
    {
        // The first other enabled, visible sibling in collection order.
        Arbre arbre;
        // With LISTE disabled, PLANNING's first other activable sibling is FICHE, and FICHE's is
        // PLANNING because LISTE is skipped.
        arbre.liste->Actif = false;
        EXPECT_EQ(arbre.planning->AutreObjetActivable(), arbre.fiche);
        EXPECT_EQ(arbre.fiche->AutreObjetActivable(), arbre.planning);
    }
    {
        // The only visible display of a tab: the first other enabled, visible tab.
        Arbre arbre;
        arbre.fiche->Visible = false;
        arbre.planning->Visible = false;
        arbre.b->Actif = false;
        // LISTE is alone in tab A and B is disabled, so the search goes up a level and answers C.
        EXPECT_EQ(arbre.liste->AutreObjetActivable(), arbre.c);
    }
    {
        // A hidden tab: its displays give way to another tab even when they have siblings.
        Arbre arbre;
        arbre.a->Visible = false;
        // Tab A is hidden: although FICHE and PLANNING could be activated, the answer is tab B.
        EXPECT_EQ(arbre.liste->AutreObjetActivable(), arbre.b);
    }
    {
        // Nothing else anywhere.
        Arbre arbre;
        arbre.fiche->Actif = false;
        arbre.planning->Actif = false;
        arbre.b->Visible = false;
        arbre.c->Visible = false;
        // The group itself is in no collection and also answers nullptr.
        EXPECT_EQ(arbre.liste->AutreObjetActivable(), nullptr);
        EXPECT_EQ(arbre.groupe.AutreObjetActivable(), nullptr);
    }
    TOnglet seul("SEUL");
    // A lone tab has nothing to turn to.
    EXPECT_EQ(seul.AutreObjetActivable(), nullptr);
}

}  // namespace collection_affichage_essai

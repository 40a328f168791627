/*
 * Tests the week-set array family: sorted order, what empty slots read and dump as, copying
 * filtered by an ensemble parameter, and reading back by class name through the binary formatter.
 * Each test builds its sets with the Domaine helper; the tests that look classes up by name first
 * call InitialiserModuleArrayOfDomaine.
 */
#include "foundation/containers/arrays/array_of_domaine.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/parameters/parametre_ensemble.h"
#include "foundation/serialization/binary_formatter.h"
#include "foundation/trace/traceur.h"

namespace {

// Builds a set holding each listed week; an empty list gives the empty set.
TypeDomaineHebdomadaire Domaine(std::initializer_list<int32_t> semaines) {
    TypeDomaineHebdomadaire d;
    for (int32_t s : semaines)
        d.Inclure(s);
    return d;
}

// Added in the order {1}, {2}, {1,2}, the always-sorted array reads back {1,2}, {2}, {1}; turning
// on the inverse order puts {1} at index 0.
TEST(TArrayOfDomaine, SortedArrayListsLaterWeeksFirst) {
    TArrayOfDomaine a(32, true, false, false);
    a.SetToujoursTrie(true);
    for (auto d : {Domaine({1}), Domaine({2}), Domaine({1, 2})})
        a.Ajouter(d);
    EXPECT_EQ(a.Lire(0), Domaine({1, 2}));
    EXPECT_EQ(a.Lire(1), Domaine({2}));
    EXPECT_EQ(a.Lire(2), Domaine({1}));
    a.SetTriInverse(true);
    EXPECT_EQ(a.Lire(0), Domaine({1}));
}

TEST(TArrayOfDomaine, EmptySlotsHoldTheEmptySetAndTheDumpListsIntervals) {
    TArrayOfDomaine a(4, true, false, false);
    a.EcrirePlace(Domaine({1, 2, 3, 7}), 0);
    a.EcrirePlace(Domaine({5}), 1);
    // Slot 1 is emptied; it and slot 3, which was never written, both read as the empty set.
    a.Effacer(1, true);
    EXPECT_EQ(a.LirePlace(1), Domaine({}));
    EXPECT_EQ(a.LirePlace(3), Domaine({}));
    a.EcrirePlace(Domaine({}), 2);
    TCustomTraceur traceur;
    traceur.SetNiveau(1);
    // Only the written slots 0 and 2 are dumped, one line each with two leading spaces at level 1;
    // the run 1, 2, 3 prints as 1..3, and the empty set written to slot 2 prints as [].
    EXPECT_EQ(a.TracerElements(false, &traceur), "  [1..3,7]\r\n  []\r\n");
}

TEST(TArrayOfDomaine, AssignerWithAnEnsembleParameterKeepsItsWeeks) {
    TArrayOfDomaine source(32, true, false, false);
    source.EcrirePlace(Domaine({1, 10, 20}), 0);
    source.EcrirePlace(Domaine({30}), 2);
    TParametreEnsemble ensemble;
    ensemble.SetValeur(Domaine({10, 20, 30, 40}));
    TArrayOfDomaine copie(32, true, false, false);
    // Each copied set keeps only the weeks it shares with {10,20,30,40}: slot 0 {1,10,20} becomes
    // {10,20}, slot 2 {30} stays {30}, and the free slot 1 stays free.
    copie.Assigner(&source, &ensemble);
    EXPECT_EQ(copie.LirePlace(0), Domaine({10, 20}));
    EXPECT_EQ(copie.LirePlace(2), Domaine({30}));
    EXPECT_TRUE(copie.EstPlaceLibre(1));
    EXPECT_EQ(ensemble.Indice, 2) << "the slot of the last copy";
}

TEST(TArrayOfDomaine, ReadsBackByClassNameWhateverTheSlotsHeldBefore) {
    InitialiserModuleArrayOfDomaine();
    EXPECT_EQ(TGestionnaireNomsDeClasse::Trouver("TArrayOfDomaine"), TArrayOfDomaine::Classe());

    TArrayOfDomaine a(8, true, false, false);
    a.EcrirePlace(Domaine({}), 0);
    a.EcrirePlace(Domaine({3, 10}), 5);
    TBinaryFormatter f(nullptr, nullptr, false);
    f.EcrireObjet(&a, nullptr);
    f.SetPosition(0);
    std::unique_ptr<TArrayOfDomaine> relu(LireObjetDe<TArrayOfDomaine>(f, nullptr));
    ASSERT_NE(relu, nullptr);
    // The empty set written to slot 0 still occupies its slot, so it survives the round trip and
    // the copy compares equal.
    EXPECT_EQ(relu->Comparer(&a), 0);
    EXPECT_EQ(relu->LirePlace(5), Domaine({3, 10}));

    TArrayOfDomaine rempli(8, true, false, false);
    for (int32_t p = 0; p < 8; ++p)
        rempli.EcrirePlace(Domaine({1, 2, 52}), p);
    // The body after the class name and the format marker.
    f.SetPosition(0);
    std::string nom;
    // Skips the class name and the format marker that EcrireObjet put before the body.
    f.LireChaine(nom);
    f.LireChaine(nom);
    rempli.Deserialiser(&f, nullptr);
    // Deserialiser drops all eight slots the array held before: only slots 0 and 5 come back, and
    // slot 1 reads as the empty set again.
    EXPECT_EQ(rempli.GetNombreElements(), 2);
    EXPECT_EQ(rempli.LirePlace(0), Domaine({}));
    EXPECT_EQ(rempli.LirePlace(5), Domaine({3, 10}));
    EXPECT_EQ(rempli.LirePlace(1), Domaine({}));
}

}  // namespace

namespace {

TEST(TArrayOfDomaine, PagedAndFixedArraysAreRegisteredAfterTheSparseOne) {
    InitialiserModuleArrayOfDomaine();
    EXPECT_EQ(TGestionnaireNomsDeClasse::Trouver("TPagedArrayOfTypeDomaine"),
              TPagedArrayOfTypeDomaine::Classe());
    EXPECT_EQ(TGestionnaireNomsDeClasse::Trouver("TFixedArrayOfTypeDomaine"),
              TFixedArrayOfTypeDomaine::Classe());

    // A fixed array of 52 slots reads its last slot, 51, as the empty set before anything is
    // written to it.
    TFixedArrayOfTypeDomaine fixe(52, false, false);
    EXPECT_EQ(fixe.LirePlace(51), Domaine({}));
    fixe.EcrirePlace(Domaine({4, 8}), 3);

    TPagedArrayOfTypeDomaine pagine(4, true, false, false);
    // With 4 slots per page, slot 9 lies on the third page.
    pagine.EcrirePlace(Domaine({1, 2, 52}), 9);
    pagine.EcrirePlace(Domaine({}), 0);

    for (TCustomArray* a : std::initializer_list<TCustomArray*>{&fixe, &pagine}) {
        TBinaryFormatter f(nullptr, nullptr, false);
        f.EcrireObjet(a, nullptr);
        f.SetPosition(0);
        // Each array is read back by its class name, so it comes back as the same class and
        // compares equal to the one written.
        std::unique_ptr<TObject> relu(f.LireObjet(nullptr));
        ASSERT_NE(relu, nullptr);
        EXPECT_EQ(relu->ClassType(), a->ClassType());
        EXPECT_EQ(dynamic_cast<TCustomArray*>(relu.get())->Comparer(a), 0);
    }
}

}  // namespace

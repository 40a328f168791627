/*
 * Exercises the shared association template through its instances: class names, the value an
 * unwritten key reads, ownership and release order, reuse of freed entries, and growth of the
 * internal arrays. It also covers key and value walks and how changes shift their cursors,
 * deferred removal, and agreement of both indexes with a std::map model. The Sonde template lifts
 * protected members into view, so entry numbers, counts and array sizes can be checked directly.
 * TSonde and the AssociationPossedante fixture record the order of destruction in one journal.
 */
#include "foundation/containers/associations/association.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "foundation/containers/associations/association_cardinal_cardinal.h"
#include "foundation/containers/associations/association_cardinal_objet.h"
#include "foundation/containers/associations/association_cardinal_string.h"
#include "foundation/containers/associations/association_classe_classe.h"
#include "foundation/containers/associations/association_identifiant_object.h"
#include "foundation/containers/associations/association_objet_classe.h"
#include "foundation/containers/associations/association_objet_type_liste_event_id.h"
#include "foundation/containers/associations/association_string_class.h"
#include "foundation/containers/associations/association_string_object.h"

namespace {

// An owned value that writes its number into a journal when it is destroyed.
class TSonde : public TObject {
  public:
    // Holds a reference to the journal, so the journal must outlive every probe.
    TSonde(std::vector<int>& journal, int numero) : journal_(journal), numero_(numero) {}
    // Appending on destruction lets a check compare the journal with the exact release order.
    ~TSonde() override { journal_.push_back(numero_); }

  private:
    std::vector<int>& journal_;
    int numero_;
};

// Opens the internal state of an instance to the tests.
template <class A>
struct Sonde : A {
    using A::A;
    using A::ASupprimer;
    using A::ChercherCle;
    using A::Entrees;
    using A::EntreesLibres;
    using A::IndexCles;
    using A::IndexValeurs;
    using A::NombreAssociations;
    using A::NombreASupprimer;
    using A::NombreEntrees;
    using A::ParcoursCles;
    using A::ParcoursValeurs;

    // The entry number holding Cle, -1 when absent.
    std::int32_t EntreeDe(typename A::ArgCle Cle) const {
        std::int32_t position;
        // ChercherCle reports the key's position in sorted key order; IndexCles maps that position
        // to the entry number that holds the key.
        return this->ChercherCle(Cle, position) ? IndexCles[position] : -1;
    }
};

using SondeObjets = Sonde<TAssociationCardinalObjet>;
using SondeCardinaux = Sonde<TAssociationCardinalCardinal>;

// The initial zero is overwritten by PremiereCle whenever any key exists.
std::vector<std::uint32_t> ClesCardinales(TAssociationCardinalObjet& a) {
    std::vector<std::uint32_t> cles;
    std::uint32_t cle = 0;
    for (bool encore = a.PremiereCle(cle); encore; encore = a.CleSuivante(cle))
        cles.push_back(cle);
    return cles;
}

// A fixture whose objects report their destruction into one journal.
class AssociationPossedante : public ::testing::Test {
  protected:
    // Returns a raw owning pointer; either the association under check or a unique_ptr must
    // destroy it.
    TSonde* Objet(int numero) { return new TSonde(journal, numero); }
    std::vector<int> journal;
};

}  // namespace

// Each of the nine instances reports its own class name and TObjetInterfacable as its parent.
TEST(Association, EveryInstanceKeepsItsClassName) {
    TAssociationStringClass a1(false, false);
    TAssociationCardinalObjet a2(true, false);
    TAssociationStringObject a3(true, false);
    TAssociationClasseClasse a4;
    TAssociationCardinalCardinal a5(0, false);
    TAssociationObjetClasse a6;
    TAssociationObjetTypeListeEventId a7;
    TAssociationIdentifiantObject a8(false, false);
    TAssociationCardinalString a9(TypeChaineCourte(""), false);
    const std::vector<std::pair<TObject*, const char*>> cas = {
        {&a1, "TAssociationStringClass"},           {&a2, "TAssociationCardinalObjet"},
        {&a3, "TAssociationStringObject"},          {&a4, "TAssociationClasseClasse"},
        {&a5, "TAssociationCardinalCardinal"},      {&a6, "TAssociationObjetClasse"},
        {&a7, "TAssociationObjetTypeListeEventId"}, {&a8, "TAssociationIdentifiantObject"},
        {&a9, "TAssociationCardinalString"},
    };
    for (const auto& [objet, nom] : cas) {
        EXPECT_EQ(objet->ClassName(), nom);
        EXPECT_EQ(objet->ClassParent(), TObjetInterfacable::Classe()) << nom;
    }
}

// The empty value differs per instance. It is nullptr for object and class-by-name values, and
// TObject's class for class-to-class and object-to-class. It is the constructor's default for
// cardinal and short-string values, and an empty list for event lists.
TEST(Association, AKeyNeverWrittenReadsTheEmptyValue) {
    TObject objet;
    EXPECT_EQ(TAssociationStringClass(false, false).Lire("x"), nullptr);
    EXPECT_EQ(TAssociationCardinalObjet(true, false).Lire(1), nullptr);
    EXPECT_EQ(TAssociationStringObject(true, false).Lire("x"), nullptr);
    EXPECT_EQ(TAssociationClasseClasse().Lire(TObjetInterfacable::Classe()), TObject::Classe());
    EXPECT_EQ(TAssociationCardinalCardinal(77, false).Lire(1), 77u);
    EXPECT_EQ(TAssociationObjetClasse().Lire(&objet), TObject::Classe());
    EXPECT_EQ(TAssociationObjetTypeListeEventId().Lire(&objet).Count(), 0);
    EXPECT_EQ(TAssociationIdentifiantObject(false, false).Lire(TypeIdentifiantReseau{}), nullptr);
    EXPECT_EQ(TAssociationCardinalString(TypeChaineCourte("?"), false).Lire(1).Texte(), "?");
    // Reading the default does not create the key.
    EXPECT_FALSE(TAssociationCardinalCardinal(77, false).Existe(1));
}

// Writing nullptr to an absent key stores nothing, not even an entry. Writing it to a present key
// destroys the owned object and frees the key.
TEST_F(AssociationPossedante, WritingTheEmptyValueRemovesAPresentKeyAndReleasesItsValue) {
    SondeObjets a(true, false);
    a.Ecrire(5, nullptr);
    EXPECT_EQ(a.NombreAssociations, 0);
    EXPECT_EQ(a.NombreEntrees, 0);

    a.Ecrire(5, Objet(5));
    a.Ecrire(6, Objet(6));
    // The empty value written to the absent key 7 leaves both owned objects untouched.
    a.Ecrire(7, nullptr);
    EXPECT_EQ(a.NombreAssociations, 2);
    EXPECT_TRUE(journal.empty());

    a.Ecrire(5, nullptr);
    EXPECT_EQ(journal, std::vector<int>{5});
    EXPECT_FALSE(a.Existe(5));
    EXPECT_EQ(a.NombreCles(), 1);
}

// With ownership off, removals, nullptr writes and destruction all leave the shared object alive;
// the unique_ptr destroys it after the journal check.
TEST_F(AssociationPossedante, ANonOwningAssociationNeverReleases) {
    std::unique_ptr<TSonde> o(Objet(1));
    {
        TAssociationCardinalObjet a(false, false);
        a.Ecrire(1, o.get());
        a.Ecrire(2, o.get());
        EXPECT_EQ(a.Supprimer(1), 1);
        a.Ecrire(2, nullptr);
        a.Ecrire(3, o.get());
    }
    EXPECT_TRUE(journal.empty());
}

// Rewriting the same pointer adds no entry. Writing a new pointer replaces the value in place
// without destroying the old one, which the unique_ptr keeps.
TEST_F(AssociationPossedante, RewritingAKeyKeepsTheOldObjectAlive) {
    std::unique_ptr<TSonde> ancien(Objet(1));
    {
        SondeObjets a(true, false);
        a.Ecrire(1, ancien.get());
        a.Ecrire(1, ancien.get());
        EXPECT_EQ(a.NombreEntrees, 1);
        EXPECT_EQ(a.Lire(1), ancien.get());

        TSonde* nouveau = Objet(2);
        a.Ecrire(1, nouveau);
        EXPECT_EQ(a.Lire(1), nouveau);
        EXPECT_EQ(a.NombreEntrees, 1);
        EXPECT_TRUE(journal.empty());
    }
    // Only the object still held at destruction is released.
    EXPECT_EQ(journal, std::vector<int>{2});
}

// Removed entries go onto a stack, and the last one freed is taken first. The entry array grows
// only once the stack is empty.
TEST(Association, FreedEntriesAreReusedLastFreedFirstBeforeTheArrayGrows) {
    struct Cas {
        const char* nom;
        std::vector<std::uint32_t> initiales;  // take entries 0, 1, 2 ... in this order
        std::vector<std::uint32_t> retirees;
        std::vector<std::uint32_t> ajoutees;
        std::vector<std::int32_t> entreesAttendues;  // entry number of each added key
        std::int32_t nombreEntrees;                  // at the end
    };
    // Trace of the first case: 10 to 50 take entries 0 to 4. Removing 20, 40 and 10 pushes entries
    // 1, 3 and 0. Then 60 takes 0, 70 takes 3, 80 takes 1, and 90 grows the array to entry 5, for
    // six entries. In the second case, 7 and 8 take entries 2 and 1 and the count stays 3.
    const std::vector<Cas> cas = {
        {"scattered removals", {10, 20, 30, 40, 50}, {20, 40, 10}, {60, 70, 80, 90}, {0, 3, 1, 5}, 6},
        {"everything removed", {1, 2, 3}, {1, 2, 3}, {7, 8}, {2, 1}, 3},
        {"a removed key comes back", {1, 2, 3}, {2}, {2, 4}, {1, 3}, 4},
        {"nothing removed", {1, 2}, {}, {3}, {2}, 3},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        SondeCardinaux a(0, false);
        for (std::uint32_t k : c.initiales)
            a.Ecrire(k, k + 1000);
        for (std::uint32_t k : c.retirees)
            EXPECT_EQ(a.Supprimer(k), 1);
        // NombreEntrees stays at this value while freed entries are being reused.
        const std::int32_t avant = a.NombreEntrees;
        for (std::size_t i = 0; i < c.ajoutees.size(); ++i) {
            a.Ecrire(c.ajoutees[i], c.ajoutees[i] + 2000);
            EXPECT_EQ(a.EntreeDe(c.ajoutees[i]), c.entreesAttendues[i]) << "key " << c.ajoutees[i];
            // Once the i-th addition has used up the removed entries the array may grow, so the
            // count is checked only before that point.
            const bool pileVide = i + 1 > c.retirees.size();
            if (!pileVide) {
                EXPECT_EQ(a.NombreEntrees, avant);
            }
        }
        EXPECT_EQ(a.NombreEntrees, c.nombreEntrees);
        for (std::uint32_t k : c.ajoutees)
            EXPECT_EQ(a.Lire(k), k + 2000);
    }
}

// Writing the empty value, Supprimer, and a queued removal applied by SupprimerEnAttente each push
// their entry on the free stack. Entries 0, 1 and 2, pushed in that order, come back as 2, 1 and 0
// before entry 3 is created.
TEST(Association, EveryRemovalPathFreesItsEntry) {
    SondeCardinaux a(0, false);
    for (std::uint32_t k = 1; k <= 3; ++k)
        a.Ecrire(k, k);
    a.Ecrire(1, 0);             // entry 0
    a.Supprimer(2);             // entry 1
    // The queued pair matches the stored value 3, so applying the queue removes key 3.
    a.AjouterASupprimer(3, 3);  // entry 2
    EXPECT_EQ(a.SupprimerEnAttente(), 1);
    EXPECT_EQ(a.NombreAssociations, 0);
    for (std::uint32_t k = 4; k <= 7; ++k)
        a.Ecrire(k, k);
    EXPECT_EQ(a.EntreeDe(4), 2);
    EXPECT_EQ(a.EntreeDe(5), 1);
    EXPECT_EQ(a.EntreeDe(6), 0);
    EXPECT_EQ(a.EntreeDe(7), 3);
}

// The arrays grow in steps of twenty slots: one write gives 20 slots, and the twenty-first key
// gives 40.
TEST(Association, ArraysGrowByTwentyAndOnlyVideEmptiesThem) {
    SondeCardinaux a(0, true);
    a.Ecrire(1, 1);
    EXPECT_EQ(a.Entrees.size(), 20u);
    EXPECT_EQ(a.IndexCles.size(), 20u);
    EXPECT_EQ(a.IndexValeurs.size(), 20u);
    for (std::uint32_t k = 2; k <= 21; ++k)
        a.Ecrire(k, k);
    EXPECT_EQ(a.Entrees.size(), 40u);
    EXPECT_EQ(a.IndexCles.size(), 40u);
    EXPECT_EQ(a.IndexValeurs.size(), 40u);
    a.Supprimer(5);
    // A single freed entry already gives the free-entry array twenty slots.
    EXPECT_EQ(a.EntreesLibres.size(), 20u);
    for (std::uint32_t k = 1; k <= 21; ++k)
        a.AjouterASupprimer(k, k);
    // Twenty-one queued pairs need two steps, so forty queue slots.
    EXPECT_EQ(a.ASupprimer.size(), 40u);
    // Only 20 pairs are removed because key 5 is already gone; removal shrinks none of the arrays.
    EXPECT_EQ(a.SupprimerEnAttente(), 20);
    EXPECT_EQ(a.Entrees.size(), 40u);
    EXPECT_EQ(a.IndexCles.size(), 40u);

    // Vider empties every array and resets both counts, so numbering starts again from entry 0.
    a.Vider();
    EXPECT_TRUE(a.Entrees.empty());
    EXPECT_TRUE(a.IndexCles.empty());
    EXPECT_TRUE(a.IndexValeurs.empty());
    EXPECT_TRUE(a.EntreesLibres.empty());
    EXPECT_EQ(a.NombreEntrees, 0);
    EXPECT_EQ(a.NombreAssociations, 0);

    SondeCardinaux simple(0, false);
    simple.Ecrire(1, 1);
    // A one-way instance never allocates the value index.
    EXPECT_TRUE(simple.IndexValeurs.empty());
}

// Keys compare as unsigned 32-bit numbers, so 0x80000000 and 0xFFFFFFFF come last rather than
// first.
TEST(Association, CardinalKeysWalkInUnsignedOrder) {
    TAssociationCardinalObjet a(false, false);
    TObject o;
    for (std::uint32_t k : {7u, 0xFFFFFFFFu, 0u, 0x80000000u, 3u})
        a.Ecrire(k, &o);
    EXPECT_EQ(ClesCardinales(a), (std::vector<std::uint32_t>{0u, 3u, 7u, 0x80000000u, 0xFFFFFFFFu}));
}

// In a bidirectional owner, removing one of two keys that share an object leaves it alive. The
// object is destroyed only when its last key goes.
TEST_F(AssociationPossedante, ABidirectionalOwnerReleasesASharedObjectWithItsLastKey) {
    SondeObjets a(true, true);
    TSonde* partage = Objet(1);
    a.Ecrire(1, partage);
    a.Ecrire(2, partage);
    EXPECT_EQ(a.Supprimer(1), 1);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(a.Lire(2), partage);
    a.Ecrire(2, nullptr);
    EXPECT_EQ(journal, std::vector<int>{1});
}

// Both Vider and destruction release each shared object once. They release in ascending value
// order, which for pointers is address order.
TEST_F(AssociationPossedante, ABidirectionalOwnerReleasesEachObjectOnceWhenEmptied) {
    struct Cas {
        const char* nom;
        bool parDestruction;
    };
    for (const Cas& c : {Cas{"Vider", false}, Cas{"destruction", true}}) {
        SCOPED_TRACE(c.nom);
        journal.clear();
        std::vector<TSonde*> objets = {Objet(1), Objet(2), Objet(3)};
        auto a = std::make_unique<SondeObjets>(true, true);
        a->Ecrire(10, objets[0]);
        a->Ecrire(11, objets[0]);
        a->Ecrire(12, objets[0]);
        a->Ecrire(13, objets[1]);
        a->Ecrire(14, objets[2]);
        a->Ecrire(15, objets[2]);
        if (c.parDestruction)
            a.reset();
        else
            a->Vider();
        // Ascending value order: the objects by address.
        std::vector<std::pair<std::uintptr_t, int>> parAdresse;
        // Builds the expected journal as the probe numbers sorted by object address.
        for (int i = 0; i < 3; ++i)
            parAdresse.emplace_back(reinterpret_cast<std::uintptr_t>(objets[i]), i + 1);
        std::sort(parAdresse.begin(), parAdresse.end());
        std::vector<int> attendu;
        for (const auto& p : parAdresse)
            attendu.push_back(p.second);
        EXPECT_EQ(journal, attendu);
        // After reset the association is gone, so only the Vider case can check that it is empty.
        if (a) {
            EXPECT_EQ(a->NombreCles(), 0);
        }
    }
}

// A one-way owner releases in entry order, not key order. After key 1 frees entry 1, Vider
// releases entries 0, 2 and 3, which hold objects 3, 2 and 9.
TEST_F(AssociationPossedante, AOneWayOwnerReleasesEveryLiveEntryInEntryOrder) {
    {
        SondeObjets a(true, false);
        a.Ecrire(3, Objet(3));  // entry 0
        a.Ecrire(1, Objet(1));  // entry 1
        a.Ecrire(2, Objet(2));  // entry 2
        a.Ecrire(9, Objet(9));  // entry 3
        EXPECT_EQ(a.Supprimer(1), 1);
        EXPECT_EQ(journal, std::vector<int>{1});
        a.Vider();
        EXPECT_EQ(journal, (std::vector<int>{1, 3, 2, 9}));
        // After Vider the new key takes entry 0, so NombreEntrees is 1.
        a.Ecrire(4, Objet(4));
        EXPECT_EQ(a.NombreEntrees, 1);
    }
    // Destruction releases what was written after Vider.
    EXPECT_EQ(journal, (std::vector<int>{1, 3, 2, 9, 4}));
}

// Parcourir calls the callback in ascending key order, passing the caller's parameter through. It
// stops at the first true answer and returns whether any call answered true.
TEST(Association, ParcourirVisitsInKeyOrderAndStopsAtTheFirstTrue) {
    struct Cas {
        const char* nom;
        std::vector<std::uint32_t> cles;
        std::uint32_t arret;  // the callback answers True for this key; 0 never
        std::vector<std::uint32_t> visitees;
        bool resultat;
    };
    const std::vector<Cas> cas = {
        {"empty", {}, 0, {}, false},
        {"all visited", {30, 10, 20}, 0, {10, 20, 30}, false},
        {"stops at the first key", {30, 10, 20}, 10, {10}, true},
        {"stops in the middle", {30, 10, 20, 40}, 20, {10, 20}, true},
        {"stops at the last key", {30, 10, 20}, 30, {10, 20, 30}, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TAssociationCardinalCardinal a(0, false);
        for (std::uint32_t k : c.cles)
            a.Ecrire(k, k * 2);
        std::vector<std::uint32_t> visitees;
        int marque = 0;
        const bool resultat = a.Parcourir(
            [&](const std::uint32_t& cle, const std::uint32_t& valeur, void* parametre) {
                EXPECT_EQ(parametre, &marque);
                EXPECT_EQ(valeur, cle * 2);
                visitees.push_back(cle);
                return cle == c.arret;
            },
            &marque);
        EXPECT_EQ(resultat, c.resultat);
        EXPECT_EQ(visitees, c.visitees);
    }
}

// Queuing removals with AjouterASupprimer inside the walk neither shortens it nor destroys
// anything. SupprimerEnAttente applies the queue afterwards, releasing in queue order.
TEST_F(AssociationPossedante, RemovalsQueuedDuringParcourirAreAppliedAfterIt) {
    SondeObjets a(true, false);
    for (std::uint32_t k = 1; k <= 6; ++k)
        a.Ecrire(k, Objet(static_cast<int>(k)));
    int visites = 0;
    a.Parcourir(
        [&](const std::uint32_t& cle, TObject* const& valeur, void*) {
            ++visites;
            if (cle % 2 == 0) a.AjouterASupprimer(cle, valeur);
            return false;
        },
        nullptr);
    EXPECT_EQ(visites, 6);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(a.SupprimerEnAttente(), 3);
    EXPECT_EQ(journal, (std::vector<int>{2, 4, 6}));
    EXPECT_EQ(ClesCardinales(a), (std::vector<std::uint32_t>{1, 3, 5}));
}

// Keys removed directly from the callback have their objects destroyed at once. Removing 3 and 4
// while on key 1 leaves 2 as the last key visited.
TEST_F(AssociationPossedante, ACallbackThatRemovesAnywayEndsTheWalkEarly) {
    SondeObjets a(true, false);
    for (std::uint32_t k = 1; k <= 4; ++k)
        a.Ecrire(k, Objet(static_cast<int>(k)));
    std::vector<std::uint32_t> visitees;
    a.Parcourir(
        [&](const std::uint32_t& cle, TObject* const&, void*) {
            visitees.push_back(cle);
            if (cle == 1) {
                a.Supprimer(3);
                a.Supprimer(4);
            }
            return false;
        },
        nullptr);
    EXPECT_EQ(visitees, (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(journal, (std::vector<int>{3, 4}));
}

// A queued pair is removed only while the key still holds the queued value. A queued nullptr
// removes the key whatever it holds, and an absent key removes nothing.
TEST_F(AssociationPossedante, SupprimerEnAttenteRemovesOnlyPairsStillInPlace) {
    struct Cas {
        const char* nom;
        std::uint32_t cle;
        bool valeurVide;      // queue (cle, nil) instead of (cle, its object)
        bool remplacerAvant;  // give cle another object before the queue is applied
        std::int32_t resultat;
        std::vector<int> liberes;
    };
    const std::vector<Cas> cas = {
        {"pair in place", 1, false, false, 1, {1}},
        {"key given another object meanwhile", 1, false, true, 0, {}},
        {"empty value removes the key whatever it holds", 1, true, true, 1, {100}},
        {"empty value on an unchanged key", 2, true, false, 1, {2}},
        {"absent key", 9, true, false, 0, {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        journal.clear();
        std::unique_ptr<TSonde> remplace;
        {
            SondeObjets a(true, false);
            a.Ecrire(1, Objet(1));
            a.Ecrire(2, Objet(2));
            a.AjouterASupprimer(c.cle, c.valeurVide ? nullptr : a.Lire(c.cle));
            if (c.remplacerAvant) {
                // The displaced object goes to a unique_ptr, since writing a new value does not
                // release the old one.
                remplace.reset(static_cast<TSonde*>(a.Lire(c.cle)));
                a.Ecrire(c.cle, Objet(100));
            }
            EXPECT_EQ(a.SupprimerEnAttente(), c.resultat);
            EXPECT_EQ(journal, c.liberes);
            // Applying the queue empties it, so a second call removes nothing.
            EXPECT_EQ(a.NombreASupprimer, 0);
            EXPECT_TRUE(a.ASupprimer.empty());
            EXPECT_EQ(a.SupprimerEnAttente(), 0);
            EXPECT_EQ(a.NombreCles(), 2 - c.resultat);
        }
    }
}

// Trace: the first pair (4, nullptr) removes key 4, and the pair with key 2's own object removes
// key 2. The second (4, nullptr) finds key 4 absent. Key 5 queued with key 4's object no longer
// matches. That gives 2 removals, released in queue order.
TEST_F(AssociationPossedante, SupprimerEnAttenteCountsEveryRemovedEntryAndViderASupprimerDropsTheQueue) {
    SondeObjets a(true, false);
    for (std::uint32_t k = 1; k <= 5; ++k)
        a.Ecrire(k, Objet(static_cast<int>(k)));
    a.AjouterASupprimer(4, nullptr);
    a.AjouterASupprimer(2, a.Lire(2));
    a.AjouterASupprimer(4, nullptr);  // already gone when its turn comes
    a.AjouterASupprimer(5, a.Lire(4));
    EXPECT_EQ(a.SupprimerEnAttente(), 2);
    EXPECT_EQ(journal, (std::vector<int>{4, 2}));

    a.AjouterASupprimer(1, nullptr);
    // ViderASupprimer drops the queued pairs without applying them, so key 1 stays.
    a.ViderASupprimer();
    EXPECT_EQ(a.SupprimerEnAttente(), 0);
    EXPECT_TRUE(a.Existe(1));
}

// On an empty association, the first-key and first-pair calls answer false, leave their out
// arguments untouched and keep the cursor at -1. Past the last key, the cursor returns to -1.
TEST(Association, KeyWalkOnAnEmptyAssociationAndPastTheEnd) {
    SondeCardinaux a(0, false);
    std::uint32_t cle = 42;
    std::uint32_t valeur = 42;
    EXPECT_FALSE(a.PremiereCle(cle));
    EXPECT_EQ(a.ParcoursCles, -1);
    EXPECT_FALSE(a.PremiereAssociation(cle, valeur));
    EXPECT_EQ(a.ParcoursCles, -1);
    EXPECT_EQ(cle, 42u);

    a.Ecrire(2, 20);
    a.Ecrire(1, 10);
    ASSERT_TRUE(a.PremiereCle(cle));
    EXPECT_EQ(cle, 1u);
    EXPECT_EQ(a.ParcoursCles, 0);
    ASSERT_TRUE(a.CleSuivante(cle));
    EXPECT_EQ(cle, 2u);
    EXPECT_FALSE(a.CleSuivante(cle));
    EXPECT_EQ(a.ParcoursCles, -1);

    ASSERT_TRUE(a.PremiereAssociation(cle, valeur));
    EXPECT_EQ(valeur, 10u);
    ASSERT_TRUE(a.AssociationSuivante(cle, valeur));
    EXPECT_EQ(cle, 2u);
    EXPECT_EQ(valeur, 20u);
    // ReinitialiserParcours sets the cursor to -1, from which CleSuivante starts at the first key.
    a.ReinitialiserParcours();
    EXPECT_EQ(a.ParcoursCles, -1);
    // With no walk under way, the next key is the first one.
    ASSERT_TRUE(a.CleSuivante(cle));
    EXPECT_EQ(cle, 1u);
}

// The key cursor is a position in sorted key order, so an insertion or removal at or before it
// shifts what CleSuivante delivers next.
TEST(Association, AChangeDuringAKeyWalkShiftsTheCursor) {
    struct Cas {
        const char* nom;
        std::uint32_t courante;  // the walk has delivered this key
        bool insertion;          // insert cle, else remove it
        std::uint32_t cle;
        std::vector<std::uint32_t> suite;  // what CleSuivante delivers afterwards
    };
    // Trace with keys 10 to 60 and the cursor on 30 at position 2. Removing 10 moves 40 into
    // position 2, so stepping to position 3 gives 50. Inserting 15 moves 30 to position 3, so it
    // comes again. Removing 60 while on it at position 5 leaves nothing at position 6.
    const std::vector<Cas> cas = {
        {"removal before the cursor skips the next key", 30, false, 10, {50, 60}},
        {"removal at the cursor skips the next key", 30, false, 30, {50, 60}},
        {"removal after the cursor", 30, false, 50, {40, 60}},
        {"removal of the last key at the cursor ends the walk", 60, false, 60, {}},
        {"insertion before the cursor repeats the current key", 30, true, 15, {30, 40, 50, 60}},
        {"insertion after the cursor is walked", 30, true, 35, {35, 40, 50, 60}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        SondeCardinaux a(0, false);
        for (std::uint32_t k = 10; k <= 60; k += 10)
            a.Ecrire(k, k);
        std::uint32_t cle = 0;
        ASSERT_TRUE(a.PremiereCle(cle));
        while (cle != c.courante)
            ASSERT_TRUE(a.CleSuivante(cle));
        if (c.insertion)
            a.Ecrire(c.cle, 1);
        else
            a.Supprimer(c.cle);
        std::vector<std::uint32_t> suite;
        while (a.CleSuivante(cle))
            suite.push_back(cle);
        EXPECT_EQ(suite, c.suite);
        // Every case ends with the cursor back at -1 once CleSuivante answers false.
        EXPECT_EQ(a.ParcoursCles, -1);
    }
}

// With the value index on, PremiereValeur and ValeurSuivante walk distinct values in ascending
// order. Five pairs give 10, 30 and 50, through a cursor separate from the key walk's.
TEST(Association, ValueWalkDeliversDistinctValuesInAscendingOrder) {
    SondeCardinaux a(0, true);
    std::uint32_t valeur = 0;
    EXPECT_FALSE(a.PremiereValeur(valeur));
    EXPECT_EQ(a.ParcoursValeurs, -1);

    const std::vector<std::pair<std::uint32_t, std::uint32_t>> paires = {
        {1, 50}, {2, 10}, {3, 50}, {4, 30}, {5, 10}};
    for (const auto& [k, v] : paires)
        a.Ecrire(k, v);
    std::vector<std::uint32_t> valeurs;
    for (bool encore = a.PremiereValeur(valeur); encore; encore = a.ValeurSuivante(valeur))
        valeurs.push_back(valeur);
    EXPECT_EQ(valeurs, (std::vector<std::uint32_t>{10, 30, 50}));
    EXPECT_EQ(a.ParcoursValeurs, -1);
    // The key walk and the value walk have cursors of their own.
    std::uint32_t cle = 0;
    ASSERT_TRUE(a.PremiereCle(cle));
    ASSERT_TRUE(a.PremiereValeur(valeur));
    ASSERT_TRUE(a.CleSuivante(cle));
    ASSERT_TRUE(a.ValeurSuivante(valeur));
    EXPECT_EQ(cle, 2u);
    EXPECT_EQ(valeur, 30u);
    // A removal that leaves the value cursor past the end ends the value walk.
    ASSERT_TRUE(a.ValeurSuivante(valeur));
    for (std::uint32_t k = 1; k <= 4; ++k)
        a.Supprimer(k);
    EXPECT_FALSE(a.ValeurSuivante(valeur));
    EXPECT_EQ(a.ParcoursValeurs, -1);
}

// Without the value index, every value operation answers false and writes no out argument.
TEST(Association, ValueOperationsOfAOneWayAssociationAnswerFalse) {
    SondeCardinaux a(0, false);
    a.Ecrire(1, 10);
    std::uint32_t valeur = 99;
    std::uint32_t cle = 99;
    EXPECT_FALSE(a.PremiereValeur(valeur));
    EXPECT_FALSE(a.ValeurSuivante(valeur));
    EXPECT_FALSE(a.CleDeValeur(10, cle));
    EXPECT_EQ(valeur, 99u);
    EXPECT_EQ(cle, 99u);
    EXPECT_EQ(a.ParcoursValeurs, -1);
}

// CleDeValeur gives the smallest key holding a value. Rewriting key 3 moves it from value 50 to
// value 20, so key 7 becomes the answer for 50.
TEST(Association, CleDeValeurFindsTheSmallestKeyHoldingTheValue) {
    TAssociationCardinalCardinal a(0, true);
    for (const auto& [k, v] : std::vector<std::pair<std::uint32_t, std::uint32_t>>{{7, 50}, {3, 50}, {9, 20}})
        a.Ecrire(k, v);
    std::uint32_t cle = 0;
    ASSERT_TRUE(a.CleDeValeur(50, cle));
    EXPECT_EQ(cle, 3u);
    EXPECT_FALSE(a.CleDeValeur(40, cle));
    a.Ecrire(3, 20);  // re-indexed under its new value
    ASSERT_TRUE(a.CleDeValeur(50, cle));
    EXPECT_EQ(cle, 7u);
    ASSERT_TRUE(a.CleDeValeur(20, cle));
    EXPECT_EQ(cle, 3u);
}

// Positions count from 0 in ascending key order: position 1 of keys 10 and 20 is key 20. Positions
// outside 0 to count-1 answer false.
TEST(Association, AssociationEnPositionReadsTheKeyOrder) {
    TAssociationCardinalCardinal a(0, false);
    a.Ecrire(20, 2);
    a.Ecrire(10, 1);
    std::uint32_t cle = 0;
    std::uint32_t valeur = 0;
    ASSERT_TRUE(a.AssociationEnPosition(1, cle, valeur));
    EXPECT_EQ(cle, 20u);
    EXPECT_EQ(valeur, 2u);
    EXPECT_FALSE(a.AssociationEnPosition(2, cle, valeur));
    EXPECT_FALSE(a.AssociationEnPosition(-1, cle, valeur));
}

// The indexes against a model, through random writes, rewrites and removals of a bidirectional association.
TEST(Association, BidirectionalIndexesFollowAModel) {
    // The fixed seed keeps the 3000 steps reproducible.
    std::mt19937 aleas(12345);
    SondeCardinaux a(0, true);
    std::map<std::uint32_t, std::uint32_t> modele;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> file;
    for (int pas = 0; pas < 3000; ++pas) {
        const std::uint32_t cle = aleas() % 40;
        // Keys range over 0 to 39 and values over 0 to 9, so collisions, rewrites and removals
        // happen often.
        const std::uint32_t valeur = aleas() % 10;  // 0, the empty value, removes
        // Of the six cases, one removes directly, one queues a removal, and the remaining four
        // write.
        switch (aleas() % 6) {
            case 0:
                ASSERT_EQ(a.Supprimer(cle), static_cast<std::int32_t>(modele.erase(cle)));
                break;
            case 1: {
                a.AjouterASupprimer(cle, valeur);
                file.emplace_back(cle, valeur);
                // Three times in four the pair stays queued for a later flush.
                if (aleas() % 4 != 0) break;
                std::int32_t retirees = 0;
                // Mirrors SupprimerEnAttente on the model. Pairs are taken in queue order and
                // removed when the key is present and the queued value is 0 or equals the stored
                // value.
                for (const auto& [k, v] : file) {
                    auto it = modele.find(k);
                    if (it != modele.end() && (v == 0 || it->second == v)) {
                        modele.erase(it);
                        ++retirees;
                    }
                }
                file.clear();
                ASSERT_EQ(a.SupprimerEnAttente(), retirees);
                break;
            }
            default:
                a.Ecrire(cle, valeur);
                if (valeur == 0)
                    modele.erase(cle);
                else
                    modele[cle] = valeur;
        }

        ASSERT_EQ(a.NombreCles(), static_cast<std::int32_t>(modele.size()));
        // The subtraction reduces to NombreAssociations matching the model's size.
        ASSERT_EQ(a.NombreEntrees - a.NombreAssociations,
                  static_cast<std::int32_t>(a.NombreEntrees - modele.size()));
        std::vector<std::pair<std::uint32_t, std::uint32_t>> parCle;
        std::uint32_t k = 0;
        std::uint32_t v = 0;
        for (bool e = a.PremiereAssociation(k, v); e; e = a.AssociationSuivante(k, v))
            parCle.emplace_back(k, v);
        ASSERT_EQ(parCle,
                  (std::vector<std::pair<std::uint32_t, std::uint32_t>>(modele.begin(), modele.end())));

        std::vector<std::pair<std::uint32_t, std::uint32_t>> parValeur;
        // The first NombreAssociations slots of IndexValeurs hold entry numbers in ascending
        // (value, key) order, compared here with the sorted model.
        for (std::int32_t i = 0; i < a.NombreAssociations; ++i) {
            const auto& entree = a.Entrees[a.IndexValeurs[i]];
            parValeur.emplace_back(entree.Valeur, entree.Cle);
        }
        std::vector<std::pair<std::uint32_t, std::uint32_t>> attendu;
        for (const auto& [mk, mv] : modele)
            attendu.emplace_back(mv, mk);
        std::sort(attendu.begin(), attendu.end());
        ASSERT_EQ(parValeur, attendu);

        // The expected list is sorted by value then key, so its first pair with a given value
        // holds the smallest key that CleDeValeur must return.
        for (std::uint32_t valeurCherchee = 1; valeurCherchee < 10; ++valeurCherchee) {
            auto it = std::find_if(attendu.begin(), attendu.end(),
                                   [&](const auto& p) { return p.first == valeurCherchee; });
            std::uint32_t trouvee = 0;
            ASSERT_EQ(a.CleDeValeur(valeurCherchee, trouvee), it != attendu.end());
            if (it != attendu.end()) {
                ASSERT_EQ(trouvee, it->second);
            }
        }
    }
}

// An owned object that, when destroyed, removes another key of the association that owns it.
class TSondeIntrusive : public TSonde {
  public:
    // The association must outlive the probe, because its destructor removes key autre_ from that
    // association.
    TSondeIntrusive(std::vector<int>& journal, int numero, TAssociationCardinalObjet& a, std::uint32_t autre)
        : TSonde(journal, numero), a_(a), autre_(autre) {}
    // Runs while the association is releasing this object, so it re-enters Supprimer in the middle
    // of a removal or of Vider.
    ~TSondeIntrusive() override { a_.Supprimer(autre_); }

  private:
    TAssociationCardinalObjet& a_;
    std::uint32_t autre_;
};

// The object at key 1 removes key 2 when it is destroyed. Removing key 1 logs 2 before 1, because
// the derived destructor body runs before TSonde's. Under Vider the log is 1, 2, 3, with each
// object released once.
TEST_F(AssociationPossedante, AReleasedObjectThatTouchesTheAssociationIsReleasedOnce) {
    struct Cas {
        const char* nom;
        bool bidirectionnel;
        bool parVider;  // else by removing key 1
        std::vector<int> liberes;
    };
    const std::vector<Cas> cas = {
        {"removal, one-way", false, false, {2, 1}},
        {"removal, bidirectional", true, false, {2, 1}},
        {"Vider, one-way", false, true, {1, 2, 3}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        journal.clear();
        SondeObjets a(true, c.bidirectionnel);
        a.Ecrire(1, new TSondeIntrusive(journal, 1, a, 2));
        a.Ecrire(2, Objet(2));
        a.Ecrire(3, Objet(3));
        if (c.parVider) {
            a.Vider();
        } else {
            EXPECT_EQ(a.Supprimer(1), 1);
            // Key 2 went with key 1, leaving only key 3.
            EXPECT_EQ(ClesCardinales(a), std::vector<std::uint32_t>{3});
        }
        EXPECT_EQ(journal, c.liberes);
    }
}

// Built with the second constructor argument false, where the text-key instances pass true.
// NombreCles still answers 2, leaves the key cursor at -1, and a rewritten key keeps a single
// entry.
TEST(Association, NonUniqueKeysCountByWalking) {
    struct SansCleUnique : Sonde<TTemplateAssoc<detail::AssocCardinal, detail::AssocCardinal>> {
        SansCleUnique() : Sonde(0, false, false, false) {}
    };
    SansCleUnique a;
    a.Ecrire(2, 1);
    a.Ecrire(1, 5);
    a.Ecrire(1, 3);  // re-indexed under its new value
    EXPECT_EQ(a.NombreCles(), 2);
    EXPECT_EQ(a.ParcoursCles, -1);
    EXPECT_EQ(a.Lire(1), 3u);
    EXPECT_EQ(a.Supprimer(1), 1);
    EXPECT_EQ(a.NombreCles(), 1);
}

// LibererValeur is virtual. TCompteuse turns ownership on after construction and records each
// released value instead of destroying it.
TEST(Association, AnOverriddenReleaseIsCalledForEveryReleasedValue) {
    // Counts its releases instead of destroying; empties itself so that its own override sees the last ones.
    class TCompteuse : public TAssociationCardinalCardinal {
      public:
        explicit TCompteuse(std::vector<std::uint32_t>& liberees)
            : TAssociationCardinalCardinal(0, false), liberees_(liberees) {
            LibererValeurs = true;
        }
        // Vider is called from its own destructor so that its override sees the remaining values;
        // a base destructor would no longer dispatch to the override.
        ~TCompteuse() override { Vider(); }

      protected:
        void LibererValeur(std::uint32_t& Valeur) override { liberees_.push_back(Valeur); }

      private:
        std::vector<std::uint32_t>& liberees_;
    };
    std::vector<std::uint32_t> liberees;
    {
        TCompteuse a(liberees);
        a.Ecrire(1, 10);
        a.Ecrire(2, 20);
        a.Ecrire(3, 30);
        // A replaced value is not released, so 10 never reaches the log.
        a.Ecrire(1, 11);  // replaced, not released
        a.Supprimer(2);
        EXPECT_EQ(liberees, std::vector<std::uint32_t>{20});
    }
    // Vider releases the remaining values in entry order: 11 at entry 0, then 30 at entry 2.
    EXPECT_EQ(liberees, (std::vector<std::uint32_t>{20, 11, 30}));
}

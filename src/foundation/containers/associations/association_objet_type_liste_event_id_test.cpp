/*
 * Checks that the object-to-event-list association treats lists as values. Writing an empty list
 * never stores a key and removes a present one. Writing a list equal to the stored one, in another
 * order, keeps the stored order. Subscriber keys walk in ascending address order.
 */
#include "foundation/containers/associations/association_objet_type_liste_event_id.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

TEST(TAssociationObjetTypeListeEventId, ListsAreValuesAndTheEmptyListRemoves) {
    TAssociationObjetTypeListeEventId table;
    TObject s1;
    TObject s2;
    EXPECT_EQ(table.Lire(&s1).Count(), 0);
    // An empty list written to an absent key stores nothing, so the key count stays zero.
    table.Ecrire(&s1, TypeListeEventId{});
    EXPECT_EQ(table.NombreCles(), 0);

    table.Ecrire(&s1, TypeListeEventId{3, 5});
    table.Ecrire(&s1, TypeListeEventId{5, 3});  // equal lists: the stored one stays
    EXPECT_EQ(table.Lire(&s1).Ids, (std::vector<TypeEventId>{3, 5}));
    // A list with a different set of ids does replace the stored one.
    table.Ecrire(&s1, TypeListeEventId{3, 5, 7});
    EXPECT_EQ(table.Lire(&s1).Ids, (std::vector<TypeEventId>{3, 5, 7}));

    table.Ecrire(&s2, TousLesEvenements());
    EXPECT_TRUE(table.Lire(&s2).EstTousLesEvenements());
    table.Ecrire(&s1, TypeListeEventId{});
    EXPECT_FALSE(table.Existe(&s1));
    EXPECT_EQ(table.NombreCles(), 1);
}

TEST(TAssociationObjetTypeListeEventId, SubscribersWalkInAscendingAddressOrder) {
    TAssociationObjetTypeListeEventId table;
    std::vector<TObject> abonnes(5);
    // Keys are written out of index order, so the walk's order cannot come from the order of
    // insertion.
    for (int i : {3, 0, 4, 1, 2})
        table.Ecrire(&abonnes[i], CreerListeEventId(i + 1));
    std::vector<TObject*> ordre;
    TObject* s = nullptr;
    for (bool encore = table.PremiereCle(s); encore; encore = table.CleSuivante(s))
        ordre.push_back(s);
    std::vector<TObject*> attendu;
    for (TObject& o : abonnes)
        attendu.push_back(&o);
    // The expected order is plain pointer order of the vector's elements.
    std::sort(attendu.begin(), attendu.end());
    EXPECT_EQ(ordre, attendu);
}

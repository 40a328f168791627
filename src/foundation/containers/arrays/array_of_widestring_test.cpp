/*
 * Exercises the wide-text arrays. It covers case-insensitive sorted search including accented
 * letters, duplicate refusal, per-slot copies, the empty text in free slots, and round trips
 * through TBinaryFormatter for the sparse and paged arrays, each found by its registered class
 * name.
 */
#include "foundation/containers/arrays/array_of_widestring.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/object/gestionnaire_noms_de_classe.h"
#include "foundation/serialization/binary_formatter.h"

namespace {

TEST(TArrayOfWideString, SortedSearchAndDuplicatesIgnoreCase) {
    TArrayOfWideString a(32, true, false, false);
    a.SetToujoursTrie(true);
    for (const char16_t* t : {u"b", u"abd", u"abc", u"\u00C9t\u00E9"})
        a.Ajouter(t);
    EXPECT_EQ(a.Lire(0), u"abc");
    int32_t position = -1;
    EXPECT_TRUE(a.Chercher(u"ABC", position, -1));
    EXPECT_EQ(position, 0);
    // Case folding covers the accented letters too: the text is found with every letter's case
    // swapped.
    EXPECT_TRUE(a.Existe(u"\u00E9T\u00C9"));

    a.SetAvecDoublons(false);
    // Turning AvecDoublons off afterwards refuses a new text equal, ignoring case, to one already
    // present: Ajouter returns -1 and the four stored texts stay.
    EXPECT_EQ(a.Ajouter(u"ABD"), -1);
    EXPECT_EQ(a.GetNombreElements(), 4);
}

TEST(TArrayOfWideString, SlotsHoldTheirOwnTextsAndReadBackByClassName) {
    InitialiserModuleArrayOfWideString();
    EXPECT_EQ(TGestionnaireNomsDeClasse::Trouver("TArrayOfWideString"), TArrayOfWideString::Classe());

    TArrayOfWideString a(4, true, false, false);
    a.EcrirePlace(u"\U0001F600x", 0);
    // The three-unit text with an embedded zero keeps its length; the reading returns it intact at
    // slot 2.
    a.EcrirePlace(std::u16string(u"a\0b", 3), 2);
    a.Effacer(0, true);
    EXPECT_EQ(a.LirePlace(0), u"");
    EXPECT_EQ(a.LirePlace(3), u"");
    a.EcrirePlace(u"\u20AC", 0);

    TArrayOfWideString copie(4, true, false, false);
    copie.Assigner(&a, nullptr);
    // The copy keeps its own texts, so rewriting a's slot 0 afterwards leaves the copy's value.
    a.Ecrire(0, u"autre");
    EXPECT_EQ(copie.LirePlace(0), u"\u20AC");

    TBinaryFormatter f(nullptr, nullptr, false);
    f.EcrireObjet(&copie, nullptr);
    f.SetPosition(0);
    std::unique_ptr<TArrayOfWideString> relu(LireObjetDe<TArrayOfWideString>(f, nullptr));
    ASSERT_NE(relu, nullptr);
    EXPECT_EQ(relu->GetNombreElements(), 2);
    EXPECT_EQ(relu->LirePlace(0), u"\u20AC");
    EXPECT_EQ(relu->LirePlace(2), std::u16string(u"a\0b", 3));
    // Slot 1 was never written and is still free after the round trip.
    EXPECT_TRUE(relu->EstPlaceLibre(1));
}

}  // namespace

namespace {

TEST(TArrayOfWideString, PagedAndFixedArrays) {
    InitialiserModuleArrayOfWideString();
    EXPECT_EQ(TGestionnaireNomsDeClasse::Trouver("TPagedArrayOfWideString"),
              TPagedArrayOfWideString::Classe());
    EXPECT_EQ(TGestionnaireNomsDeClasse::Trouver("TFixedArrayOfWideString"),
              TFixedArrayOfWideString::Classe());

    TFixedArrayOfWideString fixe(3, false, false);
    ASSERT_EQ(fixe.GetNombreElements(), 3);
    for (int32_t p = 0; p < 3; ++p)
        EXPECT_EQ(fixe.LirePlace(p), u"");

    // Two elements per page, so the three texts span two pages. Sorted ignoring case, the accented
    // one comes last, at index 2.
    TPagedArrayOfWideString pagine(2, true, false, false);
    pagine.SetToujoursTrie(true);
    for (const char16_t* t : {u"b", u"abc", u"\u00E9"})
        pagine.Ajouter(t);
    int32_t position = -1;
    EXPECT_TRUE(pagine.Chercher(u"ABC", position, -1));
    EXPECT_EQ(position, 0);

    TBinaryFormatter f(nullptr, nullptr, false);
    f.EcrireObjet(&pagine, nullptr);
    f.SetPosition(0);
    std::unique_ptr<TPagedArrayOfWideString> relu(LireObjetDe<TPagedArrayOfWideString>(f, nullptr));
    ASSERT_NE(relu, nullptr);
    EXPECT_EQ(relu->Comparer(&pagine), 0);
    EXPECT_EQ(relu->Lire(2), u"\u00E9");
}

}  // namespace

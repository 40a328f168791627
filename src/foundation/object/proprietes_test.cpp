/*
 * Checks that TProprietes sorts names without regard to case, finds them in any case, refuses a
 * duplicate, and destroys each attached object exactly once, counted through TCompteur.
 */
#include "foundation/object/proprietes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace proprietes_essai {

// An attached object that counts its destructions.
class TCompteur : public TObject {
  public:
    explicit TCompteur(int& Detruits) : Detruits_(Detruits) {}
    ~TCompteur() override { ++Detruits_; }

  private:
    int& Detruits_;
};

TEST(Proprietes, SortedByNameWithoutCaseAndOwningTheirObjects) {
    int detruits = 0;
    {
        TProprietes proprietes;
        EXPECT_EQ(proprietes.Ajouter("Largeur", std::make_unique<TCompteur>(detruits)), 0);
        // Without case, "couleur" sorts before "Largeur", so it takes index 0 and moves Largeur to
        // 1; Hauteur then lands between them at 1.
        EXPECT_EQ(proprietes.Ajouter("couleur", std::make_unique<TCompteur>(detruits)), 0);
        EXPECT_EQ(proprietes.Ajouter("Hauteur", std::make_unique<TCompteur>(detruits)), 1);
        ASSERT_EQ(proprietes.Nombre(), 3);
        EXPECT_EQ(proprietes.Nom(0), "couleur");
        EXPECT_EQ(proprietes.Nom(2), "Largeur");
        EXPECT_EQ(proprietes.IndexDe("HAUTEUR"), 1);
        EXPECT_EQ(proprietes.Objet("largeur"), proprietes.ObjetIndex(2));
        EXPECT_EQ(proprietes.Objet("Profondeur"), nullptr);
        EXPECT_EQ(proprietes.IndexDe("Profondeur"), -1);

        EXPECT_THROW(proprietes.Ajouter("COULEUR", std::make_unique<TCompteur>(detruits)),
                     EProprieteEnDouble);
        EXPECT_EQ(proprietes.Nombre(), 3);
        EXPECT_EQ(detruits, 1);  // the refused object only

        proprietes.Vider();
        EXPECT_EQ(proprietes.Nombre(), 0);
        // Vider destroyed the three kept objects: 1 + 3.
        EXPECT_EQ(detruits, 4);
        proprietes.Ajouter("couleur", std::make_unique<TCompteur>(detruits));
        proprietes.Ajouter("vide", nullptr);
    }
    // The list's destruction frees the one counter added after Vider; the nullptr entry adds
    // nothing to the count.
    EXPECT_EQ(detruits, 5);
}

}  // namespace proprietes_essai

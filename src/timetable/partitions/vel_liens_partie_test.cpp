// The links between parts: creation in both directions, values, deletion forced or not, rights, the
// refusals, the compatibility codes 0 to 4, the walk and the network record.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/serialization/codage_fixe.h"
#include "timetable/base/vel_ouver.h"
#include "timetable/courses/relations/relation_cours.h"
#include "timetable/courses/vel_cours.h"
#include "timetable/partitions/essai_partitions_test.h"
#include "timetable/partitions/vel_liens_partie.h"

namespace {

// Every test starts from the same resources. Diplomas L1 and L2 each have a TD part in a named
// partition "TD". L1 also has the option Latin in its unnamed partition. There are also a group, a
// teacher and a room to give incompatible kinds. The fields hold their record numbers.
class Liens : public essai_partitions::TPartitionsEssai {
  protected:
    void SetUp() override {
        TPartitionsEssai::SetUp();
        d1 = Ressource(GR_Diplome, "L1");
        td1 = Ressource(GR_Partie, "TD1", Partition(d1, "TD"));
        o1 = Ressource(GR_Option, "Latin", PartitionSansNom(d1));
        d2 = Ressource(GR_Diplome, "L2");
        td2 = Ressource(GR_Partie, "TD2", Partition(d2, "TD"));
        g = Ressource(GR_Groupe, "G");
        e = Ressource(GR_Enseignant, "Martin");
        s = Ressource(GR_Salle, "A101");
        // Signaux is emptied after the setup, so the counts checked in a test come only from that
        // test's own calls.
        Signaux.clear();
    }
    std::uint32_t d1 = 0, td1 = 0, o1 = 0, d2 = 0, td2 = 0, g = 0, e = 0, s = 0;
};

// The value 5 passed at creation is expected to be stored as 0 for a part and an option. The
// deletion is made from the reverse side (o1, td1) and must still remove both stored rows.
TEST_F(Liens, APartOptionLinkHasValueZeroAndANonForcedDeleteRemovesIt) {
    ASSERT_TRUE(CreerLienPartie(td1, o1, 5));
    std::int32_t v = -1;
    EXPECT_TRUE(LienPartieExiste(td1, o1, v));
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(LienPartieExiste(o1, td1, v));
    // One signal is expected for each of the two rows, (td1, o1) and (o1, td1).
    EXPECT_EQ(Signaux.size(), 2u);  // each direction noted and signalled
    ASSERT_TRUE(SupprimerLienPartie(o1, td1, false));
    EXPECT_FALSE(LienPartieExiste(td1, o1, v));
    EXPECT_EQ(XiNombreArticles(ULienPartie::Table), 0u);
}

// The first creation stores 0, the second raises it to 4, and the reverse creation with 9 leaves
// 4. Modifying to the same value answers false. A non-forced delete of the link valued 6 is
// refused and keeps both rows. Only the forced delete empties the table.
TEST_F(Liens, AValuedLinkSurvivesANonForcedDelete) {
    ASSERT_TRUE(CreerLienPartie(td1, td2, 0));
    // Creating again raises a zero value; a second value does not replace it.
    ASSERT_TRUE(CreerLienPartie(td1, td2, 4));
    ASSERT_TRUE(CreerLienPartie(td2, td1, 9));
    std::int32_t v = 0;
    EXPECT_TRUE(LienPartieExiste(td2, td1, v));
    EXPECT_EQ(v, 4);
    EXPECT_FALSE(ModifierValeurLienPartie(td1, td2, 4));  // nothing to change: nothing pushed
    EXPECT_TRUE(ModifierValeurLienPartie(td1, td2, 6));
    EXPECT_TRUE(LienPartieExiste(td1, td2, v));
    EXPECT_EQ(v, 6);
    EXPECT_FALSE(SupprimerLienPartie(td1, td2, false));
    EXPECT_EQ(XiNombreArticles(ULienPartie::Table), 2u);
    EXPECT_TRUE(SupprimerLienPartie(td1, td2, true));
    EXPECT_EQ(XiNombreArticles(ULienPartie::Table), 0u);
}

// With right 23 refused, part-to-part creation fails, and so does a forced delete. With right 20
// refused, diploma-to-diploma creation fails. Once no right is refused, the two creations give
// four rows, two per link.
TEST_F(Liens, RefusalsOwnDiplomaSameResourceAndRights) {
    EXPECT_FALSE(CreerLienPartie(td1, d1, 0));  // a part and its own diploma
    EXPECT_FALSE(CreerLienPartie(d1, o1, 0));
    EXPECT_FALSE(CreerLienPartie(td1, td1, 0));
    EXPECT_FALSE(CreerLienPartie(td1, s, 0));  // incompatible kinds
    Droits->Refuser({kDroitLierParties});
    EXPECT_FALSE(CreerLienPartie(td1, td2, 0));
    EXPECT_FALSE(SupprimerLienPartie(td1, td2, true));
    Droits->Refuser({kDroitLierDiplomes});
    EXPECT_FALSE(CreerLienPartie(d1, d2, 0));
    Droits->Refuser({});
    EXPECT_TRUE(CreerLienPartie(d1, d2, 0));
    EXPECT_TRUE(CreerLienPartie(d1, td2, 0));
    EXPECT_EQ(XiNombreArticles(ULienPartie::Table), 4u);
}

// Group g holds d2 and d3, which gives code 2 for those two diplomas. Course 700 is attended by
// TD2 and TD3 in the same week 4, which gives code 3 for them. The table lists one expected code
// per pair.
TEST_F(Liens, CompatibilityCodes) {
    const std::uint32_t d3 = Ressource(GR_Diplome, "L3");
    ASSERT_TRUE(CreerRelationRessource(g, d2));
    ASSERT_TRUE(CreerRelationRessource(g, d3));
    // A course, not placed, attended by TD2 and TD3 in week 4.
    const std::uint32_t td3 = Ressource(GR_Partie, "TD3", Partition(d3, "TD"));
    TypeArticleCours* c = LigneCours();
    // The course row is zeroed first so that no field left from an earlier read of the table
    // reaches the new course.
    std::memset(static_cast<void*>(c), 0, sizeof *c);
    c->Numero = 700;
    c->Genre = GC_Simple;
    c->Etat = EC_NonPlace;
    c->Place = ValeurNonPlace();
    c->Duree = 1;
    // The course is active in weeks 1 to 52. Its relations then narrow each attendance to week 4,
    // so TD2 and TD3 overlap there.
    for (std::int32_t w = 1; w <= 52; ++w) {
        c->Domaine.Inclure(w);
        c->DomainePotentiel.Inclure(w);
    }
    ASSERT_TRUE(XiAjouter(VelCours::Table));
    const std::uint32_t cours = XiNumeroCourant(VelCours::Table);
    for (const std::uint32_t r : {td2, td3}) {
        TypeArticleRelationCours* l = LigneRelationCours();
        ReinitialiserLigneRelationCours(*l);
        // 800 plus the record number gives each relation row its own Numero.
        l->Numero = static_cast<std::int32_t>(800 + r);
        l->Ressource = r;
        l->Cours = cours;
        l->GenreRessource = GenreDeRessource(r);
        l->Domaine.Inclure(4);
        ASSERT_TRUE(XiAjouter(VelRelationCours::Table));
    }
    struct TCas {
        const char* Nom;
        std::uint32_t A, B;
        std::int32_t Code;
    };
    const TCas cas[] = {
        {"the same resource", td1, td1, 4},
        {"an absent one", td1, 9999, 4},
        {"a teacher", e, td1, 1},
        {"a group", g, d1, 1},
        {"a room", s, d1, 1},
        {"a diploma and a group", d1, g, 1},
        {"a diploma and a room", d1, s, 1},
        {"a part and a teacher", td1, e, 1},
        {"a part and a room", td1, s, 1},
        {"a diploma and its part", d1, td1, 2},
        {"a part and its diploma", td1, d1, 2},
        {"an option and its diploma", o1, d1, 2},
        {"two diplomas of one group", d2, d3, 2},
        {"a course conflict", td2, td3, 3},
        {"two parts", td1, td2, 0},
        {"a diploma and another's part", d1, td2, 0},
        {"an option and a part", o1, td1, 0},
    };
    // The case name printed on failure tells which pair gave the wrong code.
    for (const TCas& c : cas)
        EXPECT_EQ(CompatibiliteLienPartie(c.A, c.B), c.Code) << c.Nom;
    // Code 3 refuses the creation locally.
    EXPECT_FALSE(CreerLienPartie(td2, td3, 0));  // the conflict refuses it locally
}

// td1b lies in the unnamed partition of d1, the same diploma as td1, while td2 is under d2. The
// walk should therefore sort them by the same-diploma and other-diploma flags. The action answers
// false, so the walk never stops early.
TEST_F(Liens, TheWalkSortsBySameOrOtherDiploma) {
    const std::uint32_t td1b = Ressource(GR_Partie, "TD1b", PartitionSansNom(d1));
    ASSERT_TRUE(CreerLienPartie(td1, td2, 0));
    ASSERT_TRUE(CreerLienPartie(td1, td1b, 0));
    const auto marche = [&](bool meme, bool autre) {
        std::vector<std::uint32_t> r;
        ParcourirLiensPartie(
            td1,
            [&] {
                r.push_back(XiNumeroCourant(URessource::Table));
                return false;
            },
            meme, autre);
        return r;
    };
    EXPECT_EQ(marche(true, false), std::vector<std::uint32_t>{td1b});
    EXPECT_EQ(marche(false, true), std::vector<std::uint32_t>{td2});
    EXPECT_EQ(marche(true, true).size(), 2u);
    EXPECT_TRUE(marche(false, false).empty());
}

// The record is built from the Numeros of td1 and td2 and the value 7. Reading it must turn the
// Numeros back into record numbers. Writing it over a buffer filled with 0xEE must reproduce every
// byte. A B Numero that matches no resource must make the reading fail.
TEST_F(Liens, TheNetworkRecord) {
    ASSERT_TRUE(XiLireNumero(URessource::Table, td1));
    const auto n1 = static_cast<std::uint32_t>(URessource::Ligne()->Numero);
    ASSERT_TRUE(XiLireNumero(URessource::Table, td2));
    const auto n2 = static_cast<std::uint32_t>(URessource::Ligne()->Numero);
    std::vector<std::uint8_t> n(12, 0);
    EncoderFixe32(n.data(), n1);
    EncoderFixe32(n.data() + 4, n2);
    EncoderFixe32(n.data() + 8, 7);
    TypeArticleLienPartie l{};
    ASSERT_TRUE(ULienPartie::NetVersLigne(n.data(), &l, 0, GM_Creation));
    EXPECT_EQ(l.RessourceA, td1);
    EXPECT_EQ(l.RessourceB, td2);
    EXPECT_EQ(l.Valeur, 7);
    std::vector<std::uint8_t> retour(12, 0xEE);
    ASSERT_TRUE(ULienPartie::LigneVersNet(&l, retour.data(), 0, GM_Modification));
    EXPECT_EQ(retour, n);
    EncoderFixe32(n.data() + 4, 424242);
    EXPECT_FALSE(ULienPartie::NetVersLigne(n.data(), &l, 0, GM_Creation));
}

}  // namespace

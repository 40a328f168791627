// The course relation and kinship tables: network records both ways, the refusals and their texts, the
// transient relation never written, and the order of the keys; the walks the other course units make over
// them (the parent of a child, the children, the resources of a course with their relations' weeks) and the
// resources' week sets widened after a relation.
#include "timetable/courses/relations/relation_cours.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "foundation/serialization/codage_fixe.h"
#include "timetable/courses/relations/essai_relations_test.h"
#include "timetable/courses/relations/liens_relations_cours.h"
#include "timetable/parameters/parametres_base.h"
#include "timetable/resources/references_reseau.h"
#include "timetable/resources/services_ressources.h"

namespace {

using namespace essai_relations;
using Octets = std::vector<std::uint8_t>;

// Adds helpers to the relation base: one pushes replication orders at a network table, one builds
// a relation's network record, and one reads an error's child texts.
class RelationCours : public TBaseRelations {
  protected:
    // Builds an order for the table at Indice in NumerosTables with article number Article. The
    // payload is copied only when given, cut at kTailleMaxArticleOrdre bytes, so a deletion can be
    // sent with none. It applies the order through the replica table and returns its error,
    // nullptr on success.
    TErreur* Ordre(std::int32_t Indice, TypeGenreModif Genre, std::uint32_t Article, const Octets& O = {}) {
        auto o = std::make_unique<TypeOrdreModification>();
        o->Genre = Genre;
        o->NumeroTable = NumerosTables()[static_cast<std::size_t>(Indice)];
        o->NumeroArticle = static_cast<std::int32_t>(Article);
        if (!O.empty())
            std::memcpy(o->Article, O.data(), std::min<std::size_t>(O.size(), kTailleMaxArticleOrdre));
        return TableReseauReplique(Indice)->AppliquerModification(*o);
    }
    // Lays out a relation's 16-byte network record. The resource number goes at offset 0 and the
    // course number at offset 4, both through EncoderFixe32. The first 7 week-set bytes go at
    // offset 8, and byte 15 stays zero. For example, Record(1001, 700, …) puts 1001 in bytes 0 to
    // 3.
    static Octets Record(std::uint32_t NumeroRessource, std::uint32_t NumeroCours,
                         const TypeDomaineHebdomadaire& D) {
        Octets n(16, 0);
        EncoderFixe32(n.data(), NumeroRessource);
        EncoderFixe32(n.data() + 4, NumeroCours);
        std::memcpy(n.data() + 8, D.Octets.data(), 7);
        return n;
    }
    // Returns the messages of E's direct children, in order. A null error gives an empty list.
    static std::vector<std::string> Messages(TErreur* E) {
        std::vector<std::string> m;
        for (std::int32_t i = 0; E != nullptr && i < E->NombreFils(); ++i)
            m.push_back(dynamic_cast<TErreur*>(E->Enfant(i))->GetMessage());
        return m;
    }
};

// A creation naming resource 1001 and course 700 must give a row holding the local record numbers
// salle and cours, with the resource's kind, and not transient. Writing that row back must
// reproduce the 16 input bytes exactly.
TEST_F(RelationCours, NetworkRecordReadsAndWritesBackByteForByte) {
    const std::uint32_t salle = Ressource(GR_Salle, 2);
    const std::uint32_t cours = Cours({.Numero = 700});
    const Octets n = Record(1001, 700, Semaines({1, 5, 52}));
    ASSERT_EQ(Ordre(kIndiceTableRelationsCours, GM_Creation, 32, n), nullptr);
    ASSERT_EQ(NombreRelations(), 1u);
    ASSERT_TRUE(ChercherRelationCoursParNumero(32));
    const TypeArticleRelationCours l = *LigneRelationCours();
    EXPECT_EQ(l.Ressource, salle);
    EXPECT_EQ(l.Cours, cours);
    EXPECT_EQ(l.GenreRessource, GR_Salle);
    EXPECT_EQ(l.Domaine, Semaines({1, 5, 52}));
    EXPECT_EQ(l.Transitoire, 0);

    // The buffer is filled with 0xEE, so any byte SerialiserArticle left unwritten would break the
    // comparison with n.
    Octets ecrit(16, 0xEE);
    auto* t = dynamic_cast<TNetRelationCours*>(TableReseauReplique(kIndiceTableRelationsCours));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->SerialiserArticle(reinterpret_cast<const std::uint8_t*>(&l), ecrit.data(), GM_Modification),
              nullptr);
    EXPECT_EQ(ecrit, n);

    // The same row with Transitoire set is not sent. Serialising it returns an error that
    // EstAnnulation reports as a cancellation.
    TypeArticleRelationCours transitoire = l;
    transitoire.Transitoire = 1;
    TErreur* e = t->SerialiserArticle(reinterpret_cast<const std::uint8_t*>(&transitoire), ecrit.data(),
                                      GM_Modification);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->EstAnnulation());

    // A deletion order needs no conversion.
    EXPECT_EQ(Ordre(kIndiceTableRelationsCours, GM_Suppression, 32), nullptr);
    EXPECT_EQ(NombreRelations(), 0u);
}

// Each case names rows that do not exist: 999, or 0 for both. The order fails with a first child
// "Export TNetRelationCours", which holds one text per missing side, resource before course.
TEST_F(RelationCours, RecordsNamingMissingRowsAreRefusedWithTheirTexts) {
    Ressource(GR_Enseignant);
    Cours({.Numero = 700});
    struct TCas {
        const char* Nom;
        std::uint32_t Ressource, Cours;
        std::vector<std::string> Textes;
    } cas[] = {
        {"resource", 999, 700, {"Impossible d'accéder à la ressource"}},
        {"course", 1001, 999, {"Impossible d'accéder au cours"}},
        {"both", 0, 0, {"Impossible d'accéder à la ressource", "Impossible d'accéder au cours"}},
    };
    for (const TCas& c : cas) {
        TErreur* e =
            Ordre(kIndiceTableRelationsCours, GM_Creation, 48, Record(c.Ressource, c.Cours, Plage(1, 3)));
        ASSERT_NE(e, nullptr) << c.Nom;
        ASSERT_GT(e->NombreFils(), 0) << c.Nom;
        auto* conversion = dynamic_cast<TErreur*>(e->Enfant(0));
        ASSERT_NE(conversion, nullptr) << c.Nom;
        EXPECT_EQ(conversion->GetMessage(), "Export TNetRelationCours") << c.Nom;
        EXPECT_EQ(Messages(conversion), c.Textes) << c.Nom;
    }
    // After all three refusals, the relation table is still empty.
    EXPECT_EQ(NombreRelations(), 0u);
}

// A kinship record is 8 bytes: the parent course number, then the child course number. It is read
// into the record numbers given by NumeroCours and written back to the same bytes.
TEST_F(RelationCours, KinshipRecordsBothWaysAndRefusals) {
    Cours({.Numero = 700, .Genre = GC_Parent});
    Cours({.Numero = 701, .Genre = GC_Enfant});
    Octets n(8, 0);
    EncoderFixe32(n.data(), 700);
    EncoderFixe32(n.data() + 4, 701);
    ASSERT_EQ(Ordre(kIndiceTableParentesCours, GM_Creation, 8, n), nullptr);
    ASSERT_TRUE(ChercherParenteCoursParNumero(8));
    EXPECT_EQ(LigneParenteCours()->Parent, NumeroCours(700));
    EXPECT_EQ(LigneParenteCours()->Enfant, NumeroCours(701));
    Octets ecrit(8, 0xEE);
    // LigneVersNet reports success as true, whereas the relation table's serialiser reports
    // success as nullptr.
    EXPECT_TRUE(VelRelationParenteCours::LigneVersNet(LigneParenteCours(), ecrit.data(), 0, GM_Modification));
    EXPECT_EQ(ecrit, n);

    // Only the child half is replaced, so the refusal comes from the missing child 999 alone and
    // the table keeps its single row.
    EncoderFixe32(n.data() + 4, 999);
    EXPECT_NE(Ordre(kIndiceTableParentesCours, GM_Creation, 16, n), nullptr);
    EXPECT_EQ(XiNombreArticles(VelRelationParenteCours::Table), 1u);
}

// Four relations over three resources and two courses. The resource-then-course key gives a, d, b,
// c, with resources in their creation order. The course-kind key lists c1's relations first (prof,
// groupe, salle), then c2's.
TEST_F(RelationCours, KeysOrderByResourceThenCourseAndByCourseKindResource) {
    const std::uint32_t salle = Ressource(GR_Salle, 1);
    const std::uint32_t prof = Ressource(GR_Enseignant);
    const std::uint32_t groupe = Ressource(GR_Groupe);
    const std::uint32_t c1 = Cours({}), c2 = Cours({});
    const std::uint32_t a = Relation(salle, c1, Plage(1, 2));
    const std::uint32_t b = Relation(prof, c2, Plage(1, 2));
    const std::uint32_t c = Relation(groupe, c1, Plage(1, 2));
    const std::uint32_t d = Relation(prof, c1, Plage(1, 2));
    auto ordre = [](std::int32_t Cle) {
        std::vector<std::uint32_t> v;
        for (bool ok = XiPremier(VelRelationCours::Table, Cle); ok;
             ok = XiSuivant(VelRelationCours::Table, Cle))
            v.push_back(XiNumeroCourant(VelRelationCours::Table));
        return v;
    };
    EXPECT_EQ(ordre(kCleRelationRessourceCours), (std::vector<std::uint32_t>{a, d, b, c}));
    EXPECT_EQ(ordre(kCleRelationCoursGenre), (std::vector<std::uint32_t>{d, c, a, b}));
    // A lookup of record 3 lands on c, the third created. A failed lookup of 77 leaves the cursor
    // on c.
    ASSERT_TRUE(ChercherRelationCoursParNumero(3));
    EXPECT_EQ(XiNumeroCourant(VelRelationCours::Table), c);
    EXPECT_FALSE(ChercherRelationCoursParNumero(77));
    EXPECT_EQ(XiNumeroCourant(VelRelationCours::Table), c);
}

// Fixture for the traversal helpers; it adds nothing to the base.
class LiaisonsCours : public TBaseRelations {};

// A simple course and a parent have no parent to move to; for the simple course the test also
// checks the cursor stays put. A child moves to its parent. The children are visited in creation
// order, and afterwards the cursor is back on the parent.
TEST_F(LiaisonsCours, ParentAndChildren) {
    TCoursEssai p;
    p.Genre = GC_Parent;
    const std::uint32_t parent = Cours(p);
    TCoursEssai e;
    e.Genre = GC_Enfant;
    const std::uint32_t enfant1 = Cours(e);
    const std::uint32_t enfant2 = Cours(e);
    const std::uint32_t simple = Cours({});
    Parente(parent, enfant1);
    Parente(parent, enfant2);
    ASSERT_TRUE(XiLireNumero(VelCours::Table, simple));
    EXPECT_FALSE(PositionnerSurParentCours());
    EXPECT_EQ(XiNumeroCourant(VelCours::Table), simple);
    ASSERT_TRUE(XiLireNumero(VelCours::Table, parent));
    EXPECT_FALSE(PositionnerSurParentCours());  // a parent has none
    ASSERT_TRUE(XiLireNumero(VelCours::Table, enfant2));
    ASSERT_TRUE(PositionnerSurParentCours());
    EXPECT_EQ(XiNumeroCourant(VelCours::Table), parent);

    std::vector<std::uint32_t> vus;
    ParcourirEnfantsCours([&] {
        vus.push_back(XiNumeroCourant(VelCours::Table));
        return false;
    });
    EXPECT_EQ(vus, (std::vector<std::uint32_t>{enfant1, enfant2}));
    EXPECT_EQ(XiNumeroCourant(VelCours::Table), parent);
    vus.clear();
    ParcourirEnfantsCours([&] {  // True stops the walk
        vus.push_back(XiNumeroCourant(VelCours::Table));
        return true;
    });
    EXPECT_EQ(vus.size(), 1u);
}

// Filtering on week {2} reports only the relations that meet week 2, each with its relation's full
// week set, so autre (week 9) is skipped. Then each resource's week set is widened by its
// relations' weeks.
TEST_F(LiaisonsCours, ResourcesOfACourseAndTheirWeeksWidened) {
    const std::uint32_t cours = Cours({});
    const std::uint32_t prof = Ressource(GR_Enseignant);
    const std::uint32_t salle = Ressource(GR_Salle);
    const std::uint32_t autre = Ressource(GR_Enseignant);
    Relation(prof, cours, Semaines({1, 2}));
    Relation(salle, cours, Semaines({2, 3}));
    Relation(autre, cours, Semaines({9}));
    ASSERT_TRUE(XiLireNumero(VelCours::Table, cours));

    std::vector<std::pair<std::uint32_t, TypeDomaineHebdomadaire>> vus;
    ParcourirRessourcesCoursCourant(
        Semaines({2}), [&](std::uint32_t R, const TypeDomaineHebdomadaire& D) { vus.emplace_back(R, D); });
    EXPECT_EQ(vus, (std::vector<std::pair<std::uint32_t, TypeDomaineHebdomadaire>>{
                       {prof, Semaines({1, 2})}, {salle, Semaines({2, 3})}}));

    // A placed course's resources take their relations' weeks (the base lets week sets grow).
    ParametresBase().AjoutSemainesRessources = 1;
    // Each resource first gets {40} alone, so the union is visible afterwards. For example, prof
    // ends with {1,2} + {40} = {1,2,40}.
    for (std::uint32_t r : {prof, salle, autre}) {
        ASSERT_TRUE(XiLireNumero(URessource::Table, r));
        URessource::Ligne()->Domaine = Semaines({40});
        ASSERT_TRUE(XiModifier(URessource::Table));
    }
    EtendreDomainesRessourcesCoursRelations(cours);
    for (auto [r, d] : {std::pair{prof, Semaines({1, 2, 40})}, std::pair{salle, Semaines({2, 3, 40})},
                        std::pair{autre, Semaines({9, 40})}}) {
        ASSERT_TRUE(XiLireNumero(URessource::Table, r));
        EXPECT_EQ(URessource::Ligne()->Domaine, d) << r;
    }
}

}  // namespace

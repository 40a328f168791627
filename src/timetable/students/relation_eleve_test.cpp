// The enrolments table: the rules of its network-to-row conversion, its unique key, writing, and the walks
// between students and their diplomas, parts and options.
#include "timetable/students/relation_eleve.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "timetable/reference/unite_reference.h"
#include "timetable/students/essai_eleves_test.h"

namespace {

using namespace essai_eleves;
using RRelation = TUniteReference<URelationEleve>;

// Resources: diploma 560, part 1120, option 1680, group 2240, second diploma 2800; students 536 (BERNARD)
// and 1072 (MOREAU).
class RelationsEleves : public ::testing::Test {
  protected:
    // AjouterRessource answers a record number. The network numbers 560 to 2800 are what enrolment
    // orders name.
    void SetUp() override {
        Diplome = B.AjouterRessource(560, GR_Diplome);
        Partie = B.AjouterRessource(1120, GR_Partie);
        Option = B.AjouterRessource(1680, GR_Option);
        Groupe = B.AjouterRessource(2240, GR_Groupe);
        Diplome2 = B.AjouterRessource(2800, GR_Diplome);
        TEleve e;
        e.Identifiant = 1;
        e.Nom = "BERNARD";
        // Alice and Bruno are the record numbers of the students with network numbers 536 and
        // 1072.
        Alice = B.AjouterEleve(536, e);
        e.Identifiant = 2;
        e.Nom = "MOREAU";
        Bruno = B.AjouterEleve(1072, e);
        ASSERT_NE(Alice, 0u);
        ASSERT_NE(Bruno, 0u);
    }

    // Creates enrolment Article; answers whether it was stored.
    bool Inscrire(std::uint32_t Article, std::uint8_t Genre, std::uint32_t Ressource, std::uint32_t Eleve) {
        // The enrolment names the resource and the student by network number; the conversion
        // resolves them to record numbers.
        return B.Ordre(kIndiceTableRelationsEleves, GM_Creation, Article,
                       TBaseEleves::Inscription(Genre, Ressource, Eleve));
    }

    TBaseEleves B{Version(6, 0, 7)};
    std::uint32_t Diplome = 0, Partie = 0, Option = 0, Groupe = 0, Diplome2 = 0, Alice = 0, Bruno = 0;
};

TEST_F(RelationsEleves, TheConversionRules) {
    // A row with a resource of its own, left in the buffer before every case.
    ASSERT_TRUE(Inscrire(12, GR_Diplome, 2800, 1072));
    struct TCas {
        const char* Nom;
        std::uint8_t Genre;
        std::uint32_t Ressource, Eleve;
        bool Stocke;
        std::uint32_t Enregistrement;  // the row's Ressource
    };
    // Each case gives the record's kind, the network numbers, whether the record is stored, and
    // the expected row Ressource. A kind with an unknown resource is stored because the kind is
    // checked only against a found resource.
    const TCas cas[] = {
        {"diploma", GR_Diplome, 560, 536, true, Diplome},
        {"part", GR_Partie, 1120, 536, true, Partie},
        {"option", GR_Option, 1680, 536, true, Option},
        {"unknown resource: 0 for a new row", GR_Diplome, 999, 536, true, 0},
        {"unknown resource and another kind", 7, 999, 1072, true, 0},
        {"a part named as a diploma", GR_Partie, 560, 1072, false, 0},
        {"a group", GR_Groupe, 2240, 536, false, 0},
        {"a group named as a diploma", GR_Diplome, 2240, 536, false, 0},
        {"a kind past the options", 5, 560, 536, false, 0},
        {"unknown student", GR_Diplome, 560, 999, false, 0},
        {"unknown student and resource", GR_Diplome, 999, 999, false, 0},
    };
    std::uint32_t article = 24;
    for (const TCas& c : cas) {
        SCOPED_TRACE(c.Nom);
        // Loading row 12 (resource Diplome2) into the buffer first proves that a creation clears
        // it. Otherwise the unknown-resource case would show Diplome2's record number instead of
        // 0.
        ASSERT_TRUE(RRelation::TrouverParNumero(12));
        ASSERT_TRUE(XiLireNumero(URessource::Table, Option));
        const std::uint32_t avant = XiNombreArticles(URelationEleve::Table);
        EXPECT_EQ(Inscrire(article, c.Genre, c.Ressource, c.Eleve), c.Stocke);
        EXPECT_EQ(XiNumeroCourant(URessource::Table), Option);
        // A refused record adds no row; a stored one adds exactly one.
        EXPECT_EQ(XiNombreArticles(URelationEleve::Table), avant + (c.Stocke ? 1 : 0));
        if (c.Stocke) {
            ASSERT_TRUE(RRelation::TrouverParNumero(article));
            const TypeArticleRelationEleve& l = *URelationEleve::Ligne();
            EXPECT_EQ(l.Genre, c.Genre);
            EXPECT_EQ(static_cast<std::uint32_t>(l.Ressource), c.Enregistrement);
            EXPECT_EQ(static_cast<std::uint32_t>(l.Eleve), EleveParNumero(c.Eleve));
        }
        // Each case uses a fresh article: 24, 36, 48 and so on.
        article += 12;
    }
}

TEST_F(RelationsEleves, AModificationWithAnUnknownResourceKeepsTheRowsOne) {
    ASSERT_TRUE(Inscrire(12, GR_Diplome, 560, 536));
    // A modification does not clear the row. Resource 999 is unknown, so Ressource stays Diplome,
    // while the student changes to Bruno.
    ASSERT_TRUE(B.Ordre(kIndiceTableRelationsEleves, GM_Modification, 12,
                        TBaseEleves::Inscription(GR_Diplome, 999, 1072)));
    ASSERT_TRUE(RRelation::TrouverParNumero(12));
    EXPECT_EQ(static_cast<std::uint32_t>(URelationEleve::Ligne()->Ressource), Diplome);
    EXPECT_EQ(static_cast<std::uint32_t>(URelationEleve::Ligne()->Eleve), Bruno);
}

TEST_F(RelationsEleves, AnEnrolmentIsStoredOnce) {
    ASSERT_TRUE(Inscrire(12, GR_Diplome, 560, 536));
    // The same triple under another article breaks unique key 2. Another student for the same
    // diploma is accepted, which gives 2 rows.
    EXPECT_FALSE(Inscrire(24, GR_Diplome, 560, 536));
    EXPECT_TRUE(Inscrire(24, GR_Diplome, 560, 1072));
    EXPECT_EQ(XiNombreArticles(URelationEleve::Table), 2u);
}

TEST_F(RelationsEleves, RowsAreWrittenWithNetworkNumbers) {
    ASSERT_TRUE(Inscrire(12, GR_Partie, 1120, 1072));
    ASSERT_TRUE(RRelation::TrouverParNumero(12));
    // Filling with 0xEE shows that every byte is written, the padding after the kind included.
    std::vector<std::uint8_t> ecrit(12, 0xEE);
    ASSERT_TRUE(URelationEleve::LigneVersNet(URelationEleve::Ligne(), ecrit.data(), 0, GM_Modification));
    EXPECT_EQ(ecrit, TBaseEleves::Inscription(GR_Partie, 1120, 1072));
    // A row whose student is gone writes 0 for it.
    URelationEleve::Ligne()->Eleve = 77;
    ASSERT_TRUE(URelationEleve::LigneVersNet(URelationEleve::Ligne(), ecrit.data(), 0, GM_Modification));
    EXPECT_EQ(ecrit, TBaseEleves::Inscription(GR_Partie, 1120, 0));
}

// What a walk routine saw: the network numbers of the current rows it was called on.
struct TVisites {
    std::vector<std::int32_t> Numeros;
    std::size_t Arret = 0;  // answers 1 on this visit (1-based); 0: never
};

std::uint8_t VisiterRessource(void* Donnee) {
    auto* v = static_cast<TVisites*>(Donnee);
    v->Numeros.push_back(URessource::Ligne()->Numero);
    // The routine stops when the visit count reaches Arret. With Arret 0 it never stops, since the
    // count is at least 1 after the push.
    return v->Numeros.size() == v->Arret ? 1 : 0;
}

std::uint8_t VisiterEleve(void* Donnee) {
    auto* v = static_cast<TVisites*>(Donnee);
    v->Numeros.push_back(UEleve::Ligne()->Numero);
    return v->Numeros.size() == v->Arret ? 1 : 0;
}

class MarchesEleves : public RelationsEleves {
  protected:
    void SetUp() override {
        RelationsEleves::SetUp();
        // A failed ASSERT only leaves the base SetUp, so this check keeps the enrolments from
        // being added to a broken fixture.
        if (HasFatalFailure()) return;
        // Alice's diploma 2800 is enrolled before 560, so the expected order 560, 2800 shows that
        // walks follow resource record numbers, not article order.
        ASSERT_TRUE(Inscrire(12, GR_Diplome, 2800, 536));
        ASSERT_TRUE(Inscrire(24, GR_Diplome, 560, 536));
        ASSERT_TRUE(Inscrire(36, GR_Partie, 1120, 536));
        ASSERT_TRUE(Inscrire(48, GR_Option, 1680, 536));
        ASSERT_TRUE(Inscrire(60, GR_Diplome, 560, 1072));
        // The starting positions are on rows no walk visits (enrolment 36, the group, Bruno), so
        // Inchanges catches any position left moved.
        ASSERT_TRUE(RRelation::TrouverParNumero(36));
        ASSERT_TRUE(XiLireNumero(URessource::Table, Groupe));
        ASSERT_TRUE(XiLireNumero(UEleve::Table, Bruno));
    }
    // The current rows the walks must give back.
    void Inchanges() {
        EXPECT_EQ(URelationEleve::Ligne()->Numero, 36);
        EXPECT_EQ(XiNumeroCourant(URessource::Table), Groupe);
        EXPECT_EQ(XiNumeroCourant(UEleve::Table), Bruno);
    }
};

TEST_F(MarchesEleves, AStudentsDiplomasPartsAndOptions) {
    const struct {
        const char* Nom;
        bool (*Marche)(std::uint32_t, TypeRoutineRessource, void*);
        bool Alice;
        std::vector<std::int32_t> Attendus;
    } cas[] = {
        {"diplomas of Alice", &ParcourirDiplomesEleve, true, {560, 2800}},
        {"parts of Alice", &ParcourirPartiesEleve, true, {1120}},
        {"options of Alice", &ParcourirOptionsEleve, true, {1680}},
        {"diplomas of Bruno", &ParcourirDiplomesEleve, false, {560}},
        {"parts of Bruno", &ParcourirPartiesEleve, false, {}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        TVisites v;
        // Every walk here answers False, since the routine never stops it.
        EXPECT_FALSE(c.Marche(c.Alice ? Alice : Bruno, &VisiterRessource, &v));
        EXPECT_EQ(v.Numeros, c.Attendus);
        Inchanges();
    }
    TVisites premier;
    premier.Arret = 1;
    // Stopping at the first visit answers True, and only 560 is seen.
    EXPECT_TRUE(ParcourirDiplomesEleve(Alice, &VisiterRessource, &premier));
    EXPECT_EQ(premier.Numeros, std::vector<std::int32_t>{560});
    Inchanges();
}

TEST_F(MarchesEleves, TheStudentsOfAResource) {
    TVisites v;
    EXPECT_FALSE(ParcourirElevesRessource(GR_Diplome, Diplome, &VisiterEleve, &v));
    // The students come in record-number order, 536 then 1072.
    EXPECT_EQ(v.Numeros, (std::vector<std::int32_t>{536, 1072}));
    Inchanges();

    TVisites arret;
    arret.Arret = 1;
    EXPECT_TRUE(ParcourirElevesRessource(GR_Diplome, Diplome, &VisiterEleve, &arret));
    EXPECT_EQ(arret.Numeros, std::vector<std::int32_t>{536});
    Inchanges();

    // Kind 1 (a group) answers False at once, kind 3 on a diploma finds nobody.
    TVisites aucun;
    // The group kind is refused before any read, whatever the resource.
    EXPECT_FALSE(ParcourirElevesRessource(GR_Groupe, Diplome, &VisiterEleve, &aucun));
    EXPECT_FALSE(ParcourirElevesRessource(GR_Groupe, Groupe, &VisiterEleve, &aucun));
    // Kind 3 on a diploma is a valid kind with no enrolments, so nothing is visited.
    EXPECT_FALSE(ParcourirElevesRessource(GR_Partie, Diplome, &VisiterEleve, &aucun));
    EXPECT_TRUE(aucun.Numeros.empty());
    Inchanges();

    // The second form takes the current resource.
    ASSERT_TRUE(XiLireNumero(URessource::Table, Partie));
    TVisites partie;
    EXPECT_FALSE(ParcourirElevesRessource(GR_Partie, &VisiterEleve, &partie));
    EXPECT_EQ(partie.Numeros, std::vector<std::int32_t>{536});
    // This form reads the current resource and leaves it current.
    EXPECT_EQ(XiNumeroCourant(URessource::Table), Partie);
}

TEST_F(MarchesEleves, EnrolledInTheCurrentDiploma) {
    struct TCas {
        std::uint32_t* Ressource;
        std::uint32_t* Eleve;
        bool Inscrit;
    };
    // In the last case Groupe, a resource record number, is used as a student; no enrolment
    // matches it.
    const TCas cas[] = {
        {&Diplome, &Alice, true},   {&Diplome, &Bruno, true}, {&Diplome2, &Alice, true},
        {&Diplome2, &Bruno, false}, {&Partie, &Alice, false}, {&Diplome, &Groupe, false},
    };
    for (const TCas& c : cas) {
        ASSERT_TRUE(XiLireNumero(URessource::Table, *c.Ressource));
        EXPECT_EQ(EleveInscritDansDiplome(*c.Eleve), c.Inscrit) << *c.Ressource << " " << *c.Eleve;
        EXPECT_EQ(URelationEleve::Ligne()->Numero, 36);
        EXPECT_EQ(XiNumeroCourant(URessource::Table), *c.Ressource);
    }
}

}  // namespace

// The resource relations: creation (kinds, codes and names copied, Propre and Visible, head counts), the
// network records of each version, the walks, and the attaching room and resource.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/serialization/codage_fixe.h"
#include "timetable/partitions/essai_partitions_test.h"
#include "timetable/partitions/vel_liens_partie.h"
#include "timetable/sites/sites.h"
#include "timetable/students/eleve.h"
#include "timetable/students/relation_eleve.h"

namespace {

using Relations = essai_partitions::TPartitionsEssai;
using Liste = std::vector<std::uint32_t>;

// Makes (A, B) current; False when absent.
bool Relation(std::uint32_t A, std::uint32_t B) {
    // Fills the relation line buffer with both ends' kinds and numbers, the fields that key 1
    // compares, then searches by that key. A status of 1 is the found case, after which the tests
    // read the stored row through Ligne().
    TypeArticleRelationRessource* l = URelationRessource::Ligne();
    l->GenreA = GenreDeRessource(A);
    l->RessourceA = A;
    l->GenreB = GenreDeRessource(B);
    l->RessourceB = B;
    XiChercherParCle(URelationRessource::Table, 1);
    return XiStatut == 1;
}

// Runs a walk with an action that appends the resource table's current record number at each visit
// and returns false so the walk goes on. The list keeps visit order, so tests whose order is not
// fixed sort it first.
Liste Courantes(const std::function<bool(const TActionRessource&)>& Marche) {
    Liste r;
    Marche([&] {
        r.push_back(XiNumeroCourant(URessource::Table));
        return false;
    });
    return r;
}

// The group's headcount is the sum of its diplomas' headcounts: 30 after L1, then 30 + 12 = 42
// after L2. Each creation emits one kCreerRelationRessource signal.
TEST_F(Relations, AGroupsHeadcountIsRaisedByItsDiplomas) {
    const std::uint32_t g = Ressource(GR_Groupe, "G");
    const std::uint32_t d1 = Ressource(GR_Diplome, "L1", 0, 30);
    const std::uint32_t d2 = Ressource(GR_Diplome, "L2", 0, 12);
    Signaux.clear();
    ASSERT_TRUE(CreerRelationRessource(g, d1));
    EXPECT_EQ(Effectif(g), 30);
    ASSERT_TRUE(CreerRelationRessource(g, d2));
    EXPECT_EQ(Effectif(g), 42);
    EXPECT_EQ(Signaux, (std::vector<TypeCodeTraitement>{kCreerRelationRessource, kCreerRelationRessource}));
    // The stored row copies kinds, names and codes from both resources. A relation between two
    // distinct resources is not Propre, is visible and has the value 0.
    ASSERT_TRUE(Relation(g, d1));
    const TypeArticleRelationRessource& l = *URelationRessource::Ligne();
    EXPECT_EQ(l.GenreA, GR_Groupe);
    EXPECT_EQ(l.NomA.Texte(), "G");
    EXPECT_EQ(l.CodeB.Texte(), "L1");
    EXPECT_EQ(l.GenreB, GR_Diplome);
    EXPECT_EQ(l.Propre, 0);
    EXPECT_EQ(l.Visible, 1);
    EXPECT_EQ(l.Valeur, 0);
    EXPECT_FALSE(CreerRelationRessource(g, d1));  // unique key 1

    // Another kind takes the count of the students enrolled in B with B's kind: seven students in L1 as a
    // diploma, two more enrolled in it under another kind, one in L2.
    const auto inscrire = [](std::int32_t Eleve, TypeGenreRessource Genre, std::uint32_t Ressource_) {
        TypeArticleEleve* e = UEleve::Ligne();
        // The whole row is zeroed so that no field left unset below holds data from the previous
        // student.
        std::memset(static_cast<void*>(e), 0, sizeof *e);
        e->Numero = Eleve;
        e->Identifiant = Eleve;
        e->IdentifiantTexte.Affecter("E" + std::to_string(Eleve));
        e->Nom.Affecter("Eleve " + std::to_string(Eleve));
        ASSERT_TRUE(XiAjouter(UEleve::Table));
        TypeArticleRelationEleve* r = URelationEleve::Ligne();
        std::memset(static_cast<void*>(r), 0, sizeof *r);
        r->Numero = Eleve;
        r->Genre = Genre;
        r->Ressource = static_cast<std::int32_t>(Ressource_);
        // The enrolment points to the student by the record number that the insert just made
        // current.
        r->Eleve = static_cast<std::int32_t>(XiNumeroCourant(UEleve::Table));
        ASSERT_TRUE(XiAjouter(URelationEleve::Table));
    };
    for (std::int32_t e = 1; e <= 7; ++e)
        inscrire(e, GR_Diplome, d1);
    inscrire(8, GR_Partie, d1);
    inscrire(9, GR_Option, d1);
    inscrire(10, GR_Diplome, d2);
    ASSERT_TRUE(CreerRelationRessource(d2, d1));
    // Only students 1 to 7 count, giving 7: students 8 and 9 are enrolled in L1 under other kinds,
    // and student 10 is enrolled in L2.
    EXPECT_EQ(Effectif(d2), 7);
}

TEST_F(Relations, RefusalsAndTheRowsOfACreation) {
    const std::uint32_t d = Ressource(GR_Diplome, "L1");
    const std::uint32_t p = Partition(d, "TD");
    const std::uint32_t td = Ressource(GR_Partie, "TD1", p);
    const std::uint32_t o = Ressource(GR_Option, "Latin", PartitionSansNom(d));
    // A new part: its relation with itself (not Propre) and its diploma's to it.
    ASSERT_TRUE(Relation(td, td));
    EXPECT_EQ(URelationRessource::Ligne()->Propre, 0);
    EXPECT_TRUE(Relation(d, td));
    // A diploma's relation with itself is Propre, unlike the part's relation with itself.
    ASSERT_TRUE(Relation(d, d));
    EXPECT_EQ(URelationRessource::Ligne()->Propre, 1);
    EXPECT_FALSE(CreerRelationRessource(td, o));  // a part contains only itself
    EXPECT_FALSE(CreerRelationRessource(o, d));
    // An unknown number on either side is refused.
    EXPECT_FALSE(CreerRelationRessource(9999, d));
    EXPECT_FALSE(CreerRelationRessource(d, 9999));
}

TEST_F(Relations, ARoomsRelationToItselfIsStoredAndSkipped) {
    const std::uint32_t s = Ressource(GR_Salle, "Amphi");
    const std::uint32_t s1 = Ressource(GR_Salle, "Amphi A");
    const std::uint32_t s2 = Ressource(GR_Salle, "Amphi B");
    // The room's relation with itself is Propre and visible, while the relations to other rooms
    // created below are stored hidden.
    ASSERT_TRUE(Relation(s, s));
    EXPECT_EQ(URelationRessource::Ligne()->Propre, 1);
    EXPECT_EQ(URelationRessource::Ligne()->Visible, 1);
    ASSERT_TRUE(CreerRelationRessource(s, s1));
    ASSERT_TRUE(CreerRelationRessource(s, s2));
    ASSERT_TRUE(Relation(s, s1));
    EXPECT_EQ(URelationRessource::Ligne()->Visible, 0);

    ASSERT_TRUE(XiLireNumero(URessource::Table, s));
    // The walk from the room gives the related rooms in creation order and leaves out the room
    // itself.
    EXPECT_EQ(Courantes([](const TActionRessource& a) { return ParcourirRessourcesLiees(false, a); }),
              (Liste{s1, s2}));
    // The walk puts back the room that was current before it started.
    EXPECT_EQ(XiNumeroCourant(URessource::Table), s);
    // A room that has related rooms has no attaching room (0), while each related room is attached
    // to it. The attaching resource falls back to the resource itself.
    EXPECT_EQ(SalleDeRattachement(s), 0u);
    EXPECT_EQ(SalleDeRattachement(s1), s);
    EXPECT_EQ(RessourceDeRattachement(s), s);
    EXPECT_EQ(RessourceDeRattachement(s2), s);
    // Neither lookup moves the current row.
    EXPECT_EQ(XiNumeroCourant(URessource::Table), s);

    const std::uint32_t g = Ressource(GR_Groupe, "G");
    EXPECT_EQ(SalleDeRattachement(g), 0u);
    EXPECT_EQ(RessourceDeRattachement(g), g);
    // A non-room resource has no attaching room and is its own attaching resource. An unknown
    // number gives 0.
    EXPECT_EQ(RessourceDeRattachement(9999), 0u);

    // The walk from the room reaches the attached room.
    bool vu = false;
    ASSERT_TRUE(XiLireNumero(URessource::Table, s));
    ParcourirRessourcesLiees(false, [&] {
        vu = vu || XiNumeroCourant(URessource::Table) == s2;
        return false;
    });
    EXPECT_TRUE(vu);
}

TEST_F(Relations, WalksOfDiplomasPartsGroupsAndContainers) {
    const std::uint32_t d = Ressource(GR_Diplome, "L1");
    const std::uint32_t p = Partition(d, "TD");
    const std::uint32_t q = Partition(d, "TP");
    const std::uint32_t td1 = Ressource(GR_Partie, "TD1", p);
    const std::uint32_t tp1 = Ressource(GR_Partie, "TP1", q, 0, 1);  // linked from TD1 (flag)
    const std::uint32_t o = Ressource(GR_Option, "Latin", PartitionSansNom(d));
    const std::uint32_t d2 = Ressource(GR_Diplome, "L2");
    const std::uint32_t x = Ressource(GR_Partie, "X", Partition(d2, "TD"));
    const std::uint32_t g = Ressource(GR_Groupe, "G");
    ASSERT_TRUE(CreerRelationRessource(g, d));
    std::int32_t valeur = -1;
    // The flag given when TP1 was created stores a part link that is found in the order (TP1,
    // TD1).
    EXPECT_TRUE(LienPartieExiste(tp1, td1, valeur));
    // TD1 and the diploma L1 each get a part link to X, which belongs to a partition of another
    // diploma.
    ASSERT_TRUE(CreerLienPartie(td1, x, 0));
    ASSERT_TRUE(CreerLienPartie(d, x, 0));

    ASSERT_TRUE(XiLireNumero(URessource::Table, d));
    Liste attendu{td1, tp1, o};
    std::sort(attendu.begin(), attendu.end());
    // Without the mode, the diploma reaches its two parts and its option, in an order the test
    // leaves open.
    Liste obtenu = Courantes([](const TActionRessource& a) { return ParcourirRessourcesLiees(false, a); });
    std::sort(obtenu.begin(), obtenu.end());
    EXPECT_EQ(obtenu, attendu);
    // With the mode, the resources part-linked under another diploma follow; a diploma's own are not
    // repeated.
    obtenu = Courantes([](const TActionRessource& a) { return ParcourirRessourcesLiees(true, a); });
    // With the mode, X is reached through the links and comes last. It appears once, although both
    // TD1 and L1 link to it: 3 + 1 = 4.
    EXPECT_EQ(obtenu.back(), x);
    EXPECT_EQ(obtenu.size(), 4u);

    // A part: itself, then its links under the same diploma (every one with the mode).
    ASSERT_TRUE(XiLireNumero(URessource::Table, td1));
    // From TD1, itself comes first, then TP1 through the link made by the flag. X, under L2, is
    // left out.
    EXPECT_EQ(Courantes([](const TActionRessource& a) { return ParcourirRessourcesLiees(false, a); }),
              (Liste{td1, tp1}));
    obtenu = Courantes([](const TActionRessource& a) { return ParcourirRessourcesLiees(true, a); });
    // The mode adds X, for 3 in all.
    EXPECT_EQ(obtenu.size(), 3u);
    // The walk leaves TD1 current.
    EXPECT_EQ(XiNumeroCourant(URessource::Table), td1);

    // Teachers have none; a stopping action stops the walk.
    const std::uint32_t e = Ressource(GR_Enseignant, "Martin");
    // Starting from the teacher created just before, the walk finds no related resources.
    EXPECT_TRUE(
        Courantes([](const TActionRessource& a) { return ParcourirRessourcesLiees(true, a); }).empty());
    ASSERT_TRUE(XiLireNumero(URessource::Table, d));
    // An action that returns true ends the walk, and the walk then returns true.
    EXPECT_TRUE(ParcourirRessourcesLiees(false, [] { return true; }));
    (void)e;

    // Members by kind, with their partition current, and the partition filter.
    ASSERT_TRUE(XiLireNumero(URessource::Table, d));
    Liste partitions;
    // The inner action records the partition that is current at each member, then calls the outer
    // recording action, so the two lists match visit by visit.
    obtenu = Courantes([&](const TActionRessource& a) {
        return ParcourirMembresParGenre(GR_Partie, 0, [&] {
            partitions.push_back(XiNumeroCourant(UPartition::Table));
            return a();
        });
    });
    // L1 yields two members of the part kind, TD1 and TP1. The option is of another kind.
    EXPECT_EQ(obtenu.size(), 2u);
    EXPECT_NE(std::find(partitions.begin(), partitions.end(), p), partitions.end());
    obtenu = Courantes([&](const TActionRessource& a) { return ParcourirMembresParGenre(GR_Partie, p, a); });
    // With partition p given, only TP1 comes back, and TP1 belongs to partition q.
    EXPECT_EQ(obtenu, (Liste{tp1}));
    // A part of the same kind: itself and its links.
    ASSERT_TRUE(XiLireNumero(URessource::Table, td1));
    obtenu = Courantes([&](const TActionRessource& a) { return ParcourirMembresParGenre(GR_Partie, 0, a); });
    EXPECT_EQ(obtenu.front(), td1);
    // From TD1 itself, TD1 comes first and is followed by two linked parts.
    EXPECT_EQ(obtenu.size(), 3u);
    // A group asked for options: not its kind, nothing.
    ASSERT_TRUE(XiLireNumero(URessource::Table, g));
    EXPECT_TRUE(Courantes([&](const TActionRessource& a) {
                    return ParcourirMembresParGenre(GR_Option, 0, a);
                }).empty());

    // Containers and group members (groups left out).
    ASSERT_TRUE(XiLireNumero(URessource::Table, d));
    // The only group containing L1 is G, through the relation created above. G's members list L1
    // and leave the groups out.
    EXPECT_EQ(Courantes([](const TActionRessource& a) { return ParcourirRessourcesContenant(GR_Groupe, a); }),
              (Liste{g}));
    EXPECT_EQ(Courantes([&](const TActionRessource& a) { return ParcourirMembresGroupe(g, a); }), (Liste{d}));
    // Neither walk moves the current resource.
    EXPECT_EQ(XiNumeroCourant(URessource::Table), d);
}

// The installer fills the resources' hooks: a multiple room's new site reaches the rooms related to it.
TEST_F(Relations, TheInstalledHooksServeTheResources) {
    // The installer is called first so that the resources' hooks used below are set.
    InstallerUnitesPartitions();
    ObtenirSites().ReinitialiserSites();
    ASSERT_TRUE(ObtenirSites().CreerSite("Nord", 1));
    const std::uint32_t nord = XiNumeroCourant(USite::Table);
    const std::uint32_t s = Ressource(GR_Salle, "Amphi");
    // Two rooms make Amphi a multiple room. The change is saved before the relation is made.
    URessource::Ligne()->NombreSalles = 2;
    ASSERT_TRUE(XiModifier(URessource::Table));
    const std::uint32_t s1 = Ressource(GR_Salle, "Amphi A");
    ASSERT_TRUE(CreerRelationRessource(s, s1));
    ASSERT_TRUE(XiLireNumero(URessource::Table, s));
    // Setting the site of the current room, Amphi, also sets it on Amphi A, which is related to
    // it.
    ModifierSiteSalle(nord);
    ASSERT_TRUE(XiLireNumero(URessource::Table, s1));
    EXPECT_EQ(static_cast<std::uint32_t>(URessource::Ligne()->Site), nord);

    const std::uint32_t d = Ressource(GR_Diplome, "L1");
    const std::uint32_t td = Ressource(GR_Partie, "TD1", Partition(d, "TD"));
    // A part's diploma is found through its partition: TD1 gives L1.
    EXPECT_EQ(DiplomeDeRessource(td), d);
}

using Octets = std::vector<std::uint8_t>;

TEST_F(Relations, RecordsOfEachVersion) {
    const std::uint32_t g = Ressource(GR_Groupe, "G");
    // The record carries the resources' Numero fields, read from each new resource's row.
    // NetVersLigne turns them back into the record numbers g and d.
    const auto ng = static_cast<std::uint32_t>(URessource::Ligne()->Numero);
    const std::uint32_t d = Ressource(GR_Diplome, "L1");
    const auto nd = static_cast<std::uint32_t>(URessource::Ligne()->Numero);
    // TailleNet is a shared static, so its value is kept here and put back at the end for the
    // other tests.
    const std::int32_t avant = URelationRessource::TailleNet;
    // The record is 12 bytes: A's number at 0, B's number at 4 and the value 3 at 8.
    Octets n(12, 0);
    EncoderFixe32(n.data(), ng);
    EncoderFixe32(n.data() + 4, nd);
    EncoderFixe32(n.data() + 8, 3);
    TypeArticleRelationRessource l{};
    ASSERT_TRUE(URelationRessource::NetVersLigne(n.data(), &l, 0, GM_Creation));
    EXPECT_EQ(l.RessourceA, g);
    EXPECT_EQ(l.RessourceB, d);
    EXPECT_EQ(l.Valeur, 3);
    // A creation also fills the fields that the record lacks, such as Visible set to 1 and B's
    // name.
    EXPECT_EQ(l.Visible, 1);
    EXPECT_EQ(l.NomB.Texte(), "L1");
    l.Visible = 0;
    ASSERT_TRUE(URelationRessource::NetVersLigne(n.data(), &l, 0, GM_Modification));
    EXPECT_EQ(l.Visible, 0);  // a modification keeps them
    // The buffer is prefilled with 0xEE so that any byte the writer skips would show in the
    // comparison.
    Octets retour(12, 0xEE);
    ASSERT_TRUE(URelationRessource::LigneVersNet(&l, retour.data(), 0, GM_Modification));
    EXPECT_EQ(retour, n);

    // At 8 bytes the value is not read and comes out as 0.
    URelationRessource::TailleNet = 8;
    ASSERT_TRUE(URelationRessource::NetVersLigne(n.data(), &l, 0, GM_Creation));
    EXPECT_EQ(l.Valeur, 0);
    EncoderFixe32(n.data() + 4, 424242);
    // An unknown number for B, and then for A, makes the reading fail.
    EXPECT_FALSE(URelationRessource::NetVersLigne(n.data(), &l, 0, GM_Creation));
    EncoderFixe32(n.data(), 424242);
    EncoderFixe32(n.data() + 4, nd);
    EXPECT_FALSE(URelationRessource::NetVersLigne(n.data(), &l, 0, GM_Creation));
    URelationRessource::TailleNet = avant;
}

}  // namespace

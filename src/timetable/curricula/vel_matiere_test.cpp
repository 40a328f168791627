// Subjects, their relations and the subjects of resources: creations in both modes (rights, reserved names,
// the relation with itself, counters), the records by hand both ways, the old and current relation records,
// the resource subject's kinds.
#include "timetable/curricula/vel_matiere.h"
#include "timetable/curricula/vel_relation_matieres.h"
#include "timetable/curricula/vel_relation_ressource_matiere.h"

#include <gtest/gtest.h>

#include "timetable/curricula/essai_curricula_test.h"

using namespace essai_curricula;
using curricula::LireTexteCourt;
using Octets = std::vector<uint8_t>;

namespace {

// Slot 11 of the shared table counters. The tests expect it to follow the highest external number
// given to a subject: 41 before a local creation, 42 after it.
int32_t CompteurMatieres() {
    return CompteursTables()[11];
}

// Lists every subject relation as a (Matiere1, Matiere2) pair, in the order of key
// kCleRelationMatieres12. It moves the relation table's current row at each step. The tests
// compare whole lists, so that order is part of what they check.
std::vector<std::pair<uint32_t, uint32_t>> Relations() {
    std::vector<std::pair<uint32_t, uint32_t>> r;
    for (bool ok = XiPremier(VelRelationMatieres::Table, kCleRelationMatieres12); ok;
         ok = XiSuivant(VelRelationMatieres::Table, kCleRelationMatieres12))
        r.emplace_back(LigneRelationMatieres()->Matiere1, LigneRelationMatieres()->Matiere2);
    return r;
}

// Builds a 228-byte subject network record. Code is at 0 (17 bytes), "id-" plus Code at 17 (81),
// Nom at 98 (31) and a long name at 129 (66). Four integers start at 196, single bytes sit at 216
// and 217, the user code at 218 and the external number Externe at 224.
TEnregistrement RecordMatiere(const std::string& Code, const std::string& Nom, uint32_t Externe) {
    TEnregistrement e(228);
    e.Texte(0, 17, Code).Texte(17, 81, "id-" + Code).Texte(98, 31, Nom).Texte(129, 66, Nom + " long");
    e.Entier(196, 0x00FF00).Entier(200, 5).Entier(204, 6).Entier(208, 7).Octet(216, 0).Octet(217, 3);
    e.Texte(218, 4, "XYZ").Entier(224, Externe);
    return e;
}

class Matieres : public TEssaiCurricula {};

TEST_F(Matieres, LocalCreationGivesTheRelationWithItself) {
    ModeLocal(true);
    // Seeding the counter at 41 lets the test check that a local creation takes the next value.
    // The row gets external number 42 and the counter ends at 42.
    CompteursTables()[11] = 41;
    ASSERT_TRUE(CreerMatiere("MATH", "Maths", false));
    const uint32_t s = XiNumeroCourant(VelMatiere::Table);
    const TypeArticleMatiere* l = LigneMatiere();
    EXPECT_EQ(LireTexteCourt(l->Code, 17), "MATH");
    EXPECT_EQ(LireTexteCourt(l->Nom, 31), "Maths");
    EXPECT_EQ(LireTexteCourt(l->CodeUtilisateur, 4), "ABC");
    EXPECT_EQ(l->NumeroExterne, 42u);
    EXPECT_EQ(l->Couleur, static_cast<int32_t>(0xFF00000Fu));
    EXPECT_EQ(l->Presence, 1);
    EXPECT_EQ(l->MarqueMatiere1, 1);
    EXPECT_EQ(l->MarqueMatiere2, 1);
    EXPECT_EQ(CompteurMatieres(), 42);
    // The new subject is related to itself, so the list holds exactly the pair (s, s).
    EXPECT_EQ(Relations(), (std::vector<std::pair<uint32_t, uint32_t>>{{s, s}}));
    EXPECT_EQ(Signaux, std::vector<TypeCodeTraitement>(2, kCreerMatiere));

    // The reserved subject texts get no relation with themselves.
    ASSERT_TRUE(CreerMatiere("", TexteReservationSalles(), false));
    EXPECT_EQ(LireTexteCourt(LigneMatiere()->Nom, 31), "R\xE9servation de salles");
    ASSERT_TRUE(CreerMatiere("", TexteMatiereAPreciser(), false));
    // Both reserved subjects were created, yet the list still holds only MATH's own pair. Each
    // creation still counts, taking the counter from 42 to 44.
    EXPECT_EQ(Relations().size(), 1u);
    EXPECT_EQ(CompteurMatieres(), 44);

    // Same name and code: refused by the unique key, nothing counted.
    EXPECT_FALSE(CreerMatiere("math", "MATHS", false));
    EXPECT_EQ(XiNombreArticles(VelMatiere::Table), 3u);
    EXPECT_EQ(CompteurMatieres(), 44);
    // Local mode builds no request, not even for the refused creation.
    EXPECT_TRUE(Requetes().empty());
}

TEST_F(Matieres, TheRightToCreateOrTheForceFlag) {
    // With right 12 refused, only the force flag lets a creation through.
    Droits->Refuser({12});
    ModeLocal(true);
    EXPECT_FALSE(CreerMatiere("A", "A", false));
    ReinitialiserTableMatieres();  // creates the blank subject, without force
    // The blank subject is created without force as well, so with the right refused the reset
    // leaves the table empty.
    EXPECT_EQ(XiNombreArticles(VelMatiere::Table), 0u);
    EXPECT_TRUE(CreerMatiere("A", "A", true));
    // Back in request mode, the missing right stops the creation before any request is built.
    ModeLocal(false);
    EXPECT_FALSE(CreerMatiere("B", "B", false));
    EXPECT_TRUE(Requetes().empty());
    EXPECT_TRUE(Signaux.size() == 2u);
}

TEST_F(Matieres, ResetCreatesTheBlankSubject) {
    ModeLocal(true);
    IdentifierComme("KXF");  // the user code the data client logged in with
    ReinitialiserTableMatieres();
    ASSERT_EQ(XiNombreArticles(VelMatiere::Table), 1u);
    ASSERT_TRUE(XiPremier(VelMatiere::Table, 0));
    // The blank subject has an empty name, external number 1 and the user code just identified.
    // Like any other subject, it gets its own relation with itself.
    EXPECT_EQ(LigneMatiere()->Nom[0], 0);
    EXPECT_EQ(LigneMatiere()->NumeroExterne, 1u);
    EXPECT_EQ(LireTexteCourt(LigneMatiere()->CodeUtilisateur, 4), "KXF");
    EXPECT_EQ(Relations().size(), 1u);
    EXPECT_EQ(Signaux, std::vector<TypeCodeTraitement>(2, kReinitialiserMatieres));
}

TEST_F(Matieres, RequestModeSendsCodeNameAndForce) {
    // The answer to kCreerMatiere is queued before the call. The creation still reports false and
    // writes nothing to either table.
    Repondre(kCreerMatiere, 1, {0, 0, 0, 0});
    EXPECT_FALSE(CreerMatiere("INFO", "Informatique", true));
    const auto r = Requetes();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]->Requete, kCreerMatiere);
    // Expected payload of 49 bytes: the code in 17 bytes at 0, the name in 31 bytes at 17 and the
    // force flag as one byte at 48.
    Octets d(49, 0);
    curricula::EcrireTexteCourt(d.data(), 17, "INFO");
    curricula::EcrireTexteCourt(d.data() + 17, 31, "Informatique");
    d[48] = 1;
    EXPECT_EQ(r[0]->Donnees, d);
    EXPECT_EQ(XiNombreArticles(VelMatiere::Table), 0u);
    EXPECT_EQ(XiNombreArticles(VelRelationMatieres::Table), 0u);
}

TEST_F(Matieres, RelationsLocallyAndAsARequest) {
    // The subjects arrive as network records under network numbers 228 and 456. NumeroMatiere maps
    // them to local record numbers.
    B->Creer(curricula::kIndiceMatieres, 228, RecordMatiere("A", "A", 1));
    B->Creer(curricula::kIndiceMatieres, 456, RecordMatiere("B", "B", 2));
    const uint32_t a = NumeroMatiere(228), b = NumeroMatiere(456);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    // Request mode: the two Numeros; nothing sent when one subject is missing.
    Repondre(kCreerRelationMatieres, 1, {0, 0, 0, 0});
    // 99 names no subject, so this call sends nothing and the request count below stays at one.
    EXPECT_FALSE(CreerRelationMatieres(a, 99));
    EXPECT_FALSE(CreerRelationMatieres(a, b));
    auto r = Requetes();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]->Requete, kCreerRelationMatieres);
    // Network numbers travel as little-endian 32-bit values: 228 is {228,0,0,0}, and 456 = 1 × 256
    // + 200 is {200,1,0,0}.
    EXPECT_EQ(r[0]->Donnees, (Octets{228, 0, 0, 0, 200, 1, 0, 0}));

    ModeLocal(true);
    ASSERT_TRUE(CreerRelationMatieres(a, b));
    // A local relation is stored in both directions, yet raises only one signal.
    EXPECT_EQ(Relations(), (std::vector<std::pair<uint32_t, uint32_t>>{{a, b}, {b, a}}));
    EXPECT_EQ(Signaux, (std::vector<TypeCodeTraitement>{kCreerRelationMatieres}));
    EXPECT_FALSE(CreerRelationMatieres(b, a));  // both directions exist already
    EXPECT_EQ(Relations().size(), 2u);
}

TEST(VelMatiere, RecordBothWaysRaisesTheCounter) {
    TBaseCurricula b(Version(6, 0, 7));
    // The counter rises from 5 to the record's external number 77. Further down, a smaller number
    // leaves it alone.
    CompteursTables()[11] = 5;
    const TEnregistrement e = RecordMatiere("PHY", "Physique", 77);
    b.Creer(curricula::kIndiceMatieres, 228, e);
    EXPECT_EQ(CompteurMatieres(), 77);
    ASSERT_TRUE(TrouverMatiereParNumero(228));
    const TypeArticleMatiere* l = LigneMatiere();
    EXPECT_EQ(LireTexteCourt(l->Identifiant, 81), "id-PHY");
    EXPECT_EQ(LireTexteCourt(l->NomLong, 66), "Physique long");
    EXPECT_EQ(l->Presence, 0);
    EXPECT_EQ(l->IndicateurMatiere, 3);
    EXPECT_EQ(l->LimiteMatiere2, 7);
    EXPECT_EQ(l->MarqueMatiere1, 0);  // created by an order
    EXPECT_EQ(l->MarqueMatiere2, 1);
    // Filling the buffer with 0xEE before writing back proves that all 228 bytes are written,
    // since the result must equal the original record.
    Octets net(228, 0xEE);
    ASSERT_TRUE(VelMatiere::LigneVersNet(l, net.data(), 0, GM_Modification));
    EXPECT_EQ(net, e.Octets);
    // A smaller external number leaves the counter; the same external number is refused (unique key).
    EXPECT_NE(b.Ordre(curricula::kIndiceMatieres, GM_Creation, 456, RecordMatiere("X", "X", 77).Octets),
              nullptr);
    // Network number 684 gets its row and maps back to 684. The order under 456, which repeated
    // external number 77, left no row.
    b.Creer(curricula::kIndiceMatieres, 684, RecordMatiere("Y", "Y", 3));
    EXPECT_EQ(CompteurMatieres(), 77);
    EXPECT_EQ(NumeroReseauMatiere(NumeroMatiere(684)), 684u);
    EXPECT_EQ(NumeroMatiere(456), 0u);
}

TEST(VelRelationMatieres, OldAndCurrentRecords) {
    {
        // A 4.0.98 base reads relation records as local record numbers, so a is stored as it is,
        // without translation.
        TBaseCurricula b(Version(4, 0, 98));
        b.Creer(curricula::kIndiceMatieres, 228, RecordMatiere("A", "A", 1));
        const uint32_t a = NumeroMatiere(228);
        // Old records carry record numbers; a missing subject relates nothing.
        b.Creer(curricula::kIndiceRelationsMatieres, 8, TEnregistrement(8).Entier(0, a).Entier(4, a));
        // The record is still kept under network number 16, with both sides zeroed. The current
        // version below refuses such a record instead.
        b.Creer(curricula::kIndiceRelationsMatieres, 16, TEnregistrement(8).Entier(0, a).Entier(4, 57));
        ASSERT_TRUE(TrouverRelationMatieresParNumero(16));
        EXPECT_EQ(LigneRelationMatieres()->Matiere1, 0u);
        EXPECT_EQ(LigneRelationMatieres()->Matiere2, 0u);
        ASSERT_TRUE(TrouverRelationMatieresParNumero(8));
        EXPECT_EQ(LigneRelationMatieres()->Matiere1, a);
    }
    TBaseCurricula b(Version(6, 0, 7));
    b.Creer(curricula::kIndiceMatieres, 228, RecordMatiere("A", "A", 1));
    b.Creer(curricula::kIndiceMatieres, 456, RecordMatiere("B", "B", 2));
    // Current records carry network numbers: 456 and 228 become the local numbers of B and A.
    b.Creer(curricula::kIndiceRelationsMatieres, 8, TEnregistrement(8).Entier(0, 456).Entier(4, 228));
    ASSERT_TRUE(TrouverRelationMatieresParNumero(8));
    EXPECT_EQ(LigneRelationMatieres()->Matiere1, NumeroMatiere(456));
    Octets net(8, 0);
    ASSERT_TRUE(VelRelationMatieres::LigneVersNet(LigneRelationMatieres(), net.data(), 0, GM_Modification));
    // Writing back gives the network numbers again: 456 as {200,1,0,0} and 228 as {228,0,0,0}.
    EXPECT_EQ(net, (Octets{200, 1, 0, 0, 228, 0, 0, 0}));
    // A missing subject refuses the record, and the row whose subject left cannot be written.
    EXPECT_NE(b.Ordre(curricula::kIndiceRelationsMatieres, GM_Creation, 16,
                      TEnregistrement(8).Entier(0, 228).Entier(4, 999).Octets),
              nullptr);
    EXPECT_EQ(XiNombreArticles(VelRelationMatieres::Table), 1u);
    // Deleting subject 228 leaves relation 8 in place. Its Matiere2 no longer maps to a network
    // number, so writing it fails.
    b.Ordre(curricula::kIndiceMatieres, GM_Suppression, 228);
    ASSERT_TRUE(TrouverRelationMatieresParNumero(8));
    EXPECT_FALSE(VelRelationMatieres::LigneVersNet(LigneRelationMatieres(), net.data(), 0, GM_Modification));
}

// Name at 81 and external number at 176 unique, kind at 180.
TEnregistrement RecordRessource(uint8_t Genre) {
    // The counter is static, so every call in the run gets a fresh name ("R1", "R2", ...) and
    // external number that never collide with an earlier resource.
    static uint32_t n = 0;
    ++n;
    return TEnregistrement(560).Texte(81, 31, "R" + std::to_string(n)).Entier(176, n).Octet(180, Genre);
}

TEST(VelRelationRessourceMatiere, KindsResourcesAndSubjects) {
    TBaseCurricula b(Version(6, 0, 7));
    b.Creer(curricula::kIndiceMatieres, 228, RecordMatiere("A", "A", 1));
    b.Creer(curricula::kIndiceRessources, 560, RecordRessource(0));
    b.Creer(curricula::kIndiceRessources, 1120, RecordRessource(1));
    b.Creer(curricula::kIndiceRessources, 1680, RecordRessource(3));
    // EnregistrementReplique maps a resource network number to its local record number. 560 was
    // created with kind 0 and 1680 with kind 3.
    const uint32_t enseignant = curricula::EnregistrementReplique(curricula::kIndiceRessources, 560);
    const uint32_t partie = curricula::EnregistrementReplique(curricula::kIndiceRessources, 1680);
    ASSERT_NE(enseignant, 0u);
    struct TCas {
        const char* Nom;
        uint32_t Genre, Ressource, Matiere;
        bool Accepte;
        uint32_t RessourceAttendue, MatiereAttendue;
    };
    // Each case gives the kind and network numbers sent, whether the order is accepted, and the
    // local numbers expected in the row. Kind 2 against the kind-0 resource 560 is kept with its
    // resource cleared, while kinds 1 and 5 are refused outright.
    const TCas cas[] = {
        {"teacher", 0, 560, 228, true, enseignant, NumeroMatiere(228)},
        {"part", 3, 1680, 228, true, partie, NumeroMatiere(228)},
        {"kind differs from the row's", 2, 560, 228, true, 0, NumeroMatiere(228)},
        {"unknown resource and subject", 4, 9999, 777, true, 0, 0},
        {"group refused", 1, 1120, 228, false, 0, 0},
        {"room refused", 5, 560, 228, false, 0, 0},
    };
    uint32_t article = 0;
    for (const TCas& c : cas) {
        // Each case uses a new network number (12, 24, 36 and so on), so accepted rows never share
        // one.
        article += 12;
        const TEnregistrement e =
            TEnregistrement(12).Entier(0, c.Genre).Entier(4, c.Ressource).Entier(8, c.Matiere);
        TErreur* erreur = b.Ordre(curricula::kIndiceRessourceMatiere, GM_Creation, article, e.Octets);
        EXPECT_EQ(erreur == nullptr, c.Accepte) << c.Nom;
        if (!c.Accepte) continue;
        ASSERT_TRUE(TrouverRelationRessourceMatiereParNumero(article)) << c.Nom;
        EXPECT_EQ(LigneRelationRessourceMatiere()->GenreRessource, c.Genre) << c.Nom;
        EXPECT_EQ(LigneRelationRessourceMatiere()->Ressource, c.RessourceAttendue) << c.Nom;
        EXPECT_EQ(LigneRelationRessourceMatiere()->Matiere, c.MatiereAttendue) << c.Nom;
    }
    ASSERT_TRUE(TrouverRelationRessourceMatiereParNumero(12));
    Octets net(12, 0xEE);
    ASSERT_TRUE(VelRelationRessourceMatiere::LigneVersNet(LigneRelationRessourceMatiere(), net.data(), 0,
                                                          GM_Modification));
    // Row 12 is the teacher case: kind 0, resource 560 = 2 × 256 + 0x30 as {0x30,2,0,0}, and
    // subject 228.
    EXPECT_EQ(net, (Octets{0, 0, 0, 0, 0x30, 2, 0, 0, 228, 0, 0, 0}));
}

}  // namespace

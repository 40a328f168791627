// The operations of the partitions, resource relations and part links in request mode against the
// database-server test peer: the code and data each sends, how an answered number positions the table,
// that nothing changes locally, and the bare reset codes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/serialization/codage_fixe.h"
#include "timetable/base/essai_chemin_test.h"
#include "timetable/partitions/vel_liens_partie.h"
#include "timetable/partitions/vel_partition.h"
#include "timetable/partitions/vel_relation_ressource.h"
#include "timetable/resources/operations_ressources.h"
#include "timetable/resources/services_ressources.h"

namespace {

using Octets = std::vector<std::uint8_t>;

// Each value is written as four bytes by EncoderFixe32, in the order given.
Octets Entiers(std::initializer_list<std::uint32_t> Valeurs) {
    Octets o;
    for (const std::uint32_t v : Valeurs) {
        std::uint8_t b[4];
        EncoderFixe32(b, v);
        o.insert(o.end(), b, b + 4);
    }
    return o;
}

class RequetesPartitions : public essai_chemin::TEssaiChemin {
  protected:
    void SetUp() override {
        TEssaiChemin::SetUp();
        // If the base SetUp failed fatally, no tables are created.
        if (HasFatalFailure()) return;
        ServicesRessources() = TServicesRessources{};
        URessource::Creer();
        UPartition::Creer();
        URelationRessource::Creer();
        ULienPartie::Creer();
        // Network numbers 560, 1120 and 1680 are what the requests carry. TD1's partition
        // identifier 9 matches the partition added below.
        diplome = Ajouter(GR_Diplome, "L1", 560, 0);
        partie = Ajouter(GR_Partie, "TD1", 1120, 9);
        autre = Ajouter(GR_Partie, "TD2", 1680, 0);
        TypeArticlePartition* p = UPartition::Ligne();
        std::memset(static_cast<void*>(p), 0, sizeof *p);
        // Partition 44 and relation 12 are the numbers the peer answers, so each answer positions
        // its table on a row that already exists.
        p->Numero = 44;
        p->Identifiant = 9;
        p->Diplome = diplome;
        ASSERT_TRUE(XiAjouter(UPartition::Table));
        partition = XiNumeroCourant(UPartition::Table);
        TypeArticleRelationRessource* r = URelationRessource::Ligne();
        std::memset(static_cast<void*>(r), 0, sizeof *r);
        r->Numero = 12;
        ASSERT_TRUE(XiAjouter(URelationRessource::Table));
        relation = XiNumeroCourant(URelationRessource::Table);
    }
    void TearDown() override {
        // Tables are freed in the reverse order of their creation, and the services are reset as
        // in SetUp.
        ULienPartie::Liberer();
        URelationRessource::Liberer();
        UPartition::Liberer();
        URessource::Liberer();
        ServicesRessources() = TServicesRessources{};
        TEssaiChemin::TearDown();
    }

    std::uint32_t Ajouter(TypeGenreRessource Genre, const char* Nom, std::int32_t Numero,
                          std::int32_t Partition) {
        TypeArticleRessource* r = URessource::Ligne();
        ReinitialiserLigneRessource(*r, Genre, 0);
        r->Numero = Numero;
        r->Nom.Affecter(Nom);
        r->NumeroExterne = static_cast<std::uint32_t>(Numero);
        r->IdentifiantPartition = Partition;
        EXPECT_TRUE(XiAjouter(URessource::Table));
        return XiNumeroCourant(URessource::Table);
    }

    // Checks the request sent at position Rang: its code, a value of 0, and exactly these data
    // bytes.
    void Verifier(std::size_t Rang, TypeCodeTraitement Code, const Octets& Donnees) {
        const auto r = Requetes();
        ASSERT_GT(r.size(), Rang);
        EXPECT_EQ(r[Rang]->Requete, Code);
        EXPECT_EQ(r[Rang]->Valeur, 0u);
        EXPECT_EQ(r[Rang]->Donnees, Donnees);
    }

    std::uint32_t diplome = 0, partie = 0, autre = 0, partition = 0, relation = 0;
};

TEST_F(RequetesPartitions, EachOperationSendsItsRecord) {
    // The peer answers number 44, so the partition table is positioned on the existing row and no
    // row is added; the count stays 1 below.
    Repondre(kCreerPartition, 1, Entiers({44}));
    ASSERT_TRUE(CreerPartition("TP", diplome));
    EXPECT_EQ(XiNumeroCourant(UPartition::Table), partition);
    // A 36-byte record: byte 0 holds the name's length 2, then 'T' and 'P'; bytes 32 to 35 hold
    // the diploma's network number 560.
    Octets creation(36, 0);
    creation[0] = 2, creation[1] = 'T', creation[2] = 'P';
    EncoderFixe32(creation.data() + 32, 560);
    Verifier(0, kCreerPartition, creation);

    Repondre(kCreerRelationRessource, 1, Entiers({12}));
    ASSERT_TRUE(CreerRelationRessource(diplome, partie));
    EXPECT_EQ(XiNumeroCourant(URelationRessource::Table), relation);
    // The requests carry network numbers (560, 1120) and not record numbers, followed by 0.
    Verifier(1, kCreerRelationRessource, Entiers({560, 1120, 0}));

    ASSERT_TRUE(CreerLienPartie(partie, autre, 3));
    Verifier(2, kCreerLienPartie, Entiers({1120, 1680, 3}));
    ASSERT_TRUE(ModifierValeurLienPartie(partie, autre, 5));
    Verifier(3, kModifierValeurLienPartie, Entiers({1120, 1680, 5}));
    ASSERT_TRUE(SupprimerLienPartie(partie, autre, true));
    // The true argument is sent as 1.
    Verifier(4, kSupprimerLienPartie, Entiers({1120, 1680, 1}));

    ReinitialiserPartitions();
    ReinitialiserRelationsRessources();
    ReinitialiserLiensPartie();
    // The reset calls send their bare codes with no data.
    Verifier(5, kReinitialiserPartitions, {});
    Verifier(6, kReinitialiserRelationsRessources, {});
    Verifier(7, kReinitialiserLiensPartie, {});

    // Refusals send nothing; a refused request answers False; nothing changed locally.
    EXPECT_FALSE(CreerPartition("X", partie));
    EXPECT_FALSE(CreerLienPartie(partie, diplome, 0));
    EXPECT_FALSE(CreerRelationRessource(partie, diplome));
    EXPECT_EQ(Requetes().size(), 8u);
    // A peer answer of 0 makes CreerLienPartie answer false.
    Repondre(kCreerLienPartie, 0);
    EXPECT_FALSE(CreerLienPartie(partie, autre, 0));
    // Request mode changes nothing locally: the tables still hold only their SetUp rows.
    EXPECT_EQ(XiNombreArticles(UPartition::Table), 1u);
    EXPECT_EQ(XiNombreArticles(URelationRessource::Table), 1u);
    EXPECT_EQ(XiNombreArticles(ULienPartie::Table), 0u);
    EXPECT_TRUE(Signaux.empty());
}

}  // namespace

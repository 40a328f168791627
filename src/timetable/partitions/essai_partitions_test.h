// Test support of the partitions theme: the replica test base (local mode, every table created empty) with
// every right granted, head counts as entered, and helpers that create resources with their network numbers
// set.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "timetable/global/essai_droits_test.h"
#include "timetable/partitions/unites_partitions.h"
#include "timetable/partitions/vel_partition.h"
#include "timetable/partitions/vel_relation_ressource.h"
#include "timetable/resources/essai_replique_test.h"
#include "timetable/resources/operations_ressources.h"
#include "timetable/resources/recherche_ressources.h"

namespace essai_partitions {

class TPartitionsEssai : public essai_replique::TBaseEssai {
  protected:
    void SetUp() override {
        TBaseEssai::SetUp();
        Droits = std::make_unique<essai_droits::TDroitsConnectes>();
        ReinitialiserRessources();
    }
    void TearDown() override {
        Droits.reset();
        TBaseEssai::TearDown();
    }

    // Creates a resource (the new row current), gives it network number 1000 + its record number and
    // answers its record number.
    std::uint32_t Ressource(TypeGenreRessource Genre, const std::string& Nom, std::uint32_t Partition = 0,
                            std::int32_t Valeur = 0, std::uint8_t Drapeau = 0) {
        EXPECT_TRUE(CreerRessource(Genre, Nom, Nom, {}, Partition, Valeur, Drapeau)) << Nom;
        const std::uint32_t n = XiNumeroCourant(URessource::Table);
        if (URessource::Ligne()->Numero == 0) {
            URessource::Ligne()->Numero = static_cast<std::int32_t>(1000 + n);
            EXPECT_TRUE(XiModifier(URessource::Table));
        }
        return n;
    }
    // Creates a named partition of Diplome; answers its record number.
    std::uint32_t Partition(std::uint32_t Diplome, const std::string& Nom) {
        EXPECT_TRUE(CreerPartition(Nom, Diplome)) << Nom;
        return XiNumeroCourant(UPartition::Table);
    }
    // The unnamed partition of Diplome.
    std::uint32_t PartitionSansNom(std::uint32_t Diplome) {
        TypeArticlePartition* p = UPartition::Ligne();
        std::memset(static_cast<void*>(p), 0, sizeof *p);
        p->Diplome = Diplome;
        XiChercherParCle(UPartition::Table, 1);
        return XiStatut == 1 ? XiNumeroCourant(UPartition::Table) : 0;
    }
    std::int32_t Couleur(std::uint32_t Partition) {
        EXPECT_TRUE(XiLireNumero(UPartition::Table, Partition));
        return UPartition::Ligne()->Couleur;
    }
    std::int32_t Effectif(std::uint32_t Ressource) {
        EXPECT_TRUE(XiLireNumero(URessource::Table, Ressource));
        return URessource::Ligne()->EffectifCalcule;
    }

    // The connected user's rights: every one unless the case refuses some.
    std::unique_ptr<essai_droits::TDroitsConnectes> Droits;
};

}  // namespace essai_partitions

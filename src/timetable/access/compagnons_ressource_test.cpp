// A resource created locally gets its companions: a teacher's quota, an empty label for a diploma, part,
// option or room, the unavailabilities of its kind's default row, a diploma's first partition and the
// relation of the resource with itself; a default row gets none.
#include <gtest/gtest.h>

#include "timetable/access/quotites.h"
#include "timetable/access/unites_acces.h"
#include "timetable/grids/occupation.h"
#include "timetable/partitions/unites_partitions.h"
#include "timetable/partitions/vel_partition.h"
#include "timetable/partitions/vel_relation_ressource.h"
#include "timetable/resources/essai_replique_test.h"
#include "timetable/resources/operations_ressources.h"
#include "timetable/resources/references_reseau.h"
#include "timetable/resources/ressource.h"
#include "timetable/unavailabilities/indisponibilites.h"

namespace {

class CompagnonsRessource : public essai_replique::TBaseEssai {
  protected:
    void SetUp() override {
        TBaseEssai::SetUp();
        InstallerUnitesPartitions();
        InstallerUnitesAcces();
        ReinitialiserRessources();  // one default row per kind
    }

    static std::uint32_t Nombre(std::int32_t Indice) {
        return XiNombreArticles(TableReseauReplique(Indice)->Table());
    }
    static std::uint32_t IndisposDe(std::uint32_t Ressource) {
        std::uint32_t n = 0;
        for (bool ok = XiPremier(VelDisponibiliteRessource::Table, 0); ok && XiStatut > 0;
             ok = XiSuivant(VelDisponibiliteRessource::Table, 0))
            n += VelDisponibiliteRessource::Ligne()->Proprietaire == Ressource ? 1 : 0;
        return n;
    }
    static std::uint32_t Defaut(TypeGenreRessource Genre) {
        for (bool ok = XiPremier(URessource::Table, 0); ok && XiStatut > 0;
             ok = XiSuivant(URessource::Table, 0))
            if (URessource::Ligne()->Genre == Genre && EstRessourceParDefaut(*URessource::Ligne()))
                return XiNumeroCourant(URessource::Table);
        return 0;
    }
};

TEST_F(CompagnonsRessource, EachKindGetsItsCompanionRows) {
    const std::uint32_t salleDefaut = Defaut(GR_Salle);
    ASSERT_NE(salleDefaut, 0u);
    for (std::int32_t i = 0; i < 2; ++i) {
        TypeArticleIndisponibilite* l = VelDisponibiliteRessource::Ligne();
        *l = TypeArticleIndisponibilite{};
        l->Genre = 1;
        l->Proprietaire = salleDefaut;
        l->PremierePlace = i;
        l->DernierePlace = i + 1;
        ASSERT_TRUE(XiAjouter(VelDisponibiliteRessource::Table));
    }
    EXPECT_EQ(Nombre(kIndiceTableRelationsRessources), 0u);  // default rows get no companions
    EXPECT_EQ(XiNombreArticles(VelQuotite::Table), 0u);

    struct TCas {
        TypeGenreRessource Genre;
        const char* Nom;
        std::uint32_t Quotas, LibellesClasses, LibellesSalles, Partitions, Indispos;
    } cas[] = {
        {GR_Enseignant, "PROF", 1, 0, 0, 0, 0},
        {GR_Diplome, "DIPLOME", 0, 1, 0, 1, 0},
        {GR_Salle, "SALLE", 0, 0, 1, 0, 2},
        {GR_Groupe, "GROUPE", 0, 0, 0, 0, 0},
    };
    for (const TCas& c : cas) {
        const std::uint32_t q = XiNombreArticles(VelQuotite::Table), lc = Nombre(24), ls = Nombre(37),
                            p = Nombre(kIndiceTablePartitions), r = Nombre(kIndiceTableRelationsRessources);
        ASSERT_TRUE(CreerRessource(c.Genre, c.Nom, c.Nom, {}, 0, 0, 0)) << c.Nom;
        const std::uint32_t nouvelle = XiNumeroCourant(URessource::Table);
        EXPECT_EQ(URessource::Ligne()->Nom.Texte(), c.Nom);
        EXPECT_EQ(XiNombreArticles(VelQuotite::Table) - q, c.Quotas) << c.Nom;
        EXPECT_EQ(Nombre(24) - lc, c.LibellesClasses) << c.Nom;
        EXPECT_EQ(Nombre(37) - ls, c.LibellesSalles) << c.Nom;
        EXPECT_EQ(Nombre(kIndiceTablePartitions) - p, c.Partitions) << c.Nom;
        EXPECT_EQ(Nombre(kIndiceTableRelationsRessources) - r, 1u) << c.Nom;  // with itself
        EXPECT_EQ(IndisposDe(nouvelle), c.Indispos) << c.Nom;
    }
    EXPECT_EQ(IndisposDe(salleDefaut), 2u);
}

}  // namespace

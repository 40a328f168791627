/*
 * Builds a new resource's partition companions and installs the partition theme's units into the
 * shared table-routine slots. CreerCompagnonsPartitions works on the resource table's current row:
 * it creates partitions, resource relations and part links through the other partition units, then
 * recolours the diploma's partitions. InstallerUnitesPartitions fills four slots, each with a
 * unit's declare, create and free routines and its cursor save and restore routines.
 * FinaliserUnitesPartitions only traces.
 */
#include "timetable/partitions/unites_partitions.h"

#include <cstring>
#include <vector>

#include "foundation/trace/trace_module.h"
#include "timetable/base/unite_table.h"
#include "timetable/base/vel_net_base.h"
#include "timetable/partitions/gardes_partitions.h"
#include "timetable/partitions/vel_liens_partie.h"
#include "timetable/partitions/vel_partition.h"
#include "timetable/partitions/vel_relation_ressource.h"
#include "timetable/resources/recherche_ressources.h"

namespace {

// The parts of Diplome whose partition is another than Partition.
std::vector<std::uint32_t> PartiesDesAutresPartitions(std::uint32_t Diplome, std::uint32_t Partition) {
    // For every partition of Diplome except Partition, adds that partition's members of kind
    // GR_Partie; with P1 holding parts a and b and P2 holding part c, Partition P1 gives {c}.
    std::vector<std::uint32_t> r;
    PourPartitionsDuDiplome(Diplome, [&r, Partition](std::uint32_t p, const TypeArticlePartition& l) {
        if (p == Partition) return;
        const std::vector<std::uint32_t> parties = MembresPartition(l.Identifiant, GR_Partie);
        r.insert(r.end(), parties.begin(), parties.end());
    });
    return r;
}

}  // namespace

void CreerCompagnonsPartitions(std::uint32_t Ressource, std::uint32_t Partition, std::uint8_t Drapeau) {
    if (URessource::Table == nullptr) return;
    TGardeRessource garde;
    // The guard covers every step below, and those steps read other rows into the current resource
    // row.
    if (!XiLireNumero(URessource::Table, Ressource)) return;
    const TypeGenreRessource genre = URessource::Ligne()->Genre;
    // Only a diploma is its own diploma. A part or option gets its diploma from its partition
    // below. Every other kind keeps 0, which also skips the final recolouring.
    std::uint32_t diplome = genre == GR_Diplome ? Ressource : 0;
    if (genre == GR_Diplome) CreerPartition({}, Ressource);
    CreerRelationRessource(Ressource, Ressource);
    if ((genre == GR_Partie || genre == GR_Option) && Partition != 0) {
        std::int32_t identifiant = 0;
        // LirePartitionEnregistrement fills diplome from the partition record; a part or option
        // whose partition yields no diploma gets no relation and no links.
        if (LirePartitionEnregistrement(Partition, identifiant, diplome) && diplome != 0) {
            CreerRelationRessource(diplome, Ressource);
            // The diploma relation is created before the links. Drapeau applies to parts only, and
            // each link starts with value 0; its result is ignored.
            if (genre == GR_Partie && Drapeau != 0)
                for (const std::uint32_t partie : PartiesDesAutresPartitions(diplome, Partition))
                    CreerLienPartie(partie, Ressource, 0);
        }
    }
    // RecolorerPartitions takes no argument, so the diploma is made the current resource first;
    // the recolouring runs only when that read succeeds.
    if (diplome != 0 && XiLireNumero(URessource::Table, diplome)) RecolorerPartitions();
}

void InstallerUnitesPartitions() {
    // The static initialiser traces the five module initialisations once per process, while the
    // slot assignments below are redone on every call.
    static const bool initialise = [] {
        for (const char* unite :
             {"VelPartition", "VelLiensPartie", "VelRelationPartition", "VelRelationRessource", "VelGroup"})
            TracerModule(TexteInitialisationModule(unite));
        return true;
    }();
    (void)initialise;
    RoutinesTables()[kIndiceTablePartitions] =
        TRoutinesTable{&UPartition::Declarer, &UPartition::Creer, &UPartition::Liberer,
                       &SauverPartitionCourante, &RestaurerPartitionCourante};
    RoutinesTables()[kIndiceTableRelationsRessources] = TRoutinesTable{
        &URelationRessource::Declarer, &URelationRessource::Creer, &URelationRessource::Liberer,
        &SauverRelationRessourceCourante, &RestaurerRelationRessourceCourante};
    RoutinesTables()[kIndiceTableLiensPartie] =
        TRoutinesTable{&ULienPartie::Declarer, &ULienPartie::Creer, &ULienPartie::Liberer,
                       &SauverLienPartieCourant, &RestaurerLienPartieCourant};
    using RP = TUniteTable<URelationPartition>;
    // TUniteTable's generic cursor save and restore fill this slot, in place of routines belonging
    // to the unit.
    RoutinesTables()[kIndiceTableRelationsPartitions] =
        TRoutinesTable{&URelationPartition::Declarer, &URelationPartition::Creer,
                       &URelationPartition::Liberer, &RP::SauverCurseur, &RP::RestaurerCurseur};
}

void FinaliserUnitesPartitions() {
    for (const char* unite : {"VelPartition", "VelRelationPartition", "VelRelationRessource"})
        TracerModule(TexteFinalisationModule(unite));
}

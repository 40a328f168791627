// Installs the access units (.RRU, .PRC, .APP) in place of their stand-ins, and the companion rows of a new
// resource: ServicesRessources().CreerCompagnons is wrapped so that a resource created locally gets its
// companion row by kind (a teacher's quota row, CreerQuotite; an empty label row for a diploma, part or
// option, DefinirLibelleClasse, and for a room, DefinirLibelleSalle) and a copy of the unavailabilities of
// its kind's default row (CopierIndisponibilites, table 30), before the companions installed earlier run (the
// partitions' own, CreerCompagnonsPartitions, when none was installed: first partition, relations).
// Installing again keeps one wrapper; once the services are reset, the next installation wraps again.
// The label operations' source of a resource's kind (DefinirSourceGenreRessource) becomes the resources
// table's (-1 for an absent row).
#pragma once

// The installer traces the units' initialisation once per process ("Initialisation du module
// VelProtectionRessource." and likewise VelProtectionCours, VelQuotite, VelTraiterRessource); the finaliser
// their finalisation.
void InstallerUnitesAcces();
void FinaliserUnitesAcces();

// Installs the access units (.RRU, .PRC, .APP) in place of their stand-ins, and the teacher's quota as a
// companion of a new resource: ServicesRessources().CreerCompagnons is wrapped so that a
// teacher created locally gets its quota row (CreerQuotite) before the companions installed earlier run
// (the partitions' own, CreerCompagnonsPartitions, when none was installed).
// Installing again keeps one wrapper; once the services are reset, the next installation wraps again.
// The relation walks of TraiterRessourceEtMembres (ServicesTraiterRessource), when unset, become those of the
// resource relations (ParcourirRessourcesLiees, ParcourirRessourcesContenant).
// The course relations' protected-room filter (LiensRelationsCours().SalleUtilisable), when unset, becomes
// not RessourceInterdite.
#pragma once

// The installer traces the units' initialisation once per process ("Initialisation du module
// VelProtectionRessource." and likewise VelProtectionCours, VelQuotite, VelTraiterRessource); the finaliser
// their finalisation.
void InstallerUnitesAcces();
void FinaliserUnitesAcces();

// Installs the access units (.RRU, .PRC, .APP) in place of their stand-ins. The label operations' source of a
// resource's kind (DefinirSourceGenreRessource) becomes the resources table's (-1 for an absent row).
#pragma once

// The installer traces the units' initialisation once per process ("Initialisation du module
// VelProtectionRessource." and likewise VelProtectionCours, VelQuotite, VelTraiterRessource); the finaliser
// their finalisation.
void InstallerUnitesAcces();
void FinaliserUnitesAcces();

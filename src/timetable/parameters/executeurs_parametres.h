// InstallerExecuteursParametres: puts the executors of the parameter families this theme owns in their
// slots of the server-pushed request executor (base/requete_parametres.h): family 01 (base parameters,
// ExecuterRequeteParametresBase), 02 (working days of the base parameters) and 04 (hour labels,
// ExecuterRequeteLibellesHeures). Installing again sets the same routines. Run by InstallerUnitesParametres
// (unites_replique.cpp), with the .PON table unit.
#pragma once

void InstallerExecuteursParametres();
void InstallerUnitesParametres();

// InstallerExecuteursParametres: puts the executors of the parameter families this theme owns in their
// slots of the server-pushed request executor (base/requete_parametres.h): family 01 (base parameters,
// ExecuterRequeteParametresBase), 02 (working days of the base parameters) and 04 (hour labels,
// ExecuterRequeteLibellesHeures). Installing again sets the same routines. Run by InstallerUnitesParametres
// (unites_replique.cpp), which also installs the .PON table unit and gives the replica's opening the grid's
// places per week (DefinirLecturePlacesParSemaine, vel_ouver.h: the not-placed value).
#pragma once

void InstallerExecuteursParametres();
void InstallerUnitesParametres();

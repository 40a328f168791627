// What the reference tables give the preferences block, and take from it:
//   - NormaliserStatutsPreferences: the status parameters normalised without values (the block's grid was
//     just read);
//   - PrendreStatutsPreferences: the status parameters taken from the block (flag, first and last place,
//     length, 0x80030004), then normalised with values;
//   - DonnerStatutsPreferences: the status parameters to write (fills the argument);
//   - the values F and G of the statuses of a base before 5.0.3 (StatutsPreferences().AnciennesValeurs);
//   - the CFA flag read from the base parameters (DefinirSourceDrapeauCFA, installed by
//     InstallerUnitesReference).
#pragma once

struct TStatutsPreferences;

void NormaliserStatutsPreferences();
void PrendreStatutsPreferences(const TStatutsPreferences& Statuts);
void DonnerStatutsPreferences(TStatutsPreferences& Statuts);

void InstallerLiensParametresReference();

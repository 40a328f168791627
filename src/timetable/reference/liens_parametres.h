// What the reference tables give the base parameters and the preferences block, and take from them:
//   - the status parameters normalised without values when the block's grid was read, and taken from the
//     block (flag, first and last place, length, 0x80030004) then normalised with values; given back for
//     writing (CrochetsPreferences);
//   - the values F and G of the statuses of a base before 5.0.3 (StatutsPreferences().AnciennesValeurs);
//   - the public holidays limited to a new year (LimiterJoursFeries) and the families' and sub-families'
//     resets after the CFA flag changed (CrochetsParametres);
//   - the CFA flag read from the base parameters (DefinirSourceDrapeauCFA).
// Installed by InstallerUnitesReference.
#pragma once

void InstallerLiensParametresReference();

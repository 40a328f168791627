// The in-place entry seen from outside the entry fields: whether one is open, and ending it. The list
// controls ask before handling a mouse press, and the main window before publication starts or stops,
// without depending on the entry fields' classes. The entry fields install their two answers when the
// toolkit starts (InstallerSaisieEnCours); until then no entry is ever open and ending one does nothing.
// Main thread only.
#pragma once

using TTestEntreeEnCours = bool (*)();
using TFinSaisieEnCours = bool (*)(bool Annuler);

// True while an in-place entry field is open: from its creation until its nested loop has ended (an entry
// ended by a key stays open until its caller has read it).
bool EntreeEnCours();

// Ends the open entry: validated, or cancelled when Annuler. True when an entry was open.
bool TerminerSaisie(bool Annuler);

// Installs the entry fields' answers; a null pointer puts back the answer "no entry open".
void InstallerSaisieEnCours(TTestEntreeEnCours Test, TFinSaisieEnCours Fin);

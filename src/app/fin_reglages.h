// The settings saves at the program's end, as the person at the window sees them.
//
// TerminerReglagesProgramme(AvecFenetre, Saisis): the store's end (plateforme::TerminerReglages: the saves
// still kept are written when their lock comes, its holder waited for while it may still let it go, within
// the end's bound of 60 s; the journal says it, as the headless run shows it). With a window, the wait runs
// on a thread of its own while the main thread's event loop runs (it waits for its events, never spinning):
// from the moment the end begins to wait until the wait is over, the program's wait window (its animated
// gauge, plateforme::TKSSkinPatience) says what the end waits for and how long at most (the seconds left,
// counting down, and who holds each file), so that the program never lives on unseen; without a window, the
// calling thread waits. Then, with a window and unless a stop signal came (ArretFinProgramme), the values the
// person set at the window that no settings file got (Saisis.NonEnregistres: neither scope, whether the store
// dropped them or a write failed) are named in one box "Réglages non enregistrés", each by the label of its
// field and its value; values the program writes by itself are not the person's and are only in the journal.
// Answers true when the store dropped nothing. Main thread only.
//
// ArretFinProgramme(): a stop signal came. From then on the end's box is not shown, and the one showing is
// closed (a call posted to the main thread, once the platform application exists), so that the program ends
// without waiting for a click. Thread-safe (the program's watch calls it on its own thread).
// OublierArretFinProgramme: for tests, a new run without that signal.
#pragma once

class TReglagesSaisis;

bool TerminerReglagesProgramme(bool AvecFenetre, const TReglagesSaisis& Saisis);

void ArretFinProgramme();
void OublierArretFinProgramme();
